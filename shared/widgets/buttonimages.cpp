/*
 * Draws each button image with QPainter on a fresh 16 by 16 transparent pixmap, so no image files
 * are needed. Every image shares blank() and works in the pixmap's own pixel coordinates, where
 * (8, 8) is the centre.
 */
#include "widgets/buttonimages.h"

#include <QPainter>
#include <QPixmap>

namespace widgets {

namespace {

constexpr int kSize = 16;

// A new QPixmap's contents are undefined, so it is filled transparent before anything is drawn.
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
    // A plus sign made of two 4-pixel bars centred on (8, 8): the vertical bar spans x 6 to 10,
    // the horizontal bar y 6 to 10.
    p.drawRoundedRect(QRectF(6, 2, 4, 12), 1, 1);
    p.drawRoundedRect(QRectF(2, 6, 12, 4), 1, 1);
    return QIcon(pixmap);
}

QIcon deleteImage() {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xc8, 0x1e, 0x1e), 3, Qt::SolidLine, Qt::RoundCap));
    // The two strokes run from 3.5 to 12.5 on each axis, symmetric about the centre 8, and make a
    // cross.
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
    // The dark tip, drawn below the lower left end of the pencil's body.
    p.drawLine(QPointF(2, 14), QPointF(4.5, 11.5));
    return QIcon(pixmap);
}

QIcon closeImage() {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // An open door with an arrow leaving through it.
    p.setPen(QPen(QColor(0x60, 0x40, 0x20), 1.5));
    p.setBrush(QColor(0xd2, 0xa0, 0x60));
    // The door is drawn first, so the arrow from (7, 8) to (14, 8) is painted over it.
    p.drawRect(QRectF(2.5, 1.5, 7, 13));
    p.setPen(QPen(QColor(0x1e, 0x50, 0xa0), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 8), QPointF(14, 8));
    p.drawLine(QPointF(11.5, 5.5), QPointF(14, 8));
    p.drawLine(QPointF(11.5, 10.5), QPointF(14, 8));
    return QIcon(pixmap);
}

QIcon refreshImage() {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Three quarters of a circle with an arrow head at its end.
    const QColor green(0x2e, 0x8b, 0x2e);
    p.setPen(QPen(green, 2, Qt::SolidLine, Qt::FlatCap));
    // Qt's angles are in sixteenths of a degree: the arc starts at the top (90°) and sweeps 270°
    // counterclockwise.
    p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    // The arrow head sits on the arc's top point (8, 3), pointing right.
    p.drawPolygon(QPolygonF({QPointF(8, 0.5), QPointF(12, 3), QPointF(8, 5.5)}));
    return QIcon(pixmap);
}

} // namespace widgets
