#pragma once
// A process that sees another mode of the system's transparent huge pages than the
// machine's: a file of the test's bound over /sys/kernel/mm/transparent_hugepage/enabled in
// a mount namespace of the process's own. So the tests meet "always", "madvise" and
// "never" on any machine, and the program reads the system's file as it always does.
#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace qv::test {

inline constexpr char kHugePageModeFile[] = "/sys/kernel/mm/transparent_hugepage/enabled";

namespace detail {

// Only system calls and the stack from here on: these run in a child forked from a
// process with threads, where the heap may be locked.
inline int appendNumber(char* line, int at, unsigned n) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n);
    while (count)
        line[at++] = digits[--count];
    return at;
}

inline bool writeText(const char* path, const char* text, int size) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text, size_t(size)) == size;
    ::close(fd);
    return written;
}

// "<id> <id> 1": the same id inside the namespace as outside.
inline bool mapOwnId(const char* path, unsigned id) {
    char line[40];
    int at = appendNumber(line, 0, id);
    line[at++] = ' ';
    at = appendNumber(line, at, id);
    line[at++] = ' ';
    line[at++] = '1';
    return writeText(path, line, at);
}

} // namespace detail

// Makes the calling process, and what it starts, read the file at `modeFile` (e.g.
// "always [madvise] never") as the system's mode. Call it in a process of one thread (a
// child just forked, before it starts the program). 0, or the system's error number of
// the step the system refused (no mount namespaces for this user).
inline int SeeHugePageMode(const char* modeFile) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return errno;
    } else {
        // The namespace's capabilities last until the program is started, which then runs
        // as the user it was.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return errno;
        if (!detail::writeText("/proc/self/setgroups", "deny", 4) || !detail::mapOwnId("/proc/self/uid_map", uid) ||
            !detail::mapOwnId("/proc/self/gid_map", gid))
            return errno ? errno : EIO;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return errno;
    if (::mount(modeFile, kHugePageModeFile, nullptr, MS_BIND, nullptr) != 0)
        return errno;
    return 0;
}

} // namespace qv::test
