#pragma once
// The program's application object: every event Qt delivers (a click, a key, a timer's
// tick, a queued signal, a paint) passes through its notify, which turns an exception
// that a handler let out into the doors' notice (TellDoorFailure) instead of ending the
// program with the user's unsaved work. The doors' own RunDoor stays the first catch,
// since it names the command; this one names the window the event went to.
#include <QApplication>

namespace qv::platform {

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The name a failure in a handler of `receiver` is told under: the title of the
    // window it belongs to, else the window's object name, else the application's name.
    static QString DoorNameOf(const QObject* receiver);
};

} // namespace qv::platform
