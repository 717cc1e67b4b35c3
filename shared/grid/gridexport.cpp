#include "gridexport.h"

#include "datagrid.h"
#include "fieldvalues.h"
#include "groupheader.h"

#include <cmath>

namespace grid {

QString GridTable::flatTitle(const QString& title) {
    QString group, own;
    GroupHeader::splitTitle(title, &group, &own);
    return QStringList{group.trimmed(), own.trimmed()}.join(QLatin1Char(' ')).trimmed();
}

GridTable::GridTable(const DataGrid& grid) : m_grid(grid) {
    const GridModel* model = grid.model();
    const QList<GridColumn> columns = grid.columns();
    for (const QString& field : grid.visibleFields()) {
        const int index = model->fieldIndex(field);
        if (index < 0)
            continue;
        const GridColumn* column = nullptr;
        for (const GridColumn& c : columns)
            if (c.field.compare(field, Qt::CaseInsensitive) == 0)
                column = &c;
        if (!column)
            continue;
        m_fields << index;
        m_names << field;
        m_titles << flatTitle(column->title);
        const FieldType type = model->fieldType(index);
        const QString pattern =
            column->displayFormat.isEmpty() ? values::defaultFormat(type) : column->displayFormat;
        const values::NumberPattern number = values::numberPattern(pattern);
        spreadsheet::ColumnFormat format;
        format.widthPixels = grid.columnWidth(field);
        format.decimals = number.decimals;
        format.grouping = number.grouping;
        const bool numeric = type == FieldType::Number || type == FieldType::Integer;
        format.rightAlign = (column->alignment & Qt::AlignRight) ||
                            (numeric && !(column->alignment & Qt::AlignHorizontal_Mask));
        m_formats << format;
        if (column->footer != FooterKind::None)
            m_hasFooter = true;
    }
}

int GridTable::rowCount() const {
    return m_grid.model()->shownRowCount();
}

QVariant GridTable::value(int row, int column) const {
    const GridModel* model = m_grid.model();
    return model->value(model->sourceRow(row), m_fields.at(column));
}

QVariant GridTable::footer(int column) const {
    const QVariant value = m_grid.footerValue(m_names.at(column));
    if (value.typeId() != QMetaType::Double)
        return value;
    // The sum as the footer shows it: a sum of many amounts carries binary noise past the
    // cents (251748.76999999984) that would show in the spreadsheet's own sums.
    const double scale = std::pow(10.0, m_formats.at(column).decimals);
    return std::round(value.toDouble() * scale) / scale;
}

} // namespace grid
