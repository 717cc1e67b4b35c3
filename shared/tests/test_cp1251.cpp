/*
 * Tests text::toCp1251 and text::fromCp1251, the Windows-1251 encoder and decoder. Characters
 * without a code are written as one '?', and so is a character made of a surrogate pair. The round
 * trip shows that byte 0x98 decodes to U+FFFD.
 */
#include "text/cp1251.h"

#include <QtTest>

// Windows-1251 both ways.
class TestCp1251 : public QObject {
    Q_OBJECT

private slots:
    void encodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << "invoice-1.sgn.xml  - x" << QByteArray("invoice-1.sgn.xml  - x");
        QTest::newRow("cyrillic") << "Протокол выгрузки ЭСЧФ"
                                  << QByteArray("\xCF\xF0\xEE\xF2\xEE\xEA\xEE\xEB \xE2\xFB\xE3"
                                                "\xF0\xF3\xE7\xEA\xE8 \xDD\xD1\xD7\xD4");
        QTest::newRow("yo and signs") << "Ёё№€«»–" << QByteArray("\xA8\xB8\xB9\x88\xAB\xBB\x96");
        QTest::newRow("line ends") << "a\r\nb" << QByteArray("a\r\nb");
        QTest::newRow("missing character") << "a→b" << QByteArray("a?b");
        // The emoji is two UTF-16 units but becomes a single '?', so the encoder works on whole
        // code points.
        QTest::newRow("outside the basic plane") << QString::fromUtf8("a\xF0\x9F\x98\x80"
                                                                      "b")
                                                 << QByteArray("a?b");
        QTest::newRow("empty") << "" << QByteArray();
    }
    void encodes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(text::toCp1251(text), bytes);
    }

    // Every assigned byte reads back to itself.
    void roundTrip() {
        QByteArray all;
        for (int b = 1; b < 256; ++b)
            if (b != 0x98)
                all += char(b);
        const QString text = text::fromCp1251(all);
        // The sizes are equal, so each byte decodes to exactly one character.
        QCOMPARE(text.size(), all.size());
        QCOMPARE(text::toCp1251(text), all);
        // 0x98 decodes to the replacement character U+FFFD, so it cannot round-trip.
        QCOMPARE(text::fromCp1251(QByteArray("\x98")), QString(QChar(0xFFFD)));
        QCOMPARE(text::fromCp1251(QByteArray("\xC0\xFF")), QStringLiteral("Ая"));
    }
};

QTEST_GUILESS_MAIN(TestCp1251)
#include "test_cp1251.moc"
