#include "Sandbox.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv::monkey {

namespace {

QString failed(const char* what) { return QString::fromUtf8(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)); }

bool setReadOnly(const char* path, bool readOnly, bool recursive) {
    mount_attr attr{};
    (readOnly ? attr.attr_set : attr.attr_clr) = MOUNT_ATTR_RDONLY;
    return ::mount_setattr(AT_FDCWD, path, recursive ? AT_RECURSIVE : 0, &attr, sizeof attr) == 0;
}

} // namespace

bool InNamespaces() { return ::getpid() == 1; }

QString EnterSandbox(const QString& writable) {
    const QByteArray folder = QFile::encodeName(writable);
    // Nothing done here may reach the machine's own mounts.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failed("mount --make-rprivate /");
    if (!setReadOnly("/", true, true))
        return failed("read-only /");
    // Device nodes and the process table stay usable; the namespace gets its own /proc,
    // /tmp and /dev/shm (X's sockets and lock files, the office's pipe, cupsd's folders).
    if (!setReadOnly("/dev", false, true))
        return failed("writable /dev");
    if (::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
        return failed("mount /proc");
    if (::mount("tmpfs", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
        return failed("mount /tmp");
    if (::mount("tmpfs", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
        return failed("mount /dev/shm");
    // A bind mount starts with the flags of the mount it copies: clear read-only on it.
    if (::mount(folder.constData(), folder.constData(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
        return failed("bind the runs' folder");
    if (!setReadOnly(folder.constData(), false, true))
        return failed("writable runs' folder");

    // The new network namespace has only a loopback, and it is down.
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return failed("socket");
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(s, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = short(request.ifr_flags | IFF_UP | IFF_RUNNING);
    up = up && ::ioctl(s, SIOCSIFFLAGS, &request) == 0;
    const QString problem = up ? QString() : failed("loopback up");
    ::close(s);
    return problem;
}

} // namespace qv::monkey
