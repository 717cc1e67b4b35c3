/*
 * Checks the invoice-number helpers against two tables of cases. builds composes a number from a
 * taxpayer number, a year and a sequence number, reads the year and number back, and checks the
 * file name built around it. readsParts feeds well-formed and malformed numbers and expects each
 * part to be read or refused on its own. The expected strings show the layout: a nine-character
 * taxpayer number, a four-digit year and a ten-digit number, zero-padded and joined by dashes.
 */
#include "invoice/invoicenumber.h"

#include <QtTest>

// The invoice number and the invoice file's name.
class TestInvoiceNumber : public QObject {
    Q_OBJECT

private slots:
    void builds_data() {
        QTest::addColumn<QString>("unn");
        QTest::addColumn<int>("year");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("nsf");
        // Padding is traced here: 42 becomes "0000000042", and in the last row year 999 becomes
        // "0999".
        QTest::newRow("small number")
            << "123456789" << 2021 << qint64(42) << "123456789-2021-0000000042";
        QTest::newRow("ten digits")
            << "190000001" << 2025 << qint64(9876543210) << "190000001-2025-9876543210";
        QTest::newRow("zero") << "500000002" << 2026 << qint64(0) << "500000002-2026-0000000000";
        QTest::newRow("early year padded")
            << "123456789" << 999 << qint64(7) << "123456789-0999-0000000007";
    }
    void builds() {
        QFETCH(QString, unn);
        QFETCH(int, year);
        QFETCH(qint64, number);
        QFETCH(QString, nsf);
        // A round trip: the built number must read back to the very year and number it was built
        // from.
        QCOMPARE(invoice::nsf(unn, year, number), nsf);
        QCOMPARE(invoice::nsfYear(nsf), std::optional<qint64>(year));
        QCOMPARE(invoice::nsfNumber(nsf), std::optional<qint64>(number));
        QCOMPARE(invoice::fileName(nsf), "invoice-" + nsf + ".sgn.xml");
    }

    // The parts are read at their fixed places, and only from a well-formed number.
    void readsParts_data() {
        QTest::addColumn<QString>("nsf");
        QTest::addColumn<std::optional<qint64>>("year");
        QTest::addColumn<std::optional<qint64>>("number");
        // An empty optional, the expected result wherever a part is refused.
        const std::optional<qint64> none;
        QTest::newRow("well formed") << "123456789-2021-0000000042" << std::optional<qint64>(2021)
                                     << std::optional<qint64>(42);
        // Only the taxpayer part's length matters, not its characters: letters there still give
        // both parts.
        QTest::newRow("letters in the taxpayer number")
            << "AB3456789-2021-0000000042" << std::optional<qint64>(2021)
            << std::optional<qint64>(42);
        QTest::newRow("largest number")
            << "123456789-9999-9999999999" << std::optional<qint64>(9999)
            << std::optional<qint64>(9999999999);
        // A taxpayer part one character short or long shifts every later place, so neither part is
        // read.
        QTest::newRow("short taxpayer number") << "12345678-2021-0000000042" << none << none;
        QTest::newRow("long taxpayer number") << "1234567890-2021-0000000042" << none << none;
        // A fault in one part refuses only that part: the year is refused here, while 42 is still
        // read.
        QTest::newRow("letters in the year")
            << "123456789-20x1-0000000042" << none << std::optional<qint64>(42);
        QTest::newRow("letters in the number")
            << "123456789-2021-00000000A2" << std::optional<qint64>(2021) << none;
        // A minus sign where a digit belongs refuses the number, so a reading that accepts signs
        // fails this row.
        QTest::newRow("sign in the number")
            << "123456789-2021--000000042" << std::optional<qint64>(2021) << none;
        QTest::newRow("blank instead of a dash") << "123456789 2021 0000000042" << none << none;
        QTest::newRow("number too short") << "123456789-2021-000000042" << none << none;
        // Digits of another script count as no digits: the year is refused, the number still read.
        QTest::newRow("Arabic-Indic digits")
            << QString::fromUtf8("123456789-٢٠٢١-0000000042") << none << std::optional<qint64>(42);
        QTest::newRow("empty") << "" << none << none;
    }
    void readsParts() {
        QFETCH(QString, nsf);
        QFETCH(std::optional<qint64>, year);
        QFETCH(std::optional<qint64>, number);
        QCOMPARE(invoice::nsfYear(nsf), year);
        QCOMPARE(invoice::nsfNumber(nsf), number);
    }
};

QTEST_GUILESS_MAIN(TestInvoiceNumber)
#include "test_invoicenumber.moc"
