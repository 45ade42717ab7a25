// The angle dial drawn with QPainter and its pointer in twips.
#include "colour/AngleDial.h"

#include "platform/Door.h"
#include "platform/Twips.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

QPointF twipsOf(const QMouseEvent* e) {
    const QPointF p = e->position();
    return {p.x() * platform::TwipsPerPixel, p.y() * platform::TwipsPerPixel};
}

} // namespace

AngleDial::AngleDial(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

void AngleDial::SetAngle(double angle) {
    m_angle = angle;
    update();
}

void AngleDial::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255));
    // The pie's square is the dial's width across and down; Qt's angles run
    // counter-clockwise in sixteenths of a degree.
    const int side = width();
    p.drawPie(QRectF(0, 0, side, side), 0, int(std::lround(m_angle * 16)));
}

void AngleDial::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (MouseDown) platform::RunDoor(u"PictureAngle"_s, MouseDown);
}

void AngleDial::mouseMoveEvent(QMouseEvent* e) {
    const QPointF at = twipsOf(e);
    if (MouseMove) platform::RunDoor(u"PictureAngle"_s, [&] { MouseMove(at.x(), at.y()); });
}

void AngleDial::mouseReleaseEvent(QMouseEvent* e) {
    const QPointF at = twipsOf(e);
    if (MouseUp) platform::RunDoor(u"PictureAngle"_s, [&] { MouseUp(at.x(), at.y()); });
}

} // namespace qv
