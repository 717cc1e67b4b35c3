#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// How the sortable grid rewrites the sort clause of its query's text.
namespace vatbook::ordertext {

// Whether column `column` is written as "[column]" in a list of columns such as "[0][3]".
bool listsColumn(const QString& columns, int column);

// The text that sorts by `term`: everything after the two characters that follow the first
// "ORDER BY" (exact case) is replaced by the term, a line break and " ASC" or " DESC". The
// sort clause must therefore be the last of the text. Nothing when the text has no
// "ORDER BY".
std::optional<QString> reordered(const QString& text, const QString& term, bool ascending);

// One plus the commas before the first occurrence of the field's name in the select list:
// the lines are trimmed and joined by blanks, upper-cased, cut before the first "FROM" and
// started seven characters after "SELECT". Every comma counts, also those inside a function's
// arguments; a name that does not occur, or a text without "SELECT" or "FROM", gives 1.
int fieldOrdinal(const QStringList& lines, const QString& fieldName);

// What is put into the sort clause for a field: its ordinal, or the name between two copies of
// the quoter. Only a plain name (letters, digits, "_", "@", "#", "$", not starting with a
// digit) and no quoter or a double quote are ever put there; anything else gives an empty
// term.
QString term(const QStringList& lines, const QString& fieldName, bool byOrdinal,
             const QString& quoter);

} // namespace vatbook::ordertext
