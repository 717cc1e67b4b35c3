#include "window/ui/tfrmdatespr.h"

#include "window/logic/act1nrules.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillon {

TfrmDateSpr::TfrmDateSpr(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Закрытие НДС"));
    setFixedSize(326, 100);
    QFont bold = font();
    bold.setBold(true);

    DateLabel = new QLabel(QStringLiteral("Дата бухгалтерской справки"), this);
    DateLabel->setFont(bold);
    SprPicker = new QDateEdit(QDate::currentDate(), this);
    SprPicker->setCalendarPopup(true);
    SprPicker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // Reached by the mouse only: Tab and Enter go between the two buttons.
    SprPicker->setFocusPolicy(Qt::ClickFocus);
    OKBtn = new QPushButton(QStringLiteral("Ок"), this);
    CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
    for (QPushButton* b : {OKBtn, CancelBtn}) {
        b->setFont(bold);
        // Enter on a focused button clicks it; no button is pressed by Enter elsewhere.
        b->setAutoDefault(true);
        b->setDefault(false);
    }
    setTabOrder(OKBtn, CancelBtn);

    auto* top = new QHBoxLayout;
    top->addWidget(DateLabel);
    top->addWidget(SprPicker);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog sees keys before its controls.
    qApp->installEventFilter(this);
}

TfrmDateSpr::~TfrmDateSpr() {
    qApp->removeEventFilter(this);
}

void TfrmDateSpr::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    OKBtn->setFocus();
}

bool TfrmDateSpr::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !isVisible())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target->window() != this || target != focusWidget())
        return false;
    // Enter moves on to the next control, except on a button, which takes it as its click.
    if (enterAction(qobject_cast<QPushButton*>(target) != nullptr, false, key->modifiers()) ==
        EnterAction::ClickButton)
        return false;
    focusNextChild();
    return true;
}

} // namespace quillon
