// The run's check of the socket files left in the system's temporary folders, run as ctest
// runs it (begin before the first test, end after the last) around processes that leave a
// socket file behind in each way a test's process can: the check names every one a process
// of the run made, however briefly it listened and whatever its environment holds, and none
// that was there before or that a process outside the run made. The tests' temporary folder
// it makes is never one another account made first.
#include "support/OfficeProcesses.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kChecker = QStringLiteral(QV_RUN_SOCKETS_PATH);

// `--listen PATH MS leave|tidy [away]`: listens on PATH for MS ms, then ends without removing
// the file (as a process killed by a signal does) or removes it first. "away": out of the
// caller's tree first (a second fork, a session of its own), as a daemon is.
int listenOn(const char* path, int ms, bool tidy, bool away) {
    if (away) {
        const pid_t parent = ::getpid();
        if (::fork() != 0)
            ::_exit(0);
        ::setsid();
        while (::getppid() == parent)
            ::usleep(1000);
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0)
        ::_exit(3);
    ::usleep(useconds_t(ms) * 1000);
    if (tidy)
        ::unlink(path);
    ::_exit(0);
}

QProcessEnvironment environment(const QByteArray& mark, bool marked) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QV_TEST_RUN"));
    if (marked)
        env.insert(QStringLiteral("QV_TEST_RUN"), QString::fromUtf8(mark));
    return env;
}

struct Checker {
    int code = -1;
    QString said;
};

// One step of the checker, as the run's first or last test, with this process as the run.
Checker check(const QStringList& args) {
    QProcess checker;
    checker.setProcessChannelMode(QProcess::MergedChannels);
    checker.start(kChecker, args);
    if (!checker.waitForFinished(60000))
        return {};
    return {checker.exitCode(), QString::fromUtf8(checker.readAll())};
}

// A helper process of this binary leaving (or not) a socket file at `path`.
void leaveSocket(const QString& path, int ms, bool tidy, bool marked, bool away, const QByteArray& mark) {
    QProcess helper;
    helper.setProcessEnvironment(environment(mark, marked));
    QStringList args{QStringLiteral("--listen"), path, QString::number(ms),
                     tidy ? QStringLiteral("tidy") : QStringLiteral("leave")};
    if (away)
        args << QStringLiteral("away");
    helper.start(QCoreApplication::applicationFilePath(), args);
    ASSERT_TRUE(helper.waitForFinished(30000));
    ASSERT_EQ(helper.exitCode(), 0) << path.toStdString();
    if (away) {
        // Its last process ends on its own time.
        const QDeadlineTimer deadline(30000);
        while (!qv::test::NobodyListensOn(path) && !deadline.hasExpired())
            QThread::msleep(20);
        ASSERT_TRUE(qv::test::NobodyListensOn(path)) << path.toStdString();
    }
}

struct Case {
    const char* what;
    int ms;
    bool tidy;    // the holder removes its file
    bool marked;  // the holder's environment holds the run's mark
    bool away;    // the holder is out of the run's tree
    bool named;   // the check names the file (and fails)
};

const Case kCases[] = {
    {"listened on for 50 ms", 50, false, true, false, true},
    {"its holder's environment dropped the run's mark", 1000, false, false, false, true},
    {"its holder ended without removing it after a second", 1000, false, true, false, true},
    {"removed by its holder", 1000, true, true, false, false},
    {"made by a process outside the run", 1000, false, false, true, false},
};

// The socket files lie in a folder of the test's own in /tmp, where the check watches: a
// name in /tmp itself another account could take first.
QString socketPath(const QTemporaryDir& folder, const char* name) {
    return folder.filePath(QStringLiteral("qv-check-%1").arg(QLatin1String(name)));
}

QTemporaryDir socketFolder() { return QTemporaryDir(QStringLiteral("/tmp/qv-check-XXXXXX")); }

TEST(RunSockets, NamesEverySocketFileTheRunsProcessesLeftAndNoOther) {
    QTemporaryDir dir;
    const QTemporaryDir sockets = socketFolder();
    ASSERT_TRUE(dir.isValid() && sockets.isValid());
    const QByteArray mark = "qv-check-" + QByteArray::number(::getpid());
    const QString before = socketPath(sockets, "before");
    ASSERT_NO_FATAL_FAILURE(leaveSocket(before, 10, false, true, false, mark));
    const Checker begun = check({QStringLiteral("begin"), dir.path(), QString::fromUtf8(mark)});
    ASSERT_EQ(begun.code, 0) << begun.said.toStdString();
    QStringList paths;
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        paths << socketPath(sockets, QByteArray::number(qulonglong(i)).constData());
        ASSERT_NO_FATAL_FAILURE(leaveSocket(paths.last(), c.ms, c.tidy, c.marked, c.away, mark)) << c.what;
    }
    const Checker ended = check({QStringLiteral("end"), dir.path()});
    EXPECT_EQ(ended.code, 1) << ended.said.toStdString();
    for (size_t i = 0; i < std::size(kCases); ++i) {
        EXPECT_EQ(ended.said.contains(paths[int(i)]), kCases[i].named) << kCases[i].what << "\n" << ended.said.toStdString();
        // What the check names it removes; the rest is this test's to remove.
        if (kCases[i].named) {
            EXPECT_FALSE(QFileInfo::exists(paths[int(i)])) << kCases[i].what;
        }
    }
    EXPECT_FALSE(ended.said.contains(before)) << ended.said.toStdString();
    for (const QString& path : paths + QStringList{before})
        ::unlink(QFile::encodeName(path).constData());
}

