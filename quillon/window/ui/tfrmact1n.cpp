#include "tfrmact1n.h"

#include "data/lookuplists.h"
#include "data/tsvdm.h"
#include "logic/act1nrules.h"
#include "widgets/datepicker.h"
#include "widgets/lockwaitdialog.h"
#include "widgets/messageboxes.h"
#include "widgets/radiogroup.h"

#include "config/configfiles.h"
#include "datagrid.h"
#include "reconciliationengine.h"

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

TfrmAct1N::TfrmAct1N(TSVDM* DataModule, widgets::MessageBoxes* Boxes, QWidget* parent)
    : QWidget(parent), m_dataModule(DataModule), m_boxes(Boxes) {
    CreateControls();
    BindEvents();
    // The window sees keys before its controls.
    qApp->installEventFilter(this);
    m_dataModule->setLockWaitNotice([this](bool blocking) { ShowLockWait(blocking); });
    FormCreate();
}

TfrmAct1N::~TfrmAct1N() {
    qApp->removeEventFilter(this);
    m_dataModule->setLockWaitNotice({});
    if (m_job) {
        // The program ends during a formation: its work is cancelled before the job goes.
        m_dataModule->shutdown(true);
        delete m_job.data();
    }
}

void TfrmAct1N::FormCreate() {
    try {
        TSVDM* dm = m_dataModule;
        dm->call([dm](DbSession& s) { dm->closeConnection(s); });
        dm->call([dm](DbSession& s) { dm->openConnection(s); });
        Path = config::readLine(QStringLiteral("RecV.ini"), 1);
        Path3 = config::readLine(QStringLiteral("RecV3.ini"), 1);
        PathMove = config::readLine(QStringLiteral("Path.ini"), 2);
        const QDateTime now = QDateTime::currentDateTime();
        FirstPicker->setDate(act1n::firstDayOfMonth(now.date()));
        SecPicker->setDate(now.date());
        CrT = false;
        DateSpr.clear();
        const QList<lookup::Partner> partners =
            dm->call([](DbSession& s) { return lookup::partners(s.connection); });
        PredprComBox->clear();
        for (const lookup::Partner& p : partners)
            PredprComBox->addItem(p.namePredpr, p.idPredpr);
        PredprComBox->setCurrentIndex(-1);
        IdVal = dm->call([](DbSession& s) { return lookup::belarusianRoubleId(s.connection); });
        QFont bold = BottomStatusBar->font();
        bold.setBold(true);
        BottomStatusBar->setFont(bold);
    } catch (const std::exception& e) {
        m_boxes->applicationError(this, QString::fromUtf8(e.what()));
    }
}

act1n::PartnerChoice TfrmAct1N::partnerChoice() const {
    QList<act1n::PartnerEntry> entries;
    entries.reserve(PredprComBox->count());
    for (int i = 0; i < PredprComBox->count(); ++i)
        entries.append({PredprComBox->itemData(i), PredprComBox->itemText(i)});
    return act1n::choosePartner(PredprComBox->currentText(), entries, PredprComBox->currentIndex(),
                                m_searchedPartner);
}

QVariant TfrmAct1N::partnerKey() const {
    return partnerChoice().idPredpr;
}

void TfrmAct1N::setPartner(const QVariant& idPredpr, const QString& namePredpr) {
    m_searchedPartner = {};
    const int index = idPredpr.isNull() ? -1 : PredprComBox->findData(idPredpr);
    PredprComBox->setCurrentIndex(index);
    if (index >= 0)
        return;
    if (!idPredpr.isNull())
        m_searchedPartner = {idPredpr, namePredpr};
    PredprComBox->setEditText(idPredpr.isNull() ? QString() : namePredpr);
}

void TfrmAct1N::PredprComBoxEditingFinished() {
    // A name typed in another case becomes the list's own entry.
    const act1n::PartnerChoice choice = partnerChoice();
    if (choice.match == act1n::PartnerMatch::Entry &&
        (choice.entry != PredprComBox->currentIndex() ||
         PredprComBox->currentText() != PredprComBox->itemText(choice.entry)))
        PredprComBox->setCurrentIndex(choice.entry);
}

