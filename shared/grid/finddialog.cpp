/*
 * Builds the find dialog and reports each press of "Найти далее" through findNext, passing the
 * current text and option states; the dialog does no searching itself. The owner searches and
 * answers with setNotFound, which shows or clears the status line, and setText can preload the
 * text. The direction is read from down_ alone, which starts checked, so forward is true until the
 * other button is picked.
 */
#include "grid/finddialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace grid {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Найти"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    text_ = new QLineEdit(this);
    // The object name lets other code find this widget with findChild.
    text_->setObjectName(QStringLiteral("findText"));
    form->addRow(QStringLiteral("Текст:"), text_);
    layout->addLayout(form);
    matchCase_ = new QCheckBox(QStringLiteral("С учетом регистра"), this);
    wholeCell_ = new QCheckBox(QStringLiteral("Ячейка целиком"), this);
    currentColumn_ = new QCheckBox(QStringLiteral("Только в текущем столбце"), this);
    layout->addWidget(matchCase_);
    layout->addWidget(wholeCell_);
    layout->addWidget(currentColumn_);
    auto* direction = new QGroupBox(QStringLiteral("Направление"), this);
    auto* dirLayout = new QHBoxLayout(direction);
    down_ = new QRadioButton(QStringLiteral("Вниз"), direction);
    auto* up = new QRadioButton(QStringLiteral("Вверх"), direction);
    down_->setChecked(true);
    dirLayout->addWidget(down_);
    dirLayout->addWidget(up);
    layout->addWidget(direction);
    status_ = new QLabel(this);
    layout->addWidget(status_);
    auto* buttons = new QDialogButtonBox(this);
    // ActionRole keeps the dialog open after a find, and setDefault makes Enter press this button.
    auto* find = buttons->addButton(QStringLiteral("Найти далее"), QDialogButtonBox::ActionRole);
    find->setObjectName(QStringLiteral("findNext"));
    find->setDefault(true);
    buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // The close button and Escape both end the dialog through reject().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(find, &QPushButton::clicked, this, [this] {
        emit findNext(text_->text(), down_->isChecked(), matchCase_->isChecked(),
                      wholeCell_->isChecked(), currentColumn_->isChecked());
    });
}

QString FindDialog::text() const {
    return text_->text();
}

void FindDialog::setText(const QString& text) {
    text_->setText(text);
}

void FindDialog::setNotFound(bool notFound) {
    status_->setText(notFound ? QStringLiteral("Текст не найден") : QString());
}

} // namespace grid
