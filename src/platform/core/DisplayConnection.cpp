#include "platform/core/DisplayConnection.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>

#include <cerrno>
#include <dirent.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace qv::platform {

namespace {

// The inodes of the sockets `pid` holds open; none when its descriptors cannot be read.
std::optional<QSet<quint64>> socketsOf(pid_t pid) {
    const QByteArray folder = "/proc/" + QByteArray::number(pid) + "/fd";
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return std::nullopt;
    QSet<quint64> sockets;
    while (const dirent* entry = ::readdir(dir)) {
        char target[64];
        const ssize_t length = ::readlinkat(::dirfd(dir), entry->d_name, target, sizeof target - 1);
        if (length <= 0)
            continue;
        const QByteArray link(target, length);
        if (link.startsWith("socket:[") && link.endsWith(']'))
            sockets.insert(link.mid(8, link.size() - 9).toULongLong());
    }
    ::closedir(dir);
    return sockets;
}

struct LocalSocket {
    QByteArray name; // the address it is bound to, or was accepted on; abstract ones start with NUL
    quint64 peer = 0;
};

// Every local socket of this network namespace by inode, with its name and its peer, as the
// kernel's socket diagnostics list them; none when the kernel does not answer.
std::optional<QHash<quint64, LocalSocket>> localSockets() {
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return std::nullopt;
    // The kernel answers at once; a bound keeps a wait that cannot be answered from holding on.
    const timeval bound{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    struct {
        nlmsghdr header;
        unix_diag_req request;
    } ask{};
    ask.header.nlmsg_len = sizeof ask;
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    ask.request.sdiag_family = AF_UNIX;
    ask.request.udiag_states = ~0u;
    ask.request.udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_PEER;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd, &ask, sizeof ask, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) < 0) {
        ::close(fd);
        return std::nullopt;
    }
    QHash<quint64, LocalSocket> all;
    alignas(nlmsghdr) char buffer[32768];
    for (;;) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        auto left = unsigned(got);
        for (auto* message = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(message, left);
             message = NLMSG_NEXT(message, left)) {
            if (message->nlmsg_type == NLMSG_DONE) {
                ::close(fd);
                return all;
            }
            if (message->nlmsg_type == NLMSG_ERROR) {
                ::close(fd);
                return std::nullopt;
            }
            auto* data = static_cast<char*>(NLMSG_DATA(message));
            const auto* socket = reinterpret_cast<const unix_diag_msg*>(data);
            LocalSocket& entry = all[socket->udiag_ino];
            int attributes = int(message->nlmsg_len) - int(NLMSG_LENGTH(sizeof *socket));
            for (auto* attribute = reinterpret_cast<rtattr*>(data + NLMSG_ALIGN(sizeof *socket));
                 RTA_OK(attribute, attributes); attribute = RTA_NEXT(attribute, attributes)) {
                if (attribute->rta_type == UNIX_DIAG_NAME) {
                    entry.name =
                        QByteArray(static_cast<const char*>(RTA_DATA(attribute)), int(RTA_PAYLOAD(attribute)));
                    // A path's name comes with its terminating NUL; an abstract one starts with NUL.
                    while (entry.name.size() > 1 && entry.name.endsWith('\0') && !entry.name.startsWith('\0'))
                        entry.name.chop(1);
                } else if (attribute->rta_type == UNIX_DIAG_PEER &&
                           RTA_PAYLOAD(attribute) >= sizeof(quint32)) {
                    entry.peer = *static_cast<const quint32*>(RTA_DATA(attribute));
                }
            }
        }
    }
    // The answer broke off: the list is not whole.
    ::close(fd);
    return std::nullopt;
}

// An X server's local socket, in the file system or abstract (its name after the NUL):
// /tmp/.X11-unix/X<n>.
bool isXServerSocket(const QByteArray& name) {
    static const QByteArray folder = "/.X11-unix/X";
    const qsizetype at = name.lastIndexOf(folder);
    if (at < 0 || at + folder.size() == name.size())
        return false;
    for (qsizetype i = at + folder.size(); i < name.size(); ++i)
        if (name.at(i) < '0' || name.at(i) > '9')
            return false;
    return true;
}

