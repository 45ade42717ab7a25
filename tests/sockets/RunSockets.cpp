// The socket files a test run leaves in the system's temporary folders: what an office, an
// X server or any other process a test started listened on, and left behind when it ended
// without closing it (killed by a signal). Nobody listens on such a file any more, and
// LibreOffice's pipes (OSL_PIPE_<uid>_<name>, SingleOfficeIPC_<hash>) lie in /tmp whatever
// TMPDIR says.
//
//   qv_run_sockets begin DIR MARK   before the first test: notes the socket files present,
//                                   and starts a watcher that notes, for the whole run,
//                                   every socket file in /tmp or /var/tmp that a process
//                                   listens on whose environment holds QV_TEST_RUN=MARK
//                                   (every test of the run has it, and what the tests start
//                                   inherits it)
//   qv_run_sockets end DIR          after the last test: stops the watcher and fails on
//                                   every noted file that is still there and that nobody
//                                   listens on, naming and removing it
//
// Other users' and other checkouts' runs put their own files into the same folders at the
// same time: only files a process of this run listened on are looked at, and none that was
// there before the run began.
#include "support/OfficeProcesses.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QStringList kFolders = {QStringLiteral("/tmp/"), QStringLiteral("/var/tmp/")};
constexpr auto kPoll = std::chrono::milliseconds(200);
// A run that never reached its end (ctest interrupted) does not leave the watcher behind.
constexpr auto kLongestRun = std::chrono::hours(4);

bool inTemporaryFolder(const QString& path) {
    for (const QString& folder : kFolders)
        if (path.startsWith(folder))
            return true;
    return false;
}

// A socket file's identity: its path and the file system's inode (a file removed and made
// again under the same name is another one). One line of the notes: "path<TAB>inode".
struct SocketFile {
    QString path;
    quint64 inode = 0;
    bool operator==(const SocketFile& o) const { return path == o.path && inode == o.inode; }
    QByteArray line() const { return QFile::encodeName(path) + '\t' + QByteArray::number(inode) + '\n'; }
};

size_t qHash(const SocketFile& file, size_t seed = 0) { return qHashMulti(seed, file.path, file.inode); }

bool socketFile(const QString& path, SocketFile& file) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISSOCK(st.st_mode))
        return false;
    file = {path, quint64(st.st_ino)};
    return true;
}

// The socket files below `folder` (the temporary folders hold subfolders of tests and
// servers too).
void collectSocketFiles(const QString& folder, QSet<SocketFile>& found, int depth = 0) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString path = folder + name;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        if (S_ISSOCK(st.st_mode))
            found.insert({path, quint64(st.st_ino)});
        else if (S_ISDIR(st.st_mode) && depth < 4)
            collectSocketFiles(path + u'/', found, depth + 1);
    }
}

QSet<SocketFile> readNotes(const QString& path) {
    QSet<SocketFile> notes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return notes;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype tab = line.lastIndexOf('\t');
        if (tab > 0)
            notes.insert({QFile::decodeName(line.left(tab)), line.mid(tab + 1).toULongLong()});
    }
    return notes;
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

bool environmentHolds(pid_t pid, const QByteArray& entry) {
    QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
    return environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(entry);
}

volatile sig_atomic_t g_stop = 0;

// A process's command line, its arguments parted by spaces, cut short.
QByteArray commandLine(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(300).replace('\0', ' ').trimmed();
}

