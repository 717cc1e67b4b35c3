#pragma once

#include "grid/gridtypes.h"

#include <QString>
#include <QVariant>

#include <vector>

// Conversion, comparison keys and display texts of field values.
namespace grid::values {

// The value as the field type holds it; null, invalid or unconvertible values give an
// invalid QVariant (null). Texts are read as numbers with "." or "," as decimal point and
// as dates in ISO or day.month.year form.
QVariant convert(const QVariant& value, FieldType type);
// Whether convert() gives the value back unchanged: loads of values read with their types
// skip the conversion of each one.
bool isConverted(const QVariant& value, FieldType type);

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

// Writes values of one field as the grid shows them: numbers the Russian way ("1 234 567,89",
// with a no-break space between groups), dates by the pattern, booleans as "Да"/"Нет".
// The display format is read once, so a field's many cells are written quickly.
class Formatter {
public:
    Formatter() = default;
    Formatter(FieldType type, const QString& displayFormat);
    QString operator()(const QVariant& value) const;

private:
    FieldType type_ = FieldType::Text;
    QString pattern_;
    bool ownPattern_ = false;
    NumberPattern number_;
    double zero_ = 0.005;       // smaller magnitudes round to zero
    bool dayMonthYear_ = false; // "dd.MM.yyyy", written without the general routine
};

// The same for one value.
QString format(const QVariant& value, FieldType type, const QString& displayFormat);

} // namespace grid::values
