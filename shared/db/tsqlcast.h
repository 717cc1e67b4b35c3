#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;

namespace db {

// T-SQL's CAST of a value to an integer or decimal type, for SQLite, whose own CAST never
// fails and keeps a fraction where the server rounds. The dialect rewrites
//   CAST(x AS int|integer|bigint|smallint|tinyint)  ->  t_cast_int(x, 'type')
//   CAST(x AS decimal|numeric[(p[,s])])              ->  t_cast_decimal(x, p, s)
//   CAST(x AS date)                                  ->  t_cast_date(x), the day without its time
//   CAST(x AS datetime|datetime2|smalldatetime)      ->  (x), dates being ISO text already
// and these functions give the server's result or fail the statement with the server's
// message, as a conversion that the server refuses ends its batch.
void registerCastFunctions(sqlite3* handle);

// The rewrite above, on statement text whose strings and comments are masked out.
QString rewriteCasts(const QString& code);

namespace tsql {

// Text to an integer type ("int", "bigint", "smallint", "tinyint"): blanks around, a sign,
// digits; a blank text or a lone sign gives 0. Returns the value, or null with `error` set.
QVariant castTextToInteger(const QString& text, const QString& type, QString* error);

// Text to decimal(precision, scale): blanks around, a sign, digits with at most one point
// (no exponent, no currency), rounded half away from zero to `scale` places. Returns the
// value as canonical text ("-12.50", "123"), or null with `error` set.
QVariant castTextToDecimal(const QString& text, int precision, int scale, QString* error);

} // namespace tsql

} // namespace db
