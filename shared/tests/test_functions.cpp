/*
 * Tests the T-SQL-style functions, LIKE and collation that db::registerSqliteFunctions adds to an
 * in-memory SQLite connection. Most cases run as SQL through eval, so they cover registration,
 * argument conversion and the result as SQL returns it. Other cases call the C++ entry points
 * directly: db::tsql::isNumeric, likeAscii against like, and quickRound2 against builtinRound.
 * initTestCase must run first, because every later slot uses the connection c_ that it opens.
 * Expected server errors surface as db::DbError thrown out of db::exec.
 */
#include "db/batch.h"
#include "db/dberror.h"
#include "db/sqlitefunctions.h"
#include "db/sqliteround.h"

#include <QDate>
#include <QSqlQuery>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <random>

// The T-SQL functions registered on the embedded database, evaluated through SQL.
class TestFunctions : public QObject {
    Q_OBJECT

    QSqlDatabase c_;

    // Prepends SELECT and returns the first column of the first row. A query with no row returns
    // the text "<no row>", so a comparison fails with a readable value. A DbError thrown by
    // db::exec is not caught here, and errorsAsOnTheServer depends on that.
    QVariant eval(const QString& expression) {
        QSqlQuery q = db::exec(c_, QStringLiteral("SELECT ") + expression);
        if (!q.next())
            return QStringLiteral("<no row>");
        return q.value(0);
    }

private slots:
    // The time zone is set before the connection opens. Any date code that reads local time then
    // sees a zone with summer time, which the DATEADD row across the clock change checks.
    void initTestCase() {
        // A local time with summer time, where a date read as local time would shift.
        qputenv("TZ", "Europe/Berlin");
        // The connection is named, so it stays apart from Qt's default connection and any other
        // connection in the process.
        c_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fn"));
        // The database lives only inside this connection and disappears with it.
        c_.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(c_.open());
        // Registration needs an open connection, so it follows the QVERIFY on open.
        db::registerSqliteFunctions(c_);
    }

