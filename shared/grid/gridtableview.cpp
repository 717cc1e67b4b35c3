/*
 * Scrolls to a cell as QTableView does, then keeps frozen cells from scrolling sideways and moves
 * other cells clear of the frozen columns.
 */
#include "grid/gridtableview.h"

#include <QScrollBar>

namespace grid {

void GridTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const int horizontal = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || frozenWidth_ <= 0)
        return;
    if (frozenPart_ || (isFrozen_ && isFrozen_(index.column()))) {
        // Frozen cells are always in view: only the rows scroll.
        horizontalScrollBar()->setValue(horizontal);
        return;
    }
    const int x = columnViewportPosition(index.column());
    // Frozen width 120, cell at x 50: the bar goes back 70, so the cell starts at 120.
    if (x < frozenWidth_)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x - frozenWidth_);
}

} // namespace grid
