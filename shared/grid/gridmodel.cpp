/*
 * A column-wise table model: each field keeps a name, a type and a vector of values converted to
 * that type, indexed by source row. Every load (setRows, swapRows, loadFromQuery) resets the model
 * and ends in finishLoad. finishLoad settles Auto types, evaluates the filter into passes_, and
 * rebuilds order_ (source rows in sort order) and shown_ (the sorted rows that pass). Views see
 * only shown_; sourceRow and shownRow translate between the two numberings, the latter through a
 * lazily rebuilt inverse. Sort ranks and per-field sums are caches, dropped by invalidateField or
 * by any rebuild of shown_.
 */
#include "grid/gridmodel.h"

#include "export/valuetypes.h"
#include "grid/fieldvalues.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace grid {

struct GridModel::Column {
    QString name;
    FieldType type = FieldType::Auto;
    // One entry per source row, converted to `type`; its length is kept equal to rowCount_.
    std::vector<QVariant> values;
    // Rank of each row's value among the column's values (equal values share a rank,
    // nulls rank lowest); built on the first sort by this column, dropped on a change.
    mutable std::vector<int> ranks;
    // The highest rank in `ranks`, which sizes the counting sort's buckets.
    mutable int maxRank = 0;
    mutable bool ranksValid = false;
};

namespace {

// A static null lets value() return a const reference even for an out-of-range row or field.
const QVariant& nullValue() {
    static const QVariant null;
    return null;
}

// Anything not recognised stays Auto and is settled later from the data by resolveAutoTypes.
FieldType typeOfSqlField(const QSqlField& field) {
    const int id = field.metaType().id();
    if (spreadsheet::isIntegerType(id))
        return FieldType::Integer;
    if (spreadsheet::isFloatType(id))
        return FieldType::Number;
    switch (id) {
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::Bool:
        return FieldType::Boolean;
    default:
        return FieldType::Auto; // texts may hold ISO dates (SQLite) or typed values
    }
}

// Stable counting sort of `order` by a rank per source row.
void sortByRank(std::vector<int>& order, const std::vector<int>& ranks, int maxRank,
                bool descending) {
    // Slot r+1 counts rank r, so after the prefix sum counts[r] is the first output slot for rank
    // r. Example with ranks 2,0,2 for rows 0,1,2 and maxRank 2: counts go [0,1,0,2], then
    // [0,1,1,3], and the result is rows 1,0,2.
    std::vector<int> counts(size_t(maxRank) + 2, 0);
    for (int row : order) {
        // Flipping the rank lets the same ascending pass produce descending order while ties keep
        // their previous order.
        const int r = descending ? maxRank - ranks[size_t(row)] : ranks[size_t(row)];
        ++counts[size_t(r) + 1];
    }
    std::partial_sum(counts.begin(), counts.end(), counts.begin());
    std::vector<int> sorted(order.size());
    for (int row : order) {
        const int r = descending ? maxRank - ranks[size_t(row)] : ranks[size_t(row)];
        sorted[size_t(counts[size_t(r)]++)] = row;
    }
    order.swap(sorted);
}

} // namespace

const QVariant& RowView::value(int field) const {
    return model_->value(row_, field);
}

QVariant RowView::value(const QString& fieldName) const {
    return model_->value(row_, model_->fieldIndex(fieldName));
}

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

// Drops all rows, the filter and the sort. Formats set earlier by name are kept and are reattached
// by indexFields.
void GridModel::setFields(const QStringList& names, const QList<FieldType>& types) {
    beginResetModel();
    indexFields(names, types);
    rowCount_ = 0;
    filter_ = {};
    passes_.clear();
    sortKeys_.clear();
    rebuildShown();
    endResetModel();
}

void GridModel::setRows(const QList<QVariantList>& rows) {
    beginResetModel();
    rowCount_ = int(rows.size());
    for (size_t f = 0; f < fields_.size(); ++f) {
        Column& c = fields_[f];
        // Missing trailing cells of a short row stay null, and cells beyond the field count are
        // ignored.
        c.values.assign(size_t(rowCount_), QVariant());
        c.ranksValid = false;
        for (int r = 0; r < rowCount_; ++r) {
            const QVariantList& row = rows.at(r);
            if (int(f) < row.size())
                c.values[size_t(r)] = values::convert(row.at(int(f)), c.type);
        }
    }
    finishLoad();
}

