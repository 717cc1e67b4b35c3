/*
 * A table view over a ListQuery in which a click on a column title re-sorts the query. The re-sort
 * rewrites ORDER BY in the query's text and reopens the query, then returns to the same record.
 * The query and the view keep each other in step: the query's `currentRowChanged` moves the view's
 * current index, and the view's `currentChanged` sets the query's current row. CellDelegate paints
 * every cell in colours chosen by selection and focus. Left and Right page horizontally, and the
 * mouse wheel steps through the query's records instead of scrolling.
 */
#include "sortgrid/tsortdbgrid.h"

#include "data/listquery.h"
#include "data/ordertext.h"
#include "db/dberror.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <optional>

namespace vatbook {

namespace {

// The platforms' palettes have no colour of an inactive window's caption: the one of the
// classic Windows desktop.
const QColor kInactiveCaption(191, 205, 219);
// The font colour of titles that are not active.
const QColor kNavy(0, 0, 128);
// One notch of a mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;

// Draws every cell in the grid's colours, whatever the style would choose.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(TSortDBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const bool selected = opt.state.testFlag(QStyle::State_Selected);
        const QColor background = grid_->cellBackground(selected);
        const QColor font = grid_->cellFont(selected);
        painter->fillRect(opt.rect, background);
        // Clearing these states stops the style drawing its own highlight and focus frame over the
        // filled background.
        opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        opt.backgroundBrush = background;
        // Both colour groups are set, so the font colour holds whether the window is active or
        // not.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            opt.palette.setColor(group, QPalette::Text, font);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }

private:
    TSortDBGrid* grid_;
};

} // namespace

