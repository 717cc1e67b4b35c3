/*
 * Runs the reconciliation window. The constructor builds the controls, connects them, installs an
 * application-wide key filter and then runs FormCreate, which opens the data, reads the folders,
 * sets the dates and fills the partner list. "Формирование" runs data_.form for the typed period
 * and chosen partner. FilterOnOff then reloads the grid from the result and, when "Расхождения" is
 * checked, keeps only the rows with differences. The handlers run inside Guarded so that failures
 * become error boxes. The finder is a child window held in a QPointer and hands its choice back
 * through setPartnerKey.
 */
#include "window/tfrmact1n.h"

#include "data/act1nrules.h"
#include "data/portalexport.h"
#include "window/tfindpredprform.h"
#include "window/tfrmselectdir.h"

#include "config/configfiles.h"
#include "grid/datagrid.h"
#include "partner/partnerlist.h"
#include "widgets/messageboxes.h"
#include "widgets/waitcursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <exception>

namespace quillet {

namespace {

// A wait cursor and a status text while the window keeps the host busy.
class Busy {
public:
    Busy(QLabel* status, const QString& text) : status_(status) {
        status_->setText(text);
        // An immediate repaint, because the batch that follows blocks the event loop and a
        // scheduled update would not be drawn before it ends.
        status_->repaint();
    }
    // Clears the status on every exit, including a thrown exception; the wait cursor member is
    // destroyed after this body runs.
    ~Busy() { status_->clear(); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    widgets::WaitCursor wait_;
    QLabel* status_;
};

// How the grid holds the fields of the result.
QHash<QString, grid::FieldType> resultTypes() {
    // Fields missing from this table are read as Text by FilterOnOff.
    QHash<QString, grid::FieldType> types;
    for (const char* text : {"NSF", "NamePredpr", "UNN", "NumDoc"})
        types.insert(QString::fromLatin1(text), grid::FieldType::Text);
    types.insert(QStringLiteral("DateDoc"), grid::FieldType::Date);
    for (const char* money : {"SumBezNDSsf", "SumBezNDS", "SumNDSsf", "SumNDS", "SumSNDSsf",
                              "SumSNDS", "RasBezNDS", "RasNDS"})
        types.insert(QString::fromLatin1(money), grid::FieldType::Number);
    return types;
}

} // namespace

TfrmAct1N::TfrmAct1N(widgets::MessageBoxes* boxes, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint),
      boxes_(boxes) {
    setObjectName(QStringLiteral("TfrmAct1N"));
    setWindowTitle(QStringLiteral("Сверка с ЭСЧФ"));
    // Closing frees the window with its connection; the library's reference to it clears.
    setAttribute(Qt::WA_DeleteOnClose);
    CreateControls();
    // Connected before FormCreate, so its setDate calls already write the date boxes through
    // dateChanged.
    BindEvents();
    // The window sees keys before its controls.
    qApp->installEventFilter(this);
    FormCreate();
}

TfrmAct1N::~TfrmAct1N() {
    qApp->removeEventFilter(this);
    // The finder reads the connection: it goes first.
    delete finder_.data();
}

void TfrmAct1N::BindEvents() {
    connect(FormBtn, &QPushButton::clicked, this, &TfrmAct1N::FormBtnClick);
    connect(EscBtn, &QPushButton::clicked, this, &TfrmAct1N::EscBtnClick);
    connect(CheckBox1, &QCheckBox::clicked, this, &TfrmAct1N::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &TfrmAct1N::CheckBox2Click);
    connect(FindBtn, &QToolButton::clicked, this, &TfrmAct1N::FindBtnClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmAct1N::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmAct1N::BitBtn2Click);
    // FirstPickerChange, SecPickerChange: the picked date overwrites the box's text.
    connect(FirstPicker, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { edFirst->setText(dateText(d)); });
    connect(SecPicker, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { edSecond->setText(dateText(d)); });
    // Both date boxes share one handler, which is told which box changed.
    connect(edFirst, &QLineEdit::textChanged, this, [this] { edFirstChange(edFirst); });
    connect(edSecond, &QLineEdit::textChanged, this, [this] { edFirstChange(edSecond); });
}

void TfrmAct1N::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        boxes_->applicationError(this, QString::fromUtf8(e.what()));
    } catch (...) {
        boxes_->applicationError(this, QStringLiteral("Неизвестная ошибка"));
    }
}

