#pragma once

#include <QString>

namespace db {

// Where the names of the suite's two databases live on an SQLite connection.
struct SqliteSchemas {
    QString buh = QStringLiteral("main");
    QString mainDataBase = QStringLiteral("MainDataBase");
};

// Money: the server keeps sums as decimal(18,2); SQLite has no exact decimal, so on the
// embedded database a sum is a double that every statement rounds to kopecks (ROUND(x, 2)).
// That is exact while a sum stays below about 70 trillion (2^46, below which doubles lie less
// than a kopeck apart); beyond it a kopeck can be lost. SQL Server's decimal has no such limit.
//
// Rewrites one statement of the suite's T-SQL subset into SQLite's dialect:
//   CREATE TABLE #t -> CREATE TEMP TABLE temp.t, #t -> temp.t, ##t -> temp."##t",
//   CREATE INDEX i ON #t -> CREATE INDEX temp.i ON t;
//   int identity(1,1) -> INTEGER PRIMARY KEY AUTOINCREMENT (another seed or step throws DbError:
//   SQLite counts from 1 by 1);
//   MainDataBase..t, MainDataBase.dbo.t, buh.dbo.t, TempDB..t (also with the database or dbo in
//   brackets) -> schema-qualified names;
//   CAST(x AS int|decimal(p,s)|date) -> t_cast_int / t_cast_decimal / t_cast_date and
//   CAST(x AS datetime) -> (x) (T-SQL's conversion, tsqlcast.h);  dbo.f( -> f(;
//   dbo.t -> main.t (the default database's table, which a temporary table t would hide);
//   IsNull( -> ifnull(;  LEFT( / RIGHT( / SUBSTRING( -> t_left( / t_right( / t_substring(;
//   N'..' -> '..';  DATEADD(day, -> DATEADD('day',;
//   a statement that is a SET of a session option (SET NOCOUNT, SET DATEFORMAT, ...) -> nothing
//   (an empty result means: skip the statement).
// String literals, comments and bracketed names are left alone.
//
// SQLite keeps no scale with a decimal: a decimal column's value turns into text (CONCAT, LEN,
// CAST AS varchar) without the trailing zeros the server writes, so texts do not do that.
QString toSqlite(const QString& tsql, const SqliteSchemas& schemas = {});

} // namespace db