// Notes, every moment until told to stop, the socket files the run's processes listen on.
void watch(const QString& dir, const QByteArray& mark, pid_t run) {
    const QByteArray entry = "QV_TEST_RUN=" + mark;
    QFile ours(dir + QStringLiteral("/ours"));
    // Who listened on each: named beside a file left behind, so that its test can be found.
    QFile holders(dir + QStringLiteral("/holders"));
    if (!ours.open(QIODevice::Append) || !holders.open(QIODevice::Append))
        return;
    QSet<quint64> seen;          // socket inodes looked at: the run's or not
    QHash<quint64, int> unheld;  // inodes whose holder was not found yet, by tries
    const auto until = std::chrono::steady_clock::now() + kLongestRun;
    for (;;) {
        const bool last = g_stop || ::kill(run, 0) != 0 || std::chrono::steady_clock::now() > until;
        const QHash<quint64, QString> listening = qv::test::ListeningSocketFiles();
        QSet<quint64> fresh;
        for (auto it = listening.cbegin(); it != listening.cend(); ++it)
            if (!seen.contains(it.key()) && inTemporaryFolder(it.value()))
                fresh.insert(it.key());
        if (!fresh.isEmpty()) {
            QHash<quint64, QList<pid_t>> held;
            for (const pid_t pid : processes())
                for (const quint64 inode : qv::test::SocketsOf(pid))
                    if (fresh.contains(inode))
                        held[inode] << pid;
            for (const quint64 inode : fresh) {
                if (!held.contains(inode)) {
                    // The holder may have ended already, or passed the socket on.
                    if (++unheld[inode] >= 5)
                        seen.insert(inode);
                    continue;
                }
                seen.insert(inode);
                const QList<pid_t> pids = held.value(inode);
                const auto marked = std::find_if(pids.begin(), pids.end(),
                                                 [&](pid_t pid) { return environmentHolds(pid, entry); });
                SocketFile file;
                if (marked != pids.end() && socketFile(listening.value(inode), file)) {
                    ours.write(file.line());
                    ours.flush();
                    holders.write(QFile::encodeName(file.path) + '\t' + commandLine(*marked) + '\n');
                    holders.flush();
                }
            }
        }
        if (last)
            return;
        std::this_thread::sleep_for(kPoll);
    }
}

// Ends the watcher of an earlier run of this folder, or of this one, after its last look.
void stopWatcher(const QString& dir) {
    QFile noted(dir + QStringLiteral("/watcher.pid"));
    const pid_t pid = noted.open(QIODevice::ReadOnly) ? pid_t(noted.readAll().trimmed().toInt()) : 0;
    noted.remove();
    if (pid <= 0 || ::kill(pid, SIGTERM) != 0)
        return;
    for (int i = 0; i < 100 && ::kill(pid, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

bool writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

int begin(const QString& dir, const QByteArray& mark) {
    QDir().mkpath(dir);
    stopWatcher(dir);
    QSet<SocketFile> present;
    for (const QString& folder : kFolders)
        collectSocketFiles(folder, present);
    QByteArray before;
    for (const SocketFile& file : present)
        before += file.line();
    if (!writeFile(dir + QStringLiteral("/before"), before) || !writeFile(dir + QStringLiteral("/ours"), {}) ||
        !writeFile(dir + QStringLiteral("/holders"), {})) {
        std::fprintf(stderr, "cannot write into %s\n", qPrintable(dir));
        return 1;
    }
    const pid_t run = ::getppid(); // ctest
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    if (child > 0) {
        writeFile(dir + QStringLiteral("/watcher.pid"), QByteArray::number(child));
        std::printf("socket files present before the run: %lld; the watcher is %d\n", qlonglong(present.size()),
                    int(child));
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
    watch(dir, mark, run);
    ::_exit(0);
}

int end(const QString& dir) {
    stopWatcher(dir);
    const QSet<SocketFile> before = readNotes(dir + QStringLiteral("/before"));
    const QSet<SocketFile> ours = readNotes(dir + QStringLiteral("/ours"));
    QStringList left;
    for (const SocketFile& noted : ours) {
        SocketFile now;
        if (!before.contains(noted) && socketFile(noted.path, now) && now == noted &&
            qv::test::NobodyListensOn(noted.path))
            left << noted.path;
    }
    std::printf("socket files the run's processes listened on: %lld\n", qlonglong(ours.size()));
    if (left.isEmpty())
        return 0;
    left.sort();
    QHash<QString, QByteArray> holders;
    QFile heldBy(dir + QStringLiteral("/holders"));
    if (heldBy.open(QIODevice::ReadOnly))
        for (const QByteArray& line : heldBy.readAll().split('\n'))
            if (const qsizetype tab = line.indexOf('\t'); tab > 0)
                holders.insert(QFile::decodeName(line.left(tab)), line.mid(tab + 1));
    std::printf("left in the temporary folders by the run, nobody listening (removed now):\n");
    for (const QString& path : left) {
        std::printf("  %s  (listened on by: %s)\n", qPrintable(path), holders.value(path).constData());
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
