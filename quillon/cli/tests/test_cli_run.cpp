// quillon-cli as a script runs it: on a generated database, its output and exit codes.
#include "lib/sampledb.h"

#include "db/batch.h"
#include "db/database.h"
#include "invoice/invoicenumber.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// NSF of invoice 12 as the tool prints it: the UNN of partner 101 (290000101), the year, and the
// number padded to ten digits. kNsf13 has the same form for partner 102 and is only used where
// invoice 13 is inserted.
const QString kNsf = QStringLiteral("290000101-2025-0000000012");
const QString kNsf13 = QStringLiteral("290000102-2025-0000000013");

// Runs statements on the sample database in `dir`.
void execIn(const QString& dir, const QStringList& statements) {
    {
        // The handle lives in its own block so it is destroyed before the named connection is
        // closed.
        QSqlDatabase c = sampledb::open(dir, QStringLiteral("cli-setup"));
        for (const QString& sql : statements)
            db::exec(c, sql);
    }
    db::closeConnection(QStringLiteral("cli-setup"));
}

// Returns the first column of the first row, or an invalid QVariant when the query gives no rows.
QVariant scalarIn(const QString& dir, const QString& sql) {
    QVariant v;
    {
        // As in execIn, the block ends the handle's life before the connection is closed.
        QSqlDatabase c = sampledb::open(dir, QStringLiteral("cli-read"));
        QSqlQuery q = db::exec(c, sql);
        if (q.next())
            v = q.value(0);
    }
    db::closeConnection(QStringLiteral("cli-read"));
    return v;
}

// The sample database of these tests (today 30.06.2025, March 2025 closed): one goods document
// of 100 + 20 VAT and its invoice 12, one document of 50.50 + 10.10 without invoice.
void makeSample(const QString& dir) {
    // The fixed "today" drives the closed-month check, so a posting date in March 2025 is refused
    // while 20.06.2025 is accepted.
    sampledb::Options o;
    o.today = QDate(2025, 6, 30);
    sampledb::create(dir, o);
    // Document 1 (partner 101) agrees with invoice 12: 100 + 20 = 120 on both sides. Document 2
    // (partner 102) has no invoice, so it is the only row with differences.
    execIn(dir,
           {"INSERT INTO tbTovOt (IdDoc, IdTovOt, IdTipDoc, IdPredprPar, NumDocTov, DateDoc, sv) "
            "VALUES (1, 1, 9, 101, '0042', '2025-03-03', 0), (2, 1, 9, 102, '7', '2025-03-04', 0)",
            "INSERT INTO tbSumTovOt (IdDoc, IdSchetSubschetDt, IdSchetSubschetKt, Summ) VALUES "
            "(1, 3, 8, 100), (1, 1, 8, 20), (2, 3, 8, 50.5), (2, 1, 8, 10.1)",
            "INSERT INTO MainDataBase..invoices (IdSender, CompilingYear, Number, DocumentType, "
            "IdRecipient, DateTransaction, TotalCost, TotalVat, TotalCostVat, sv) VALUES "
            "(101, 2025, 12, 1, 1, '2025-03-05', 100, 20, 120, 0)",
            "INSERT INTO MainDataBase..history (IdSender, CompilingYear, Number, InvStatus) "
            "VALUES (101, 2025, 12, 1)",
            "INSERT INTO MainDataBase..Documents (IdSender, CompilingYear, Number, DocNumber, "
            "DocDate) VALUES (101, 2025, 12, '42', '2025-03-03')",
            "INSERT INTO MainDataBase..roster (IdSender, CompilingYear, Number, IdRateType, Rate, "
            "SummaVat) VALUES (101, 2025, 12, 1, 20, 20)"});
}

// The signed file of an invoice in a folder of the sample ("incoming", "outgoing", "sent").
QString invoiceFile(const QString& dir, const char* folder, const QString& nsf) {
    // The file name comes from invoice::fileName, so these paths match the ones the tool looks up.
    return QDir(dir).filePath(QString::fromLatin1(folder) + "/" + invoice::fileName(nsf));
}