    // Each text is checked twice by isNumeric, once in C++ and once through SQL, so both paths
    // must give the same 1 or 0.
    void isNumeric_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // The server accepts what converts to int, decimal, money or float.
        QTest::newRow("digits") << "123" << 1;
        QTest::newRow("surrounding blanks") << " 12 " << 1;
        QTest::newRow("exponent") << "1e5" << 1;
        QTest::newRow("negative exponent") << "-1.5E-3" << 1;
        QTest::newRow("exponent without digits") << "1e" << 0;
        QTest::newRow("currency") << "$5" << 1;
        QTest::newRow("currency after sign") << "-$5.10" << 1;
        QTest::newRow("thousands comma") << "1,000" << 1;
        // A lone sign, point or currency sign counts as numeric, but an empty or all-blank text
        // does not.
        QTest::newRow("lone minus") << "-" << 1;
        QTest::newRow("lone point") << "." << 1;
        QTest::newRow("lone currency") << "$" << 1;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blank") << "   " << 0;
        QTest::newRow("inner blank") << "12 3" << 0;
        QTest::newRow("two points") << "1.2.3" << 0;
        QTest::newRow("letters") << "12a" << 0;
        QTest::newRow("cyrillic") << "№12" << 0;
        QTest::newRow("point number") << "1.23" << 1;
        QTest::newRow("leading zeros") << "00123" << 1;
        QTest::newRow("two signs") << "+-1" << 0;
        QTest::newRow("tab and line break around") << "\t12\n" << 1;
        QTest::newRow("backslash as currency") << "\\5" << 1;
        QTest::newRow("sign after currency") << "$-5" << 1;
        QTest::newRow("comma after point") << "1.0,0" << 0;
        QTest::newRow("exponent after point") << "1.e5" << 1;
        QTest::newRow("point then exponent") << ".5e1" << 1;
        QTest::newRow("exponent without mantissa") << "e5" << 0;
        QTest::newRow("comma in exponent") << "1e1,0" << 0;
        // A no-break space is not skipped as a blank, so the text fails even though the euro sign
        // two rows below is accepted as currency.
        QTest::newRow("no-break space around") << QStringLiteral("\u00A012") << 0;
        QTest::newRow("euro as currency") << QStringLiteral("\u20AC5") << 1;
    }
    // The SQL half binds the text as a parameter, so it reaches IsNumeric as a string and is never
    // parsed as an SQL literal.
    void isNumeric() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(int(db::tsql::isNumeric(text)), expected);
        QSqlQuery q =
            db::exec(c_, QStringLiteral("SELECT IsNumeric(:t)"), {{QStringLiteral("t"), text}});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), expected);
    }

    // Expected values are compared as strings, so QVariant(2) and a result of "2" are equal.
    void scalarFunctions_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("right") << "Right('0000000123', 4)" << QVariant("0123");
        QTest::newRow("right longer than text") << "Right('ab', 5)" << QVariant("ab");
        QTest::newRow("right of number") << "Right(12345, 2)" << QVariant("45");
        QTest::newRow("left cyrillic") << "Left('Товар', 3)" << QVariant("Тов");
        QTest::newRow("right cyrillic") << "Right('Товар', 2)" << QVariant("ар");
        QTest::newRow("left longer than text") << "Left('ab', 5)" << QVariant("ab");
        // CONCAT with brackets makes an empty result visible as "[]", and IsNull shows a NULL
        // result as the text 'null'.
        QTest::newRow("left zero") << "CONCAT('[', Left('ab', 0), ']')" << QVariant("[]");
        QTest::newRow("left of null") << "IsNull(Left(NULL, 3), 'null')" << QVariant("null");
        QTest::newRow("len ignores trailing blanks") << "Len('ab  ')" << QVariant(2);
        QTest::newRow("len keeps leading blanks") << "Len('  ab')" << QVariant(4);
        QTest::newRow("len cyrillic") << "Len('НДС')" << QVariant(3);
        QTest::newRow("month") << "Month('2026-02-28')" << QVariant(2);
        QTest::newRow("year with time") << "Year('2025-12-31 23:59:59')" << QVariant(2025);
        QTest::newRow("day") << "Day('2025-12-31')" << QVariant(31);
        QTest::newRow("concat with null") << "CONCAT('a', NULL, 1, 'б')" << QVariant("a1б");
        QTest::newRow("concat numbers")
            << "CONCAT(190000001, '-', 2026, '-', 1.5)" << QVariant("190000001-2026-1.5");
        QTest::newRow("concat of nulls is empty")
            << "CONCAT('[', CONCAT(NULL, NULL), ']')" << QVariant("[]");
        QTest::newRow("len of blanks") << "Len('   ')" << QVariant(0);
        // The decimal literal keeps its written places, so LEN(1.50) counts "1.50" as 4 characters
        // and not "1.5" as 3.
        QTest::newRow("len of a decimal literal keeps its places") << "LEN(1.50)" << QVariant(4);
        QTest::newRow("concat of a decimal literal keeps its places")
            << "CONCAT('a', 1.50, '|', -01.5, '|', .50)" << QVariant("a1.50|-1.5|0.50");
        // Start -1 with length 3 covers positions -1, 0 and 1, and only position 1 exists, so the
        // result is "a". Start 0 with length 1 covers only position 0, which gives an empty text.
        QTest::newRow("substring before the first character")
            << "CONCAT('[', SUBSTRING('abc', -1, 3), ']')" << QVariant("[a]");
        QTest::newRow("substring from zero")
            << "CONCAT('[', SUBSTRING('abc', 0, 1), ']')" << QVariant("[]");
        QTest::newRow("substring past the end") << "SUBSTRING('abcdef', 4, 50)" << QVariant("def");
        QTest::newRow("substring beyond the text")
            << "CONCAT('[', SUBSTRING('abc', 5, 2), ']')" << QVariant("[]");
        QTest::newRow("substring cyrillic") << "SUBSTRING('Товар', 2, 3)" << QVariant("ова");
        QTest::newRow("substring of a number")
            << "SUBSTRING('190000001-2026-0000000012', 11, 4)" << QVariant("2026");
        QTest::newRow("substring of null")
            << "IsNull(SUBSTRING(NULL, 1, 2), 'null')" << QVariant("null");
        QTest::newRow("year of the unseparated form") << "YEAR('20260331')" << QVariant(2026);
        QTest::newRow("month with T before the time")
            << "Month('2026-03-31T10:00:00')" << QVariant(3);
        QTest::newRow("day with milliseconds") << "Day('2026-03-31 10:00:00.250')" << QVariant(31);
        // Ten o'clock plus 14 hours is midnight of the next day, and a midnight result is written
        // as the date alone.
        QTest::newRow("dateadd to midnight writes the day")
            << "DATEADD(hour, 14, '2026-03-31 10:00:00')" << QVariant("2026-04-01");
        QTest::newRow("len of number") << "Len(12345)" << QVariant(5);
        QTest::newRow("charindex") << "CHARINDEX('-', '190000001-2026-0000000012')" << QVariant(10);
        QTest::newRow("charindex case-insensitive") << "CHARINDEX('б', 'АБВ')" << QVariant(2);
        QTest::newRow("charindex missing") << "CHARINDEX('x', 'abc')" << QVariant(0);
        QTest::newRow("charindex from") << "CHARINDEX('-', 'a-b-c', 3)" << QVariant(4);
        QTest::newRow("replicate") << "CONCAT(Replicate('0', 3), '7')" << QVariant("0007");
        QTest::newRow("upper cyrillic") << "upper('ндс')" << QVariant("НДС");
        QTest::newRow("lower cyrillic") << "lower('ТОВАР')" << QVariant("товар");
        QTest::newRow("dateadd day") << "DATEADD(day, 1, '2026-02-28')" << QVariant("2026-03-01");
        // One month back from the 31st clamps to the last day of the shorter month, 28, and keeps
        // the time of day.
        QTest::newRow("dateadd month keeps time")
            << "DATEADD(month, -1, '2026-03-31 10:00:00')" << QVariant("2026-02-28 10:00:00");
        // The server's dates know no time zone: the night the clocks go forward counts as any.
        QTest::newRow("dateadd across the change to summer time")
            << "DATEADD(hour, 1, '2026-03-29 01:30:00')" << QVariant("2026-03-29 02:30:00");
        // DATEDIFF counts boundaries crossed, so one day across a month edge counts as 1 month. In
        // the next row the time of day is ignored, so the 1st to the 12th gives 11 days.
        QTest::newRow("datediff month counts boundaries")
            << "DATEDIFF(month, '2026-01-31', '2026-02-01')" << QVariant(1);
        QTest::newRow("datediff day")
            << "DATEDIFF(day, '2026-12-01', '2026-12-12 18:00:00')" << QVariant(11);
        QTest::newRow("like cyrillic any case")
            << "CASE WHEN 'ООО Ромашка' LIKE '%ромаш%' THEN 1 ELSE 0 END" << QVariant(1);
        QTest::newRow("like class")
            << "CASE WHEN '18' LIKE '1[0-9]' THEN 1 ELSE 0 END" << QVariant(1);
        QTest::newRow("like negated class")
            << "CASE WHEN '18' LIKE '1[^8]' THEN 1 ELSE 0 END" << QVariant(0);
        QTest::newRow("like underscore")
            << "CASE WHEN 'abc' LIKE 'a_c' THEN 1 ELSE 0 END" << QVariant(1);
        QTest::newRow("like escape")
            << "CASE WHEN '10%' LIKE '10!%' ESCAPE '!' THEN 1 ELSE 0 END" << QVariant(1);
        QTest::newRow("like escape no match")
            << "CASE WHEN '105' LIKE '10!%' ESCAPE '!' THEN 1 ELSE 0 END" << QVariant(0);
        QTest::newRow("like needs whole match")
            << "CASE WHEN 'abcd' LIKE 'abc' THEN 1 ELSE 0 END" << QVariant(0);
        // Trailing blanks of the value are ignored and those of the pattern are not. Leading
        // blanks of the value are kept.
        QTest::newRow("like ignores the value's trailing blanks")
            << "CASE WHEN 'abc  ' LIKE 'abc' AND 'abc  ' LIKE 'abc ' THEN 1 ELSE 0 END"
            << QVariant(1);
        QTest::newRow("like keeps the pattern's trailing blanks")
            << "CASE WHEN 'abc' LIKE 'abc ' THEN 1 ELSE 0 END" << QVariant(0);
        QTest::newRow("like keeps the value's leading blanks")
            << "CASE WHEN ' abc' LIKE 'abc' THEN 1 ELSE 0 END" << QVariant(0);
        QTest::newRow("like latin any case")
            << "CASE WHEN 'AB-7' LIKE 'ab%' AND 'ab-7' LIKE '[A-B]B-_' THEN 1 ELSE 0 END"
            << QVariant(1);
        QTest::newRow("like digits only")
            << "CASE WHEN '0123' NOT LIKE '%[^0-9]%' AND '1e5' LIKE '%[^0-9]%' THEN 1 ELSE 0 END"
            << QVariant(1);
        // Rows using this collation check equality and ordering that ignore case and trailing
        // blanks, in Latin, Cyrillic and other scripts.
        QTest::newRow("collation ignores case")
            << "CASE WHEN 'Белорусский РУБЛЬ' = 'белорусский рубль' COLLATE "
               "SQL_Latin1_General_CP1251_CI_AS THEN 1 ELSE 0 END"
            << QVariant(1);
        QTest::newRow("collation ignores trailing blanks")
            << "CASE WHEN 'abc  ' = 'ABC' COLLATE SQL_Latin1_General_CP1251_CI_AS THEN 1 ELSE 0 END"
            << QVariant(1);
        QTest::newRow("collation latin prefix, cyrillic rest")
            << "CASE WHEN 'No 12 Товар ' = 'no 12 тОВАР' COLLATE SQL_Latin1_General_CP1251_CI_AS "
               "THEN 1 ELSE 0 END"
            << QVariant(1);
        QTest::newRow("collation orders case-insensitively")
            << "CASE WHEN 'abc' < 'ABD' COLLATE SQL_Latin1_General_CP1251_CI_AS "
               "AND 'Б' > 'а' COLLATE SQL_Latin1_General_CP1251_CI_AS THEN 1 ELSE 0 END"
            << QVariant(1);
        // Comparison is decided at the first differing letter regardless of case, 'к' before 'ч'
        // in the first pair, and a shorter prefix sorts before the longer text.
        QTest::newRow("collation from the first different character")
            << "CASE WHEN 'Молоко' < 'МОЛОЧНЫЙ' COLLATE SQL_Latin1_General_CP1251_CI_AS "
               "AND 'Беркут Ба' < 'беркут бб' COLLATE SQL_Latin1_General_CP1251_CI_AS "
               "AND 'Беркут жУк' = 'Беркут Жук' COLLATE SQL_Latin1_General_CP1251_CI_AS "
               "AND 'Берк' < 'Беркут' COLLATE SQL_Latin1_General_CP1251_CI_AS "
               "THEN 1 ELSE 0 END"
            << QVariant(1);
        QTest::newRow("collation after a long common prefix")
            << "CASE WHEN 'ООО Торговый дом Альфа' < 'ооо торговый дом БЕТА' COLLATE "
               "SQL_Latin1_General_CP1251_CI_AS "
               "AND 'ООО Торговый дом Бета' = 'ооо торговый дом БЕТА  ' COLLATE "
               "SQL_Latin1_General_CP1251_CI_AS THEN 1 ELSE 0 END"
            << QVariant(1);
        QTest::newRow("collation latin before cyrillic, number sign after both")
            << "CASE WHEN 'Z' < 'а' COLLATE SQL_Latin1_General_CP1251_CI_AS "
               "AND 'я' < '№' COLLATE SQL_Latin1_General_CP1251_CI_AS "
               "AND '№ 5' = '№ 5 ' COLLATE SQL_Latin1_General_CP1251_CI_AS THEN 1 ELSE 0 END"
            << QVariant(1);
        // A character beyond the basic plane takes part in the comparison. In the third pair the
        // emoji sorts after 'я', so 'Ж😀' is greater than 'жя'.
        QTest::newRow("collation beyond the basic plane")
            << "CASE WHEN 'Ж😀б' = 'ж😀Б' COLLATE SQL_Latin1_General_CP1251_CI_AS "
               "AND 'Ж😀а' < 'ж😀Б' COLLATE SQL_Latin1_General_CP1251_CI_AS "
               "AND 'Ж😀' > 'жя' COLLATE SQL_Latin1_General_CP1251_CI_AS THEN 1 ELSE 0 END"
            << QVariant(1);
        // char(65279) is the byte order mark code point. Because it is kept and compared, the
        // comparison is decided at it and not at 'x' against 'y', which would give the opposite
        // answer.
        QTest::newRow("collation keeps a byte order mark inside a text")
            << "CASE WHEN 'Д' || char(65279) || 'x' > 'дy' COLLATE SQL_Latin1_General_CP1251_CI_AS "
               "THEN 1 ELSE 0 END"
            << QVariant(1);
        QTest::newRow("collation folds greek and latin beyond ascii")
            << "CASE WHEN 'ΣΊΣΥΦΟΣ' = 'σίσυφοσ' COLLATE SQL_Latin1_General_CP1251_CI_AS "
               "AND 'ÄRGER' = 'ärger' COLLATE SQL_Latin1_General_CP1251_CI_AS THEN 1 ELSE 0 END"
            << QVariant(1);
        // Case is folded but accents are not, so 'е' and 'ё' stay different.
        QTest::newRow("collation keeps accents")
            << "CASE WHEN 'е' = 'ё' COLLATE SQL_Latin1_General_CP1251_CI_AS THEN 1 ELSE 0 END"
            << QVariant(0);
    }
    // Comparing through toString lets integer and text results match the string form of the
    // expected value.
    void scalarFunctions() {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        const QVariant got = eval(expression);
        QCOMPARE(got.toString(), expected.toString());
    }

    // The byte-wise LIKE of ASCII texts answers as the general one.
    void likeOfAsciiBytesAsOfText_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("pattern");
        // 8 values by 11 patterns give 88 rows, including an empty value, a trailing-blank value
        // and an unclosed '[' pattern.
        for (const char* value : {"0123", "123", "-012", "1e5", "AB-7", "ab 7  ", "", " 0"})
            for (const char* pattern :
                 {"0_%", "-0%", "%[^0-9]%", "ab%", "[a-c]%", "%7", "ab 7", "[^a]%", "_", "%", "["})
                QTest::addRow("'%s' like '%s'", value, pattern) << value << pattern;
    }
    void likeOfAsciiBytesAsOfText() {
        QFETCH(QString, value);
        QFETCH(QString, pattern);
        // Every input is ASCII, so toLatin1 keeps each character as one byte. The lengths are
        // passed explicitly, so an empty value has size 0.
        const QByteArray v = value.toLatin1(), p = pattern.toLatin1();
        QCOMPARE(db::tsql::likeAscii(v.constData(), int(v.size()), p.constData(), int(p.size())),
                 db::tsql::like(value, pattern));
    }

    void getDateIsNow() {
        // The first ten characters must be today's date in yyyy-MM-dd form.
        const QString now = eval(QStringLiteral("GetDate()")).toString();
        QCOMPARE(now.left(10), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        // A time other than midnight is written; midnight is the day alone.
        QVERIFY2(now.size() == 19 || now.size() == 10, qPrintable(now));
    }

    void errorsAsOnTheServer_data() {
        QTest::addColumn<QString>("expression");
        QTest::newRow("negative length") << "Left('abc', -1)";
        QTest::newRow("bad date") << "Month('31.12.2025')";
        // These rows need the calendar to be checked, not just the format: a day or month that
        // does not exist must throw as well.
        QTest::newRow("no such day") << "Day('2026-02-30')";
        QTest::newRow("no such month") << "Day('20261301')";
        QTest::newRow("letter in the date") << "Year('2026-0a-01')";
        QTest::newRow("dash in the unseparated form") << "Year('2026-301')";
        QTest::newRow("bad date part") << "DATEADD(week, 1, '2026-01-01')";
        QTest::newRow("concat of one argument") << "CONCAT('a')";
        // Each row must throw db::DbError through eval. A NULL or "<no row>" result fails the
        // check.
        QTest::newRow("substring of negative length") << "SUBSTRING('abc', 1, -1)";
        QTest::newRow("date with a bad time") << "Year('2026-03-31 25:00')";
    }
    void errorsAsOnTheServer() {
        QFETCH(QString, expression);
        QVERIFY_THROWS_EXCEPTION(db::DbError, eval(expression));
    }

    // The registered ROUND must give SQLite's own doubles to the bit, negative zero included.
    void roundAsSqlite_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::newRow("kopecks") << 1234.56 << 2;
        // Values such as 2.675 and -1.005 are inexact in binary, so the expected double comes from
        // builtinRound and not from a written literal.
        QTest::newRow("half kopeck up") << 2.675 << 2;
        QTest::newRow("half kopeck negative") << -1.005 << 2;
        QTest::newRow("price times quantity") << 12.345 * 3 << 2;
        QTest::newRow("small negative to zero") << -0.001 << 2;
        // Negative zero is listed because memcmp below tells it from +0.0, while == would not.
        QTest::newRow("negative zero") << -0.0 << 2;
        QTest::newRow("large") << 123456789012.345 << 2;
        QTest::newRow("three digits") << 1.23456 << 3;
        QTest::newRow("no digits") << -2.5 << 0;
    }
    void roundAsSqlite() {
        QFETCH(double, value);
        QFETCH(int, digits);
        QSqlQuery q(c_);
        // Both arguments are bound, so the exact double reaches round without passing through SQL
        // text.
        QVERIFY(q.prepare(QStringLiteral("SELECT round(?, ?)")));
        q.addBindValue(value);
        q.addBindValue(digits);
        QVERIFY(q.exec() && q.next());
        const double got = q.value(0).toDouble();
        const double expected = db::builtinRound(value, digits);
        // The bit patterns are compared, so a result that differs only in the last bit or in the
        // sign of zero fails. Seventeen significant digits print each double exactly.
        QVERIFY2(std::memcmp(&got, &expected, sizeof got) == 0,
                 qPrintable(QStringLiteral("%1 -> %2, SQLite %3")
                                .arg(value, 0, 'g', 17)
                                .arg(got, 0, 'g', 17)
                                .arg(expected, 0, 'g', 17)));
    }
    // A NULL value or a NULL digit count each give NULL.
    void roundNull() {
        QVERIFY(eval(QStringLiteral("round(NULL, 2)")).isNull());
        QVERIFY(eval(QStringLiteral("round(1.5, NULL)")).isNull());
    }
    // The quick two-decimal rounding over values as the books make them: kopeck amounts,
    // sums of them, prices times quantities, VAT shares and values near a half kopeck.
    void quickRoundOverGeneratedValues() {
        // A fixed seed makes every run produce the same 300000 values.
        std::mt19937_64 random(20261213);
        // Whole kopecks up to ±1e11 give amounts up to ±1e9 with two decimals.
        std::uniform_int_distribution<long long> kopecks(-100000000000LL, 100000000000LL);
        std::uniform_int_distribution<int> quantity(1, 5000), shape(0, 4);
        int quick = 0;
        for (int i = 0; i < 300000; ++i) {
            const double amount = double(kopecks(random)) / 100.0;
            double value = amount;
            // Shape 0 keeps the amount. Shape 1 adds a second amount, which % keeps within
            // ±999.99. Shape 2 is a price per thousand times a quantity. Shape 3 is a 20/120
            // share. Shape 4 lands halfway between two kopecks.
            switch (shape(random)) {
            case 1:
                value = amount + double(kopecks(random) % 100000) / 100.0;
                break;
            case 2:
                value = amount / 1000.0 * quantity(random);
                break;
            case 3:
                value = amount * 20.0 / 120.0;
                break;
            case 4:
                value = (std::floor(amount * 100.0) + 0.5) / 100.0;
                break;
            default:
                break;
            }
            double rounded = 0;
            // When quickRound2 returns false it has declined the value, and only the values it
            // accepts are checked against builtinRound.
            if (!db::quickRound2(value, rounded))
                continue;
            ++quick;
            const double expected = db::builtinRound(value, 2);
            if (std::memcmp(&rounded, &expected, sizeof rounded) != 0)
                QFAIL(qPrintable(QStringLiteral("%1 -> %2, SQLite %3")
                                     .arg(value, 0, 'g', 17)
                                     .arg(rounded, 0, 'g', 17)
                                     .arg(expected, 0, 'g', 17)));
        }
        // At least half the values must take the quick path, so the test also fails if quickRound2
        // declines too often.
        QVERIFY(quick > 150000);
    }

    // The number follows SQLite's version number form, major*1000000 + minor*1000 + patch, so
    // 3038005 is 3.38.5. An empty error means the version is accepted.
    void olderSqliteRefused_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("error");
        QTest::newRow("without FULL OUTER JOIN")
            << 3038005 << "3.38.5"
            << "Библиотека SQLite 3.38.5 устарела: нужна версия 3.39.0 или новее";
        QTest::newRow("the oldest that runs our SQL") << 3039000 << "3.39.0"
                                                      << "";
        QTest::newRow("Debian 12's") << 3040001 << "3.40.1"
                                     << "";
    }
    // message stays empty unless requireSqliteVersion throws, so one comparison checks both
    // acceptance and the exact refusal text.
    void olderSqliteRefused() {
        QFETCH(int, number);
        QFETCH(QString, version);
        QFETCH(QString, error);
        QString message;
        try {
            // The text version is passed alongside the number and is used to build the refusal
            // message.
            db::requireSqliteVersion(number, version.toLatin1().constData());
        } catch (const db::DbError& e) {
            message = e.message();
        }
        QCOMPARE(message, error);
    }
};

QTEST_GUILESS_MAIN(TestFunctions)
#include "test_functions.moc"
