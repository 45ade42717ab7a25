#pragma once
// An office start as slow as a test likes: the office the program launches, held still from
// its launch on.
#include "OfficeOnDesktop.h"

#include <QDeadlineTimer>
#include <QList>
#include <QThread>

#include <csignal>

namespace qv::e2e {

// What keeps the program waiting for the office, until let go (at the latest at its end).
class SlowOffice {
public:
    virtual ~SlowOffice() = default;
    // Whether the program waits on it now.
    virtual bool Holds() = 0;
    virtual void LetGo() = 0;
};

// The office launched on `pipe`, held still from its launch on: each of its processes
// stopped as soon as it shows (the launcher, and the office should the launcher have made it
// already). Only those: the program's own fork that launched it must go on to its end.
class HeldAtLaunch final : public SlowOffice {
public:
    explicit HeldAtLaunch(const QString& pipe) {
        const QDeadlineTimer deadline(120000);
        while (m_held.isEmpty() && !deadline.hasExpired()) {
            hold(pipe);
            QThread::msleep(10);
        }
        // A child the launcher made just before it was stopped shows a moment later.
        for (int i = 0; i < 10 && !m_held.isEmpty(); ++i) {
            QThread::msleep(20);
            hold(pipe);
        }
    }
    ~HeldAtLaunch() override { LetGo(); }
    bool Holds() override { return !m_held.isEmpty(); }
    void LetGo() override {
        for (const pid_t pid : m_held)
            ::kill(pid, SIGCONT);
        m_held.clear();
    }

private:
    void hold(const QString& pipe) {
        for (const pid_t pid : OfficesOnPipe(pipe))
            if (!m_held.contains(pid) && ::kill(pid, SIGSTOP) == 0)
                m_held << pid;
    }

    QList<pid_t> m_held;
};

} // namespace qv::e2e