TSortDBGrid::TSortDBGrid(QWidget* parent) : QTableView(parent) {
    ActiveColumnHeaderColor_ = QColor(204, 204, 238);
    ActiveColumnHeaderFontColor_ = Qt::black;
    // The selected row defaults to the palette's Text and Base colours swapped, so it is drawn
    // inverted.
    ActiveRowColor_ = palette().color(QPalette::Text);
    PassiveRowColor_ = kInactiveCaption;
    ActiveRowFontColor_ = palette().color(QPalette::Base);
    PassiveRowFontColor_ = palette().color(QPalette::Base);

    // `model_` is a member, so the grid owns its model.
    setModel(&model_);
    setItemDelegate(new CellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setTabKeyNavigation(true);
    setShowGrid(true);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    // Rows are four pixels taller than the font and may shrink to two pixels taller.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 2);
    QHeaderView* titles = horizontalHeader();
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    QFont bold = titles->font();
    bold.setBold(true);
    titles->setFont(bold);
    // Clicking a title goes to `TitleClick`, which re-sorts.
    connect(titles, &QHeaderView::sectionClicked, this, &TSortDBGrid::TitleClick);
}

void TSortDBGrid::setDataSet(ListQuery* query) {
    // Only this grid's own connections to the old query are dropped here; the model drops its own.
    if (ListQuery* old = model_.query())
        disconnect(old, nullptr, this, nullptr);
    model_.setQuery(query);
    if (query) {
        connect(query, &ListQuery::currentRowChanged, this, &TSortDBGrid::showCurrentRow);
        // The view shows the query's current record straight away.
        showCurrentRow(query->currentRow());
    }
}

void TSortDBGrid::setColumns(const QList<SortGridColumn>& columns) {
    model_.setColumns(columns);
    for (int c = 0; c < columns.size(); ++c)
        setColumnWidth(c, columns[c].width);
    // Resetting the columns resets the title colours and clears the selection, so both are
    // restored here.
    paintTitles();
    if (ListQuery* query = dataSet())
        showCurrentRow(query->currentRow());
}

// The passive colours are painted first, so the active column's colours override them.
void TSortDBGrid::paintTitles() {
    paintPassiveTitles();
    paintActiveTitle();
}

void TSortDBGrid::paintPassiveTitles() {
    const QColor buttonFace = palette().color(QPalette::Button);
    for (int c = 0; c < model_.columnCount(); ++c)
        model_.setTitleColours(c, buttonFace, kNavy);
}

void TSortDBGrid::paintActiveTitle() {
    // An active column of -1, or one beyond the columns, paints no title.
    if (ActiveColumn_ >= 0 && ActiveColumn_ < model_.columnCount())
        model_.setTitleColours(ActiveColumn_, ActiveColumnHeaderColor_,
                               ActiveColumnHeaderFontColor_);
}

void TSortDBGrid::setActiveColumnHeaderColor(const QColor& colour) {
    ActiveColumnHeaderColor_ = colour;
    paintTitles();
}

void TSortDBGrid::setActiveColumnHeaderFontColor(const QColor& colour) {
    ActiveColumnHeaderFontColor_ = colour;
    paintTitles();
}

void TSortDBGrid::setPassiveRowColor(const QColor& colour) {
    PassiveRowColor_ = colour;
    // Row colours are read at paint time, so a repaint is enough.
    viewport()->update();
}

void TSortDBGrid::setActiveRowFontColor(const QColor& colour) {
    ActiveRowFontColor_ = colour;
    viewport()->update();
}

void TSortDBGrid::setPassiveRowFontColor(const QColor& colour) {
    PassiveRowFontColor_ = colour;
    viewport()->update();
}

QColor TSortDBGrid::cellBackground(bool selected) const {
    if (!selected)
        return palette().color(QPalette::Base);
    // The selected row's colours depend on focus, which is why the focus events repaint.
    return hasFocus() ? ActiveRowColor_ : PassiveRowColor_;
}

QColor TSortDBGrid::cellFont(bool selected) const {
    if (!selected)
        return palette().color(QPalette::Text);
    return hasFocus() ? ActiveRowFontColor_ : PassiveRowFontColor_;
}

void TSortDBGrid::TitleClick(int column) {
    // Listed columns ignore clicks. For example, "[0][3]" makes columns 0 and 3 unsortable.
    if (ordertext::listsColumn(NonActiveCols_, column))
        return;
    // A second click on the active column flips the direction; a click on another column starts
    // ascending.
    ascending_ = column == ActiveColumn_ ? !ascending_ : true;
    try {
        setActiveColumn(column);
    } catch (const db::DbError& e) {
        // Without message boxes set, the error is not shown.
        if (boxes_)
            boxes_->applicationError(this, e.message());
        return;
    }
    viewport()->update();
    // `titleClicked` is emitted only after a re-sort that threw nothing.
    emit titleClicked(column);
}

void TSortDBGrid::setActiveColumn(int column) {
    // A column beyond the model's columns changes nothing.
    if (column >= model_.columnCount())
        return;
    if (ActiveColumn_ >= 0)
        paintPassiveTitles();
    // A negative column clears the active column without re-sorting.
    if (column < 0) {
        ActiveColumn_ = column;
        return;
    }
    // A failing re-sort leaves every title passive.
    resort(column);
    paintActiveTitle();
    horizontalHeader()->viewport()->update();
}

void TSortDBGrid::resort(int column) {
    ListQuery* query = dataSet();
    // Without AutoSotr_ or a query, only the active column changes and the text stays as it is.
    if (!AutoSotr_ || !query) {
        ActiveColumn_ = column;
        return;
    }
    // The key field is IDFieldName_, or else the query's first field; it is empty when the query
    // has no fields.
    const QString keyField = IDFieldName_.isEmpty() ? query->fieldNames().value(0) : IDFieldName_;
    std::optional<QVariant> key;
    // The key is read only when a record is current, that is, when the query has rows.
    if (!query->isEmpty())
        key = query->fieldValue(keyField); // an unknown field fails before the query closes
    query->close();
    const QString term = ordertext::term(query->lines(), model_.columns()[column].fieldName,
                                         OrderByONumber_, QuoterFieldInSort_);
    const std::optional<QString> text =
        term.isEmpty() ? std::nullopt : ordertext::reordered(query->text(), term, ascending_);
    if (!text) {
        // The unchanged text is reopened, and ActiveColumn_ keeps the previous column.
        query->open();
        return;
    }
    // The text is set while the query is closed, before it is opened again.
    query->setText(*text);
    query->open();
    if (key)
        query->locate(keyField, *key);
    ActiveColumn_ = column;
}

void TSortDBGrid::showCurrentRow(int row) {
    // A row outside the model, or a grid without columns, is ignored.
    if (row < 0 || row >= model_.rowCount() || model_.columnCount() == 0)
        return;
    // The view's current column is kept, or column 0 when there is none.
    const int column = std::max(currentIndex().column(), 0);
    const QModelIndex index = model_.index(row, column);
    // The whole row is selected. Setting the current index also reaches `currentChanged`, which
    // passes the row on to the query.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index);
}

void TSortDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (ListQuery* query = dataSet(); query && current.isValid())
        query->setCurrentRow(current.row());
}

void TSortDBGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // Left and Right page horizontally instead of moving the current cell.
        horizontalScrollBar()->triggerAction(event->key() == Qt::Key_Left
                                                 ? QAbstractSlider::SliderPageStepSub
                                                 : QAbstractSlider::SliderPageStepAdd);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TSortDBGrid::wheelEvent(QWheelEvent* event) {
    // The event is accepted even when nothing moves, so it does not reach the parent.
    event->accept();
    ListQuery* query = dataSet();
    if (!query || !query->isOpen())
        return;
    // Partial deltas add up. For example, two deltas of -60 make one `next()`. Scrolling down
    // gives negative values and moves forward.
    wheelRest_ += event->angleDelta().y();
    for (; wheelRest_ <= -kWheelNotch; wheelRest_ += kWheelNotch)
        query->next();
    for (; wheelRest_ >= kWheelNotch; wheelRest_ -= kWheelNotch)
        query->prior();
}

void TSortDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    // DblClick follows the base handling, after the click has set the current row.
    emit DblClick();
}

void TSortDBGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // The repaint switches the selected row between its active and passive colours.
    viewport()->update();
}

void TSortDBGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

} // namespace vatbook
