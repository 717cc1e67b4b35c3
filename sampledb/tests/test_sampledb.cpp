/*
 * Checks the sample database library and its command-line tool end to end. Each test creates a
 * sample in a temporary folder, opens it through sampledb::open and reads it back in the suite's
 * SQL dialect through db::exec. The helpers read configuration lines, run scalar and column
 * queries, hash a whole sample so that two samples can be compared, and start the tool as a
 * process. cleanup closes every connection after each test, so the fixed connection names can be
 * opened again by the next one.
 */
#include "lib/referencedata.h"
#include "lib/rows.h"
#include "lib/sampledb.h"

#include "db/batch.h"
#include "db/database.h"
#include "db/dberror.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace sampledb;

namespace {

// Reads the first line in the local 8-bit code page and drops the trailing line break. A file that
// cannot be opened gives <missing>, which matches no expected line.
QString firstLine(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("<missing>");
    return QString::fromLocal8Bit(f.readLine()).chopped(1);
}

// All non-empty lines without their breaks; an unreadable file gives an empty list, which fails a
// size check.
QStringList lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Gives the first column of the first row, or an invalid QVariant when the query returns no row.
QVariant scalar(const QSqlDatabase& c, const QString& tsql, const QVariantMap& params = {}) {
    QSqlQuery q = db::exec(c, tsql, params);
    return q.next() ? q.value(0) : QVariant();
}

// The first column of every row, in result order.
QList<QVariant> column(const QSqlDatabase& c, const QString& tsql) {
    QSqlQuery q = db::exec(c, tsql);
    QList<QVariant> out;
    while (q.next())
        out << q.value(0);
    return out;
}

// Every row of every table of both databases and every file, as one digest.
QByteArray fingerprint(const QString& dir) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    {
        // The connection lives in this inner block so that every copy of it is gone before
        // closeConnection removes it by name.
        const QSqlDatabase c = open(dir, QStringLiteral("fingerprint"));
        for (const QString& schema : {QStringLiteral("main"), QStringLiteral("MainDataBase")}) {
            const QList<QVariant> tables =
                column(c, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'"
                                         " ORDER BY name")
                              .arg(schema));
            for (const QVariant& t : tables) {
                QSqlQuery q(c);
                // In the order the rows are stored (some tables have no rowid).
                if (!q.exec(QStringLiteral("SELECT * FROM %1.\"%2\"").arg(schema, t.toString())))
                    return QByteArray("unreadable table ") + t.toString().toUtf8();
                // The table name enters the digest before its rows, and each value is closed by
                // '|', so values shifted between columns or tables change the result.
                hash.addData(t.toString().toUtf8());
                while (q.next())
                    for (int i = 0; i < q.record().count(); ++i)
                        hash.addData(q.value(i).toString().toUtf8() + '|');
            }
        }
    }
    db::closeConnection(QStringLiteral("fingerprint"));
    // Files of the three folders are hashed by name and content in name order, so the digest does
    // not depend on the order the file system lists them.
    for (const char* folder : {kIncomingFolder, kOutgoingFolder, kSentFolder}) {
        QDir d(QDir(dir).filePath(QString::fromUtf8(folder)));
        for (const QString& name : d.entryList(QDir::Files, QDir::Name)) {
            QFile f(d.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                hash.addData(name.toUtf8() + f.readAll());
        }
    }
    return hash.result();
}

