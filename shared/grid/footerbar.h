#pragma once

#include <QWidget>

namespace grid {

class DataGrid;

// The footer row under the grid's table: per column a fixed text or the sum of the field
// over the shown rows, lined up with the columns as they scroll (frozen ones stay).
class FooterBar : public QWidget {
    Q_OBJECT
public:
    explicit FooterBar(DataGrid* grid);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DataGrid* m_grid;
};

} // namespace grid
