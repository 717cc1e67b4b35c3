#pragma once

#include "data/provndsstore.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class QMenu;
class QWidget;

namespace widgets {
class MessageBoxes;
}

namespace vatbook {

class ListQuery;
class TfrmAddProvNDS;
class TSortDBGrid;

// The one window of Vatbook: the directory of VAT postings tbSFProvNDS in a grid that sorts on
// the database, the note number of the current posting below it, and the actions that add,
// change, delete and refresh postings.
class TfrmProvNDS : public QMainWindow {
    Q_OBJECT
public:
    // Name of the program's one database connection.
    static constexpr const char* kConnectionName = "_db";

    // Messages go to `boxes` when given (tests), otherwise to modal message boxes.
    explicit TfrmProvNDS(widgets::MessageBoxes* boxes = nullptr, QWidget* parent = nullptr);
    ~TfrmProvNDS() override;

    // Start-up: reads MDBConnect.ini, opens the connection and the list. False when the
    // program must end (the reason has been shown, if there is one to show).
    bool FormCreate();

    // The program's rate sign, as the last OK of the entry dialog that checked a pair set it.
    int rateSign() const { return rateSign_; }

    void aAddProvNdsExecute();
    void aEditProvNDSExecute();
    void aDelProvNDSExecute();
    void aCloseProvNDSExecute();
    void aRefreshProvNDSExecute();

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildLayout();
    QAction* action(const QString& name, const QString& caption, const QString& hint,
                    const QKeySequence& shortcut, const QIcon& image);
    void FormActivate();
    void dsProvNDSDataChange();
    void sdbgProvNDSDblClick();
    // Shows the dialog modally; true when it closed with OK.
    bool runDialog(TfrmAddProvNDS& dialog);
    // The posting the dialog holds, or nothing (after saying why) when its note number cannot
    // be stored.
    std::optional<Posting> postingOf(const TfrmAddProvNDS& dialog);

    std::unique_ptr<widgets::MessageBoxes> ownBoxes_;
    widgets::MessageBoxes* boxes_;
    std::optional<ProvNdsStore> store_;
    int rateSign_ = 0;
    // A refresh failed: becoming active again does not retry it, so that closing the error
    // box does not open the next one.
    bool refreshFailed_ = false;

    ListQuery* aqryProvNDS;
    TSortDBGrid* sdbgProvNDS;
    QWidget* pnlInfo;
    QLineEdit* Edit1;
    QMenu* pmProvNDS;
    QAction* aAddProvNds;
    QAction* aEditProvNDS;
    QAction* aDelProvNDS;
    QAction* aCloseProvNDS;
    QAction* aRefreshProvNDS;
};

} // namespace vatbook
