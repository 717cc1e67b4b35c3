#include "gridtableview.h"

#include <QScrollBar>

namespace grid {

void GridTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const int horizontal = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || m_frozenWidth <= 0)
        return;
    if (m_frozenPart || (m_isFrozen && m_isFrozen(index.column()))) {
        // Frozen cells are always in view: only the rows scroll.
        horizontalScrollBar()->setValue(horizontal);
        return;
    }
    const int x = columnViewportPosition(index.column());
    if (x < m_frozenWidth)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x - m_frozenWidth);
}

} // namespace grid
