#pragma once
// Whether the program still answers: how long ago its main thread was last seen waiting in
// its event loop (in poll, as Qt's loop and a modal dialog's do). One that runs without
// end or waits on a lock is never seen there.
//
// The window manager's ping (_NET_WM_PING) cannot serve from outside: the answer goes to
// the root window with the substructure-redirect mask, which the X server hands to the
// window manager alone.
#include <QElapsedTimer>
#include <sys/types.h>

namespace qv::monkey {

class Liveness {
public:
    Liveness() { Reset(); }

    // Starts counting afresh (a new start of the program).
    void Reset() { m_lastSeen.start(); }
    // Looks at the main thread of `pid` now.
    void Sample(pid_t pid);
    // How long the main thread has not been seen in its event loop, in ms.
    qint64 SilentMs() const { return m_lastSeen.elapsed(); }

private:
    QElapsedTimer m_lastSeen;
};

} // namespace qv::monkey
