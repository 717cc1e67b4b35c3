/*
 * Paints a footer row under the grid's table with one cell per visible column, placed at that
 * column's header position so it follows scrolling, resizing and moved sections. Frozen columns
 * are drawn again from the grid's frozen view, clipped to the left band of frozenWidth(), and the
 * scrolling pass is clipped to the space right of that band. Each cell's text and alignment come
 * from the grid. sectionAt() maps a point back to a column by the same offset, so the tool tip can
 * show the full text of a shrunk or "###" cell.
 */
#include "grid/footerbar.h"

#include "grid/datagrid.h"
#include "grid/gridtableview.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace grid {

// Shrinks font in 0.5-point steps while the text is too wide and the size is still above 70% of
// the start size, so an 8-point font stops at 5.5 at the least. font is changed in place, so the
// caller paints with the size that fitted.
QString fitFooterText(const QString& text, QFont& font, int width) {
    // A total cut at the cell's edge would read as another number; the tool tip of the footer
    // tells the whole text where "###" stands.
    const qreal full = font.pointSizeF();
    while (QFontMetrics(font).horizontalAdvance(text) > width && font.pointSizeF() > full * 0.7)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return QFontMetrics(font).horizontalAdvance(text) <= width ? text : QStringLiteral("###");
}

FooterBar::FooterBar(DataGrid* grid) : QWidget(grid), grid_(grid) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize FooterBar::sizeHint() const {
    return QSize(100, fontMetrics().height() + 6);
}

void FooterBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QTableView* view = grid_->view();
    const QHeaderView* header = view->horizontalHeader();
    // x0 is where the first column starts: the frame plus the row header, if shown. The strip left
    // of it is filled in the button colour.
    const int x0 = view->frameWidth() +
                   (view->verticalHeader()->isVisible() ? view->verticalHeader()->width() : 0);
    const int frozenWidth = grid_->frozenWidth();
    const int viewportRight = x0 + view->viewport()->width();
    // The footer is drawn in the window colour of the cells.
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.fillRect(QRect(0, 0, x0, height()), palette().color(QPalette::Button));
    const QColor line = palette().color(QPalette::Mid);

    auto drawCell = [&](int logical, int x, const QRect& clip) {
        const int w = header->sectionSize(logical);
        const QRect cell(x, 0, w, height());
        painter.save();
        painter.setClipRect(clip);
        painter.setPen(line);
        painter.drawLine(cell.topLeft(), cell.topRight());
        painter.drawLine(cell.topRight(), cell.bottomRight());
        painter.setPen(palette().color(QPalette::Text));
        const QString text = grid_->footerTextOfSection(logical);
        const QRect room = cell.adjusted(3, 0, -3, 0);
        if (!text.isEmpty()) {
            QFont font = painter.font();
            const QString shown = fitFooterText(text, font, room.width());
            painter.setFont(font);
            painter.drawText(room, int(grid_->footerAlignmentOfSection(logical) | Qt::AlignVCenter),
                             shown);
        }
        painter.restore();
    };

    // Clipping the scrolling pass to the right of the frozen band keeps scrolled cells from
    // showing under the frozen ones. Cells scrolled off the left are still drawn but clipped away.
    const QRect scrolling(x0 + frozenWidth, 0, qMax(0, viewportRight - x0 - frozenWidth), height());
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (header->isSectionHidden(logical))
            continue;
        const int x = x0 + header->sectionViewportPosition(logical);
        // Sections run left to right in visual order, so the first one past the right edge ends
        // the loop.
        if (x > viewportRight)
            break;
        drawCell(logical, x, scrolling);
    }
    // Drawn after the scrolling pass so the frozen cells end up on top.
    if (frozenWidth > 0) {
        const QHeaderView* frozen = grid_->frozenView()->horizontalHeader();
        const QRect fixed(x0, 0, frozenWidth, height());
        for (int v = 0; v < frozen->count(); ++v) {
            const int logical = frozen->logicalIndex(v);
            if (!frozen->isSectionHidden(logical))
                drawCell(logical, x0 + frozen->sectionViewportPosition(logical), fixed);
        }
    }
    painter.setPen(line);
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

int FooterBar::sectionAt(int x) const {
    const QTableView* view = grid_->view();
    const int x0 = view->frameWidth() +
                   (view->verticalHeader()->isVisible() ? view->verticalHeader()->width() : 0);
    // There is no section left of the columns. In the frozen band the frozen header answers,
    // otherwise the main header does, which gives -1 past the last section.
    if (x < x0)
        return -1;
    if (x < x0 + grid_->frozenWidth())
        return grid_->frozenView()->horizontalHeader()->logicalIndexAt(x - x0);
    return view->horizontalHeader()->logicalIndexAt(x - x0);
}

bool FooterBar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int logical = sectionAt(help->pos().x());
        const QString text = logical < 0 ? QString() : grid_->footerTextOfSection(logical);
        // Empty or blank text hides any tip already shown; the event is consumed either way.
        if (text.trimmed().isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace grid
