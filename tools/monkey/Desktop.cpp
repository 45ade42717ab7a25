#include "Desktop.h"

#include "XDisplay.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRandomGenerator>

namespace qv::monkey {

namespace {

void stop(QProcess& p) {
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

} // namespace

Desktop::~Desktop() { Stop(); }

bool Desktop::Alive() const { return m_server.state() == QProcess::Running && m_wm.state() == QProcess::Running; }

QString Desktop::startServer(const QString& folder, int number) {
    const QString display = QStringLiteral(":%1").arg(number);
    // A cookie of our own: no other client of the machine reaches the run's screen.
    QByteArray cookie(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(cookie.data()), 4);
    QProcess xauth;
    xauth.start(QStringLiteral("xauth"), {QStringLiteral("-q"), QStringLiteral("-f"), m_auth, QStringLiteral("add"),
                                          display, QStringLiteral("."), QString::fromLatin1(cookie.toHex())});
    if (!xauth.waitForFinished(10000) || xauth.exitCode() != 0)
        return QStringLiteral("xauth did not write ") + m_auth;

    m_server.setStandardOutputFile(folder + QStringLiteral("/xvfb.log"), QIODevice::Append);
    m_server.setStandardErrorFile(folder + QStringLiteral("/xvfb.log"), QIODevice::Append);
    m_server.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1366x768x24"), QStringLiteral("-auth"), m_auth,
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_server.waitForStarted(10000))
        return QStringLiteral("Xvfb did not start (dev.sh installs xvfb)");
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
    const QDeadlineTimer deadline(20000);
    while (!QFileInfo::exists(socket)) {
        if (m_server.waitForFinished(100))
            return QStringLiteral("Xvfb %1 ended at its start").arg(display);
        if (deadline.hasExpired()) {
            stop(m_server);
            return QStringLiteral("Xvfb %1 did not open its socket").arg(display);
        }
    }
    m_display = display;
    return {};
}

QString Desktop::Start(const QString& folder) {
    m_auth = folder + QStringLiteral("/Xauthority");
    QString problem = QStringLiteral("no free display number");
    for (int number = 90; number < 200; ++number) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
            QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            continue;
        problem = startServer(folder, number);
        if (problem.isEmpty())
            break;
    }
    if (m_display.isEmpty())
        return problem;
    qputenv("DISPLAY", m_display.toLocal8Bit());
    qputenv("XAUTHORITY", m_auth.toLocal8Bit());

    m_wm.setStandardOutputFile(folder + QStringLiteral("/openbox.log"), QIODevice::Append);
    m_wm.setStandardErrorFile(folder + QStringLiteral("/openbox.log"), QIODevice::Append);
    m_wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_wm.waitForStarted(10000))
        return QStringLiteral("openbox did not start (dev.sh installs it)");
    e2e::XDisplay x;
    if (!x.ok())
        return QStringLiteral("cannot connect to ") + m_display;
    if (!e2e::WaitUntil([&] { return x.managed(); }, 15000))
        return QStringLiteral("openbox did not take the screen");
    return {};
}

void Desktop::Stop() {
    stop(m_wm);
    stop(m_server);
}

} // namespace qv::monkey
