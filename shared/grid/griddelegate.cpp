/*
 * Paints and edits the grid's cells. Any cell whose model returns a check state is drawn as the
 * usual item panel with a centred indicator on top. It is toggled by a left-button release inside
 * the cell or by Space/Select. Columns that the GridModel reports as dates get a DatePicker
 * editor, and everything else falls through to QStyledItemDelegate. isTickBox and isDate pick the
 * path in each override, so painting, event handling and the editor methods all agree on which
 * cells are special.
 */
#include "grid/griddelegate.h"

#include "grid/gridmodel.h"
#include "widgets/datepicker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace grid {

namespace {

// The indicator takes the style's size, clipped to the cell, and is centred in the cell with the
// layout direction respected; for example, a 13x13 indicator in a 10 px tall row becomes 13x10.
QRect tickRect(const QStyleOptionViewItem& option) {
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
    const QSize size(qMin(w, option.rect.width()), qMin(h, option.rect.height()));
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
}

} // namespace

// GridModel returns a check state only for fields formatted as check boxes, so those are the tick
// boxes.
bool GridDelegate::isTickBox(const QModelIndex& index) {
    return index.data(Qt::CheckStateRole).isValid();
}

bool GridDelegate::isDate(const QModelIndex& index) {
    // Only a GridModel knows field types; with any other model no cell counts as a date.
    const auto* model = qobject_cast<const GridModel*>(index.model());
    return model && model->fieldType(index.column()) == FieldType::Date;
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    if (!isDate(index))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* picker = new widgets::DatePicker(parent);
    picker->setFrame(false);
    return picker;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // A null or non-date value gives an invalid QDate.
    if (auto* picker = qobject_cast<widgets::DatePicker*>(editor))
        picker->setDate(index.data(Qt::EditRole).toDate());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    auto* picker = qobject_cast<widgets::DatePicker*>(editor);
    if (!picker) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // A refused text leaves the cell as it was.
    if (picker->commitTyped())
        model->setData(index, picker->date().isValid() ? QVariant(picker->date()) : QVariant(),
                       Qt::EditRole);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    if (!isTickBox(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    // The panel only (background, selection, focus), then the box in the middle.
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    // Without the indicator feature and the text, the style draws neither the box at its usual
    // left position nor a label.
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    QStyleOptionViewItem box(opt);
    box.rect = tickRect(opt);
    // The copied state may still carry check flags from the item; clearing all three before
    // setting one gives exactly one look, and a partial state is drawn as unchecked.
    box.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
    box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                       : QStyle::State_Off;
    // A read-only box is drawn greyed but still shows its value.
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        box.state &= ~QStyle::State_Enabled;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, opt.widget);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (!isTickBox(index))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const Qt::ItemFlags flags = index.flags();
    // Returning false hands the event back to the view, as for any other cell.
    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* me = static_cast<QMouseEvent*>(event);
        // The toggle fires anywhere in the cell, not only on the box, and only for the left
        // button.
        if (me->button() != Qt::LeftButton || !option.rect.contains(me->position().toPoint()))
            return false;
        break;
    }
    case QEvent::MouseButtonDblClick:
        return true; // eaten: a double click neither opens an editor nor ticks twice
    // The press is left to the view so the row is still selected; toggling waits for the release.
    case QEvent::MouseButtonPress:
        return false;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        break;
    }
    default:
        return false;
    }
    // A partial state counts as unchecked, so it becomes Checked.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // The model's result tells the view whether the event was handled.
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

} // namespace grid
