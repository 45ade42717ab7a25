/*
 * Turns Qt's mouse, key, focus and drop events into signals carrying float preview coordinates,
 * and keeps Canvas, the picture that paintEvent shows at the box's top-left corner. Canvas keeps
 * the size it had when BindCanvas last ran, and PointColor reads from it. A drop's data is read by
 * ReadKnockoutDrop once on every enter or move, to accept or refuse it, and once more when it
 * lands. KnockoutOverlay draws one figure as a hidden child widget that the mouse passes through.
 */
#include "images/KnockoutPreviewBox.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace qv {

KnockoutPreviewBox::KnockoutPreviewBox(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(true);
}

void KnockoutPreviewBox::BindCanvas() {
    // expandedTo gives a 1x1 picture when the box has zero size, so Canvas is never null after
    // binding.
    Canvas = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    Canvas.fill(Qt::white);
}

qint32 KnockoutPreviewBox::PointColor(int x, int y) const {
    if (!Canvas.valid(x, y))
        return -1;
    const QRgb c = Canvas.pixel(x, y);
    // Reorders the channels into window colour order, with red in the low byte, so opaque red
    // 0xFFFF0000 becomes 0x000000FF; alpha is dropped.
    return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16);
}

void KnockoutPreviewBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // WA_OpaquePaintEvent means Qt clears nothing itself, so any part of the box beyond Canvas,
    // such as after a resize, is whitened here.
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, Canvas);
}

void KnockoutPreviewBox::mousePressEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    // Press and release pass the one button that changed, while a move passes every held button.
    emit MouseDown(event->button(), event->modifiers(), float(p.x()), float(p.y()));
}

void KnockoutPreviewBox::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    emit MouseMove(event->buttons(), event->modifiers(), float(p.x()), float(p.y()));
}

void KnockoutPreviewBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    emit MouseUp(event->button(), event->modifiers(), float(p.x()), float(p.y()));
}

void KnockoutPreviewBox::mouseDoubleClickEvent(QMouseEvent*) {
    emit DblClick();
}

void KnockoutPreviewBox::keyPressEvent(QKeyEvent* event) {
    emit KeyDown(event->key(), event->modifiers(), event->isAutoRepeat());
}

void KnockoutPreviewBox::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat releases are dropped so that a held key gives a single KeyUp.
    if (!event->isAutoRepeat())
        emit KeyUp(event->key(), event->modifiers());
}

void KnockoutPreviewBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    emit LostFocus();
}

void KnockoutPreviewBox::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void KnockoutPreviewBox::dragMoveEvent(QDragMoveEvent* event) {
    // Refusing here shows the drag as not allowed when the data holds neither files nor a picture
    // address.
    if (ReadKnockoutDrop(event->mimeData()).What == KnockoutDrop::Kind::None) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void KnockoutPreviewBox::dropEvent(QDropEvent* event) {
    const KnockoutDrop drop = ReadKnockoutDrop(event->mimeData());
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit Dropped(drop);
}

KnockoutOverlay::KnockoutOverlay(Figure figure, QWidget* preview) : QWidget(preview), m_figure(figure) {
    // The mouse goes through to the preview box beneath, and no background is painted, so only the
    // border covers the picture.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    hide();
}

void KnockoutOverlay::SetBorderColor(const QColor& color) {
    BorderColor = color;
    update();
}

void KnockoutOverlay::SetLine(QPoint from, QPoint to) {
    m_line = QLine(from, to);
    // The widget is the line's bounding box grown one pixel on each side, so (10,10)-(20,15) gives
    // a widget at (9,9) sized 13x8.
    setGeometry(QRect(from, to).normalized().adjusted(-1, -1, 1, 1));
    update();
}

void KnockoutOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPen pen(Inverted ? QColor(255, 255, 255) : BorderColor, 1);
    pen.setStyle(Dotted ? Qt::DotLine : Qt::SolidLine);
    painter.setPen(pen);
    if (Inverted)
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    switch (m_figure) {
    case Figure::Circle:
        painter.setRenderHint(QPainter::Antialiasing, !Inverted);
        // Inset by half a pixel so the 1-pixel pen, centred on the path, stays inside the widget.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    case Figure::Rectangle:
        // A 1-pixel pen's rectangle covers width+1 pixels, hence the -1.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        break;
    case Figure::Line:
        // The line is held in preview coordinates and is moved here into the widget's own.
        painter.drawLine(m_line.translated(-pos()));
        break;
    }
}

} // namespace qv
