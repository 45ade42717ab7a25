#include "platform/SessionManagerSocket.h"

#include "platform/core/UsersSocket.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace qv::platform {

namespace {

// Where libICE puts a session manager's socket that an entry names by a bare name.
constexpr char kIceFolder[] = "/tmp/.ICE-unix/";

struct Entry {
    bool local = false;
    QByteArray host;
    // The file the entry leads to; empty when it names none the program can check.
    QByteArray path;
    QByteArray port;
};

Entry readEntry(const QByteArray& entry) {
    Entry read;
    const qsizetype slash = entry.indexOf('/');
    const qsizetype colon = entry.indexOf(':', slash + 1);
    const QByteArray transport = entry.left(slash);
    if (slash < 0 || colon < 0 || (transport != "local" && transport != "unix"))
        return read;
    read.local = true;
    read.host = entry.mid(slash + 1, colon - slash - 1);
    read.port = entry.mid(colon + 1);
    // "@path" is the abstract name, which no account owns; the file of the same name is the
    // session manager's other door, and the only one that can be checked.
    QByteArray port = read.port;
    if (port.startsWith('@'))
        port.remove(0, 1);
    if (port.startsWith('/'))
        read.path = port;
    else if (!port.isEmpty() && !port.contains('/'))
        read.path = kIceFolder + port;
    return read;
}

// The held file as this process reaches it, whatever its name leads to by now: named by the
// process's own number as /proc gives it (which in another pid namespace's /proc differs from
// getpid()), so that the name is this process's alone, also in an ICE authority file that
// other processes read. Empty when /proc does not name this process.
QByteArray heldPath(int fd) {
    char self[32] = {};
    const ssize_t length = ::readlink("/proc/self", self, sizeof self - 1);
    if (length <= 0)
        return {};
    return "/proc/" + QByteArray(self, length) + "/fd/" + QByteArray::number(fd);
}

// A libICE manager writes its greeting as it takes a connection, with write(): one that finds
// the connection closed already ends with SIGPIPE unless it ignores it. So the user's manager
// is let speak first on the check's connection; what it said is read, so that it meets a
// plain end of the connection, as from a client that went away.
void letTheManagerSpeak(int connection) {
    pollfd spoken{connection, POLLIN, 0};
    while (::poll(&spoken, 1, -1) < 0 && errno == EINTR) {
    }
    char greeting[256];
    while (::read(connection, greeting, sizeof greeting) < 0 && errno == EINTR) {
    }
}

} // namespace

SessionManagerSocket::SessionManagerSocket(const QByteArray& sessionManager) {
    QByteArrayList looked;
    for (const QByteArray& text : sessionManager.split(',')) {
        const Entry entry = readEntry(text);
        if (!entry.local || looked.contains(entry.path))
            continue;
        SocketHolder::Kind holder = SocketHolder::NotASocket;
        if (!entry.path.isEmpty()) {
            looked << entry.path;
            // Held without following a link: a link is no socket of the user's, whatever it
            // points at.
            const int fd = ::open(entry.path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            holder = fd < 0 ? SocketHolder::Nobody : WhoHoldsHeldSocket(fd, letTheManagerSpeak).kind;
            const QByteArray held = holder == SocketHolder::User ? heldPath(fd) : QByteArray();
            if (!held.isEmpty()) {
                m_held = fd;
                m_address = "unix/" + entry.host + ':' + held;
                // The manager's listener on this file is listed by the path it was made at: on
                // the unix transport where xtrans has abstract names (the local one listens on
                // the abstract name then), on the local transport where it has none.
                m_listenerIds = {"unix/" + entry.host + ':' + entry.path, "local/" + entry.host + ':' + entry.path};
                return;
            }
            if (fd >= 0)
                ::close(fd);
        }
        const QString named = QFile::decodeName(entry.path.isEmpty() ? entry.port : entry.path);
        if (holder == SocketHolder::OtherAccount)
            m_otherAccount = true;
        if (!m_refusal.isEmpty())
            continue;
        switch (holder) {
        case SocketHolder::Nobody: m_refusal = QStringLiteral("%1 上没有会话管理器在等待").arg(named); break;
        case SocketHolder::NotASocket: m_refusal = QStringLiteral("%1 不是会话管理器的套接字文件").arg(named); break;
        case SocketHolder::User: m_refusal = QStringLiteral("/proc 没有给出本进程的编号，无法经由 %1 连接").arg(named); break;
        default: m_refusal = QStringLiteral("%1 属于另一个账户").arg(named); break;
        }
    }
}

SessionManagerSocket::~SessionManagerSocket() {
    if (m_held >= 0)
        ::close(m_held);
}

} // namespace qv::platform
