// The grid's services of the reconciliation window: the pair "пометить все" / "отменить все",
// which ticks the rows of the filter's class in #tbSver3, and the export of the grid to Excel.
#include "window/ui/tfrmact1n.h"

#include "widgets/messageboxes.h"
#include "widgets/radiogroup.h"
#include "widgets/waitcursor.h"
#include "window/data/tsvdm.h"
#include "window/logic/markingpair.h"

#include "export/sheettable.h"
#include "grid/datagrid.h"
#include "portal/postingdate.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QSignalBlocker>

#include <exception>

namespace quillon {

namespace {

// One box of the pair changed its state (by the user or by the program).
void markAll(TfrmAct1N& w, bool markBox) {
    if (w.jobRunning() || w.exportRunning())
        return;
    QCheckBox* own = markBox ? w.CheckAllCB : w.UnCheckAllCB;
    QCheckBox* other = markBox ? w.UnCheckAllCB : w.CheckAllCB;
    const std::optional<MarkingStep> step =
        markingStep(markBox, own->isChecked(), other->isChecked(), w.CrT, w.FilterRG->itemIndex());
    if (!step)
        return;
    {
        // The other box takes its state quietly: its own handler would only run the same
        // statement once more and reload the grid twice.
        const QSignalBlocker quiet(other);
        other->setChecked(step->otherChecked);
    }
    try {
        w.dataModule()->call(
            [&step](DbSession& s) { markClass(s.connection, step->filter, step->tick); });
    } catch (const std::exception& e) {
        w.boxes()->applicationError(&w, QString::fromUtf8(e.what()));
        return;
    }
    // Reopened from #tbSver3: ticks made in the grid and not yet written back are gone.
    w.FilterOnOff();
}

QString askFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

void TfrmAct1N::CheckAllCBClick() {
    markAll(*this, true);
}

void TfrmAct1N::UnCheckAllCBClick() {
    markAll(*this, false);
}

void TfrmAct1N::ExcelExportBtnClick() {
    const QString file =
        excelQuestion_ ? excelQuestion_(*ExcelSaveDialog) : askFile(*ExcelSaveDialog);
    if (file.isEmpty())
        return;
    try {
        // All rows under the filter with the titles and the footer; by the extension, .xlsx or
        // the binary .xls. An existing file is replaced.
        const widgets::WaitCursor wait; // a large grid takes a while
        SverkaDBGridEh->exportToFile(file);
    } catch (const spreadsheet::ExportError& e) {
        boxes_->applicationError(this, e.message());
        return;
    }
    boxes_->show(this, widgets::MessageBoxes::Kind::Information, QString(),
                 QStringLiteral("Выгрузка в Excel завершена !!!"));
}

} // namespace quillon
