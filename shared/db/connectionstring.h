#pragma once

#include <QMap>
#include <QString>

namespace db {

enum class Engine { SqlServer, Sqlite };

// What an ADO-style connection line of BuhConnect.ini / MDBConnect.ini asks for.
struct ConnectionTarget {
    Engine engine = Engine::Sqlite;
    // SQL Server: the ODBC connection string for QODBC.
    QString odbcConnectionString;
    // SQLite: the main database file and the files attached under a schema name
    // (MainDataBase, buh), all made absolute against the configuration folder.
    QString sqliteFile;
    QMap<QString, QString> sqliteAttached;
    // Which database the suite's unprefixed names live in ("buh" or "MainDataBase").
    QString defaultDatabase;
    // SQL Server: seconds to wait for the login (Connect Timeout; 0 waits without limit).
    int loginTimeout = 30;
};

// Splits "Key=Value;Key2=\"Va;lue\"" into keys (lower-cased) and values.
QMap<QString, QString> parseConnectionString(const QString& text);

// Translates the connection line; throws DbError for an empty line or an unknown provider.
// Of an SQL Server line it keeps the server, the database (Initial Catalog or Database), the
// login or Integrated Security, Application Name, Encrypt, TrustServerCertificate and
// Connect Timeout.
// `baseDir` resolves relative SQLite file names. `odbcDriver` overrides the ODBC driver name
// (otherwise the QUILLON_ODBC_DRIVER environment variable, else the platform's default).
ConnectionTarget translateConnectionString(const QString& text, const QString& baseDir,
                                           const QString& odbcDriver = QString());

// The line with every password value replaced by "***", for messages: the whole value,
// however it is quoted ("...", '...' or {...}, with doubled quotes and semicolons inside).
QString maskPassword(const QString& text);

} // namespace db
