#pragma once

#include "data/partnersearch.h"

#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace widgets {
class MessageBoxes;
}

namespace quillet {

// The partner finder "Найти": looks partners up by a part of their name, one match after
// another at each press of "Поиск", and hands each one found to the reconciliation window's
// partner box. The texts searched for are kept in the history file FindPredprBox.txt, saved
// when the user closes the finder. The finder stays on top, and goes away without saving when
// another window of the program becomes active.
class TFindPredprForm : public QWidget {
    Q_OBJECT
public:
    using PartnerChosen = std::function<void(int idPredpr)>;

    // `owner`: the reconciliation window, whose connection the search runs on.
    TFindPredprForm(const QSqlDatabase& connection, widgets::MessageBoxes* boxes,
                    PartnerChosen chosen, QWidget* owner);
    ~TFindPredprForm() override;

    QTabWidget* FindPageControl;
    QComboBox* FindPredprBox; // the text searched for; its list is the history
    QComboBox* ComBox;        // the search attribute
    QPushButton* FindBtn;
    QStatusBar* PredprStBar;
    QLabel* PredprStText; // the status bar's one panel

    const PartnerSearch& search() const { return search_; }

    void FormCreate();
    void FindBtnClick();
    // The input check: false, after a warning, when either box is empty.
    bool FindBtnEnter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void FormDeactivate();

    PartnerSearch search_;
    widgets::MessageBoxes* boxes_;
    PartnerChosen chosen_;
};

} // namespace quillet
