// Our connections in a process whose SQLite a host program loaded before us. CTest runs this
// test with the system's libsqlite3.so.0 preloaded: it has the soname of ours, so the loader
// never loads ours, and our code and Qt's driver both call the host's library.
#include "db/database.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <dlfcn.h>
#include <link.h>
#include <sqlite3.h>

namespace {

// Every SQLite library loaded in the process.
QStringList loadedSqliteLibraries() {
    QStringList files;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const QString name = QString::fromLocal8Bit(info->dlpi_name);
            if (QFileInfo(name).fileName().startsWith(QLatin1String("libsqlite3.so")))
                static_cast<QStringList*>(data)->append(QFileInfo(name).canonicalFilePath());
            return 0;
        },
        &files);
    return files;
}

} // namespace

class TestHostSqlite : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QSqlDatabase c_;

    QString hostLibrary() const {
        return QFileInfo(QStringLiteral(HOST_SQLITE)).canonicalFilePath();
    }

private slots:
    void initTestCase() {
        if (QStringLiteral(HOST_SQLITE).isEmpty())
            QSKIP("No system libsqlite3.so.0 was found when the build was configured");
        QVERIFY(dir_.isValid());
        for (const QString& file : {QStringLiteral("buh.sqlite"), QStringLiteral("mdb.sqlite")}) {
            QFile f(dir_.filePath(file)); // an empty file is an empty database
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        c_ = db::openConnection(
            QStringLiteral("Provider=SQLite;Data Source=buh.sqlite;MainDataBase=mdb.sqlite"),
            QStringLiteral("host"), dir_.path());
    }

    void onlyTheHostLibraryIsLoaded() {
        QCOMPARE(loadedSqliteLibraries(), QStringList{hostLibrary()});
        // Our calls bind to the first definition the process has: the host's.
        Dl_info info{};
        void* symbol = dlsym(RTLD_DEFAULT, "sqlite3_libversion");
        QVERIFY(symbol && dladdr(symbol, &info) && info.dli_fname);
        QCOMPARE(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath(),
                 hostLibrary());
    }

    void driverRunsOnTheSameLibrary() {
        QSqlQuery q(c_);
        QVERIFY(q.exec(QStringLiteral("SELECT sqlite_version()")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString::fromLatin1(sqlite3_libversion()));
    }

    void hostSettingsLeftAlone() {
        // The library is the host's, and so are its process-wide settings: one that counts its
        // memory still does once our connection is open.
        if (sqlite3_compileoption_used("DEFAULT_MEMSTATUS=0"))
            QSKIP("The system's SQLite counts no memory anyway");
        QVERIFY(sqlite3_memory_used() > 0);
    }

    void functionsAndCollation_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("collation: case and trailing blanks")
            << "'ёЛКА ' = 'ЁЛКа' COLLATE SQL_Latin1_General_CP1251_CI_AS"
            << "1";
        QTest::newRow("collation: order of letters of either case")
            << "'б' < 'Г' COLLATE SQL_Latin1_General_CP1251_CI_AS"
            << "1";
        QTest::newRow("like in Cyrillic") << "'Ёлка' LIKE 'ё%'"
                                          << "1";
        QTest::newRow("f_CheckNumber") << "f_CheckNumber('№ 12.3,4')"
                                       << "1234";
        QTest::newRow("IsNumeric money") << "IsNumeric('$1,000.5')"
                                         << "1";
        QTest::newRow("IsNumeric letters") << "IsNumeric('12a')"
                                           << "0";
        QTest::newRow("Len") << "Len('ab  ')"
                             << "2";
        QTest::newRow("ROUND to kopecks") << "ROUND(12.346, 2)"
                                          << "12.35";
        QTest::newRow("ROUND of a half kopeck") << "ROUND(-0.125, 2)"
                                                << "-0.13";
        QTest::newRow("ROUND to whole") << "ROUND(2.5, 0)"
                                        << "3";
        QTest::newRow("full outer join")
            << "(SELECT count(*) FROM (SELECT 1 AS a) x FULL OUTER JOIN (SELECT 2 AS a) y"
               " ON x.a = y.a)"
            << "2";
    }
    void functionsAndCollation() {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        QSqlQuery q(c_);
        QVERIFY2(q.exec(QStringLiteral("SELECT ") + expression), qPrintable(q.lastError().text()));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), expected);
    }

    void cleanupTestCase() {
        c_ = QSqlDatabase();
        db::closeConnection(QStringLiteral("host"));
    }
};

QTEST_GUILESS_MAIN(TestHostSqlite)
#include "test_host_sqlite.moc"
