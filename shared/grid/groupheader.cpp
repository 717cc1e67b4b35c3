/*
 * Sizes and draws the grid's column titles from the DataGrid's columns. Each title is split at its
 * first bar into a group and an own text. The group is painted once across the run of neighbouring
 * shown sections that share it, and the own text below it with its colour, sort marker and
 * optional upward writing. Clicks are reported with the modifiers saved at the mouse press,
 * because sectionClicked carries none.
 */
#include "grid/groupheader.h"

#include "grid/datagrid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>
#include <QTableView>

namespace grid {

GroupHeader::GroupHeader(DataGrid* grid, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), grid_(grid) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    // mousePressEvent stores pressModifiers_ before the click completes on release, so the signal
    // carries the modifiers held at the press.
    connect(this, &QHeaderView::sectionClicked, this,
            [this](int logical) { emit titleClicked(logical, pressModifiers_); });
}

void GroupHeader::splitTitle(const QString& title, QString* group, QString* own) {
    // Only the first bar splits: "A|B|C" gives group "A" and own "B|C".
    const int bar = int(title.indexOf(QLatin1Char('|')));
    if (bar < 0) {
        group->clear();
        *own = title;
    } else {
        *group = title.left(bar);
        *own = title.mid(bar + 1);
    }
}

QString GroupHeader::groupOf(int logical) const {
    const GridColumn* column = grid_->columnOfSection(logical);
    // A section with no grid column has no group.
    if (!column)
        return {};
    QString group, own;
    splitTitle(column->title, &group, &own);
    return group;
}

int GroupHeader::groupHeight() const {
    // The group band is one text line plus 4 pixels.
    return fontMetrics().height() + 4;
}

QSize GroupHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    // Two title lines with a 14-pixel font give 36 pixels.
    int height = grid_->titleLineCount() * fontMetrics().height() + 8;
    // A title written upwards needs the length of its text.
    for (const GridColumn& c : grid_->columns_) {
        if (!c.verticalTitle || !c.visible)
            continue;
        QString group, own;
        splitTitle(c.title, &group, &own);
        // A rotated title's text width becomes its height, plus the group band when it has one.
        height = qMax(height, fontMetrics().horizontalAdvance(own) + 8 +
                                  (group.isEmpty() ? 0 : groupHeight()));
    }
    size.setHeight(height);
    return size;
}

QRect GroupHeader::groupRect(int logical) const {
    const QString group = groupOf(logical);
    if (group.isEmpty() || isSectionHidden(logical))
        return {};
    // The run of shown sections, in the user's order, that share the group text.
    const int visual = visualIndex(logical);
    int first = visual, last = visual;
    for (int v = visual - 1; v >= 0; --v) {
        const int l = logicalIndex(v);
        if (isSectionHidden(l))
            continue;
        if (groupOf(l) != group)
            break;
        first = v;
    }
    for (int v = visual + 1; v < count(); ++v) {
        const int l = logicalIndex(v);
        if (isSectionHidden(l))
            continue;
        if (groupOf(l) != group)
            break;
        last = v;
    }
    // Each section of a run gets the same rectangle, from the first section's left edge to the
    // last one's right edge.
    const int left = sectionViewportPosition(logicalIndex(first));
    const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
    return QRect(left, 0, right - left, groupHeight());
}

void GroupHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const {
    const GridColumn* column = grid_->columnOfSection(logical);
    if (!column) {
        QHeaderView::paintSection(painter, rect, logical);
        return;
    }
    QString group, own;
    splitTitle(column->title, &group, &own);

    QRect ownRect = rect;
    if (!group.isEmpty()) {
        const QRect span = groupRect(logical);
        // The own title starts below the group band.
        ownRect.setTop(rect.top() + span.height());
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = QRect(span.left(), rect.top(), span.width(), span.height());
        opt.section = logical;
        opt.position = QStyleOptionHeader::Middle;
        painter->save();
        // Each section draws the whole group cell clipped to its own width, so together the
        // sections show one band and a label centred on it.
        painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), span.height()));
        style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
        // The group's text is centred on the part of it not under the frozen columns.
        if (this == grid_->view()->horizontalHeader() && grid_->frozenWidth() > span.left())
            opt.rect.setLeft(qMin(grid_->frozenWidth(), opt.rect.right()));
        opt.text = group;
        opt.textAlignment = Qt::AlignCenter;
        style()->drawControl(QStyle::CE_HeaderLabel, &opt, painter, this);
        painter->restore();
    }

    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = ownRect;
    opt.section = logical;
    opt.position = QStyleOptionHeader::Middle;
    painter->save();
    painter->setClipRect(ownRect);
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    // The colour is filled inside the section's 1-pixel frame.
    if (column->titleColor.isValid())
        painter->fillRect(ownRect.adjusted(1, 1, -1, -1), column->titleColor);

    // Sort marker: a small triangle at the right, with the marking order when several.
    const QList<SortMarking> markers = grid_->sortMarkers();
    int markerPos = -1;
    // markerPos ends as the field's place in the marking order, and markerPos + 1 is the number
    // drawn.
    for (int i = 0; i < markers.size(); ++i)
        if (markers.at(i).field.compare(column->field, Qt::CaseInsensitive) == 0)
            markerPos = i;
    QRect textRect = ownRect.adjusted(2, 1, -2, -1);
    if (markerPos >= 0) {
        const int s = 7;
        // A 7 by 5 triangle, 3 pixels from the right edge and 4 from the top.
        const QRect mark(ownRect.right() - s - 3, ownRect.top() + 4, s, s - 2);
        QPainterPath path;
        if (markers.at(markerPos).order == Qt::AscendingOrder) {
            path.moveTo(mark.left(), mark.bottom());
            path.lineTo(mark.right() + 1, mark.bottom());
            path.lineTo(mark.center().x() + 0.5, mark.top());
        } else {
            path.moveTo(mark.left(), mark.top());
            path.lineTo(mark.right() + 1, mark.top());
            path.lineTo(mark.center().x() + 0.5, mark.bottom());
        }
        path.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->fillPath(path, palette().color(QPalette::ButtonText));
        painter->setRenderHint(QPainter::Antialiasing, false);
        // The order number is shown only when several fields are marked, in a font three quarters
        // as large, under the triangle.
        if (markers.size() > 1) {
            QFont small = font();
            small.setPointSizeF(small.pointSizeF() * 0.75);
            painter->setFont(small);
            painter->drawText(QRect(mark.left() - 1, mark.bottom() + 1, s + 4, ownRect.height()),
                              Qt::AlignHCenter | Qt::AlignTop, QString::number(markerPos + 1));
            painter->setFont(font());
        }
        // The title text stops left of the marker.
        textRect.setRight(mark.left() - 1);
    }

    painter->setPen(palette().color(QPalette::ButtonText));
    if (column->verticalTitle) {
        // Bottom to top: the title's left edge sits at the bottom of the cell.
        painter->translate(ownRect.left(), ownRect.bottom() + 1);
        painter->rotate(-90);
        const QRect turned(2, 0, ownRect.height() - 4, ownRect.width());
        Qt::Alignment a = Qt::AlignVCenter;
        // Only the horizontal part of titleAlignment applies. The text is centred across the
        // cell's width.
        a |= column->titleAlignment & Qt::AlignHorizontal_Mask;
        painter->drawText(turned, int(a), own);
    } else {
        painter->drawText(textRect, int(column->titleAlignment | Qt::TextWordWrap), own);
    }
    // Undoes the clip, the font, the move and the turn for the next section.
    painter->restore();
}

void GroupHeader::mousePressEvent(QMouseEvent* event) {
    // Saved before the base handler, which starts the press handling that ends in sectionClicked.
    pressModifiers_ = event->modifiers();
    QHeaderView::mousePressEvent(event);
}

} // namespace grid
