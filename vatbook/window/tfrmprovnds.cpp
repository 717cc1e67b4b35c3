/*
 * Runs the postings directory window. The constructor builds the actions, toolbar, popup menu,
 * grid and note-number panel around one list query; FormCreate must then open the connection, the
 * store and the list, and until it has, add, change and refresh return at once because store_ is
 * empty. Each activation of the window refreshes the list and goes back to the row that was
 * current. Add and change both run the entry dialog, turn its values into a Posting through
 * postingOf, write that through the store and refresh; delete asks first. Every data change of the
 * list keeps the edit and delete actions and the note-number box in step with the current row.
 */
#include "window/tfrmprovnds.h"

#include "config/configfiles.h"
#include "data/listquery.h"
#include "data/postingrules.h"
#include "db/database.h"
#include "db/dberror.h"
#include "sortgrid/tsortdbgrid.h"
#include "widgets/buttonimages.h"
#include "widgets/messageboxes.h"
#include "window/notenumbercheck.h"
#include "window/tfrmaddprovnds.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vatbook {

namespace {

// Key column of the list: the grid keeps its row by it, refresh and add locate rows by it, and
// delete and change take the stored id from it.
const QString kKeyField = QStringLiteral("id1");

} // namespace

TfrmProvNDS::TfrmProvNDS(widgets::MessageBoxes* boxes, QWidget* parent) : QMainWindow(parent) {
    // Without injected boxes the window owns a DialogMessageBoxes, and boxes_ points into
    // ownBoxes_, so the boxes live exactly as long as the window.
    if (!boxes) {
        ownBoxes_ = std::make_unique<widgets::DialogMessageBoxes>();
        boxes = ownBoxes_.get();
    }
    boxes_ = boxes;
    setObjectName(QStringLiteral("frmProvNDS"));
    setWindowTitle(QStringLiteral("Проводки НДС "));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // The query must exist before buildLayout, which hands it to the grid, connects its
    // dataChanged signal and reads it through dsProvNDSDataChange.
    aqryProvNDS = new ListQuery(this);
    aqryProvNDS->setObjectName(QStringLiteral("aqryProvNDS"));
    buildLayout();
    resize(460, 333);
}

TfrmProvNDS::~TfrmProvNDS() {
    // The connection is removed only after every handle on it is gone.
    aqryProvNDS->close();
    aqryProvNDS->setConnection(QSqlDatabase());
    store_.reset();
    db::closeConnection(QString::fromLatin1(kConnectionName));
}

// Each action is added to the window itself, so its shortcut works while the window is active even
// where no toolbar button shows it, as with refresh, which is only in the popup menu.
QAction* TfrmProvNDS::action(const QString& name, const QString& caption, const QString& hint,
                             const QKeySequence& shortcut, const QIcon& image) {
    auto* a = new QAction(image, caption, this);
    a->setObjectName(name);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    a->setShortcut(shortcut);
    addAction(a);
    return a;
}

