/*
 * Tests the SQL functions that db::registerSqliteFunctions adds to a SQLite connection:
 * f_CheckNumber, mrfGetKodSS, GetSchetLabel and GetAUName. openChart builds a small chart of
 * accounts and analytics either in main or in an attached schema, and each test runs the functions
 * through scalar(). Each data set runs once per schema. cleanup() removes every connection after
 * each test function, so every test can open "fn" again. Further tests check that the functions
 * read tables at call time and see every change to the chart.
 */
#include "db/accountingfunctions.h"
#include "db/sqlitefunctions.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The chart of accounts and analytics the lookups read, with the columns they use.
const char* const kTables[] = {
    "CREATE TABLE %1.tbSprSchet (idSchetSubSchet INTEGER PRIMARY KEY, kodSchet smallint,"
    " kodSubSchet int, SchetPriz tinyint)",
    "CREATE TABLE %1.tbPredpr (IdPredpr INTEGER PRIMARY KEY, NamePredpr varchar(150))",
    "CREATE TABLE %1.tbSprAPrizBank (idPrizBank INTEGER PRIMARY KEY, idSchetSubSchet int,"
    " idBank int, RSchet varchar(34))",
    "CREATE TABLE %1.tbSprAPrizKassa (idPrizKassa INTEGER PRIMARY KEY, idSchetSubSchet int,"
    " TabN varchar(10))",
    "CREATE TABLE %1.Spr_Works (TabN varchar(10), fio varchar(100))",
    "CREATE TABLE %1.tbSprAprizSchet (idAPrizSchet INTEGER PRIMARY KEY, idSchetSubSchet int,"
    " kodAPrizSchet varchar(20), nameAPrizSchet varchar(150), idNDS int, TabN varchar(10))",
    "CREATE TABLE %1.tbSprNDS (idNds INTEGER PRIMARY KEY, NDS smallint)",
    "INSERT INTO %1.tbSprSchet VALUES (1, 18, 1, 4), (2, 90, 12, 0), (3, 1, 5, 0),"
    " (4, 41, 123, 0), (5, 51, 1, 2), (6, 50, 1, 3), (7, 68, 2, 5), (8, 76, 1, 9), (9, 71, 1, 10)",
    "INSERT INTO %1.tbPredpr VALUES (3, 'ОАО \"Речной банк\"')",
    "INSERT INTO %1.tbSprAPrizBank VALUES (1, 5, 3, 'BY20RCHB30120000000010000000'),"
    " (2, 8, 3, 'BY20RCHB30120000000020000000')",
    "INSERT INTO %1.Spr_Works VALUES ('001', 'Петрова Анна Ивановна'), ('002', 'Козлов Игорь')",
    "INSERT INTO %1.tbSprAPrizKassa VALUES (1, 6, '001  '), (2, 9, '002')",
    "INSERT INTO %1.tbSprNDS VALUES (2, 10), (3, 20)",
    "INSERT INTO %1.tbSprAprizSchet VALUES (1, 1, '10', 'НДС по ставке 10%', 2, NULL),"
    " (2, 1, '20', 'НДС по ставке 20%  ', 3, NULL), (3, 1, 'Б1', 'Без ставки', NULL, NULL),"
    " (4, 7, NULL, NULL, NULL, '002'), (5, 7, '', NULL, NULL, '009')",
};

// Opens an in-memory database whose chart lives in `schema`: "main" as for the VAT posting
// editor, or an attached "MainDataBase" beside an empty buh as for the reconciliation.
QSqlDatabase openChart(const QString& name, const QString& schema) {
    // The connection name is reused across tests; cleanup() removes it after each one.
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    c.setDatabaseName(QStringLiteral(":memory:"));
    if (!c.open())
        qFatal("cannot open an in-memory database");
    // The functions are registered before any table exists; missingTableIsAnError shows the tables
    // are looked up only when a function runs.
    db::registerSqliteFunctions(c);
    QSqlQuery q(c);
    // Only a schema other than "main" is attached; "main" always exists.
    if (schema != QLatin1String("main") &&
        !q.exec(QStringLiteral("ATTACH DATABASE ':memory:' AS %1").arg(schema)))
        qFatal("cannot attach");
    // %1 in each statement is replaced by the schema, so with "main" the tables are written as
    // main.tbSprSchet and so on.
    for (const char* sql : kTables)
        if (!q.exec(QString::fromUtf8(sql).arg(schema)))
            qFatal("%s", qPrintable(q.lastError().text()));
    return c;
}

// On failure it returns the error text instead of a null, so a failed statement can never pass for
// an expected null.
QVariant scalar(const QSqlDatabase& c, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(c);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return QStringLiteral("error: %1").arg(q.lastError().text());
    return q.value(0);
}

