#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

namespace db {
struct Cell;
}

namespace quillon {

// The kind of a result column, for showing and printing its values.
enum class ColumnKind { Integer, Flag, Text, Money, Date };

// The columns of the result query, in its order.
const QStringList& resultColumns();
ColumnKind resultColumnKind(const QString& column);

// A value of the result as the database returned it, made engine-neutral: money as a
// double rounded to kopecks, dates as QDate, flags as bool, nulls as null QVariant.
QVariant normaliseResultValue(ColumnKind kind, const QVariant& value);
// The same for a value read straight from the database.
QVariant normaliseResultCell(ColumnKind kind, const db::Cell& cell);

// The result query fetched whole: one QVariantList per row, columns as resultColumns().
struct ResultSet {
    QStringList columns;
    QList<QVariantList> rows;

    int column(const QString& name) const { return int(columns.indexOf(name)); }
};

} // namespace quillon
