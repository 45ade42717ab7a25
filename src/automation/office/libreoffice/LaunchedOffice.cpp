#include "automation/office/libreoffice/LaunchedOffice.h"

#include "platform/core/StrayExit.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qv::office::lo {

namespace {

// The launched processes held while their starts wait, in slots an exit handler can read:
// 0 a free slot, the process while held, minus the process while another thread (or the
// exit handler) signals its group. The owner lets a process go only once no signal to it is
// under way, and reaps it only then. Starts run one at a time per suite; a few suites at most.
std::array<std::atomic<pid_t>, 8> g_awaited{};

// Signals the group of the held process in `slot`, if `pid` is the one held there (any held
// one for 0); whether it did.
bool signalHeld(std::atomic<pid_t>& slot, pid_t pid) noexcept {
    pid_t held = slot.load();
    if (held <= 0 || (pid != 0 && held != pid) || !slot.compare_exchange_strong(held, -held))
        return false;
    ::kill(-held, SIGKILL);
    slot.store(held);
    return true;
}

void endAwaited() noexcept {
    for (auto& slot : g_awaited)
        signalHeld(slot, 0);
}

// Starts `program` with `args` as this process's child, the leader of a session (and process
// group) of its own, with SIGPIPE as a new program has it (this one ignores it); with `quiet`
// its standard channels go to /dev/null. Its process, 0 when it could not be started.
pid_t spawn(const QString& program, const QStringList& args, bool quiet) {
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& arg : args)
        words.push_back(arg.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (quiet) {
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    pid_t pid = 0;
    const int failed = ::posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return failed == 0 ? pid : 0;
}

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
    const pid_t pid = spawn(program, args, false);
    if (pid <= 0)
        return false;
    m_pid = pid;
    platform::OnStrayExit(endAwaited);
    for (auto& slot : g_awaited) {
        pid_t free = 0;
        if (slot.compare_exchange_strong(free, m_pid))
            break;
    }
    return true;
}

LaunchedOffice::~LaunchedOffice() { letGo(); }

void LaunchedOffice::letGo() {
    if (m_pid == 0)
        return;
    for (auto& slot : g_awaited) {
        for (;;) {
            pid_t held = m_pid;
            if (slot.compare_exchange_strong(held, 0) || held != -m_pid)
                break;
            // Its group is being signalled: still held until that is done.
            std::this_thread::yield();
        }
    }
    reapWhenEnded(m_pid);
    m_pid = 0;
}

void LaunchedOffice::End() {
    if (m_pid == 0)
        return;
    ::kill(-m_pid, SIGKILL);
    letGo();
}

bool EndAwaited(pid_t group) {
    if (group <= 0)
        return false;
    for (auto& slot : g_awaited)
        if (signalHeld(slot, group))
            return true;
    return false;
}

void StopAccepting(const QString& program, const QString& accept, const QStringList& args, int ms) {
    const pid_t request = spawn(program, QStringList{QStringLiteral("--unaccept=") + accept} + args, true);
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
