#include "window/jobs/tcomparethread.h"

#include "engine/reconciliationengine.h"
#include "window/data/tsvdm.h"

#include "db/dberror.h"

namespace quillon {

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
        qWarning("%s", qUtf8Printable(errorPrefix() + db::detailedMessage(e)));
        DialogMessage = errorPrefix() + QString::fromUtf8(e.what());
        ShowErrorMessage();
        StatusText = DialogMessage;
        ShowStatusText();
    }
    // The result is fetched here, while the window is still locked, so that the main thread
    // does not wait for it.
    auto result = QSharedPointer<FetchedResult>::create();
    if (session.engine && session.engine->tablesCreated()) {
        result->opened = true;
        try {
            result->rows = session.engine->fetchResult();
        } catch (const std::exception& e) {
            result->error = QString::fromUtf8(e.what());
        }
    }
    EndFrame();
    Synchronize([this, result] { emit FilterOnOffRequested(result); });
}

} // namespace quillon
