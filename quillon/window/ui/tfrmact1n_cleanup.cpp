#include "window/jobs/tcleartrashthread.h"
#include "window/ui/tfrmact1n.h"

#include "grid/datagrid.h"

#include <QFrame>
#include <QProgressBar>
#include <QStatusBar>

namespace quillon {

// The clean-up of leftovers needs no reconciliation: the working tables are not touched, and
// the grid keeps what it shows.
void TfrmAct1N::ClearTrashBtnClick() {
    if (job_ || export_)
        return;
    StartJob(new TClearTrashThread(true, PBar1, BottomStatusBar, TopPanel, BottomPanel,
                                   SverkaDBGridEh, dataModule_, boxes_));
}

} // namespace quillon
