/*
 * Tests the db layer that turns OLE DB style connection lines into connections.
 * translateConnectionString maps SQL Server providers to an ODBC string for a given driver name,
 * together with a login timeout and a default database. It maps SQLite lines to a main file,
 * resolved against the config folder, plus attached databases. openConnection uses that
 * translation to register a named QSqlDatabase. On failure it throws DbError, whose message leaves
 * out the password, and it keeps no connection under that name. A LockWait passed to
 * openConnection can be watched and ended from another thread while a locked SQLite file holds the
 * open back.
 */
#include "db/connectionstring.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/lockwait.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

#include <atomic>
#include <thread>

using db::DbError;

class TestConnection : public QObject {
    Q_OBJECT

private slots:
    void translatesSqlServerLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("odbc");
        // Keys come out in a fixed order: DRIVER, SERVER, DATABASE, UID, PWD. Provider and Persist
        // Security Info are dropped.
        QTest::newRow("sql login")
            << QStringLiteral(
                   "Provider=SQLOLEDB.1;Password=s3cr;Persist Security Info=True;User ID=buhuser;"
                   "Initial Catalog=buh;Data Source=SRV\\BUH")
            << QStringLiteral("DRIVER={FreeTDS};SERVER=SRV\\BUH;DATABASE=buh;"
                              "UID=buhuser;PWD=s3cr;");
        // The OLE DB quotes are removed and the value is wrapped in ODBC braces with each closing
        // brace doubled, so a;b} becomes {a;b}}}.
        QTest::newRow("quoted password with semicolon")
            << QStringLiteral("Provider=SQLOLEDB.1;Password=\"a;b}\";User ID=u;Initial "
                              "Catalog=buh;Data Source=srv")
            << QStringLiteral("DRIVER={FreeTDS};SERVER=srv;DATABASE=buh;UID=u;PWD={a;b}}};");
        // A Data Source of srv,1433 is split at the comma into SERVER and PORT. SSPI becomes
        // Trusted_Connection=Yes, with no UID or PWD.
        QTest::newRow("windows login")
            << QStringLiteral("Provider=SQLNCLI11;Integrated Security=SSPI;Initial "
                              "Catalog=buh;Data Source=srv,1433")
            << QStringLiteral("DRIVER={FreeTDS};SERVER=srv;PORT=1433;"
                              "DATABASE=buh;Trusted_Connection=Yes;");
        // Keys and provider names are matched in any case, and the newer msoledbsql provider is
        // also taken as SQL Server.
        QTest::newRow("provider case and successor")
            << QStringLiteral("provider=msoledbsql;data source=srv;initial catalog=buh;user id=u")
            << QStringLiteral("DRIVER={FreeTDS};SERVER=srv;DATABASE=buh;UID=u;");
    }
    void translatesSqlServerLines() {
        QFETCH(QString, line);
        QFETCH(QString, odbc);
        const db::ConnectionTarget target =
            db::translateConnectionString(line, QStringLiteral("/cfg"), QStringLiteral("FreeTDS"));
        QCOMPARE(target.engine, db::Engine::SqlServer);
        QCOMPARE(target.odbcConnectionString, odbc);
    }

    void passesOptionsOn_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("odbc");
        QTest::addColumn<int>("timeout");
        const QString ms = QStringLiteral("ODBC Driver 18 for SQL Server");
        const QString tds = QStringLiteral("FreeTDS");
        // Database is taken as a synonym for Initial Catalog.
        QTest::newRow("Database as Initial Catalog")
            << QStringLiteral("Provider=SQLOLEDB.1;Data Source=srv;Database=buh;User ID=u") << tds
            << QStringLiteral("DRIVER={FreeTDS};SERVER=srv;DATABASE=buh;UID=u;") << 30;
        // Here Database=x comes first, yet the Initial Catalog value buh is used.
        QTest::newRow("Initial Catalog wins over Database")
            << QStringLiteral("Provider=SQLOLEDB.1;Data Source=srv;Database=x;Initial Catalog=buh")
            << tds << QStringLiteral("DRIVER={FreeTDS};SERVER=srv;DATABASE=buh;") << 30;
        // For the Microsoft driver, True becomes yes and both options are passed on under their
        // own names.
        QTest::newRow("encrypted, certificate trusted")
            << QStringLiteral("Provider=MSOLEDBSQL;Data Source=srv;Initial Catalog=buh;"
                              "Encrypt=True;TrustServerCertificate=True")
            << ms
            << QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};SERVER=srv;DATABASE=buh;"
                              "Encrypt=yes;TrustServerCertificate=yes;")
            << 30;
        QTest::newRow("unencrypted on request")
            << QStringLiteral("Provider=SQLOLEDB.1;Data Source=srv;Encrypt=no;"
                              "TrustServerCertificate=false")
            << ms
            << QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};SERVER=srv;Encrypt=no;"
                              "TrustServerCertificate=no;")
            << 30;
        // Strict is passed on, lowercased.
        QTest::newRow("strict encryption")
            << QStringLiteral("Provider=MSOLEDBSQL19;Data Source=srv;Encrypt=Strict") << ms
            << QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};SERVER=srv;Encrypt=strict;")
            << 30;
        // FreeTDS has no TrustServerCertificate key here, and Encrypt=True becomes
        // Encryption=require.
        QTest::newRow("encryption in FreeTDS's words")
            << QStringLiteral("Provider=SQLOLEDB.1;Data Source=srv;Encrypt=True;"
                              "TrustServerCertificate=True")
            << tds << QStringLiteral("DRIVER={FreeTDS};SERVER=srv;Encryption=require;") << 30;
        // Encrypt=False does not switch encryption off for FreeTDS; it becomes request.
        QTest::newRow("FreeTDS unencrypted unless the server asks")
            << QStringLiteral("Provider=SQLOLEDB.1;Data Source=srv;Encrypt=False") << tds
            << QStringLiteral("DRIVER={FreeTDS};SERVER=srv;Encryption=request;") << 30;
        // Timeouts never appear in the ODBC string; they go to loginTimeout, which is 30 unless a
        // number is given. Zero is kept as given.
        QTest::newRow("connect timeout")
            << QStringLiteral("Provider=SQLOLEDB.1;Data Source=srv;Connect Timeout=5") << tds
            << QStringLiteral("DRIVER={FreeTDS};SERVER=srv;") << 5;
        QTest::newRow("connection timeout, no limit")
            << QStringLiteral("Provider=SQLOLEDB.1;Data Source=srv;Connection Timeout=0") << tds
            << QStringLiteral("DRIVER={FreeTDS};SERVER=srv;") << 0;
        // A value that is not a number falls back to the default of 30 instead of failing.
        QTest::newRow("timeout that is no number")
            << QStringLiteral("Provider=SQLOLEDB.1;Data Source=srv;Connect Timeout=soon") << tds
            << QStringLiteral("DRIVER={FreeTDS};SERVER=srv;") << 30;
    }
    void passesOptionsOn() {
        QFETCH(QString, line);
        QFETCH(QString, driver);
        QFETCH(QString, odbc);
        QFETCH(int, timeout);
        const db::ConnectionTarget target = db::translateConnectionString(line, QString(), driver);
        QCOMPARE(target.odbcConnectionString, odbc);
        // defaultDatabase is filled exactly when a DATABASE= part is produced.
        QCOMPARE(target.defaultDatabase.isEmpty(), !odbc.contains(QLatin1String("DATABASE=")));
        QCOMPARE(target.loginTimeout, timeout);
    }

    void configuredDriverIsUsed() {
        const auto target = db::translateConnectionString(
            QStringLiteral("Provider=SQLOLEDB.1;Data Source=s;Initial Catalog=buh"), QString(),
            QStringLiteral("ODBC Driver 18 for SQL Server"));
        QVERIFY(target.odbcConnectionString.startsWith(
            QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};")));
    }

    void translatesSqliteLines() {
        // No driver argument is given here; SQLite lines do not use one.
        const auto target = db::translateConnectionString(
            QStringLiteral("Provider=SQLite;Data Source=buh.sqlite;MainDataBase=/abs/main.sqlite"),
            QStringLiteral("/cfg/dir"));
        QCOMPARE(target.engine, db::Engine::Sqlite);
        // A relative Data Source is joined to the config folder, while an absolute attached path
        // is kept as it is.
        QCOMPARE(target.sqliteFile, QStringLiteral("/cfg/dir/buh.sqlite"));
        // Each extra key, such as MainDataBase, names an attached database under that same key.
        QCOMPARE(target.sqliteAttached.value(QStringLiteral("MainDataBase")),
                 QStringLiteral("/abs/main.sqlite"));
        // The default database is the main file's base name: buh.sqlite gives buh.
        QCOMPARE(target.defaultDatabase, QStringLiteral("buh"));
    }

    void refusesBadLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        // Messages are in Russian, and each row checks for a fragment of the expected text.
        QTest::newRow("empty") << QString() << QStringLiteral("пуста");
        QTest::newRow("blanks") << QStringLiteral("   ") << QStringLiteral("пуста");
        QTest::newRow("unknown provider")
            << QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb")
            << QStringLiteral("Microsoft.Jet.OLEDB.4.0");
        QTest::newRow("no provider")
            << QStringLiteral("Data Source=x") << QStringLiteral("Provider");
        QTest::newRow("sqlite without file")
            << QStringLiteral("Provider=SQLite") << QStringLiteral("Data Source");
        QTest::newRow("server without host")
            << QStringLiteral("Provider=SQLOLEDB.1;Password=pw123") << QStringLiteral("сервер");
    }
    void refusesBadLines() {
        QFETCH(QString, line);
        QFETCH(QString, message);
        try {
            db::translateConnectionString(line, QString());
            QFAIL("accepted");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            // Rows without pw123 pass this check trivially; it matters only for the server row.
            QVERIFY(!e.message().contains(QStringLiteral("pw123")));
        }
    }

    void masksPasswords_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("masked");
        // Password, PWD and Pwd are all recognised as keys. Only the value is replaced, and the
        // rest of the line stays as written.
        QTest::newRow("plain")
            << QStringLiteral("Provider=SQLOLEDB.1;Password=abc;User ID=u;Data Source=s")
            << QStringLiteral("Provider=SQLOLEDB.1;Password=***;User ID=u;Data Source=s");
        QTest::newRow("double quotes around a semicolon")
            << QStringLiteral("User ID=u;PWD=\"x;y\";Data Source=s")
            << QStringLiteral("User ID=u;PWD=***;Data Source=s");
        // Inside double quotes a doubled quote stays part of the value, so the value runs to the
        // closing quote, past both semicolons.
        QTest::newRow("doubled quote and semicolon inside")
            << QStringLiteral("Password=\"se;cr\"\"et\";User ID=u")
            << QStringLiteral("Password=***;User ID=u");
        QTest::newRow("single quotes with a doubled quote")
            << QStringLiteral("Password='a;b''c;d';User ID=u")
            << QStringLiteral("Password=***;User ID=u");
        // ODBC braces work the same way: }} is a literal brace, so the value is everything up to
        // the brace before ;UID.
        QTest::newRow("ODBC braces with a doubled brace")
            << QStringLiteral("DRIVER={FreeTDS};PWD={p;q}}r;s};UID=u")
            << QStringLiteral("DRIVER={FreeTDS};PWD=***;UID=u");
        // Blanks around the equals sign are kept, but the blank after the closing quote is dropped
        // with the value: PASSWORD = "a;b" ; becomes PASSWORD = ***;.
        QTest::newRow("blanks around, key in any case")
            << QStringLiteral("PASSWORD = \"a;b\" ;User ID=u")
            << QStringLiteral("PASSWORD = ***;User ID=u");
        // Without a closing quote nothing after it can be trusted as a separate key, so the rest
        // of the line, Data Source included, is masked.
        QTest::newRow("unclosed quote masks to the end")
            << QStringLiteral("User ID=u;Password=\"ab;Data Source=s")
            << QStringLiteral("User ID=u;Password=***");
        QTest::newRow("last piece")
            << QStringLiteral("User ID=u;Pwd=x") << QStringLiteral("User ID=u;Pwd=***");
        // An empty value is masked too, so the output does not show whether a password was set.
        QTest::newRow("empty value")
            << QStringLiteral("Password=;User ID=u") << QStringLiteral("Password=***;User ID=u");
    }
    void masksPasswords() {
        QFETCH(QString, line);
        QFETCH(QString, masked);
        QCOMPARE(db::maskPassword(line), masked);
    }

    void opensSqliteWithAttachedDatabase() {
        QTemporaryDir dir;
        {
            QSqlDatabase seed =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
            for (const QString& file :
                 {QStringLiteral("buh.sqlite"), QStringLiteral("mdb.sqlite")}) {
                seed.setDatabaseName(dir.filePath(file));
                QVERIFY(seed.open());
                // file.left(3) gives tables t_buh in buh.sqlite and t_mdb in mdb.sqlite.
                QSqlQuery(seed).exec(QStringLiteral("CREATE TABLE t_%1 (x int)").arg(file.left(3)));
                seed.close();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("seed"));
        // Both file names are relative and are resolved against dir.path(), passed as the config
        // folder.
        QSqlDatabase c = db::openConnection(
            QStringLiteral("Provider=SQLite;Data Source=buh.sqlite;MainDataBase=mdb.sqlite"),
            QStringLiteral("t"), dir.path());
        QSqlQuery q(c);
        // The attached file is reachable under the key name MainDataBase as a schema.
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM MainDataBase.t_mdb")));
        // len is not built into SQLite; openConnection registers it. 'ab  ' gives 2, so trailing
        // blanks are not counted.
        QVERIFY(q.exec(QStringLiteral("SELECT len('ab  ')")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        // Qt's driver runs on the very SQLite our functions were built and registered with.
        QVERIFY(q.exec(QStringLiteral("SELECT sqlite_version()")));
        QVERIFY(q.next());
        // Both checks together show that the library linked here and the one Qt's driver runs on
        // are the same build.
        QCOMPARE(q.value(0).toString(), QString::fromLatin1(sqlite3_libversion()));
        QCOMPARE(q.value(0).toString(), QStringLiteral(SQLITE_VERSION));
        // Working tables get large pages.
        QVERIFY(q.exec(QStringLiteral("CREATE TEMP TABLE w (x int)")));
        QVERIFY(q.exec(QStringLiteral("PRAGMA temp.page_size")));
        QVERIFY(q.next());
        // The temp schema's page size is read after a temp table exists, and it is expected to be
        // 65536.
        QCOMPARE(q.value(0).toInt(), 65536);
        // The query and the handle are released before closeConnection, so the named connection is
        // no longer in use when it is removed.
        q = QSqlQuery();
        c = QSqlDatabase();
        db::closeConnection(QStringLiteral("t"));
    }

    void unreachableServerIsAClearErrorWithoutThePassword() {
        // Nothing listens on port 1 of this machine: the driver refuses at once.
        try {
            // Port 1 is given after the comma, in the host,port form shown in the windows login
            // row.
            db::openConnection(QStringLiteral("Provider=SQLOLEDB.1;Password=TopSecret7;User ID=sa;"
                                              "Initial Catalog=buh;Data Source=127.0.0.1,1"),
                               QStringLiteral("odbc"), QString());
            QFAIL("connected");
        } catch (const DbError& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Не удалось подключиться к серверу")),
                     qPrintable(e.message()));
            QVERIFY(!e.message().contains(QStringLiteral("TopSecret7")));
        }
        // A failed open leaves no connection registered under the requested name.
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("odbc")));
    }

    void refusesBadDatabaseFiles_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing main file")
            << QStringLiteral("Provider=SQLite;Data Source=none.sqlite")
            << QStringLiteral("Не найден файл базы данных");
        // The main file exists here, so the error must come from the missing attached file, and
        // the message names it.
        QTest::newRow("missing attached file")
            << QStringLiteral("Provider=SQLite;Data Source=text.sqlite;MainDataBase=none.sqlite")
            << QStringLiteral("none.sqlite");
        QTest::newRow("not a database") << QStringLiteral("Provider=SQLite;Data Source=text.sqlite")
                                        << QStringLiteral("не является базой данных");
    }
    void refusesBadDatabaseFiles() {
        QFETCH(QString, line);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The file holds 4096 bytes of 'x': it exists but is not an SQLite database.
        QFile text(dir.filePath(QStringLiteral("text.sqlite")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray(4096, 'x'));
        text.close();
        try {
            db::openConnection(line, QStringLiteral("bad"), dir.path());
            QFAIL("opened");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("bad")));
        // Nothing was created or changed by the failed attempt.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("none.sqlite"))));
        // The size is unchanged, so the failed open did not write to the bad file.
        QCOMPARE(QFileInfo(text.fileName()).size(), 4096);
    }

    void lockedFileWaits_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("opens");
        QTest::newRow("the other program lets go") << "free" << true;
        QTest::newRow("the wait is given up") << "cancel" << false;
        QTest::newRow("the limit passes") << "limit" << false;
    }
    void lockedFileWaits() {
        QFETCH(QString, end);
        QFETCH(bool, opens);
        QTemporaryDir dir;
        const QByteArray path = dir.filePath(QStringLiteral("buh.sqlite")).toUtf8();
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(path.constData(), &other), SQLITE_OK);
        // The other connection creates the table and then holds an exclusive transaction, so
        // openConnection finds the file locked and waits in the LockWait.
        QCOMPARE(sqlite3_exec(other, "CREATE TABLE t (x int); BEGIN EXCLUSIVE", nullptr, nullptr,
                              nullptr),
                 SQLITE_OK);
        // Only the limit row uses a 200 ms limit; the others get ten minutes, so their wait ends
        // only by the watcher's action.
        db::LockWait wait(end == QLatin1String("limit") ? 200 : 10 * 60 * 1000);
        std::atomic<bool> sawWaiting{false};
        std::atomic<bool> stop{false};
        // Another thread watches the wait as the window does, and ends it.
        std::thread watcher([&] {
            // The watcher waits until the wait has run for at least 50 ms, or until the main
            // thread sets stop.
            while (!stop && !(wait.isWaiting() && wait.waitedMs() >= 50))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (stop)
                return;
            sawWaiting = true;
            // In the limit row the watcher does nothing once it sees the wait, and the 200 ms
            // limit ends it.
            if (end == QLatin1String("free"))
                sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            else if (end == QLatin1String("cancel"))
                wait.cancel();
        });
        QString failure;
        try {
            QSqlDatabase c =
                db::openConnection(QStringLiteral("Provider=SQLite;Data Source=buh.sqlite"),
                                   QStringLiteral("locked"), dir.path(), &wait);
            QVERIFY(QSqlQuery(c).exec(QStringLiteral("SELECT count(*) FROM t")));
        } catch (const DbError& e) {
            failure = e.message();
        }
        // stop is set only after openConnection returns, so the watcher exits even in a row where
        // it never saw the wait.
        stop = true;
        watcher.join();
        db::closeConnection(QStringLiteral("locked"));
        sqlite3_close(other);
        QVERIFY(sawWaiting);
        // QTRY_VERIFY polls, so the wait may take a moment to leave its waiting state.
        QTRY_VERIFY(!wait.isWaiting());
        QCOMPARE(failure.isEmpty(), opens);
        QCOMPARE(wait.wasCancelled(), end == QLatin1String("cancel"));
        if (!opens)
            QCOMPARE(failure,
                     QStringLiteral("Не удалось открыть базу данных %1: база данных занята "
                                    "другой программой: database is locked")
                         .arg(QString::fromUtf8(path)));
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "test_connection.moc"