void GridModel::swapRows(ColumnValues& values, Predicate filter) {
    beginResetModel();
    // The row count comes from the first column; other columns are padded with nulls or cut to it.
    // The previous values are handed back to the caller in `values` by swapping.
    const size_t rows = values.empty() ? 0 : values.front().size();
    ColumnValues before(fields_.size());
    for (size_t f = 0; f < fields_.size(); ++f) {
        Column& c = fields_[f];
        before[f].swap(c.values);
        if (f < values.size())
            c.values.swap(values[f]);
        c.values.resize(rows);
        c.ranksValid = false;
        // Values already in the field's type are kept; others are converted.
        for (QVariant& v : c.values)
            if (!values::isConverted(v, c.type))
                v = values::convert(v, c.type);
    }
    values.swap(before);
    rowCount_ = int(rows);
    finishLoad(std::move(filter));
}

// Type hints match field names without regard to case and override the type taken from the query's
// metadata.
void GridModel::loadFromQuery(QSqlQuery& query, const QHash<QString, FieldType>& typeHints) {
    QHash<QString, FieldType> hints;
    for (auto it = typeHints.begin(); it != typeHints.end(); ++it)
        hints.insert(it.key().toLower(), it.value());
    const QSqlRecord record = query.record();
    QStringList names;
    QList<FieldType> types;
    for (int i = 0; i < record.count(); ++i) {
        names << record.fieldName(i);
        types << hints.value(record.fieldName(i).toLower(), typeOfSqlField(record.field(i)));
    }
    beginResetModel();
    indexFields(names, types);
    rowCount_ = 0;
    if (query.isActive() && query.isSelect()) {
        // A query that has already been stepped is rewound so that reading starts from the first
        // row.
        if (query.at() != QSql::BeforeFirstRow)
            query.seek(QSql::BeforeFirstRow);
        while (query.next()) {
            for (size_t f = 0; f < fields_.size(); ++f) {
                Column& c = fields_[f];
                // Values are read by position, so field f is the query's column f.
                c.values.push_back(values::convert(query.value(int(f)), c.type));
            }
            ++rowCount_;
        }
    }
    finishLoad();
}

// Runs between the caller's beginResetModel and the endResetModel here. Types are resolved before
// the filter runs, so predicates see converted values.
void GridModel::finishLoad(Predicate filter) {
    // A new set of rows starts unsorted, under the filter given (none unless given).
    resolveAutoTypes();
    filter_ = std::move(filter);
    applyFilter();
    sortKeys_.clear();
    rebuildShown();
    endResetModel();
}

void GridModel::clear() {
    setFields({});
}

// Formats are looked up by lower-case name in formats_, which outlives field changes. Sums are
// cleared because field indexes change.
void GridModel::indexFields(const QStringList& names, const QList<FieldType>& types) {
    fields_.clear();
    fieldByName_.clear();
    fields_.resize(size_t(names.size()));
    formatOf_.assign(size_t(names.size()), FieldFormat());
    for (int i = 0; i < names.size(); ++i) {
        fields_[size_t(i)].name = names.at(i);
        fields_[size_t(i)].type = i < types.size() ? types.at(i) : FieldType::Auto;
        fieldByName_.insert(names.at(i).toLower(), i);
        formatOf_[size_t(i)] = formats_.value(names.at(i).toLower());
    }
    refreshFormatters();
    sums_.clear();
    sumValid_.clear();
}

// Each Auto field gets a type detected from its values, and all its values are converted again.
// Formatters are rebuilt because they depend on the type.
void GridModel::resolveAutoTypes() {
    for (Column& c : fields_) {
        if (c.type != FieldType::Auto)
            continue;
        c.type = values::detect(c.values);
        for (QVariant& v : c.values)
            v = values::convert(v, c.type);
    }
    refreshFormatters();
}

