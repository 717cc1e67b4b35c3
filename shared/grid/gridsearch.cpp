#include "grid/gridsearch.h"

#include "grid/gridmodel.h"

#include <algorithm>

namespace grid {

CellPosition findCell(const GridModel& model, const QList<int>& fields, CellPosition start,
                      bool includeStart, const QString& text, const SearchOptions& options) {
    const int rows = model.shownRowCount();
    const int columns = int(fields.size());
    if (text.isEmpty() || rows == 0 || columns == 0)
        return {};
    // Numbers and dates are written without letters: a text with a letter cannot be in
    // them, and leaving them out spares formatting every amount of a large set.
    const bool hasLetter =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
    QList<bool> searchable, plainText;
    for (int f : fields) {
        const GridModel::FieldFormat format = model.fieldFormat(f);
        const FieldType type = model.fieldType(f);
        const bool number = type == FieldType::Number || type == FieldType::Integer;
        const bool date = (type == FieldType::Date || type == FieldType::DateTime) &&
                          !format.displayFormat.contains(QLatin1String("MMM"));
        searchable << (!format.checkBox && !(hasLetter && (number || date)));
        plainText << (type == FieldType::Text);
    }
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
        const int source = model.sourceRow(row);
        // A text is shown as it is: look at it in place rather than through a copy.
        const QVariant& value = model.value(source, fields.at(column));
        const QString cell = plainText.at(column)
                                 ? (value.typeId() == QMetaType::QString
                                        ? *static_cast<const QString*>(value.constData())
                                        : value.toString())
                                 : model.displayText(source, fields.at(column));
        const bool hit = options.wholeCell ? cell.trimmed().compare(text.trimmed(), cs) == 0
                                           : cell.contains(text, cs);
        if (hit)
            return {row, column};
    }
    return {};
}

} // namespace grid
