#pragma once

#include "gridtypes.h"

#include <QString>
#include <QVariant>

#include <vector>

// Conversion, comparison keys and display texts of field values.
namespace grid::values {

// The value as the field type holds it; null, invalid or unconvertible values give an
// invalid QVariant (null). Texts are read as numbers with "." or "," as decimal point and
// as dates in ISO or day.month.year form.
QVariant convert(const QVariant& value, FieldType type);

// The narrowest type that holds every non-null value: Integer, Number, Boolean, Date,
// DateTime, or Text; ISO date texts ("YYYY-MM-DD", optionally with a time) count as dates.
FieldType detect(const std::vector<QVariant>& values);

// Number pattern of a display format ("#,##0.00": grouping, two decimals).
struct NumberPattern {
    bool grouping = false;
    int decimals = 0;
};
NumberPattern numberPattern(const QString& displayFormat);

// Display format used when a column gives none.
QString defaultFormat(FieldType type);

// The value written as the grid shows it: numbers the Russian way ("1 234 567,89", with a
// no-break space between groups), dates by the pattern, booleans as "Да"/"Нет".
QString format(const QVariant& value, FieldType type, const QString& displayFormat);

} // namespace grid::values
