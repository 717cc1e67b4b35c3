/*
 * A small always-on-top partner finder. The constructor builds the controls, installs an
 * application-wide event filter and then runs FormCreate, which loads the search history. Each
 * press of "Поиск" asks PartnerSearch for its next match and passes the match's key to the chosen_
 * callback. A change to either box closes the search, so the next press starts over. Closing saves
 * the history. Losing the activation to another window of the program deletes the finder without
 * saving.
 */
#include "window/tfindpredprform.h"

#include "window/combohistory.h"

#include "widgets/messageboxes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace quillet {

// Qt::Window makes the finder a separate top-level window even though it has an owner, and the
// stay-on-top hint keeps it over that owner.
TFindPredprForm::TFindPredprForm(const QSqlDatabase& connection, widgets::MessageBoxes* boxes,
                                 PartnerChosen chosen, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint), search_(connection), boxes_(boxes),
      chosen_(std::move(chosen)) {
    setObjectName(QStringLiteral("FindPredprForm"));
    setWindowTitle(QStringLiteral("Найти"));
    // A closed finder is freed, so the owner's QPointer to it turns null.
    setAttribute(Qt::WA_DeleteOnClose);
    CreateControls();
    setGeometry(406, 199, 384, 119);
    // Runs last because it styles ComBox and fills FindPredprBox, both made by CreateControls.
    FormCreate();
}

TFindPredprForm::~TFindPredprForm() {
    // Undoes the application-wide filter, so a destroyed finder is no longer asked about other
    // widgets' events.
    qApp->removeEventFilter(this);
}

void TFindPredprForm::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* row = new QHBoxLayout;
    layout->addLayout(row, 1);

    FindPageControl = new QTabWidget(this);
    FindPageControl->setObjectName(QStringLiteral("FindPageControl"));
    auto* page = new QWidget(FindPageControl);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->addWidget(new QLabel(QStringLiteral("Значение реквизита: "), page), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Реквизит поиска: "), page), 0, 1);
    FindPredprBox = new QComboBox(page);
    FindPredprBox->setObjectName(QStringLiteral("FindPredprBox"));
    FindPredprBox->setEditable(true);
    // Enter never adds the typed text to the list; the list grows only through SaveComboHistory
    // when the finder closes.
    FindPredprBox->setInsertPolicy(QComboBox::NoInsert);
    FindPredprBox->setMaxVisibleItems(4);
    FindPredprBox->setFixedWidth(156);
    grid->addWidget(FindPredprBox, 1, 0);
    ComBox = new QComboBox(page);
    ComBox->setObjectName(QStringLiteral("ComBox"));
    ComBox->setEditable(true);
    ComBox->setInsertPolicy(QComboBox::NoInsert);
    ComBox->addItems({QStringLiteral("Наименование"), QStringLiteral("Р/счет"),
                      QStringLiteral("УНН"), QStringLiteral("ОКПО")});
    ComBox->setFixedWidth(112);
    // Tab passes over the attribute box; only a click focuses it.
    ComBox->setFocusPolicy(Qt::ClickFocus);
    grid->addWidget(ComBox, 1, 1);
    FindPageControl->addTab(page, QStringLiteral("Предприятие"));
    row->addWidget(FindPageControl, 1);

    auto* buttonPanel = new QVBoxLayout;
    buttonPanel->setContentsMargins(4, 8, 6, 4);
    FindBtn = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                              QStringLiteral("Поиск"), this);
    FindBtn->setObjectName(QStringLiteral("FindBtn"));
    buttonPanel->addWidget(FindBtn);
    buttonPanel->addStretch(1);
    row->addLayout(buttonPanel);

    PredprStBar = new QStatusBar(this);
    PredprStBar->setObjectName(QStringLiteral("PredprStBar"));
    PredprStBar->setSizeGripEnabled(false);
    PredprStText = new QLabel(PredprStBar);
    PredprStBar->addWidget(PredprStText, 1);
    layout->addWidget(PredprStBar);

    connect(FindBtn, &QPushButton::clicked, this, &TFindPredprForm::FindBtnClick);
    // ComBoxChange, FindPredprBoxChange: a changed text starts the search over.
    connect(ComBox, &QComboBox::currentTextChanged, this, [this] { search_.close(); });
    connect(FindPredprBox, &QComboBox::currentTextChanged, this, [this] { search_.close(); });
    // The finder sees keys and focus changes before its controls.
    qApp->installEventFilter(this);
}

