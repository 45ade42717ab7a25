// The socket files a test run leaves in the system's temporary folders: what an office, an
// X server or any other process a test started listened on, and left behind when it ended
// without removing it (killed by a signal, or dying with its X server). Nobody listens on
// such a file any more, and LibreOffice's pipes (OSL_PIPE_<uid>_<name>,
// SingleOfficeIPC_<hash>) lie in /tmp whatever TMPDIR says.
//
//   qv_run_sockets begin DIR MARK   before the first test: watches /tmp and /var/tmp, with
//                                   every folder below them, until the end, and makes the
//                                   tests' temporary folder /tmp/qv-tests-<hash of DIR> (their TMPDIR)
//   qv_run_sockets end DIR          after the last test: fails on every socket file made
//                                   during the run by one of its processes that is still
//                                   there and that nobody listens on, naming and removing
//                                   it; the last run of the build to end removes that folder
//
// The run is the ctest process that starts both (their parent): each run keeps its notes in
// DIR/run-<its pid>, so that two runs of one build at the same time keep apart.
//
// A sampler of the sockets that are listened on misses one that listened for a moment; the
// watcher is told of every file as it is made instead (inotify: bind makes the file), and
// looks for its holder then. The holder is the run's when it descends from the run's ctest
// or, once it left the tree (an office started detached), when its environment holds
// QV_TEST_RUN=MARK (every test has it, and what it starts inherits it). A file whose holder
// is gone before it is found, or ends while it is looked at, counts as the run's: only a
// process outside the run that listens for a moment and leaves its file is counted wrongly
// so.
#include "support/HeldProcess.h"
#include "support/OfficeProcesses.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

const QStringList kFolders = {QStringLiteral("/tmp"), QStringLiteral("/var/tmp")};
// How deep below the temporary folders files are watched: the X server's and ICE's socket
// folders, a test's own folder and a server's inside it.
constexpr int kDepth = 4;
// A run that never reached its end (ctest interrupted) does not leave the watcher behind.
constexpr auto kLongestRun = std::chrono::hours(4);

QString runFolder(const QString& dir, pid_t run) { return dir + QStringLiteral("/run-%1").arg(run); }
// The tests' temporary folder lies in /tmp, not in the build: a build in a folder only its
// owner may enter (a clone in mktemp -d's) would shut out the processes the tests run as
// other accounts (a start without write access as nobody, the print server's filters as lp).
// One per build: the name follows from the build's notes folder (tests/CMakeLists.txt makes
// the same name for TMPDIR).
QString testsTemporaryFolder(const QString& dir) {
    return QStringLiteral("/tmp/qv-tests-") +
           QString::fromLatin1(QCryptographicHash::hash(dir.toUtf8(), QCryptographicHash::Sha256).toHex().left(12));
}

// Made as /tmp is (every account may write, the sticky bit keeps each one's files its own);
// a name another account took first, or a link, is not used.
bool makeTestsTemporaryFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    return ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           ::chmod(name.constData(), 01777) == 0;
}

// Why a name could not be used: a link, or a folder of another account made first.
QString takenBy(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral(": it is no folder (a link or a file) and is not used");
    if (st.st_uid != ::getuid())
        return QStringLiteral(": another account (uid %1) made it first; it is not used").arg(st.st_uid);
    return QString();
}

bool alive(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

// A socket file's identity: its path and the file system's inode (a file removed and made
// again under the same name is another one).
struct SocketFile {
    QString path;
    quint64 inode = 0;
};

bool socketFile(const QString& path, SocketFile& file) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISSOCK(st.st_mode))
        return false;
    file = {path, quint64(st.st_ino)};
    return true;
}

QList<pid_t> processes() {
    QList<pid_t> pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (number && pid > 0)
            pids << pid;
    }
    return pids;
}

pid_t parentOf(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // "pid (name) state ppid ...": the name may hold anything.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? pid_t(fields[1].toInt()) : 0;
}

bool descendsFrom(pid_t pid, pid_t run) {
    for (int depth = 0; pid > 1 && depth < 64; ++depth, pid = parentOf(pid))
        if (pid == run)
            return true;
    return false;
}

bool environmentHolds(pid_t pid, const QByteArray& entry) {
    QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
    return environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(entry);
}

// Still there with its memory (a process on its way out lets go of it, and of its
// environment, before it is gone).
bool stillThere(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const QByteArray state = text.mid(text.lastIndexOf(')') + 2, 1);
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return state != "Z" && state != "X" && cmdline.open(QIODevice::ReadOnly) && !cmdline.read(1).isEmpty();
}

