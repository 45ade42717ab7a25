#include "Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace qv::monkey {

namespace {

QString failed(const QByteArray& what) {
    return QString::fromUtf8(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

bool setReadOnly(const char* path, bool readOnly, bool recursive) {
    mount_attr attr{};
    (readOnly ? attr.attr_set : attr.attr_clr) = MOUNT_ATTR_RDONLY;
    return ::mount_setattr(AT_FDCWD, path, recursive ? AT_RECURSIVE : 0, &attr, sizeof attr) == 0;
}

} // namespace

bool InNamespaces() { return ::getpid() == 1; }

QStringList FoldersTheProgramReads(const QString& program) {
    QStringList folders{QFileInfo(program).absolutePath()};
    // A sanitizer build reads its suppression files as it starts (dev.sh names them in the
    // checkout).
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        for (const QString& option : qEnvironmentVariable(name).split(u':', Qt::SkipEmptyParts)) {
            if (option.startsWith(QStringLiteral("suppressions=")))
                folders << QFileInfo(option.mid(int(qstrlen("suppressions=")))).absolutePath();
        }
    }
    folders.removeDuplicates();
    return folders;
}

QString EnterSandbox(const QString& writable, const QStringList& readable) {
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

    // A checkout in the system's temporary folder would vanish under the private one, the
    // program and the runs' folder with it: what the run needs is taken (a copy of its
    // mounts, read-only as / is now) before, and put back in the same place after.
    struct Kept {
        QByteArray path;
        bool writable = false;
        int tree = -1;
    };
    std::vector<Kept> kept;
    const auto keep = [&kept](const QString& folder, bool write) {
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (!real.isEmpty())
            kept.push_back({QFile::encodeName(real), write});
    };
    for (const QString& folder : readable)
        keep(folder, false);
    keep(writable, true);
    // Outer folders first, so that one inside another is put back on top of it.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Kept& a, const Kept& b) { return a.path.size() < b.path.size(); });
    for (Kept& k : kept) {
        k.tree = int(::open_tree(AT_FDCWD, k.path.constData(), OPEN_TREE_CLONE | OPEN_TREE_CLOEXEC | AT_RECURSIVE));
        if (k.tree < 0)
            return failed("take " + k.path);
    }
    if (::mount("tmpfs", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
        return failed("mount /tmp");
    if (::mount("tmpfs", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
        return failed("mount /dev/shm");
    for (const Kept& k : kept) {
        // Under the new /tmp its place is made first; elsewhere it is there.
        if (!QDir().mkpath(QFile::decodeName(k.path)))
            return failed("make the place of " + k.path);
        const bool moved = ::move_mount(k.tree, "", AT_FDCWD, k.path.constData(), MOVE_MOUNT_F_EMPTY_PATH) == 0;
        ::close(k.tree);
        if (!moved)
            return failed("put back " + k.path);
        // A copy of a mount keeps its flags: read-only but for the runs' folder.
        if (!setReadOnly(k.path.constData(), !k.writable, true))
            return failed((k.writable ? "writable " : "read-only ") + k.path);
    }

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