void GridModel::refreshFormatters() {
    formatters_.clear();
    for (size_t f = 0; f < fields_.size(); ++f)
        formatters_.emplace_back(fields_[f].type, formatOf_[f].displayFormat);
}

int GridModel::fieldCount() const {
    return int(fields_.size());
}

QString GridModel::fieldName(int field) const {
    return field >= 0 && field < fieldCount() ? fields_[size_t(field)].name : QString();
}

// Names compare case-sensitively here, unlike fieldIndex; a missing type counts as Auto, as in
// indexFields.
bool GridModel::hasFields(const QStringList& names, const QList<FieldType>& types) const {
    if (names.size() != fieldCount())
        return false;
    for (int i = 0; i < names.size(); ++i)
        if (fields_[size_t(i)].name != names.at(i) ||
            fields_[size_t(i)].type != (i < types.size() ? types.at(i) : FieldType::Auto))
            return false;
    return true;
}

int GridModel::fieldIndex(const QString& name) const {
    // Case-insensitive; unknown names give -1.
    return fieldByName_.value(name.toLower(), -1);
}

FieldType GridModel::fieldType(int field) const {
    return field >= 0 && field < fieldCount() ? fields_[size_t(field)].type : FieldType::Text;
}

// The format is stored by name, so it also applies to a field of that name loaded later. A field
// that is already known gets its formatter rebuilt and every shown cell of its column refreshed.
void GridModel::setFieldFormat(const QString& fieldName, const FieldFormat& format) {
    formats_.insert(fieldName.toLower(), format);
    const int field = fieldIndex(fieldName);
    if (field >= 0) {
        formatOf_[size_t(field)] = format;
        formatters_[size_t(field)] =
            values::Formatter(fields_[size_t(field)].type, format.displayFormat);
    }
    if (field >= 0 && !shown_.empty())
        emit dataChanged(index(0, field), index(int(shown_.size()) - 1, field));
}

GridModel::FieldFormat GridModel::fieldFormat(int field) const {
    return field >= 0 && size_t(field) < formatOf_.size() ? formatOf_[size_t(field)]
                                                          : FieldFormat();
}

const QVariant& GridModel::value(int sourceRow, int field) const {
    if (field < 0 || field >= fieldCount() || sourceRow < 0 || sourceRow >= rowCount_)
        return nullValue();
    return fields_[size_t(field)].values[size_t(sourceRow)];
}

// The value is converted to the field's type first. Nothing is stored or signalled when the old
// and new values are both null or are equal. The shown order and filter are not recomputed, so an
// edited row keeps its place until the next sort or filter.
void GridModel::setValue(int sourceRow, int field, const QVariant& value) {
    if (field < 0 || field >= fieldCount() || sourceRow < 0 || sourceRow >= rowCount_)
        return;
    Column& c = fields_[size_t(field)];
    const QVariant converted = values::convert(value, c.type);
    QVariant& slot = c.values[size_t(sourceRow)];
    if (spreadsheet::isNullValue(slot) == spreadsheet::isNullValue(converted) &&
        (spreadsheet::isNullValue(slot) || slot == converted))
        return;
    slot = converted;
    invalidateField(field);
    const int row = shownRow(sourceRow);
    // The whole row: a row colour may depend on this value.
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit valuesChanged(field);
}

// The new row goes to the end of order_ and, if it passes, to the end of shown_, whatever the
// sort. passes_ grows only when a filter is set, because an empty passes_ means every row passes.
// Returns the new source row.
int GridModel::appendRow(const QVariantList& rowValues) {
    const int source = rowCount_;
    for (size_t f = 0; f < fields_.size(); ++f) {
        Column& c = fields_[f];
        c.values.push_back(int(f) < rowValues.size() ? values::convert(rowValues.at(int(f)), c.type)
                                                     : QVariant());
        c.ranksValid = false;
    }
    ++rowCount_;
    order_.push_back(source);
    bool passes = true;
    if (filter_) {
        passes = filter_(RowView(*this, source));
        passes_.push_back(passes ? 1 : 0);
    }
    if (passes) {
        const int row = int(shown_.size());
        beginInsertRows({}, row, row);
        shown_.push_back(source);
        shownOfValid_ = false;
        endInsertRows();
    } else {
        shownOfValid_ = false;
    }
    // Every field gained a value, so every sum is dropped.
    sumValid_.assign(fields_.size(), 0);
    for (int f = 0; f < fieldCount(); ++f)
        emit valuesChanged(f);
    return source;
}

