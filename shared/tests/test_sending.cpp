// How each statement is sent: directly, or prepared with its parameters bound. The choice is
// made once (db::sendingOf) and recorded through the seam db::observeSending.
#include "db/batch.h"
#include "db/dberror.h"
#include "db/sending.h"
#include "db/sqlitefunctions.h"

#include <QDate>
#include <QSqlQuery>
#include <QtTest>

using db::Sending;

namespace {

// Maps the enum to the words of the data table, so rows compare as text; any value other than
// Direct reads "prepared".
QString word(Sending how) {
    return how == Sending::Direct ? QStringLiteral("direct") : QStringLiteral("prepared");
}

} // namespace

class TestSending : public QObject {
    Q_OBJECT

    QSqlDatabase c_;

private slots:
    // One named in-memory SQLite connection shared by every test of the class, with the suite's
    // functions registered before any statement runs.
    void initTestCase() {
        c_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sending"));
        c_.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(c_.open());
        db::registerSqliteFunctions(c_);
    }

    // Temporary tables, TempDB tables and session settings go direct, and so does anything without
    // parameters; a statement with a parameter goes prepared; "refused" rows need both at once.
    void choice_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("how");
        QTest::newRow("temporary table made")
            << "CREATE TABLE #tbSver1 (Id1 int identity(1,1), NumDoc varchar(50))"
            << "direct";
        QTest::newRow("temporary table dropped") << "DROP TABLE IF EXISTS #tbSver1"
                                                 << "direct";
        QTest::newRow("table of TempDB made") << "CREATE TABLE TempDB..tbSver1 (a int)"
                                              << "direct";
        QTest::newRow("session setting") << "SET DATEFORMAT DMY"
                                         << "direct";
        QTest::newRow("no parameters") << "UPDATE #tbSver3 SET Ch = 1 WHERE RasNDS IS NULL"
                                       << "direct";
        QTest::newRow("index of a temporary table") << "CREATE INDEX IX_t ON #tbSver1 (NumDoc)"
                                                    << "direct";
        QTest::newRow("insert with values") << "INSERT INTO #tbSver1 (NumDoc) VALUES (:NumDoc)"
                                            << "prepared";
        QTest::newRow("an UPDATE's SET with a value")
            << "UPDATE #tbSver3 SET Ch = :Ch WHERE Id1 = :Id1"
            << "prepared";
        // The colon sits inside a quoted string, so the statement has no parameter and goes
        // direct.
        QTest::newRow("colon inside a string is no parameter") << "SELECT '10:30' FROM tbTovOt"
                                                               << "direct";
        // CREATE TABLE #x and SET appear only in a string and a comment, so they do not force
        // direct sending; the :Id outside them makes it prepared.
        QTest::newRow("words inside a string and a comment")
            << "SELECT 'CREATE TABLE #x' -- SET\nFROM tbTovOt WHERE IdDoc = :Id"
            << "prepared";
        // A temporary table's statement must go direct, yet this one has a value to bind: no way
        // of sending serves both, so sendingOf throws.
        QTest::newRow("temporary table with a value") << "CREATE TABLE #t (a int DEFAULT :v)"
                                                      << "refused";
        QTest::newRow("session setting with a value") << "SET LOCK_TIMEOUT :ms"
                                                      << "refused";
    }
    void choice() {
        QFETCH(QString, statement);
        QFETCH(QString, how);
        // A refused row passes only when sendingOf throws DbError.
        if (how == QLatin1String("refused")) {
            QVERIFY_THROWS_EXCEPTION(db::DbError, db::sendingOf(statement));
            return;
        }
        QCOMPARE(word(db::sendingOf(statement)), how);
    }

    // A batch as the programs run one: the working table is made directly (over ODBC it
    // would otherwise be gone after its statement), the rows with values go in prepared, and
    // the later statements find the table.
    void batchRecordsHowEachStatementWasSent() {
        // The "-- into :Count" line makes the SELECT's result land in the parameter Count, checked
        // after the run.
        const db::Batch batch(QStringLiteral(R"(
SET DATEFORMAT DMY;
DROP TABLE IF EXISTS #tbSver9;
CREATE TABLE #tbSver9 (Id1 int identity(1,1), NumDoc varchar(50), DateDoc datetime);
INSERT INTO #tbSver9 (NumDoc, DateDoc) VALUES (:NumDoc, :DateDoc);
CREATE INDEX IX_tbSver9 ON #tbSver9 (NumDoc);
-- into :Count
SELECT COUNT(*) FROM #tbSver9 WHERE DateDoc = :DateDoc;
UPDATE #tbSver9 SET NumDoc = '7' WHERE NumDoc = '007';
)"),
                              QStringLiteral("tSending"));
        QList<db::SentStatement> sent;
        // observeSending returns the observer it replaced; it is kept in before and put back after
        // the run, so later tests are observed as before.
        const db::SendObserver before =
            db::observeSending([&](const db::SentStatement& s) { sent << s; });
        QVariantMap parameters{{QStringLiteral("NumDoc"), QStringLiteral("007")},
                               {QStringLiteral("DateDoc"), QDate(2026, 3, 31)}};
        // parameters is passed so the batch can write Count into it.
        batch.run(c_, parameters);
        db::observeSending(before);

        QStringList got;
        for (const db::SentStatement& s : sent) {
            // The log shows each statement beside what was actually sent; the comparison uses the
            // statement with its whitespace simplified, so line breaks do not matter.
            const QString line = QStringLiteral("%1: %2 -> %3")
                                     .arg(word(s.how), db::Batch::firstLine(s.statement),
                                          db::Batch::firstLine(s.sent));
            qInfo("%s", qPrintable(line));
            got << QStringLiteral("%1: %2").arg(word(s.how), s.statement.simplified());
        }
        // SET DATEFORMAT means nothing to the embedded database and is not sent at all.
        const QStringList expected{
            "direct: DROP TABLE IF EXISTS #tbSver9",
            "direct: CREATE TABLE #tbSver9 (Id1 int identity(1,1), NumDoc varchar(50), DateDoc "
            "datetime)",
            "prepared: INSERT INTO #tbSver9 (NumDoc, DateDoc) VALUES (:NumDoc, :DateDoc)",
            "direct: CREATE INDEX IX_tbSver9 ON #tbSver9 (NumDoc)",
            "prepared: SELECT COUNT(*) FROM #tbSver9 WHERE DateDoc = :DateDoc",
            "direct: UPDATE #tbSver9 SET NumDoc = '7' WHERE NumDoc = '007'"};
        QCOMPARE(got, expected);
        // One row was inserted with that date, so the count is 1.
        QCOMPARE(parameters.value(QStringLiteral("Count")).toInt(), 1);
        // The row's "007" became "7": the directly made temporary table lived on across statements
        // and the last UPDATE ran on it.
        QSqlQuery q = db::exec(c_, QStringLiteral("SELECT NumDoc FROM #tbSver9"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("7"));
    }

    // Only the thread that asked is observed, and an empty observer ends the observing.
    void observingEnds() {
        // Counts the statements the observer is told of.
        int told = 0;
        db::observeSending([&](const db::SentStatement&) { ++told; });
        db::exec(c_, QStringLiteral("SELECT 1"));
        QCOMPARE(told, 1);
        // After the empty observer, the second SELECT is no longer counted, so told stays 1.
        db::observeSending({});
        db::exec(c_, QStringLiteral("SELECT 1"));
        QCOMPARE(told, 1);
    }
};

QTEST_GUILESS_MAIN(TestSending)
#include "test_sending.moc"
