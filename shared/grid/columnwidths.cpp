/*
 * Fits grid column widths to the font a widget really uses. Each design width is scaled by how
 * much wider the font's '0' is than the 6-pixel design digit, and never shrinks. Columns listed as
 * invoice fields are then widened to hold a whole invoice number.
 */
#include "grid/columnwidths.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace grid {

int scaledWidth(int designWidth, double digitWidth) {
    const double designDigit = 6.0;
    // For example, a design width of 150 with an 8-pixel digit gives 150 * 8 / 6 = 200. With a
    // 5-pixel digit the factor is held at 1, so the width stays 150.
    return qRound(designWidth * std::max(1.0, digitWidth / designDigit));
}

int invoiceNumberAdvance(const QFontMetrics& metrics) {
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c)
        digit = std::max(digit, metrics.horizontalAdvance(QLatin1Char(c)));
    // The widest of the ten digits is taken for all 23 digit places, plus two hyphen advances.
    return 23 * digit + 2 * metrics.horizontalAdvance(QLatin1Char('-'));
}

void fitColumnsToFont(QList<GridColumn>& columns, const QWidget& widget,
                      const QStringList& invoiceFields) {
    const QFontMetrics metrics(widget.font());
    const double digit = QFontMetricsF(widget.font()).horizontalAdvance(QLatin1Char('0'));
    const int cellMargins = 2 * (widget.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 2;
    const int invoiceWidth = invoiceNumberAdvance(metrics) + cellMargins;
    for (GridColumn& c : columns) {
        c.width = scaledWidth(c.width, digit);
        if (invoiceFields.contains(c.field))
            c.width = std::max(c.width, invoiceWidth);
    }
}

} // namespace grid
