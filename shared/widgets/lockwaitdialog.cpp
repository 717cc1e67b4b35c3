/*
 * Builds the wait dialog: a fixed message, a progress bar with no end and a single button on the
 * right that rejects the dialog. Giving up the wait by the button or by closing the dialog
 * therefore both end in rejected().
 */
#include "widgets/lockwaitdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace widgets {

QString LockWaitDialog::statusText() {
    return QStringLiteral("База данных занята другой программой: ожидание...");
}

LockWaitDialog::LockWaitDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Ожидание базы данных"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("База данных занята другой программой.\n"
                                           "Работа продолжится, как только она освободится."),
                            this);
    layout->addWidget(text);
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0); // no end known: a moving bar
    bar->setTextVisible(false);
    layout->addWidget(bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Отменить ожидание"), this);
    // Without auto-default, the focused button is not pressed by Enter, so Enter does not give up
    // the wait.
    cancel_->setAutoDefault(false);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace widgets
