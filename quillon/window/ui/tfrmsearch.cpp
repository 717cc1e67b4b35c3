/*
 * Builds the partner search dialog and runs its searches. A click on the search button reads the
 * mode and the text, asks the data module for matching partners and loads them into the hit list,
 * and the two arrow buttons step through that list. Every hit shown, whether from a new search or
 * a step, goes through ShowHit, which writes the name to the status bar, passes key and name to
 * the lookup callback and enables each arrow by whether a hit lies that way. The dialog is centred
 * on its screen and focuses the text each time it is shown.
 */
#include "window/ui/tfrmsearch.h"

#include "widgets/messageboxes.h"
#include "widgets/radiogroup.h"
#include "window/data/tsvdm.h"

#include "partner/partnerlist.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace quillon {

TfrmSearch::TfrmSearch(TSVDM* DataModule, widgets::MessageBoxes* Boxes, LookupTarget LookupCB,
                       QWidget* owner)
    : QDialog(owner), dataModule_(DataModule), boxes_(Boxes), LookupCB(std::move(LookupCB)) {
    setWindowTitle(QStringLiteral("Поиск предприятия"));

    SearchRG =
        new widgets::RadioGroup(QStringLiteral("Режим поиска"),
                                {QStringLiteral("Наименование"), QStringLiteral("УНП")}, 2, this);
    // Index 0 is the name search: SearchBtnClick maps only index 1 to the taxpayer-number field.
    SearchRG->setItemIndex(0);
    SearchEdit = new QLineEdit(this);
    SearchBtn = new QPushButton(QStringLiteral("Поиск"), this);
    // Not the dialog's default button: Enter in the search text starts nothing.
    SearchBtn->setAutoDefault(false);
    SearchBtn->setDefault(false);

    DBNavigator1 = new QWidget(this);
    PriorBtn = new QToolButton(DBNavigator1);
    PriorBtn->setArrowType(Qt::LeftArrow);
    PriorBtn->setToolTip(QStringLiteral("Предыдущая запись"));
    NextBtn = new QToolButton(DBNavigator1);
    NextBtn->setArrowType(Qt::RightArrow);
    NextBtn->setToolTip(QStringLiteral("Следующая запись"));
    auto* steps = new QHBoxLayout(DBNavigator1);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(0);
    steps->addWidget(PriorBtn);
    steps->addWidget(NextBtn);
    steps->addStretch(1);

    SearchStatusBar = new QStatusBar(this);
    SearchStatusBar->setSizeGripEnabled(false);

    auto* text = new QHBoxLayout;
    text->addWidget(SearchEdit, 1);
    text->addWidget(SearchBtn);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 0);
    column->setSpacing(2);
    column->addWidget(SearchRG);
    column->addLayout(text);
    column->addWidget(DBNavigator1);
    column->addWidget(SearchStatusBar);

    // A fixed border: 265 by 107, or what the controls need in a wider font.
    setFixedSize(sizeHint().expandedTo(QSize(265, 107)));

    connect(SearchBtn, &QPushButton::clicked, this, &TfrmSearch::SearchBtnClick);
    connect(SearchRG, &widgets::RadioGroup::clicked, this, &TfrmSearch::SearchRGClick);
    // The hit is shown again only when prior() reports a step; otherwise the click changes
    // nothing.
    connect(PriorBtn, &QToolButton::clicked, this, [this] {
        if (hits_.prior())
            DBNavigator1Click();
    });
    connect(NextBtn, &QToolButton::clicked, this, [this] {
        if (hits_.next())
            DBNavigator1Click();
    });
    // Both arrows start off because the list is empty until the first search; from then on ShowHit
    // sets them.
    PriorBtn->setEnabled(false);
    NextBtn->setEnabled(false);
}

void TfrmSearch::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Recentred on the available area of its screen at every show; screen() may give null, hence
    // the test.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    SearchEdit->setFocus();
}

void TfrmSearch::SearchBtnClick() {
    const partner::SearchField field =
        SearchRG->itemIndex() == 1 ? partner::SearchField::Unn : partner::SearchField::Name;
    const QString text = SearchEdit->text();
    // The list is emptied before the query, so a search that throws leaves no hit of the previous
    // search behind the disabled arrows.
    hits_.assign({});
    try {
        hits_.assign(dataModule_->call([field, &text](DbSession& s) {
            return partner::searchPartners(s.connection, field, text);
        }));
    } catch (const std::exception& e) {
        PriorBtn->setEnabled(false);
        NextBtn->setEnabled(false);
        boxes_->applicationError(this, QString::fromUtf8(e.what()));
        return;
    }
    // Runs for an empty result too, so the callback is told that nothing was found.
    ShowHit();
}

void TfrmSearch::SearchRGClick() {
    SearchEdit->setFocus();
}

void TfrmSearch::DBNavigator1Click() {
    ShowHit();
}

void TfrmSearch::ShowHit() {
    SearchStatusBar->showMessage(hits_.namePredpr());
    // Called for every hit shown, so stepping changes the window's partner at once.
    LookupCB(hits_.idPredpr(), hits_.namePredpr());
    PriorBtn->setEnabled(hits_.hasPrior());
    NextBtn->setEnabled(hits_.hasNext());
}

} // namespace quillon
