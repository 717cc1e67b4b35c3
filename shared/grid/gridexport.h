#pragma once

#include "sheettable.h"

#include <QStringList>

namespace grid {

class DataGrid;

// The grid as a spreadsheet table: its shown columns in the user's order, the rows that
// pass the filter in shown order, typed values, and the footer row when it has cells.
class GridTable : public spreadsheet::Table {
public:
    explicit GridTable(const DataGrid& grid);

    int columnCount() const override { return int(m_fields.size()); }
    QString title(int column) const override { return m_titles.at(column); }
    spreadsheet::ColumnFormat format(int column) const override { return m_formats.at(column); }
    int rowCount() const override;
    QVariant value(int row, int column) const override;
    bool hasFooter() const override { return m_hasFooter; }
    QVariant footer(int column) const override;

    // A title as one line: the group and the own title joined by a blank.
    static QString flatTitle(const QString& title);

private:
    const DataGrid& m_grid;
    QList<int> m_fields;
    QStringList m_names;
    QStringList m_titles;
    QList<spreadsheet::ColumnFormat> m_formats;
    bool m_hasFooter = false;
};

} // namespace grid
