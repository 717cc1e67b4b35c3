#pragma once

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace vatbook {

// A query over a text of lines with a static set of fetched rows and a current record, as the
// list window and its grid share it. The text may be changed while the query is closed; it
// stays until changed again, so every later opening runs the same text.
class ListQuery : public QObject {
    Q_OBJECT
public:
    explicit ListQuery(QObject* parent = nullptr) : QObject(parent) {}

    void setConnection(QSqlDatabase connection) { connection_ = std::move(connection); }

    // The text as lines; text() gives each line followed by a line break, and setText() takes
    // such a text apart again (a last line break adds no empty line).
    const QStringList& lines() const { return lines_; }
    QString text() const;
    void setText(const QString& text);
    void setLines(const QStringList& lines) { lines_ = lines; }

    // Runs the text and fetches every row; the first row becomes current. Nothing happens on
    // an open query. Throws db::DbError; the query then stays closed.
    void open();
    void close();
    bool isOpen() const { return open_; }
    // Closed, or open without rows.
    bool isEmpty() const { return rows_.isEmpty(); }
    int recordCount() const { return int(rows_.size()); }

    const QStringList& fieldNames() const { return fields_; }
    // Position of a field, its name in any letter case; -1 when there is none.
    int fieldIndex(const QString& name) const;
    QVariant value(int row, int field) const;
    // The field's value in the current record: null when the query is closed or empty;
    // throws db::DbError when the open query has no such field.
    QVariant fieldValue(const QString& name) const;

    // The current record: -1 when the query is closed or empty.
    int currentRow() const { return current_; }
    void setCurrentRow(int row);
    // Move one record on or back; false at the end.
    bool next();
    bool prior();
    // Makes the first record whose field equals `value` exactly (text case-sensitively)
    // current; false, and the current record unchanged, when there is none.
    bool locate(const QString& field, const QVariant& value);

signals:
    // The rows were replaced: the query was opened or closed.
    void rowsReset();
    // The current record moved to `row` (-1: none).
    void currentRowChanged(int row);
    // Any change a data-aware control shows: opened, closed, or another current record.
    void dataChanged();

private:
    QSqlDatabase connection_;
    QStringList lines_;
    bool open_ = false;
    QStringList fields_;
    QList<QVariantList> rows_;
    int current_ = -1;
};

} // namespace vatbook
