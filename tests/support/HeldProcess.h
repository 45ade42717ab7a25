#pragma once
// Processes a test did not start itself (an office the program launched, a GIMP a launcher
// started, an office found by its command line), held by the kernel's handle for each (a
// pidfd): a signal sent through it reaches that process and no other, also once it has ended
// and its number went to another program of the machine. A number alone names whoever holds
// it at the moment of the signal: a test that ended "the office it noted" by its number ended
// whatever had that number by then, another test's process or a program of the tester's.
// And a child of the test's own, whose number (and its group's) stays the test's while it is
// not reaped.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <functional>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qv::test {

namespace held {

// The fields of /proc/<pid>/stat after the command's name in parentheses (the state first);
// empty when none runs there.
inline QList<QByteArray> statFields(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = file.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 ? QList<QByteArray>{} : stat.mid(close + 2).trimmed().split(' ');
}

} // namespace held

// The clock ticks after the machine's start at which process `pid` started (/proc/<pid>/stat);
// 0 when none runs there. With the number, it names one process: a later one of that number
// started later.
inline quint64 StartTimeOf(pid_t pid) {
    const QList<QByteArray> fields = held::statFields(pid);
    // The start time is the stat line's 22nd field, the 20th after the name.
    return fields.size() > 19 ? fields.at(19).toULongLong() : 0;
}

class HeldProcess {
public:
    HeldProcess() = default;
    // The process `pid` names now, where it started at `started` (as noted when it started);
    // nothing where the number is another's by now, or nobody's.
    HeldProcess(pid_t pid, quint64 started) {
        if (hold(pid) && (started == 0 || StartTimeOf(pid) != started || !Runs()))
            release();
    }
    // The process `pid` names now, where `still` answers true for that number once it is held
    // (a scan that found it finds it again): held before that answer, and running after it,
    // it is the one the answer was about.
    static HeldProcess IfStill(pid_t pid, const std::function<bool(pid_t)>& still) {
        HeldProcess process;
        if (process.hold(pid) && (!still(pid) || !process.Runs()))
            process.release();
        return process;
    }
    ~HeldProcess() { release(); }
    HeldProcess(HeldProcess&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1)), m_pid(std::exchange(other.m_pid, 0)) {}
    HeldProcess& operator=(HeldProcess&& other) noexcept {
        if (this != &other) {
            release();
            m_fd = std::exchange(other.m_fd, -1);
            m_pid = std::exchange(other.m_pid, 0);
        }
        return *this;
    }
    HeldProcess(const HeldProcess&) = delete;
    HeldProcess& operator=(const HeldProcess&) = delete;

    bool Holds() const { return m_fd >= 0; }
    pid_t Pid() const { return m_pid; }
    // Whether it still runs (not ended, nor a zombie its parent did not reap yet).
    bool Runs() const {
        if (m_fd < 0)
            return false;
        pollfd ended{m_fd, POLLIN, 0};
        int ready = 0;
        while ((ready = ::poll(&ended, 1, 0)) < 0 && errno == EINTR) {
        }
        return ready == 0;
    }
    // Sends it `signal`; false when nothing is held or it has ended.
    bool Signal(int signal) const {
        return m_fd >= 0 && ::syscall(SYS_pidfd_send_signal, m_fd, signal, nullptr, 0) == 0;
    }
    // Sends `signal` to its whole process group (not this process's own), which is signalled by
    // number only while the held process, stopped meanwhile, keeps that number its own (a
    // stopped process does not end by itself); one it stopped goes on afterwards unless the
    // signal ended it. The group, 0 when none was signalled (it has ended).
    pid_t SignalGroup(int signal) const {
        const bool stoppedBefore = held::statFields(m_pid).value(0) == "T";
        if (!Signal(SIGSTOP))
            return 0;
        const QDeadlineTimer deadline(5000);
        while (held::statFields(m_pid).value(0) != "T") {
            if (!Runs() || deadline.hasExpired())
                return 0;
            QThread::msleep(5);
        }
        const pid_t group = ::getpgid(m_pid);
        // Stopped when its state was read, and running still: stopped now.
        if (group <= 0 || !Runs() || group == ::getpgrp())
            return 0;
        ::kill(-group, signal);
        if (!stoppedBefore && signal != SIGKILL)
            Signal(SIGCONT);
        return group;
    }

private:
    bool hold(pid_t pid) {
        m_fd = pid > 0 ? int(::syscall(SYS_pidfd_open, pid, 0)) : -1;
        m_pid = m_fd >= 0 ? pid : 0;
        return m_fd >= 0;
    }
    void release() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_pid = 0;
    }

    int m_fd = -1;
    pid_t m_pid = 0;
};

// The processes `find` names, each held where `find` names it again once it is held: one that
// ended after it was found, whose number may be another program's by then, is left out.
inline std::vector<HeldProcess> HoldFound(const std::function<QList<pid_t>()>& find) {
    std::vector<HeldProcess> found;
    for (const pid_t pid : find())
        if (HeldProcess process = HeldProcess::IfStill(pid, [](pid_t) { return true; }); process.Holds())
            found.push_back(std::move(process));
    const QList<pid_t> again = find();
    std::erase_if(found, [&](const HeldProcess& process) { return !again.contains(process.Pid()) || !process.Runs(); });
    return found;
}

// The numbers of `processes`.
inline QList<pid_t> PidsOf(const std::vector<HeldProcess>& processes) {
    QList<pid_t> pids;
    for (const HeldProcess& process : processes)
        pids << process.Pid();
    return pids;
}

// Whether each of `processes` has ended within `ms`.
inline bool WaitUntilHeldEnded(const std::vector<HeldProcess>& processes, int ms) {
    const QDeadlineTimer deadline(ms);
    for (const HeldProcess& process : processes)
        while (process.Runs()) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(20);
        }
    return true;
}

// Whether this process's child `pid` ends within `ms`, left unreaped: its number, and its
// group's, stay this process's until it is reaped (QProcess reaps it as it sees it end).
inline bool EndsUnreaped(pid_t pid, int ms) {
    const QDeadlineTimer deadline(ms);
    for (;;) {
        siginfo_t ended{};
        if (::waitid(P_PID, id_t(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

} // namespace qv::test
