#pragma once

#include "data/listquery.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>

namespace vatbook {

// One column of the sortable grid: the field it shows, its title and its width in pixels.
struct SortGridColumn {
    QString fieldName;
    QString title;
    int width = 64;
};

// The rows of a ListQuery as the grid shows them, with the grid's columns and title colours.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setQuery(ListQuery* query);
    ListQuery* query() const { return query_; }

    void setColumns(const QList<SortGridColumn>& columns);
    const QList<SortGridColumn>& columns() const { return columns_; }
    void setTitleColours(int column, const QColor& background, const QColor& font);
    QColor titleBackground(int column) const;
    QColor titleFont(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Title {
        QColor background;
        QColor font;
    };
    void rowsReset();

    QPointer<ListQuery> query_;
    QList<SortGridColumn> columns_;
    QList<Title> titles_;
};

} // namespace vatbook
