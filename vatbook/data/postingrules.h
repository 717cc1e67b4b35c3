#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class DbError;
}

// The rules by which the dialog's entries become the values of a VAT posting.
namespace vatbook::postingrules {

// An account id of the dialog (-1: none) as the statements take it: null for none.
QVariant accountId(int tag);

// The analytic code for the statements: null when the box has no chosen value, when the
// value's text is empty, or when it is the text "NULL"; otherwise the text as it is (trailing
// blanks included).
QVariant analyticCode(const QVariant& keyValue);

// The rate sign from the text the credit analytic box shows: empty gives 0; otherwise, tested
// in this order, a text containing "10" gives 1, "20" gives 2, "25" gives 3. Nothing when the
// text names none of the rates.
std::optional<int> rateSign(const QString& analyticText);

// The note number as the directory stores it: a whole number (blanks around it and a sign
// allowed, as the server reads a number). Nothing for any other text, the empty one included.
std::optional<int> noteNumber(const QString& text);

// A VAT rate id from the text of the dialog's hidden rate box: null when empty.
QVariant rateId(const QString& text);

// Whether a failed write broke the directory's unique index: the server's message names a
// duplicate (in any letter case), or SQL Server reports its error 2601 or 2627.
bool isDuplicate(const db::DbError& error);

} // namespace vatbook::postingrules
