/*
 * Dialog for adding a posting. Debit and credit accounts are typed into line edits and resolved to
 * ids through store_. Each resolved account fills its analytic box, whose rate shows in a hidden
 * read-only box. Ok checks the pair against the permitted postings and derives a rate sign from
 * the credit analytic into the caller's int. It then validates the note number. An event filter on
 * each control makes Enter move the focus through TMoveControl, and the account lookup reruns
 * whenever the focus leaves an account box for another control. Callers read the analytics, rates
 * and note number afterwards through the getters.
 */
#include "window/tfrmaddprovnds.h"

#include "data/accountentry.h"
#include "data/postingrules.h"
#include "db/dberror.h"
#include "widgets/messageboxes.h"
#include "window/analyticbox.h"
#include "window/notenumbercheck.h"
#include "window/tmovecontrol.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vatbook {

namespace {

const QString kNoAccount = QStringLiteral("Указанные счет-субсчет не существуют!");
const QString kNotAllData = QStringLiteral("Введены не все данные!!!");
const QString kNotPermitted = QStringLiteral("Указанная проводка отсутствует в справочнике "
                                             "разрешенных проводок!!! Измените проводку!!!");
const QString kBlocked = QStringLiteral("Указанная проводка заблокирована!!! Измените проводку!!!");
const QString kWrongAnalytic = QStringLiteral("Неверно выбрана аналитика для счета 18. ");

// Builds a rate box: hidden, read-only and never focused, so it only carries the rate text that
// debitRate and creditRate read back.
QLineEdit* rateBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFocusPolicy(Qt::NoFocus);
    box->setReadOnly(true);
    box->hide();
    return box;
}

} // namespace

