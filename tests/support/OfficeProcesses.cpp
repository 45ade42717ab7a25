#include "support/OfficeProcesses.h"

#include "automation/office/libreoffice/SingleInstancePipe.h"
#include "support/HeldProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qv::test {

namespace {

// The fields of a /proc/.../stat file after the name: state, ppid, pgrp, ...; none when the
// process or thread is gone.
QList<QByteArray> statFields(const QString& path) {
    QFile stat(path);
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    // "pid (name) state ppid pgrp ...": the name may hold anything.
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

bool deadState(const QList<QByteArray>& fields) { return fields.size() < 3 || fields[0] == "Z" || fields[0] == "X"; }

// Gone, or a zombie with every thread: its files, and so its sockets, are closed then. A
// process on its way out lets go of its memory (its command line reads empty) before its
// files, and its first thread may be a zombie while the others still hold them.
bool ended(pid_t pid) {
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return std::all_of(threads.begin(), threads.end(), [&](const QString& thread) {
        return deadState(statFields(tasks + u'/' + thread + QStringLiteral("/stat")));
    });
}

} // namespace

QList<pid_t> ProcessesOfGroup(pid_t group) {
    QList<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number || pid == ::getpid() || QFileInfo(QStringLiteral("/proc/") + entry).ownerId() != ::getuid())
            continue;
        const QList<QByteArray> fields = statFields(QStringLiteral("/proc/%1/stat").arg(pid));
        if (fields.size() > 2 && fields[2].toInt() == group && !ended(pid))
            found << pid;
    }
    return found;
}

QList<pid_t> UnreapedChildrenOf(pid_t parent) {
    QList<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number)
            continue;
        const QList<QByteArray> fields = statFields(QStringLiteral("/proc/%1/stat").arg(pid));
        if (fields.size() > 1 && fields[0] == "Z" && fields[1].toInt() == parent)
            found << pid;
    }
    return found;
}

QList<pid_t> WithTheirGroups(const QList<pid_t>& pids) {
    QList<pid_t> all = pids;
    QList<pid_t> groups;
    for (const pid_t pid : pids) {
        const pid_t group = ::getpgid(pid);
        if (group > 0 && group != ::getpgrp() && !groups.contains(group))
            groups << group;
    }
    for (const pid_t group : groups)
        for (const pid_t pid : ProcessesOfGroup(group))
            if (!all.contains(pid))
                all << pid;
    return all;
}

bool WaitUntilEnded(const QList<pid_t>& pids, int ms) {
    const QDeadlineTimer deadline(ms);
    for (;;) {
        if (std::all_of(pids.begin(), pids.end(), [](pid_t pid) { return ended(pid); }))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}

QList<pid_t> OfficesOnPipe(const QString& pipe) {
    QList<pid_t> found;
    const QByteArray accepting = "pipe,name=" + pipe.toUtf8() + ';';
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number || pid == ::getpid())
            continue;
        const QFileInfo info(QStringLiteral("/proc/") + entry);
        if (info.ownerId() != ::getuid())
            continue;
        QFile cmdline(info.filePath() + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(accepting))
            found << pid;
    }
    return found;
}

namespace {

// The socket files of /proc/net/unix by the socket's inode: those listened on, or every one
// bound to a path (`listening` false).
QHash<quint64, QString> socketFilesInTable(bool listening) {
    QHash<quint64, QString> files;
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return files;
    constexpr unsigned kListening = 0x10000; // __SO_ACCEPTCON
    for (const QByteArray& line : table.readAll().split('\n')) {
        // Num RefCount Protocol Flags Type St Inode Path
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 8 || !fields[7].startsWith('/'))
            continue;
        bool ok = false, inode = false;
        const unsigned flags = fields[3].toUInt(&ok, 16);
        const quint64 number = fields[6].toULongLong(&inode);
        if (ok && inode && (!listening || (flags & kListening)))
            files.insert(number, QFile::decodeName(fields[7]));
    }
    return files;
}

