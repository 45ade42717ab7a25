/*
 * Finds the process of the user's that listens on an office pipe, and whether it runs headless,
 * from its command line in /proc. Also tells whether a pid still names a live process, counting an
 * unreaped zombie as ended.
 */
#include "automation/office/libreoffice/PipePeer.h"

#include "automation/office/libreoffice/OfficePipeOwner.h"
#include "platform/core/UsersSocket.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace qv::office::lo {

namespace {

// Arguments in /proc/<pid>/cmdline are separated by NUL bytes. A process whose file cannot be
// opened counts as not headless.
bool headless(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& arg : file.readAll().split('\0'))
        if (arg == "--headless" || arg == "-headless")
            return true;
    return false;
}

} // namespace

PipePeer PeerOfPipe(const QString& pipeName) {
    const platform::SocketHolder holder = platform::WhoHoldsSocket(OfficePipePath(pipeName));
    if (holder.kind != platform::SocketHolder::User || holder.listener <= 0)
        return {};
    return PipePeer{holder.listener, headless(holder.listener)};
}

bool ProcessRuns(pid_t pid) {
    // EPERM means the process exists under another account, so it still counts as running.
    if (pid <= 0 || (::kill(pid, 0) != 0 && errno != EPERM))
        return false;
    // A zombie still answers kill(): its state in /proc/<pid>/stat, after the name in
    // parentheses, tells.
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray stat = file.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 || close + 2 >= stat.size() || stat.at(close + 2) != 'Z';
}

} // namespace qv::office::lo
