/*
 * Builds the grid widget: a main table and a frozen-column table laid over its left edge, both on
 * one GridModel, selection model and delegate, with a footer bar and a separate sideways scroll
 * bar below them. columns_ holds the order, widths and visibility that count: applyColumns pushes
 * them into the main header, syncFrozen copies that header's order and sizes into the frozen
 * header, and the user's moves and resizes flow back into columns_. The applying_ flag marks
 * header changes made by the code itself, so the move and resize handlers ignore them. A model
 * reset lays the columns out again and looks up the current record again by source row.
 */
#include "grid/datagrid.h"

#include "grid/fieldvalues.h"
#include "grid/finddialog.h"
#include "grid/footerbar.h"
#include "grid/griddelegate.h"
#include "grid/gridexport.h"
#include "grid/gridsearch.h"
#include "grid/gridtableview.h"
#include "grid/groupheader.h"
#include "grid/rowindicator.h"
#include "grid/searchpanel.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace grid {

namespace {

// Both tables get the same settings so that they scroll and select alike. The fixed, equal row
// height keeps frozen rows level with the main rows, whose vertical bars hold the same value and
// scroll per item.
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

DataGrid::DataGrid(QWidget* parent) : QWidget(parent), model_(new GridModel(this)) {
    const int rowHeight = fontMetrics().height() + 5;

    search_ = new SearchPanel(this);
    search_->hide();

    view_ = new GridTableView(this);
    view_->setObjectName(QStringLiteral("gridView"));
    header_ = new GroupHeader(this, view_);
    header_->setSectionsMovable(true);
    view_->setHorizontalHeader(header_);
    view_->setVerticalHeader(new RowIndicator(view_));
    view_->setModel(model_);
    setUpTable(view_, rowHeight);
    delegate_ = new GridDelegate(this);
    view_->setItemDelegate(delegate_);

    // Frozen columns: a second table over the left part of the first, as Qt's frozen
    // column example does; it shares the model, the selection and the rows' scrolling.
    frozen_ = new GridTableView(view_);
    frozen_->setObjectName(QStringLiteral("frozenView"));
    frozen_->setFrozenPart(true);
    frozenHeader_ = new GroupHeader(this, frozen_);
    frozen_->setHorizontalHeader(frozenHeader_);
    frozen_->setModel(model_);
    // Sharing the main table's selection model makes a selection made in either table show in
    // both.
    frozen_->setSelectionModel(view_->selectionModel());
    setUpTable(frozen_, rowHeight);
    frozen_->setItemDelegate(delegate_);
    frozen_->verticalHeader()->hide();
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setFocusPolicy(Qt::NoFocus);
    // The main viewport is stacked under the overlay so that the frozen table paints over the main
    // table's leftmost cells.
    view_->viewport()->stackUnder(frozen_);
    frozen_->hide();
    // The predicate handed to the main table is true for a logical column only while columns are
    // frozen and the frozen header shows that section.
    view_->setIsFrozenColumn([this](int logical) {
        return frozenCount_ > 0 && !frozenHeader_->isSectionHidden(logical);
    });

    footer_ = new FooterBar(this);
    footer_->hide();

    // The footer belongs right under the rows: the sideways scroll bar goes below it.
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hScroll_ = new QScrollBar(Qt::Horizontal, this);
    hScroll_->setObjectName(QStringLiteral("horizontalScrollBar"));
    scrollCorner_ = new QWidget(this);
    auto* scrollRow = new QHBoxLayout;
    scrollRow->setContentsMargins(0, 0, 0, 0);
    scrollRow->setSpacing(0);
    scrollRow->addWidget(hScroll_, 1);
    scrollRow->addWidget(scrollCorner_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(search_);
    layout->addWidget(view_, 1);
    layout->addWidget(footer_);
    layout->addLayout(scrollRow);
    // Both range signals feed syncScrollBar. The horizontal range drives the outer bar, and the
    // vertical range decides whether the corner spacer is needed.
    QScrollBar* own = view_->horizontalScrollBar();
    connect(own, &QScrollBar::rangeChanged, this, &DataGrid::syncScrollBar);
    connect(view_->verticalScrollBar(), &QScrollBar::rangeChanged, this, &DataGrid::syncScrollBar);
    // These two connections mirror each other. setValue emits valueChanged only when the value
    // changes, so the echo stops after one round.
    connect(own, &QScrollBar::valueChanged, hScroll_, &QScrollBar::setValue);
    connect(hScroll_, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    // Called once here so that the outer bar starts with the table's initial range.
    syncScrollBar();

    // The vertical bars are mirrored both ways, so scrolling either table keeps the frozen rows
    // level with the main rows. The frozen table's own bar is hidden but still holds its position.
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, view_->verticalScrollBar(),
            &QScrollBar::setValue);
    // The footer is repainted on each sideways scroll so that its cells follow the scrolled
    // columns.
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_,
            qOverload<>(&QWidget::update));
    // Only the logical index and the new size are used. Resizes from either header go to
    // columnResized, which copies the width to the other header.
    const auto resized = [this](int logical, int, int newSize) { columnResized(logical, newSize); };
    connect(header_, &QHeaderView::sectionResized, this, resized);
    connect(frozenHeader_, &QHeaderView::sectionResized, this, resized);
    // Only the main header's moves are followed. The frozen header's order is always set by
    // syncFrozen.
    connect(header_, &QHeaderView::sectionMoved, this, [this] { columnMoved(); });
    connect(header_, &GroupHeader::titleClicked, this, &DataGrid::titleClicked);
    connect(frozenHeader_, &GroupHeader::titleClicked, this, &DataGrid::titleClicked);
    // The overlay's place depends on the row indicator's width and on the title height, so a
    // geometry change of either header places it again.
    connect(view_->verticalHeader(), &QHeaderView::geometriesChanged, this,
            &DataGrid::updateFrozenGeometry);
    connect(header_, &QHeaderView::geometriesChanged, this, &DataGrid::updateFrozenGeometry);

    // The current record is remembered by source row before a reset and sought again afterwards,
    // because shown row numbers can change in between.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, &DataGrid::rememberCurrent);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // The columns are laid out first, because a reset can change the model's fields and so its
        // logical sections.
        applyColumns();
        restoreCurrent();
    });
    connect(model_, &GridModel::valuesChanged, footer_, qOverload<>(&QWidget::update));
    connect(model_, &QAbstractItemModel::layoutChanged, footer_, qOverload<>(&QWidget::update));
    connect(model_, &QAbstractItemModel::rowsInserted, footer_, qOverload<>(&QWidget::update));
    // Repaints the row indicator for the new current row and reports that row translated to its
    // source number.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                view_->verticalHeader()->viewport()->update();
                if (current.row() != previous.row())
                    emit currentRowChanged(model_->sourceRow(current.row()));
            });

    connect(search_, &SearchPanel::findRequested, this, &DataGrid::findFromPanel);

    // The platform Find key opens the find dialog while the focus is anywhere inside the grid,
    // because the shortcut's context is the grid with its children.
    auto* findAction = new QAction(this);
    findAction->setShortcut(QKeySequence::Find);
    findAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(findAction, &QAction::triggered, this, &DataGrid::showFindDialog);
    addAction(findAction);

    // The filter on the main table reacts to its resize and show events. The filter on the frozen
    // viewport passes focus on to the main table when it is clicked.
    view_->installEventFilter(this);
    frozen_->viewport()->installEventFilter(this);
    setFocusProxy(view_);
}

