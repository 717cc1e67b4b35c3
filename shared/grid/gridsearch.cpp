#include "gridsearch.h"

#include "gridmodel.h"

namespace grid {

CellPosition findCell(const GridModel& model, const QList<int>& fields, CellPosition start,
                      bool includeStart, const QString& text, const SearchOptions& options) {
    const int rows = model.shownRowCount();
    const int columns = int(fields.size());
    if (text.isEmpty() || rows == 0 || columns == 0)
        return {};
    QList<bool> searchable;
    for (int f : fields)
        searchable << !model.fieldFormat(f).checkBox;
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qint64 total = qint64(rows) * columns;
    qint64 pos;
    if (start.isValid() && start.row < rows && start.column < columns)
        pos = qint64(start.row) * columns + start.column;
    else
        pos = options.forward ? total - 1 : 0; // so that the first step lands on an end
    const int step = options.forward ? 1 : -1;
    if (includeStart && start.isValid())
        pos -= step;
    for (qint64 n = 0; n < total; ++n) {
        pos = ((pos + step) % total + total) % total;
        const int row = int(pos / columns);
        const int column = int(pos % columns);
        if (!searchable.at(column))
            continue;
        const QString cell = model.displayText(model.sourceRow(row), fields.at(column));
        const bool hit = options.wholeCell ? cell.trimmed().compare(text.trimmed(), cs) == 0
                                           : cell.contains(text, cs);
        if (hit)
            return {row, column};
    }
    return {};
}

} // namespace grid
