#pragma once

#include <QTableView>

#include <functional>

namespace grid {

// The table of the grid. The scrolling table keeps a cell it scrolls to clear of the
// frozen columns laid over its left part; the frozen table never scrolls sideways.
class GridTableView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    // Width of the frozen columns over this table (0: none) and whether this is the
    // frozen table itself.
    void setFrozenWidth(int width) { frozenWidth_ = width; }
    void setFrozenPart(bool frozen) { frozenPart_ = frozen; }
    void setIsFrozenColumn(std::function<bool(int logical)> test) { isFrozen_ = std::move(test); }

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void refreshGeometries() { updateGeometries(); }

private:
    int frozenWidth_ = 0;
    bool frozenPart_ = false;
    std::function<bool(int)> isFrozen_;
};

} // namespace grid