// A process's command line, its arguments parted by spaces, cut short.
QByteArray commandLine(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One line of the notes: a script given on the command line may hold line breaks.
    QByteArray command = file.read(300);
    for (const char c : {'\0', '\n', '\t', '\r'})
        command.replace(c, ' ');
    return command.simplified();
}

// The holder as the notes name it: its command line, and its home, which for a process a
// test started names that test's own folder (the tests' homes lie in folders named after
// their test programs).
QByteArray holderName(pid_t pid) {
    QByteArray name = commandLine(pid);
    QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
    if (environment.open(QIODevice::ReadOnly))
        for (const QByteArray& entry : environment.readAll().split('\0'))
            if (entry.startsWith("HOME="))
                name += " [" + entry + ']';
    return name;
}

// The sockets bound to `path` (listening or not yet), by inode: /proc/net/unix.
QSet<quint64> socketsBoundTo(const QString& path) {
    QSet<quint64> found;
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return found;
    const QByteArray wanted = ' ' + QFile::encodeName(path);
    for (const QByteArray& line : table.readAll().split('\n')) {
        if (!line.endsWith(wanted))
            continue;
        // Num RefCount Protocol Flags Type St Inode Path
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 8)
            found.insert(fields[6].toULongLong());
    }
    return found;
}

enum class Holder { Run, Other, Gone };

struct Verdict {
    Holder holder = Holder::Gone;
    QByteArray who;
};

// Whose the socket just made at `path` is. Bind makes the file before its socket is listed,
// and its holder may have started it moments earlier: looked for a few times.
Verdict holderOf(const QString& path, pid_t run, const QByteArray& entry) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const QSet<quint64> inodes = socketsBoundTo(path);
        if (inodes.isEmpty())
            continue;
        QList<pid_t> holders;
        for (const pid_t pid : processes())
            if (pid != ::getpid() && qv::test::SocketsOf(pid).intersects(inodes))
                holders << pid;
        if (holders.isEmpty())
            continue;
        for (const pid_t pid : holders)
            if (descendsFrom(pid, run) || environmentHolds(pid, entry))
                return {Holder::Run, holderName(pid)};
        // One that ended while it was looked at may have been the run's: its parents and
        // environment read of a process no longer there say nothing.
        for (const pid_t pid : holders)
            if (stillThere(pid))
                return {Holder::Other, holderName(pid)};
        return {};
    }
    return {};
}

volatile sig_atomic_t g_stop = 0;

// Told by inotify of every file made in the temporary folders and the folders below them,
// as it is made.
class Watcher {
public:
    explicit Watcher(const QByteArray& mark) : m_entry("QV_TEST_RUN=" + mark) {}
    ~Watcher() {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool open() {
        m_fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (m_fd < 0)
            return false;
        for (const QString& folder : kFolders)
            add(folder, 0, false);
        return !m_folders.isEmpty();
    }

    // Until told to stop: notes each socket file made, with its holder, a line to `notes`:
    // "run|other|gone<TAB>inode<TAB>path<TAB>holder's command line<TAB>when (ms since 1970)".
    void run(QFile& notes, pid_t run) {
        m_notes = &notes;
        m_run = run;
        const auto until = std::chrono::steady_clock::now() + kLongestRun;
        alignas(inotify_event) char buffer[64 * 1024];
        while (!g_stop && alive(run) && std::chrono::steady_clock::now() < until) {
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, 500) <= 0)
                continue;
            for (;;) {
                const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                for (ssize_t at = 0; at < n;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                    handle(*event);
                    at += ssize_t(sizeof(inotify_event) + event->len);
                }
            }
        }
    }

