/*
 * Paints the window's button icons at run time on 16-pixel transparent pixmaps with antialiasing.
 * Each public function starts from blank() and draws its own shape: two crossing rounded bars for
 * add, two round-capped diagonal strokes for delete, and a thick flat-capped stroke with a thin
 * round-capped tip for edit.
 */
#include "window/buttonimages.h"

#include <QPainter>
#include <QPixmap>

namespace pairbook {

namespace {

// The coordinates of all three shapes are laid out for this side length.
constexpr int kSize = 16;

QPixmap blank() {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QIcon addImage() {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0x8b, 0x2e));
    p.drawRoundedRect(QRectF(6, 2, 4, 12), 1, 1);
    p.drawRoundedRect(QRectF(2, 6, 12, 4), 1, 1);
    return QIcon(pixmap);
}

QIcon deleteImage() {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xc8, 0x1e, 0x1e), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    return QIcon(pixmap);
}

QIcon editImage() {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A pencil lying from the lower left to the upper right.
    p.setPen(QPen(QColor(0x1e, 0x50, 0xa0), 3.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(5, 11), QPointF(13, 3));
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2, 14), QPointF(4.5, 11.5));
    return QIcon(pixmap);
}

} // namespace pairbook
