/*
 * Clears leftovers on the database thread inside the job frame: the counts go to an information
 * box and a failure to an error box, and in either case the done text and the unlock follow.
 */
#include "window/jobs/tcleartrashthread.h"

#include "cleanup/trashcleanup.h"
#include "cleanup/trashreport.h"
#include "window/data/tsvdm.h"

namespace quillon {

void TClearTrashThread::Execute(DbSession& session) {
    BeginFrame(startText());
    try {
        const TrashCounts counts = clearTrash(session.requireConnection());
        DialogMessage = trashReportMessage(counts);
        ShowInfoMessage();
    } catch (const std::exception& e) {
        // Rolled back already, its working tables with it.
        ShowFailure(trashErrorPrefix(), e);
    }
    StatusText = doneText();
    ShowStatusText();
    EndFrame();
}

} // namespace quillon
