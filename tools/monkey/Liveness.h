#pragma once
// Whether the program still answers: the window manager's ping (_NET_WM_PING) sent to one
// of its windows every few seconds. A program whose event loop runs (a modal dialog's
// included) answers at once; one that hangs does not answer at all.
#include <QElapsedTimer>
#include <xcb/xcb.h>

namespace qv::monkey {

class Liveness {
public:
    Liveness();
    ~Liveness();
    Liveness(const Liveness&) = delete;
    Liveness& operator=(const Liveness&) = delete;

    // Starts counting afresh (a new start of the program, or no window to ask).
    void Reset();
    // Pings `w` unless a ping went out less than a few seconds ago, and reads the answers.
    void Ping(xcb_window_t w);
    // How long the program has not answered, in ms.
    qint64 SilentMs() const { return m_lastAnswer.elapsed(); }

private:
    void readAnswers();

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_protocols = 0, m_ping = 0;
    uint32_t m_stamp = 0;
    QElapsedTimer m_lastAnswer, m_lastPing;
};

} // namespace qv::monkey
