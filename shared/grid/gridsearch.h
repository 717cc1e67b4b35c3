#pragma once

#include <QList>
#include <QString>

namespace grid {

class GridModel;

struct SearchOptions {
    bool forward = true;
    bool matchCase = false;
    bool wholeCell = false; // the cell's text equals the searched text
};

struct CellPosition {
    int row = -1;    // shown row
    int column = -1; // position in the list of fields searched
    bool isValid() const { return row >= 0 && column >= 0; }
};

// Finds text in the shown texts of the shown rows, cell by cell along the rows, starting at
// `start` (included when includeStart) and wrapping round once. Tick-box fields are skipped.
// No filtering: the rows stay as they are.
CellPosition findCell(const GridModel& model, const QList<int>& fields, CellPosition start,
                      bool includeStart, const QString& text, const SearchOptions& options);

} // namespace grid
