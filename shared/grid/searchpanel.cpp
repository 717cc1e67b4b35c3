#include "searchpanel.h"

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
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("searchEdit"));
    m_edit->setClearButtonEnabled(true);
    m_edit->setMaximumWidth(260);
    layout->addWidget(m_edit);
    auto* next = new QToolButton(this);
    next->setArrowType(Qt::DownArrow);
    next->setToolTip(QStringLiteral("Найти далее"));
    auto* previous = new QToolButton(this);
    previous->setArrowType(Qt::UpArrow);
    previous->setToolTip(QStringLiteral("Найти назад"));
    layout->addWidget(next);
    layout->addWidget(previous);
    m_status = new QLabel(this);
    layout->addWidget(m_status);
    layout->addStretch(1);

    connect(m_edit, &QLineEdit::textEdited, this,
            [this](const QString& text) { emit findRequested(text, true, true); });
    connect(m_edit, &QLineEdit::returnPressed, this,
            [this] { emit findRequested(m_edit->text(), true, false); });
    connect(next, &QToolButton::clicked, this,
            [this] { emit findRequested(m_edit->text(), true, false); });
    connect(previous, &QToolButton::clicked, this,
            [this] { emit findRequested(m_edit->text(), false, false); });
}

void SearchPanel::setNotFound(bool notFound) {
    m_status->setText(notFound ? QStringLiteral("Не найдено") : QString());
}

} // namespace grid
