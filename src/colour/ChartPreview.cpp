#include "colour/ChartPreview.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace qv {

ChartPreview::ChartPreview(int side, QWidget *parent)
    : QWidget(parent), m_picture(side, side, QImage::Format_ARGB32_Premultiplied) {
    setFixedSize(side, side);
    Clear();
}

void ChartPreview::Clear() {
    m_picture.fill(QColor(255, 255, 255));
    update();
}

void ChartPreview::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void ChartPreview::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressAt = event->position().toPoint();
    }
    QWidget::mousePressEvent(event);
}

void ChartPreview::mouseMoveEvent(QMouseEvent *event) {
    if (m_pressed && m_draggable && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_pressed = false;
        QMimeData *data = StartDrag ? StartDrag() : nullptr;
        if (data) {
            auto *drag = new QDrag(this);
            drag->setMimeData(data);
            drag->exec(Qt::CopyAction, Qt::CopyAction);
        }
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void ChartPreview::mouseReleaseEvent(QMouseEvent *event) {
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        if (Released)
            Released(event->position());
    }
    if (click && Clicked)
        Clicked();
    QWidget::mouseReleaseEvent(event);
}

} // namespace qv