bool TfrmAct1N::ChoicesValid() {
    // A date typed and not taken is refused like a wrong period.
    const bool firstTaken = FirstPicker->commitTyped();
    const bool secTaken = SecPicker->commitTyped();
    if (!firstTaken || !secTaken || !selectionParameters().periodValid()) {
        m_boxes->show(this, widgets::MessageBoxes::Kind::Warning, QStringLiteral("Предупреждение"),
                      QStringLiteral("Неверно заданы даты !"));
        return false;
    }
    PredprComBoxEditingFinished();
    const act1n::PartnerChoice choice = partnerChoice();
    QString refusal;
    const QString name = PredprComBox->currentText().trimmed();
    if (choice.match == act1n::PartnerMatch::Unknown)
        refusal = QStringLiteral("Партнер \u00AB%1\u00BB не найден. Выберите партнера из списка, "
                                 "найдите его кнопкой \u00ABПоиск предприятия\u00BB или очистите "
                                 "поле \u00ABПартнер\u00BB, чтобы сверить всех партнеров.")
                      .arg(name);
    else if (choice.match == act1n::PartnerMatch::Ambiguous)
        refusal = QStringLiteral("В списке несколько партнеров \u00AB%1\u00BB. Выберите нужного "
                                 "из списка или найдите его кнопкой \u00ABПоиск предприятия\u00BB.")
                      .arg(name);
    if (refusal.isEmpty())
        return true;
    m_boxes->show(this, widgets::MessageBoxes::Kind::Warning, QStringLiteral("Предупреждение"),
                  refusal);
    PredprComBox->setFocus();
    return false;
}

quillon::SelectionParameters TfrmAct1N::selectionParameters() const {
    quillon::SelectionParameters p;
    p.firstDate = FirstPicker->date();
    p.secDate = SecPicker->date();
    p.idPlat = partnerKey();
    p.ndsZero = ZeroNDSChB->isChecked();
    p.prVib = SelectTypeRG->itemIndex();
    p.inclNds = DiffSprAndTovChB->isChecked();
    p.isklTara = RemoveTaraChB->isChecked();
    return p;
}

void TfrmAct1N::FormBtnClick() {
    if (m_job)
        return;
    if (!ChoicesValid())
        return;
    const quillon::SelectionParameters parameters = selectionParameters();
    ClearSortMarkers();
    CheckAllCB->setChecked(false);
    UnCheckAllCB->setChecked(false);
    PBar1->setValue(0);
    // Locked at once, so that no second click gets in before the job's own lock arrives.
    for (QWidget* w : {static_cast<QWidget*>(TopPanel), static_cast<QWidget*>(BottomPanel),
                       static_cast<QWidget*>(SverkaDBGridEh)})
        w->setEnabled(false);
    m_job = new TCompareThread(true, PBar1, BottomStatusBar, TopPanel, BottomPanel, SverkaDBGridEh,
                               m_dataModule, m_boxes, parameters);
    connect(m_job, &TCompareThread::TablesCreated, this, [this] { CrT = true; });
    connect(m_job, &TCompareThread::FilterOnOffRequested, this, &TfrmAct1N::CompareFinished);
    m_job->Start();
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
    switch (act1n::enterAction(button != nullptr, bound, event->modifiers())) {
    case act1n::EnterAction::StartForming:
        FormBtnKeyDown();
        return true;
    case act1n::EnterAction::ClickButton:
        return false;
    case act1n::EnterAction::MoveFocus:
        focusNextChild();
        return false;
    }
    return false;
}

bool TfrmAct1N::eventFilter(QObject* watched, QEvent* event) {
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
    SverkaDBGridEh->setFrozenColumns(act1n::frozenColumnsFor(FilterRG->itemIndex()));
    ClearSortMarkers();
}

void TfrmAct1N::FilterOnOff() {
    auto result = QSharedPointer<FetchedResult>::create();
    if (CrT) {
        result->opened = true;
        try {
            result->rows =
                m_dataModule->call([](DbSession& s) { return s.requireEngine().fetchResult(); });
        } catch (const std::exception& e) {
            result->error = QString::fromUtf8(e.what());
        }
    }
    ApplyFilterOnOff(result);
}