DataGrid::~DataGrid() {
    // The tables ask this object for the columns while they go (their headers' sizes): they
    // go first, while the columns are still there, and send it no last signals.
    model_->disconnect(this);
    // Disconnected before the tables go, so that the current-row lambda, which uses view_ and
    // model_, cannot run during teardown.
    view_->selectionModel()->disconnect(this);
    view_->removeEventFilter(this);
    frozen_->viewport()->removeEventFilter(this);
    // The dialog is a child of the grid, but it is deleted here, before the tables, rather than
    // left to the later cleanup of children.
    delete findDialog_;
    delete view_; // with the frozen table and the headers
    // Nulled so that nothing later in teardown reaches the deleted table through this pointer.
    view_ = nullptr;
}

QTableView* DataGrid::view() const {
    return view_;
}

QTableView* DataGrid::frozenView() const {
    return frozen_;
}

// --- Columns -----------------------------------------------------------------------------

void DataGrid::setColumns(const QList<GridColumn>& columns) {
    columns_ = columns;
    for (const GridColumn& c : columns_) {
        GridModel::FieldFormat format;
        format.editable = !c.readOnly;
        format.checkBox = c.checkBox;
        format.alignment = c.alignment;
        format.displayFormat = c.displayFormat;
        model_->setFieldFormat(c.field, format);
    }
    // An empty model is given the columns' fields so that the titles can show. setFields resets
    // the model, and the modelReset handler then runs applyColumns, so it is not called again
    // here.
    if (model_->fieldCount() == 0) {
        QStringList fields;
        for (const GridColumn& c : columns_)
            fields << c.field;
        model_->setFields(fields); // resets, which lays the columns out
    } else {
        applyColumns();
    }
}

