#include "datagrid.h"

#include "fieldvalues.h"
#include "finddialog.h"
#include "footerbar.h"
#include "griddelegate.h"
#include "gridexport.h"
#include "gridsearch.h"
#include "gridtableview.h"
#include "groupheader.h"
#include "rowindicator.h"
#include "searchpanel.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace grid {

namespace {

void setUpTable(QTableView* table, int rowHeight) {
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    table->setWordWrap(false);
    table->setCornerButtonEnabled(false);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->verticalHeader()->setMinimumSectionSize(rowHeight);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setMinimumSectionSize(8);
}

} // namespace

DataGrid::DataGrid(QWidget* parent) : QWidget(parent), m_model(new GridModel(this)) {
    const int rowHeight = fontMetrics().height() + 5;

    m_search = new SearchPanel(this);
    m_search->hide();

    m_view = new GridTableView(this);
    m_view->setObjectName(QStringLiteral("gridView"));
    m_header = new GroupHeader(this, m_view);
    m_header->setSectionsMovable(true);
    m_view->setHorizontalHeader(m_header);
    m_view->setVerticalHeader(new RowIndicator(m_view));
    m_view->setModel(m_model);
    setUpTable(m_view, rowHeight);
    m_delegate = new GridDelegate(this);
    m_view->setItemDelegate(m_delegate);

    // Frozen columns: a second table over the left part of the first, as Qt's frozen
    // column example does; it shares the model, the selection and the rows' scrolling.
    m_frozen = new GridTableView(m_view);
    m_frozen->setObjectName(QStringLiteral("frozenView"));
    m_frozen->setFrozenPart(true);
    m_frozenHeader = new GroupHeader(this, m_frozen);
    m_frozen->setHorizontalHeader(m_frozenHeader);
    m_frozen->setModel(m_model);
    m_frozen->setSelectionModel(m_view->selectionModel());
    setUpTable(m_frozen, rowHeight);
    m_frozen->setItemDelegate(m_delegate);
    m_frozen->verticalHeader()->hide();
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_view->viewport()->stackUnder(m_frozen);
    m_frozen->hide();
    m_view->setIsFrozenColumn([this](int logical) {
        return m_frozenCount > 0 && !m_frozenHeader->isSectionHidden(logical);
    });

    m_footer = new FooterBar(this);
    m_footer->hide();

    // The footer belongs right under the rows: the sideways scroll bar goes below it.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_hScroll = new QScrollBar(Qt::Horizontal, this);
    m_hScroll->setObjectName(QStringLiteral("horizontalScrollBar"));
    m_scrollCorner = new QWidget(this);
    auto* scrollRow = new QHBoxLayout;
    scrollRow->setContentsMargins(0, 0, 0, 0);
    scrollRow->setSpacing(0);
    scrollRow->addWidget(m_hScroll, 1);
    scrollRow->addWidget(m_scrollCorner);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_search);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    layout->addLayout(scrollRow);
    QScrollBar* own = m_view->horizontalScrollBar();
    connect(own, &QScrollBar::rangeChanged, this, &DataGrid::syncScrollBar);
    connect(m_view->verticalScrollBar(), &QScrollBar::rangeChanged, this, &DataGrid::syncScrollBar);
    connect(own, &QScrollBar::valueChanged, m_hScroll, &QScrollBar::setValue);
    connect(m_hScroll, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    syncScrollBar();

    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, m_view->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer,
            qOverload<>(&QWidget::update));
    const auto resized = [this](int logical, int, int newSize) { columnResized(logical, newSize); };
    connect(m_header, &QHeaderView::sectionResized, this, resized);
    connect(m_frozenHeader, &QHeaderView::sectionResized, this, resized);
    connect(m_header, &QHeaderView::sectionMoved, this, [this] { columnMoved(); });
    connect(m_header, &GroupHeader::titleClicked, this, &DataGrid::titleClicked);
    connect(m_frozenHeader, &GroupHeader::titleClicked, this, &DataGrid::titleClicked);
    connect(m_view->verticalHeader(), &QHeaderView::geometriesChanged, this,
            &DataGrid::updateFrozenGeometry);
    connect(m_header, &QHeaderView::geometriesChanged, this, &DataGrid::updateFrozenGeometry);

    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DataGrid::rememberCurrent);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        restoreCurrent();
    });
    connect(m_model, &GridModel::valuesChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::layoutChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::rowsInserted, m_footer, qOverload<>(&QWidget::update));
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                m_view->verticalHeader()->viewport()->update();
                if (current.row() != previous.row())
                    emit currentRowChanged(m_model->sourceRow(current.row()));
            });

    connect(m_search, &SearchPanel::findRequested, this, &DataGrid::findFromPanel);

    auto* findAction = new QAction(this);
    findAction->setShortcut(QKeySequence::Find);
    findAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(findAction, &QAction::triggered, this, &DataGrid::showFindDialog);
    addAction(findAction);

    m_view->installEventFilter(this);
    m_frozen->viewport()->installEventFilter(this);
    setFocusProxy(m_view);
}

