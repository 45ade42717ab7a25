#include "automation/office/libreoffice/PipePeer.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qv::office::lo {

namespace {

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
    const QByteArray name = QByteArrayLiteral("/OSL_PIPE_") + QByteArray::number(::getuid()) + '_' + pipeName.toUtf8();
    for (const char* folder : {"/tmp", "/var/tmp"}) {
        const QByteArray path = folder + name;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(path.size()) >= sizeof address.sun_path)
            return {};
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return {};
        ucred peer{};
        socklen_t size = sizeof peer;
        const bool found = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                           ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid > 0;
        // Closed before a word: the office drops the connection it accepted.
        ::close(fd);
        if (found)
            return PipePeer{peer.pid, peer.uid, headless(peer.pid)};
    }
    return {};
}

bool ProcessRuns(pid_t pid) {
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
