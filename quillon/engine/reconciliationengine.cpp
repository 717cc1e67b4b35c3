/*
 * Runs the reconciliation batches, loaded by name from a compiled-in resource folder, on one
 * connection, and reads the result query back. form drops the working tables only if this object
 * made them, recreates them, reports that, and then runs the selection. readResult streams qSF
 * rows: it maps each result column to the reader's column by name, normalises the values and
 * passes on the rows the filter keeps. fetchResult collects every row into a ResultSet.
 */
#include "engine/reconciliationengine.h"

#include "db/batch.h"
#include "db/rowreader.h"
#include "db/sqltexts.h"

namespace quillon {

namespace {

// The ":/" prefix points into the Qt resource system, so the SQL texts ship inside the binary.
QString sqlFolder() {
    return QStringLiteral(":/quillon/sql");
}

} // namespace

ReconciliationEngine::ReconciliationEngine(QSqlDatabase connection)
    : connection_(std::move(connection)) {}

const db::Batch& ReconciliationEngine::batch(const QString& name) {
    return db::sqlBatch(sqlFolder(), name);
}

void ReconciliationEngine::createTables() {
    batch(QStringLiteral("qCrT")).run(connection_);
    // The flag is set only after qCrT returns. If the batch throws, it stays false.
    tablesCreated_ = true;
}

void ReconciliationEngine::dropTables() {
    batch(QStringLiteral("qDropT")).run(connection_);
}

void ReconciliationEngine::runSelection(const SelectionParameters& parameters,
                                        const std::function<void(int, int)>& progress) {
    QVariantMap values = parameters.toBatchParameters();
    batch(QStringLiteral("qSFVib")).run(connection_, values, progress);
}

void ReconciliationEngine::form(const SelectionParameters& parameters,
                                const std::function<void(int, int)>& progress,
                                const std::function<void()>& tablesMade) {
    // Only tables this object created are dropped; on a first call there is nothing to drop.
    if (tablesCreated_)
        dropTables();
    createTables();
    if (tablesMade)
        tablesMade();
    runSelection(parameters, progress);
}

void ReconciliationEngine::readResult(ResultFilter filter,
                                      const std::function<void(const QVariantList&)>& row) const {
    // Before createTables there is no working table to query, so no row is delivered and
    // fetchResult returns just the column names.
    if (!tablesCreated_)
        return;
    db::RowReader reader(connection_, db::sqlText(sqlFolder(), QStringLiteral("qSF")));
    const QStringList& columns = resultColumns();
    QList<ColumnKind> kinds;
    QList<int> fields;
    for (const QString& c : columns) {
        kinds << resultColumnKind(c);
        // indexOf gives -1 for a result column the query lacks; such a column gets the normalised
        // empty `missing` cell in every row.
        fields << int(reader.columns().indexOf(c));
    }
    const int ras = int(columns.indexOf(QStringLiteral("RasBezNDS")));
    const int rasNds = int(columns.indexOf(QStringLiteral("RasNDS")));
    QVariantList values;
    // One buffer is reused for every row, so `row` must copy what it keeps; fetchResult does so
    // when it appends.
    values.resize(columns.size());
    const db::Cell missing;
    while (reader.next()) {
        for (int i = 0; i < columns.size(); ++i)
            values[i] =
                normaliseResultCell(kinds[i], fields[i] < 0 ? missing : reader.cell(fields[i]));
        if (passesFilter(filter, values[ras], values[rasNds]))
            row(values);
    }
}

ResultSet ReconciliationEngine::fetchResult() const {
    ResultSet set;
    set.columns = resultColumns();
    readResult(ResultFilter::All, [&](const QVariantList& values) { set.rows << values; });
    return set;
}

} // namespace quillon
