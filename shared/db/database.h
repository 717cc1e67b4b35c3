#pragma once

#include "db/connectionstring.h"
#include "db/dialect.h"

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

namespace db {

// Opens a named Qt connection for the connection line (see translateConnectionString) and
// prepares it: on SQLite the functions, the collation and LIKE of the server are registered
// and the other database files attached. Throws DbError with a clear message on failure;
// the returned connection is open. The connection belongs to the calling thread.
QSqlDatabase openConnection(const QString& connectionLine, const QString& connectionName,
                            const QString& baseDir);

// Opens the connection named by line 1 of a configuration file (BuhConnect.ini or
// MDBConnect.ini) from the configuration folder.
QSqlDatabase openFromConfig(const QString& iniFileName, const QString& connectionName);

Engine engineOf(const QSqlDatabase& connection);

// The SQLite library's handle of a connection, for what Qt's driver does not offer; nullptr
// when the connection is not an open SQLite connection.
sqlite3* sqliteHandle(const QSqlDatabase& connection);

// Where `buh` and `MainDataBase` live on an SQLite connection opened here.
SqliteSchemas sqliteSchemasOf(const QSqlDatabase& connection);

// Closes and removes a named connection (safe when it does not exist).
void closeConnection(const QString& connectionName);

} // namespace db
