#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

struct sqlite3;

namespace db {

// Name of the server's case-insensitive collation, registered on SQLite under the same name.
inline constexpr const char* kCollation = "SQL_Latin1_General_CP1251_CI_AS";

// The oldest SQLite our SQL and code run on: FULL OUTER JOIN and sqlite3_db_name came with
// 3.39.0. In a host program the process's SQLite is whichever the host loaded first.
inline constexpr int kMinimumSqliteVersion = 3039000;

// Throws DbError when the SQLite of the process (its version number and text) is older than
// kMinimumSqliteVersion: a batch would otherwise stop halfway on a syntax error.
void requireSqliteVersion(int versionNumber, const char* version);

// Registers on a SQLite connection the T-SQL functions SQLite lacks (Right, Left, Len,
// IsNumeric, Month, Year, Day, GetDate, CONCAT, CHARINDEX, DATEADD, DATEDIFF, Unicode
// UPPER/LOWER), the accounting database's own functions (f_CheckNumber, mrfGetKodSS,
// GetSchetLabel, GetAUName), the collation and a Unicode, case-insensitive LIKE with
// T-SQL's [..] classes. Refuses an SQLite older than kMinimumSqliteVersion.
void registerSqliteFunctions(sqlite3* handle);
void registerSqliteFunctions(const QSqlDatabase& connection);

// The pure rules behind the registered functions, for reuse and tests.
namespace tsql {
bool isNumeric(const QString& text);
// isNumeric of an ASCII text given as bytes (no decoding).
bool isNumericAscii(const char* text, int size);
bool like(const QString& value, const QString& pattern, QChar escape = QChar());
int compareCi(const QString& a, const QString& b);
int len(const QString& text); // trailing blanks do not count
// The text without the blanks (spaces, tabs, line breaks) around it, as conversions skip them.
QString trimBlanks(const QString& text);
} // namespace tsql

} // namespace db