// A single try block: the first failure, for example an unreadable RecV.ini, skips the dates and
// the partner list that follow it.
void TfrmAct1N::FormCreate() {
    try {
        data_.open();
        Path = config::readLine(QStringLiteral("RecV.ini"), 1);
        Path3 = config::readLine(QStringLiteral("RecV3.ini"), 1);
        const QDate today = QDate::currentDate();
        FirstPicker->setDate(firstDayOfMonth(today));
        SecPicker->setDate(today);
        // Set explicitly too, because dateChanged fires only when the picker's date actually
        // changes.
        edFirst->setText(dateText(firstDayOfMonth(today)));
        edSecond->setText(dateText(today));
        PredprComBox->clear();
        for (const partner::Partner& p : partner::partners(data_.connection()))
            PredprComBox->addItem(p.namePredpr, p.idPredpr);
        // No partner is chosen at first, so partnerKey gives null.
        PredprComBox->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        boxes_->applicationError(this, QString::fromUtf8(e.what()));
    }
}

QVariant TfrmAct1N::partnerKey() const {
    const int index = PredprComBox->currentIndex();
    return index >= 0 ? PredprComBox->itemData(index) : QVariant();
}

void TfrmAct1N::setPartnerKey(const QVariant& idPredpr) {
    // findData gives -1 for a key that is not listed, so for example an unknown id 17 clears the
    // choice instead of keeping the old one.
    PredprComBox->setCurrentIndex(idPredpr.isNull() ? -1 : PredprComBox->findData(idPredpr));
}

void TfrmAct1N::ShowWrongDates() {
    boxes_->show(this, widgets::MessageBoxes::Kind::Warning, QStringLiteral("Предупреждение"),
                 QStringLiteral("Неверно заданы даты !"));
}

void TfrmAct1N::FormBtnClick() {
    Guarded([this] {
        // A text that is no date is reported with its own text, and nothing else happens.
        const std::optional<Period> period = periodOf(edFirst->text(), edSecond->text());
        if (!period) {
            ShowWrongDates();
        } else {
            // The host waits until the batch ends, as the user is shown.
            Busy busy(StatusLabel, QStringLiteral("Идёт формирование сверки..."));
            // Busy ends with this block, so the status is cleared before the grid is refilled.
            data_.form(period->first, period->last, partnerKey());
        }
        // Runs in both branches: after a date warning the grid is rebuilt from the last result, or
        // stays empty if there is none.
        FilterOnOff();
    });
}

void TfrmAct1N::FormBtnKeyDown() {
    FormBtnClick();
}

void TfrmAct1N::FilterOnOff() {
    grid::GridModel* model = DBGridEh1->model();
    // Closed first: a failure leaves the grid empty, with its columns.
    QStringList fields;
    QList<grid::FieldType> types;
    const QHash<QString, grid::FieldType> hints = resultTypes();
    // Every column's field, including hidden ones, so the model's field order follows the column
    // list.
    for (const grid::GridColumn& c : DBGridEh1->columns()) {
        fields << c.field;
        types << hints.value(c.field, grid::FieldType::Text);
    }
    model->setFields(fields, types);
    // Before the first formation on this connection there is no result: the grid stays
    // empty.
    if (data_.formed()) {
        QSqlQuery q = data_.result();
        model->loadFromQuery(q, hints);
    }
    if (CheckBox2->isChecked()) {
        const int ras = model->fieldIndex(QStringLiteral("RasBezNDS"));
        const int rasNds = model->fieldIndex(QStringLiteral("RasNDS"));
        // The filter reads the two difference columns by their index in the model, looked up once
        // outside the row test.
        model->setFilter([ras, rasNds](const grid::RowView& row) {
            return hasDifference(row.value(ras), row.value(rasNds));
        });
    }
    emit GridReloaded();
}

// Exactly one of the two filter boxes is checked; each click shows the grid again.
void TfrmAct1N::CheckBox1Click() {
    // Each box's new state sets the other to the opposite. Example: with "Все документы" checked,
    // a click on it unchecks it and checks "Расхождения", so the grid shows only differences.
    CheckBox2->setChecked(!CheckBox1->isChecked());
    Guarded([this] { FilterOnOff(); });
}