QList<GridColumn> DataGrid::columns() const {
    return columns_;
}

// Maps a logical section to its column through the model's field name, compared without case.
// Returns null for an empty name and for a field that no column lists. The pointer points into
// columns_ and lasts only until columns_ changes.
const GridColumn* DataGrid::columnOfSection(int logical) const {
    const QString field = model_->fieldName(logical);
    if (field.isEmpty())
        return nullptr;
    for (const GridColumn& c : columns_)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

int DataGrid::sectionOfField(const QString& field) const {
    return model_->fieldIndex(field);
}

// Walks columns_ in order and moves each matching section to the next visual slot, so the visual
// order follows the configured order. For example, columns C, A over fields A, B, C put C at
// visual 0 and A at 1, and hide B.
void DataGrid::applyColumns() {
    applying_ = true;
    const int sections = header_->count();
    QList<bool> configured(sections, false);
    int visual = 0;
    for (const GridColumn& c : columns_) {
        const int logical = sectionOfField(c.field);
        // A column whose field the model lacks is skipped. A second column that names an already
        // placed field is ignored, so the first one wins.
        if (logical < 0 || configured.at(logical))
            continue;
        configured[logical] = true;
        // moveSection takes visual indexes. The section's visual index is looked up each time
        // because earlier moves shift it.
        header_->moveSection(header_->visualIndex(logical), visual++);
        header_->resizeSection(logical, c.width);
        header_->setSectionHidden(logical, !c.visible);
    }
    // Model fields that no column configures stay in the model but are hidden.
    for (int logical = 0; logical < sections; ++logical)
        if (!configured.at(logical))
            header_->setSectionHidden(logical, true);
    applying_ = false;
    // The frozen header is rebuilt from the finished main header, and then both tables recompute
    // their geometry.
    syncFrozen();
    view_->refreshGeometries();
    frozen_->refreshGeometries();
    header_->viewport()->update();
    // The footer shows only when setFooterVisible wants it and at least one column has a footer
    // kind other than None.
    const bool anyFooter = std::any_of(columns_.begin(), columns_.end(), [](const GridColumn& c) {
        return c.footer != FooterKind::None;
    });
    footer_->setVisible(footerWanted_ && anyFooter);
    footer_->update();
}

void DataGrid::columnMoved() {
    // Moves made while the code lays out the columns are not the user's, so they are ignored.
    if (applying_)
        return;
    // Keep the user's order in the configuration, so that a reload keeps it.
    QList<GridColumn> ordered;
    QList<bool> taken(columns_.size(), false);
    // Rebuilds columns_ in the header's visual order. For example, sections shown as B, A over
    // columns A, B give B, A. Every column that names a section's field is appended at that
    // section's place.
    for (int v = 0; v < header_->count(); ++v) {
        const QString field = model_->fieldName(header_->logicalIndex(v));
        for (int i = 0; i < columns_.size(); ++i) {
            if (!taken.at(i) && columns_.at(i).field.compare(field, Qt::CaseInsensitive) == 0) {
                ordered << columns_.at(i);
                taken[i] = true;
            }
        }
    }
    // Columns whose field has no section keep their relative order at the end.
    for (int i = 0; i < columns_.size(); ++i)
        if (!taken.at(i))
            ordered << columns_.at(i);
    columns_ = ordered;
    syncFrozen();
    footer_->update();
}

void DataGrid::columnResized(int logical, int newSize) {
    if (applying_)
        return;
    const QString field = model_->fieldName(logical);
    for (GridColumn& c : columns_)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0 && newSize > 0)
            c.width = newSize;
    // Both tables show a frozen column: keep its width the same in each.
    applying_ = true;
    if (header_->sectionSize(logical) != newSize && !header_->isSectionHidden(logical))
        header_->resizeSection(logical, newSize);
    if (frozenHeader_->sectionSize(logical) != newSize && !frozenHeader_->isSectionHidden(logical))
        frozenHeader_->resizeSection(logical, newSize);
    applying_ = false;
    updateFrozenGeometry();
    footer_->update();
}