void GridModel::invalidateField(int field) {
    fields_[size_t(field)].ranksValid = false;
    if (size_t(field) < sumValid_.size())
        sumValid_[size_t(field)] = 0;
}

// Refilters all rows but keeps the current order_, so the sort survives; only shown_ and the
// caches built on it change.
void GridModel::setFilter(Predicate predicate) {
    beginResetModel();
    filter_ = std::move(predicate);
    applyFilter();
    shown_.clear();
    for (int r : order_)
        if (passes_.empty() || passes_[size_t(r)])
            shown_.push_back(r);
    shownOfValid_ = false;
    sumValid_.assign(fields_.size(), 0);
    endResetModel();
}

// An empty passes_ stands for "no filter"; otherwise it holds 1 or 0 per source row.
void GridModel::applyFilter() {
    passes_.clear();
    if (!filter_)
        return;
    passes_.resize(size_t(rowCount_));
    for (int r = 0; r < rowCount_; ++r)
        passes_[size_t(r)] = filter_(RowView(*this, r)) ? 1 : 0;
}

// Keys naming unknown fields are dropped. Persistent indexes are carried through their source
// rows, so selections and the current cell follow their rows into the new order.
void GridModel::setSort(const QList<SortKey>& keys) {
    QList<SortKey> valid;
    for (const SortKey& k : keys)
        if (k.field >= 0 && k.field < fieldCount())
            valid << k;
    const QModelIndexList persistent = persistentIndexList();
    std::vector<int> persistentSource(size_t(persistent.size()));
    for (int i = 0; i < persistent.size(); ++i)
        persistentSource[size_t(i)] = sourceRow(persistent.at(i).row());
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    sortKeys_ = valid;
    rebuildShown();
    QModelIndexList to;
    to.reserve(persistent.size());
    for (int i = 0; i < persistent.size(); ++i) {
        const int row = shownRow(persistentSource[size_t(i)]);
        // A row the filter hides has no shown position and gets an invalid index.
        to << (row < 0 ? QModelIndex() : index(row, persistent.at(i).column()));
    }
    changePersistentIndexList(persistent, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Reads text such as "Name, Amount desc": comma-separated entries, each a field name plus an
// optional ASC or DESC in any case. An unknown field, a third word or any other direction sets ok
// to false and returns no keys. Empty entries are skipped, so an empty text gives no keys with ok
// true.
QList<SortKey> GridModel::parseSortText(const QString& text, bool* ok) const {
    QList<SortKey> keys;
    *ok = true;
    const QStringList entries = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        const QStringList words = entry.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        SortKey key;
        key.field = fieldIndex(words.at(0));
        if (key.field < 0 || words.size() > 2) {
            *ok = false;
            return {};
        }
        if (words.size() == 2) {
            const QString dir = words.at(1).toUpper();
            if (dir == QLatin1String("DESC"))
                key.order = Qt::DescendingOrder;
            else if (dir != QLatin1String("ASC")) {
                *ok = false;
                return {};
            }
        }
        keys << key;
    }
    return keys;
}

bool GridModel::setSortText(const QString& text) {
    bool ok = false;
    const QList<SortKey> keys = parseSortText(text, &ok);
    // An invalid text leaves the current sort unchanged.
    if (ok)
        setSort(keys);
    return ok;
}

// Example with keys Name, then Amount DESC: rows are first sorted by Amount descending, then
// stably by Name, so rows with equal names stay in descending amount order.
void GridModel::rebuildShown() {
    order_.resize(size_t(rowCount_));
    std::iota(order_.begin(), order_.end(), 0);
    // Least significant key first: each stable pass keeps the order of the later keys.
    for (auto it = sortKeys_.crbegin(); it != sortKeys_.crend(); ++it) {
        const std::vector<int>& r = ranks(it->field);
        sortByRank(order_, r, fields_[size_t(it->field)].maxRank, it->order == Qt::DescendingOrder);
    }
    shown_.clear();
    shown_.reserve(order_.size());
    for (int r : order_)
        if (passes_.empty() || passes_[size_t(r)])
            shown_.push_back(r);
    shownOfValid_ = false;
    // Sums cover shown rows only, so they are dropped whenever shown_ is rebuilt.
    sumValid_.assign(fields_.size(), 0);
}

// Texts rank without regard to case. The texts are sorted eight case-folded characters at
// a time, packed into two integers: rows equal so far are sorted again by the next eight.
// Comparing packed integers of a contiguous array is many times faster than comparing
// the texts themselves, also when many texts share a long beginning ("ООО ...").
void GridModel::rankTexts(const Column& c, const std::vector<char>& nulls) {
    const size_t n = nulls.size();
    struct Key {
        quint64 head = 0, next = 0;
        int row = 0;
    };
    std::vector<QString> texts(n); // shared copies: no text is copied
    std::vector<Key> keys;
    keys.reserve(n);
    // Null rows get no key and keep rank 0.
    for (size_t i = 0; i < n; ++i) {
        if (nulls[i])
            continue;
        texts[i] = c.values[i].toString();
        keys.push_back(Key{0, 0, int(i)});
    }
    // Characters offset..offset+7 of the text, case-folded, fill head (first four) and next (last
    // four) at 16 bits each from the high end, padded with 0 past the end. Comparing (head, next)
    // therefore orders like those eight UTF-16 units, and a text sorts before a longer one that
    // begins with it.
    auto pack = [&](Key& k, qsizetype offset) {
        const QString& f = texts[size_t(k.row)];
        const char16_t* data = reinterpret_cast<const char16_t*>(f.constData());
        const qsizetype size = f.size();
        k.head = k.next = 0;
        for (int j = 0; j < 8; ++j) {
            const qsizetype at = offset + j;
            const quint64 ch = at < size ? quint64(QChar::toCaseFolded(data[at])) : 0;
            (j < 4 ? k.head : k.next) |= ch << (48 - 16 * (j % 4));
        }
    };
    auto sameChunk = [](const Key& a, const Key& b) {
        return a.head == b.head && a.next == b.next;
    };
    struct Run {
        size_t begin, end;
        qsizetype offset;
    };
    // A stack of key ranges still to be sorted, each with the text offset to compare at; it starts
    // with all keys at offset 0.
    std::vector<Run> runs{{0, keys.size(), 0}};
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        for (size_t i = run.begin; i < run.end; ++i)
            pack(keys[i], run.offset);
        std::sort(keys.begin() + qsizetype(run.begin), keys.begin() + qsizetype(run.end),
                  [](const Key& a, const Key& b) {
                      return a.head != b.head ? a.head < b.head : a.next < b.next;
                  });
        // Rows still equal, some of them longer than what was compared: on to the next chunk.
        for (size_t i = run.begin; i < run.end;) {
            size_t j = i + 1;
            // A group with equal chunks goes on only if one of its texts runs past these eight
            // characters. Example: "ab" and "AB" pack alike and both end, so no new run is made.
            // "Alpha Beta Gamma" and "alpha beta delta" match in the first chunk and are compared
            // again at offset 8.
            bool longer = texts[size_t(keys[i].row)].size() > run.offset + 8;
            while (j < run.end && sameChunk(keys[j], keys[i])) {
                longer = longer || texts[size_t(keys[j].row)].size() > run.offset + 8;
                ++j;
            }
            if (j - i > 1 && longer)
                runs.push_back({i, j, run.offset + 8});
            i = j;
        }
    }
    // Rank 0 is the nulls'; texts equal without case share a rank.
    c.ranks.assign(n, 0);
    int rank = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        // The rank rises only when the whole text differs from the previous one without regard to
        // case.
        if (i == 0 || texts[size_t(keys[i].row)].compare(texts[size_t(keys[i - 1].row)],
                                                         Qt::CaseInsensitive) != 0)
            ++rank;
        c.ranks[size_t(keys[i].row)] = rank;
    }
    // maxRank is the number of distinct non-null texts.
    c.maxRank = rank;
}

