#include "window/jobs/tcleartrashthread.h"

#include "cleanup/trashcleanup.h"
#include "cleanup/trashreport.h"
#include "window/data/tsvdm.h"

#include "db/dberror.h"

namespace quillon {

void TClearTrashThread::Execute(DbSession& session) {
    BeginFrame(startText());
    try {
        const TrashCounts counts = clearTrash(session.requireConnection());
        DialogMessage = trashReportMessage(counts);
        ShowInfoMessage();
    } catch (const std::exception& e) {
        // Rolled back already, its working tables with it.
        qWarning("%s", qUtf8Printable(trashErrorPrefix() + db::detailedMessage(e)));
        DialogMessage = trashErrorPrefix() + QString::fromUtf8(e.what());
        ShowErrorMessage();
    }
    StatusText = doneText();
    ShowStatusText();
    EndFrame();
}

} // namespace quillon
