// The grouping window's illustrations, drawn rather than shipped: small enough to read
// at a glance and the same on every screen.
#include "shapes/EasyGroup.h"

#include <QPainter>
#include <QPixmap>

namespace qv {

namespace {

const QColor kInk(40, 40, 40);
const QColor kShape(0, 120, 215);
const QColor kGrown(230, 80, 40);

void dashedBox(QPainter& p, const QRectF& r, const QColor& c) {
    p.setPen(QPen(c, 1.2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void shape(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kShape);
    p.drawRect(r);
}

// A shape inside its box grown on every side, arrows showing the four tolerances.
void toleranceSides(QPainter& p) {
    shape(p, QRectF(26, 16, 28, 20));
    dashedBox(p, QRectF(14, 6, 52, 40), kGrown);
    p.setPen(QPen(kGrown, 1.2));
    p.drawLine(QPointF(26, 26), QPointF(15, 26));
    p.drawLine(QPointF(54, 26), QPointF(65, 26));
    p.drawLine(QPointF(40, 16), QPointF(40, 7));
    p.drawLine(QPointF(40, 36), QPointF(40, 45));
}

// Left: two boxes that overlap although the shapes in them do not (bounding boxes);
// right: two outlines that really cross (visual).
void intersectionBasis(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kShape);
    p.drawEllipse(QRectF(4, 8, 22, 22));
    p.drawEllipse(QRectF(22, 24, 18, 18));
    dashedBox(p, QRectF(4, 8, 22, 22), kGrown);
    dashedBox(p, QRectF(22, 24, 18, 18), kGrown);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kShape);
    p.drawEllipse(QRectF(48, 10, 22, 22));
    p.drawEllipse(QRectF(60, 20, 18, 18));
}

// The dragged sample box around one item and its copies over the others.
void sampleBox(QPainter& p) {
    for (int i = 0; i < 3; ++i) {
        const double x = 4 + i * 26;
        shape(p, QRectF(x + 3, 12, 16, 10));
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(x + 7, 26, 8, 8));
        dashedBox(p, QRectF(x, 8, 22, 30), i == 0 ? kGrown : kInk);
    }
}

// Three shapes that touch only the joint box of the cluster, not one another's boxes.
void multipleOption(QPainter& p) {
    shape(p, QRectF(6, 6, 20, 14));
    shape(p, QRectF(34, 26, 20, 14));
    shape(p, QRectF(58, 6, 14, 14));
    dashedBox(p, QRectF(4, 4, 52, 38), kGrown);
}

} // namespace

QPixmap EasyGroupPicture(int Which) {
    QPixmap pm(80, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (Which) {
    case 1: toleranceSides(p); break;
    case 2: intersectionBasis(p); break;
    case 3: sampleBox(p); break;
    default: multipleOption(p); break;
    }
    return pm;
}

} // namespace qv
