#pragma once
// A mouse press (or release) on a widget that has no click signal of its own, handed to a
// function with the button and the point in the widget's coordinates.
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <functional>

namespace qv {

class PressFilter : public QObject {
public:
    using Handler = std::function<void(Qt::MouseButton button, const QPoint& point)>;
    PressFilter(QObject* parent, QEvent::Type type, Handler handler)
        : QObject(parent), m_type(type), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == m_type) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            m_handler(mouse->button(), mouse->position().toPoint());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    Handler m_handler;
};

} // namespace qv
