#pragma once

#include <QChar>
#include <QString>
#include <optional>

// How an account is typed into the dialog's account boxes ("18.01": the account code, a
// point, the sub-account) and taken apart again.
namespace vatbook::accountentry {

// The characters a box takes from the keyboard: digits, Backspace and Esc. The point is not
// among them: the box adds it itself.
bool accepts(QChar c);

// The text a box shows after its text changed to `text`: two characters get the point
// appended ("18" -> "18."). Nothing when the text stays as it is.
std::optional<QString> afterChange(const QString& text);

// Backspace on exactly three characters (two digits and the point) leaves the first one only,
// so that the point never needs deleting by hand ("18." -> "1"). Nothing when Backspace works
// as usual.
std::optional<QString> afterBackspace(const QString& text);

struct AccountParts {
    QString code;       // before the first point
    QString subAccount; // after it, at most (length of the text - 3) characters
};

// The parts of an account text; nothing when it has no point or either part is empty.
std::optional<AccountParts> split(const QString& text);

} // namespace vatbook::accountentry
