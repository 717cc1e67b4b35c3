#pragma once

#include "db/connectionstring.h"
#include "db/dialect.h"

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

namespace db {

class LockWait;

// Opens a named Qt connection for the connection line (see translateConnectionString) and
// prepares it: on SQLite the functions, the collation and LIKE of the server are registered
// and the other database files attached. Throws DbError with a clear message on failure;
// the returned connection is open. The connection belongs to the calling thread.
// An SQLite connection waits for a database file locked by another program through
// `lockWait` (which must outlive the connection's use), else for up to 30 seconds.
QSqlDatabase openConnection(const QString& connectionLine, const QString& connectionName,
                            const QString& baseDir, LockWait* lockWait = nullptr);

// Opens the connection named by line 1 of a configuration file (BuhConnect.ini or
// MDBConnect.ini) from the configuration folder.
QSqlDatabase openFromConfig(const QString& iniFileName, const QString& connectionName,
                            LockWait* lockWait = nullptr);

Engine engineOf(const QSqlDatabase& connection);

// The SQLite library's handle of a connection, for what Qt's driver does not offer; nullptr
// when the connection is not an open SQLite connection.
sqlite3* sqliteHandle(const QSqlDatabase& connection);

// Where `buh` and `MainDataBase` live on an SQLite connection opened here.
SqliteSchemas sqliteSchemasOf(const QSqlDatabase& connection);

// Closes and removes a named connection (safe when it does not exist).
void closeConnection(const QString& connectionName);

} // namespace db
