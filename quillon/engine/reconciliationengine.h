#pragma once

#include "engine/resultfilter.h"
#include "engine/resultset.h"
#include "engine/selectionparameters.h"

#include <QSqlDatabase>
#include <functional>

namespace db {
class Batch;
}

namespace quillon {

// Runs the data module's reconciliation commands on one connection: the working tables
// (qCrT, qDropT), the selection batch (qSFVib) and the result query (qSF). The working
// tables are temporary tables of the connection's session, so every call must come from the
// thread that opened the connection and use that one connection. Failures are db::DbError
// carrying the server's message.
class ReconciliationEngine {
public:
    explicit ReconciliationEngine(QSqlDatabase connection);

    const QSqlDatabase& connection() const { return connection_; }

    // Whether the working tables have been made on this connection (the window's CrT).
    bool tablesCreated() const { return tablesCreated_; }

    void createTables(); // qCrT; marks the tables made
    void dropTables();   // qDropT

    // Runs qSFVib alone on freshly made working tables (once per createTables: it indexes
    // them); `progress` is told (0, total) at its start and (done, total) after each statement.
    void runSelection(const SelectionParameters& parameters,
                      const std::function<void(int done, int total)>& progress = {});

    // The whole formation as the compare job does it: drop the tables if made, make them,
    // run the batch. A failing batch leaves the tables made, with what it had filled.
    // `tablesMade` is told once the fresh tables exist, before the batch runs.
    void form(const SelectionParameters& parameters,
              const std::function<void(int done, int total)>& progress = {},
              const std::function<void()>& tablesMade = {});

    // qSF fetched whole (empty before the tables are made), values normalised.
    ResultSet fetchResult() const;

    // qSF row by row in its order, for output that must not hold the whole set; `row` gets
    // normalised values in the order of resultColumns(). Rows failing `filter` are skipped.
    void readResult(ResultFilter filter, const std::function<void(const QVariantList&)>& row) const;

    // The batches as compiled in (qCrT, qDropT, qSFVib); db::DbError for an unknown name.
    static const db::Batch& batch(const QString& name);

private:
    QSqlDatabase connection_;
    bool tablesCreated_ = false;
};

} // namespace quillon
