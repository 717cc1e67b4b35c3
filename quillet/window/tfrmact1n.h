#pragma once

#include "data/act1ndata.h"
#include "files/fileoperations.h"
#include "window/tfindpredprform.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace grid {
class DataGrid;
}
namespace widgets {
class MessageBoxes;
}

namespace quillet {

// The reconciliation window of the library, shown among the host program's windows: a period
// typed into two date boxes (or picked from their calendars) and a partner, the formation on
// the window's own connection, the grid of all rows or of the differences, its Excel export
// and the export for the portal. Everything runs on the host's user-interface thread. Its
// creation runs FormCreate (configuration files, connection, partner list); a failure there
// is shown as an error box and the window opens all the same. Closing it frees it with its
// connection. Every handler shows its failures itself: nothing is thrown into the host.
class TfrmAct1N : public QWidget {
    Q_OBJECT
    // For a host's tests, which see the window only as a QObject.
    Q_PROPERTY(QString Path MEMBER Path)
    Q_PROPERTY(QString Path3 MEMBER Path3)
    Q_PROPERTY(QString connectionName READ connectionName)
public:
    // `owner`: the host's window the reconciliation window belongs to (it goes with it), or
    // none for a top-level window of its own. The boxes outlive the window.
    explicit TfrmAct1N(widgets::MessageBoxes* boxes, QWidget* owner = nullptr);
    ~TfrmAct1N() override;

    // The invoice folders, read from RecV.ini and RecV3.ini by each new window.
    QString Path;  // incoming
    QString Path3; // outgoing

    // Top panel.
    QFrame* Panel1;
    QLineEdit* edFirst;
    QLineEdit* edSecond;
    QDateEdit* FirstPicker;
    QDateEdit* SecPicker;
    QComboBox* PredprComBox;
    QToolButton* FindBtn;
    QPushButton* FormBtn;
    QPushButton* EscBtn;
    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1; // "Все документы"
    QCheckBox* CheckBox2; // "Расхождения"
    // Grid and bottom panel.
    grid::DataGrid* DBGridEh1;
    QFrame* Panel2;
    QPushButton* BitBtn1; // "В Excel"
    QPushButton* BitBtn2; // "Выгрузка для отправки на портал"
    QLabel* StatusLabel;  // what the window is busy with

    Act1NData& data() { return data_; }
    QString connectionName() const { return data_.name(); }
    // The key of the chosen partner (IdPredpr), or null when none is chosen.
    QVariant partnerKey() const;
    // Chooses the partner of that key in the partner box (none when it is not listed).
    void setPartnerKey(const QVariant& idPredpr);
    // The partner finder while it is open.
    TFindPredprForm* finder() const { return finder_.data(); }

    // The file operations of the export; the disk's unless a test sets others.
    void setFileOperations(files::FileOperations* files) { files_ = files ? files : &disk_; }

    void FormCreate();
    void FormBtnClick();
    void FilterOnOff();
    void CheckBox1Click();
    void CheckBox2Click();
    void FindBtnClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void EscBtnClick();

signals:
    // The grid has been filled again (by a formation or a filter).
    void GridReloaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateTopPanel();
    QWidget* CreateBottomPanel();
    QWidget* CreateDateField(QLineEdit*& box, QDateEdit*& picker, const char* boxName,
                             const char* pickerName);
    void BindEvents();

    bool FormKeyPress(QWidget* target, QKeyEvent* event);
    bool edFirstKeyPress(QKeyEvent* event);
    void edFirstChange(QLineEdit* box);
    void FormBtnKeyDown();
    void ShowWrongDates();

    // Runs a handler; a failure is shown with its own text.
    void Guarded(const std::function<void()>& handler);

    widgets::MessageBoxes* boxes_;
    Act1NData data_;
    files::DiskFiles disk_;
    files::FileOperations* files_ = &disk_;
    QPointer<TFindPredprForm> finder_;
};

} // namespace quillet
