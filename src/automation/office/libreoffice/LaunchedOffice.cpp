#include "automation/office/libreoffice/LaunchedOffice.h"

#include "platform/core/StrayExit.h"

#include <QProcess>

#include <array>
#include <atomic>
#include <csignal>
#include <unistd.h>

namespace qv::office::lo {

namespace {

// The kill() targets of the offices launched and still awaited, in slots an exit handler can
// read (0: a free slot). Starts run one at a time per suite; a few suites at most.
std::array<std::atomic<pid_t>, 8> g_awaited{};

void endAwaited() noexcept {
    for (auto& slot : g_awaited)
        if (const pid_t target = slot.exchange(0); target != 0)
            ::kill(target, SIGKILL);
}

} // namespace

bool LaunchedOffice::Launch(const QString& program, const QStringList& args) {
    forget();
    qint64 pid = 0;
    if (!QProcess::startDetached(program, args, QString(), &pid) || pid <= 0)
        return false;
    // soffice is a launcher: the office is its child, in the session startDetached made.
    const pid_t group = ::getpgid(pid_t(pid));
    m_target = group > 0 && group != ::getpgrp() ? -group : pid_t(pid);
    platform::OnStrayExit(endAwaited);
    for (auto& slot : g_awaited) {
        pid_t free = 0;
        if (slot.compare_exchange_strong(free, m_target))
            break;
    }
    return true;
}

LaunchedOffice::~LaunchedOffice() { forget(); }

void LaunchedOffice::forget() {
    if (m_target == 0)
        return;
    for (auto& slot : g_awaited) {
        pid_t held = m_target;
        slot.compare_exchange_strong(held, 0);
    }
    m_target = 0;
}

void LaunchedOffice::End() {
    if (m_target == 0)
        return;
    ::kill(m_target, SIGKILL);
    for (auto& slot : g_awaited) {
        pid_t held = m_target;
        slot.compare_exchange_strong(held, 0);
    }
    m_target = 0;
}

void StopAccepting(const QString& program, const QString& accept, const QStringList& args, int ms) {
    QProcess request;
    request.setStandardInputFile(QProcess::nullDevice());
    request.setStandardOutputFile(QProcess::nullDevice());
    request.setStandardErrorFile(QProcess::nullDevice());
    // A group of its own, so that an office it became is ended whole.
    request.setChildProcessModifier([] { ::setpgid(0, 0); });
    request.start(program, QStringList{QStringLiteral("--unaccept=") + accept} + args);
    if (!request.waitForStarted(ms) || request.waitForFinished(ms))
        return;
    ::kill(-pid_t(request.processId()), SIGKILL);
    request.waitForFinished(5000);
}

} // namespace qv::office::lo
