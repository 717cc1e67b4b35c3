#include "tcomparethread.h"

#include "data/tsvdm.h"
#include "reconciliationengine.h"

#include "db/dberror.h"

TCompareThread::TCompareThread(bool CreateSuspended, QProgressBar* ProgressBar,
                               QStatusBar* StatusBar, QWidget* TopPanel, QWidget* BottomPanel,
                               QWidget* Grid, TSVDM* DataModule, widgets::MessageBoxes* Boxes,
                               const quillon::SelectionParameters& Parameters)
    : TBaseThread(CreateSuspended, ProgressBar, StatusBar, TopPanel, BottomPanel, Grid, DataModule,
                  Boxes),
      m_parameters(Parameters) {}

void TCompareThread::Execute(DbSession& session) {
    BeginFrame(startText());
    try {
        session.requireEngine().form(m_parameters, {},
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