// Walks the visual order and keeps sections that are shown and have a configured column, so fields
// hidden by applyColumns never appear.
QStringList DataGrid::visibleFields() const {
    QStringList fields;
    for (int v = 0; v < header_->count(); ++v) {
        const int logical = header_->logicalIndex(v);
        if (!header_->isSectionHidden(logical) && columnOfSection(logical))
            fields << model_->fieldName(logical);
    }
    return fields;
}

void DataGrid::setColumnVisible(const QString& field, bool visible) {
    // Every column that names the field changes, and then the whole header is laid out again.
    for (GridColumn& c : columns_)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            c.visible = visible;
    applyColumns();
}

bool DataGrid::isColumnVisible(const QString& field) const {
    const int logical = sectionOfField(field);
    // Both must hold: the header shows the section, and a configured column exists for it.
    return logical >= 0 && !header_->isSectionHidden(logical) && columnOfSection(logical);
}

// Returns the width stored in columns_, which columnResized keeps current, not the header's size
// at this moment.
int DataGrid::columnWidth(const QString& field) const {
    for (const GridColumn& c : columns_)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return c.width;
    return 0;
}

// --- Frozen columns ------------------------------------------------------------------------

void DataGrid::setFrozenColumns(int count) {
    // A negative count becomes 0, which turns freezing off.
    frozenCount_ = qMax(0, count);
    syncFrozen();
}

// Copies the main header into the frozen header: the same visual order, the same sizes, and only
// the first frozenCount_ shown sections left visible. For example, a count of 2 over visual
// sections A, hidden B, C and D freezes A and C.
void DataGrid::syncFrozen() {
    // Guards against the frozen header's resize signals reaching columnResized while the sizes are
    // copied.
    applying_ = true;
    int shown = 0;
    for (int v = 0; v < header_->count(); ++v) {
        const int logical = header_->logicalIndex(v);
        const bool visible = !header_->isSectionHidden(logical);
        const bool frozen = visible && shown < frozenCount_;
        if (visible)
            ++shown;
        // Each section goes to the same visual index as in the main header. Working in visual
        // order means that the earlier slots are already settled.
        frozenHeader_->moveSection(frozenHeader_->visualIndex(logical), v);
        frozenHeader_->setSectionHidden(logical, !frozen);
        if (frozen)
            frozenHeader_->resizeSection(logical, header_->sectionSize(logical));
    }
    applying_ = false;
    const bool any = frozenWidth() > 0;
    frozen_->setVisible(any);
    updateFrozenGeometry();
    frozenHeader_->viewport()->update();
}

// Adds up the sizes of the frozen header's shown sections. For example, frozen columns of 80 and
// 120 give 200. The result is 0 when nothing is frozen, and that hides the overlay.
int DataGrid::frozenWidth() const {
    if (frozenCount_ <= 0)
        return 0;
    int width = 0;
    for (int logical = 0; logical < frozenHeader_->count(); ++logical)
        if (!frozenHeader_->isSectionHidden(logical))
            width += frozenHeader_->sectionSize(logical);
    return width;
}

