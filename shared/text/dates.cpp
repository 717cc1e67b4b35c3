/*
 * Turns the users' date texts into QDate values. parseDate accepts exactly two fixed forms.
 * typedDate accepts partial input and fills each missing part from the date the box showed. Both
 * return an invalid QDate on any failure, and QDate's constructor makes impossible days such as
 * 31.02 invalid too.
 */
#include "text/dates.h"

#include <QRegularExpression>
#include <QStringList>

namespace text {

QDate parseDate(const QString& text) {
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{2})\\.(\\d{2})\\.(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    // The anchored patterns refuse extra text: "05.03.2026" and "2026-03-05" both give 5 March
    // 2026, while "5.3.2026" gives nothing.
    if (const auto m = dayFirst.match(text); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (const auto m = iso.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return QDate();
}

QDate typedDate(const QString& text, const QDate& shown) {
    const QStringList parts = text.split(QLatin1Char('.'));
    // More than three dot-separated parts, or nothing but dots and blanks (such as "" or ".."), is
    // refused.
    if (parts.size() > 3 || QString(text).remove(QLatin1Char('.')).trimmed().isEmpty())
        return QDate();
    static const QRegularExpression dayOrMonth(QStringLiteral("^\\d{1,2}$"));
    static const QRegularExpression year(QStringLiteral("^(\\d{2}|\\d{4})$"));
    const QString day = parts.value(0).trimmed();
    const QString month = parts.value(1).trimmed();
    const QString yearText = parts.value(2).trimmed();
    if ((!day.isEmpty() && !dayOrMonth.match(day).hasMatch()) ||
        (!month.isEmpty() && !dayOrMonth.match(month).hasMatch()) ||
        (!yearText.isEmpty() && !year.match(yearText).hasMatch()))
        return QDate();
    // Without a valid shown date there is nothing to fill from, so every part must be typed.
    if (!shown.isValid() && (day.isEmpty() || month.isEmpty() || yearText.isEmpty()))
        return QDate();
    int y = yearText.isEmpty() ? shown.year() : yearText.toInt();
    // Two digits mean 20ГГ: "26" becomes 2026; a four-digit year below 1900 such as "0999" is
    // refused next.
    if (yearText.size() == 2)
        y += 2000;
    if (y < 1900)
        return QDate();
    const int m = month.isEmpty() ? shown.month() : month.toInt();
    // For example, "15.." over 31.03.2026 gives 15.03.2026, while "31.02." gives an invalid date.
    const int d = day.isEmpty() ? shown.day() : day.toInt();
    return QDate(y, m, d);
}

} // namespace text
