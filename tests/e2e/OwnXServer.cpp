#include "OwnXServer.h"

#include "XDisplay.h"

#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qv::e2e {

QProcess* StartOwnXServer() {
    for (int number = 90; number < 190; ++number) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
            QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            continue;
        // Claimed for this process first: the cases run at the same time, and a number found
        // free by looking may be taken by another case's server before this one's claims it.
        // The claim goes with the process's end.
        const QByteArray claim = QStringLiteral("/tmp/qv-desktop-gone-display-%1").arg(number).toLatin1();
        const int fd = ::open(claim.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        auto* server = new QProcess;
        server->setProcessChannelMode(QProcess::ForwardedChannels);
        server->start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"),
                                               QStringLiteral("0"), QStringLiteral("1366x768x24"),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        if (server->waitForStarted(5000) &&
            WaitUntil([&] { return QFileInfo::exists(socket) || server->state() == QProcess::NotRunning; }, 10000) &&
            server->state() == QProcess::Running) {
            qputenv("DISPLAY", QStringLiteral(":%1").arg(number).toLatin1());
            return server;
        }
        // Another server took the number meanwhile.
        server->kill();
        server->waitForFinished(3000);
        delete server;
        ::close(fd);
    }
    return nullptr;
}

bool EndOwnXServer(QProcess* server) {
    if (server->state() == QProcess::NotRunning)
        return true;
    server->terminate();
    return server->waitForFinished(10000);
}

} // namespace qv::e2e
