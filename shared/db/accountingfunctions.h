#pragma once

#include <QString>

struct sqlite3;

namespace db {

// Registers on a SQLite connection the accounting database's own scalar functions, which the
// suite's SQL calls as dbo.f(...):
//
//   f_CheckNumber(number)      the document number as a matching key: blanks (also inside),
//                              points, commas and the sign "№" are dropped, so "12 3", "1.23"
//                              and "№ 123" all give "123" and "00123" stays "00123" (its
//                              leading zeros go when the key is later converted as a number);
//                              letters and other signs stay. Empty when nothing is left; null
//                              for null.
//   mrfGetKodSS(account id)    the code of an account of tbSprSchet: the account in two
//                              digits and the sub-account in at least two ("1801" for 18.1,
//                              "9012" for 90.12), so its first two characters are the account.
//   GetSchetLabel(account id)  the account's label "18.1" (account in two digits, a point, the
//                              sub-account), the form the VAT posting dialog reads back.
//   GetAUName(account id, code)
//                              the display name of the account's analytic with that code, as
//                              the VAT posting dialog lists it: by the account's SchetPriz,
//                              bank analytics (2, 9) "bank - account number", cash and staff
//                              (3, 10) "TabN, name", general (4, 5) "name, rate" or the
//                              employee's name for an analytic without code. Trailing blanks
//                              of the code do not count.
//
// The three lookups return null for a null or unknown account or code. They read tbSprSchet
// and the analytics tables by their bare names on the calling connection, which finds them
// whether MainDataBase is the main database or attached.
void registerAccountingFunctions(sqlite3* handle);

// The pure rules behind the functions, for reuse and tests.
namespace accounting {
QString checkNumber(const QString& number);
QString accountCode(int kodSchet, int kodSubSchet);
QString accountLabel(int kodSchet, int kodSubSchet);
} // namespace accounting

} // namespace db