// Returns the cached ranks while they are valid and match the row count; otherwise it rebuilds
// them. Nulls sort first and share the lowest rank, and equal values share a rank, giving the
// dense small integers the counting sort needs.
const std::vector<int>& GridModel::ranks(int field) const {
    const Column& c = fields_[size_t(field)];
    if (c.ranksValid && c.ranks.size() == size_t(rowCount_))
        return c.ranks;
    const size_t n = size_t(rowCount_);
    std::vector<int> idx(n);
    std::iota(idx.begin(), idx.end(), 0);
    std::vector<char> nulls(n);
    for (size_t i = 0; i < n; ++i)
        nulls[i] = spreadsheet::isNullValue(c.values[i]) ? 1 : 0;

    auto assign = [&](auto less) {
        std::sort(idx.begin(), idx.end(), [&](int a, int b) {
            if (nulls[size_t(a)] != nulls[size_t(b)])
                return nulls[size_t(a)] > nulls[size_t(b)];
            if (nulls[size_t(a)])
                return false;
            return less(a, b);
        });
        c.ranks.assign(n, 0);
        int rank = 0;
        for (size_t i = 0; i < n; ++i) {
            if (i > 0) {
                const int p = idx[i - 1], q = idx[i];
                // idx is sorted, so a pair differs exactly when the earlier value is less. Example
                // with values 5, null, 3, 5: the order is null, 3, 5, 5, so row 1 gets rank 0, row
                // 2 rank 1, rows 0 and 3 rank 2, and maxRank is 2.
                const bool differ =
                    nulls[size_t(p)] != nulls[size_t(q)] || (!nulls[size_t(q)] && less(p, q));
                if (differ)
                    ++rank;
            }
            c.ranks[size_t(idx[i])] = rank;
        }
        c.maxRank = rank;
    };

    switch (c.type) {
    case FieldType::Integer: {
        std::vector<qint64> keys(n);
        for (size_t i = 0; i < n; ++i)
            keys[i] = c.values[i].toLongLong();
        assign([&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
        break;
    }
    case FieldType::Number:
    case FieldType::Boolean:
    case FieldType::Date:
    case FieldType::DateTime: {
        // Booleans, dates and date-times rank as doubles: true above false, dates by Julian day,
        // date-times by milliseconds since the epoch. Null entries keep 0 but never reach the
        // comparison.
        std::vector<double> keys(n);
        for (size_t i = 0; i < n; ++i) {
            const QVariant& v = c.values[i];
            if (nulls[i])
                continue;
            if (c.type == FieldType::Date)
                keys[i] = double(v.toDate().toJulianDay());
            else if (c.type == FieldType::DateTime)
                keys[i] = double(v.toDateTime().toMSecsSinceEpoch());
            else
                keys[i] = v.toDouble();
        }
        assign([&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
        break;
    }
    // Text, and any type not listed above, ranks as case-insensitive text.
    default:
        rankTexts(c, nulls);
        break;
    }
    c.ranksValid = true;
    return c.ranks;
}

int GridModel::sourceRow(int shownRow) const {
    return shownRow >= 0 && size_t(shownRow) < shown_.size() ? shown_[size_t(shownRow)] : -1;
}

// Hidden rows give -1. The inverse of shown_ is rebuilt on the first lookup after shown_ has
// changed.
int GridModel::shownRow(int sourceRow) const {
    if (sourceRow < 0 || sourceRow >= rowCount_)
        return -1;
    if (!shownOfValid_ || shownOf_.size() != size_t(rowCount_)) {
        shownOf_.assign(size_t(rowCount_), -1);
        for (size_t i = 0; i < shown_.size(); ++i)
            shownOf_[size_t(shown_[i])] = int(i);
        shownOfValid_ = true;
    }
    return shownOf_[size_t(sourceRow)];
}

// Adds the shown rows' values only, skipping nulls. The cache vectors are resized whenever the
// field count no longer matches.
double GridModel::sum(int field) const {
    if (field < 0 || field >= fieldCount())
        return 0.0;
    if (sums_.size() != fields_.size() || sumValid_.size() != fields_.size()) {
        sums_.assign(fields_.size(), 0.0);
        sumValid_.assign(fields_.size(), 0);
    }
    if (sumValid_[size_t(field)])
        return sums_[size_t(field)];
    // Compensated summation: many two-place amounts add up without drifting off by cents.
    double total = 0.0, compensation = 0.0;
    const Column& c = fields_[size_t(field)];
    for (int r : shown_) {
        const QVariant& v = c.values[size_t(r)];
        if (spreadsheet::isNullValue(v))
            continue;
        const double x = v.typeId() == QMetaType::Double
                             ? *static_cast<const double*>(v.constData())
                             : v.toDouble();
        const double t = total + x;
        // Each step recovers the rounding error of total + x, taking it from whichever operand is
        // larger in magnitude, and collects it in compensation, which is added once at the end.
        if (std::abs(total) >= std::abs(x))
            compensation += (total - t) + x;
        else
            compensation += (x - t) + total;
        total = t;
    }
    sums_[size_t(field)] = total + compensation;
    sumValid_[size_t(field)] = 1;
    return sums_[size_t(field)];
}

QString GridModel::displayText(int sourceRow, int field) const {
    if (field < 0 || size_t(field) >= formatters_.size())
        return {};
    // The field's formatter, built from its type and display format, turns the value into text.
    return formatters_[size_t(field)](value(sourceRow, field));
}

void GridModel::setRowColor(RowColor callback) {
    rowColor_ = std::move(callback);
    // Only the background role is refreshed, on every shown cell.
    if (!shown_.empty())
        emit dataChanged(index(0, 0), index(int(shown_.size()) - 1, columnCount() - 1),
                         {Qt::BackgroundRole});
}

QColor GridModel::rowColor(int sourceRow) const {
    if (!rowColor_ || sourceRow < 0 || sourceRow >= rowCount_)
        return {};
    return rowColor_(RowView(*this, sourceRow));
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shown_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : fieldCount();
}

// A check-box field shows no text, only a check state from the value's truth. Alignment comes from
// the format when one is set; otherwise check boxes are centred, numbers right-aligned and
// everything else left-aligned, always centred vertically.
QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int source = sourceRow(index.row());
    const int field = index.column();
    if (source < 0 || field < 0 || field >= fieldCount())
        return {};
    const FieldFormat format = fieldFormat(field);
    switch (role) {
    case Qt::DisplayRole:
        return format.checkBox ? QVariant() : QVariant(displayText(source, field));
    case Qt::EditRole:
        return value(source, field);
    case Qt::CheckStateRole:
        if (!format.checkBox)
            return {};
        return value(source, field).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        if (format.alignment != Qt::Alignment{})
            return QVariant::fromValue(format.alignment | Qt::AlignVCenter);
        if (format.checkBox)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        const FieldType t = fieldType(field);
        const bool number = t == FieldType::Number || t == FieldType::Integer;
        return QVariant::fromValue(
            Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    case Qt::BackgroundRole: {
        const QColor color = rowColor(source);
        return color.isValid() ? QVariant(color) : QVariant();
    }
    default:
        return {};
    }
}

// Only editable or checkable cells accept data, and a check state is stored as a bool. The result
// is true even when setValue found nothing to change.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const int source = sourceRow(index.row());
    if (source < 0)
        return false;
    if (role == Qt::CheckStateRole)
        setValue(source, index.column(), value.toInt() == Qt::Checked);
    else if (role == Qt::EditRole)
        setValue(source, index.column(), value);
    else
        return false;
    return true;
}

// An editable check-box field becomes user-checkable rather than editable; GridDelegate toggles
// only user-checkable tick boxes, and it does so without an editor.
Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const FieldFormat format = fieldFormat(index.column());
    if (format.editable)
        f |= format.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Horizontal headers show the raw field name; vertical headers and other roles give nothing.
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
        return fieldName(section);
    return {};
}

} // namespace grid
