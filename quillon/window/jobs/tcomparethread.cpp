/*
 * Execute has the engine form its tables from the selection parameters and reports success or
 * failure in the status bar. When tables exist, it reads the whole result before unlocking the
 * window. fetchResult turns the engine's row callbacks into per-column value lists and turns a
 * failure into the result's error text. The result reaches the main thread by
 * FilterOnOffRequested, after EndFrame's hand-overs.
 */
#include "window/jobs/tcomparethread.h"

#include "engine/reconciliationengine.h"
#include "window/data/tsvdm.h"

namespace quillon {

FetchedResultPtr fetchResult(DbSession& session) {
    auto result = FetchedResultPtr::create();
    result->opened = true;
    try {
        const ReconciliationEngine& engine = session.requireEngine();
        result->columns = resultColumns();
        grid::GridModel::ColumnValues values(size_t(result->columns.size()));
        // Each row's cell i is appended to column i; for example, a row [a, b, c] adds a to
        // values[0], b to values[1] and c to values[2].
        engine.readResult(ResultFilter::All, [&values](const QVariantList& row) {
            for (size_t i = 0; i < values.size(); ++i)
                values[i].push_back(row.at(qsizetype(i)));
        });
        result->values = std::move(values);
    } catch (const std::exception& e) {
        // On failure the columns are cleared and the error text is filled, while opened stays
        // true.
        result->columns.clear();
        result->error = QString::fromUtf8(e.what());
    }
    return result;
}

TCompareThread::TCompareThread(bool CreateSuspended, QProgressBar* ProgressBar,
                               QStatusBar* StatusBar, QWidget* TopPanel, QWidget* BottomPanel,
                               QWidget* Grid, TSVDM* DataModule, widgets::MessageBoxes* Boxes,
                               const SelectionParameters& Parameters)
    : TBaseThread(CreateSuspended, ProgressBar, StatusBar, TopPanel, BottomPanel, Grid, DataModule,
                  Boxes),
      parameters_(Parameters) {}

void TCompareThread::Execute(DbSession& session) {
    BeginFrame(startText());
    try {
        session.requireEngine().form(parameters_, {},
                                     [this] { Synchronize([this] { emit TablesCreated(); }); });
        StatusText = doneText();
        ShowStatusText();
    } catch (const std::exception& e) {
        ShowFailure(errorPrefix(), e);
        // The status bar shows the same prefixed text as the error box.
        StatusText = DialogMessage;
        ShowStatusText();
    }
    // The result is fetched here, while the window is still locked, so that the main thread
    // does not wait for it.
    const FetchedResultPtr result = session.engine && session.engine->tablesCreated()
                                        ? fetchResult(session)
                                        : FetchedResultPtr::create();
    EndFrame();
    Synchronize([this, result] { emit FilterOnOffRequested(result); });
}

} // namespace quillon