// The Wayland compositor's socket a process of that environment connects to (as libwayland
// finds it: "wayland-0" when none is named); "" when it names no runtime folder to find one
// in. None when the environment cannot be read.
std::optional<QByteArray> waylandSocketOf(pid_t pid) {
    const std::optional<WaylandEnvironment> environment = WaylandEnvironmentOf(pid);
    if (!environment)
        return std::nullopt;
    const QByteArray display = environment->display.isEmpty() ? QByteArray("wayland-0") : environment->display;
    if (display.startsWith('/'))
        return display;
    return environment->runtime.isEmpty() ? QByteArray() : environment->runtime + '/' + display;
}

// X11 over TCP listens on 6000 + the display number; the numbers stay far below 1024, ssh's
// forwarded displays (from 10, at most 1000 of them) included.
bool isXServerPort(int port) { return port >= 6000 && port < 6000 + 1024; }

// Whether one of `sockets` is a TCP connection, still open both ways, to an X server's port,
// from the process's own network namespace's table `table` (/proc/<pid>/net/tcp or tcp6).
// None when the table cannot be read.
std::optional<bool> connectedOverTcp(pid_t pid, const char* table, const QSet<quint64>& sockets) {
    QFile file(QStringLiteral("/proc/%1/net/%2").arg(pid).arg(QString::fromLatin1(table)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    file.readLine(); // the column names
    constexpr int kRemote = 2, kState = 3, kInode = 9;
    constexpr int kEstablished = 0x01;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() <= kInode || fields.at(kState).toInt(nullptr, 16) != kEstablished)
            continue;
        const QByteArray& remote = fields.at(kRemote);
        const int port = remote.mid(remote.lastIndexOf(':') + 1).toInt(nullptr, 16);
        if (isXServerPort(port) && sockets.contains(fields.at(kInode).toULongLong()))
            return true;
    }
    return false;
}

// Whether process `pid` lives in this process's network namespace: only then does the kernel's
// list of local sockets (which holds this namespace's) hold its sockets. False when that
// cannot be read.
bool inThisNetworkNamespace(pid_t pid) {
    struct stat ours {}, theirs {};
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/ns/net";
    return ::stat("/proc/self/ns/net", &ours) == 0 && ::stat(path.constData(), &theirs) == 0 &&
           ours.st_dev == theirs.st_dev && ours.st_ino == theirs.st_ino;
}

} // namespace

std::optional<WaylandEnvironment> WaylandEnvironmentOf(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    WaylandEnvironment read;
    for (const QByteArray& entry : file.readAll().split('\0')) {
        if (entry.startsWith("WAYLAND_DISPLAY="))
            read.display = entry.mid(16);
        else if (entry.startsWith("XDG_RUNTIME_DIR="))
            read.runtime = entry.mid(16);
    }
    return read;
}

bool ConnectedToADisplay(pid_t pid) {
    if (pid <= 0)
        return true;
    const std::optional<QSet<quint64>> sockets = socketsOf(pid);
    const std::optional<QByteArray> wayland = waylandSocketOf(pid);
    if (!sockets || !wayland)
        return true;
    if (sockets->isEmpty())
        return false;
    // A process in a network namespace of its own (started without network: `unshare -n`, a
    // sandbox) reaches an X server through its socket file all the same, but none of its
    // sockets is in this namespace's list.
    if (!inThisNetworkNamespace(pid))
        return true;
    const std::optional<QHash<quint64, LocalSocket>> local = localSockets();
    if (!local)
        return true;
    for (const quint64 inode : *sockets) {
        const auto mine = local->constFind(inode);
        // A server that ended took its end along: the kernel names no peer any more.
        if (mine == local->cend() || !mine->peer)
            continue;
        // The server's end of the connection carries the name it was accepted on. One that
        // is not listed lies in another network namespace (a server in a sandbox, reached
        // through its socket file), where its name cannot be read.
        const auto theirs = local->constFind(mine->peer);
        if (theirs == local->cend() || isXServerSocket(theirs->name) ||
            (!wayland->isEmpty() && theirs->name == *wayland))
            return true;
    }
    const std::optional<bool> overIpv4 = connectedOverTcp(pid, "tcp", *sockets);
    if (!overIpv4 || *overIpv4)
        return true;
    // A machine without IPv6 has no such table.
    const std::optional<bool> overIpv6 = connectedOverTcp(pid, "tcp6", *sockets);
    return overIpv6.value_or(false);
}

} // namespace qv::platform
