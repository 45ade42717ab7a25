#include "automation/office/libreoffice/LaunchedOffice.h"

#include "automation/office/libreoffice/ChildGroups.h"
#include "platform/core/StrayExit.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace qv::office::lo {

namespace {

// The launched processes held while their starts wait (their groups are numbered after them).
// Starts run one at a time per suite; a few suites at most.
HeldGroups<8> g_awaited;

void endAwaited() noexcept { g_awaited.Signal(0, SIGKILL); }

// Reaps the child `pid` whenever it ends, without holding the caller: an office may run for
// days. Its number is free from then on.
void reapWhenEnded(pid_t pid) {
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

bool LaunchedOffice::Launch(const QString& program, const QStringList& args) {
    letGo();
    const pid_t pid = SpawnChild(program, args, ChildLeads::Session, false);
    if (pid <= 0)
        return false;
    m_pid = pid;
    platform::OnStrayExit(endAwaited);
    g_awaited.Hold(m_pid);
    return true;
}

LaunchedOffice::~LaunchedOffice() { letGo(); }

void LaunchedOffice::letGo() {
    if (m_pid == 0)
        return;
    g_awaited.Release(m_pid);
    reapWhenEnded(m_pid);
    m_pid = 0;
}

void LaunchedOffice::End() {
    if (m_pid == 0)
        return;
    ::kill(-m_pid, SIGKILL);
    letGo();
}

bool EndAwaited(pid_t group) { return group > 0 && g_awaited.Signal(group, SIGKILL); }

void StopAccepting(const QString& program, const QString& accept, const QStringList& args, int ms) {
    const pid_t request =
        SpawnChild(program, QStringList{QStringLiteral("--unaccept=") + accept} + args, ChildLeads::Session, true);
    if (request <= 0)
        return;
    const QDeadlineTimer deadline(ms);
    for (;;) {
        const pid_t reaped = ::waitpid(request, nullptr, WNOHANG);
        if (reaped == request || (reaped < 0 && errno != EINTR))
            return;
        if (reaped == 0 && deadline.hasExpired()) {
            // Not reaped yet: its group is still its own.
            ::kill(-request, SIGKILL);
            reapWhenEnded(request);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace qv::office::lo
