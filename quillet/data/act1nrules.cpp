/*
 * Free functions for the reconciliation window's date boxes, its period check, the Excel file name
 * and the keyboard start of the formation, kept apart from any widget. Only periodOf throws, and
 * only through readDate.
 */
#include "data/act1nrules.h"

#include "text/dates.h"

namespace quillet {

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

} // namespace

QString dateText(const QDate& date) {
    return date.toString(kDateFormat);
}

QDate firstDayOfMonth(const QDate& day) {
    return QDate(day.year(), day.month(), 1);
}

bool dateBoxTakes(QChar typed) {
    return typed.isDigit() || typed == QLatin1Char('\b') || typed == QChar(0x1b);
}

QString withAutomaticDot(const QString& text) {
    // Typing 1 then 5 gives "15", which becomes "15."; going on to "15.06" gives "15.06.". A
    // Backspace that leaves exactly two characters brings the dot back.
    return text.size() == 2 || text.size() == 5 ? text + QLatin1Char('.') : text;
}

DateTextError::DateTextError(const QString& text)
    : std::runtime_error(QStringLiteral("«%1» — неверная дата").arg(text).toStdString()) {}

namespace {

// Day.month.year, with one or two digits for the day and the month, and four for the year or
// two for a year of this century.
QDate readDate(const QString& text) {
    // An invalid default is passed so that text that cannot be read comes back as an invalid date,
    // which is turned into DateTextError.
    const QDate date = text::typedDate(text, QDate());
    if (!date.isValid())
        throw DateTextError(text);
    return date;
}

} // namespace

std::optional<Period> periodOf(const QString& firstText, const QString& lastText) {
    // Emptiness is checked first, so an empty box gives no period without an error even when the
    // other box holds no date.
    if (firstText.isEmpty() || lastText.isEmpty())
        return std::nullopt;
    // The braced list reads the first text before the second, so a bad start date throws before
    // the end date is looked at.
    Period period{readDate(firstText), readDate(lastText)};
    // Equal dates pass and make a one-day period.
    if (period.last < period.first)
        return std::nullopt;
    return period;
}

QString excelFileName(const QString& chosen) {
    return chosen.contains(QLatin1String(".xls"), Qt::CaseSensitive) ? chosen : chosen + ".xls";
}

bool keyRunsFormation(int key, Qt::KeyboardModifiers modifiers) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // KeypadModifier is masked out, so Enter on the numeric keypad counts as plain Enter,
        // while Ctrl+Enter or Shift+Space run the formation.
        return (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier;
    default:
        return true;
    }
}

} // namespace quillet
