#pragma once

#include "data/accounts.h"
#include "data/pairrow.h"
#include "data/pairstore.h"

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

class QComboBox;
class QListWidget;
class QPushButton;

namespace grid {
class DataGrid;
}

namespace widgets {
class MessageBoxes;
class RadioGroup;
} // namespace widgets

namespace pairbook {

using widgets::RadioGroup;

// The one window of Pairbook: the directory of account pairs in a grid on the left, and the
// groups to add, edit and delete pairs on the right.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // Name of the window's database connection.
    static constexpr const char* kConnectionName = "BuhConnection";

    // Messages go to `boxes` when given (tests), otherwise to modal message boxes.
    explicit TfrmMain(widgets::MessageBoxes* boxes = nullptr, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Start-up: reads BuhConnect.ini, opens the connection and fills the lists. Returns false
    // when the connection cannot be opened: the program must then end.
    bool FormCreate();

    bool editMode() const { return EditMode; }

private:
    void buildLayout();
    QComboBox* accountBox(const QString& name);

    void AddBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void ProvDBGridEhSortMarkingChanged();

    // Closes and opens SFSverka: the grid shows the stored pairs in the list's own order,
    // the first row current. A failure goes to the standard failure box.
    void reloadList();
    // Makes a fetched row the current one without touching the selection.
    void moveCurrentRow(int sourceRow);
    // Position of the account a box names, or -1 after telling the user why there is none.
    int chosenAccount(const QComboBox* box);
    const PairRow* currentRow() const;
    // The box of the program's own checks: no icon, the application's name as caption.
    void plainMessage(const QString& text);

    grid::DataGrid* ProvDBGridEh;
    QComboBox* AddCBDT;
    RadioGroup* AddPriznRG;
    QListWidget* AddLBKT;
    QPushButton* AddBtn;
    QComboBox* EditCBDT;
    QComboBox* EditCBKT;
    RadioGroup* EditPriznRG;
    QPushButton* EditBtn;
    QPushButton* DeleteBtn;

    bool EditMode = false;
    // The row loaded by the first press of the edit button, written by the second.
    int editedId_ = 0;
    std::unique_ptr<widgets::MessageBoxes> ownBoxes_;
    widgets::MessageBoxes* boxes_;
    std::optional<PairStore> store_;
    AccountList accounts_;
    // The fetched rows by source number of the grid.
    QList<PairRow> rows_;
};

} // namespace pairbook
