#include "OwnXServer.h"

#include "XDisplay.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QString>

#include <csignal>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::e2e {

namespace {

struct Claim {
    QByteArray path;
    int fd = -1;
};

// Each server's claim, until the server ended.
QHash<QProcess*, Claim>& claims() {
    static QHash<QProcess*, Claim> held;
    return held;
}

// Removed while held: whoever opened the file before then finds, once it has the lock, that
// its file is no longer the one of that name, and looks again.
void letGo(const Claim& claim) {
    ::unlink(claim.path.constData());
    ::close(claim.fd);
}

// The name lies in a folder every account writes to: a file another account put there first
// (or a link, which the open did not follow) is no claim of the tests', and its number is
// left alone.
bool testersOwnFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

bool stillNamed(int fd, const QByteArray& path) {
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

} // namespace

QProcess* StartOwnXServer() {
    for (int number = 90; number < 190; ++number) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
            QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            continue;
        // Claimed for this process first: the cases run at the same time, and a number found
        // free by looking may be taken by another case's server before this one's claims it.
        // The claim goes with the server's end (its lock with the process's, however it ends).
        const QByteArray claim = QStringLiteral("/tmp/qv-desktop-gone-display-%1").arg(number).toLatin1();
        const int fd = ::open(claim.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        if (!testersOwnFile(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || !stillNamed(fd, claim)) {
            ::close(fd);
            continue;
        }
        auto* server = new QProcess;
        server->setProcessChannelMode(QProcess::ForwardedChannels);
        // A test process killed (ctest's time-out) takes its server along, which removes its
        // lock and socket in /tmp as it ends.
        server->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        server->start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"),
                                               QStringLiteral("0"), QStringLiteral("1366x768x24"),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        if (server->waitForStarted(5000) &&
            WaitUntil([&] { return QFileInfo::exists(socket) || server->state() == QProcess::NotRunning; }, 10000) &&
            server->state() == QProcess::Running) {
            qputenv("DISPLAY", QStringLiteral(":%1").arg(number).toLatin1());
            claims().insert(server, {claim, fd});
            return server;
        }
        // Another server took the number meanwhile.
        server->kill();
        server->waitForFinished(3000);
        delete server;
        letGo({claim, fd});
    }
    return nullptr;
}

bool EndOwnXServer(QProcess* server) {
    if (server->state() != QProcess::NotRunning) {
        server->terminate();
        if (!server->waitForFinished(10000))
            return false;
    }
    if (claims().contains(server))
        letGo(claims().take(server));
    return true;
}

int RunAllTestsOnOwnXServer(int argc, char** argv, QProcess*& server) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    server = StartOwnXServer();
    if (!server) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    EndOwnXServer(server);
    delete server;
    server = nullptr;
    return result;
}

} // namespace qv::e2e
