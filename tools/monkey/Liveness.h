#pragma once
// Whether the program still answers: how long ago it was last seen handling its events.
// While it shows a window, that is the window manager's ping (_NET_WM_PING) answered, as a
// desktop finds a program that no longer responds: the ping goes to the program's top-most
// window, and the answer to the root window with the structure-notify mask among others,
// so that anyone who selected that on the root window is handed it. Qt answers from its main thread's event loop, a modal dialog's
// too; a loop without end, a wait on a lock, or a wait in poll outside the event loop
// (waiting for a process or a socket) answers none. With every window hidden there is no
// window to ping: then its main thread seen waiting in its event loop (in poll, as Qt's loop
// and a modal dialog's do) counts.
#include "XDisplay.h"

#include <QElapsedTimer>
#include <sys/types.h>

namespace qv::monkey {

class Liveness {
public:
    Liveness() { Reset(); }

    // Starts counting afresh (a new start of the program).
    void Reset() {
        m_lastSeen.start();
        m_lastPing.invalidate();
    }
    // Looks at the program `pid` now: pings `window`, its top-most one (every few seconds),
    // or with none (0) reads where its main thread waits.
    void Sample(pid_t pid, e2e::XDisplay& x, xcb_window_t window);
    // How long the program has not been seen handling its events, in ms.
    qint64 SilentMs() const { return m_lastSeen.elapsed(); }

private:
    QElapsedTimer m_lastSeen;
    QElapsedTimer m_lastPing;
};

} // namespace qv::monkey