// A null of type QString: the expected value for lookups that find nothing, compared by isNull()
// and toString().
const QVariant kNull = QVariant(QMetaType::fromType<QString>());

} // namespace

class TestAccountingFunctions : public QObject {
    Q_OBJECT

private slots:
    // Every QSqlDatabase handle of the test has gone out of scope by now, so the connections can
    // be removed.
    void cleanup() {
        for (const QString& name : QSqlDatabase::connectionNames())
            QSqlDatabase::removeDatabase(name);
    }

    // The key drops blanks of every kind (space, tab, no-break space, line breaks, form feed,
    // vertical tab), points, commas and "№"; digits, letters, dashes, slashes and other control
    // signs stay. A number of only separators gives an empty key.
    void checkNumber_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << "123"
                               << "123";
        QTest::newRow("leading zeros stay") << "00123"
                                            << "00123";
        QTest::newRow("blank inside") << "12 3"
                                      << "123";
        QTest::newRow("several blanks") << " 1 2 3 "
                                        << "123";
        QTest::newRow("tab and no-break space") << QStringLiteral("1\t2\u00A03") << "123";
        QTest::newRow("point") << "1.23"
                               << "123";
        QTest::newRow("comma") << "1,23"
                               << "123";
        QTest::newRow("number sign") << QStringLiteral("№ 45") << "45";
        QTest::newRow("letters and dash stay")
            << QStringLiteral("ТН-0012") << QStringLiteral("ТН-0012");
        QTest::newRow("series and number")
            << QStringLiteral("АБ 0012345") << QStringLiteral("АБ0012345");
        QTest::newRow("slash stays") << "12/3"
                                     << "12/3";
        QTest::newRow("minus stays") << "-5"
                                     << "-5";
        QTest::newRow("only separators") << " . , "
                                         << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("tab, line breaks and form feed") << "1\t2\r\n3\f4\v5"
                                                        << "12345";
        QTest::newRow("other control signs stay") << "1\x1f"
                                                     "2"
                                                  << "1\x1f"
                                                     "2";
    }
    // The C++ function and the SQL function must give the same key for each input.
    void checkNumber() {
        QFETCH(QString, number);
        QFETCH(QString, key);
        QCOMPARE(db::accounting::checkNumber(number), key);
        const QSqlDatabase c = openChart(QStringLiteral("fn"), QStringLiteral("main"));
        QCOMPARE(scalar(c, QStringLiteral("SELECT f_CheckNumber(?)"), {number}).toString(), key);
    }

    // NULL in gives NULL out, and a numeric argument is handled as its text.
    void checkNumberOfNullAndNumbers() {
        const QSqlDatabase c = openChart(QStringLiteral("fn"), QStringLiteral("main"));
        QVERIFY(scalar(c, QStringLiteral("SELECT f_CheckNumber(NULL)")).isNull());
        QCOMPARE(scalar(c, QStringLiteral("SELECT f_CheckNumber(123)")).toString(), "123");
        // The dialect writes dbo.f_CheckNumber as f_CheckNumber; names are case-insensitive.
        QCOMPARE(scalar(c, QStringLiteral("SELECT F_CHECKNUMBER('1 2')")).toString(), "12");
    }

    // mrfGetKodSS pads the account and the sub-account to two digits each (account 1, sub-account
    // 5 gives "0105"), and a longer sub-account is kept whole ("41123"). GetSchetLabel pads only
    // the account ("01.5"). An id given as text works like the number; an unknown or null id gives
    // null.
    void accounts_data() {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QVariant>("label");
        for (const char* schema : {"main", "MainDataBase"}) {
            const QString s = QString::fromLatin1(schema);
            auto row = [&](const char* tag) -> QTestData& {
                return QTest::addRow("%s: %s", schema, tag) << s;
            };
            row("18.1") << QVariant(1) << QVariant("1801") << QVariant("18.1");
            row("90.12") << QVariant(2) << QVariant("9012") << QVariant("90.12");
            row("one-digit account") << QVariant(3) << QVariant("0105") << QVariant("01.5");
            row("three-digit sub-account")
                << QVariant(4) << QVariant("41123") << QVariant("41.123");
            row("id as text") << QVariant("1") << QVariant("1801") << QVariant("18.1");
            row("unknown id") << QVariant(99) << kNull << kNull;
            row("null id") << kNull << kNull << kNull;
        }
    }
    void accounts() {
        QFETCH(QString, schema);
        QFETCH(QVariant, id);
        QFETCH(QVariant, code);
        QFETCH(QVariant, label);
        const QSqlDatabase c = openChart(QStringLiteral("fn"), schema);
        const QVariant gotCode = scalar(c, QStringLiteral("SELECT mrfGetKodSS(?)"), {id});
        const QVariant gotLabel = scalar(c, QStringLiteral("SELECT GetSchetLabel(?)"), {id});
        QCOMPARE(gotCode.isNull(), code.isNull());
        QCOMPARE(gotCode.toString(), code.toString());
        QCOMPARE(gotLabel.isNull(), label.isNull());
        QCOMPARE(gotLabel.toString(), label.toString());
    }

    void codeStartsWithTheAccount() {
        // The selection batches test the account of a posting by the code's first two places.
        const QSqlDatabase c = openChart(QStringLiteral("fn"), QStringLiteral("MainDataBase"));
        // Only account 18 yields a code starting "18", since account 1 is padded to "01".
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM tbSprSchet"
                                          " WHERE mrfGetKodSS(idSchetSubSchet) LIKE '18%'"))
                     .toInt(),
                 1);
        // All nine labels, ordered by account and sub-account, in one text.
        QCOMPARE(scalar(c, QStringLiteral("SELECT group_concat(GetSchetLabel(idSchetSubSchet), ' ')"
                                          " FROM (SELECT idSchetSubSchet FROM tbSprSchet"
                                          " ORDER BY kodSchet, kodSubSchet)"))
                     .toString(),
                 "01.5 18.1 41.123 50.1 51.1 68.2 71.1 76.1 90.12");
    }

    // GetAUName takes an account id and an analytic code, and what the code is matched against
    // depends on the account's SchetPriz. SchetPriz 2 and 9 find a bank row of that account and
    // give bank name " - " account number. SchetPriz 3 and 10 find a cash row by TabN and give
    // "TabN, fio". SchetPriz 4 finds an analytic by its code, ignoring case, and gives "name,
    // rate", or "!нет ставки!" without a rate. SchetPriz 5 matches the code to the analytic's TabN
    // and gives the fio, or "!нет ФИО!" when Spr_Works has no such employee. Blanks are trimmed,
    // and a blank, null or unmatched code gives null.
    void analyticNames_data() {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QVariant>("account");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QVariant>("name");
        const QVariant bank = QStringLiteral("ОАО \"Речной банк\" - BY20RCHB30120000000010000000");
        for (const char* schema : {"main", "MainDataBase"}) {
            const QString s = QString::fromLatin1(schema);
            auto row = [&](const char* tag) -> QTestData& {
                return QTest::addRow("%s: %s", schema, tag) << s;
            };
            row("bank analytic") << QVariant(5) << QVariant("1") << bank;
            row("bank analytic, code as number") << QVariant(5) << QVariant(1) << bank;
            row("bank analytic of kind 9")
                << QVariant(8) << QVariant("2")
                << QVariant(QStringLiteral("ОАО \"Речной банк\" - BY20RCHB30120000000020000000"));
            // Bank row 2 belongs to account 8, so it is not found for account 5.
            row("bank analytic of another account") << QVariant(5) << QVariant("2") << kNull;
            // The stored TabN is "001  " with trailing blanks; both the code and the stored value
            // are trimmed before matching and in the result.
            row("cash analytic, blanks trimmed")
                << QVariant(6) << QVariant("001  ")
                << QVariant(QStringLiteral("001, Петрова Анна Ивановна"));
            row("staff analytic of kind 10")
                << QVariant(9) << QVariant("002") << QVariant(QStringLiteral("002, Козлов Игорь"));
            row("rate 10") << QVariant(1) << QVariant("10")
                           << QVariant(QStringLiteral("НДС по ставке 10%, 10"));
            row("rate 20, name trimmed") << QVariant(1) << QVariant("20 ")
                                         << QVariant(QStringLiteral("НДС по ставке 20%, 20"));
            row("code in other case") << QVariant(1) << QVariant(QStringLiteral("б1"))
                                      << QVariant(QStringLiteral("Без ставки, !нет ставки!"));
            row("employee without code")
                << QVariant(7) << QVariant("002") << QVariant(QStringLiteral("Козлов Игорь"));
            row("unknown employee")
                << QVariant(7) << QVariant("009") << QVariant(QStringLiteral("!нет ФИО!"));
            row("unknown code") << QVariant(1) << QVariant("25") << kNull;
            row("empty code") << QVariant(1) << QVariant("  ") << kNull;
            row("null code") << QVariant(1) << kNull << kNull;
            // Account 2 has SchetPriz 0, which has no analytics.
            row("account without analytics") << QVariant(2) << QVariant("1") << kNull;
            row("unknown account") << QVariant(99) << QVariant("1") << kNull;
            row("null account") << kNull << QVariant("1") << kNull;
        }
    }
    void analyticNames() {
        QFETCH(QString, schema);
        QFETCH(QVariant, account);
        QFETCH(QVariant, code);
        QFETCH(QVariant, name);
        const QSqlDatabase c = openChart(QStringLiteral("fn"), schema);
        const QVariant got = scalar(c, QStringLiteral("SELECT GetAUName(?, ?)"), {account, code});
        QCOMPARE(got.isNull(), name.isNull());
        QCOMPARE(got.toString(), name.toString());
    }

    void chartChangesAreSeen_data() {
        QTest::addColumn<bool>("onFile");
        QTest::newRow("in memory") << false;
        QTest::newRow("file") << true;
    }
    void chartChangesAreSeen() {
        // The functions keep a copy of the chart: every kind of change must reach it.
        QFETCH(bool, onFile);
        // The temporary directory holds the chart file and is removed when the test ends.
        QTemporaryDir tmp;
        QSqlDatabase c = openChart(QStringLiteral("fn"), QStringLiteral("main"));
        if (onFile) {
            // The same chart in a file, so that a second connection can change it.
            c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fnfile"));
            c.setDatabaseName(tmp.filePath(QStringLiteral("chart.sqlite")));
            QVERIFY(c.open());
            db::registerSqliteFunctions(c);
            QSqlQuery make(c);
            for (const char* sql : kTables)
                QVERIFY(make.exec(QString::fromUtf8(sql).arg(QStringLiteral("main"))));
        }
        auto code = [&] { return scalar(c, QStringLiteral("SELECT mrfGetKodSS(1)")).toString(); };
        QSqlQuery q(c);
        QCOMPARE(code(), "1801");
        QVERIFY(q.exec(
            QStringLiteral("UPDATE tbSprSchet SET kodSubSchet = 7 WHERE idSchetSubSchet = 1")));
        QCOMPARE(code(), "1807");
        QVERIFY(q.exec(QStringLiteral("BEGIN")));
        QVERIFY(q.exec(
            QStringLiteral("UPDATE tbSprSchet SET kodSubSchet = 5 WHERE idSchetSubSchet = 1")));
        // A change inside an open transaction is seen at once, and the rollback brings back the
        // value from before it.
        QCOMPARE(code(), "1805");
        QCOMPARE(scalar(c, QStringLiteral("SELECT GetSchetLabel(99)")), kNull);
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
        QCOMPARE(code(), "1807");
        QCOMPARE(scalar(c, QStringLiteral("SELECT GetSchetLabel(99)")), kNull);
        QVERIFY(q.exec(QStringLiteral("INSERT INTO tbSprSchet VALUES (10, 19, 3, 0)")));
        QCOMPARE(scalar(c, QStringLiteral("SELECT GetSchetLabel(10)")).toString(), "19.3");
        if (onFile) {
            QSqlDatabase other =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(tmp.filePath(QStringLiteral("chart.sqlite")));
            QVERIFY(other.open());
            QSqlQuery o(other);
            // A write through a second connection to the same file must also reach the functions
            // of c: kodSchet 28 with the sub-account 7 set earlier gives "2807".
            QVERIFY(o.exec(
                QStringLiteral("UPDATE tbSprSchet SET kodSchet = 28 WHERE idSchetSubSchet = 1")));
            other.close();
            QCOMPARE(code(), "2807");
        }
    }

    void missingTableIsAnError() {
        // A connection without the chart fails the statement instead of answering null.
        QSqlDatabase c =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        c.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(c.open());
        db::registerSqliteFunctions(c);
        QSqlQuery q(c);
        // The error text must name the missing table.
        QVERIFY(!q.exec(QStringLiteral("SELECT mrfGetKodSS(1)")));
        QVERIFY2(q.lastError().text().contains(QLatin1String("tbSprSchet")),
                 qPrintable(q.lastError().text()));
        QVERIFY(!q.exec(QStringLiteral("SELECT GetAUName(1, '20')")));
        // f_CheckNumber needs no table.
        QVERIFY(q.exec(QStringLiteral("SELECT f_CheckNumber('1.2')")) && q.next());
        QCOMPARE(q.value(0).toString(), "12");
    }

    void lookupWhileUpdatingTheSameTable() {
        // The lookups see the table as the running statement leaves it, row by row.
        const QSqlDatabase c = openChart(QStringLiteral("fn"), QStringLiteral("main"));
        QSqlQuery q(c);
        // The new column is filled by a lookup into the same table while the UPDATE runs;
        // afterwards each of the nine rows must hold its own label.
        QVERIFY(q.exec(QStringLiteral("ALTER TABLE tbSprSchet ADD COLUMN label varchar(20)")));
        QVERIFY(
            q.exec(QStringLiteral("UPDATE tbSprSchet SET label = GetSchetLabel(idSchetSubSchet)")));
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM tbSprSchet"
                                          " WHERE label = GetSchetLabel(idSchetSubSchet)"))
                     .toInt(),
                 9);
    }
};

QTEST_GUILESS_MAIN(TestAccountingFunctions)
#include "test_accountingfunctions.moc"
