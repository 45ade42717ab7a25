#include "platform/SessionManagerSocket.h"

#include "platform/core/UsersSocket.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// The held file as this process reaches it, whatever its name leads to by now.
QByteArray heldPath(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

enum class Holder { User, OtherAccount, Nobody, NotASocket };

Holder whoHolds(int fd) {
    struct stat file {};
    if (::fstat(fd, &file) != 0)
        return Holder::Nobody;
    if (file.st_uid != ::getuid())
        return Holder::OtherAccount;
    if (!S_ISSOCK(file.st_mode))
        return Holder::NotASocket;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = heldPath(fd);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return Holder::Nobody;
    int connected;
    do
        connected = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (connected != 0 && errno == EINTR);
    // The listener's own account is the one that counts (a socket of the user's handed to a
    // process of another account listens as that one).
    const Holder holder = connected != 0        ? Holder::Nobody
                          : PeerIsTheUser(probe) ? Holder::User
                                                 : Holder::OtherAccount;
    if (holder == Holder::User) {
        // A libICE manager writes its greeting as it takes a connection, with write(): one
        // that finds the connection closed already ends with SIGPIPE unless it ignores it. So
        // the user's manager is let speak first; what it said is read, so that it meets a
        // plain end of the connection, as from a client that went away.
        pollfd spoken{probe, POLLIN, 0};
        while (::poll(&spoken, 1, -1) < 0 && errno == EINTR) {
        }
        char greeting[256];
        while (::read(probe, greeting, sizeof greeting) < 0 && errno == EINTR) {
        }
    }
    ::close(probe);
    return holder;
}

} // namespace

SessionManagerSocket::SessionManagerSocket(const QByteArray& sessionManager) {
    QByteArrayList looked;
    for (const QByteArray& text : sessionManager.split(',')) {
        const Entry entry = readEntry(text);
        if (!entry.local || looked.contains(entry.path))
            continue;
        Holder holder = Holder::NotASocket;
        if (!entry.path.isEmpty()) {
            looked << entry.path;
            // Held without following a link: a link is no socket of the user's, whatever it
            // points at.
            const int fd = ::open(entry.path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            holder = fd < 0 ? Holder::Nobody : whoHolds(fd);
            if (holder == Holder::User) {
                m_held = fd;
                m_address = "unix/" + entry.host + ':' + heldPath(fd);
                return;
            }
            if (fd >= 0)
                ::close(fd);
        }
        const QString named = QFile::decodeName(entry.path.isEmpty() ? entry.port : entry.path);
        if (holder == Holder::OtherAccount)
            m_otherAccount = true;
        if (!m_refusal.isEmpty())
            continue;
        switch (holder) {
        case Holder::Nobody: m_refusal = QStringLiteral("%1 上没有会话管理器在等待").arg(named); break;
        case Holder::NotASocket: m_refusal = QStringLiteral("%1 不是会话管理器的套接字文件").arg(named); break;
        default: m_refusal = QStringLiteral("%1 属于另一个账户").arg(named); break;
        }
    }
}

SessionManagerSocket::~SessionManagerSocket() {
    if (m_held >= 0)
        ::close(m_held);
}

} // namespace qv::platform
