/*
 * Builds a search bar from a label, a line edit, down and up arrow buttons and a status label.
 * Typing, Enter and both buttons emit findRequested with the current text and two flags. Typing
 * sets both flags, Enter and the down arrow set only the first, and the up arrow sets neither.
 */
#include "grid/searchpanel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace grid {

SearchPanel::SearchPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addWidget(new QLabel(QStringLiteral("Поиск:"), this));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("searchEdit"));
    edit_->setClearButtonEnabled(true);
    edit_->setMaximumWidth(260);
    layout->addWidget(edit_);
    auto* next = new QToolButton(this);
    next->setArrowType(Qt::DownArrow);
    next->setToolTip(QStringLiteral("Найти далее"));
    auto* previous = new QToolButton(this);
    previous->setArrowType(Qt::UpArrow);
    previous->setToolTip(QStringLiteral("Найти назад"));
    layout->addWidget(next);
    layout->addWidget(previous);
    status_ = new QLabel(this);
    layout->addWidget(status_);
    layout->addStretch(1);

    // textEdited fires only for user edits, not for text set by code, so setting the text starts
    // no search.
    connect(edit_, &QLineEdit::textEdited, this,
            [this](const QString& text) { emit findRequested(text, true, true); });
    connect(edit_, &QLineEdit::returnPressed, this,
            [this] { emit findRequested(edit_->text(), true, false); });
    connect(next, &QToolButton::clicked, this,
            [this] { emit findRequested(edit_->text(), true, false); });
    connect(previous, &QToolButton::clicked, this,
            [this] { emit findRequested(edit_->text(), false, false); });
}

void SearchPanel::setNotFound(bool notFound) {
    // Any found result clears the status label.
    status_->setText(notFound ? QStringLiteral("Не найдено") : QString());
}

} // namespace grid
