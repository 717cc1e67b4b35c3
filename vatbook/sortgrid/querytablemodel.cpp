/*
 * Adapts a ListQuery to Qt's table model. Rows come from the query's fetched rows, and columns
 * from the grid's SortGridColumn list, with each cell looked up by its field name. Any change of
 * query or columns, and every `rowsReset` from the query, triggers a full model reset so that
 * views fetch everything again. Title colours are kept per column and served through the header's
 * background and foreground roles.
 */
#include "sortgrid/querytablemodel.h"

#include "data/listquery.h"

#include <QBrush>

namespace vatbook {

void QueryTableModel::setQuery(ListQuery* query) {
    beginResetModel();
    // The old query is disconnected first, so its resets no longer reach this model. `query_` is a
    // QPointer and becomes null if the query is destroyed.
    if (query_)
        disconnect(query_, nullptr, this, nullptr);
    query_ = query;
    if (query_)
        connect(query_, &ListQuery::rowsReset, this, &QueryTableModel::rowsReset);
    endResetModel();
}

// Rows are read from the query on demand, so an empty reset pair is enough to make views reload.
void QueryTableModel::rowsReset() {
    beginResetModel();
    endResetModel();
}

void QueryTableModel::setColumns(const QList<SortGridColumn>& columns) {
    beginResetModel();
    columns_ = columns;
    // Each column starts with invalid colours, so its title uses the style's colours until
    // `setTitleColours` is called.
    titles_ = QList<Title>(columns.size());
    endResetModel();
}

void QueryTableModel::setTitleColours(int column, const QColor& background, const QColor& font) {
    // A column outside the list is ignored, and no header change is signalled.
    if (column < 0 || column >= titles_.size())
        return;
    titles_[column] = {background, font};
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QColor QueryTableModel::titleBackground(int column) const {
    return column >= 0 && column < titles_.size() ? titles_[column].background : QColor();
}

QColor QueryTableModel::titleFont(int column) const {
    return column >= 0 && column < titles_.size() ? titles_[column].font : QColor();
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent has no children.
    return parent.isValid() || !query_ ? 0 : query_->recordCount();
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (!query_ || !index.isValid() || index.column() >= columns_.size() || role != Qt::DisplayRole)
        return QVariant();
    // The field is looked up by name on every call. An unknown name gives -1, which is passed on
    // to `value`.
    const QVariant v =
        query_->value(index.row(), query_->fieldIndex(columns_[index.column()].fieldName));
    // Null values display as empty text; every other value shows its `toString` text.
    return v.isNull() ? QString() : v.toString();
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return columns_[section].title;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        // An invalid colour returns no brush, so the style's own colour shows.
        return titles_[section].background.isValid() ? QVariant(QBrush(titles_[section].background))
                                                     : QVariant();
    case Qt::ForegroundRole:
        return titles_[section].font.isValid() ? QVariant(QBrush(titles_[section].font))
                                               : QVariant();
    default:
        return QVariant();
    }
}

} // namespace vatbook
