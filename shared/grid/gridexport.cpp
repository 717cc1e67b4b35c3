/*
 * Presents a DataGrid as a spreadsheet::Table. The constructor walks the grid's visible fields
 * once and caches, per exported column, the model field index, the field name, a one-line title
 * and a column format. Fields that the model or the grid's column list doesn't know are skipped.
 * Row counts, values and footers are then read live from the grid and its model through those
 * cached indexes.
 */
#include "grid/gridexport.h"

#include "grid/datagrid.h"
#include "grid/fieldvalues.h"
#include "grid/groupheader.h"

#include <cmath>

namespace grid {

// Trimming after the join drops the blank left over when either part is empty.
QString GridTable::flatTitle(const QString& title) {
    QString group, own;
    GroupHeader::splitTitle(title, &group, &own);
    return QStringList{group.trimmed(), own.trimmed()}.join(QLatin1Char(' ')).trimmed();
}

GridTable::GridTable(const DataGrid& grid) : grid_(grid) {
    const GridModel* model = grid.model();
    const QList<GridColumn> columns = grid.columns();
    for (const QString& field : grid.visibleFields()) {
        const int index = model->fieldIndex(field);
        if (index < 0)
            continue;
        const GridColumn* column = nullptr;
        // Field names match without regard to case; if several columns match, the last one wins.
        for (const GridColumn& c : columns)
            if (c.field.compare(field, Qt::CaseInsensitive) == 0)
                column = &c;
        if (!column)
            continue;
        fields_ << index;
        names_ << field;
        titles_ << flatTitle(column->title);
        const FieldType type = model->fieldType(index);
        const QString pattern =
            column->displayFormat.isEmpty() ? values::defaultFormat(type) : column->displayFormat;
        const values::NumberPattern number = values::numberPattern(pattern);
        spreadsheet::ColumnFormat format;
        format.widthPixels = grid.columnWidth(field);
        format.decimals = number.decimals;
        format.grouping = number.grouping;
        const bool numeric = type == FieldType::Number || type == FieldType::Integer;
        // A column is right-aligned when it asks for it, or when it is numeric and sets no
        // horizontal alignment at all; an explicit left alignment keeps a number column left.
        format.rightAlign = (column->alignment & Qt::AlignRight) ||
                            (numeric && !(column->alignment & Qt::AlignHorizontal_Mask));
        formats_ << format;
        if (column->footer != FooterKind::None)
            hasFooter_ = true;
    }
}

int GridTable::rowCount() const {
    return grid_.model()->shownRowCount();
}

QVariant GridTable::value(int row, int column) const {
    const GridModel* model = grid_.model();
    // `row` is a shown row; mapping it to the source row makes the export follow the grid's filter
    // and sort.
    return model->value(model->sourceRow(row), fields_.at(column));
}

QVariant GridTable::footer(int column) const {
    const QVariant value = grid_.footerValue(names_.at(column));
    if (value.typeId() != QMetaType::Double)
        return value;
    // The sum as the footer shows it: a sum of many amounts carries binary noise past the
    // cents (251748.76999999984) that would show in the spreadsheet's own sums.
    const double scale = std::pow(10.0, formats_.at(column).decimals);
    // With 2 decimals the scale is 100: 251748.76999999984 becomes 25174876.999999984, rounds to
    // 25174877 and divides back to 251748.77.
    return std::round(value.toDouble() * scale) / scale;
}

} // namespace grid
