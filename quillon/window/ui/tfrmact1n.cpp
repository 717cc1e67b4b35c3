/*
 * Runs the reconciliation window's main flow. The constructor builds and wires the controls,
 * installs an application-wide key filter and the data module's lock-wait notice, then FormCreate
 * reads the folders, the period and the partner list through blocking database calls. A formation
 * checks the choices, packs them into SelectionParameters and hands them to a TCompareThread
 * started by StartJob. The job's result comes back through CompareFinished into ApplyFilterOnOff,
 * which reshapes the grid model, swaps its rows in and frees the old rows on the database thread.
 * job_ and export_ together bar a second job from starting.
 */
#include "window/ui/tfrmact1n.h"

#include "widgets/datepicker.h"
#include "widgets/lockwaitdialog.h"
#include "widgets/messageboxes.h"
#include "widgets/radiogroup.h"
#include "window/data/tsvdm.h"
#include "window/logic/act1nrules.h"

#include "config/configfiles.h"
#include "engine/reconciliationengine.h"
#include "grid/datagrid.h"
#include "partner/partnerlist.h"
#include "portal/currency.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

#include <exception>

namespace quillon {

// The controls are created before they are bound, and FormCreate runs last because it fills the
// pickers and the partner box.
TfrmAct1N::TfrmAct1N(TSVDM* DataModule, widgets::MessageBoxes* Boxes, QWidget* parent)
    : QWidget(parent), dataModule_(DataModule), boxes_(Boxes) {
    CreateControls();
    BindEvents();
    // The window sees keys before its controls.
    qApp->installEventFilter(this);
    // Installed before FormCreate, so a statement of its connection calls that waits on a locked
    // database already brings up the dialog.
    dataModule_->setLockWaitNotice([this](bool blocking) { ShowLockWait(blocking); });
    FormCreate();
}

// The filter and the notice are removed first, so that neither a key nor a lock notice reaches a
// window being destroyed.
TfrmAct1N::~TfrmAct1N() {
    qApp->removeEventFilter(this);
    dataModule_->setLockWaitNotice({});
    if (job_ || export_) {
        // The program ends during a formation or an export: the work queued on the database
        // thread ends (its statements interrupted, the files left unmoved stay where they
        // are) before the window and the job go.
        StopExport();
        dataModule_->shutdown(true);
        // job_ is a QPointer and reads null once the job has freed itself; the delete then does
        // nothing.
        delete job_.data();
    }
}

// Runs every step in one try block, so the first failing step ends FormCreate, and its text is
// shown as an application error; the steps after it are skipped. The connection is closed and
// reopened on the database thread, each call waiting for its result. The period opens on the first
// day of the current month and ends today.
void TfrmAct1N::FormCreate() {
    try {
        TSVDM* dm = dataModule_;
        dm->call([dm](DbSession& s) { dm->closeConnection(s); });
        dm->call([dm](DbSession& s) { dm->openConnection(s); });
        Path = config::readLine(QStringLiteral("RecV.ini"), 1);
        Path3 = config::readLine(QStringLiteral("RecV3.ini"), 1);
        PathMove = config::readLine(QStringLiteral("Path.ini"), 2);
        const QDateTime now = QDateTime::currentDateTime();
        FirstPicker->setDate(firstDayOfMonth(now.date()));
        SecPicker->setDate(now.date());
        CrT = false;
        DateSpr.clear();
        const QList<partner::Partner> list =
            dm->call([](DbSession& s) { return partner::partners(s.connection); });
        PredprComBox->clear();
        for (const partner::Partner& p : list)
            PredprComBox->addItem(p.namePredpr, p.idPredpr);
        // No entry is chosen at start, so the box names no partner.
        PredprComBox->setCurrentIndex(-1);
        IdVal = dm->call([](DbSession& s) { return belarusianRoubleId(s.connection); });
        QFont bold = BottomStatusBar->font();
        bold.setBold(true);
        BottomStatusBar->setFont(bold);
    } catch (const std::exception& e) {
        boxes_->applicationError(this, QString::fromUtf8(e.what()));
    }
}

// Hands every entry (key and text), the typed text, the chosen index and a partner found by search
// to choosePartner, which decides whether the box names one entry, none, or several.
PartnerChoice TfrmAct1N::partnerChoice() const {
    QList<PartnerEntry> entries;
    entries.reserve(PredprComBox->count());
    for (int i = 0; i < PredprComBox->count(); ++i)
        entries.append({PredprComBox->itemData(i), PredprComBox->itemText(i)});
    return choosePartner(PredprComBox->currentText(), entries, PredprComBox->currentIndex(),
                         searchedPartner_);
}

QVariant TfrmAct1N::partnerKey() const {
    return partnerChoice().idPredpr;
}

void TfrmAct1N::setPartner(const QVariant& idPredpr, const QString& namePredpr) {
    // Cleared first, so a partner found by an earlier search never outlives a new choice.
    searchedPartner_ = {};
    // findData gives -1 for a key absent from the list, and a null key also gives -1, which clears
    // the selection.
    const int index = idPredpr.isNull() ? -1 : PredprComBox->findData(idPredpr);
    PredprComBox->setCurrentIndex(index);
    if (index >= 0)
        return;
    // A key the list leaves out is remembered with its name, so that partnerChoice can still
    // resolve the name shown as edit text.
    if (!idPredpr.isNull())
        searchedPartner_ = {idPredpr, namePredpr};
    PredprComBox->setEditText(idPredpr.isNull() ? QString() : namePredpr);
}

void TfrmAct1N::PredprComBoxEditingFinished() {
    // A name typed in another case becomes the list's own entry.
    const PartnerChoice choice = partnerChoice();
    // For example, "abc" typed for the entry "ABC" matches that entry, but its text differs, so
    // the entry is selected and its own text replaces the typed one.
    if (choice.match == PartnerMatch::Entry &&
        (choice.entry != PredprComBox->currentIndex() ||
         PredprComBox->currentText() != PredprComBox->itemText(choice.entry)))
        PredprComBox->setCurrentIndex(choice.entry);
}

bool TfrmAct1N::ChoicesValid() {
    // A date typed and not taken is refused like a wrong period.
    const bool firstTaken = FirstPicker->commitTyped();
    const bool secTaken = SecPicker->commitTyped();
    if (!firstTaken || !secTaken || !selectionParameters().periodValid()) {
        boxes_->show(this, widgets::MessageBoxes::Kind::Warning, QStringLiteral("Предупреждение"),
                     QStringLiteral("Неверно заданы даты !"));
        return false;
    }
    // Runs before the choice is read, so that a name in another case already counts as the list's
    // entry.
    PredprComBoxEditingFinished();
    const PartnerChoice choice = partnerChoice();
    QString refusal;
    const QString name = PredprComBox->currentText().trimmed();
    // Any other match (an entry, or no partner at all) leaves refusal empty and passes.
    if (choice.match == PartnerMatch::Unknown)
        refusal = QStringLiteral("Партнер \u00AB%1\u00BB не найден. Выберите партнера из списка, "
                                 "найдите его кнопкой \u00ABПоиск предприятия\u00BB или очистите "
                                 "поле \u00ABПартнер\u00BB, чтобы сверить всех партнеров.")
                      .arg(name);
    else if (choice.match == PartnerMatch::Ambiguous)
        refusal = QStringLiteral("В списке несколько партнеров \u00AB%1\u00BB. Выберите нужного "
                                 "из списка или найдите его кнопкой \u00ABПоиск предприятия\u00BB.")
                      .arg(name);
    if (refusal.isEmpty())
        return true;
    boxes_->show(this, widgets::MessageBoxes::Kind::Warning, QStringLiteral("Предупреждение"),
                 refusal);
    // Focus goes back to the partner box, where the user must correct the name.
    PredprComBox->setFocus();
    return false;
}

SelectionParameters TfrmAct1N::selectionParameters() const {
    SelectionParameters p;
    p.firstDate = FirstPicker->date();
    p.secDate = SecPicker->date();
    p.idPlat = partnerKey();
    p.ndsZero = ZeroNDSChB->isChecked();
    // prVib is the index of the chosen kind of selection, 0 to 2.
    p.prVib = SelectTypeRG->itemIndex();
    p.inclNds = DiffSprAndTovChB->isChecked();
    p.isklTara = RemoveTaraChB->isChecked();
    return p;
}

void TfrmAct1N::FormBtnClick() {
    // Neither a second formation nor one beside an export: the running job or export keeps the
    // window's data.
    if (job_ || export_)
        return;
    if (!ChoicesValid())
        return;
    // Read after ChoicesValid, because it may have replaced a typed name with the list's entry.
    const SelectionParameters parameters = selectionParameters();
    ClearSortMarkers();
    // Unticking the boxes runs their handlers, since they are bound to toggled.
    CheckAllCB->setChecked(false);
    UnCheckAllCB->setChecked(false);
    PBar1->setValue(0);
    auto* job = new TCompareThread(true, PBar1, BottomStatusBar, TopPanel, BottomPanel,
                                   SverkaDBGridEh, dataModule_, boxes_, parameters);
    // CrT turns true once the job has built the working tables, which later lets FilterOnOff fetch
    // from them.
    connect(job, &TCompareThread::TablesCreated, this, [this] { CrT = true; });
    connect(job, &TCompareThread::FilterOnOffRequested, this, &TfrmAct1N::CompareFinished);
    StartJob(job);
}

void TfrmAct1N::StartJob(TBaseThread* job) {
    // Locked here, before Start, so that a click arriving before the job's own lock finds them
    // disabled.
    for (QWidget* w : {static_cast<QWidget*>(TopPanel), static_cast<QWidget*>(BottomPanel),
                       static_cast<QWidget*>(SverkaDBGridEh)})
        w->setEnabled(false);
    // Set before Start, so that the job_ guard holds from the first moment.
    job_ = job;
    job->Start();
}

void TfrmAct1N::CompareFinished(const FetchedResultPtr& result) {
    ApplyFilterOnOff(result);
    emit FormationFinished();
}

void TfrmAct1N::FormBtnKeyDown() {
    FormBtnClick();
}

bool TfrmAct1N::FormKeyPress(QWidget* target, QKeyEvent* event) {
    auto* button = qobject_cast<QPushButton*>(target);
    const bool bound = target == FormBtn || target == CompleteSverkaBtn || target == ExcelExportBtn;
    // enterAction decides from whether the target is a button, whether it is one of the three
    // bound buttons and the modifiers. Returning true consumes the key; false lets the focused
    // button, whose autoDefault is on, click itself.
    switch (enterAction(button != nullptr, bound, event->modifiers())) {
    case EnterAction::StartForming:
        FormBtnKeyDown();
        return true;
    case EnterAction::ClickButton:
        return false;
    case EnterAction::MoveFocus:
        // Focus moves on, and the key still goes on to the control.
        focusNextChild();
        return false;
    }
    return false;
}

bool TfrmAct1N::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses addressed to widgets are considered; every other event passes untouched.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Only the first delivery, to the focused control of this window; a key passed on to
    // the parents comes by here again.
    auto* target = static_cast<QWidget*>(watched);
    if (target->window() != this || target != focusWidget())
        return false;
    return FormKeyPress(target, key);
}

