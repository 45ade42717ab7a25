/*
 * Draws the window's button pictures at run time with QPainter on transparent pixmaps: an
 * eyedropper, the three slot-picker boxes, one arrow for copy and two opposed arrows for exchange.
 * Each function paints a new pixmap and returns it. Sizes are fixed in pixels, except the picker
 * boxes, whose side the caller passes so they match the picker buttons. The arrow helper draws the
 * shaft and head shared by the two arrow pictures.
 */
#include "colour/ColorReplacerPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace qv {

namespace {
const QColor kInk(40, 40, 40);
const QColor kAccent(0, 120, 215);

QPixmap blank(int width, int height) {
    QPixmap pm(width, height);
    pm.fill(Qt::transparent);
    return pm;
}

// The head points back along the shaft. For a rightward arrow, dir is -1, so both barbs end 4 px
// left of the tip, 3 px above and 3 px below it. Only horizontal shafts are handled, since the
// barbs are offset in x by direction and in y by a fixed amount.
void arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    const double dir = to.x() > from.x() ? -1 : 1;
    p.drawLine(to, to + QPointF(dir * 4, -3));
    p.drawLine(to, to + QPointF(dir * 4, 3));
}
} // namespace

QPixmap EyedropperPicture() {
    QPixmap pm = blank(24, 24);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.5));
    // The bulb at the top right, the glass tube down to the tip at the bottom left.
    p.setBrush(kInk);
    p.drawEllipse(QRectF(15, 2, 7, 7));
    p.setBrush(Qt::white);
    QPainterPath tube;
    tube.moveTo(16, 9);
    tube.lineTo(5, 20);
    tube.lineTo(3, 21);
    tube.lineTo(4, 19);
    tube.lineTo(15, 8);
    tube.closeSubpath();
    p.drawPath(tube);
    p.setPen(QPen(kAccent, 2));
    p.drawLine(QPointF(6, 18), QPointF(10, 14));
    return pm;
}

// Index 0 is a filled box, 1 a thick outline inset by 1 px, and any other index a white box
// crossed in red. The box is kept 1.5 px from each edge, so a 1 px pen falls on whole pixels and a
// 16 px side gives a 13 px box.
QPixmap SlotPickerPicture(int index, int side) {
    QPixmap pm = blank(side, side);
    QPainter p(&pm);
    const QRectF box(1.5, 1.5, side - 3, side - 3);
    switch (index) {
    case 0:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kAccent);
        p.drawRect(box);
        break;
    case 1:
        p.setPen(QPen(kAccent, 3));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.adjusted(1, 1, -1, -1));
        break;
    default:
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(box);
        p.setPen(QPen(Qt::red, 1.5));
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomLeft());
        break;
    }
    return pm;
}

QPixmap CopyColourPicture() {
    QPixmap pm = blank(22, 16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 2));
    arrow(p, QPointF(2, 8), QPointF(19, 8));
    return pm;
}

QPixmap SwapPicture() {
    QPixmap pm = blank(22, 16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.5));
    arrow(p, QPointF(2, 5), QPointF(19, 5));
    // This second arrow runs right to left, so dir becomes 1 and its head sits at x 2, under the
    // first arrow's tail.
    arrow(p, QPointF(19, 11), QPointF(2, 11));
    return pm;
}

} // namespace qv
