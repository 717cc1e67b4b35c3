/*
 * A vertical header 13 pixels wide. Each section is drawn as a plain header cell, and the section
 * whose number equals the current row of the parent view also gets a filled right-pointing
 * triangle.
 */
#include "grid/rowindicator.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

namespace grid {

RowIndicator::RowIndicator(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(true);
    setHighlightSections(false);
}

QSize RowIndicator::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    size.setWidth(13);
    return size;
}

void RowIndicator::paintSection(QPainter* painter, const QRect& rect, int logical) const {
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logical;
    opt.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    const auto* view = qobject_cast<const QAbstractItemView*>(parentWidget());
    // The parent widget is taken as the view. When there is none, and on any other row, only the
    // plain cell is drawn.
    if (!view || view->currentIndex().row() != logical)
        return;
    const int h = qMin(8, rect.height() - 4);
    // The triangle is h tall and h/2 wide, centred in the cell. On an 18-pixel row h is 8, so it
    // is 4 wide and starts 4 pixels in.
    const int x = rect.left() + (rect.width() - h / 2) / 2;
    const int y = rect.top() + (rect.height() - h) / 2;
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + h / 2 + 0.5, y + h / 2.0);
    path.lineTo(x, y + h);
    path.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillPath(path, palette().color(QPalette::ButtonText));
    painter->restore();
}

} // namespace grid
