#pragma once

#include <QStyledItemDelegate>

namespace grid {

// Draws the grid's cells: tick boxes centred in their cell and ticked by one click or the
// space bar; every other cell as the standard delegate does (with the row's background).
// Dates are edited in the suite's date box.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    static bool isTickBox(const QModelIndex& index);
    static bool isDate(const QModelIndex& index);
};

} // namespace grid
