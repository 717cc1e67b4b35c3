/*
 * Qt Test cases for translating T-SQL CAST for SQLite. In the rewrite table, toSqlite turns
 * integer, decimal and date casts into calls to t_cast_* functions and leaves text casts and
 * string literals as they are. In the converts and refuses tables, casts are evaluated on an
 * in-memory connection and must give SQL Server's values or its error messages. initTestCase has
 * to register the SQLite functions before any evaluation, and every test shares that one
 * connection.
 */
#include "db/batch.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/sqlitefunctions.h"
#include "db/tsqlcast.h"

#include <QSqlQuery>
#include <QtTest>

// CAST to integer and decimal types gives the server's result on the embedded database, and
// fails with the server's message where the server refuses the conversion.
class TestCasts : public QObject {
    Q_OBJECT

    QSqlDatabase c_;

    // Runs "SELECT expression" through db::exec. If there is no row it returns the text "<no row>"
    // rather than a null, so a missing row cannot pass for a NULL result.
    QVariant eval(const QString& expression) {
        QSqlQuery q = db::exec(c_, QStringLiteral("SELECT ") + expression);
        return q.next() ? q.value(0) : QVariant(QStringLiteral("<no row>"));
    }

private slots:
    // One in-memory connection for the whole test case; the t_cast_* functions exist only on
    // connections passed to registerSqliteFunctions.
    void initTestCase() {
        c_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("casts"));
        c_.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(c_.open());
        db::registerSqliteFunctions(c_);
    }

    // An integer cast passes its type name in lower case as a second argument. A datetime cast
    // becomes the bare parenthesized expression, SUBSTRING is rewritten too, and numeric with no
    // size defaults to 18,0.
    void rewrite_data() {
        QTest::addColumn<QString>("tsql");
        QTest::addColumn<QString>("sqlite");
        QTest::newRow("int") << "SELECT CAST(SUBSTRING(x, 11, 4) AS int)"
                             << "SELECT t_cast_int(t_substring(x, 11, 4), 'int')";
        QTest::newRow("date") << "SELECT CAST(d AS date), CAST(d AS datetime)"
                              << "SELECT t_cast_date(d), (d)";
        QTest::newRow("integer keeps its name") << "SELECT CAST(x AS INTEGER)"
                                                << "SELECT t_cast_int(x, 'integer')";
        // Only the inner decimal cast is rewritten; the outer cast to varchar keeps SQLite's own
        // CAST.
        QTest::newRow("nested, text outside")
            << "SELECT CAST(CAST(n AS decimal(38,0)) AS varchar(50))"
            << "SELECT CAST(t_cast_decimal(n, 38, 0) AS varchar(50))";
        QTest::newRow("default precision") << "SELECT CAST(n AS numeric)"
                                           << "SELECT t_cast_decimal(n, 18, 0)";
        QTest::newRow("string stays") << "SELECT 'CAST(x AS int)'"
                                      << "SELECT 'CAST(x AS int)'";
        QTest::newRow("text cast stays") << "SELECT CAST(n AS varchar(4))"
                                         << "SELECT CAST(n AS varchar(4))";
    }
    void rewrite() {
        QFETCH(QString, tsql);
        QFETCH(QString, sqlite);
        QCOMPARE(db::toSqlite(tsql), sqlite);
    }

    // These cases expect T-SQL results: surrounding blanks are ignored, and empty text or a lone
    // sign gives 0. A real is truncated, 2.7 becomes 2. A decimal with scale 0 rounds half away
    // from zero, so '12.5' gives 13 and '-12.5' gives -13.
    void converts_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("digits to int") << "CAST('2024' AS int)" << QVariant(2024);
        QTest::newRow("blanks and sign") << "CAST(' -12 ' AS int)" << QVariant(-12);
        QTest::newRow("empty text is 0") << "CAST('' AS int)" << QVariant(0);
        QTest::newRow("lone sign is 0") << "CAST('-' AS int)" << QVariant(0);
        QTest::newRow("ten digits to bigint") << "CAST('0000012345' AS bigint)" << QVariant(12345);
        QTest::newRow("real truncates") << "CAST(2.7 AS int)" << QVariant(2);
        QTest::newRow("tabs and line breaks around")
            << "CAST(char(9) || '7' || char(10) AS int)" << QVariant(7);
        QTest::newRow("plus sign") << "CAST('+15' AS smallint)" << QVariant(15);
        // Written as a long long because 2147483648 does not fit in an int literal before
        // negation.
        QTest::newRow("int limit") << "CAST('-2147483648' AS int)" << QVariant(-2147483648LL);
        QTest::newRow("bigint limit")
            << "CAST('9223372036854775807' AS bigint)" << QVariant(Q_INT64_C(9223372036854775807));
        QTest::newRow("integer value") << "CAST(255 AS tinyint)" << QVariant(255);
        QTest::newRow("null stays null") << "CAST(NULL AS int)" << QVariant();
        QTest::newRow("leading zeros go")
            << "CAST(CAST('00123' AS decimal(38,0)) AS varchar(50))" << QVariant("123");
        QTest::newRow("fraction rounds half up")
            << "CAST(CAST('12.5' AS decimal(38,0)) AS varchar(50))" << QVariant("13");
        QTest::newRow("negative rounds away from zero")
            << "CAST(CAST('-12.5' AS decimal(38,0)) AS varchar(50))" << QVariant("-13");
        QTest::newRow("fraction below a half goes")
            << "CAST(CAST(' 12.49 ' AS decimal(38,0)) AS varchar(50))" << QVariant("12");
        // 99.5 rounds to 100, which still fits the three digits of decimal(3,0).
        QTest::newRow("rounding carries into a new digit")
            << "CAST(CAST('99.5' AS decimal(3,0)) AS varchar(50))" << QVariant("100");
        QTest::newRow("fraction alone")
            << "CAST(CAST('.5' AS decimal(38,0)) AS varchar(50))" << QVariant("1");
        QTest::newRow("eighteen digits")
            << "CAST(CAST('-000999999999999999999.5' AS decimal(38,0)) AS varchar(50))"
            << QVariant("-1000000000000000000");
        QTest::newRow("integer to whole decimal")
            << "CAST(CAST(-1234 AS decimal(4,0)) AS varchar(50))" << QVariant("-1234");
        QTest::newRow("small negative is zero")
            << "CAST(CAST('-0.4' AS decimal(38,0)) AS varchar(50))" << QVariant("0");
        QTest::newRow("point only after digits")
            << "CAST(CAST('7.' AS decimal(38,0)) AS varchar(50))" << QVariant("7");
        // 24 digits come back unchanged, so decimal results must not pass through a 64-bit integer
        // or a double.
        QTest::newRow("beyond 64 bits stays exact")
            << "CAST(CAST('123456789012345678901234' AS decimal(38,0)) AS varchar(50))"
            << QVariant("123456789012345678901234");
        // 10.005 rounds to 10.01 at two places; the row holds a double, so converts compares it
        // numerically.
        QTest::newRow("two places") << "CAST('10.005' AS decimal(18,2))" << QVariant(10.01);
        QTest::newRow("date drops the time")
            << "CAST('2026-03-31 10:20:00' AS date)" << QVariant("2026-03-31");
        QTest::newRow("date of a midnight")
            << "CAST('2026-03-31 00:00:00' AS date)" << QVariant("2026-03-31");
        // Date casts always give the YYYY-MM-DD form, whether the input had a time or was eight
        // digits without separators.
        QTest::newRow("date from the unseparated form")
            << "CAST('20260331' AS date)" << QVariant("2026-03-31");
        QTest::newRow("date of null") << "CAST(NULL AS date)" << QVariant();
    }
    // A null expectation needs a null result; a double is compared as a number; anything else is
    // compared as text, so an integer matches whatever integer type the query returns.
    void converts() {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        const QVariant v = eval(expression);
        if (expected.isNull()) {
            QVERIFY(v.isNull());
            return;
        }
        if (expected.typeId() == QMetaType::Double)
            QCOMPARE(v.toDouble(), expected.toDouble());
        else
            QCOMPARE(v.toString(), expected.toString());
    }

    // The messages tell text input from numeric input. A text source that overflows gives "The
    // conversion of the varchar value ... overflowed", while a number out of range gives
    // "Arithmetic overflow error converting expression".
    void refuses_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters to int")
            << "CAST('20a4' AS int)"
            << "Conversion failed when converting the varchar value '20a4' to data type int.";
        QTest::newRow("fraction text to int")
            << "CAST('1.5' AS int)"
            << "Conversion failed when converting the varchar value '1.5' to data type int.";
        QTest::newRow("int overflow")
            << "CAST('2147483648' AS int)"
            << "The conversion of the varchar value '2147483648' overflowed an int column.";
        QTest::newRow("tinyint below zero")
            << "CAST('-1' AS tinyint)"
            << "The conversion of the varchar value '-1' overflowed an tinyint column.";
        QTest::newRow("integer value overflow") << "CAST(256 AS tinyint)"
                                                << "Arithmetic overflow error converting "
                                                   "expression to data type tinyint.";
        QTest::newRow("inner blank to int")
            << "CAST('1 2' AS int)"
            << "Conversion failed when converting the varchar value '1 2' to data type int.";
        QTest::newRow("bigint overflow") << "CAST('9223372036854775808' AS bigint)"
                                         << "The conversion of the varchar value "
                                            "'9223372036854775808' overflowed an bigint column.";
        QTest::newRow("exponent to decimal") << "CAST('1e5' AS decimal(38,0))"
                                             << "Error converting data type varchar to numeric.";
        QTest::newRow("currency to decimal") << "CAST('$12' AS decimal(38,0))"
                                             << "Error converting data type varchar to numeric.";
        QTest::newRow("thousands comma to decimal")
            << "CAST('1,000' AS decimal(38,0))"
            << "Error converting data type varchar to numeric.";
        QTest::newRow("lone point") << "CAST('.' AS decimal(38,0))"
                                    << "Error converting data type varchar to numeric.";
        // 999.5 rounds to 1000, which needs four digits, one more than decimal(3,0) allows.
        QTest::newRow("rounding beyond the precision")
            << "CAST('999.5' AS decimal(3,0))"
            << "Arithmetic overflow error converting varchar to data type numeric.";
        QTest::newRow("integer beyond the precision")
            << "CAST(12345 AS decimal(4,0))"
            << "Arithmetic overflow error converting varchar to data type numeric.";
        QTest::newRow("sign alone to decimal") << "CAST('-' AS decimal(38,0))"
                                               << "Error converting data type varchar to numeric.";
        QTest::newRow("real beyond bigint")
            << "CAST(1e30 AS bigint)"
            << "Arithmetic overflow error converting expression to data type bigint.";
        QTest::newRow("negative real beyond bigint")
            << "CAST(-1e19 AS bigint)"
            << "Arithmetic overflow error converting expression to data type bigint.";
        QTest::newRow("real beyond int") << "CAST(-1e30 AS int)"
                                         << "Arithmetic overflow error converting expression to "
                                            "data type int.";
        QTest::newRow("no date") << "CAST('31.03.2026' AS date)"
                                 << "Conversion failed when converting date and/or time from "
                                    "character string.";
        // decimal(3,1) leaves two digits before the point, so 1000 does not fit.
        QTest::newRow("too many digits")
            << "CAST('1000' AS decimal(3,1))"
            << "Arithmetic overflow error converting varchar to data type numeric.";
    }
    // The message only has to contain the expected text, so extra text around it is allowed.
    void refuses() {
        QFETCH(QString, expression);
        QFETCH(QString, message);
        try {
            eval(expression);
            QFAIL("the conversion succeeded");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestCasts)
#include "test_casts.moc"
