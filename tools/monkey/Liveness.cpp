#include "Liveness.h"

#include <QFile>

namespace qv::monkey {

namespace {

// A ping every few seconds is plenty against a hang of minutes; a busy program's answer may
// take a moment.
constexpr qint64 kPingEveryMs = 5000;
constexpr int kPingWaitMs = 2000;

bool inEventLoop(pid_t pid) {
    // The system call the thread waits in: its number first, or "running".
    QFile f(QStringLiteral("/proc/%1/task/%1/syscall").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bool number = false;
    const int call = f.readLine().split(' ').value(0).toInt(&number);
    // x86-64: poll, select, epoll_wait, pselect6, ppoll, epoll_pwait, epoll_pwait2.
    return number && (call == 7 || call == 23 || call == 232 || call == 270 || call == 271 || call == 281 || call == 441);
}

} // namespace

void Liveness::Sample(pid_t pid, e2e::XDisplay& x, xcb_window_t window) {
    if (!window) {
        m_lastPing.invalidate();
        if (inEventLoop(pid))
            m_lastSeen.start();
        return;
    }
    if (m_lastPing.isValid() && m_lastPing.elapsed() < kPingEveryMs)
        return;
    m_lastPing.start();
    if (x.answersPing(window, kPingWaitMs))
        m_lastSeen.start();
}

} // namespace qv::monkey
