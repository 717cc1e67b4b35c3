#pragma once

#include "grid/gridtypes.h"

#include <QFontMetrics>
#include <QList>
#include <QStringList>

class QWidget;

namespace grid {

// A width laid out for the windows' design font ("MS Sans Serif" 8, digits 6 pixels wide),
// for a font whose digits are `digitWidth` pixels wide: never narrower than designed.
int scaledWidth(int designWidth, double digitWidth);

// Pixels that an invoice number (NSF: 25 characters, 23 of them digits) takes in a font,
// with the widest digit in every place.
int invoiceNumberAdvance(const QFontMetrics& metrics);

// The columns' design widths fitted to the font of the widget that shows them: scaled, and
// the columns of `invoiceFields` wide enough for a whole invoice number.
void fitColumnsToFont(QList<GridColumn>& columns, const QWidget& widget,
                      const QStringList& invoiceFields);

} // namespace grid