void DataGrid::updateFrozenGeometry() {
    const int width = frozenWidth();
    // Tells the main table how much of its left side the overlay covers. The overlay then starts
    // after the frame and the row indicator, if that is visible.
    view_->setFrozenWidth(width);
    if (width <= 0) {
        frozen_->hide();
        return;
    }
    const int x = view_->frameWidth() +
                  (view_->verticalHeader()->isVisible() ? view_->verticalHeader()->width() : 0);
    // The height spans the titles and the rows, so the overlay also covers the main table's titles
    // of the frozen columns.
    const int height = view_->viewport()->height() + header_->height();
    // The width is capped at the viewport's width, so a frozen part wider than the window does not
    // spill past it.
    frozen_->setGeometry(x, view_->frameWidth(), qMin(width, view_->viewport()->width()), height);
    frozen_->show();
    // The vertical position is copied again after the geometry change, so the overlay starts on
    // the main table's row.
    frozen_->verticalScrollBar()->setValue(view_->verticalScrollBar()->value());
    footer_->update();
}

void DataGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateFrozenGeometry();
}

// Copies the range, the steps and the value from the table's hidden bar to the outer bar, which
// shows only when there is something to scroll.
void DataGrid::syncScrollBar() {
    const QScrollBar* own = view_->horizontalScrollBar();
    hScroll_->setRange(own->minimum(), own->maximum());
    hScroll_->setPageStep(own->pageStep());
    hScroll_->setSingleStep(own->singleStep());
    hScroll_->setValue(own->value());
    hScroll_->setVisible(own->maximum() > own->minimum());
    // Its right end lines up with the rows, clear of the table's vertical bar.
    const QScrollBar* vertical = view_->verticalScrollBar();
    const bool verticalShown = vertical->maximum() > vertical->minimum();
    // The spacer is as wide as the vertical bar plus the frame, so the outer bar ends where the
    // rows end. For example, a 17-pixel bar with a 1-pixel frame gives 18.
    scrollCorner_->setFixedWidth(verticalShown ? vertical->sizeHint().width() + view_->frameWidth()
                                               : 0);
    // isVisibleTo(this) tells whether the bar would show once the grid does, so this also works
    // while the grid itself is hidden.
    scrollCorner_->setVisible(hScroll_->isVisibleTo(this) && verticalShown);
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    // A resize or show of the main table changes its viewport, and with it the overlay's geometry
    // and the scroll ranges.
    if (watched == view_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        updateFrozenGeometry();
        syncScrollBar();
    }
    // The frozen table takes no focus of its own: a click in it gives the keys to the grid.
    if (watched == frozen_->viewport() && event->type() == QEvent::MouseButtonPress)
        view_->setFocus(Qt::MouseFocusReason);
    // Events are never consumed here: they go on to the watched widgets.
    return QWidget::eventFilter(watched, event);
}

// --- Titles and footer ------------------------------------------------------------------------

void DataGrid::setTitleLines(int lines) {
    // Clamped to 0..3, where 0 means automatic. Both tables then recompute their geometry and the
    // overlay is placed again.
    titleLines_ = qBound(0, lines, 3);
    view_->refreshGeometries();
    frozen_->refreshGeometries();
    updateFrozenGeometry();
}

// In automatic mode, any title containing '|' (a group title) gives 3 lines, otherwise 1.
int DataGrid::titleLineCount() const {
    if (titleLines_ > 0)
        return titleLines_;
    for (const GridColumn& c : columns_)
        if (c.title.contains(QLatin1Char('|')))
            return 3;
    return 1;
}

void DataGrid::setFooterVisible(bool visible) {
    // The wish is stored apart from the bar's visibility, because applyColumns also hides the bar
    // when no column has a footer.
    footerWanted_ = visible;
    applyColumns();
}

bool DataGrid::isFooterVisible() const {
    // Reports whether the bar would show, which needs both the wish and at least one footer
    // column.
    return footer_->isVisibleTo(this);
}

