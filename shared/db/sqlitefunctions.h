#pragma once

#include <QDateTime>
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

// Registers on a SQLite connection the T-SQL functions SQLite lacks (Right, Left, SUBSTRING, Len,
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
// like for ASCII value and pattern given as bytes (no decoding).
bool likeAscii(const char* value, int valueSize, const char* pattern, int patternSize,
               QChar escape = QChar());
int compareCi(const QString& a, const QString& b);
int len(const QString& text); // trailing blanks do not count
// The text without the blanks (spaces, tabs, line breaks) around it, as conversions skip them.
QString trimBlanks(const QString& text);
// A date as the functions read it: "YYYY-MM-DD" or "YYYYMMDD", optionally followed by a blank
// or "T" and a time; false for anything else.
bool readDate(const QString& text, QDateTime& out, bool& hasTime);
// The one form dates take in the embedded database: "YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS"
// for a time other than midnight (the schema refuses any other).
QString canonicalDate(const QDateTime& dt, bool withTime = true);
} // namespace tsql

} // namespace db
