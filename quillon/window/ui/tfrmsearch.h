#pragma once

#include "window/logic/partnerhits.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
namespace widgets {
class MessageBoxes;
class RadioGroup;
} // namespace widgets

namespace quillon {

class TSVDM;

// The partner search "Поиск предприятия": finds partners by a part of the name or of the
// taxpayer number and steps through the hits; every hit shown is at once chosen in the
// window's partner box. It has no OK button: closing it keeps the last hit chosen.
class TfrmSearch : public QDialog {
    Q_OBJECT
public:
    // Where a hit is written: the partner's key and name, or a null key when nothing was found.
    using LookupTarget = std::function<void(const QVariant& idPredpr, const QString& namePredpr)>;

    TfrmSearch(TSVDM* DataModule, widgets::MessageBoxes* Boxes, LookupTarget LookupCB,
               QWidget* owner);

    widgets::RadioGroup* SearchRG;
    QLineEdit* SearchEdit;
    QPushButton* SearchBtn;
    QWidget* DBNavigator1; // previous and next only
    QToolButton* PriorBtn;
    QToolButton* NextBtn;
    QStatusBar* SearchStatusBar;

    const PartnerHits& hits() const { return hits_; }

    void SearchBtnClick();
    void SearchRGClick();
    void DBNavigator1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The hit shown: its name in the status bar, its key in the window's partner box.
    void ShowHit();

    TSVDM* dataModule_;
    widgets::MessageBoxes* boxes_;
    LookupTarget LookupCB;
    PartnerHits hits_;
};

} // namespace quillon