// Two ctest runs in one build at the same time: the second begins and ends while the first
// runs, and each is told of its own files only.
TEST(RunSockets, TwoRunsOfOneBuildAtOnceEachCheckTheirOwn) {
    QTemporaryDir dir;
    const QTemporaryDir sockets = socketFolder();
    ASSERT_TRUE(dir.isValid() && sockets.isValid());
    const QByteArray mark = "qv-check-" + QByteArray::number(::getpid());
    const QString first = socketPath(sockets, "first"), second = socketPath(sockets, "second");
    const Checker begun = check({QStringLiteral("begin"), dir.path(), QString::fromUtf8(mark)});
    ASSERT_EQ(begun.code, 0) << begun.said.toStdString();

    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.setProcessEnvironment(environment(mark, true));
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--run"), dir.path(), QString::fromUtf8(mark), second});
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString secondSaid = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitCode(), 1) << secondSaid.toStdString();
    EXPECT_TRUE(secondSaid.contains(second)) << secondSaid.toStdString();

    ASSERT_NO_FATAL_FAILURE(leaveSocket(first, 50, false, true, false, mark));
    const Checker ended = check({QStringLiteral("end"), dir.path()});
    EXPECT_EQ(ended.code, 1) << ended.said.toStdString();
    EXPECT_TRUE(ended.said.contains(first)) << ended.said.toStdString();
    EXPECT_FALSE(ended.said.contains(second)) << ended.said.toStdString();
    for (const QString& path : {first, second})
        ::unlink(QFile::encodeName(path).constData());
}

// The tests' temporary folder is a fixed name in /tmp: one another account made first, or a
// link put there, is never used, and the run's first step says which folder and why, so that
// whoever runs the tests can remove it.
TEST(RunSockets, ATemporaryFolderTakenFirstIsRefusedByName) {
    if (::getuid() != 0)
        GTEST_SKIP() << "another account's folder is made as root";
    struct Taken {
        const char* what;
        QStringList make; // run as nobody, with the folder's path last
        const char* said;
    };
    const Taken cases[] = {
        {"a folder of another account", {QStringLiteral("mkdir")}, "another account (uid 65534) made it first"},
        {"a link of another account", {QStringLiteral("ln"), QStringLiteral("-s"), QStringLiteral("/var/tmp")},
         "it is no folder"},
    };
    for (const Taken& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder =
            QStringLiteral("/tmp/qv-tests-") +
            QString::fromLatin1(QCryptographicHash::hash(dir.path().toUtf8(), QCryptographicHash::Sha256).toHex().left(12));
        QStringList args{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
        args << c.make << folder;
        ASSERT_EQ(QProcess::execute(QStringLiteral("setpriv"), args), 0) << c.what;
        const Checker begun = check({QStringLiteral("begin"), dir.path(), QStringLiteral("qv-check-taken")});
        EXPECT_NE(begun.code, 0) << c.what;
        EXPECT_TRUE(begun.said.contains(folder) && begun.said.contains(QLatin1String(c.said)))
            << c.what << ": " << begun.said.toStdString();
        QFileInfo info(folder);
        EXPECT_TRUE(info.isSymLink() || info.ownerId() == 65534) << c.what << ": the folder was taken over";
        if (info.isSymLink())
            QFile::remove(folder);
        else
            QDir().rmdir(folder);
    }
}

// `--run DIR MARK PATH`: a whole run of its own (this process as its ctest) that leaves a
// socket file at PATH; exits with the checker's end.
int wholeRun(const QString& dir, const QByteArray& mark, const QString& path) {
    const Checker begun = check({QStringLiteral("begin"), dir, QString::fromUtf8(mark)});
    std::printf("%s", qPrintable(begun.said));
    if (begun.code != 0)
        return 2;
    leaveSocket(path, 50, false, true, false, mark);
    const Checker ended = check({QStringLiteral("end"), dir});
    std::printf("%s", qPrintable(ended.said));
    return ended.code;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "--listen") == 0)
        return listenOn(argv[2], std::atoi(argv[3]), std::strcmp(argv[4], "tidy") == 0,
                        argc > 5 && std::strcmp(argv[5], "away") == 0);
    QCoreApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--run") == 0)
        return wholeRun(QFile::decodeName(argv[2]), argv[3], QFile::decodeName(argv[4]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
