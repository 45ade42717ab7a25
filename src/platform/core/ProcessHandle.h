#pragma once
// A process this program did not start, held by the kernel's handle for it (a pidfd): a
// signal sent through it reaches that process and no other, also once it has ended and its
// number was given to another program of the user's. A process number alone names whoever
// holds it at the moment of the kill.
#include <sys/types.h>

namespace qv::platform {

class ProcessHandle {
public:
    // Holds the process `pid` names now; nothing when none runs there, or the kernel has no
    // such handles (before Linux 5.3).
    explicit ProcessHandle(pid_t pid);
    ~ProcessHandle();
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    bool Holds() const { return m_fd >= 0; }
    // Whether the held process still runs: false once it has ended (also while its parent has
    // not reaped it yet), and when nothing is held.
    bool Runs() const;
    // Sends the held process `signal`; false when nothing is held or it has ended.
    bool Signal(int signal) const;

private:
    int m_fd = -1;
};

} // namespace qv::platform
