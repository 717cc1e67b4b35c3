#include "db/database.h"

#include "config/configfiles.h"
#include "db/dberror.h"
#include "db/lockwait.h"
#include "db/sqlitefunctions.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace db {

namespace {

// Schema names per SQLite connection; connections live on several threads.
QMutex schemasMutex;
QHash<QString, SqliteSchemas> schemasByConnection;

void requireDatabaseFile(const QString& path) {
    // SQLite would quietly create a missing file; the suite must not.
    const QFileInfo info(path);
    if (!info.exists())
        throw DbError(QStringLiteral("Не найден файл базы данных %1").arg(path));
    if (!info.isFile() || !info.isReadable())
        throw DbError(QStringLiteral("Нет доступа к файлу базы данных %1").arg(path));
}

// What a failed first read of a database file says: a file that another program holds
// locked, in the same words for either file, or a file that is no database.
QString unreadableText(const QString& file, const QSqlError& error) {
    return isBusy(error) ? QStringLiteral("Не удалось открыть базу данных %1").arg(file)
                         : QStringLiteral("Файл %1 не является базой данных").arg(file);
}

QSqlDatabase openSqlite(const ConnectionTarget& target, const QString& name, LockWait* wait) {
    requireDatabaseFile(target.sqliteFile);
    for (const QString& file : target.sqliteAttached)
        requireDatabaseFile(file);
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    c.setDatabaseName(target.sqliteFile);
    c.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(LockWait::kDefaultLimitMs));
    if (!c.open())
        throw DbError(QStringLiteral("Не удалось открыть базу данных %1: %2")
                          .arg(target.sqliteFile, serverMessage(c.lastError())));
    if (wait)
        wait->install(sqliteHandle(c));
    auto fail = [&](const QString& what, const QSqlError& e) {
        const QString message = QStringLiteral("%1: %2").arg(what, serverMessage(e));
        c.close();
        throw DbError(message);
    };
    QSqlQuery q(c);
    // Reading the schema is what tells a database from any other file.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        fail(unreadableText(target.sqliteFile, q.lastError()), q.lastError());
    for (auto it = target.sqliteAttached.cbegin(); it != target.sqliteAttached.cend(); ++it) {
        QSqlQuery attach(c);
        attach.prepare(QStringLiteral("ATTACH DATABASE ? AS \"%1\"").arg(it.key()));
        attach.addBindValue(it.value());
        if (!attach.exec())
            fail(isBusy(attach.lastError())
                     ? unreadableText(it.value(), attach.lastError())
                     : QStringLiteral("Не удалось подключить базу %1").arg(it.value()),
                 attach.lastError());
        if (!q.exec(QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master").arg(it.key())))
            fail(unreadableText(it.value(), q.lastError()), q.lastError());
    }
    q.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    q.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
    // The working tables hold hundreds of thousands of wide rows: large pages keep their
    // b-trees shallow and each row on one page. Only before the first temporary table.
    q.exec(QStringLiteral("PRAGMA temp.page_size = 65536"));
    // A month of a large company fits in the page caches of both files (256 MB each at most).
    q.exec(QStringLiteral("PRAGMA cache_size = -262144"));
    for (auto it = target.sqliteAttached.cbegin(); it != target.sqliteAttached.cend(); ++it)
        q.exec(QStringLiteral("PRAGMA \"%1\".cache_size = -262144").arg(it.key()));
    SqliteSchemas schemas;
    if (target.sqliteAttached.contains(QStringLiteral("buh"))) {
        schemas.buh = QStringLiteral("buh");
        schemas.mainDataBase = QStringLiteral("main");
    }
    {
        QMutexLocker lock(&schemasMutex);
        schemasByConnection.insert(name, schemas);
    }
    try {
        registerSqliteFunctions(c);
    } catch (...) {
        c.close();
        throw;
    }
    return c;
}

QSqlDatabase openOdbc(const ConnectionTarget& target, const QString& name) {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        throw DbError(QStringLiteral("Не установлен драйвер ODBC для Qt (QODBC)"));
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
    c.setDatabaseName(target.odbcConnectionString);
    c.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(target.loginTimeout));
    if (!c.open())
        throw DbError(QStringLiteral("Не удалось подключиться к серверу: %1")
                          .arg(serverMessage(c.lastError())));
    return c;
}

} // namespace

QSqlDatabase openConnection(const QString& connectionLine, const QString& connectionName,
                            const QString& baseDir, LockWait* lockWait) {
    const ConnectionTarget target = translateConnectionString(connectionLine, baseDir);
    closeConnection(connectionName);
    try {
        return target.engine == Engine::Sqlite ? openSqlite(target, connectionName, lockWait)
                                               : openOdbc(target, connectionName);
    } catch (...) {
        closeConnection(connectionName);
        throw;
    }
}

QSqlDatabase openFromConfig(const QString& iniFileName, const QString& connectionName,
                            LockWait* lockWait) {
    const QString line = config::readLine(iniFileName, 1);
    return openConnection(line, connectionName, config::configDir(), lockWait);
}

Engine engineOf(const QSqlDatabase& connection) {
    return connection.driverName() == QLatin1String("QSQLITE") ? Engine::Sqlite : Engine::SqlServer;
}

sqlite3* sqliteHandle(const QSqlDatabase& connection) {
    if (engineOf(connection) != Engine::Sqlite || !connection.driver())
        return nullptr;
    // Qt's driver hands its handle out as a QVariant of the type named "sqlite3*".
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

SqliteSchemas sqliteSchemasOf(const QSqlDatabase& connection) {
    QMutexLocker lock(&schemasMutex);
    return schemasByConnection.value(connection.connectionName());
}

void closeConnection(const QString& connectionName) {
    {
        QMutexLocker lock(&schemasMutex);
        schemasByConnection.remove(connectionName);
    }
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase c = QSqlDatabase::database(connectionName, false);
        c.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace db
