#include "platform/GuardedApplication.h"

#include "platform/Door.h"
#include "platform/WaitingWindows.h"
#include "platform/core/WaitGivenUp.h"

#include <QThread>
#include <QWidget>

namespace qv::platform {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    // Held back: no widget is deleted while a handler runs or waits (WaitingWindows.h).
    internal::NotifyFrame frame(receiver, event);
    if (!frame.Deliver())
        return true;
    try {
        const bool result = QApplication::notify(receiver, event);
        frame.Delivered(event);
        return result;
    } catch (const WaitGivenUp&) {
        // A command whose wait the user ended (WaitGivenUp.h): nothing failed.
    } catch (...) {
        // The name is read only on failure: every other event pays nothing for it.
        const QString name = DoorNameOf(receiver);
        // There is no log file: the error output keeps what the notice told.
        qWarning("An event handler of %s let an exception out", qUtf8Printable(name));
        // Message boxes belong to the windows' thread; elsewhere the line above is all.
        if (QThread::currentThread() == thread())
            TellDoorFailure(name);
    }
    return false;
}

QString GuardedApplication::DoorNameOf(const QObject* receiver) {
    const QWidget* widget = nullptr;
    for (const QObject* o = receiver; o && !widget; o = o->parent())
        widget = qobject_cast<const QWidget*>(o);
    if (widget) {
        const QWidget* window = widget->window();
        if (!window->windowTitle().isEmpty())
            return window->windowTitle();
        if (!window->objectName().isEmpty())
            return window->objectName();
    }
    const QString app = applicationName();
    return app.isEmpty() ? QStringLiteral("Quorvilla") : app;
}

} // namespace qv::platform