// Starts the tool built as SAMPLEDB_EXE, feeds it the input and closes its standard input so it
// reads to an end. It gives -1 when the tool does not finish within two minutes or crashes, and
// otherwise its exit code; the output streams are read only after it ends.
int runTool(const QStringList& args, QString* err = nullptr, QString* out = nullptr,
            const QByteArray& input = {}) {
    QProcess p;
    p.start(QStringLiteral(SAMPLEDB_EXE), args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return -1;
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

class TestSampleDb : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after every test function; closing all connections lets the next test
    // reuse names such as buh.
    void cleanup() {
        for (const QString& name : QSqlDatabase::connectionNames())
            db::closeConnection(name);
    }

    // The target folder does not exist beforehand, so create must make it.
    void writesFilesAndFolders() {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("base"));
        create(dir);
        const QDir root(dir);
        for (const char* f : {kBuhFile, kMainFile})
            QVERIFY(QFileInfo(root.filePath(QString::fromUtf8(f))).isFile());
        QCOMPARE(firstLine(root.filePath(QStringLiteral("BuhConnect.ini"))),
                 "Provider=SQLite;Data Source=buh.sqlite;MainDataBase=MainDataBase.sqlite");
        QCOMPARE(firstLine(root.filePath(QStringLiteral("MDBConnect.ini"))),
                 "Provider=SQLite;Data Source=MainDataBase.sqlite;buh=buh.sqlite");
        // Folder lines are prefixes: the folder and its separator.
        const QString sep = QDir::separator();
        const QString incoming = QDir::toNativeSeparators(root.absoluteFilePath("incoming")) + sep;
        const QString outgoing = QDir::toNativeSeparators(root.absoluteFilePath("outgoing")) + sep;
        const QString sent = QDir::toNativeSeparators(root.absoluteFilePath("sent")) + sep;
        QCOMPARE(firstLine(root.filePath(QStringLiteral("RecV.ini"))), incoming);
        QCOMPARE(firstLine(root.filePath(QStringLiteral("RecV3.ini"))), outgoing);
        // Path.ini holds the incoming folder line first and the sent folder line second.
        const QStringList path = lines(root.filePath(QStringLiteral("Path.ini")));
        QCOMPARE(path.size(), 2);
        QCOMPARE(path[1], sent);
        // The folder lines end with a separator and still name existing folders.
        for (const QString& f : {incoming, outgoing, sent})
            QVERIFY2(QFileInfo(f).isDir(), qPrintable(f));
    }

    // The queries use server-style forms: database..table, database.dbo.table and IsNull, which
    // db::exec must run on the embedded files.
    void referenceDataThroughTheDialect() {
        QTemporaryDir tmp;
        create(tmp.path());
        const QSqlDatabase c = open(tmp.path(), QStringLiteral("buh"));
        QCOMPARE(
            scalar(c, QStringLiteral("SELECT p.UNN FROM MainDataBase..tbNastrPredpr n"
                                     " JOIN MainDataBase..tbPredpr p ON p.IdPredpr = n.IdPredpr"))
                .toString(),
            QString::fromUtf8(ref::kOwnUnn));
        QCOMPARE(scalar(c,
                        QStringLiteral("SELECT IdPredpr FROM MainDataBase.dbo.tbPredpr"
                                       " WHERE UNN = :unn AND DopUNN = '8000'"),
                        {{QStringLiteral("unn"), QString::fromUtf8(ref::kOwnUnn)}})
                     .toInt(),
                 ref::kOwnRegistration8000);
        // The partner list of the reconciliation window.
        const QList<QVariant> partners = column(
            c, QStringLiteral("SELECT IdPredpr FROM MainDataBase..tbPredpr WHERE IdPlat NOT IN"
                              " (SELECT IdPredpr FROM MainDataBase..tbNastrPredpr) AND KodMFO IS"
                              " NULL AND IsNull(IdPlat, IdPredpr) = IdPredpr ORDER BY IdPredpr"));
        // The query orders by IdPredpr and the expectation puts kOtherRecipient last, so the test
        // expects it to be numbered above every partner from kFirstPartner to kLastPartner.
        QList<QVariant> expected;
        for (int id = ref::kFirstPartner; id <= ref::kLastPartner; ++id)
            expected << id;
        expected << ref::kOtherRecipient;
        QCOMPARE(partners.size(), expected.size());
        for (int i = 0; i < partners.size(); ++i)
            QCOMPARE(partners[i].toInt(), expected[i].toInt());
        QCOMPARE(
            scalar(c, QStringLiteral("SELECT UNN FROM MainDataBase..tbPredpr WHERE IdPredpr = :id"),
                   {{QStringLiteral("id"), ref::kPartner}})
                .toString(),
            QString::fromUtf8(ref::kPartnerUnn));
        QCOMPARE(scalar(c,
                        QStringLiteral("SELECT NamePredpr FROM MainDataBase..tbPredpr"
                                       " WHERE IdPredpr = :id"),
                        {{QStringLiteral("id"), ref::kPartner}})
                     .toString(),
                 QString::fromUtf8(ref::kPartnerName));
        QCOMPARE(scalar(c, QStringLiteral("SELECT id$R FROM MainDataBase..tbNameVal"
                                          " WHERE name$ = 'Белорусский рубль'"))
                     .toInt(),
                 ref::kCurrencyByn);
        // No documents or invoices without --documents.
        for (const char* table : {"tbTovOt", "tbSumTovOt", "tbSpravka", "MainDataBase..invoices",
                                  "MainDataBase..Documents", "MainDataBase..history"})
            QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
                         .toInt(),
                     0);
    }

    // The counts checked here are those of the reference data alone, with no generated documents.
    void accountPairsAndVatPostings() {
        QTemporaryDir tmp;
        create(tmp.path());
        const QSqlDatabase c = open(tmp.path(), QStringLiteral("buh"));
        // Goods pairs and VAT pairs as the batches read them: the VAT pairs have an account 18.
        QCOMPARE(
            scalar(c, QStringLiteral("SELECT count(*) FROM tbSFSverka WHERE Prizn = 0")).toInt(),
            5);
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM tbSFSverka WHERE Prizn = 1 AND"
                                          " (dbo.mrfGetKodSS(idSchetSubSchetDT) LIKE '18%' OR"
                                          " dbo.mrfGetKodSS(idSchetSubSchetKT) LIKE '18%')"))
                     .toInt(),
                 3);
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(DISTINCT IdKt) FROM tbSFProvNDS")).toInt(),
                 2);
        // The directory's columns stand in the order the editor's insert relies on.
        QSqlQuery info =
            db::exec(c, QStringLiteral("SELECT name FROM pragma_table_info('tbSFProvNDS')"));
        QStringList names;
        while (info.next())
            names << info.value(0).toString();
        // Compared as lists, so both the names and their order must match.
        QCOMPARE(names, QStringList({"id1", "idDT", "idKT", "AUDT", "AUKT", "PrNDS", "NumSpr",
                                     "IdNDSDt", "IdNDSKt"}));
        // A second identical posting is refused with the server's word for it (the editor
        // recognises it by "Duplicate"); trailing blanks of a code do not make it new.
        db::exec(c, QStringLiteral("INSERT INTO buh.dbo.tbSFProvNDS (idDT, idKT, AUDT, AUKT, PrNDS,"
                                   " NumSpr, IdNDSDt, IdNDSKt) VALUES (%1, %2, '01', '25', 3,"
                                   " 900, %3, %4)")
                        .arg(ref::kAcc68_2)
                        .arg(ref::kAcc18_1)
                        .arg(ref::kNds20)
                        .arg(ref::kNds25));
        // The second row differs from the first in NumSpr, in both NDS keys and by a trailing
        // blank in AUDT. It shares the accounts, the trimmed codes and PrNDS, so it must still be
        // refused.
        try {
            db::exec(
                c, QStringLiteral("INSERT INTO buh.dbo.tbSFProvNDS (idDT, idKT, AUDT, AUKT, PrNDS,"
                                  " NumSpr, IdNDSDt, IdNDSKt) VALUES (%1, %2, '01 ', '25',"
                                  " 3, 901, NULL, NULL)")
                       .arg(ref::kAcc68_2)
                       .arg(ref::kAcc18_1));
            QFAIL("a duplicate posting was stored");
        } catch (const db::DbError& e) {
            // Matched without regard to case.
            QVERIFY2(e.message().contains(QLatin1String("duplicate"), Qt::CaseInsensitive),
                     qPrintable(e.message()));
        }
    }

    void mainDataBaseAsDefault() {
        // The VAT posting editor's connection: MainDataBase is the default, buh is prefixed.
        QTemporaryDir tmp;
        create(tmp.path());
        // The third argument selects the MDBConnect.ini form; unprefixed names such as
        // tbSprRazrProv below then resolve in MainDataBase.
        const QSqlDatabase c = open(tmp.path(), QStringLiteral("mdb"), true);
        QSqlQuery q = db::exec(
            c,
            QStringLiteral("SELECT dbo.GetSchetLabel(idDT) AS labelDTV, dbo.GetSchetLabel(idKT),"
                           " dbo.GetAUName(idDT, AUDT), dbo.GetAUName(idKT, AUKT)"
                           " FROM buh.dbo.tbSFProvNDS PBV WHERE id1 = :id"),
            {{QStringLiteral("id"), ref::kProvNds20}});
        // The labels and analytic names come from the dialect's functions dbo.GetSchetLabel and
        // dbo.GetAUName, read for the posting row kProvNds20.
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), "68.2");
        QCOMPARE(q.value(1).toString(), "18.1");
        QCOMPARE(q.value(2).toString(), QStringLiteral("НДС к вычету, 20"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("НДС по ставке 20%, 20"));
        // Permitted and blocked postings of the entry dialog.
        QCOMPARE(scalar(c, QStringLiteral("SELECT PrizBlok FROM tbSprRazrProv WHERE"
                                          " idSchetSubSchetDT = %1 AND idSchetSubSchetKT = %2")
                               .arg(ref::kAcc68_2)
                               .arg(ref::kAcc18_1))
                     .toInt(),
                 0);
        QCOMPARE(scalar(c, QStringLiteral("SELECT PrizBlok FROM tbSprRazrProv WHERE"
                                          " idSchetSubSchetDT = %1 AND idSchetSubSchetKT = %2")
                               .arg(ref::kAcc68_2)
                               .arg(ref::kAcc18_9))
                     .toInt(),
                 1);
        // GetAUName joins a code and its name with a comma: the cashier's personnel number yields
        // that code followed by the full name.
        QCOMPARE(scalar(c, QStringLiteral("SELECT dbo.GetAUName(%1, '%2')")
                               .arg(ref::kAcc50_1)
                               .arg(QString::fromUtf8(ref::kCashierTabN)))
                     .toString(),
                 QStringLiteral("001, Петрова Анна Ивановна"));
    }

    // Exercises the rows helpers on a sample without documents: goods documents in both
    // directions, two invoices and two note lines, all dated 5 November 2026.
    void rowsOfATestCase() {
        QTemporaryDir tmp;
        create(tmp.path());
        const QSqlDatabase c = open(tmp.path(), QStringLiteral("buh"));
        const QDate day(2026, 11, 5);
        rows::GoodsDocument in;
        in.number = QStringLiteral("00123");
        in.date = day;
        in.amount = 100;
        in.vat = 20;
        in.tare = 10;
        // idDoc stays 0, so each document gets the next free key, and the second key is the first
        // plus one.
        const int inId = rows::addGoodsDocument(c, in);
        rows::GoodsDocument out = in;
        out.tipDoc = 10;
        out.number = QStringLiteral("77");
        const int outId = rows::addGoodsDocument(c, out);
        QCOMPARE(outId, inId + 1);
        // Amount and tare count as goods, the VAT as VAT, with the debit/credit mirrored.
        auto sums = [&](int id, int prizn) {
            // Sums a document's lines whose account pair appears in tbSFSverka with the given
            // Prizn.
            return scalar(c,
                          QStringLiteral("SELECT sum(s.Summ) FROM tbSumTovOt s JOIN tbSFSverka v"
                                         " ON v.idSchetSubSchetDT = s.IdSchetSubschetDt AND"
                                         " v.idSchetSubSchetKT = s.IdSchetSubschetKt"
                                         " WHERE s.IdDoc = :id AND v.Prizn = :p"),
                          {{QStringLiteral("id"), id}, {QStringLiteral("p"), prizn}})
                .toDouble();
        };
        // 100 of amount plus 10 of tare make 110 of goods, and the 20 of VAT counts alone. The
        // outgoing copy gives the same sums on the mirrored pairs.
        QCOMPARE(sums(inId, 0), 110.0);
        QCOMPARE(sums(inId, 1), 20.0);
        QCOMPARE(sums(outId, 0), 110.0);
        QCOMPARE(sums(outId, 1), 20.0);

        rows::Invoice inv;
        inv.transaction = day;
        inv.cost = 100;
        inv.vat = 20;
        inv.documents = {{QStringLiteral("123"), day, QString()}};
        // Number and year are 0, so the number is the sender's highest of 2026 plus one, here 1,
        // and the year comes from the transaction date.
        const QString first = rows::addInvoice(c, inv);
        QCOMPARE(first,
                 QStringLiteral("%1-2026-0000000001").arg(QString::fromUtf8(ref::kPartnerUnn)));
        // A type 3 invoice naming the first; as the sender's second invoice of the year it gets
        // number 2.
        rows::Invoice fixed = inv;
        fixed.type = 3;
        fixed.earlier = first;
        QCOMPARE(rows::addInvoice(c, fixed),
                 QStringLiteral("%1-2026-0000000002").arg(QString::fromUtf8(ref::kPartnerUnn)));
        // The invoice names the document by its normalised number and date, with its history.
        QCOMPARE(scalar(c, QStringLiteral(
                               "SELECT count(*) FROM MainDataBase..invoices i"
                               " JOIN MainDataBase..Documents d ON d.IdSender = i.IdSender"
                               " AND d.CompilingYear = i.CompilingYear AND d.Number = i.Number"
                               " JOIN MainDataBase..history h ON h.IdSender = i.IdSender"
                               " AND h.CompilingYear = i.CompilingYear AND h.Number = i.Number"
                               " JOIN tbTovOt t ON t.IdPredprPar = i.IdSender AND"
                               " t.DateDoc = d.DocDate AND CAST(dbo.f_CheckNumber(t.NumDocTov)"
                               " AS int) = CAST(d.DocNumber AS int) WHERE h.InvStatus = 2"
                               " AND i.TotalCostVat = 120"))
                     .toInt(),
                 2);
        // The count of 2 above arises because both invoices name document 123 of the same day.
        // That number matches the goods number 00123 once normalised and cast to int, and both
        // keep status 2 and a total of 120. Neither invoice has VAT lines of its own, so each gets
        // one rate-20 line with its vat of 20, and the roster sums to 40.
        QCOMPARE(scalar(c, QStringLiteral("SELECT sum(SummaVat) FROM MainDataBase..roster WHERE"
                                          " IdRateType = 1 AND Rate = 20"))
                     .toDouble(),
                 40.0);

        rows::NoteLine n;
        n.mes = day;
        n.numDoc = QStringLiteral("5");
        n.dataDoc = day;
        n.summ = 50;
        // Both lines use the defaults: PrizRej 1, the kCurrencyByn currency and no IdPrizLog; the
        // second gets the next NumZap.
        const int zap = rows::addNoteLine(c, n);
        QCOMPARE(rows::addNoteLine(c, n), zap + 1);
        QCOMPARE(scalar(c,
                        QStringLiteral("SELECT count(*) FROM tbSpravka WHERE PrizRej = 1 AND"
                                       " Id$R = :val AND IdPrizLog IS NULL"),
                        {{QStringLiteral("val"), ref::kCurrencyByn}})
                     .toInt(),
                 2);
    }

    // With the day 15 March 2026 and the default three months, the months of the generated
    // history, January to March 2026, must have no closing row; each closed month checked has
    // exactly one.
    void closedMonths() {
        QTemporaryDir tmp;
        Options o;
        o.today = QDate(2026, 3, 15);
        create(tmp.path(), o);
        const QSqlDatabase c = open(tmp.path(), QStringLiteral("buh"));
        auto closed = [&](int month, int year) {
            return scalar(
                       c,
                       QStringLiteral("SELECT count(*) FROM MainDataBase..tbZakrPeriod WHERE"
                                      " month(Zakritie_Date) = :mm AND Year(Zakritie_Date) = :yy"),
                       {{QStringLiteral("mm"), month}, {QStringLiteral("yy"), year}})
                .toInt();
        };
        QCOMPARE(closed(3, 2026), 0);
        QCOMPARE(closed(2, 2026), 0);
        QCOMPARE(closed(1, 2026), 0);
        QCOMPARE(closed(12, 2025), 1);
        QCOMPARE(closed(3, 2025), 1);
        QCOMPARE(closed(2, 2025), 0);
    }

    // Dates compare as text in the embedded database: the schema keeps them in one form, so
    // that a day with a zero time cannot fall out of a period or miss its match.
    void datesInOneForm_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("day") << QVariant("2026-11-30") << true;
        QTest::newRow("day and time") << QVariant("2026-11-30 10:15:00") << true;
        QTest::newRow("null") << QVariant(QMetaType::fromType<QString>()) << true;
        QTest::newRow("zero time") << QVariant("2026-11-30 00:00:00") << false;
        QTest::newRow("time without seconds") << QVariant("2026-11-30 10:15") << false;
        QTest::newRow("milliseconds") << QVariant("2026-11-30 10:15:00.250") << false;
        QTest::newRow("T before the time") << QVariant("2026-11-30T10:15:00") << false;
        QTest::newRow("unseparated") << QVariant("20261130") << false;
        QTest::newRow("day first") << QVariant("30.11.2026") << false;
        // Well-formed but no real day, so the check must test the calendar as well as the shape.
        QTest::newRow("no such day") << QVariant("2026-02-30") << false;
        // An integer is refused even though its digits spell a day.
        QTest::newRow("a number") << QVariant(20261130) << false;
    }
    void datesInOneForm() {
        QFETCH(QVariant, value);
        QFETCH(bool, accepted);
        QTemporaryDir tmp;
        Options o;
        o.documents = 0;
        create(tmp.path(), o);
        const QSqlDatabase c = open(tmp.path(), QStringLiteral("dates"));
        // One column of each database.
        for (const QString& insert :
             {QStringLiteral("INSERT INTO tbTovOt (IdTipDoc, DateDoc) VALUES (9, :d)"),
              QStringLiteral("INSERT INTO MainDataBase..invoices (IdSender, CompilingYear, "
                             "Number, DateTransaction) VALUES (1, 2026, 1, :d)")}) {
            // Each value goes into one column of buh and one of MainDataBase. An accepted value
            // must insert; a refused one must fail with SQLite's CHECK constraint message.
            try {
                db::exec(c, insert, {{QStringLiteral("d"), value}});
                QVERIFY2(accepted, qPrintable(insert));
            } catch (const db::DbError& e) {
                QVERIFY2(!accepted, qPrintable(e.message()));
                QVERIFY2(e.message().contains(QStringLiteral("CHECK constraint failed")),
                         qPrintable(e.message()));
            }
        }
    }

    // {400, 5, {}} asks for 400 documents with seed 5 on the current date over the default three
    // months; the summary splits them between goods documents and notes.
    void generatedDocuments() {
        QTemporaryDir tmp;
        const Summary s = create(tmp.path(), {400, 5, {}});
        QCOMPARE(s.goodsDocuments + s.noteDocuments, 400);
        const QSqlDatabase c = open(tmp.path(), QStringLiteral("buh"));
        auto count = [&](const char* sql) { return scalar(c, QString::fromUtf8(sql)).toInt(); };
        QCOMPARE(count("SELECT count(*) FROM tbTovOt"), s.goodsDocuments);
        QCOMPARE(count("SELECT count(*) FROM MainDataBase..invoices"), s.invoices);
        // Both directions, tare, VAT lines, notes with VAT.
        QVERIFY(count("SELECT count(*) FROM tbTovOt WHERE IdTipDoc = 10") > 0);
        // Tare occurs in some documents, in either of the two tare columns.
        QVERIFY(count("SELECT count(*) FROM tbTovOt WHERE IsNull(Tara1, 0) <> 0 OR"
                      " IsNull(TaraR1, 0) <> 0") > 0);
        QVERIFY(count("SELECT count(*) FROM tbSumTovOt s JOIN tbSFSverka v ON"
                      " v.idSchetSubSchetDT = s.IdSchetSubschetDt AND"
                      " v.idSchetSubSchetKT = s.IdSchetSubschetKt WHERE v.Prizn = 1") > 0);
        QVERIFY(count("SELECT count(*) FROM tbSpravka s JOIN tbSFSverka v ON"
                      " v.idSchetSubSchetDT = s.IdSchetSubSchetDt AND"
                      " v.idSchetSubSchetKT = s.IdSchetSubSchetKt WHERE v.Prizn = 1") > 0);
        // Invoice types and statuses.
        for (int type : {1, 2, 3})
            QVERIFY2(scalar(c,
                            QStringLiteral("SELECT count(*) FROM MainDataBase..invoices WHERE"
                                           " DocumentType = :t"),
                            {{QStringLiteral("t"), type}})
                             .toInt() > 0,
                     qPrintable(QString::number(type)));
        QVERIFY(count("SELECT count(*) FROM MainDataBase..history WHERE InvStatus IN (6, 7)") > 0);
        QVERIFY(count("SELECT count(*) FROM MainDataBase..history WHERE InvStatus = 5") > 0);
        QVERIFY(
            count("SELECT count(*) FROM MainDataBase..roster WHERE IdRateType = 1 AND Rate = 10") >
            0);
        QVERIFY(count("SELECT count(*) FROM MainDataBase..roster WHERE IdRateType = 4") > 0);
        // Types 2 and 3 name an invoice that exists, by its number.
        QCOMPARE(count("SELECT count(*) FROM MainDataBase..invoices i WHERE DocumentType IN (2, 3)"
                       " AND NOT EXISTS (SELECT 1 FROM MainDataBase..invoices e WHERE e.IdSender ="
                       " i.IdSender AND e.CompilingYear = CAST(SUBSTRING(i.invoice, 11, 4) AS int)"
                       " AND e.Number = CAST(SUBSTRING(i.invoice, 16, 10) AS bigint))"),
                 0);
        // Number spellings the matching has to see through.
        QVERIFY(count("SELECT count(*) FROM MainDataBase..Documents WHERE DocNumber LIKE '% %'") >
                0);
        // Besides numbers with blanks, dotted numbers occur. The type 2 and 3 check above reads
        // the named invoice's year from characters 11 to 14 and its number from characters 16 to
        // 25 of an NSF shaped as nine digits, a dash, four digits, a dash and ten digits.
        QVERIFY(count("SELECT count(*) FROM MainDataBase..Documents WHERE DocNumber LIKE '%.%'") >
                0);
        // Goods numbers with leading zeros, which the matching has to strip.
        QVERIFY(count("SELECT count(*) FROM tbTovOt WHERE NumDocTov LIKE '00%'") > 0);
        // Agreeing pairs: an invoice names a goods document of its sender by the normalised
        // number and date, with equal VAT.
        QVERIFY(
            count("SELECT count(*) FROM MainDataBase..invoices i JOIN MainDataBase..Documents d"
                  " ON d.IdSender = i.IdSender AND d.CompilingYear = i.CompilingYear AND d.Number"
                  " = i.Number JOIN tbTovOt t ON t.IdPredprPar = i.IdSender AND t.DateDoc ="
                  " d.DocDate AND dbo.f_CheckNumber(t.NumDocTov) = dbo.f_CheckNumber(d.DocNumber)"
                  " WHERE i.TotalVat = (SELECT sum(Summ) FROM tbSumTovOt s WHERE s.IdDoc = t.IdDoc"
                  " AND s.IdSchetSubschetDt = 1)") > 0);
        // One document on two invoices, and one invoice on two documents.
        QVERIFY(count("SELECT count(*) FROM (SELECT d.IdSender FROM MainDataBase..Documents d JOIN"
                      " MainDataBase..invoices i ON d.IdSender = i.IdSender AND d.CompilingYear ="
                      " i.CompilingYear AND d.Number = i.Number WHERE i.DocumentType = 1 GROUP BY"
                      " d.IdSender, d.DocNumber, d.DocDate HAVING count(*) > 1) x") > 0);
        QVERIFY(count("SELECT count(*) FROM (SELECT IdPredprPar FROM tbTovOt GROUP BY IdPredprPar,"
                      " NumDocTov, DateDoc HAVING count(*) > 1) x") > 0);
        // Marks of earlier reconciliations, and postings of an annulled invoice to undo.
        QVERIFY(count("SELECT count(*) FROM tbTovOt t WHERE t.sv = 1 AND EXISTS (SELECT 1 FROM"
                      " MainDataBase..invoices i JOIN MainDataBase..history h ON h.IdSender ="
                      " i.IdSender AND h.CompilingYear = i.CompilingYear AND h.Number = i.Number"
                      " WHERE i.sv = 1 AND h.InvStatus IN (6, 7))") > 0);
        QVERIFY(count("SELECT count(*) FROM tbSpravka WHERE NSF LIKE 'Y %'") > 0);
        // Dates of the current month and the two before, up to today.
        const QDate today = QDate::currentDate();
        // The first day of the month two months back: in a run during August it is 1 June.
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-2);
        QCOMPARE(scalar(c,
                        QStringLiteral("SELECT count(*) FROM tbTovOt WHERE DateDoc < :a OR"
                                       " DateDoc > :b"),
                        {{QStringLiteral("a"), first}, {QStringLiteral("b"), today}})
                     .toInt(),
                 0);
        // At least one document falls in the previous or current month, so the spread reaches the
        // end of the range.
        QVERIFY(scalar(c, QStringLiteral("SELECT count(*) FROM tbTovOt WHERE DateDoc >= :a"),
                       {{QStringLiteral("a"), QDate(today.year(), today.month(), 1).addMonths(-1)}})
                    .toInt() > 0);
    }

    // The documents of a long history spread evenly over its months, none before the first
    // day of the earliest month or after the generation day.
    void documentsSpreadOverTheMonths_data() {
        QTest::addColumn<int>("months");
        QTest::newRow("one month") << 1;
        QTest::newRow("three months, as by default") << 3;
        QTest::newRow("a year over a turn of the year") << 12;
    }
    // 150 documents per month, generated for the fixed day 30 June 2026.
    void documentsSpreadOverTheMonths() {
        QFETCH(int, months);
        QTemporaryDir tmp;
        Options o;
        o.documents = 150 * months;
        o.seed = 4;
        o.today = QDate(2026, 6, 30);
        o.months = months;
        create(tmp.path(), o);
        const QSqlDatabase c = open(tmp.path(), QStringLiteral("months"));
        // For 12 months this is 1 July 2025, so the history crosses the turn of the year.
        const QDate first = QDate(2026, 6, 1).addMonths(1 - months);
        for (const char* range :
             {"SELECT min(DateDoc), max(DateDoc) FROM tbTovOt",
              "SELECT min(DateTransaction), max(DateTransaction) FROM MainDataBase..invoices",
              "SELECT min(DocDate), max(DocDate) FROM MainDataBase..Documents"}) {
            QSqlQuery q = db::exec(c, QString::fromUtf8(range));
            QVERIFY(q.next());
            QVERIFY2(q.value(0).toDate() >= first, range);
            QVERIFY2(q.value(1).toDate() <= o.today, range);
        }
        // One row per calendar month that holds goods documents; exactly `months` rows means no
        // month is empty and none lies outside the range.
        const QList<QVariant> perMonth =
            column(c, QStringLiteral("SELECT count(*) FROM tbTovOt GROUP BY Year(DateDoc),"
                                     " Month(DateDoc) ORDER BY Year(DateDoc), Month(DateDoc)"));
        QCOMPARE(perMonth.size(), months);
        const QVariant goods = scalar(c, QStringLiteral("SELECT count(*) FROM tbTovOt"));
        // Each month must hold between 70% and 130% of an even share: with 3 months and 300 goods
        // documents, strictly between 70 and 130.
        const double even = goods.toDouble() / months;
        for (const QVariant& n : perMonth)
            QVERIFY2(n.toDouble() > 0.7 * even && n.toDouble() < 1.3 * even,
                     qPrintable(QStringLiteral("%1 of %2").arg(n.toInt()).arg(goods.toInt())));
    }

    void refusesMonthsOutOfRange_data() {
        QTest::addColumn<int>("months");
        QTest::newRow("none") << 0;
        QTest::newRow("negative") << -1;
        QTest::newRow("beyond the longest") << kMaxMonths + 1;
    }
    void refusesMonthsOutOfRange() {
        QFETCH(int, months);
        QTemporaryDir tmp;
        Options o;
        o.months = months;
        // The folder does not exist, and create must refuse the months before making it.
        const QString dir = tmp.filePath(QStringLiteral("sample"));
        try {
            create(dir, o);
            QFAIL("created");
        } catch (const Error& e) {
            QVERIFY2(e.message().contains(QStringLiteral("Число месяцев")),
                     qPrintable(e.message()));
        }
        QVERIFY(!QFileInfo::exists(dir));
    }

    void invoiceFiles() {
        QTemporaryDir tmp;
        // {300, 9, {}} means 300 documents with seed 9 on the current date.
        const Summary s = create(tmp.path(), {300, 9, {}});
        const QSqlDatabase c = open(tmp.path(), QStringLiteral("buh"));
        // Builds each NSF in SQL: CONCAT with nine zeros and then Right(…, 10) pads the number to
        // ten digits, so 42 gives 0000000042.
        const QList<QVariant> numbers = column(
            c, QStringLiteral("SELECT CONCAT(p.UNN, '-', i.CompilingYear, '-', Right(CONCAT("
                              "'000000000', i.Number), 10)) FROM MainDataBase..invoices i JOIN"
                              " MainDataBase..tbPredpr p ON p.IdPredpr = i.IdSender"));
        QSet<QString> nsf;
        const QRegularExpression format(QStringLiteral("^\\d{9}-\\d{4}-\\d{10}$"));
        for (const QVariant& v : numbers) {
            QVERIFY2(format.match(v.toString()).hasMatch(), qPrintable(v.toString()));
            nsf << v.toString();
        }
        int files = 0;
        for (const char* folder : {kIncomingFolder, kSentFolder}) {
            const QDir d(QDir(tmp.path()).filePath(QString::fromUtf8(folder)));
            for (const QString& name : d.entryList(QDir::Files)) {
                ++files;
                QVERIFY2(name.startsWith(QLatin1String("invoice-")) &&
                             name.endsWith(QLatin1String(".sgn.xml")),
                         qPrintable(name));
                // Names are invoice-<NSF>.sgn.xml; with 8 characters on each side, mid(8, size -
                // 16) leaves the NSF.
                const QString number = name.mid(8, name.size() - 16);
                QVERIFY2(nsf.contains(number), qPrintable(name));
                QFile f(d.filePath(name));
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QByteArray xml = f.readAll();
                QVERIFY(xml.startsWith("<?xml"));
                QVERIFY(xml.contains("<number>" + number.toUtf8() + "</number>"));
            }
        }
        QCOMPARE(files, s.invoiceFiles);
        QVERIFY(files > s.invoices / 2); // most invoices have their file
        QVERIFY(files < s.invoices);     // and some have none
        // Only the incoming and sent folders get invoice files; outgoing stays empty.
        QVERIFY(QDir(QDir(tmp.path()).filePath(QString::fromUtf8(kOutgoingFolder)))
                    .entryList(QDir::Files)
                    .isEmpty());
    }

    void deterministicForASeed() {
        QTemporaryDir tmp;
        // a and b differ only by the seed; a1 and a2 are built from identical options.
        const Options a{250, 42, QDate(2026, 5, 20)};
        Options b = a;
        b.seed = 43;
        create(tmp.filePath("a1"), a);
        create(tmp.filePath("a2"), a);
        create(tmp.filePath("b"), b);
        const QByteArray a1 = fingerprint(tmp.filePath("a1"));
        QCOMPARE(fingerprint(tmp.filePath("a2")), a1);
        // A different seed must change at least one row or file.
        QVERIFY(fingerprint(tmp.filePath("b")) != a1);
    }

    void refusesExistingFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("buh") << QString::fromUtf8(kBuhFile)
                             << QStringLiteral("уже есть база данных");
        QTest::newRow("MainDataBase")
            << QString::fromUtf8(kMainFile) << QStringLiteral("уже есть база данных");
        QTest::newRow("connection of a real server")
            << QStringLiteral("BuhConnect.ini") << QStringLiteral("уже есть файл настройки");
        QTest::newRow("Path.ini") << QStringLiteral("Path.ini")
                                  << QStringLiteral("уже есть файл настройки");
    }
    void refusesExistingFiles() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        QFile f(QDir(tmp.path()).filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A server connection line, the kind of file create must never overwrite.
        f.write("Provider=SQLOLEDB.1;Data Source=server;Initial Catalog=buh\n");
        f.close();
        try {
            create(tmp.path(), {10, 1, {}});
            QFAIL("an existing file was overwritten");
        } catch (const Error& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        // Nothing was added and the file is as it was.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({file}));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(),
                 QByteArray("Provider=SQLOLEDB.1;Data Source=server;Initial Catalog=buh\n"));
    }

    void failureLeavesNothingBehind() {
        // The folder cannot be made: a file stands where a parent folder should be.
        QTemporaryDir tmp;
        QFile blocker(tmp.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        try {
            // The parent of base is a regular file, so making the folder fails before anything is
            // written.
            create(tmp.filePath("file/base"));
            QFAIL("created below a file");
        } catch (const Error& e) {
            QVERIFY2(e.message().contains(QStringLiteral("Не удалось создать папку")),
                     qPrintable(e.message()));
        }
        // A half-made database is removed again. Here an invoice file cannot be written: a
        // folder of its name stands in the incoming folder, which was there before.
        const Options options{50, 11, QDate(2026, 4, 10)};
        // A run with the same options and seed yields the name, first in name order, of an invoice
        // file that the next run writes as well.
        create(tmp.filePath("probe"), options);
        const QString blocked =
            QDir(tmp.filePath("probe/incoming")).entryList(QDir::Files, QDir::Name).value(0);
        QVERIFY(!blocked.isEmpty());
        const QString dir = tmp.filePath("half");
        // A folder of that name stands where the file must go. It lies inside an incoming folder
        // that already exists, which makeFolder therefore does not register.
        QVERIFY(QDir().mkpath(QDir(dir).filePath(QStringLiteral("incoming/") + blocked)));
        try {
            create(dir, options);
            QFAIL("an invoice file was written over a folder");
        } catch (const Error& e) {
            QVERIFY2(e.message().contains(blocked), qPrintable(e.message()));
        }
        // Only incoming and the blocking folder remain: the databases, configuration files, other
        // folders and any invoice files written before the failure are gone.
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({QString::fromUtf8(kIncomingFolder)}));
        QCOMPARE(QDir(QDir(dir).filePath(QString::fromUtf8(kIncomingFolder)))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({blocked}));
    }

    // Each '@' is replaced by the temporary folder at run time. Argument errors end with exit code
    // 2, a failure of the work with 1, and success with 0.
    void commandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no command") << QStringList() << 2 << QStringLiteral("Не указана команда");
        QTest::newRow("unknown command")
            << QStringList({"make", "x"}) << 2 << QStringLiteral("Неизвестная команда: make");
        QTest::newRow("no folder")
            << QStringList({"create"}) << 2 << QStringLiteral("Не указана папка");
        QTest::newRow("two folders")
            << QStringList({"create", "@/a", "@/b"}) << 2 << QStringLiteral("Лишний аргумент");
        QTest::newRow("unknown option") << QStringList({"create", "@/a", "--docs", "5"}) << 2
                                        << QStringLiteral("Неизвестный параметр: --docs");
        QTest::newRow("missing value") << QStringList({"create", "@/a", "--documents"}) << 2
                                       << QStringLiteral("не указано значение");
        QTest::newRow("negative count") << QStringList({"create", "@/a", "--documents", "-5"}) << 2
                                        << QStringLiteral("Число документов");
        QTest::newRow("count not a number") << QStringList({"create", "@/a", "--documents", "ten"})
                                            << 2 << QStringLiteral("Число документов");
        QTest::newRow("bad seed") << QStringList({"create", "@/a", "--seed", "x1"}) << 2
                                  << QStringLiteral("Начальное число");
        QTest::newRow("no months") << QStringList({"create", "@/a", "--months", "0"}) << 2
                                   << QStringLiteral("Число месяцев");
        QTest::newRow("months not a number") << QStringList({"create", "@/a", "--months", "1y"})
                                             << 2 << QStringLiteral("Число месяцев");
        QTest::newRow("no such day") << QStringList({"create", "@/a", "--date", "31.02.2026"}) << 2
                                     << QStringLiteral("Неверная дата");
        QTest::newRow("two-digit year") << QStringList({"create", "@/a", "--date", "10.01.26"}) << 2
                                        << QStringLiteral("Неверная дата");
        QTest::newRow("folder below a file") << QStringList({"create", "@/file/base"}) << 1
                                             << QStringLiteral("Не удалось создать папку");
        // Both date spellings, dd.MM.yyyy and ISO, name 10 January 2026.
        QTest::newRow("created") << QStringList({"create", "@/ok", "--documents", "20", "--seed",
                                                 "3", "--date", "10.01.2026"})
                                 << 0 << QString();
        QTest::newRow("created, ISO date") << QStringList({"create", "@/ok", "--documents", "20",
                                                           "--seed", "3", "--date", "2026-01-10"})
                                           << 0 << QString();
        QTest::newRow("created over 14 months")
            << QStringList({"create", "@/ok", "--documents", "20", "--seed", "3", "--date",
                            "10.01.2026", "--months", "14"})
            << 0 << QString();
        QTest::newRow("shell without folder")
            << QStringList({"shell"}) << 2 << QStringLiteral("Не указана папка");
        QTest::newRow("shell on a folder without a sample")
            << QStringList({"shell", "@"}) << 1 << QStringLiteral("нет учебной базы данных");
    }
    void commandLine() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        QFile blocker(tmp.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        for (QString& a : args)
            a.replace(QLatin1Char('@'), tmp.path());
        QString err;
        QCOMPARE(runTool(args, &err), exitCode);
        QVERIFY2(err.contains(message), qPrintable(err));
        // No failing row may leave the folder a behind.
        if (exitCode != 0) {
            QVERIFY(!QFileInfo::exists(tmp.filePath("a")));
        } else {
            // The tool makes what the library makes for the same options.
            Options o{20, 3, QDate(2026, 1, 10)};
            // Among the successful rows only --months varies; documents, seed and date are fixed
            // at 20, 3 and 10 January 2026 to match them.
            const qsizetype months = args.indexOf(QStringLiteral("--months"));
            if (months >= 0)
                o.months = args.at(months + 1).toInt();
            create(tmp.filePath("lib"), o);
            // The tool's folder and the library's must hash alike.
            QCOMPARE(fingerprint(tmp.filePath("ok")), fingerprint(tmp.filePath("lib")));
        }
    }

    void helpIsPrinted_data() {
        QTest::addColumn<QString>("option");
        QTest::newRow("--help") << "--help";
        QTest::newRow("-h") << "-h";
        QTest::newRow("help") << "help";
    }
    // Each spelling prints the usage on standard output with exit code 0 and nothing on standard
    // error.
    void helpIsPrinted() {
        QFETCH(QString, option);
        QString out, err;
        QCOMPARE(runTool({option}, &err, &out), 0);
        QVERIFY2(out.startsWith(QStringLiteral("Использование: sampledb create")), qPrintable(out));
        QVERIFY(out.contains(QStringLiteral("sampledb shell")));
        QVERIFY(out.contains(QStringLiteral("ДД.ММ.ГГГГ")));
        QVERIFY(err.isEmpty());
    }

    void shellReadsTheSample() {
        // The shell command relies on the sqlite3 program; where it is not installed the test is
        // skipped.
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QSKIP("the sqlite3 shell is not installed (package sqlite3)");
        QTemporaryDir tmp;
        create(tmp.path(), {20, 3, QDate(2026, 1, 10)});
        // Texts compared and sorted as the programs do, the functions of the accounting
        // database, and nothing written.
        const QByteArray input =
            "SELECT count(*) FROM MainDataBase.tbPredpr WHERE NamePredpr = 'ооо \"альфа-трейд\"';\n"
            "SELECT len('ab  ') || '|' || upper('абв');\n"
            "SELECT count(*) FROM tbTovOtSh WHERE NumTovOt LIKE '1%';\n"
            "UPDATE MainDataBase.tbPredpr SET NamePredpr = 'x';\n";
        QString out, err;
        // The three SELECTs must print 1, 2|АБВ and 1, since len ignores the trailing blanks of
        // 'ab  '. The UPDATE must fail with a read-only error, and no message may name a
        // collation.
        runTool({QStringLiteral("shell"), tmp.path()}, &err, &out, input);
        QCOMPARE(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 QStringList({QStringLiteral("1"), QStringLiteral("2|АБВ"), QStringLiteral("1")}));
        QVERIFY2(err.contains(QStringLiteral("readonly")), qPrintable(err));
        QVERIFY2(!err.contains(QStringLiteral("collation")), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestSampleDb)
#include "test_sampledb.moc"
