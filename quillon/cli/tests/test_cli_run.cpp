// quillon-cli as a script runs it: on a generated database, its output and exit codes.
#include "lib/sampledb.h"

#include "db/batch.h"
#include "db/database.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestCliRun : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString db_;

    struct Run {
        int code = -1;
        QString out, err;
    };

    Run run(const QStringList& arguments, const QString& configDir = QString()) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QUILLON_CONFIG_DIR"));
        if (!configDir.isEmpty())
            env.insert(QStringLiteral("QUILLON_CONFIG_DIR"), configDir);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUILLON_CLI_PATH), arguments);
        if (!p.waitForFinished(120000))
            return {};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    void exec(const QString& sql) {
        QSqlDatabase c = sampledb::open(db_, QStringLiteral("cli-setup"));
        db::exec(c, sql);
        c = QSqlDatabase();
        db::closeConnection(QStringLiteral("cli-setup"));
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        db_ = dir_.path() + QStringLiteral("/db");
        sampledb::Options o;
        o.today = QDate(2025, 6, 30);
        sampledb::create(db_, o);
        // One goods document of 100 + 20 VAT and its invoice; one document without invoice.
        exec("INSERT INTO tbTovOt (IdDoc, IdTovOt, IdTipDoc, IdPredprPar, NumDocTov, DateDoc, "
             "sv) VALUES (1, 1, 9, 101, '0042', '2025-03-03', 0), "
             "(2, 1, 9, 102, '7', '2025-03-04', 0)");
        exec("INSERT INTO tbSumTovOt (IdDoc, IdSchetSubschetDt, IdSchetSubschetKt, Summ) VALUES "
             "(1, 3, 8, 100), (1, 1, 8, 20), (2, 3, 8, 50.5), (2, 1, 8, 10.1)");
        exec("INSERT INTO MainDataBase..invoices (IdSender, CompilingYear, Number, DocumentType, "
             "IdRecipient, DateTransaction, TotalCost, TotalVat, TotalCostVat, sv) VALUES "
             "(101, 2025, 12, 1, 1, '2025-03-05', 100, 20, 120, 0)");
        exec("INSERT INTO MainDataBase..history (IdSender, CompilingYear, Number, InvStatus) "
             "VALUES (101, 2025, 12, 1)");
        exec("INSERT INTO MainDataBase..Documents (IdSender, CompilingYear, Number, DocNumber, "
             "DocDate) VALUES (101, 2025, 12, '42', '2025-03-03')");
    }

    void printsTheResult() {
        const Run r =
            run({"reconcile", "--from", "01.03.2025", "--to", "31.03.2025", "--dir", db_});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("Id1;ch;NSF;NamePredpr;UNN;NumDoc;DateDoc;SumBezNDSsf;"
                                          "SumBezNDS;SumNDSsf;SumNDS;SumSNDSsf;SumSNDS;RasBezNDS;"
                                          "RasNDS;chColor;NamePredprOb;Seria;SeriaSf;Tara;invoice;"
                                          "dateTransaction"));
        // Ordered by partner: ОАО "Гродненский..." before ООО "Альфа-Трейд"; quotes doubled.
        QCOMPARE(lines[1], QStringLiteral("2;0;;\"ОАО \"\"Гродненский молочный двор\"\"\";"
                                          "290000102;7;04.03.2025;;50.50;;10.10;;60.60;-50.50;"
                                          "-10.10;0;Магазин №1;;;0.00;;"));
        QCOMPARE(lines[2],
                 QStringLiteral("1;1;290000101-2025-0000000012;\"ООО \"\"Альфа-Трейд\"\"\";"
                                "290000101;42;03.03.2025;100.00;100.00;20.00;20.00;"
                                "120.00;120.00;;;0;Магазин №1;;;0.00;;05.03.2025"));
    }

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
        const Run r = run(
            QStringList{"reconcile", "--from", "01.03.2025", "--to", "31.03.2025"} + options, db_);
        QCOMPARE(r.code, 0);
        QCOMPARE(int(r.out.split('\n', Qt::SkipEmptyParts).size()), rows + 1);
    }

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

    void missingConfiguration() {
        QTemporaryDir empty;
        const Run r =
            run({"reconcile", "--from", "01.03.2025", "--to", "31.03.2025", "--dir", empty.path()});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("BuhConnect.ini")), qPrintable(r.err));
    }

    void failingBatch() {
        // No data stops the batch; a table it reads that has gone does.
        exec("ALTER TABLE MainDataBase..roster RENAME TO roster_away");
        const Run r = run({"reconcile", "--from", "01.03.2025", "--to", "31.03.2025"}, db_);
        exec("ALTER TABLE MainDataBase..roster_away RENAME TO roster");
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
        const QStringList lines = r.err.trimmed().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(QStringLiteral("Ошибка при формировании выборки: ")),
                 qPrintable(lines[0]));
        QVERIFY2(lines[0].contains(QStringLiteral("roster")), qPrintable(lines[0]));
        // The context names the batch and the statement that failed.
        QVERIFY2(lines[1].startsWith(QStringLiteral("Место ошибки: qSFVib, оператор ")),
                 qPrintable(lines[1]));
    }
};

QTEST_GUILESS_MAIN(TestCliRun)
#include "test_cli_run.moc"