private:
    struct Folder {
        QString path;
        int depth = 0;
    };

    // Watches `folder` and the folders below it; a folder made during the run may hold
    // files made before its watch was set: those are noted as made.
    void add(const QString& folder, int depth, bool made) {
        const int wd = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                           IN_CREATE | IN_MOVED_TO | IN_ONLYDIR | IN_DONT_FOLLOW);
        if (wd < 0)
            return;
        m_folders.insert(wd, {folder, depth});
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString path = folder + u'/' + name;
            struct stat st {};
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
                continue;
            if (S_ISDIR(st.st_mode) && depth < kDepth)
                add(path, depth + 1, made);
            else if (made && S_ISSOCK(st.st_mode))
                note(path);
        }
    }

    void handle(const inotify_event& event) {
        if (event.mask & IN_Q_OVERFLOW) {
            // Files were made that this was not told of: every socket file made since the
            // run began counts.
            overflowed();
            return;
        }
        if (event.mask & IN_IGNORED) {
            m_folders.remove(event.wd); // the folder is gone
            return;
        }
        if (!m_folders.contains(event.wd) || event.len == 0)
            return;
        const Folder folder = m_folders.value(event.wd);
        const QString path = folder.path + u'/' + QFile::decodeName(event.name);
        if (event.mask & IN_ISDIR) {
            if (folder.depth < kDepth)
                add(path, folder.depth + 1, true);
            return;
        }
        note(path);
    }

    void note(const QString& path) {
        SocketFile file;
        if (!socketFile(path, file))
            return;
        // A file removed frees its inode for the next one, of whatever name.
        const QString key = path + u'\t' + QString::number(file.inode);
        if (m_noted.contains(key))
            return;
        m_noted.insert(key);
        const Verdict verdict = holderOf(path, m_run, m_entry);
        const char* whose = verdict.holder == Holder::Run ? "run" : verdict.holder == Holder::Other ? "other" : "gone";
        const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        m_notes->write(QByteArray(whose) + '\t' + QByteArray::number(file.inode) + '\t' + QFile::encodeName(path) +
                       '\t' + verdict.who + '\t' + QByteArray::number(now) + '\n');
        m_notes->flush();
    }

    void overflowed() {
        std::function<void(const QString&, int)> scan = [&](const QString& folder, int depth) {
            for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                                              QDir::NoDotAndDotDot)) {
                const QString path = folder + u'/' + name;
                struct stat st {};
                if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
                    continue;
                if (S_ISDIR(st.st_mode) && depth < kDepth)
                    scan(path, depth + 1);
                else if (S_ISSOCK(st.st_mode) && st.st_ctime >= m_began)
                    note(path);
            }
        };
        for (const QString& folder : kFolders)
            scan(folder, 0);
    }

    const QByteArray m_entry;
    const std::time_t m_began = std::time(nullptr) - 1;
    int m_fd = -1;
    QHash<int, Folder> m_folders;
    QSet<QString> m_noted; // path and inode
    QFile* m_notes = nullptr;
    pid_t m_run = 0;
};

