/*
 * Reads mouse details out of events in one place, so the skin's handlers need not cast per event
 * type. Each query answers false or a zero point for event types it does not handle.
 * PaintWidgetFirst forwards the current paint event so that the engine can draw over the widget's
 * own picture.
 */
#include "shell/B_SkinEvents.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

namespace qv {

bool IsWidgetUnderCursor(const QWidget* widget, QPoint globalPos) {
    return widget && QApplication::widgetAt(globalPos) == widget;
}

bool IsLeftButtonEvent(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        // button() is the button that changed, so on release it is the one released, whereas
        // buttons() no longer includes it.
        return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
    default:
        return false;
    }
}

bool IsLeftButtonHeld(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return static_cast<const QMouseEvent*>(event)->buttons() & Qt::LeftButton;
    case QEvent::Enter:
        // An enter event carries no button state, so the application-wide state is read instead.
        return QApplication::mouseButtons() & Qt::LeftButton;
    default:
        return false;
    }
}

QPoint EventPosition(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return static_cast<const QMouseEvent*>(event)->position().toPoint();
    case QEvent::Enter:
        return static_cast<const QEnterEvent*>(event)->position().toPoint();
    default:
        return {};
    }
}

void PaintWidgetFirst(QObject* surface, QEvent* event) {
    // QObject::event is public where QWidget's override is not.
    surface->event(event);
}

} // namespace qv
