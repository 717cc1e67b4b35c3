#pragma once

#include "export/sheettable.h"

#include <QStringList>

namespace grid {

class DataGrid;

// The grid as a spreadsheet table: its shown columns in the user's order, the rows that
// pass the filter in shown order, typed values, and the footer row when it has cells.
class GridTable : public spreadsheet::Table {
public:
    explicit GridTable(const DataGrid& grid);

    int columnCount() const override { return int(fields_.size()); }
    QString title(int column) const override { return titles_.at(column); }
    spreadsheet::ColumnFormat format(int column) const override { return formats_.at(column); }
    int rowCount() const override;
    QVariant value(int row, int column) const override;
    bool hasFooter() const override { return hasFooter_; }
    QVariant footer(int column) const override;

    // A title as one line: the group and the own title joined by a blank.
    static QString flatTitle(const QString& title);

private:
    const DataGrid& grid_;
    QList<int> fields_;
    QStringList names_;
    QStringList titles_;
    QList<spreadsheet::ColumnFormat> formats_;
    bool hasFooter_ = false;
};

} // namespace grid
