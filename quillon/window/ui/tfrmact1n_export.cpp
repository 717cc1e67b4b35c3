// The export for the portal and its protocol: the window's part. The rules live in the export
// layer (portal/); the window collects the grid's ticks, shows progress, asks for the posting
// date and shows the messages.
//
// Threads: every statement and every file operation of the export runs on the database
// thread, in two posted pieces (the write-back, the list and the files; then the one
// transaction), so that the window stays painted and PBar1 advances while the files move. The
// database thread hands each step back by a queued call and never waits for the main thread.
// The main thread waits for the database thread only in short calls (the posting directory,
// the closed-month test) made while nothing of the export is queued there. So no thread ever
// waits for one that waits for it.
#include "window/ui/tfrmact1n.h"

#include "widgets/datepicker.h"
#include "widgets/messageboxes.h"
#include "widgets/radiogroup.h"
#include "window/data/tsvdm.h"
#include "window/logic/act1nrules.h"
#include "window/ui/tfrmdatespr.h"

#include "engine/reconciliationengine.h"
#include "files/fileoperations.h"
#include "grid/datagrid.h"
#include "portal/portalexport.h"
#include "portal/postingdate.h"
#include "portal/protocolfile.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include <atomic>
#include <exception>

namespace quillon {

// One export as the window runs it: the export and the files it moves, shared with the
// database thread, which alone touches them while one of its pieces runs.
struct ExportRun {
    ExportRun(ResultFilter filter, InvoiceFolders folders, std::shared_ptr<FileOperations> files)
        : files(std::move(files)), run(filter, std::move(folders), *this->files) {}
    std::shared_ptr<FileOperations> files;
    PortalExport run;
    int listed = 0;                // rows of the invoice list
    std::atomic<bool> stop{false}; // the window is going: move no further file
};

namespace {

const QString kExportError = QStringLiteral("Ошибка при выгрузке: ");

} // namespace

void TfrmAct1N::setFileOperations(std::shared_ptr<FileOperations> files) {
    files_ = std::move(files);
}

void TfrmAct1N::HandOver(std::function<void()> work) {
    // Dropped, not run, when the window is gone by then.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void TfrmAct1N::LockForExport(bool locked) {
    SverkaDBGridEh->setEnabled(!locked);
    BottomPanel->setEnabled(!locked);
}

void TfrmAct1N::CompleteSverkaBtnClick() {
    // Nothing before the first formation, and never beside a formation or another export.
    if (!CrT || export_ || job_)
        return;
    const int item = FilterRG->itemIndex();
    if (!markingShownFor(item))
        return;
    TopPanel->setEnabled(false);
    if (!files_)
        files_ = std::make_shared<files::DiskFiles>();
    auto run = std::make_shared<ExportRun>(resultFilterFor(item),
                                           InvoiceFolders{Path, Path3, PathMove}, files_);
    export_ = run;

    // The grid's ticks of the rows shown under the filter, written back on the database thread.
    const grid::GridModel* model = SverkaDBGridEh->model();
    const int id1 = model->fieldIndex(QStringLiteral("Id1"));
    const int ch = model->fieldIndex(QStringLiteral("ch"));
    const int nsf = model->fieldIndex(QStringLiteral("NSF"));
    QList<RowTick> ticks;
    if (id1 >= 0 && ch >= 0 && nsf >= 0)
        for (int shown = 0; shown < model->shownRowCount(); ++shown) {
            const int row = model->sourceRow(shown);
            if (run->run.writesBack(!model->value(row, nsf).isNull()))
                ticks.append({model->value(row, id1).toInt(), model->value(row, ch).toBool()});
        }

    PBar1->setValue(0);
    LockForExport(true);
    dataModule_->post([this, run, ticks](DbSession& session) {
        try {
            session.requireEngine();
            run->run.writeBackTicks(session.connection, ticks);
            const QStringList invoices = run->run.selectInvoices(session.connection);
            run->listed = int(invoices.size());
            HandOver([this, n = run->listed] { ExportListed(n); });
            for (const QString& number : invoices) {
                if (run->stop)
                    return;
                run->run.exportInvoice(session.connection, number);
                HandOver([this] { PBar1->setValue(PBar1->value() + 1); });
            }
            HandOver([this, run] { ExportFilesMoved(run, QString()); });
        } catch (const std::exception& e) {
            HandOver([this, run, message = QString::fromUtf8(e.what())] {
                ExportFilesMoved(run, message);
            });
        }
    });
}

void TfrmAct1N::StopExport() {
    if (export_)
        export_->stop = true;
}

void TfrmAct1N::ExportListed(int invoices) {
    if (invoices <= 0)
        return;
    PBar1->setRange(0, invoices);
    PBar1->setValue(0);
}

void TfrmAct1N::ExportFilesMoved(const std::shared_ptr<ExportRun>& run, const QString& error) {
    LockForExport(false);
    if (!error.isEmpty()) {
        ExportFailed(error);
        return;
    }
    if (run->listed == 0) {
        boxes_->show(this, widgets::MessageBoxes::Kind::Information, QString(),
                     QStringLiteral("Нет документов для выгрузки"));
        ExportDone();
        return;
    }
    // With an empty posting directory no date is asked: DateSpr keeps its value.
    try {
        const bool ask =
            dataModule_->call([](DbSession& s) { return postingDirectoryFilled(s.connection); });
        if (ask && !AskPostingDate()) {
            // Cancelled: the moved files stay, nothing is marked, the protocol is not saved.
            TopPanel->setEnabled(true);
            export_.reset();
            QMetaObject::invokeMethod(this, &TfrmAct1N::ExportFinished, Qt::QueuedConnection);
            return;
        }
    } catch (const std::exception& e) {
        ExportFailed(QString::fromUtf8(e.what()));
        return;
    }
    const QDate postingDate = postingDateOf(DateSpr);
    LockForExport(true);
    dataModule_->post([this, run, postingDate, idVal = IdVal](DbSession& session) {
        QString error;
        try {
            run->run.markAndPost(session.connection, postingDate, idVal);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        HandOver([this, run, error] { ExportCommitted(run, error); });
    });
}

bool TfrmAct1N::AskPostingDate() {
    if (!dateSpr_)
        dateSpr_ = new TfrmDateSpr(this);
    for (;;) {
        if (dateSpr_->exec() != QDialog::Accepted)
            return false;
        const QDate day = dateSpr_->SprPicker->date();
        // Kept also when refused: the next request opens on it.
        DateSpr = postingDateText(day);
        if (!dataModule_->call([day](DbSession& s) { return monthClosed(s.connection, day); }))
            return true;
        boxes_->show(this, widgets::MessageBoxes::Kind::Error, QString(), closedPeriodMessage());
    }
}

void TfrmAct1N::ExportCommitted(const std::shared_ptr<ExportRun>& run, const QString& error) {
    LockForExport(false);
    if (!error.isEmpty()) {
        // Rolled back; the moved files stay and count as exported next time.
        ExportFailed(error);
        return;
    }
    const ExportCounts counts = run->run.counts();
    boxes_->show(this, widgets::MessageBoxes::Kind::Information, QString(), resultMessage(counts));
    try {
        saveProtocol(run->run.protocol());
    } catch (const std::exception& e) {
        // The committed marks and postings stay.
        boxes_->show(this, widgets::MessageBoxes::Kind::Error, QStringLiteral("Ошибка"),
                     kExportError + QString::fromUtf8(e.what()));
    }
    ExportDone();
    // The reconciliation is formed again, now without the marked rows; the job locks the
    // window itself.
    if (counts.formsAgain())
        FormBtnClick();
}

void TfrmAct1N::ExportFailed(const QString& message) {
    boxes_->show(this, widgets::MessageBoxes::Kind::Error, QStringLiteral("Ошибка"),
                 kExportError + message);
    ExportDone();
}

void TfrmAct1N::ExportDone() {
    BottomStatusBar->showMessage(QStringLiteral("Выгрузка завершена."));
    TopPanel->setEnabled(true);
    export_.reset();
    QMetaObject::invokeMethod(this, &TfrmAct1N::ExportFinished, Qt::QueuedConnection);
}

void TfrmAct1N::ShowProtokolBtnClick() {
    if (ProtokolMemo->isVisible()) {
        ShowProtokolBtn->setText(QStringLiteral("Показать протокол выгрузки"));
        ProtokolMemo->hide();
        ProtokolMemo->clear();
        return;
    }
    PlaceProtokolMemo();
    ProtokolMemo->show();
    ProtokolMemo->raise();
    try {
        ProtokolMemo->setPlainText(loadProtocol().join(QLatin1Char('\n')));
    } catch (const std::exception& e) {
        // The memo stays open and empty, and the caption as it was: the next press hides it.
        boxes_->applicationError(this, QString::fromUtf8(e.what()));
        return;
    }
    ShowProtokolBtn->setText(QStringLiteral("Скрыть протокол выгрузки"));
}

void TfrmAct1N::PlaceProtokolMemo() {
    // Over the lower right part of the grid, kept at the window's right and bottom edges.
    constexpr int kWidth = 361, kHeight = 377;
    const int bottom = BottomPanel->geometry().top();
    ProtokolMemo->setGeometry(width() - kWidth, bottom - kHeight, kWidth, kHeight);
}

void TfrmAct1N::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceProtokolMemo();
}

} // namespace quillon