void TfrmAct1N::ApplyFilterOnOff(const FetchedResultPtr& result) {
    grid::GridModel* model = SverkaDBGridEh->model();
    const int item = FilterRG->itemIndex();
    // Closing the set leaves its fields, so that the grid keeps its columns.
    const QStringList& fields =
        result->opened && result->error.isEmpty() ? result->rows.columns : quillon::resultColumns();
    QList<grid::FieldType> types;
    for (const QString& field : fields)
        types << act1n::fieldTypeOf(quillon::resultColumnKind(field));
    model->setFields(fields, types);
    m_chColorField = model->fieldIndex(QStringLiteral("chColor"));
    if (CrT && result->opened) {
        if (!result->error.isEmpty()) {
            m_boxes->applicationError(this, result->error);
            return;
        }
        model->setRows(result->rows.rows);
        model->setFilter(act1n::rowsPassing(act1n::resultFilterFor(item), *model));
    }
    const bool marking = act1n::markingShownFor(item);
    SverkaDBGridEh->setColumnVisible(QStringLiteral("Ch"), marking);
    CompleteSverkaBtn->setEnabled(marking);
    ShowProtokolBtn->setEnabled(marking);
    CheckItemsGB->setVisible(marking);
    CheckAllCB->setVisible(marking);
    UnCheckAllCB->setVisible(marking);
    if (CrT && model->shownRowCount() == 0)
        m_boxes->show(this, widgets::MessageBoxes::Kind::Information, QString(),
                      QStringLiteral("Нет информации"));
}

QColor TfrmAct1N::SverkaDBGridEhGetCellParams(const grid::RowView& row) const {
    // Only the user's highlight colours a row; otherwise the window colour.
    if (m_chColorField >= 0 && row.isTrue(m_chColorField))
        return QColor(Qt::yellow);
    return QColor();
}

void TfrmAct1N::SverkaDBGridEhSortMarkingChanged() {
    const int current = SverkaDBGridEh->currentSourceRow();
    ApplySortMarking();
    if (current >= 0)
        SverkaDBGridEh->setCurrentSourceRow(current);
}

void TfrmAct1N::ApplySortMarking() {
    const QList<grid::SortMarking> markers = SverkaDBGridEh->sortMarkers();
    if (markers.isEmpty())
        return;
    SverkaDBGridEh->model()->setSortText(grid::sortText(markers));
}

void TfrmAct1N::ClearSortMarkers() {
    SverkaDBGridEh->clearSortMarkers();
}

void TfrmAct1N::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    SverkaDBGridEh->view()->setFocus();
}

void TfrmAct1N::ShowLockWait(bool blocking) {
    if (m_lockWaitDialog)
        return;
    auto* dialog = new widgets::LockWaitDialog(this);
    m_lockWaitDialog = dialog;
    const QString before = BottomStatusBar->currentMessage();
    BottomStatusBar->showMessage(widgets::LockWaitDialog::statusText());
    // Over when the statement no longer waits: the file came free, or the wait was given up.
    auto* poll = new QTimer(dialog);
    connect(poll, &QTimer::timeout, dialog, [this, dialog] {
        if (!m_dataModule->isWaitingForLock())
            dialog->accept();
    });
    poll->start(50);
    connect(dialog, &QDialog::rejected, this, [this] { m_dataModule->cancelLockWait(); });
    connect(dialog, &QDialog::finished, this, [this, dialog, before] {
        // A text the job has shown since stays.
        if (BottomStatusBar->currentMessage() == widgets::LockWaitDialog::statusText())
            BottomStatusBar->showMessage(before);
        dialog->deleteLater();
    });
    if (blocking) {
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->exec();
    } else {
        dialog->show();
    }
}

void TfrmAct1N::closeEvent(QCloseEvent* event) {
    // The window does not wait for a running formation, nor for a locked database: the
    // program ends, and the data module interrupts the job's statements when it shuts down.
    if (m_lockWaitDialog)
        m_lockWaitDialog->hide();
    event->accept();
}

// Follow-up actions; their features fill them.
void TfrmAct1N::FindBtnClick() {}
void TfrmAct1N::ClearTrashBtnClick() {}
void TfrmAct1N::CompleteSverkaBtnClick() {}
void TfrmAct1N::ShowProtokolBtnClick() {}
void TfrmAct1N::ExcelExportBtnClick() {}
void TfrmAct1N::CheckAllCBClick() {}
void TfrmAct1N::UnCheckAllCBClick() {}
