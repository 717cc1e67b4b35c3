/*
 * Lays list items out top to bottom and wraps them into further columns. Every resize recomputes
 * the grid cell so that columns_ cells share the viewport width.
 */
#include "window/columnlist.h"

#include <QResizeEvent>

namespace pairbook {

ColumnList::ColumnList(int columns, QWidget* parent) : QListWidget(parent), columns_(columns) {
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fitColumns();
}

void ColumnList::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    fitColumns();
}

void ColumnList::fitColumns() {
    // qMax keeps the width at least 1. For example, a 150-pixel viewport with 2 columns gives
    // cells 75 wide, and a 0-wide viewport gives 1.
    const int width = qMax(1, viewport()->width() / columns_);
    setGridSize(QSize(width, fontMetrics().height() + 2));
}

} // namespace pairbook