DataGrid::~DataGrid() {
    // The tables ask this object for the columns while they go (their headers' sizes): they
    // go first, while the columns are still there, and send it no last signals.
    m_model->disconnect(this);
    m_view->selectionModel()->disconnect(this);
    m_view->removeEventFilter(this);
    m_frozen->viewport()->removeEventFilter(this);
    delete m_findDialog;
    delete m_view; // with the frozen table and the headers
    m_view = nullptr;
}

QTableView* DataGrid::view() const {
    return m_view;
}

QTableView* DataGrid::frozenView() const {
    return m_frozen;
}

// --- Columns -----------------------------------------------------------------------------

void DataGrid::setColumns(const QList<GridColumn>& columns) {
    m_columns = columns;
    for (const GridColumn& c : m_columns) {
        GridModel::FieldFormat format;
        format.editable = !c.readOnly;
        format.checkBox = c.checkBox;
        format.alignment = c.alignment;
        format.displayFormat = c.displayFormat;
        m_model->setFieldFormat(c.field, format);
    }
    if (m_model->fieldCount() == 0) {
        QStringList fields;
        for (const GridColumn& c : m_columns)
            fields << c.field;
        m_model->setFields(fields); // resets, which lays the columns out
    } else {
        applyColumns();
    }
}

QList<GridColumn> DataGrid::columns() const {
    return m_columns;
}

