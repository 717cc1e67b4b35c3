#include "finddialog.h"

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
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("findText"));
    form->addRow(QStringLiteral("Текст:"), m_text);
    layout->addLayout(form);
    m_matchCase = new QCheckBox(QStringLiteral("С учетом регистра"), this);
    m_wholeCell = new QCheckBox(QStringLiteral("Ячейка целиком"), this);
    m_currentColumn = new QCheckBox(QStringLiteral("Только в текущем столбце"), this);
    layout->addWidget(m_matchCase);
    layout->addWidget(m_wholeCell);
    layout->addWidget(m_currentColumn);
    auto* direction = new QGroupBox(QStringLiteral("Направление"), this);
    auto* dirLayout = new QHBoxLayout(direction);
    m_down = new QRadioButton(QStringLiteral("Вниз"), direction);
    auto* up = new QRadioButton(QStringLiteral("Вверх"), direction);
    m_down->setChecked(true);
    dirLayout->addWidget(m_down);
    dirLayout->addWidget(up);
    layout->addWidget(direction);
    m_status = new QLabel(this);
    layout->addWidget(m_status);
    auto* buttons = new QDialogButtonBox(this);
    auto* find = buttons->addButton(QStringLiteral("Найти далее"), QDialogButtonBox::ActionRole);
    find->setObjectName(QStringLiteral("findNext"));
    find->setDefault(true);
    buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(find, &QPushButton::clicked, this, [this] {
        emit findNext(m_text->text(), m_down->isChecked(), m_matchCase->isChecked(),
                      m_wholeCell->isChecked(), m_currentColumn->isChecked());
    });
}

QString FindDialog::text() const {
    return m_text->text();
}

void FindDialog::setText(const QString& text) {
    m_text->setText(text);
}

void FindDialog::setNotFound(bool notFound) {
    m_status->setText(notFound ? QStringLiteral("Текст не найден") : QString());
}

} // namespace grid