QVariant DataGrid::footerValue(const QString& field) const {
    // The first column that names the field decides. A Sum column asks the model for the sum of
    // that field, and gives null when the model lacks the field.
    for (const GridColumn& c : columns_) {
        if (c.field.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        if (c.footer == FooterKind::Text)
            return c.footerText;
        if (c.footer == FooterKind::Sum) {
            const int index = model_->fieldIndex(field);
            return index < 0 ? QVariant() : QVariant(model_->sum(index));
        }
        return {};
    }
    return {};
}

QString DataGrid::footerText(const QString& field) const {
    const QVariant value = footerValue(field);
    // Only a double is formatted as a number. Any other value is shown as its string, so a null
    // gives an empty text.
    if (value.typeId() != QMetaType::Double)
        return value.toString();
    QString format;
    // The loop does not stop at the first match, so the last column naming the field supplies the
    // format. The number default is used when that format is empty.
    for (const GridColumn& c : columns_)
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

// The column's own horizontal alignment wins. Otherwise sums align right and texts left, as do
// sections without a column.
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
    // Keeps the markers' order, so the first marker becomes the first key.
    QList<SortKey> keys;
    for (const SortMarking& m : markers_) {
        const int field = model_->fieldIndex(m.field);
        if (field >= 0)
            keys << SortKey{field, m.order};
    }
    return keys;
}

void DataGrid::setSortMarkers(const QList<SortMarking>& markers) {
    markers_ = markers;
    // Both headers repaint, so the markers also show in the frozen titles.
    header_->viewport()->update();
    frozenHeader_->viewport()->update();
}

// Examples: with A marked up, a plain click on A turns it down, and a plain click on B makes B the
// only marker, up. With multiple marking on and Ctrl held, clicking B gives A up then B up, and a
// second Ctrl-click on B turns it down.
void DataGrid::titleClicked(int logical, Qt::KeyboardModifiers modifiers) {
    const GridColumn* column = columnOfSection(logical);
    if (!column || !column->sortable)
        return;
    int marked = -1;
    // The loop does not stop at the first match, so if a field is marked twice, the last of those
    // markers is the one turned.
    for (int i = 0; i < markers_.size(); ++i)
        if (markers_.at(i).field.compare(column->field, Qt::CaseInsensitive) == 0)
            marked = i;
    auto turned = [](Qt::SortOrder o) {
        return o == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    };
    if (multiSort_ && (modifiers & Qt::ControlModifier)) {
        if (marked >= 0)
            markers_[marked].order = turned(markers_.at(marked).order);
        else
            markers_ << SortMarking{column->field, Qt::AscendingOrder};
    } else {
        const Qt::SortOrder order =
            marked >= 0 ? turned(markers_.at(marked).order) : Qt::AscendingOrder;
        markers_ = {SortMarking{column->field, order}};
    }
    header_->viewport()->update();
    frozenHeader_->viewport()->update();
    emit sortMarkingChanged();
}

// --- Rows -----------------------------------------------------------------------------------

void DataGrid::setRowColor(GridModel::RowColor callback) {
    model_->setRowColor(std::move(callback));
}

void DataGrid::setRowSelection(bool wholeRows, bool multiSelect) {
    // Applied to both tables, which share one selection model, so that clicks in either one select
    // in the same way.
    for (QTableView* table : {static_cast<QTableView*>(view_), static_cast<QTableView*>(frozen_)}) {
        table->setSelectionBehavior(wholeRows ? QAbstractItemView::SelectRows
                                              : QAbstractItemView::SelectItems);
        table->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::SingleSelection);
    }
}

QList<int> DataGrid::selectedSourceRows() const {
    QList<int> rows;
    // Selected cells are reduced to distinct shown rows, so a row with several selected cells
    // counts once. The rows are sorted and then each is mapped to its source row.
    for (const QModelIndex& index : view_->selectionModel()->selectedIndexes())
        if (!rows.contains(index.row()))
            rows << index.row();
    std::sort(rows.begin(), rows.end());
    for (int& row : rows)
        row = model_->sourceRow(row);
    return rows;
}

