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
//   CREATE TABLE #t -> CREATE TEMP TABLE t, #t -> t, CREATE INDEX i ON #t -> temp.i;
//   int identity(1,1) -> INTEGER PRIMARY KEY AUTOINCREMENT;
//   MainDataBase..t, MainDataBase.dbo.t, buh.dbo.t, TempDB..t -> schema-qualified names;
//   CAST(x AS datetime) -> (x);  CAST(x AS int|decimal(p,s)) -> t_cast_int / t_cast_decimal
//   (T-SQL's conversion, tsqlcast.h);  dbo.f( -> f(;  IsNull( -> ifnull(;  N'..' -> '..';
//   DATEADD(day,
//   -> DATEADD('day',; SET NOCOUNT / SET DATEFORMAT -> nothing (an empty result means: skip the
//   statement).
// String literals, comments and bracketed names are left alone.
QString toSqlite(const QString& tsql, const SqliteSchemas& schemas = {});

} // namespace db
