/*
 * Builds and runs the account-pair window: a sortable, searchable grid of stored pairs beside
 * groups to add, edit and delete pairs. FormCreate must run after construction, because it opens
 * store_ and fills rows_ and accounts_, and the handlers rely on all three. Changes go through
 * store_ and are then shown by reloadList, which refetches rows_; grid source row numbers index
 * rows_ directly. Editing takes two presses of one button, with EditMode and editedId_ carrying
 * the state between them.
 */
#include "window/tfrmmain.h"

#include "data/sorting.h"
#include "widgets/buttonimages.h"
#include "widgets/messageboxes.h"
#include "widgets/radiogroup.h"
#include "window/columnlist.h"

#include "config/configfiles.h"
#include "db/database.h"
#include "db/dberror.h"
#include "grid/datagrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace pairbook {

namespace {

// kNotAllFields and kWrongData are shown through plainMessage; kNoConnection is shown with the
// error kind when the connection fails at start-up.
const QString kNotAllFields = QStringLiteral("Заполнены не все поля");
const QString kWrongData = QStringLiteral("Введены неверные данные");
const QString kNoConnection = QStringLiteral("Невозможно установить соединение с базой данных BUH");
// Typed text that names no entry of the box is refused rather than taken for some account.
const QString kUnknownAccount =
    QStringLiteral("Счёт «%1» не найден в списке счетов. Выберите счёт из списка.");

// Eleven field types, passed together with PairRow::fieldNames() each time the grid model's fields
// are set, in buildLayout and again in reloadList.
QList<grid::FieldType> pairFieldTypes() {
    using T = grid::FieldType;
    return {T::Integer, T::Integer, T::Boolean, T::Integer, T::Text,   T::Text,
            T::Text,    T::Integer, T::Integer, T::Integer, T::Integer};
}

} // namespace

// When no boxes are given, the window makes and owns a DialogMessageBoxes, so boxes_ is never null
// afterwards.
TfrmMain::TfrmMain(widgets::MessageBoxes* boxes, QWidget* parent) : QWidget(parent) {
    if (!boxes) {
        ownBoxes_ = std::make_unique<widgets::DialogMessageBoxes>();
        boxes = ownBoxes_.get();
    }
    boxes_ = boxes;
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Справочник проводок для ЭСЧФ v1.2.2"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // Fixed single border with the system menu and the minimise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(544, 472);
    buildLayout();
}

TfrmMain::~TfrmMain() {
    // The connection is removed only after every handle on it is gone.
    store_.reset();
    db::closeConnection(QString::fromLatin1(kConnectionName));
}

void TfrmMain::plainMessage(const QString& text) {
    boxes_->applicationMessage(this, widgets::MessageBoxes::Kind::Plain, text);
}

// The box is editable so an account can be typed. NoInsert keeps typed text out of the list, which
// is why chosenAccount checks that text against accounts_.
QComboBox* TfrmMain::accountBox(const QString& name) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(16);
    return box;
}