// rateSign is held by reference and written only by btnOkClick, so the caller's int must outlive
// the dialog.
TfrmAddProvNDS::TfrmAddProvNDS(const ProvNdsStore& store, int& rateSign,
                               widgets::MessageBoxes* boxes, const QString& noteNumber,
                               QWidget* owner)
    : QDialog(owner), store_(store), rateSign_(rateSign), boxes_(boxes) {
    setObjectName(QStringLiteral("frmAddProvNDS"));
    setWindowTitle(QStringLiteral("Добавление новой проводки НДС"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    buildLayout();

    // FormCreate
    Edit1->setText(noteNumber);
    moveControl_ = std::make_unique<TMoveControl>(this);
    // The account kinds are read once here; FillAnalyticList looks every account up in this copy.
    accountKinds_ = store_.accountKinds();
    edtDTV->setFocus();
}

// FormDestroy: the focus cycle goes with the dialog.
TfrmAddProvNDS::~TfrmAddProvNDS() = default;

void TfrmAddProvNDS::buildLayout() {
    // Controls are made in their tab order: the note number and the buttons first, then the
    // boxes of the group.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(90);
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter is the focus cycle's key: no button is pressed by Enter elsewhere.
    for (QPushButton* button : {btnOk, btnCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto* group = new QGroupBox(QStringLiteral("Проводки по НДС"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    edtDTV = new QLineEdit(group);
    edtDTV->setObjectName(QStringLiteral("edtDTV"));
    edtDTV->setFixedWidth(70);
    dblcobAUDTV = new AnalyticBox(group);
    dblcobAUDTV->setObjectName(QStringLiteral("dblcobAUDTV"));
    dblcobAUDTV->setFixedWidth(520);
    NdsDt = rateBox(QStringLiteral("NdsDt"), group);
    edtKTV = new QLineEdit(group);
    edtKTV->setObjectName(QStringLiteral("edtKTV"));
    edtKTV->setFixedWidth(70);
    dblcobAUKTV = new AnalyticBox(group);
    dblcobAUKTV->setObjectName(QStringLiteral("dblcobAUKTV"));
    dblcobAUKTV->setFixedWidth(520);
    NdsKt = rateBox(QStringLiteral("NdsKt"), group);
    auto* bevel = new QFrame(group);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    auto* rows = new QGridLayout(group);
    rows->setContentsMargins(8, 4, 8, 6);
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(3);
    rows->addWidget(new QLabel(QStringLiteral("Дебет"), group), 0, 0);
    rows->addWidget(edtDTV, 0, 1, Qt::AlignLeft);
    rows->addWidget(new QLabel(QStringLiteral("АУ по дебету"), group), 1, 0);
    rows->addWidget(dblcobAUDTV, 1, 1);
    rows->addWidget(NdsDt, 1, 2);
    rows->addWidget(bevel, 2, 0, 1, 3);
    rows->addWidget(new QLabel(QStringLiteral("Кредит"), group), 3, 0);
    rows->addWidget(edtKTV, 3, 1, Qt::AlignLeft);
    rows->addWidget(new QLabel(QStringLiteral("АУ по кредиту"), group), 4, 0);
    rows->addWidget(dblcobAUKTV, 4, 1);
    rows->addWidget(NdsKt, 4, 2);
    rows->setColumnStretch(2, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Номер бухгалтерской справки"), this));
    bottom->addWidget(Edit1);
    bottom->addStretch(1);
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(group);
    layout->addLayout(bottom);
    setFixedSize(655, 177);

    // Key presses on these seven controls pass through eventFilter before the control sees them.
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(btnOk),
                       static_cast<QWidget*>(btnCancel), static_cast<QWidget*>(edtDTV),
                       static_cast<QWidget*>(dblcobAUDTV), static_cast<QWidget*>(edtKTV),
                       static_cast<QWidget*>(dblcobAUKTV)})
        w->installEventFilter(this);
    // setText inside edtDTVChange fires textChanged again, so this relies on afterChange giving no
    // change for text it has already produced.
    for (QLineEdit* box : {edtDTV, edtKTV})
        connect(box, &QLineEdit::textChanged, this, [this, box] { edtDTVChange(box); });
    // chosen is emitted only on a user activation, so code that sets a key or list (loadPosting,
    // FillAnalyticList) updates the rate box itself.
    connect(dblcobAUDTV, &AnalyticBox::chosen, this,
            [this] { NdsDt->setText(dblcobAUDTV->list().rateText(dblcobAUDTV->listRow())); });
    connect(dblcobAUKTV, &AnalyticBox::chosen, this,
            [this] { NdsKt->setText(dblcobAUKTV->list().rateText(dblcobAUKTV->listRow())); });
    connect(btnOk, &QPushButton::clicked, this, &TfrmAddProvNDS::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // An account box is left when the focus moves to another control of the dialog; not when
    // the dialog itself loses the focus to a message box or another window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // now is null when the focus leaves the application.
        if (!now || !isAncestorOf(now))
            return;
        if (old == edtDTV)
            edtDTVExit();
        else if (old == edtKTV)
            edtKTVExit();
    });
}

void TfrmAddProvNDS::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the desktop, not over the owner.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

QVariant TfrmAddProvNDS::debitAnalytic() const {
    return dblcobAUDTV->keyValue();
}

QVariant TfrmAddProvNDS::creditAnalytic() const {
    return dblcobAUKTV->keyValue();
}

QString TfrmAddProvNDS::debitRate() const {
    return NdsDt->text();
}

QString TfrmAddProvNDS::creditRate() const {
    return NdsKt->text();
}

QString TfrmAddProvNDS::noteNumber() const {
    return Edit1->text();
}

void TfrmAddProvNDS::setNoteNumber(const QString& text) {
    Edit1->setText(text);
}

void TfrmAddProvNDS::loadPosting(int debitId, const QString& debitLabel, int creditId,
                                 const QString& creditLabel, const QString& debitCode,
                                 const QString& creditCode) {
    // The tags are set first, but the exits below re-resolve the labels and overwrite them, or set
    // -1 with an error box when a label no longer resolves.
    edtDTVTag_ = debitId;
    edtDTV->setText(debitLabel);
    edtKTVTag_ = creditId;
    edtKTV->setText(creditLabel);
    edtDTVExit();
    edtKTVExit();
    // Keys are set after the lists are built. setList on a new account would drop a code the list
    // lacks, whereas setKeyValue keeps it. For a code missing from a non-empty list, the box shows
    // nothing, listRow stays 0, and the rate box shows the first entry's rate.
    dblcobAUDTV->setKeyValue(debitCode.trimmed());
    NdsDt->setText(dblcobAUDTV->list().rateText(dblcobAUDTV->listRow()));
    dblcobAUKTV->setKeyValue(creditCode.trimmed());
    NdsKt->setText(dblcobAUKTV->list().rateText(dblcobAUKTV->listRow()));
}

// nullopt when the text cannot be split into parts; otherwise whatever store_.accountId gives,
// which may itself be nullopt. A DbError from the store propagates to leaveAccountBox.
std::optional<int> TfrmAddProvNDS::CheckSchet(const QString& text) const {
    const std::optional<accountentry::AccountParts> parts = accountentry::split(text);
    if (!parts)
        return std::nullopt;
    return store_.accountId(parts->code, parts->subAccount);
}

void TfrmAddProvNDS::edtDTVExit() {
    leaveAccountBox(edtDTV, edtDTVTag_, dblcobAUDTV, NdsDt);
}

void TfrmAddProvNDS::edtKTVExit() {
    leaveAccountBox(edtKTV, edtKTVTag_, dblcobAUKTV, NdsKt);
}

// Three outcomes: on success the tag and analytics are refreshed; on a DbError an application
// error is shown and the tag and list stay as they were; on an unresolvable text the tag becomes
// -1 and the focus returns to the box.
void TfrmAddProvNDS::leaveAccountBox(QLineEdit* box, int& tag, AnalyticBox* analytics,
                                     QLineEdit* rate) {
    try {
        if (const std::optional<int> id = CheckSchet(box->text())) {
            tag = *id;
            FillAnalyticList(*id, analytics, rate);
            return;
        }
    } catch (const db::DbError& e) {
        boxes_->applicationError(this, e.message());
        return;
    }
    boxes_->show(this, widgets::MessageBoxes::Kind::Error, QStringLiteral("Неверный ввод"),
                 kNoAccount);
    tag = -1;
    box->setFocus();
}

void TfrmAddProvNDS::FillAnalyticList(int accountId, AnalyticBox* box, QLineEdit* rate) {
    // An account outside the chart, or of no kind, offers nothing.
    const int kind = accountKinds_.value(accountId, -1);
    box->setList(accountId, store_.analytics(kind, accountId));
    // listRow is the shown entry, or the first entry when none is shown, so the rate box is filled
    // even before a choice.
    rate->setText(box->list().rateText(box->listRow()));
}

Permission TfrmAddProvNDS::CheckPermittedPosting(int debitId, int creditId) const {
    return store_.permittedPosting(debitId, creditId);
}

void TfrmAddProvNDS::btnOkClick() {
    const bool noDebit = edtDTV->text().isEmpty();
    const bool noCredit = edtKTV->text().isEmpty();
    // Only one of the two accounts is filled.
    if (noDebit != noCredit) {
        boxes_->warningDialog(this, kNotAllData);
        edtDTV->setFocus();
        return;
    }
    // Both empty: the dialog is accepted without setting checked_ or rateSign_.
    if (noDebit) {
        accept();
        return;
    }
    Permission permission;
    try {
        // The tags come from the last lookup of each box, or -1 after a failed one.
        permission = CheckPermittedPosting(edtDTVTag_, edtKTVTag_);
    } catch (const db::DbError& e) {
        boxes_->applicationError(this, e.message());
        return;
    }
    if (permission != Permission::Permitted) {
        boxes_->warningDialog(this, permission == Permission::Blocked ? kBlocked : kNotPermitted);
        edtDTV->setFocus();
        return;
    }
    // The sign comes from the label the credit box shows, not from its key value.
    const std::optional<int> sign = postingrules::rateSign(dblcobAUKTV->currentText());
    if (!sign) {
        boxes_->errorDialog(this, kWrongAnalytic);
        dblcobAUKTV->setFocus();
        return;
    }
    // Written before the note-number check, so the caller's int changes even when a bad number
    // keeps the dialog open.
    rateSign_ = *sign;
    if (!acceptNoteNumber(Edit1->text(), *boxes_, this)) {
        Edit1->setFocus();
        return;
    }
    // checked_ is set only when every check above has passed.
    checked_ = true;
    accept();
}

// Key handling order: Enter on any watched control, then Delete on an analytic box, then character
// filtering on the account boxes.
bool TfrmAddProvNDS::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (FormKeyDown(watched, key->key()))
        return true;
    if (key->key() == Qt::Key_Delete && (watched == dblcobAUDTV || watched == dblcobAUKTV)) {
        dblcobAUDTVKeyDown(static_cast<AnalyticBox*>(watched));
        return true;
    }
    if (watched == edtDTV || watched == edtKTV)
        return edtDTVKeyPress(static_cast<QLineEdit*>(watched), key);
    return QDialog::eventFilter(watched, event);
}

// Consumes Return and Enter. On a button the focus moves before the click, so btnOkClick runs with
// the focus already moved and sets it back itself when a check fails.
bool TfrmAddProvNDS::FormKeyDown(QObject* watched, int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    moveControl_->FocusNext();
    // Enter on a button still presses the button it was pressed on.
    if (auto* button = qobject_cast<QPushButton*>(watched))
        button->click();
    return true;
}

bool TfrmAddProvNDS::edtDTVKeyPress(QLineEdit* box, const QKeyEvent* event) {
    // Tab moves between the controls before a box sees it.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return false;
    // afterBackspace gives replacement text to set in place of the usual deletion; with none, the
    // key works as usual.
    if (event->key() == Qt::Key_Backspace) {
        if (const std::optional<QString> text = accountentry::afterBackspace(box->text())) {
            box->setText(*text);
            return true;
        }
        return false;
    }
    // Keys without a character (arrows, Delete, Home) work as usual.
    const QString text = event->text();
    // Returning true swallows the key: a character that accountentry::accepts rejects never
    // reaches the box, and only the first character of the event text is checked.
    return !text.isEmpty() && !accountentry::accepts(text.front());
}

void TfrmAddProvNDS::edtDTVChange(QLineEdit* box) {
    if (const std::optional<QString> text = accountentry::afterChange(box->text()))
        box->setText(*text);
}

// Delete drops the key and empties the matching rate box; the list and listRow stay unchanged.
void TfrmAddProvNDS::dblcobAUDTVKeyDown(AnalyticBox* box) {
    box->clearKey();
    (box == dblcobAUDTV ? NdsDt : NdsKt)->clear();
}

} // namespace vatbook
