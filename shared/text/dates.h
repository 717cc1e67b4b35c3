#pragma once

#include <QDate>
#include <QString>

// Dates as the suite's users write them.
namespace text {

// A date given on a command line: ДД.ММ.ГГГГ, or ГГГГ-ММ-ДД as a second form. Invalid when
// the text is neither or names no day of the calendar.
QDate parseDate(const QString& text);

// A date typed into a date box over the date it showed: "ДД.ММ.ГГГГ", "ДД.ММ.ГГ", or any of
// its parts left out ("15..", "15.10.", "..2026"), a part left out being that of `shown`.
// Day and month have one or two digits, the year two (20ГГ) or four (1900 on). Invalid when a
// part is malformed, the result is no day of the calendar, or nothing was typed.
QDate typedDate(const QString& text, const QDate& shown);

} // namespace text
