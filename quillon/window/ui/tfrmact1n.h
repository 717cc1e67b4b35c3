#pragma once

#include "window/jobs/tcomparethread.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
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
class MessageBoxes;
class RadioGroup;
} // namespace widgets

namespace grid {
class DataGrid;
class RowView;
} // namespace grid

namespace quillon {

class TSVDM;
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
    QDateEdit* FirstPicker;
    QDateEdit* SecPicker;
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

    // The key of the chosen partner (IdPredpr), or null when none is chosen.
    QVariant partnerKey() const;
    // The choices of the window as the selection batch takes them.
    SelectionParameters selectionParameters() const;
    // The data module and the message boxes, for the follow-up actions and their jobs.
    TSVDM* dataModule() const { return dataModule_; }
    widgets::MessageBoxes* boxes() const { return boxes_; }
    // True from the start of a formation until its job has freed itself.
    bool jobRunning() const { return !job_.isNull(); }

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateTopPanel();
    QWidget* CreateBottomPanel();
    void CreateGrid();
    void BindEvents();

    bool FormKeyPress(QWidget* target, QKeyEvent* event);
    void FormBtnKeyDown();
    QColor SverkaDBGridEhGetCellParams(const grid::RowView& row) const;
    void SverkaDBGridEhSortMarkingChanged();
    void ApplySortMarking();
    void ClearSortMarkers();

    // FilterOnOff over a result already fetched (by the compare job or by FilterOnOff).
    void ApplyFilterOnOff(const FetchedResultPtr& result);
    void CompareFinished(const FetchedResultPtr& result);

    TSVDM* dataModule_;
    widgets::MessageBoxes* boxes_;
    QPointer<TCompareThread> job_;
    int chColorField_ = -1;
    bool shownOnce_ = false;
};

} // namespace quillon