void TfrmProvNDS::buildLayout() {
    aAddProvNds = action(QStringLiteral("aAddProvNds"), QStringLiteral("Добавить"),
                         QStringLiteral("Добавить новую проводку НДС"),
                         QKeySequence(Qt::Key_Insert), widgets::addImage());
    aEditProvNDS = action(QStringLiteral("aEditProvNDS"), QStringLiteral("Изменить"),
                          QStringLiteral("Изменить существующую проводку НДС"),
                          QKeySequence(Qt::Key_Return), widgets::editImage());
    // The keypad's Enter is the same key.
    aEditProvNDS->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    aDelProvNDS = action(QStringLiteral("aDelProvNDS"), QStringLiteral("Удалить"),
                         QStringLiteral("Удалить проводку НДС"), QKeySequence(Qt::Key_Delete),
                         widgets::deleteImage());
    aCloseProvNDS = action(QStringLiteral("aCloseProvNDS"), QStringLiteral("Закрыть"),
                           QStringLiteral("Закрыть справочник проводок НДС"),
                           QKeySequence(Qt::Key_Escape), widgets::closeImage());
    aRefreshProvNDS = action(QStringLiteral("aRefreshProvNDS"), QStringLiteral("Обновить"),
                             QStringLiteral("Обновить данные в справочнике проводок НДС"),
                             QKeySequence(Qt::CTRL | Qt::Key_R), widgets::refreshImage());
    connect(aAddProvNds, &QAction::triggered, this, &TfrmProvNDS::aAddProvNdsExecute);
    connect(aEditProvNDS, &QAction::triggered, this, &TfrmProvNDS::aEditProvNDSExecute);
    connect(aDelProvNDS, &QAction::triggered, this, &TfrmProvNDS::aDelProvNDSExecute);
    connect(aCloseProvNDS, &QAction::triggered, this, &TfrmProvNDS::aCloseProvNDSExecute);
    connect(aRefreshProvNDS, &QAction::triggered, this, &TfrmProvNDS::aRefreshProvNDSExecute);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    // Only add, change and delete go on the toolbar at a fixed 58 by 36 size; close follows a
    // separator, and refresh stays off the toolbar.
    for (QAction* a : {aAddProvNds, aEditProvNDS, aDelProvNDS}) {
        toolBar->addAction(a);
        toolBar->widgetForAction(a)->setFixedSize(58, 36);
    }
    toolBar->addSeparator();
    toolBar->addAction(aCloseProvNDS);
    toolBar->widgetForAction(aCloseProvNDS)->setFixedSize(58, 36);
    addToolBar(Qt::TopToolBarArea, toolBar);

    pmProvNDS = new QMenu(this);
    pmProvNDS->setObjectName(QStringLiteral("pmProvNDS"));
    pmProvNDS->addActions({aAddProvNds, aEditProvNDS, aDelProvNDS});
    pmProvNDS->addSeparator();
    pmProvNDS->addAction(aRefreshProvNDS);
    pmProvNDS->addSeparator();
    pmProvNDS->addAction(aCloseProvNDS);

    auto* central = new QWidget(this);
    sdbgProvNDS = new TSortDBGrid(central);
    sdbgProvNDS->setObjectName(QStringLiteral("sdbgProvNDS"));
    sdbgProvNDS->setMessageBoxes(boxes_);
    sdbgProvNDS->setDataSet(aqryProvNDS);
    sdbgProvNDS->setColumns({{QStringLiteral("labelDTV"), QStringLiteral("ДТ"), 43},
                             {QStringLiteral("labelAUDTV"), QStringLiteral("АУ по ДТ"), 150},
                             {QStringLiteral("labelKTV"), QStringLiteral("КТ"), 43},
                             {QStringLiteral("labelAUKTV"), QStringLiteral("АУ по КТ"), 150}});
    sdbgProvNDS->setAutoSotr(true);
    sdbgProvNDS->setIDFieldName(kKeyField);
    sdbgProvNDS->setActiveRowFontColor(sdbgProvNDS->palette().color(QPalette::Base));
    sdbgProvNDS->setPassiveRowFontColor(sdbgProvNDS->palette().color(QPalette::Base));
    sdbgProvNDS->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sdbgProvNDS, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        pmProvNDS->popup(sdbgProvNDS->viewport()->mapToGlobal(at));
    });
    connect(sdbgProvNDS, &TSortDBGrid::DblClick, this, &TfrmProvNDS::sdbgProvNDSDblClick);

    pnlInfo = new QWidget(central);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    pnlInfo->setFixedHeight(36);
    Edit1 = new QLineEdit(pnlInfo);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(100);
    auto* info = new QHBoxLayout(pnlInfo);
    info->setContentsMargins(8, 4, 8, 4);
    info->addWidget(new QLabel(QStringLiteral("Номер бухгалтерской справки"), pnlInfo));
    info->addWidget(Edit1);
    info->addStretch(1);

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(sdbgProvNDS, 1);
    layout->addWidget(pnlInfo);
    setCentralWidget(central);

    connect(aqryProvNDS, &ListQuery::dataChanged, this, &TfrmProvNDS::dsProvNDSDataChange);
    // Called once directly so that, before any data arrives, the actions are disabled and the note
    // box is empty for the still-closed list.
    dsProvNDSDataChange();
}

