#pragma once

#include "grid/fieldvalues.h"
#include "grid/gridtypes.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class QSqlQuery;

namespace grid {

class GridModel;

// Read access to one fetched row, handed to filter predicates and row colour callbacks.
// Look fields up once with GridModel::fieldIndex and use the index: it is the fast way.
class RowView {
public:
    RowView(const GridModel& model, int sourceRow) : model_(&model), row_(sourceRow) {}
    int sourceRow() const { return row_; }
    const QVariant& value(int field) const;
    QVariant value(const QString& fieldName) const; // invalid for an unknown name
    bool isNull(int field) const { return value(field).isNull(); }
    double number(int field) const { return value(field).toDouble(); } // null gives 0
    bool isTrue(int field) const { return value(field).toBool(); }

private:
    const GridModel* model_;
    int row_;
};

// A fetched result held on the client (a static set): edits stay in it. Columns of the
// model are the fields in the order they were loaded; rows are the fetched rows seen
// through the filter and the sort, both applied here without copying the data.
//
// Source rows are numbered in the order they were fetched and keep their number across
// filtering and sorting, so a window remembers a row by its source number.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Predicate = std::function<bool(const RowView&)>;
    using RowColor = std::function<QColor(const RowView&)>;
    // Rows held column by column: one vector of values per field, all of the same length.
    using ColumnValues = std::vector<std::vector<QVariant>>;

    // Per-field presentation, set by the grid from its columns (kept across reloads).
    struct FieldFormat {
        bool editable = false;
        bool checkBox = false;
        Qt::Alignment alignment{}; // none: by type
        QString displayFormat;     // see GridColumn::displayFormat
    };

    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    // --- Loading. Each resets the model, drops the filter and the sort. -----------------
    // Fields by name; a type left Auto is decided from the values given later.
    void setFields(const QStringList& names, const QList<FieldType>& types = {});
    // Rows in field order; values are converted to the field types, nulls kept.
    void setRows(const QList<QVariantList>& rows);
    // Rows held column by column in field order, shown through `filter`: one reset for the
    // load and the filter. The values are taken over, not copied (a value not of its field's
    // type is converted as setRows does; a short column is filled with nulls). `values`
    // gets the rows held before, so that the caller may free them where it costs least.
    void swapRows(ColumnValues& values, Predicate filter = {});
    // Fetches every row of an executed (active) query. Fields come from its record; a type
    // hint by field name (any case) overrides what the driver reports. Run the query with
    // QSql::LowPrecisionDouble so that decimals arrive as numbers, or hint them as Number.
    // Text fields whose every value is an ISO date ("YYYY-MM-DD") load as dates. SQLite
    // keeps 100.00 as the integer 100, so a money field whose values are all whole would
    // load as Integer: hint money fields as Number.
    void loadFromQuery(QSqlQuery& query, const QHash<QString, FieldType>& typeHints = {});
    // No rows, no fields (the grid then shows its columns empty).
    void clear();

    // --- Fields ------------------------------------------------------------------------
    int fieldCount() const;
    QString fieldName(int field) const;
    int fieldIndex(const QString& name) const; // any case; -1 when unknown
    FieldType fieldType(int field) const;
    // Whether the fields are these, in this order, of these types (as setFields sets them).
    bool hasFields(const QStringList& names, const QList<FieldType>& types) const;
    void setFieldFormat(const QString& fieldName, const FieldFormat& format);
    FieldFormat fieldFormat(int field) const;

    // --- Fetched rows, by source number ----------------------------------------------
    int sourceRowCount() const { return rowCount_; }
    const QVariant& value(int sourceRow, int field) const;
    // Changes a value in the set (converted to the field's type). The row keeps its place:
    // the filter and the sort are applied again only when set again. Footer sums follow.
    void setValue(int sourceRow, int field, const QVariant& value);
    // Appends a row at the end of the set; it is shown when it passes the filter.
    int appendRow(const QVariantList& values);

    // --- Filter ------------------------------------------------------------------------
    // Only rows for which the predicate is true are shown; an empty predicate shows all.
    void setFilter(Predicate predicate);
    void clearFilter() { setFilter({}); }
    bool isFiltered() const { return bool(filter_); }

    // --- Sort --------------------------------------------------------------------------
    // Rows ordered by the keys in turn; equal rows keep their fetched order. No keys: the
    // fetched order. Nulls come first in ascending order. Texts compare without case.
    void setSort(const QList<SortKey>& keys);
    QList<SortKey> sortKeys() const { return sortKeys_; }
    // The same from a sort text such as "NamePredpr ASC, DateDoc DESC" (a field without a
    // direction is ascending; an empty text is the fetched order). Returns false and
    // changes nothing when the text names an unknown field.
    bool setSortText(const QString& text);
    // Parses a sort text against the fields; *ok is false when a field is unknown.
    QList<SortKey> parseSortText(const QString& text, bool* ok) const;

    // --- Shown rows ----------------------------------------------------------------------
    int shownRowCount() const { return int(shown_.size()); }
    int sourceRow(int shownRow) const; // -1 when out of range
    int shownRow(int sourceRow) const; // -1 when filtered out or out of range

    // Sum of a field over the shown rows (nulls count as nothing); cached.
    double sum(int field) const;
    // The value as the grid writes it (see GridColumn::displayFormat).
    QString displayText(int sourceRow, int field) const;

    // Background of a row, asked for every cell drawn; an invalid colour means the default.
    void setRowColor(RowColor callback);
    QColor rowColor(int sourceRow) const;

    // --- QAbstractTableModel --------------------------------------------------------------
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // A value of a field changed (also through setData); sums of that field may differ.
    void valuesChanged(int field);

private:
    struct Column;
    void rebuildShown();
    // The filter's verdict on every source row.
    void applyFilter();
    void resolveAutoTypes();
    // Ends a reset begun by a load: types settled, no sort, the filter given (none unless given).
    void finishLoad(Predicate filter = {});
    const std::vector<int>& ranks(int field) const;
    static void rankTexts(const Column& column, const std::vector<char>& nulls);
    void invalidateField(int field);
    void indexFields(const QStringList& names, const QList<FieldType>& types);
    void refreshFormatters();

    std::vector<Column> fields_;
    QHash<QString, int> fieldByName_;           // lower-case name
    QHash<QString, FieldFormat> formats_;       // lower-case name, kept across reloads
    std::vector<FieldFormat> formatOf_;         // per field index
    std::vector<values::Formatter> formatters_; // per field index
    int rowCount_ = 0;
    Predicate filter_;
    std::vector<char> passes_; // per source row, when filtered
    QList<SortKey> sortKeys_;
    std::vector<int> order_;           // sorted source rows (all of them)
    std::vector<int> shown_;           // sorted source rows that pass the filter
    mutable std::vector<int> shownOf_; // source row -> shown row, built on demand
    mutable bool shownOfValid_ = false;
    mutable std::vector<double> sums_;
    mutable std::vector<char> sumValid_;
    RowColor rowColor_;
};

} // namespace grid
