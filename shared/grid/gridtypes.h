#pragma once

#include "grid/sortmarking.h"

#include <QColor>
#include <QString>
#include <Qt>

// Plain descriptions shared by the grid's model, its widget and its export.
namespace grid {

// Kind of the values of one field. Numbers sort and add up as numbers, dates as dates;
// a null stays null (an invalid QVariant) whatever the type.
enum class FieldType {
    Auto,     // decided from the values when loaded
    Text,     // QString
    Integer,  // qint64
    Number,   // double (money comes as decimal(18,2) and is held as double)
    Date,     // QDate
    DateTime, // QDateTime
    Boolean,  // bool (check boxes)
};

// One entry of a sort over several fields: the field's index in the model and the direction.
struct SortKey {
    int field = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    bool operator==(const SortKey&) const = default;
};

// What the footer row shows under a column.
enum class FooterKind {
    None,
    Text, // GridColumn::footerText as it stands
    Sum,  // sum of the field over the rows that pass the filter, in the column's format
};

// How a grid shows one field. A window lists its columns in order; fields of the model
// that no column names are not shown.
struct GridColumn {
    QString field; // name of the model's field, compared without regard to case
    // Caption; "Group|Own" puts "Group" above this and every neighbouring column with the
    // same group text, and "Own" below it. Blanks are kept as written.
    QString title;
    int width = 80;            // pixels
    Qt::Alignment alignment{}; // of the cells; none: numbers right, the rest left
    bool readOnly = true;
    bool visible = true;
    bool checkBox = false; // show a tick box instead of the value (editable unless readOnly)
    bool sortable = false; // a click on the title sets or turns the sort marker
    QColor titleColor;     // background of the title; invalid: the style's
    Qt::Alignment titleAlignment = Qt::AlignCenter;
    bool verticalTitle = false; // own title written bottom-to-top
    FooterKind footer = FooterKind::None;
    QString footerText;
    // Display format: for numbers a pattern such as "#,##0.00" (a "," asks for thousands
    // separators, the zeros or hashes after "." give the decimals), for dates a QDate
    // pattern such as "dd.MM.yyyy". Empty: numbers as "#,##0.00", integers as "0", dates
    // as "dd.MM.yyyy". Numbers are written the Russian way: "1 234 567,89".
    QString displayFormat;

    // A read-only column whose title click sorts: what most columns of a list are.
    static GridColumn sorted(const QString& field, const QString& title, int width) {
        GridColumn c;
        c.field = field;
        c.title = title;
        c.width = width;
        c.sortable = true;
        return c;
    }
};

} // namespace grid
