#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

// Kept free of widgets: the data layers of the programs build their sort texts with it.
namespace grid {

// A sort marker of a grid column as the user set it by clicking titles.
// Ascending is the marker pointing up, descending the one pointing down.
struct SortMarking {
    QString field;
    Qt::SortOrder order = Qt::AscendingOrder;
    bool operator==(const SortMarking&) const = default;
};

// The sort text of the marked columns in marking order, "field ASC|DESC" joined by ", ":
// "NamePredpr ASC, DateDoc DESC"; empty when nothing is marked. GridModel::setSortText reads
// it.
inline QString sortText(const QList<SortMarking>& markers) {
    QStringList entries;
    for (const SortMarking& m : markers)
        entries << m.field + (m.order == Qt::AscendingOrder ? QStringLiteral(" ASC")
                                                            : QStringLiteral(" DESC"));
    return entries.join(QStringLiteral(", "));
}

} // namespace grid
