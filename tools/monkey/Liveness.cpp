#include "Liveness.h"

#include <QFile>

namespace qv::monkey {

void Liveness::Sample(pid_t pid) {
    // The system call the thread waits in: its number first, or "running".
    QFile f(QStringLiteral("/proc/%1/task/%1/syscall").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return;
    bool number = false;
    const int call = f.readLine().split(' ').value(0).toInt(&number);
    // x86-64: poll, select, epoll_wait, pselect6, ppoll, epoll_pwait, epoll_pwait2.
    if (number && (call == 7 || call == 23 || call == 232 || call == 270 || call == 271 || call == 281 || call == 441))
        m_lastSeen.start();
}

} // namespace qv::monkey