void TfrmMain::buildLayout() {
    ProvDBGridEh = new grid::DataGrid(this);
    ProvDBGridEh->setObjectName(QStringLiteral("ProvDBGridEh"));
    ProvDBGridEh->setColumns(
        {grid::GridColumn::sorted(QStringLiteral("DT"), QStringLiteral("ДТ"), 80),
         grid::GridColumn::sorted(QStringLiteral("KT"), QStringLiteral("КТ"), 80),
         grid::GridColumn::sorted(QStringLiteral("Priznak"), QStringLiteral("Признак"), 70)});
    // The columns fill the grid's width.
    ProvDBGridEh->view()->horizontalHeader()->setStretchLastSection(true);
    ProvDBGridEh->setRowSelection(true, true);
    ProvDBGridEh->setMultiSortMarking(true);
    ProvDBGridEh->setSearchPanelVisible(true);
    ProvDBGridEh->model()->setFields(PairRow::fieldNames(), pairFieldTypes());
    ProvDBGridEh->setFixedWidth(268);
    // Sorting of the rows already fetched is handled in ProvDBGridEhSortMarkingChanged.
    connect(ProvDBGridEh, &grid::DataGrid::sortMarkingChanged, this,
            &TfrmMain::ProvDBGridEhSortMarkingChanged);

    // Add: debit box, sign, credit list (several entries at once), button.
    auto* addGroup = new QGroupBox(QStringLiteral("Добавление"), this);
    AddCBDT = accountBox(QStringLiteral("AddCBDT"));
    AddPriznRG = new RadioGroup(QStringLiteral("Признак"),
                                {QStringLiteral("Товар"), QStringLiteral("НДС")}, 2, this);
    AddPriznRG->setObjectName(QStringLiteral("AddPriznRG"));
    // Its items are added in the same order as accounts_, so item i is account i, and AddBtnClick
    // relies on that.
    AddLBKT = new ColumnList(2, this);
    AddLBKT->setObjectName(QStringLiteral("AddLBKT"));
    // ExtendedSelection lets several credit accounts be chosen at once; each one becomes a pair of
    // its own.
    AddLBKT->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Leaves room for seven rows of the ColumnList cell height (font height + 2) plus 6 pixels. A
    // 13-pixel font gives 7 * 15 + 6 = 111.
    AddLBKT->setMinimumHeight(7 * (AddLBKT->fontMetrics().height() + 2) + 6);
    AddBtn = new QPushButton(widgets::addImage(), QStringLiteral("Добавить"), this);
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    auto* addLayout = new QGridLayout(addGroup);
    addLayout->setContentsMargins(6, 4, 6, 6);
    addLayout->setSpacing(4);
    addLayout->addWidget(new QLabel(QStringLiteral("ДТ"), this), 0, 0);
    addLayout->addWidget(AddCBDT, 0, 1);
    addLayout->addWidget(AddPriznRG, 1, 0, 1, 2);
    addLayout->addWidget(new QLabel(QStringLiteral("КТ"), this), 2, 0, Qt::AlignTop);
    addLayout->addWidget(AddLBKT, 2, 1);
    addLayout->addWidget(AddBtn, 3, 0, 1, 2);
    // Row 2, the credit list, takes any spare height of the group.
    addLayout->setRowStretch(2, 1);

    // Edit: the current row's accounts and sign, enabled between the two presses.
    auto* editGroup = new QGroupBox(QStringLiteral("Редактирование"), this);
    EditCBDT = accountBox(QStringLiteral("EditCBDT"));
    EditCBKT = accountBox(QStringLiteral("EditCBKT"));
    EditPriznRG = new RadioGroup(QStringLiteral("Признак"),
                                 {QStringLiteral("Товар"), QStringLiteral("НДС")}, 2, this);
    EditPriznRG->setObjectName(QStringLiteral("EditPriznRG"));
    EditBtn = new QPushButton(widgets::editImage(), QStringLiteral("Редактировать"), this);
    EditBtn->setObjectName(QStringLiteral("EditBtn"));
    auto* editLayout = new QGridLayout(editGroup);
    editLayout->setContentsMargins(6, 4, 6, 6);
    editLayout->setSpacing(4);
    editLayout->addWidget(new QLabel(QStringLiteral("ДТ"), this), 0, 0);
    editLayout->addWidget(EditCBDT, 0, 1);
    editLayout->addWidget(new QLabel(QStringLiteral("КТ"), this), 0, 2);
    editLayout->addWidget(EditCBKT, 0, 3);
    editLayout->addWidget(EditPriznRG, 1, 0, 1, 4);
    editLayout->addWidget(EditBtn, 2, 0, 1, 4);
    editLayout->setColumnStretch(1, 1);
    editLayout->setColumnStretch(3, 1);
    // The edit controls stay disabled until the first press of EditBtn loads a row into them.
    EditCBDT->setEnabled(false);
    EditCBKT->setEnabled(false);
    EditPriznRG->setEnabled(false);

    // Delete: one button filling the group.
    auto* deleteGroup = new QGroupBox(QStringLiteral("Удаление"), this);
    DeleteBtn = new QPushButton(widgets::deleteImage(), QStringLiteral("Удалить"), this);
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    QFont deleteFont = font();
    deleteFont.setPointSize(10);
    DeleteBtn->setFont(deleteFont);
    // Expanding in both directions lets the button fill its group, with at least 30 pixels of
    // height.
    DeleteBtn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    DeleteBtn->setMinimumHeight(30);
    auto* deleteLayout = new QVBoxLayout(deleteGroup);
    deleteLayout->setContentsMargins(6, 4, 6, 6);
    deleteLayout->addWidget(DeleteBtn);

    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    // The add group takes the spare height, while the edit and delete groups keep their natural
    // size.
    right->addWidget(addGroup, 1);
    right->addWidget(editGroup, 0);
    right->addWidget(deleteGroup, 0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(ProvDBGridEh);
    // The grid keeps its fixed 268-pixel width and the right-hand column takes the rest.
    layout->addLayout(right, 1);

    connect(AddBtn, &QPushButton::clicked, this, &TfrmMain::AddBtnClick);
    connect(EditBtn, &QPushButton::clicked, this, &TfrmMain::EditBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TfrmMain::DeleteBtnClick);
}

// There are three failure outcomes. An unreadable config shows its error and returns true with no
// store_. A connection that cannot be opened returns false. A failure reading the accounts returns
// true with the grid loaded but the account boxes empty.
bool TfrmMain::FormCreate() {
    QString line;
    try {
        line = config::readLine(QStringLiteral("BuhConnect.ini"), 1);
    } catch (const config::ConfigError& e) {
        // The window still opens, with empty lists and no connection.
        boxes_->applicationError(this, e.message());
        return true;
    }
    try {
        store_.emplace(
            db::openConnection(line, QString::fromLatin1(kConnectionName), config::configDir()));
    } catch (const db::DbError&) {
        boxes_->applicationMessage(this, widgets::MessageBoxes::Kind::Error, kNoConnection);
        return false;
    }

    EditMode = false;
    // Rows are loaded before accounts, so the grid is filled even when reading the accounts fails.
    reloadList();
    try {
        accounts_ = AccountList(store_->accounts());
    } catch (const db::DbError& e) {
        boxes_->applicationError(this, e.message());
        return true;
    }
    // The same texts in the same order go into all four controls, so each item's position matches
    // its entry in accounts_.
    const QStringList texts = accounts_.texts();
    for (const QString& text : texts) {
        AddCBDT->addItem(text);
        EditCBDT->addItem(text);
        EditCBKT->addItem(text);
        AddLBKT->addItem(text);
    }
    // Boxes start with no entry chosen.
    AddCBDT->setCurrentIndex(-1);
    EditCBDT->setCurrentIndex(-1);
    EditCBKT->setCurrentIndex(-1);
    return true;
}

void TfrmMain::reloadList() {
    // rows_ is cleared first, so with no store_ or a failed fetch the grid shows no rows instead
    // of the previous ones.
    rows_.clear();
    if (store_) {
        try {
            rows_ = store_->pairs();
        } catch (const db::DbError& e) {
            boxes_->applicationError(this, e.message());
        }
    }
    QList<QVariantList> values;
    values.reserve(rows_.size());
    for (const PairRow& row : rows_)
        values << row.values();
    grid::GridModel* model = ProvDBGridEh->model();
    model->setFields(PairRow::fieldNames(), pairFieldTypes());
    model->setRows(values);
    // Nothing is selected after a reload, so a following delete needs a new selection.
    ProvDBGridEh->view()->selectionModel()->clearSelection();
    // The first shown row, after sorting and searching, becomes current; sourceRow(0) maps shown
    // row 0 back to its source row.
    if (model->shownRowCount() > 0)
        moveCurrentRow(model->sourceRow(0));
}

void TfrmMain::moveCurrentRow(int sourceRow) {
    const grid::GridModel* model = ProvDBGridEh->model();
    const int row = model->shownRow(sourceRow);
    // shownRow gives a negative value when the source row has no shown position, and then the
    // current row is left where it is.
    if (row < 0)
        return;
    // Moving the current row leaves the selection alone: delete works on the selection only.
    const QModelIndex index = model->index(row, model->fieldIndex(QStringLiteral("DT")));
    ProvDBGridEh->view()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    ProvDBGridEh->view()->scrollTo(index);
}

// Empty text gives kNotAllFields. Text that matches no account gives kUnknownAccount with that
// text; for example, typing 99 puts «99» into the message. Both cases return -1.
int TfrmMain::chosenAccount(const QComboBox* box) {
    const QString text = box->currentText();
    if (text.isEmpty()) {
        plainMessage(kNotAllFields);
        return -1;
    }
    const int index = accounts_.indexOfText(text);
    if (index < 0)
        plainMessage(kUnknownAccount.arg(text));
    return index;
}

// The pointer is valid only until reloadList next clears rows_. A negative or out-of-range source
// number gives null.
const PairRow* TfrmMain::currentRow() const {
    const int source = ProvDBGridEh->currentSourceRow();
    if (source < 0 || source >= rows_.size())
        return nullptr;
    return &rows_[source];
}

void TfrmMain::AddBtnClick() {
    // Both the debit text and a sign are required. The credit selection is not checked, so with no
    // credit selected nothing is inserted and no message appears.
    if (AddCBDT->currentText().isEmpty() || AddPriznRG->itemIndex() < 0) {
        plainMessage(kNotAllFields);
        return;
    }
    const int debit = chosenAccount(AddCBDT);
    if (debit < 0)
        return;
    // The sign's index, 0 or 1, is stored as the pair's sign.
    const int prizn = AddPriznRG->itemIndex();
    try {
        // Item i of AddLBKT stands for accounts_ entry i, because FormCreate filled both in one
        // order.
        for (int i = 0; i < AddLBKT->count(); ++i) {
            if (!AddLBKT->item(i)->isSelected())
                continue;
            // Each credit account is its own statement: what was added before a failure stays.
            store_->insert(accounts_.at(debit).id, accounts_.at(i).id, prizn);
        }
    } catch (const db::DbError&) {
        // A failure ends the loop at that credit account, so the selected accounts after it are
        // not tried.
        plainMessage(kWrongData);
    }
    // The list is reloaded even after a failure, so the pairs inserted before it appear.
    reloadList();
    // Only the sign is cleared; the debit box and the credit selection stay as they are for the
    // next add.
    AddPriznRG->setItemIndex(-1);
}

void TfrmMain::EditBtnClick() {
    // On the first press, the current row is loaded into the edit controls and the grid is locked,
    // so the current row cannot change before the second press.
    if (!EditMode) {
        const PairRow* row = currentRow();
        if (!row)
            return;
        EditCBDT->setCurrentIndex(accounts_.indexOfId(row->dtId));
        EditCBKT->setCurrentIndex(accounts_.indexOfId(row->ktId));
        // A true sign maps to the second button (1) and a false one to the first (0).
        EditPriznRG->setItemIndex(row->prizn ? 1 : 0);
        editedId_ = row->id;
        EditMode = true;
        EditCBDT->setEnabled(true);
        EditCBKT->setEnabled(true);
        EditPriznRG->setEnabled(true);
        ProvDBGridEh->setEnabled(false);
        return;
    }

    // A box without an account keeps the edit open, so that the user can choose one.
    const int debit = chosenAccount(EditCBDT);
    if (debit < 0)
        return;
    const int credit = chosenAccount(EditCBKT);
    if (credit < 0)
        return;
    // The controls are locked and EditMode is cleared before the update, so a failed update also
    // leaves the window out of edit mode.
    EditCBDT->setEnabled(false);
    EditCBKT->setEnabled(false);
    EditPriznRG->setEnabled(false);
    EditMode = false;
    try {
        // The sign is always 0 or 1 here: the first press checked a button, and a click cannot
        // uncheck a button in an exclusive group.
        store_->update(editedId_, accounts_.at(debit).id, accounts_.at(credit).id,
                       EditPriznRG->itemIndex());
    } catch (const db::DbError& e) {
        // The grid stays disabled; the next press starts the edit afresh.
        boxes_->applicationError(this, e.message());
        return;
    }
    // The boxes are emptied and the grid re-enabled only after a successful update.
    reloadList();
    EditCBDT->setCurrentIndex(-1);
    EditCBKT->setCurrentIndex(-1);
    ProvDBGridEh->setEnabled(true);
}

void TfrmMain::DeleteBtnClick() {
    // Source row numbers index rows_, which stays unchanged through the loop because reloadList
    // runs only after it.
    const QList<int> selected = ProvDBGridEh->selectedSourceRows();
    if (selected.isEmpty())
        return;
    for (int source : selected) {
        // Each row is made current before its removal, so the grid points at the pair being
        // deleted.
        moveCurrentRow(source);
        try {
            store_->remove(rows_.at(source).id);
        } catch (const db::DbError& e) {
            boxes_->applicationError(this, e.message());
            // The first failure ends the loop, and the selected rows after it are kept.
            break;
        }
    }
    // Also after a failure: the rows deleted before it are gone and must not be shown.
    reloadList();
}

void TfrmMain::ProvDBGridEhSortMarkingChanged() {
    // With no rows, or with no sort markers, the sort is left as it was.
    if (rows_.isEmpty())
        return;
    const QList<grid::SortMarking> markers = ProvDBGridEh->sortMarkers();
    if (markers.isEmpty())
        return;
    // The current row is taken before sorting, because its source row stays fixed while its shown
    // position moves.
    const int current = ProvDBGridEh->currentSourceRow();
    // The sort belongs to the fetched rows: no new query is sent.
    ProvDBGridEh->model()->setSortText(pairbook::sortText(markers));
    if (current >= 0)
        moveCurrentRow(current);
}

} // namespace pairbook
