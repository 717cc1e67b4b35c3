#pragma once

#include "window/jobs/tcomparethread.h"
#include "window/logic/act1nrules.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolButton;
namespace widgets {
class DatePicker;
class LockWaitDialog;
class MessageBoxes;
class RadioGroup;
} // namespace widgets

namespace grid {
class DataGrid;
class RowView;
} // namespace grid

namespace files {
class FileOperations;
}

namespace quillon {

using files::FileOperations;
class TfrmDateSpr;
class TSVDM;
struct ExportRun;
using widgets::DatePicker;
using widgets::RadioGroup;

// The reconciliation window: period, partner and options, the formation on a background
// job, and the result grid with its filters, highlight, sorting and footer sums. Its
// creation runs FormCreate (configuration files, connection, lists).
class TfrmAct1N : public QWidget {
    Q_OBJECT
public:
    TfrmAct1N(TSVDM* DataModule, widgets::MessageBoxes* Boxes, QWidget* parent = nullptr);
    ~TfrmAct1N() override;

    // Fields set at start and kept for the whole run.
    QString Path;     // incoming folder (RecV.ini)
    QString Path3;    // outgoing folder (RecV3.ini)
    QString PathMove; // sent folder (Path.ini, line 2)
    QString DateSpr;  // day of the VAT postings, as text
    int IdVal = 0;    // id of "Белорусский рубль"
    bool CrT = false; // the working tables exist on the connection

    // Controls.
    QFrame* TopPanel;
    DatePicker* FirstPicker;
    DatePicker* SecPicker;
    QComboBox* PredprComBox;
    QToolButton* FindBtn;
    QCheckBox* ZeroNDSChB;
    QCheckBox* DiffSprAndTovChB;
    QCheckBox* RemoveTaraChB;
    RadioGroup* FilterRG;
    RadioGroup* SelectTypeRG;
    QPushButton* FormBtn;
    QPushButton* ClearTrashBtn;
    grid::DataGrid* SverkaDBGridEh;
    QFrame* BottomPanel;
    QProgressBar* PBar1;
    QStatusBar* BottomStatusBar;
    QGroupBox* CheckItemsGB;
    QCheckBox* CheckAllCB;
    QCheckBox* UnCheckAllCB;
    QPushButton* ExcelExportBtn;
    QPushButton* CompleteSverkaBtn;
    QPushButton* ShowProtokolBtn;
    QPlainTextEdit* ProtokolMemo;
    QFileDialog* ExcelSaveDialog;

    // The key of the partner the box names (IdPredpr), or null when it names none.
    QVariant partnerKey() const;
    // What the partner box names (see choosePartner).
    PartnerChoice partnerChoice() const;
    // Puts a partner into the partner box, as the partner search does: the list's entry of
    // that key, or, for a partner the list leaves out, its name with its key. A null key
    // clears the box (all partners).
    void setPartner(const QVariant& idPredpr, const QString& namePredpr);
    // The choices of the window as the selection batch takes them.
    SelectionParameters selectionParameters() const;
    // The data module and the message boxes, for the follow-up actions and their jobs.
    TSVDM* dataModule() const { return dataModule_; }
    widgets::MessageBoxes* boxes() const { return boxes_; }
    // True from the start of a formation or a clean-up until its job has freed itself.
    bool jobRunning() const { return !job_.isNull(); }
    // True from the start of an export until it has ended (also while it asks for the date).
    bool exportRunning() const { return export_ != nullptr; }
    // The file operations of the export: the disk's, or a test's that makes one fail.
    void setFileOperations(std::shared_ptr<FileOperations> files);
    // The posting-date dialog once it was first asked for (null before).
    TfrmDateSpr* dateDialog() const { return dateSpr_; }
    // How ExcelSaveDialog is asked: shown modally, or a test's answer in its place. Gives the
    // chosen file, or an empty text when the user cancels.
    using FileQuestion = std::function<QString(QFileDialog& dialog)>;
    void setExcelFileQuestion(FileQuestion ask) { excelQuestion_ = std::move(ask); }

    // Applies the chosen filter to the result and shows it (reopening qSF when CrT).
    void FilterOnOff();

    void FormCreate();
    void FormBtnClick();
    void FilterRGClick();

    // Follow-up actions, filled by their own features.
    void FindBtnClick();
    void ClearTrashBtnClick();
    void CompleteSverkaBtnClick();
    void ShowProtokolBtnClick();
    void ExcelExportBtnClick();
    void CheckAllCBClick();
    void UnCheckAllCBClick();

signals:
    // A formation has ended and its result is shown (or its failure reported).
    void FormationFinished();
    // An export has ended, whichever way.
    void ExportFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateTopPanel();
    QWidget* CreateBottomPanel();
    void CreateGrid();
    void BindEvents();

    bool FormKeyPress(QWidget* target, QKeyEvent* event);
    // Before a formation: the period boxes hold dates of a right period and the partner box
    // names a partner (a name in another case is completed to the list's entry); otherwise
    // says why.
    bool ChoicesValid();
    void PredprComBoxEditingFinished();
    // The data module's notice of a statement waiting for a locked database: the status
    // text and a dialog that can give the wait up; modal while the window waits in a call.
    void ShowLockWait(bool blocking);
    void FormBtnKeyDown();
    QColor SverkaDBGridEhGetCellParams(const grid::RowView& row) const;
    void SverkaDBGridEhSortMarkingChanged();
    void ApplySortMarking();
    void ClearSortMarkers();

    // The export's steps on the main thread, between the steps of the database thread.
    void ExportListed(int invoices);
    void ExportFilesMoved(const std::shared_ptr<ExportRun>& run, const QString& error);
    void ExportCommitted(const std::shared_ptr<ExportRun>& run, const QString& error);
    void ExportFailed(const QString& message);
    void ExportDone();
    // Locks the grid and the bottom panel while the database thread works for the export.
    void LockForExport(bool locked);
    // The posting-date dialog until an open month is chosen; false when cancelled.
    bool AskPostingDate();
    // Hands work to the main thread from the database thread (queued, never waited for).
    void HandOver(std::function<void()> work);
    void PlaceProtokolMemo();
    // Ends a running export after the file it moves now: the program is closing.
    void StopExport();

    // FilterOnOff over a result already fetched (by the compare job or by FilterOnOff).
    void ApplyFilterOnOff(const FetchedResultPtr& result);
    void CompareFinished(const FetchedResultPtr& result);
    // Locks the panels and the grid at once, so that no second click gets in before the job's
    // own lock arrives, and starts the job.
    void StartJob(TBaseThread* job);

    TSVDM* dataModule_;
    widgets::MessageBoxes* boxes_;
    QPointer<TBaseThread> job_;
    std::shared_ptr<FileOperations> files_;
    std::shared_ptr<ExportRun> export_;
    TfrmDateSpr* dateSpr_ = nullptr;
    int chColorField_ = -1;
    PartnerEntry searchedPartner_;
    QPointer<widgets::LockWaitDialog> lockWaitDialog_;
    FileQuestion excelQuestion_;
    bool shownOnce_ = false;
};

} // namespace quillon