const GridColumn* DataGrid::columnOfSection(int logical) const {
    const QString field = m_model->fieldName(logical);
    if (field.isEmpty())
        return nullptr;
    for (const GridColumn& c : m_columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

int DataGrid::sectionOfField(const QString& field) const {
    return m_model->fieldIndex(field);
}

void DataGrid::applyColumns() {
    m_applying = true;
    const int sections = m_header->count();
    QList<bool> configured(sections, false);
    int visual = 0;
    for (const GridColumn& c : m_columns) {
        const int logical = sectionOfField(c.field);
        if (logical < 0 || configured.at(logical))
            continue;
        configured[logical] = true;
        m_header->moveSection(m_header->visualIndex(logical), visual++);
        m_header->resizeSection(logical, c.width);
        m_header->setSectionHidden(logical, !c.visible);
    }
    for (int logical = 0; logical < sections; ++logical)
        if (!configured.at(logical))
            m_header->setSectionHidden(logical, true);
    m_applying = false;
    syncFrozen();
    m_view->refreshGeometries();
    m_frozen->refreshGeometries();
    m_header->viewport()->update();
    const bool anyFooter = std::any_of(m_columns.begin(), m_columns.end(), [](const GridColumn& c) {
        return c.footer != FooterKind::None;
    });
    m_footer->setVisible(m_footerWanted && anyFooter);
    m_footer->update();
}

void DataGrid::columnMoved() {
    if (m_applying)
        return;
    // Keep the user's order in the configuration, so that a reload keeps it.
    QList<GridColumn> ordered;
    QList<bool> taken(m_columns.size(), false);
    for (int v = 0; v < m_header->count(); ++v) {
        const QString field = m_model->fieldName(m_header->logicalIndex(v));
        for (int i = 0; i < m_columns.size(); ++i) {
            if (!taken.at(i) && m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0) {
                ordered << m_columns.at(i);
                taken[i] = true;
            }
        }
    }
    for (int i = 0; i < m_columns.size(); ++i)
        if (!taken.at(i))
            ordered << m_columns.at(i);
    m_columns = ordered;
    syncFrozen();
    m_footer->update();
}

void DataGrid::columnResized(int logical, int newSize) {
    if (m_applying)
        return;
    const QString field = m_model->fieldName(logical);
    for (GridColumn& c : m_columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0 && newSize > 0)
            c.width = newSize;
    // Both tables show a frozen column: keep its width the same in each.
    m_applying = true;
    if (m_header->sectionSize(logical) != newSize && !m_header->isSectionHidden(logical))
        m_header->resizeSection(logical, newSize);
    if (m_frozenHeader->sectionSize(logical) != newSize &&
        !m_frozenHeader->isSectionHidden(logical))
        m_frozenHeader->resizeSection(logical, newSize);
    m_applying = false;
    updateFrozenGeometry();
    m_footer->update();
}

QStringList DataGrid::visibleFields() const {
    QStringList fields;
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        if (!m_header->isSectionHidden(logical) && columnOfSection(logical))
            fields << m_model->fieldName(logical);
    }
    return fields;
}

void DataGrid::setColumnVisible(const QString& field, bool visible) {
    for (GridColumn& c : m_columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            c.visible = visible;
    applyColumns();
}

bool DataGrid::isColumnVisible(const QString& field) const {
    const int logical = sectionOfField(field);
    return logical >= 0 && !m_header->isSectionHidden(logical) && columnOfSection(logical);
}

int DataGrid::columnWidth(const QString& field) const {
    for (const GridColumn& c : m_columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return c.width;
    return 0;
}

// --- Frozen columns ------------------------------------------------------------------------

void DataGrid::setFrozenColumns(int count) {
    m_frozenCount = qMax(0, count);
    syncFrozen();
}

void DataGrid::syncFrozen() {
    m_applying = true;
    int shown = 0;
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        const bool visible = !m_header->isSectionHidden(logical);
        const bool frozen = visible && shown < m_frozenCount;
        if (visible)
            ++shown;
        m_frozenHeader->moveSection(m_frozenHeader->visualIndex(logical), v);
        m_frozenHeader->setSectionHidden(logical, !frozen);
        if (frozen)
            m_frozenHeader->resizeSection(logical, m_header->sectionSize(logical));
    }
    m_applying = false;
    const bool any = frozenWidth() > 0;
    m_frozen->setVisible(any);
    updateFrozenGeometry();
    m_frozenHeader->viewport()->update();
}

int DataGrid::frozenWidth() const {
    if (m_frozenCount <= 0)
        return 0;
    int width = 0;
    for (int logical = 0; logical < m_frozenHeader->count(); ++logical)
        if (!m_frozenHeader->isSectionHidden(logical))
            width += m_frozenHeader->sectionSize(logical);
    return width;
}

void DataGrid::updateFrozenGeometry() {
    const int width = frozenWidth();
    m_view->setFrozenWidth(width);
    if (width <= 0) {
        m_frozen->hide();
        return;
    }
    const int x = m_view->frameWidth() +
                  (m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0);
    const int height = m_view->viewport()->height() + m_header->height();
    m_frozen->setGeometry(x, m_view->frameWidth(), qMin(width, m_view->viewport()->width()),
                          height);
    m_frozen->show();
    m_frozen->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value());
    m_footer->update();
}

void DataGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateFrozenGeometry();
}

void DataGrid::syncScrollBar() {
    const QScrollBar* own = m_view->horizontalScrollBar();
    m_hScroll->setRange(own->minimum(), own->maximum());
    m_hScroll->setPageStep(own->pageStep());
    m_hScroll->setSingleStep(own->singleStep());
    m_hScroll->setValue(own->value());
    m_hScroll->setVisible(own->maximum() > own->minimum());
    // Its right end lines up with the rows, clear of the table's vertical bar.
    const QScrollBar* vertical = m_view->verticalScrollBar();
    const bool verticalShown = vertical->maximum() > vertical->minimum();
    m_scrollCorner->setFixedWidth(
        verticalShown ? vertical->sizeHint().width() + m_view->frameWidth() : 0);
    m_scrollCorner->setVisible(m_hScroll->isVisibleTo(this) && verticalShown);
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        updateFrozenGeometry();
        syncScrollBar();
    }
    // The frozen table takes no focus of its own: a click in it gives the keys to the grid.
    if (watched == m_frozen->viewport() && event->type() == QEvent::MouseButtonPress)
        m_view->setFocus(Qt::MouseFocusReason);
    return QWidget::eventFilter(watched, event);
}