void TfrmAct1N::CheckBox2Click() {
    CheckBox1->setChecked(!CheckBox2->isChecked());
    Guarded([this] { FilterOnOff(); });
}

void TfrmAct1N::FindBtnClick() {
    Guarded([this] {
        // A finder already open is replaced; the old one is deleted once control returns to the
        // event loop.
        if (finder_)
            finder_->deleteLater();
        finder_ = new TFindPredprForm(
            data_.connection(), boxes_, [this](int idPredpr) { setPartnerKey(idPredpr); }, this);
        finder_->setWindowState(finder_->windowState() &
                                ~(Qt::WindowMinimized | Qt::WindowMaximized));
        finder_->show();
        finder_->activateWindow();
    });
}

void TfrmAct1N::BitBtn1Click() {
    Guarded([this] {
        TfrmSelectDir chooser(this);
        // A cancelled folder choice writes nothing.
        if (chooser.exec() != QDialog::Accepted)
            return;
        DBGridEh1->exportToFile(excelFileName(chooser.Edit1->text()));
        boxes_->show(this, widgets::MessageBoxes::Kind::Information, QString(),
                     QStringLiteral("Выгрузка в Excel завершена !!!"));
    });
}

void TfrmAct1N::BitBtn2Click() {
    Guarded([this] {
        PortalExportReport report;
        {
            Busy busy(StatusLabel, QStringLiteral("Идёт выгрузка для отправки на портал..."));
            // files_ is never null: setFileOperations falls back to disk_.
            report = exportForPortal(data_, Path, Path3, *files_);
        }
        const QString held = heldBackMessage(report);
        // Warns only when the report holds a message; an empty message means the export shows
        // nothing.
        if (!held.isEmpty())
            boxes_->show(this, widgets::MessageBoxes::Kind::Warning,
                         QStringLiteral("Предупреждение"), held);
    });
}

void TfrmAct1N::EscBtnClick() {
    // Because of WA_DeleteOnClose, closing also frees the window and its connection.
    close();
}

// Only digits, Backspace and Escape reach a date box; keys that type nothing (arrows, Delete,
// Tab) go on as ever.
bool TfrmAct1N::edFirstKeyPress(QKeyEvent* event) {
    // A true result swallows the key before the date box sees it.
    const QString typed = event->text();
    // Tab carries text of its own but must still move the focus, so it is let through.
    if (typed.isEmpty() || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return false;
    return !dateBoxTakes(typed.front());
}

// setText fires textChanged again, which calls this handler; the repeat stops once
// withAutomaticDot leaves the text unchanged.
void TfrmAct1N::edFirstChange(QLineEdit* box) {
    const QString text = box->text();
    const QString dotted = withAutomaticDot(text);
    if (dotted != text) {
        box->setText(dotted);
        // The cursor goes to the end, so typing continues after the added dot.
        box->setCursorPosition(int(dotted.size()));
    }
}

bool TfrmAct1N::FormKeyPress(QWidget* target, QKeyEvent* event) {
    auto* button = qobject_cast<QPushButton*>(target);
    const bool formsByKey = target == FormBtn || target == BitBtn1 || target == BitBtn2;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // The formation key runs the formation on "Формирование" and on both export buttons, before
    // any Enter handling.
    if (formsByKey && keyRunsFormation(event->key(), event->modifiers())) {
        FormBtnKeyDown();
        return true;
    }
    if (enter && plain) {
        // A focused button takes Enter as its click; elsewhere Enter moves on.
        if (button)
            button->click();
        else
            focusNextChild();
        return true;
    }
    // Delete in the partner box clears the choice, so partnerKey turns null.
    if (target == PredprComBox && event->key() == Qt::Key_Delete) {
        setPartnerKey(QVariant());
        return true;
    }
    if (target == edFirst || target == edSecond)
        return edFirstKeyPress(event);
    return false;
}

bool TfrmAct1N::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // Only the first delivery, to the focused control of this window; a key passed on to the
    // parents comes by here again.
    auto* target = static_cast<QWidget*>(watched);
    if (target->window() != this || target != focusWidget())
        return false;
    // True consumes the key for the whole application, so the control never receives it.
    return FormKeyPress(target, static_cast<QKeyEvent*>(event));
}

} // namespace quillet
