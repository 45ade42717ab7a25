#include "platform/core/UsersSocket.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qv::platform {

bool PeerIsTheUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

namespace {

// Who holds the socket file whose status is `file`, reached for its listener at `path`.
SocketHolder holderOf(const struct stat& file, const QByteArray& path,
                      const std::function<void(int connection)>& beforeClose) {
    if (file.st_uid != ::getuid())
        return {SocketHolder::OtherAccount, file.st_uid};
    if (!S_ISSOCK(file.st_mode))
        return {SocketHolder::NotASocket};
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return {};
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    int connected;
    do
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (connected != 0 && errno == EINTR);
    SocketHolder holder;
    if (connected == 0) {
        // The listener's own account is the one that counts (a socket of the user's handed to
        // a process of another account listens as that one).
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
            holder = {SocketHolder::OtherAccount, uid_t(-1)};
        else if (peer.uid != ::getuid())
            holder = {SocketHolder::OtherAccount, peer.uid};
        else
            holder = {SocketHolder::User, 0, peer.pid};
    }
    if (holder.kind == SocketHolder::User && beforeClose)
        beforeClose(fd);
    ::close(fd);
    return holder;
}

} // namespace

SocketHolder WhoHoldsSocket(const QByteArray& path) {
    struct stat file {};
    if (::lstat(path.constData(), &file) != 0)
        return {};
    return holderOf(file, path, {});
}

SocketHolder WhoHoldsHeldSocket(int fd, const std::function<void(int connection)>& beforeClose) {
    struct stat file {};
    if (::fstat(fd, &file) != 0)
        return {};
    return holderOf(file, "/proc/self/fd/" + QByteArray::number(fd), beforeClose);
}

} // namespace qv::platform
