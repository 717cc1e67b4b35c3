#pragma once

#include "window/jobs/tbasethread.h"

#include "engine/resultset.h"
#include "engine/selectionparameters.h"

#include "grid/gridmodel.h"

#include <QMetaType>
#include <QSharedPointer>

namespace quillon {

// The result query qSF as the compare job fetched it at its end, or why it could not. Its
// rows are held column by column, as the grid holds them, so that the grid takes them over
// without a copy.
struct FetchedResult {
    bool opened = false; // false: the working tables do not exist, nothing was opened
    QString error;       // the failure's own text when fetching failed
    QStringList columns;
    grid::GridModel::ColumnValues values;
};
using FetchedResultPtr = QSharedPointer<FetchedResult>;

// On the database thread: the result of the session's engine read whole (opened), or the
// failure's text.
FetchedResultPtr fetchResult(DbSession& session);

// The job that forms the reconciliation: drops and re-creates the working tables, runs the
// selection batch with the window's choices as they were at the start, and fetches the
// result for FilterOnOff, all on the database thread.
class TCompareThread : public TBaseThread {
    Q_OBJECT
public:
    TCompareThread(bool CreateSuspended, QProgressBar* ProgressBar, QStatusBar* StatusBar,
                   QWidget* TopPanel, QWidget* BottomPanel, QWidget* Grid, TSVDM* DataModule,
                   widgets::MessageBoxes* Boxes, const SelectionParameters& Parameters);

    static QString startText() { return QStringLiteral("Идет выборка информации ..."); }
    static QString doneText() { return QStringLiteral("Выборка завершена"); }
    static QString errorPrefix() { return QStringLiteral("Ошибка при формировании выборки: "); }

signals:
    // On the main thread: the working tables exist now (the window's CrT).
    void TablesCreated();
    // On the main thread, last: the window applies its filter to the fetched result.
    void FilterOnOffRequested(FetchedResultPtr result);

protected:
    void Execute(DbSession& session) override;

private:
    SelectionParameters parameters_;
};

} // namespace quillon