// Can run more than once: it first closes the list, drops the store and closes any connection of
// the same name, so each call starts from nothing.
bool TfrmProvNDS::FormCreate() {
    QString failure;
    try {
        aqryProvNDS->close();
        store_.reset();
        db::closeConnection(QString::fromLatin1(kConnectionName));
        const QSqlDatabase connection = db::openFromConfig(QStringLiteral("MDBConnect.ini"),
                                                           QString::fromLatin1(kConnectionName));
        // A connection that comes back closed ends start-up with false and no message of its own.
        if (!connection.isOpen())
            return false;
        store_.emplace(connection);
        aqryProvNDS->setConnection(connection);
        aqryProvNDS->setText(ProvNdsStore::listText());
        aqryProvNDS->open();
        return true;
    } catch (const config::ConfigError& e) {
        failure = e.message();
    } catch (const db::DbError& e) {
        failure = e.message();
    }
    // Reached only from the two catch blocks; every path that returns true or the silent false
    // skips it.
    boxes_->errorDialog(this,
                        QStringLiteral("Ошибка соединения с базой данных : %1) !!!").arg(failure));
    return false;
}

void TfrmProvNDS::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Only the change into the active state refreshes; losing activation does nothing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfrmProvNDS::FormActivate() {
    // store_ is set only once FormCreate has succeeded, so activation before that never touches
    // the closed list.
    if (store_ && !refreshFailed_)
        aRefreshProvNDSExecute();
}

void TfrmProvNDS::aRefreshProvNDSExecute() {
    if (!store_)
        return;
    // The key is read before close, which drops the current row; an empty list remembers -1, which
    // the test below treats as nothing to find.
    const QVariant remembered =
        aqryProvNDS->isEmpty() ? QVariant(-1) : aqryProvNDS->fieldValue(kKeyField);
    aqryProvNDS->close();
    try {
        aqryProvNDS->open();
    } catch (const db::DbError& e) {
        // The list stays closed, and refreshFailed_ keeps activation from retrying until a refresh
        // opens the list again and clears it.
        refreshFailed_ = true;
        boxes_->errorDialog(this,
                            QStringLiteral("Ошибка при открытии справочника проводок по НДС: ") +
                                e.message());
        return;
    }
    refreshFailed_ = false;
    // The note-number box follows the current row.
    if (remembered.toInt() > 0)
        aqryProvNDS->locate(kKeyField, remembered);
}

void TfrmProvNDS::dsProvNDSDataChange() {
    // With no rows both actions are disabled and the note box is emptied; a null NumSpr on a row
    // also leaves the box empty.
    const bool any = !aqryProvNDS->isEmpty();
    aEditProvNDS->setEnabled(any);
    aDelProvNDS->setEnabled(any);
    const QVariant note = any ? aqryProvNDS->fieldValue(QStringLiteral("NumSpr")) : QVariant();
    Edit1->setText(note.isNull() ? QString() : note.toString());
}

void TfrmProvNDS::sdbgProvNDSDblClick() {
    // Going through the action means a double click on an empty list does nothing, since the
    // action is then disabled.
    aEditProvNDS->trigger();
}

void TfrmProvNDS::aCloseProvNDSExecute() {
    close();
}

void TfrmProvNDS::aDelProvNDSExecute() {
    if (aqryProvNDS->isEmpty())
        return;
    // No is the default answer, so pressing Enter on the question keeps the posting.
    if (boxes_->ask(this, QStringLiteral("Подтверждение"),
                    QStringLiteral("Вы действительно хоите удалить проводку?"),
                    widgets::MessageBoxes::Answer::No) != widgets::MessageBoxes::Answer::Yes)
        return;
    try {
        store_->remove(aqryProvNDS->fieldValue(kKeyField).toInt());
    } catch (const db::DbError& e) {
        boxes_->errorDialog(this, QStringLiteral("Ошибка при удалении проводки: ") + e.message());
        return;
    }
    // Only a successful removal refreshes; after an error the list is left as it was.
    aRefreshProvNDSExecute();
}

