/*
 * Implements the typing rules of the account boxes: a key filter, a point added after two
 * characters and removed again with Backspace, and splitting a finished text at its first point.
 */
#include "data/accountentry.h"

namespace vatbook::accountentry {

namespace {
constexpr QChar kBackspace(0x08);
constexpr QChar kEscape(0x1b);
} // namespace

bool accepts(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == kBackspace || c == kEscape;
}

std::optional<QString> afterChange(const QString& text) {
    if (text.size() != 2)
        return std::nullopt;
    return text + QLatin1Char('.');
}

std::optional<QString> afterBackspace(const QString& text) {
    if (text.size() != 3)
        return std::nullopt;
    return text.left(1);
}

std::optional<AccountParts> split(const QString& text) {
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return std::nullopt;
    // The sub-account is measured for the typed form of a two-digit account code.
    const AccountParts parts{text.left(point),
                             text.mid(point + 1, std::max<qsizetype>(text.size() - 3, 0))};
    if (parts.code.isEmpty() || parts.subAccount.isEmpty())
        return std::nullopt;
    return parts;
}

} // namespace vatbook::accountentry
