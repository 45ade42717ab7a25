/*
 * Forwards each mouse event of the icons and strips to std::function callbacks that the main
 * window sets on them. The only logic of its own is an icon's click test. A callback left empty
 * drops its event. Icons pass back their index, strips pass bare events, and the info strip also
 * paints the text the window gives it.
 */
#include "shell/QuorvillaMainParts.h"

#include <QMouseEvent>
#include <QPainter>

namespace qv {

QVIcon::QVIcon(int index, QWidget* parent) : QLabel(parent), m_index(index) {
    setScaledContents(true);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void QVIcon::mouseMoveEvent(QMouseEvent*) {
    if (onMove)
        onMove(m_index);
}

// Entering counts as a move, so hover is reported before the pointer has moved inside the icon.
void QVIcon::enterEvent(QEnterEvent*) {
    if (onMove)
        onMove(m_index);
}

void QVIcon::mousePressEvent(QMouseEvent* e) {
    // A press of any other button clears the flag, so a left press followed by a right press never
    // yields a click.
    m_pressed = e->button() == Qt::LeftButton;
}

void QVIcon::mouseReleaseEvent(QMouseEvent* e) {
    // A click needs a left press and a left release inside the icon; releasing after dragging off
    // the icon cancels it.
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pressed = false;
    if (click && onClick)
        onClick(m_index);
}

IconStrip::IconStrip(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    // Without auto fill, the Button colour put into the palette below would never be painted as
    // the background.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Button));
    setPalette(p);
}

void IconStrip::mouseMoveEvent(QMouseEvent*) {
    if (onMove)
        onMove();
}
void IconStrip::mousePressEvent(QMouseEvent*) {
    if (onDown)
        onDown();
}
void IconStrip::mouseReleaseEvent(QMouseEvent*) {
    if (onUp)
        onUp();
}
void IconStrip::mouseDoubleClickEvent(QMouseEvent*) {
    if (onDoubleClick)
        onDoubleClick();
}
void IconStrip::resizeEvent(QResizeEvent*) {
    if (onResize)
        onResize();
}

InfoStrip::InfoStrip(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAutoFillBackground(true);
}

void InfoStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    // Top-aligned: word-wrapped text is never centred vertically by the old drawing call.
    p.drawText(rect().adjusted(2, 2, -2, -2), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
}

void InfoStrip::mouseMoveEvent(QMouseEvent*) {
    if (onMove)
        onMove();
}
void InfoStrip::mousePressEvent(QMouseEvent*) {
    if (onDown)
        onDown();
}
void InfoStrip::mouseDoubleClickEvent(QMouseEvent*) {
    if (onDoubleClick)
        onDoubleClick();
}

} // namespace qv