// Ends the watcher of a run after its last look.
void stopWatcher(const QString& folder) {
    QFile noted(folder + QStringLiteral("/watcher.pid"));
    const QList<QByteArray> fields = noted.open(QIODevice::ReadOnly) ? noted.readAll().trimmed().split(' ')
                                                                     : QList<QByteArray>{};
    noted.remove();
    // The watcher started then, by its number and the time it started: one that ended left its
    // number to whatever came next.
    const qv::test::HeldProcess watcher(pid_t(fields.value(0).toInt()), fields.value(1).toULongLong());
    if (!watcher.Signal(SIGTERM))
        return;
    for (int i = 0; i < 100 && watcher.Runs(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// The runs of this build that have begun and not ended, by their ctest's pid; the folders of
// runs that ended without their end (ctest interrupted) go.
QList<pid_t> runsUnderWay(const QString& dir) {
    QList<pid_t> runs;
    for (const QString& name : QDir(dir).entryList({QStringLiteral("run-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const pid_t pid = pid_t(name.mid(4).toInt());
        if (alive(pid)) {
            runs << pid;
        } else {
            stopWatcher(dir + u'/' + name);
            QDir(dir + u'/' + name).removeRecursively();
        }
    }
    return runs;
}

bool writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

int begin(const QString& dir, const QByteArray& mark) {
    const pid_t run = ::getppid(); // ctest
    runsUnderWay(dir);
    const QString folder = runFolder(dir, run);
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    const QString temporary = testsTemporaryFolder(dir);
    if (!makeTestsTemporaryFolder(temporary)) {
        std::fprintf(stderr, "cannot make the tests' temporary folder %s%s\n", qPrintable(temporary),
                     qPrintable(takenBy(temporary)));
        return 1;
    }
    QFile notes(folder + QStringLiteral("/made"));
    if (!notes.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write into %s\n", qPrintable(folder));
        return 1;
    }
    // Watching before the first test starts: this returns once the watches are set.
    Watcher watcher(mark);
    if (!watcher.open()) {
        std::perror("inotify");
        return 1;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    if (child > 0) {
        writeFile(folder + QStringLiteral("/watcher.pid"),
                  QByteArray::number(child) + ' ' + QByteArray::number(qv::test::StartTimeOf(child)));
        std::printf("the watcher of run %d is %d\n", int(run), int(child));
        return 0;
    }
    // The watcher outlives this test: out of its session, and without the output ctest
    // reads to the end.
    ::setsid();
    std::freopen("/dev/null", "r", stdin);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    struct sigaction stop {};
    stop.sa_handler = [](int) { g_stop = 1; };
    ::sigaction(SIGTERM, &stop, nullptr);
    watcher.run(notes, run);
    ::_exit(0);
}

// The socket files left in the tests' temporary folder, which is the runs' own.
QStringList socketFilesBelow(const QString& folder) {
    QStringList found;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString path = folder + u'/' + name;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        if (S_ISSOCK(st.st_mode))
            found << path;
        else if (S_ISDIR(st.st_mode))
            found << socketFilesBelow(path);
    }
    return found;
}

int end(const QString& dir) {
    const pid_t run = ::getppid();
    const QString folder = runFolder(dir, run);
    if (!QFileInfo::exists(folder)) {
        std::printf("no notes of run %d in %s: its first test did not run\n", int(run), qPrintable(dir));
        return 0;
    }
    stopWatcher(folder);
    QFile notes(folder + QStringLiteral("/made"));
    QList<QByteArray> lines;
    if (notes.open(QIODevice::ReadOnly))
        lines = notes.readAll().split('\n');
    QStringList left;
    QHash<QString, QByteArray> holders;
    QHash<QString, qint64> madeAt; // of those whose holders were gone
    // The run's files whose holders were found, by when they were made: a file whose holder
    // was gone is told by those made about then (their holders name the test).
    QList<std::pair<qint64, QByteArray>> found;
    int made = 0, others = 0;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 4)
            continue;
        ++made;
        const qint64 when = fields.value(4).toLongLong();
        if (fields[0] == "run")
            found.append({when, fields[2] + "  (" + fields[3].left(400) + ')'});
        if (fields[0] == "other") {
            ++others;
            continue;
        }
        const QString path = QFile::decodeName(fields[2]);
        SocketFile now;
        if (socketFile(path, now) && now.inode == fields[1].toULongLong() && qv::test::NobodyListensOn(path) &&
            !left.contains(path)) {
            left << path;
            holders.insert(path, fields[0] == "gone" ? QByteArray("gone before it was found") : fields[3]);
            if (fields[0] == "gone")
                madeAt.insert(path, when);
        }
    }
    QDir(folder).removeRecursively();
    std::printf("socket files made in the temporary folders during the run: %d (%d by processes outside it)\n", made,
                others);
    // The tests' temporary folder goes with the last run of the build that used it.
    const QString tests = testsTemporaryFolder(dir);
    if (runsUnderWay(dir).isEmpty()) {
        for (const QString& path : socketFilesBelow(tests))
            if (qv::test::NobodyListensOn(path) && !left.contains(path)) {
                left << path;
                holders.insert(path, "a test (in the tests' temporary folder)");
            }
        QDir(tests).removeRecursively();
    }
    if (left.isEmpty())
        return 0;
    left.sort();
    std::printf("left by the run, nobody listening (removed now):\n");
    for (const QString& path : left) {
        std::printf("  %s  (listened on by: %s)\n", qPrintable(path), holders.value(path).constData());
        // A holder gone before it was found is told by the files made about then.
        const qint64 when = madeAt.value(path);
        if (when > 0) {
            std::printf("    made at %s; made within 2 s of it:\n",
                        qPrintable(QDateTime::fromMSecsSinceEpoch(when).toString(QStringLiteral("HH:mm:ss.zzz"))));
            for (const auto& [at, what] : found)
                if (at > 0 && std::abs(at - when) <= 2000)
                    std::printf("      %+.3f s  %s\n", double(at - when) / 1000, what.constData());
        }
        QFile::remove(path);
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const QByteArray command = argc > 1 ? argv[1] : "";
    if (command == "begin" && argc == 4)
        return begin(QFile::decodeName(argv[2]), argv[3]);
    if (command == "end" && argc == 3)
        return end(QFile::decodeName(argv[2]));
    std::fprintf(stderr, "usage: %s begin DIR MARK | end DIR\n", argv[0]);
    return 2;
}
