/*
 * Looks up analytics by code and reads a row's VAT rate id as text.
 */
#include "data/analyticlist.h"

namespace vatbook {

namespace {

QString withoutTrailingBlanks(QString text) {
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

} // namespace

int AnalyticList::indexOfCode(const QString& code) const {
    const QString wanted = withoutTrailingBlanks(code);
    for (int i = 0; i < rows_.size(); ++i)
        if (!rows_[i].kod.isNull() && withoutTrailingBlanks(rows_[i].kod.toString()) == wanted)
            return i;
    return -1;
}

QString AnalyticList::rateText(int row) const {
    if (!hasRate_ || row < 0 || row >= rows_.size() || rows_[row].idNds.isNull())
        return QString();
    return rows_[row].idNds.toString();
}

} // namespace vatbook
