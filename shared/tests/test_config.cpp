/*
 * Tests config::readLine and config::configDir against real files in a temporary folder. Before
 * each test, init points the config-folder environment variable at that folder, and cleanup clears
 * it afterwards. A test writes a file there with the write helper and then reads a numbered line
 * back. Lines come back whole, with surrounding blanks, semicolons and equals signs kept. A line
 * past the end, or an empty one, gives an empty string. A missing or unreadable file throws
 * ConfigError. Without the variable, the folder is the executable's own folder plus a separator.
 */
#include "config/configfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestConfig : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Writes the bytes under name in the shared temporary folder. A failed open is recorded by
    // QVERIFY, which returns only from this helper, so the calling test still runs and fails later
    // on the missing file.
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(dir_.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    // dir_ lives as long as the test object, so files from earlier tests stay there; RecV.ini, for
    // one, is written twice.
    void init() { qputenv(config::kConfigDirVariable, dir_.path().toUtf8()); }
    void cleanup() { qunsetenv(config::kConfigDirVariable); }

    void readsTheNamedLineWhole_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first line, blanks kept")
            << QByteArray("  C:\\In\\  \r\nnext\r\n") << 1 << QStringLiteral("  C:\\In\\  ");
        QTest::newRow("second line of three")
            << QByteArray("one\r\ntwo\r\nthree\r\n") << 2 << QStringLiteral("two");
        // A line beyond the end of the file is not an error: the result is a null string.
        QTest::newRow("second line of one") << QByteArray("only\r\n") << 2 << QString();
        QTest::newRow("no final line break") << QByteArray("a\nb") << 2 << QStringLiteral("b");
        QTest::newRow("empty file") << QByteArray() << 1 << QString();
        // The CR LF ending is stripped, so an empty first line reads as an empty string even when
        // the file has more text.
        QTest::newRow("empty first line") << QByteArray("\r\nx") << 1 << QString();
        QTest::newRow("semicolons and equals kept")
            << QByteArray("Provider=SQLOLEDB.1;Data Source=srv ; x\n") << 1
            << QStringLiteral("Provider=SQLOLEDB.1;Data Source=srv ; x");
    }
    void readsTheNamedLineWhole() {
        QFETCH(QByteArray, content);
        QFETCH(int, line);
        QFETCH(QString, expected);
        write(QStringLiteral("Path.ini"), content);
        QCOMPARE(config::readLine(QStringLiteral("Path.ini"), line), expected);
    }

    void folderLineIsAPrefix() {
        write(QStringLiteral("RecV.ini"), "D:\\ESCHF\\In\n");
        const QString folder = config::readLine(QStringLiteral("RecV.ini"), 1);
        // The folder line is used exactly as written, with no separator added, so it must end in a
        // backslash itself.
        QCOMPARE(folder + QStringLiteral("invoice-1.sgn.xml"),
                 QStringLiteral("D:\\ESCHF\\Ininvoice-1.sgn.xml"));
    }

    void missingFileNamesTheFile() {
        try {
            config::readLine(QStringLiteral("RecV3.ini"), 1);
            QFAIL("no error for a missing file");
        } catch (const config::ConfigError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("RecV3.ini")), qPrintable(e.message()));
        }
    }

    void unreadableFileIsAnError() {
        // A folder of that name cannot be read as a file.
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("BuhConnect.ini")));
        QVERIFY_THROWS_EXCEPTION(config::ConfigError,
                                 config::readLine(QStringLiteral("BuhConnect.ini"), 1));
    }

    void withoutTheVariableTheExecutablesFolderHolds() {
        qunsetenv(config::kConfigDirVariable);
        const QString expected =
            QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();
        QCOMPARE(config::configDir(), expected);
        // Independent of the working folder.
        const QString before = QDir::currentPath();
        // Changing the working folder must not change the answer, so the lookup cannot rest on
        // relative paths.
        QDir::setCurrent(dir_.path());
        QCOMPARE(config::configDir(), expected);
        QDir::setCurrent(before);
    }

    void localEncodingIsUsed() {
        // The tests run in a UTF-8 locale; the decoder follows the locale, not a fixed codec.
        write(QStringLiteral("RecV.ini"), QStringLiteral("Входящие\\").toLocal8Bit() + "\n");
        QCOMPARE(config::readLine(QStringLiteral("RecV.ini"), 1), QStringLiteral("Входящие\\"));
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "test_config.moc"