// --- Titles and footer ------------------------------------------------------------------------

void DataGrid::setTitleLines(int lines) {
    m_titleLines = qBound(0, lines, 3);
    m_view->refreshGeometries();
    m_frozen->refreshGeometries();
    updateFrozenGeometry();
}

int DataGrid::titleLineCount() const {
    if (m_titleLines > 0)
        return m_titleLines;
    for (const GridColumn& c : m_columns)
        if (c.title.contains(QLatin1Char('|')))
            return 3;
    return 1;
}

void DataGrid::setFooterVisible(bool visible) {
    m_footerWanted = visible;
    applyColumns();
}

bool DataGrid::isFooterVisible() const {
    return m_footer->isVisibleTo(this);
}

QVariant DataGrid::footerValue(const QString& field) const {
    for (const GridColumn& c : m_columns) {
        if (c.field.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        if (c.footer == FooterKind::Text)
            return c.footerText;
        if (c.footer == FooterKind::Sum) {
            const int index = m_model->fieldIndex(field);
            return index < 0 ? QVariant() : QVariant(m_model->sum(index));
        }
        return {};
    }
    return {};
}

QString DataGrid::footerText(const QString& field) const {
    const QVariant value = footerValue(field);
    if (value.typeId() != QMetaType::Double)
        return value.toString();
    QString format;
    for (const GridColumn& c : m_columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            format = c.displayFormat;
    if (format.isEmpty())
        format = values::defaultFormat(FieldType::Number);
    return values::format(value, FieldType::Number, format);
}

QString DataGrid::footerTextOfSection(int logical) const {
    const GridColumn* c = columnOfSection(logical);
    return c ? footerText(c->field) : QString();
}

Qt::Alignment DataGrid::footerAlignmentOfSection(int logical) const {
    const GridColumn* c = columnOfSection(logical);
    if (!c)
        return Qt::AlignLeft;
    if (c->alignment & Qt::AlignHorizontal_Mask)
        return c->alignment & Qt::AlignHorizontal_Mask;
    return c->footer == FooterKind::Sum ? Qt::AlignRight : Qt::AlignLeft;
}

// --- Sort markers -----------------------------------------------------------------------------

QList<SortKey> DataGrid::sortKeys() const {
    QList<SortKey> keys;
    for (const SortMarking& m : m_markers) {
        const int field = m_model->fieldIndex(m.field);
        if (field >= 0)
            keys << SortKey{field, m.order};
    }
    return keys;
}

void DataGrid::setSortMarkers(const QList<SortMarking>& markers) {
    m_markers = markers;
    m_header->viewport()->update();
    m_frozenHeader->viewport()->update();
}

void DataGrid::titleClicked(int logical, Qt::KeyboardModifiers modifiers) {
    const GridColumn* column = columnOfSection(logical);
    if (!column || !column->sortable)
        return;
    int marked = -1;
    for (int i = 0; i < m_markers.size(); ++i)
        if (m_markers.at(i).field.compare(column->field, Qt::CaseInsensitive) == 0)
            marked = i;
    auto turned = [](Qt::SortOrder o) {
        return o == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    };
    if (m_multiSort && (modifiers & Qt::ControlModifier)) {
        if (marked >= 0)
            m_markers[marked].order = turned(m_markers.at(marked).order);
        else
            m_markers << SortMarking{column->field, Qt::AscendingOrder};
    } else {
        const Qt::SortOrder order =
            marked >= 0 ? turned(m_markers.at(marked).order) : Qt::AscendingOrder;
        m_markers = {SortMarking{column->field, order}};
    }
    m_header->viewport()->update();
    m_frozenHeader->viewport()->update();
    emit sortMarkingChanged();
}

// --- Rows -----------------------------------------------------------------------------------

void DataGrid::setRowColor(GridModel::RowColor callback) {
    m_model->setRowColor(std::move(callback));
}

void DataGrid::setRowSelection(bool wholeRows, bool multiSelect) {
    for (QTableView* table :
         {static_cast<QTableView*>(m_view), static_cast<QTableView*>(m_frozen)}) {
        table->setSelectionBehavior(wholeRows ? QAbstractItemView::SelectRows
                                              : QAbstractItemView::SelectItems);
        table->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::SingleSelection);
    }
}

QList<int> DataGrid::selectedSourceRows() const {
    QList<int> rows;
    for (const QModelIndex& index : m_view->selectionModel()->selectedIndexes())
        if (!rows.contains(index.row()))
            rows << index.row();
    std::sort(rows.begin(), rows.end());
    for (int& row : rows)
        row = m_model->sourceRow(row);
    return rows;
}

int DataGrid::currentSourceRow() const {
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_model->sourceRow(current.row()) : -1;
}

bool DataGrid::setCurrentSourceRow(int sourceRow) {
    const int row = m_model->shownRow(sourceRow);
    if (row < 0)
        return false;
    int column = m_view->currentIndex().column();
    if (column < 0 || m_header->isSectionHidden(column)) {
        const QStringList fields = visibleFields();
        column = fields.isEmpty() ? 0 : m_model->fieldIndex(fields.first());
    }
    const QModelIndex index = m_model->index(row, column);
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
    return true;
}

void DataGrid::rememberCurrent() {
    m_rememberedRow = currentSourceRow();
}

void DataGrid::restoreCurrent() {
    // As a data set's cursor: on the same record when it is still shown, else on the first.
    const bool kept = m_rememberedRow >= 0 && setCurrentSourceRow(m_rememberedRow);
    if (!kept && m_model->shownRowCount() > 0)
        setCurrentSourceRow(m_model->sourceRow(0));
    m_rememberedRow = -1;
}

// --- Search -----------------------------------------------------------------------------------

void DataGrid::setSearchPanelVisible(bool visible) {
    m_search->setVisible(visible);
}

bool DataGrid::isSearchPanelVisible() const {
    return m_search->isVisibleTo(this);
}

bool DataGrid::find(const QString& text, bool forward, bool matchCase, bool wholeCell,
                    bool currentColumnOnly, bool includeCurrent) {
    const QModelIndex current = m_view->currentIndex();
    QList<int> fields;
    for (const QString& name : visibleFields())
        fields << m_model->fieldIndex(name);
    if (currentColumnOnly && current.isValid())
        fields = {current.column()};
    CellPosition start;
    if (current.isValid()) {
        start.row = current.row();
        start.column = int(fields.indexOf(current.column()));
        if (start.column < 0)
            start.column = 0;
    }
    SearchOptions options;
    options.forward = forward;
    options.matchCase = matchCase;
    options.wholeCell = wholeCell;
    const CellPosition found = findCell(*m_model, fields, start, includeCurrent, text, options);
    if (!found.isValid())
        return false;
    const QModelIndex index = m_model->index(found.row, fields.at(found.column));
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
    return true;
}

bool DataGrid::findText(const QString& text, bool forward, bool matchCase, bool wholeCell,
                        bool currentColumnOnly) {
    return find(text, forward, matchCase, wholeCell, currentColumnOnly, false);
}

void DataGrid::findFromPanel(const QString& text, bool forward, bool includeCurrent) {
    m_search->setNotFound(!text.isEmpty() &&
                          !find(text, forward, false, false, false, includeCurrent));
}

void DataGrid::showFindDialog() {
    if (!m_findDialog) {
        m_findDialog = new FindDialog(this);
        connect(m_findDialog, &FindDialog::findNext, this,
                [this](const QString& text, bool forward, bool matchCase, bool wholeCell,
                       bool currentColumnOnly) {
                    m_findDialog->setNotFound(
                        !findText(text, forward, matchCase, wholeCell, currentColumnOnly));
                });
    }
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

// --- Export ------------------------------------------------------------------------------------

void DataGrid::exportToFile(const QString& fileName) const {
    const GridTable table(*this);
    spreadsheet::writeFile(table, fileName);
}

} // namespace grid