int DataGrid::currentSourceRow() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? model_->sourceRow(current.row()) : -1;
}

bool DataGrid::setCurrentSourceRow(int sourceRow) {
    // Fails without moving when the record is filtered out, because shownRow then gives a negative
    // value.
    const int row = model_->shownRow(sourceRow);
    if (row < 0)
        return false;
    int column = view_->currentIndex().column();
    // Keeps the current column when it is shown. Otherwise it takes the first visible field, or
    // column 0 when no field is visible.
    if (column < 0 || header_->isSectionHidden(column)) {
        const QStringList fields = visibleFields();
        column = fields.isEmpty() ? 0 : model_->fieldIndex(fields.first());
    }
    const QModelIndex index = model_->index(row, column);
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
    return true;
}

void DataGrid::rememberCurrent() {
    rememberedRow_ = currentSourceRow();
}

void DataGrid::restoreCurrent() {
    // As a data set's cursor: on the same record when it is still shown, else on the first.
    const bool kept = rememberedRow_ >= 0 && setCurrentSourceRow(rememberedRow_);
    if (!kept && model_->shownRowCount() > 0)
        setCurrentSourceRow(model_->sourceRow(0));
    // Cleared so that a later reset cannot reuse this row.
    rememberedRow_ = -1;
}

// --- Search -----------------------------------------------------------------------------------

void DataGrid::setSearchPanelVisible(bool visible) {
    search_->setVisible(visible);
}

bool DataGrid::isSearchPanelVisible() const {
    return search_->isVisibleTo(this);
}

bool DataGrid::find(const QString& text, bool forward, bool matchCase, bool wholeCell,
                    bool currentColumnOnly, bool includeCurrent) {
    const QModelIndex current = view_->currentIndex();
    // Searches the visible fields in the user's order, or only the current column when asked and
    // when a current cell exists.
    QList<int> fields;
    for (const QString& name : visibleFields())
        fields << model_->fieldIndex(name);
    if (currentColumnOnly && current.isValid())
        fields = {current.column()};
    CellPosition start;
    // The start is the current row plus the position of its column in that field list. A column
    // missing from the list falls back to position 0.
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
    const CellPosition found = findCell(*model_, fields, start, includeCurrent, text, options);
    if (!found.isValid())
        return false;
    // findCell answers with a position in the same field list, which is mapped back to a model
    // column here.
    const QModelIndex index = model_->index(found.row, fields.at(found.column));
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
    return true;
}

bool DataGrid::findText(const QString& text, bool forward, bool matchCase, bool wholeCell,
                        bool currentColumnOnly) {
    // Never counts the current cell itself, so repeated calls move on to the next match.
    return find(text, forward, matchCase, wholeCell, currentColumnOnly, false);
}

void DataGrid::findFromPanel(const QString& text, bool forward, bool includeCurrent) {
    // An empty text clears the not-found mark without searching. Otherwise the panel's choice
    // decides whether the current cell counts.
    search_->setNotFound(!text.isEmpty() &&
                         !find(text, forward, false, false, false, includeCurrent));
}

void DataGrid::showFindDialog() {
    // Created on first use and kept afterwards. Each of its requests sets the dialog's not-found
    // mark from the result of findText.
    if (!findDialog_) {
        findDialog_ = new FindDialog(this);
        connect(findDialog_, &FindDialog::findNext, this,
                [this](const QString& text, bool forward, bool matchCase, bool wholeCell,
                       bool currentColumnOnly) {
                    findDialog_->setNotFound(
                        !findText(text, forward, matchCase, wholeCell, currentColumnOnly));
                });
    }
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
}

// --- Export ------------------------------------------------------------------------------------

void DataGrid::exportToFile(const QString& fileName) const {
    // Builds the export table from this grid and hands it to the writer. Errors thrown by the
    // writer are not caught here.
    const GridTable table(*this);
    spreadsheet::writeFile(table, fileName);
}

} // namespace grid
