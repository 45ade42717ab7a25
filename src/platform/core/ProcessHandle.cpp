/*
 * Wraps a pidfd: the constructor opens it, Runs polls it without waiting, Signal sends through it
 * and the destructor closes it; a failed open leaves -1, so nothing is held.
 */
#include "platform/core/ProcessHandle.h"

#include <cerrno>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qv::platform {

ProcessHandle::ProcessHandle(pid_t pid) {
    if (pid > 0)
        m_fd = int(::syscall(SYS_pidfd_open, pid, 0));
}

ProcessHandle::~ProcessHandle() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ProcessHandle::Runs() const {
    if (m_fd < 0)
        return false;
    // The handle becomes readable once the process has ended.
    pollfd ended{m_fd, POLLIN, 0};
    int ready = 0;
    // The zero timeout answers at once; a poll error other than an interruption leaves -1, which
    // counts as ended.
    while ((ready = ::poll(&ended, 1, 0)) < 0 && errno == EINTR) {
    }
    return ready == 0;
}

bool ProcessHandle::Signal(int signal) const {
    return m_fd >= 0 && ::syscall(SYS_pidfd_send_signal, m_fd, signal, nullptr, 0) == 0;
}

} // namespace qv::platform