// The files of `table` whose sockets one of `pids` holds.
QStringList heldOf(const QHash<quint64, QString>& table, const QList<pid_t>& pids) {
    QSet<quint64> held;
    for (const pid_t pid : pids)
        held.unite(SocketsOf(pid));
    QStringList files;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        if (held.contains(it.key()))
            files << it.value();
    return files;
}

} // namespace

QHash<quint64, QString> ListeningSocketFiles() { return socketFilesInTable(true); }

QSet<quint64> SocketsOf(pid_t pid) {
    QSet<quint64> held;
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char link[64] = {};
        unsigned long long inode = 0;
        if (::readlink(QFile::encodeName(fds + u'/' + fd).constData(), link, sizeof link - 1) > 0 &&
            std::sscanf(link, "socket:[%llu]", &inode) == 1)
            held.insert(inode);
    }
    return held;
}

QStringList ListenedSocketFiles(const QList<pid_t>& pids) { return heldOf(socketFilesInTable(true), pids); }

QStringList BoundSocketFiles(const QList<pid_t>& pids) { return heldOf(socketFilesInTable(false), pids); }

QStringList OfficeSocketFiles(const QString& pipe, const QString& profileUrl) {
    QStringList names;
    if (!pipe.isEmpty())
        names << pipe;
    if (!profileUrl.isEmpty())
        names << office::SingleInstancePipeName(profileUrl);
    QStringList files;
    for (const QString& name : names)
        for (const char* folder : {"/tmp", "/var/tmp"})
            files << QStringLiteral("%1/OSL_PIPE_%2_%3").arg(QLatin1String(folder)).arg(::getuid()).arg(name);
    return files;
}

bool NobodyListensOn(const QString& file) {
    const QByteArray path = QFile::encodeName(file);
    struct stat st {};
    sockaddr_un address{};
    if (::lstat(path.constData(), &st) != 0 || !S_ISSOCK(st.st_mode) || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool refused =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno == ECONNREFUSED;
    ::close(fd);
    return refused;
}

void RemoveDeadSocketFiles(const QStringList& files) {
    for (const QString& file : files)
        if (NobodyListensOn(file))
            QFile::remove(file);
}

QStringList CommandOf(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    QStringList args;
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& arg : file.readAll().split('\0'))
            if (!arg.isEmpty())
                args << QString::fromLocal8Bit(arg);
    return args;
}

namespace {

// One look and what it found ended; false when it found none.
bool endOfficesFound(const QString& pipe, const std::function<QStringList(const QStringList&)>& namedByCommand) {
    const QList<pid_t> offices = OfficesOnPipe(pipe);
    if (offices.isEmpty())
        return false;
    // Held by the kernel's handles, so that the signals reach them and nothing that got their
    // numbers after they ended.
    const std::vector<HeldProcess> theirs = HoldFound([&] { return WithTheirGroups(OfficesOnPipe(pipe)); });
    // Held still while their socket files are read, and ended so: an office still starting
    // (a test that ends while the program waits for it) makes its pipes meanwhile, also
    // while it handles a request to end, and one made after the list was read would be left
    // behind. Ended by a signal, it removes none of them itself.
    for (const HeldProcess& process : theirs)
        process.Signal(SIGSTOP);
    // Bound ones too: one bound a moment ago may not be listened on yet.
    QStringList sockets = BoundSocketFiles(PidsOf(theirs)) + OfficeSocketFiles(pipe, {});
    // Those not made yet are found by their names.
    if (namedByCommand)
        for (const pid_t pid : offices)
            sockets << namedByCommand(CommandOf(pid));
    for (const HeldProcess& process : theirs)
        process.Signal(SIGKILL);
    WaitUntilHeldEnded(theirs, 5000);
    RemoveDeadSocketFiles(sockets);
    return true;
}

} // namespace

void EndOfficesOnPipe(const QString& pipe, const std::function<QStringList(const QStringList&)>& namedByCommand) {
    for (int round = 0; round < 10; ++round)
        if (!endOfficesFound(pipe, namedByCommand))
            return;
}

} // namespace qv::test