// Writes placeholder content; the tool only needs the file to exist and be moved.
void putFile(const QString& path) {
    QFile f(path);
    // QVERIFY only returns from this helper; the calling test goes on and fails later, when the
    // file is missing.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<signed/>");
}

} // namespace

// Read-only tests share db_, made once in initTestCase. Tests that change data build their own
// sample in a fresh QTemporaryDir. The exception is failingBatch, which restores what it changes.
class TestCliRun : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString db_;

    // The defaults (code -1, empty output) are what a run that timed out reports.
    struct Run {
        int code = -1;
        QString out, err;
    };

    // configDir reaches the tool only through QUILLON_CONFIG_DIR. workingDir matters to export,
    // which writes its protocol file into the current folder.
    Run run(const QStringList& arguments, const QString& configDir = QString(),
            const QString& workingDir = QString()) {
        QProcess p;
        if (!workingDir.isEmpty())
            p.setWorkingDirectory(workingDir);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The variable is removed first so a value from the runner's environment cannot choose the
        // database when a test gives none.
        env.remove(QStringLiteral("QUILLON_CONFIG_DIR"));
        if (!configDir.isEmpty())
            env.insert(QStringLiteral("QUILLON_CONFIG_DIR"), configDir);
        p.setProcessEnvironment(env);
        // QUILLON_CLI_PATH is a macro expanded to the tool's path at build time.
        p.start(QStringLiteral(QUILLON_CLI_PATH), arguments);
        // Waits up to 120000 ms (two minutes). On timeout it returns the default Run, so the
        // exit-code check fails.
        if (!p.waitForFinished(120000))
            return {};
        // Both streams are decoded as UTF-8, so the Cyrillic messages compare against the literals
        // below.
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    void exec(const QString& sql) {
        QSqlDatabase c = sampledb::open(db_, QStringLiteral("cli-setup"));
        db::exec(c, sql);
        // Assigning an empty handle releases the connection before it is closed, as the blocks in
        // execIn and scalarIn do.
        c = QSqlDatabase();
        db::closeConnection(QStringLiteral("cli-setup"));
    }

private slots:
    // Runs once before all tests; the sample lives in a "db" subfolder of the shared temporary
    // directory.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        db_ = dir_.path() + QStringLiteral("/db");
        makeSample(db_);
    }

    void printsTheResult() {
        const Run r =
            run({"reconcile", "--from", "01.03.2025", "--to", "31.03.2025", "--dir", db_});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        // One header line plus the two documents of March 2025.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("Id1;ch;NSF;NamePredpr;UNN;NumDoc;DateDoc;SumBezNDSsf;"
                                          "SumBezNDS;SumNDSsf;SumNDS;SumSNDSsf;SumSNDS;RasBezNDS;"
                                          "RasNDS;chColor;NamePredprOb;Seria;SeriaSf;Tara;invoice;"
                                          "dateTransaction"));
        // Ordered by partner: ОАО "Гродненский..." before ООО "Альфа-Трейд"; quotes doubled.
        QCOMPARE(lines[1], QStringLiteral("2;0;;\"ОАО \"\"Гродненский молочный двор\"\"\";"
                                          "290000102;7;04.03.2025;;50.50;;10.10;;60.60;-50.50;"
                                          "-10.10;0;Магазин №1;;;0.00;;"));
        // Matching row: 100.00 against 100.00 and 20.00 against 20.00 leave RasBezNDS and RasNDS
        // empty. In the row above, the missing invoice counts as nothing, so 0 - 50.50 = -50.50
        // and 0 - 10.10 = -10.10. dateTransaction is 05.03.2025 from the invoice.
        QCOMPARE(lines[2],
                 QStringLiteral("1;1;290000101-2025-0000000012;\"ООО \"\"Альфа-Трейд\"\"\";"
                                "290000101;42;03.03.2025;100.00;100.00;20.00;20.00;"
                                "120.00;120.00;;;0;Магазин №1;;;0.00;;05.03.2025"));
    }

    // rows counts data lines without the header. Each option leaves one of the two sample
    // documents, e.g. partner 102 keeps only document 2.
    void filtersAndPartner_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("rows");
        QTest::newRow("matches") << QStringList{"--filter", "matches"} << 1;
        QTest::newRow("differences") << QStringList{"--filter", "differences"} << 1;
        QTest::newRow("one partner") << QStringList{"--partner", "102"} << 1;
        QTest::newRow("partners with invoices") << QStringList{"--select", "partners"} << 1;
    }
    void filtersAndPartner() {
        QFETCH(QStringList, options);
        QFETCH(int, rows);
        // No --dir here: db_ is passed as the config directory, so the database is found through
        // the environment variable.
        const Run r = run(
            QStringList{"reconcile", "--from", "01.03.2025", "--to", "31.03.2025"} + options, db_);
        QCOMPARE(r.code, 0);
        // The header line is always printed, hence rows + 1.
        QCOMPARE(int(r.out.split('\n', Qt::SkipEmptyParts).size()), rows + 1);
    }

    // Usage errors exit with 2: the specific message comes first, then the usage text, both on
    // standard error.
    void wrongArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("end before start")
            << QStringList{"reconcile", "--from", "02.03.2025", "--to", "01.03.2025"}
            << "Неверно заданы даты !";
        QTest::newRow("no command") << QStringList{} << "Не задана команда";
    }
    void wrongArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run r = run(arguments, db_);
        QCOMPARE(r.code, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("Использование: quillon-cli reconcile --from "
                                              "ДД.ММ.ГГГГ --to ДД.ММ.ГГГГ")));
    }

    // An empty folder lacks BuhConnect.ini; that is a runtime failure (exit 1), not a usage error,
    // and the message names the file.
    void missingConfiguration() {
        QTemporaryDir empty;
        const Run r =
            run({"reconcile", "--from", "01.03.2025", "--to", "31.03.2025", "--dir", empty.path()});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("BuhConnect.ini")), qPrintable(r.err));
    }

    // This test works on the shared db_. Renaming roster breaks qSFVib, which reads it.
    void failingBatch() {
        // No data stops the batch; a table it reads that has gone does.
        exec("ALTER TABLE MainDataBase..roster RENAME TO roster_away");
        const Run r = run({"reconcile", "--from", "01.03.2025", "--to", "31.03.2025"}, db_);
        // The rename is undone right after the run, before any check, because a failing QCOMPARE
        // returns at once and would leave db_ broken for the later tests.
        exec("ALTER TABLE MainDataBase..roster_away RENAME TO roster");
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
        // Exactly two lines: the server's message, then where it happened.
        const QStringList lines = r.err.trimmed().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(QStringLiteral("Ошибка при формировании выборки: ")),
                 qPrintable(lines[0]));
        QVERIFY2(lines[0].contains(QStringLiteral("roster")), qPrintable(lines[0]));
        // The context names the batch and the statement that failed.
        QVERIFY2(lines[1].startsWith(QStringLiteral("Место ошибки: qSFVib, оператор ")),
                 qPrintable(lines[1]));
    }

    // export: the agreeing row's file goes to the outgoing folder, its document and invoice are
    // marked, its VAT is booked on the day given, the protocol file is written to the current
    // folder, and the protocol's lines and the counts are printed.
    void exportsTheTickedRows() {
        // export changes rows and moves files, so it gets its own sample; work becomes the current
        // folder and receives the protocol file.
        QTemporaryDir dir, work;
        const QString db = dir.path();
        makeSample(db);
        putFile(invoiceFile(db, "incoming", kNsf));
        // An empty configDir removes QUILLON_CONFIG_DIR, so only --dir chooses the database.
        const Run r = run({"export", "--from", "01.03.2025", "--to", "31.03.2025", "--filter",
                           "matches", "--posting-date", "20.06.2025", "--dir", db},
                          QString(), work.path());
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QCOMPARE(r.code, 0);
        // One invoice exported and one VAT posting made, for the single matching row.
        QCOMPARE(r.out, kNsf + "  - выгружена (RecV1,RecV3)\nВыгружено ЭСЧФ - 1\n"
                               "Не выгружено - 0\nСформировано проводок - 1\n");
        // The file is moved, not copied: it is gone from incoming and present in outgoing.
        QVERIFY(!QFileInfo::exists(invoiceFile(db, "incoming", kNsf)));
        QVERIFY(QFileInfo::exists(invoiceFile(db, "outgoing", kNsf)));
        // Document 1 gets sv 1 and the NSF of its invoice.
        QCOMPARE(
            scalarIn(db, "SELECT CONCAT(sv, ' ', NSF) FROM tbTovOt WHERE IdDoc = 1").toString(),
            "1 " + kNsf);
        QCOMPARE(scalarIn(db, "SELECT sv FROM MainDataBase..invoices WHERE Number = 12").toInt(),
                 1);
        // The posting row is found by its NSF prefix "Y ". It is dated 20.06.2025 from
        // --posting-date, with the 20 of VAT of invoice 12.
        QCOMPARE(scalarIn(db, "SELECT CONCAT(Mes, ' ', Summ, ' ', NSF) FROM tbSpravka WHERE NSF "
                              "LIKE 'Y %'")
                     .toString(),
                 "2025-06-20 20 Y " + kNsf);
        QFile protocol(QDir(work.path()).filePath("Протокол выгрузки ЭСЧФ"));
        QVERIFY(protocol.open(QIODevice::ReadOnly));
        // The file's bytes are compared as written; its line ends with \r\n, unlike the \n lines
        // on standard output.
        QCOMPARE(protocol.readAll(), kNsf.toLatin1() + "  - \xE2\xFB\xE3\xF0\xF3\xE6\xE5\xED\xE0"
                                                       " (RecV1,RecV3)\r\n");
    }

    // --mark-all ticks the rows of the class first, as "пометить все" does: that is how rows
    // with differences get exported. Without it nothing is ticked there, and nothing changes.
    void exportOfDifferences_data() {
        QTest::addColumn<bool>("markAll");
        QTest::newRow("marked all") << true;
        QTest::newRow("nothing ticked") << false;
    }
    void exportOfDifferences() {
        QFETCH(bool, markAll);
        QTemporaryDir dir, work;
        const QString db = dir.path();
        // Invoice 13 agrees on the cost (50.5) but has 9 of VAT against the document's 10.10, so
        // document 2 stays among the differences. Emptying tbSFProvNDS is what lets the run go
        // without --posting-date.
        makeSample(db);
        // An invoice for document 2 that disagrees with it; its file was handed on already.
        execIn(db,
               {"INSERT INTO MainDataBase..invoices (IdSender, CompilingYear, Number, "
                "DocumentType, IdRecipient, DateTransaction, TotalCost, TotalVat, "
                "TotalCostVat, sv) VALUES (102, 2025, 13, 1, 1, '2025-03-05', 50.5, 9, 59.5, 0)",
                "INSERT INTO MainDataBase..history (IdSender, CompilingYear, Number, "
                "InvStatus) VALUES (102, 2025, 13, 1)",
                "INSERT INTO MainDataBase..Documents (IdSender, CompilingYear, Number, "
                "DocNumber, DocDate) VALUES (102, 2025, 13, '7', '2025-03-04')",
                "DELETE FROM tbSFProvNDS"});
        // Invoice 13's file starts in "sent", not "incoming".
        putFile(invoiceFile(db, "sent", kNsf13));
        QStringList arguments = {"export",   "--from",      "01.03.2025", "--to", "31.03.2025",
                                 "--filter", "differences", "--dir",      db};
        if (markAll)
            arguments << "--mark-all";
        const Run r = run(arguments, QString(), work.path());
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QCOMPARE(r.code, 0);
        // Without a posting directory no date is needed and nothing is booked.
        QCOMPARE(r.out, markAll ? kNsf13 + "  - выгружена (RecV3)\nВыгружено ЭСЧФ - 1\n"
                                           "Не выгружено - 0\nСформировано проводок - 0\n"
                                : QString("Нет документов для выгрузки\n"));
        QCOMPARE(scalarIn(db, "SELECT sv FROM tbTovOt WHERE IdDoc = 2").toInt(), markAll ? 1 : 0);
        QCOMPARE(scalarIn(db, "SELECT sv FROM MainDataBase..invoices WHERE Number = 13").toInt(),
                 markAll ? 1 : 0);
        // Document 1 agrees, so the differences filter keeps it out either way.
        QCOMPARE(scalarIn(db, "SELECT sv FROM tbTovOt WHERE IdDoc = 1").toInt(), 0);
        // The protocol file is written only when something was exported.
        QCOMPARE(QFileInfo::exists(QDir(work.path()).filePath("Протокол выгрузки ЭСЧФ")), markAll);
    }

    // A posting date the dialog would refuse, or none while the directory has rows: the
    // dialog's message, exit code 2, and nothing changed.
    void exportRefusesPostingDate_data() {
        QTest::addColumn<QStringList>("date");
        QTest::addColumn<QString>("message");
        // 20.03.2025 falls in March 2025, which the sample closes. The message is compared
        // exactly, including its "\n\r".
        QTest::newRow("closed month")
            << QStringList{"--posting-date", "20.03.2025"}
            << "     Период закрыт!\n\r  Добавление проводок невозможно!\n";
        QTest::newRow("none") << QStringList{}
                              << "Не задана дата бухгалтерской справки для проводок по НДС: "
                                 "нужна --posting-date ДД.ММ.ГГГГ\n";
    }
    void exportRefusesPostingDate() {
        QFETCH(QStringList, date);
        QFETCH(QString, message);
        QTemporaryDir dir, work;
        const QString db = dir.path();
        makeSample(db);
        putFile(invoiceFile(db, "incoming", kNsf));
        const Run r = run(QStringList{"export", "--from", "01.03.2025", "--to", "31.03.2025",
                                      "--filter", "matches", "--dir", db} +
                              date,
                          QString(), work.path());
        // Refusals end with 2, like usage errors, and nothing changes: the file is still in
        // incoming, document 1 keeps sv 0, and the work folder stays empty.
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err, message);
        QVERIFY(r.out.isEmpty());
        QVERIFY(QFileInfo::exists(invoiceFile(db, "incoming", kNsf)));
        QCOMPARE(scalarIn(db, "SELECT sv FROM tbTovOt WHERE IdDoc = 1").toInt(), 0);
        QVERIFY(QDir(work.path()).isEmpty());
    }

    // A failure inside the transaction: rolled back, exit code 1 with the export's error; the
    // moved file stays moved and the protocol lines say so; no protocol file.
    void exportFailsInsideTheTransaction() {
        QTemporaryDir dir, work;
        const QString db = dir.path();
        makeSample(db);
        putFile(invoiceFile(db, "incoming", kNsf));
        {
            QSqlDatabase c = sampledb::open(db, QStringLiteral("cli-trigger"));
            QSqlQuery q(c);
            // This SQLite trigger aborts any UPDATE of invoices, so marking the invoice fails
            // inside the export's transaction.
            QVERIFY(q.exec("CREATE TRIGGER MainDataBase.tr_refuse BEFORE UPDATE ON invoices "
                           "BEGIN SELECT RAISE(ABORT, 'Отказ сервера'); END"));
        }
        // The trigger's handle went out of scope with its block, so the connection can be closed.
        db::closeConnection(QStringLiteral("cli-trigger"));
        const Run r = run({"export", "--from", "01.03.2025", "--to", "31.03.2025", "--filter",
                           "matches", "--posting-date", "20.06.2025", "--dir", db},
                          QString(), work.path());
        QCOMPARE(r.code, 1);
        // The error names the failing batch, qUpdSv1.
        QVERIFY2(r.err.startsWith("Ошибка при выгрузке: Отказ сервера\nМесто ошибки: qUpdSv1"),
                 qPrintable(r.err));
        // The protocol lines and counts are still printed. The posting count is 0 because the
        // transaction was rolled back.
        QCOMPARE(r.out, kNsf + "  - выгружена (RecV1,RecV3)\nВыгружено ЭСЧФ - 1\n"
                               "Не выгружено - 0\nСформировано проводок - 0\n");
        // Moving the file is not undone by the rollback.
        QVERIFY(QFileInfo::exists(invoiceFile(db, "outgoing", kNsf)));
        // The rollback reverts the document mark and leaves no posting in tbSpravka.
        QCOMPARE(scalarIn(db, "SELECT sv FROM tbTovOt WHERE IdDoc = 1").toInt(), 0);
        QCOMPARE(scalarIn(db, "SELECT COUNT(*) FROM tbSpravka").toInt(), 0);
        QVERIFY(QDir(work.path()).isEmpty());
    }

    // cleanup: invoice 12, left in status 5, finds its goods document: the document and the
    // invoice are marked, the report is printed; a second run finds nothing more.
    void cleanupPrintsTheCounts() {
        QTemporaryDir dir;
        const QString db = dir.path();
        makeSample(db);
        // Setting invoice 12 to status 5 is what makes cleanup pick up document 1.
        execIn(db, {"UPDATE MainDataBase..history SET InvStatus = 5 WHERE Number = 12"});
        Run r = run({"cleanup", "--dir", db});
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("Уборка \"мусора\" из сверки завершена.\n"
                                       "Убрано товарных документов - 1\n"
                                       "Убрано документов бух.справок - 0\n"));
        // kNsf has 25 characters, so only the beginning of the stored NSF is compared.
        QCOMPARE(scalarIn(db, "SELECT CONCAT(sv, ' ', LEFT(NSF, 25)) FROM tbTovOt WHERE IdDoc = 1")
                     .toString(),
                 "1 " + kNsf);
        QCOMPARE(scalarIn(db, "SELECT sv FROM MainDataBase..invoices WHERE Number = 12").toInt(),
                 1);
        // The second run finds the database through the environment instead of --dir, and finds
        // nothing left to clean.
        r = run({"cleanup"}, db);
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(QStringLiteral("Убрано товарных документов - 0\n")));
    }

    // A failure after the document was marked: rolled back, exit code 1 with the clean-up's
    // error and where it happened, nothing printed on the standard output.
    void cleanupFails() {
        QTemporaryDir dir;
        const QString db = dir.path();
        makeSample(db);
        execIn(db, {"UPDATE MainDataBase..history SET InvStatus = 5 WHERE Number = 12"});
        {
            QSqlDatabase c = sampledb::open(db, QStringLiteral("cli-trigger"));
            QSqlQuery q(c);
            // The same aborting trigger as in the export test, here hitting the clean-up's update
            // of the invoice.
            QVERIFY(q.exec("CREATE TRIGGER MainDataBase.tr_refuse BEFORE UPDATE ON invoices "
                           "BEGIN SELECT RAISE(ABORT, 'Отказ сервера'); END"));
        }
        db::closeConnection(QStringLiteral("cli-trigger"));
        const Run r = run({"cleanup", "--dir", db});
        QCOMPARE(r.code, 1);
        // Unlike export, a failing cleanup prints nothing on standard output.
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.startsWith("Ошибка при уборке \"мусора\": Отказ сервера\n"
                                  "Место ошибки: qMusor, оператор "),
                 qPrintable(r.err));
        // Document 1 is back to sv 0 with no NSF text, so the mark made before the failure was
        // rolled back.
        QCOMPARE(
            scalarIn(db, "SELECT CONCAT(sv, ' ', NSF) FROM tbTovOt WHERE IdDoc = 1").toString(),
            QStringLiteral("0 "));
    }

    // cleanup accepts only --dir; any other option is a usage error (exit 2) followed by cleanup's
    // own usage line.
    void cleanupRefusesOptions() {
        const Run r = run({"cleanup", "--filter", "matches"}, db_);
        QCOMPARE(r.code, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.startsWith(QStringLiteral("Неизвестный параметр: --filter")),
                 qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("quillon-cli cleanup [--dir ПАПКА]")));
    }
};

// QTEST_GUILESS_MAIN builds main on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestCliRun)
#include "test_cli_run.moc"