void TFindPredprForm::FormCreate() {
    // The attribute box: an edit field of a button's grey, without a list to drop down.
    ComBox->setCurrentIndex(0);
    ComBox->setStyleSheet(QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }"));
    QPalette grey = ComBox->palette();
    // The list's Base colour takes the button colour; the line edit gets the palette too because
    // it paints its own background.
    grey.setColor(QPalette::Base, grey.color(QPalette::Button));
    ComBox->setPalette(grey);
    ComBox->lineEdit()->setPalette(grey);
    // A history that cannot be loaded is reported, and the finder opens all the same with an empty
    // list.
    try {
        LoadComboHistory(FindPredprBox);
    } catch (const std::exception& e) {
        boxes_->applicationError(this, QString::fromUtf8(e.what()));
    } catch (...) {
        boxes_->applicationError(this, QStringLiteral("Неизвестная ошибка"));
    }
    // The finder starts with a closed search, so the first press of "Поиск" begins from the first
    // match.
    search_.close();
}

bool TFindPredprForm::FindBtnEnter() {
    // Example: a name typed with an emptied attribute box gives the warning and false, and
    // FindBtnClick then searches nothing.
    if (!FindPredprBox->currentText().isEmpty() && !ComBox->currentText().isEmpty())
        return true;
    boxes_->show(this, widgets::MessageBoxes::Kind::Warning, QStringLiteral("Предупреждение"),
                 QStringLiteral("Указаны не все реквизиты!"));
    return false;
}

void TFindPredprForm::FindBtnClick() {
    if (!FindBtnEnter())
        return;
    try {
        // The search goes by name whatever the attribute says.
        const std::optional<partner::Partner> found = search_.next(FindPredprBox->currentText());
        // No further match: the status bar says so, and the owner's chosen partner stays as it
        // was.
        if (!found) {
            PredprStText->setText(QStringLiteral("Предприятие не найдено"));
            return;
        }
        PredprStText->setText(found->namePredpr);
        // An empty callback is skipped, so a finder without an owner's handler still shows what it
        // finds.
        if (chosen_)
            chosen_(found->idPredpr);
    } catch (const std::exception& e) {
        boxes_->applicationError(this, QString::fromUtf8(e.what()));
    } catch (...) {
        boxes_->applicationError(this, QStringLiteral("Неизвестная ошибка"));
    }
}

void TFindPredprForm::closeEvent(QCloseEvent* event) {
    try {
        // A failed save is reported, but the event is still accepted and the finder closes.
        SaveComboHistory(FindPredprBox);
    } catch (const std::exception& e) {
        boxes_->applicationError(this, QString::fromUtf8(e.what()));
    } catch (...) {
        boxes_->applicationError(this, QStringLiteral("Неизвестная ошибка"));
    }
    event->accept();
}

void TFindPredprForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only the loss of activation matters; gaining it does nothing.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        // Once the activation has settled: the window that took it is known then.
        QTimer::singleShot(0, this, &TFindPredprForm::FormDeactivate);
}

// Another window of the program took the activation: the finder goes, without saving its
// history. A box of the finder's own, or another program, leaves it be.
void TFindPredprForm::FormDeactivate() {
    QWidget* active = QApplication::activeWindow();
    if (!active || active == this || QApplication::activeModalWidget())
        return;
    // deleteLater instead of close, so closeEvent and its history save are skipped. The deletion
    // also waits until the current event has been handled.
    deleteLater();
}

bool TFindPredprForm::eventFilter(QObject* watched, QEvent* event) {
    // The filter is installed on the application, so it sees events for every object, not only the
    // finder's.
    if (watched == FindBtn && event->type() == QEvent::FocusIn) {
        // FindBtnEnter, when the focus comes by the keyboard; a click checks on its own.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            QTimer::singleShot(0, this, [this] { FindBtnEnter(); });
        return false;
    }
    if (watched == FindPageControl->tabBar() && event->type() == QEvent::FocusIn) {
        // FindPageControlEnter: the search text takes the focus.
        QTimer::singleShot(0, FindPredprBox, [this] { FindPredprBox->setFocus(); });
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // FormKeyPress: Enter moves to the next control; a focused button takes it as its click.
    auto* target = static_cast<QWidget*>(watched);
    // Keys for other windows, and repeats of a key passed on to parent widgets, are left alone.
    if (target->window() != this || target != focusWidget())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter alone, or with only the keypad flag; Shift+Enter and similar keys go on as usual.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (target == FindBtn)
        FindBtn->click();
    else
        focusNextChild();
    // The key is consumed, so the focused control does not also handle Enter.
    return true;
}

} // namespace quillet