void TfrmAct1N::FilterRGClick() {
    FilterOnOff();
    CheckAllCB->setChecked(false);
    UnCheckAllCB->setChecked(false);
    // Each filter keeps its own count of frozen columns, given by frozenColumnsFor.
    SverkaDBGridEh->setFrozenColumns(frozenColumnsFor(FilterRG->itemIndex()));
    ClearSortMarkers();
}

void TfrmAct1N::FilterOnOff() {
    // Starts from an empty result, so that without working tables (CrT false) the grid only gets
    // its columns and keeps no rows.
    FetchedResultPtr result = FetchedResultPtr::create();
    if (CrT) {
        try {
            result = dataModule_->call([](DbSession& s) { return fetchResult(s); });
        } catch (const std::exception& e) {
            // A failed fetch is marked opened with its text, so that ApplyFilterOnOff reports it
            // instead of showing an empty set.
            result->opened = true;
            result->error = QString::fromUtf8(e.what());
        }
    }
    ApplyFilterOnOff(result);
}

void TfrmAct1N::ApplyFilterOnOff(const FetchedResultPtr& result) {
    grid::GridModel* model = SverkaDBGridEh->model();
    const int item = FilterRG->itemIndex();
    // Rows are loaded only from an opened result without error, after a formation.
    const bool loading = CrT && result->opened && result->error.isEmpty();
    // Closing the set leaves its fields, so that the grid keeps its columns.
    const QStringList& fields = loading ? result->columns : resultColumns();
    QList<grid::FieldType> types;
    for (const QString& field : fields)
        types << fieldTypeOf(resultColumnKind(field));
    // Rows of the same fields replace the rows held in one reset of the grid, below.
    if (!loading || !model->hasFields(fields, types))
        model->setFields(fields, types);
    // Looked up again after every change of fields; it stays -1 when the set has no chColor field.
    chColorField_ = model->fieldIndex(QStringLiteral("chColor"));
    if (CrT && result->opened) {
        if (!result->error.isEmpty()) {
            // The failing call's own text after what failed.
            boxes_->applicationError(this, QStringLiteral("Не удалось открыть результат сверки: ") +
                                               result->error);
            // On error the marking controls keep their state, and no "no information" box follows
            // the error.
            return;
        }
        // Only the rows that pass the chosen filter are shown.
        model->swapRows(result->values, rowsPassing(resultFilterFor(item), *model));
        // A new set starts on its first row.
        if (model->shownRowCount() > 0)
            SverkaDBGridEh->setCurrentSourceRow(model->sourceRow(0));
        // The rows held before are freed on the database thread once the events queued now
        // (the grid's painting among them) are done, off the user's wait.
        QMetaObject::invokeMethod(
            this,
            [this, old = std::make_shared<grid::GridModel::ColumnValues>(
                       std::move(result->values))]() mutable {
                // The lambda does nothing: the captured pointer is released when it ends, so the
                // old rows are freed on the database thread.
                dataModule_->post([old = std::move(old)](DbSession&) {});
            },
            Qt::QueuedConnection);
    }
    // The marking filters show the tick column, the export and protocol buttons and the tick-all
    // boxes; the others hide or disable them.
    const bool marking = markingShownFor(item);
    SverkaDBGridEh->setColumnVisible(QStringLiteral("Ch"), marking);
    CompleteSverkaBtn->setEnabled(marking);
    ShowProtokolBtn->setEnabled(marking);
    CheckItemsGB->setVisible(marking);
    CheckAllCB->setVisible(marking);
    UnCheckAllCB->setVisible(marking);
    // Also after a refetch by the filter: a filter that leaves no row shows the box.
    if (CrT && model->shownRowCount() == 0)
        boxes_->show(this, widgets::MessageBoxes::Kind::Information, QString(),
                     QStringLiteral("Нет информации"));
}

