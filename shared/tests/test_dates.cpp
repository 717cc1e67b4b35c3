// Dates as users write them: on a command line and typed into a date box.
#include "text/dates.h"

#include <QTest>

class TestDates : public QObject {
    Q_OBJECT

private slots:
    // parseDate accepts only dd.MM.yyyy or yyyy-MM-dd exactly: two-digit day and month, a
    // four-digit year, and nothing around them. Anything else, or a day not in the calendar, gives
    // a null QDate.
    void commandLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("day first") << "15.10.2026" << QDate(2026, 10, 15);
        QTest::newRow("ISO") << "2026-10-15" << QDate(2026, 10, 15);
        QTest::newRow("leap day") << "29.02.2024" << QDate(2024, 2, 29);
        QTest::newRow("no such day") << "29.02.2026" << QDate();
        QTest::newRow("month 13") << "01.13.2026" << QDate();
        // A one-digit day, accepted when typed into a date box, is refused on a command line.
        QTest::newRow("short day") << "1.10.2026" << QDate();
        QTest::newRow("two-digit year") << "15.10.26" << QDate();
        QTest::newRow("month first ISO-like") << "2026-15-10" << QDate();
        QTest::newRow("blanks around") << " 15.10.2026" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void commandLine() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(text::parseDate(text), date);
    }

    // typedDate fills each part left empty from the shown date, 01.12.2026 in these rows.
    void typed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // Typed over 01.12.2026.
        QTest::newRow("whole date") << "15.10.2026" << QDate(2026, 10, 15);
        // A bare day takes month and year from the shown date: 15 becomes 15.12.2026.
        QTest::newRow("day only") << "15" << QDate(2026, 12, 15);
        QTest::newRow("day with empty parts") << "15.." << QDate(2026, 12, 15);
        QTest::newRow("one-digit day") << "5.." << QDate(2026, 12, 5);
        QTest::newRow("day and month") << "15.10." << QDate(2026, 10, 15);
        QTest::newRow("one-digit day and month") << "1.2.2027" << QDate(2027, 2, 1);
        // Only the year is typed, so day 1 and month 12 come from the shown date.
        QTest::newRow("year only") << "..2025" << QDate(2025, 12, 1);
        // A two-digit year is accepted here: 25 gives 2025.
        QTest::newRow("two-digit year") << "15.10.25" << QDate(2025, 10, 15);
        // November has 30 days, and a day beyond the month gives no date rather than a clamped
        // one.
        QTest::newRow("day beyond the month") << "31.11.2026" << QDate();
        QTest::newRow("day 51") << "51.12.2026" << QDate();
        QTest::newRow("day 0") << "0.12.2026" << QDate();
        QTest::newRow("three-digit year") << "15.10.202" << QDate();
        // A four-digit year below 1900 is refused, as is a three-digit one.
        QTest::newRow("year before 1900") << "15.10.0026" << QDate();
        // With no part typed at all the result is invalid, even though the shown date could fill
        // everything.
        QTest::newRow("nothing typed") << ".." << QDate();
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("letters") << "1a.10.2026" << QDate();
        QTest::newRow("four parts") << "1.1.1.2026" << QDate();
    }
    void typed() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(text::typedDate(text, QDate(2026, 12, 1)), date);
    }

    // With no shown date there is nothing to fill from, so a partly typed date is invalid.
    void typedWithoutShownDateNeedsEveryPart() {
        QCOMPARE(text::typedDate("15.10.2026", QDate()), QDate(2026, 10, 15));
        QVERIFY(!text::typedDate("15..", QDate()).isValid());
    }
};

QTEST_APPLESS_MAIN(TestDates)
#include "test_dates.moc"
