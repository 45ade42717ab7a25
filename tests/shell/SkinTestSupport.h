#pragma once
// Pointer and key events sent straight to a widget (through its event filters, as the
// platform would deliver them), and a wait for conditions that timers bring about.
#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <optional>

namespace qv::skintest {

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::NoButton,
                      Qt::MouseButtons buttons = Qt::NoButton, std::optional<QPoint> global = std::nullopt) {
    QMouseEvent event(type, QPointF(pos), QPointF(global ? *global : w->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

inline void Press(QWidget* w, QPoint pos) {
    SendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}

inline void Release(QWidget* w, QPoint pos, std::optional<QPoint> global = std::nullopt) {
    SendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, global);
}

inline void Move(QWidget* w, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton,
                 std::optional<QPoint> global = std::nullopt) {
    SendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, buttons, global);
}

inline void Enter(QWidget* w, QPoint pos) {
    QEnterEvent event{QPointF(pos), QPointF(pos), QPointF(w->mapToGlobal(pos))};
    QCoreApplication::sendEvent(w, &event);
}

inline void Leave(QWidget* w) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(w, &event);
}

inline void Key(QWidget* w, QEvent::Type type, int key, bool autoRepeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(w, &event);
}

// Runs the event loop until `done` holds or `ms` pass; whether it held.
inline bool WaitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

inline void Pump(int ms) {
    WaitUntil([] { return false; }, ms);
}

// A shown top-level window that is also the active one, so that focus works.
inline void ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    WaitUntil([window] { return window->isActiveWindow(); }, 2000);
}

inline QImage Grab(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace qv::skintest