bool TfrmProvNDS::runDialog(TfrmAddProvNDS& dialog) {
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The dialog's OK hands its note number on to this window's box.
    if (ok && dialog.checked())
        Edit1->setText(dialog.noteNumber());
    return ok;
}

std::optional<Posting> TfrmProvNDS::postingOf(const TfrmAddProvNDS& dialog) {
    // Also when the dialog closed at once with both accounts empty, nothing runs with a note
    // number the directory cannot store.
    if (!acceptNoteNumber(dialog.noteNumber(), *boxes_, this))
        return std::nullopt;
    Posting p;
    p.idDT = postingrules::accountId(dialog.debitAccount());
    p.idKT = postingrules::accountId(dialog.creditAccount());
    p.AUDT = postingrules::analyticCode(dialog.debitAnalytic());
    p.AUKT = postingrules::analyticCode(dialog.creditAnalytic());
    // The rate sign comes from the window's own rateSign_, which the dialog sets through the
    // reference it was given, not from any getter of the dialog.
    p.PrNDS = rateSign_;
    // Taken without a check, after acceptNoteNumber accepted the same text above.
    p.NumSpr = *postingrules::noteNumber(dialog.noteNumber());
    p.IdNDSDt = postingrules::rateId(dialog.debitRate());
    p.IdNDSKt = postingrules::rateId(dialog.creditRate());
    return p;
}

void TfrmProvNDS::aAddProvNdsExecute() {
    if (!store_)
        return;
    try {
        // The note number reaches the dialog both through its constructor and through
        // setNoteNumber just below.
        TfrmAddProvNDS dialog(*store_, rateSign_, boxes_, Edit1->text(), this);
        dialog.setNoteNumber(Edit1->text());
        if (!runDialog(dialog))
            return;
        const std::optional<Posting> posting = postingOf(dialog);
        if (!posting)
            return;
        // insert returns the new row's id; the refresh first returns to the row that was current,
        // and the locate after it then makes the new posting current.
        const int id = store_->insert(*posting);
        aRefreshProvNDSExecute();
        aqryProvNDS->locate(kKeyField, id);
    } catch (const db::DbError& e) {
        // A duplicate is told apart from other database failures and gets its own short message
        // without the database text.
        if (postingrules::isDuplicate(e))
            boxes_->show(this, widgets::MessageBoxes::Kind::Error, QString(),
                         QStringLiteral("Дублирование проводки НДС."));
        else
            boxes_->errorDialog(this,
                                QStringLiteral("Ошибка при добавлении/корректировке проводки. ") +
                                    e.message());
    }
}

void TfrmProvNDS::aEditProvNDSExecute() {
    if (!store_ || aqryProvNDS->isEmpty())
        return;
    // Failures have no message of their own: the standard error box shows them.
    try {
        const auto field = [this](const char* name) {
            return aqryProvNDS->fieldValue(QString::fromLatin1(name));
        };
        // A null account id becomes -1, the dialog's value for no account.
        const auto accountTag = [](const QVariant& id) { return id.isNull() ? -1 : id.toInt(); };
        // id1 and the stored values come from the current row before the dialog opens, and id1 is
        // the row the update below writes to.
        const int id1 = field("id1").toInt();
        TfrmAddProvNDS dialog(*store_, rateSign_, boxes_, Edit1->text(), this);
        dialog.setNoteNumber(Edit1->text());
        dialog.loadPosting(accountTag(field("idDT")), field("labelDTV").toString(),
                           accountTag(field("idKT")), field("labelKTV").toString(),
                           field("AUDT").toString(), field("AUKT").toString());
        if (!runDialog(dialog))
            return;
        const std::optional<Posting> posting = postingOf(dialog);
        if (!posting)
            return;
        // No locate follows: the refresh returns to the remembered current row, which is the
        // changed one.
        store_->update(id1, *posting);
        aRefreshProvNDSExecute();
    } catch (const db::DbError& e) {
        boxes_->applicationError(this, e.message());
    }
}

} // namespace vatbook
