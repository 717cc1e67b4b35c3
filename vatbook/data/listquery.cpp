/*
 * Runs its SQL text once on open() and copies every row into memory, then moves a current row over
 * that copy. It sends rowsReset, currentRowChanged and dataChanged as its state changes. Fields
 * are found by name without regard to case, and close() clears everything until the next open().
 */
#include "data/listquery.h"

#include "db/batch.h"
#include "db/dberror.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace vatbook {

QString ListQuery::text() const {
    QString out;
    for (const QString& line : lines_)
        out += line + QLatin1Char('\n');
    return out;
}

void ListQuery::setText(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    // split leaves an empty last piece after a final newline; dropping it lets text() give back
    // the same text, as the lines "a" and "b" come back with a newline after each.
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    // The carriage returns of CRLF line ends are dropped.
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    lines_ = lines;
}

void ListQuery::open() {
    // An open query is not run again; call close() first to read fresh rows.
    if (open_)
        return;
    QSqlQuery q = db::exec(connection_, text());
    const QSqlRecord record = q.record();
    QStringList fields;
    for (int i = 0; i < record.count(); ++i)
        fields << record.fieldName(i);
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row << q.value(i);
        rows << row;
    }
    // The members change only after every row has been read.
    fields_ = fields;
    rows_ = rows;
    open_ = true;
    // The first row is current, or none (-1) when the result is empty.
    current_ = rows_.isEmpty() ? -1 : 0;
    emit rowsReset();
    emit currentRowChanged(current_);
    emit dataChanged();
}

void ListQuery::close() {
    if (!open_)
        return;
    open_ = false;
    fields_.clear();
    rows_.clear();
    current_ = -1;
    emit rowsReset();
    emit currentRowChanged(current_);
    emit dataChanged();
}

int ListQuery::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ListQuery::value(int row, int field) const {
    if (row < 0 || row >= rows_.size() || field < 0 || field >= fields_.size())
        return QVariant();
    return rows_[row][field];
}

QVariant ListQuery::fieldValue(const QString& name) const {
    // A closed query gives null rather than an error; an open but empty one gives null through
    // value(), since its current row is -1.
    if (!open_)
        return QVariant();
    const int field = fieldIndex(name);
    if (field < 0)
        throw db::DbError(QStringLiteral("Поле «%1» не найдено").arg(name));
    return value(current_, field);
}

void ListQuery::setCurrentRow(int row) {
    // Choosing the row that is already current sends no signals.
    if (rows_.isEmpty() || row < 0 || row >= rows_.size() || row == current_)
        return;
    current_ = row;
    emit currentRowChanged(current_);
    emit dataChanged();
}

bool ListQuery::next() {
    if (current_ < 0 || current_ + 1 >= rows_.size())
        return false;
    setCurrentRow(current_ + 1);
    return true;
}

bool ListQuery::prior() {
    if (current_ <= 0)
        return false;
    setCurrentRow(current_ - 1);
    return true;
}

bool ListQuery::locate(const QString& field, const QVariant& value) {
    const int index = fieldIndex(field);
    if (index < 0)
        throw db::DbError(QStringLiteral("Поле «%1» не найдено").arg(field));
    for (int row = 0; row < rows_.size(); ++row) {
        const QVariant& v = rows_[row][index];
        // Keys compare by their text: numbers by their digits, text case-sensitively.
        const bool same = !v.isNull() && !value.isNull() && v.toString() == value.toString();
        if (same) {
            // When the matching row is already current, nothing is sent, but true is still
            // returned.
            setCurrentRow(row);
            return true;
        }
    }
    return false;
}

} // namespace vatbook