QColor TfrmAct1N::SverkaDBGridEhGetCellParams(const grid::RowView& row) const {
    // Only the user's highlight colours a row; otherwise the window colour.
    if (chColorField_ >= 0 && row.isTrue(chColorField_))
        return QColor(Qt::yellow);
    return QColor();
}

void TfrmAct1N::SverkaDBGridEhSortMarkingChanged() {
    // The current row is kept by its source index, so that the cursor stays on the same record
    // after resorting.
    const int current = SverkaDBGridEh->currentSourceRow();
    ApplySortMarking();
    if (current >= 0)
        SverkaDBGridEh->setCurrentSourceRow(current);
}

void TfrmAct1N::ApplySortMarking() {
    const QList<grid::SortMarking> markers = SverkaDBGridEh->sortMarkers();
    // With no markers left, the model keeps its last sort text.
    if (markers.isEmpty())
        return;
    SverkaDBGridEh->model()->setSortText(grid::sortText(markers));
}

void TfrmAct1N::ClearSortMarkers() {
    SverkaDBGridEh->clearSortMarkers();
}

void TfrmAct1N::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centring and grid focus happen only on the first showing; later showings keep the place the
    // user gave.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    SverkaDBGridEh->view()->setFocus();
}

void TfrmAct1N::ShowLockWait(bool blocking) {
    // One dialog at a time: a second notice while one is open does nothing, and the QPointer turns
    // null once the dialog is deleted.
    if (lockWaitDialog_)
        return;
    auto* dialog = new widgets::LockWaitDialog(this);
    lockWaitDialog_ = dialog;
    const QString before = BottomStatusBar->currentMessage();
    BottomStatusBar->showMessage(widgets::LockWaitDialog::statusText());
    // Over when the statement no longer waits: the file came free, or the wait was given up.
    auto* poll = new QTimer(dialog);
    connect(poll, &QTimer::timeout, dialog, [this, dialog] {
        if (!dataModule_->isWaitingForLock())
            dialog->accept();
    });
    // Polls every 50 ms, because the wait ends on the database thread, which sends no signal here.
    poll->start(50);
    connect(dialog, &QDialog::rejected, this, [this] { dataModule_->cancelLockWait(); });
    // Runs on both ends, the poll's accept and the user's reject; the dialog is deleted later,
    // after its signals are done.
    connect(dialog, &QDialog::finished, this, [this, dialog, before] {
        // A text the job has shown since stays.
        if (BottomStatusBar->currentMessage() == widgets::LockWaitDialog::statusText())
            BottomStatusBar->showMessage(before);
        dialog->deleteLater();
    });
    if (blocking) {
        dialog->setWindowModality(Qt::ApplicationModal);
        // A nested event loop that returns when the poll accepts or the user gives up the wait.
        dialog->exec();
    } else {
        dialog->show();
    }
}

void TfrmAct1N::closeEvent(QCloseEvent* event) {
    // The window does not wait for a running formation, nor for a locked database: the
    // program ends, and the data module interrupts the job's statements when it shuts down.
    if (lockWaitDialog_)
        lockWaitDialog_->hide();
    // Accepted at once, also during a job or an export; the destructor stops them.
    event->accept();
}

} // namespace quillon
