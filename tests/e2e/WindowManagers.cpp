#include "WindowManagers.h"

#include "ProgramCopy.h"
#include "XDisplay.h"

#include <QProcessEnvironment>

#include <csignal>
#include <sys/prctl.h>

namespace qv::e2e {

namespace {

// A test process killed (ctest's time-out) takes the processes along.
void endsWithTheTest(QProcess& p) {
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

} // namespace

const char* NameOf(WindowManagerKind kind) {
    switch (kind) {
    case WindowManagerKind::None:
        return "none";
    case WindowManagerKind::Openbox:
        return "openbox";
    case WindowManagerKind::Fluxbox:
        return "fluxbox";
    case WindowManagerKind::Xfwm4:
        return "xfwm4";
    }
    return "?";
}

QString WindowManager::Start(WindowManagerKind kind, XDisplay& x) {
    if (kind == WindowManagerKind::None)
        return {};
    if (!m_home.isValid())
        return QStringLiteral("no home for the window manager");
    // The user's folders in a home of the test's own: fluxbox writes its menu and settings
    // there, xfconfd xfwm4's.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home.path());
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR",
                               "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(QString::fromLatin1(folder));
    // No accessibility bus: GTK would start one through the session bus, a daemon more.
    env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));

    QString program;
    QStringList arguments;
    switch (kind) {
    case WindowManagerKind::Openbox:
        program = QStringLiteral("openbox");
        arguments = {QStringLiteral("--sm-disable")};
        break;
    case WindowManagerKind::Fluxbox:
        program = QStringLiteral("fluxbox");
        break;
    case WindowManagerKind::Xfwm4: {
        // Its settings daemon is started by the bus when xfwm4 asks for it, and ends with it.
        m_bus.setProcessEnvironment(env);
        m_bus.setStandardErrorFile(QProcess::nullDevice());
        endsWithTheTest(m_bus);
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                     QStringLiteral("--address=unix:dir=") + m_home.path(),
                     QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted(10000))
            return QStringLiteral("dbus-daemon is missing (dev.sh installs it)");
        QByteArray address;
        while (!address.endsWith('\n') && m_bus.waitForReadyRead(10000))
            address += m_bus.readAll();
        if (!address.startsWith("unix:"))
            return QStringLiteral("the session bus did not say where it listens");
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address.trimmed()));
        program = QStringLiteral("xfwm4");
        // The compositor off: the frames and places are the same with it, the drawing slower.
        arguments = {QStringLiteral("--compositor=off"), QStringLiteral("--sm-client-disable")};
        break;
    }
    case WindowManagerKind::None:
        break;
    }
    m_manager.setProcessEnvironment(env);
    m_manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endsWithTheTest(m_manager);
    m_manager.start(program, arguments);
    if (!m_manager.waitForStarted(10000))
        return program + QStringLiteral(" is missing (dev.sh installs it)");
    if (!WaitUntil([&] { return x.managed() || m_manager.state() == QProcess::NotRunning; }, 20000) ||
        m_manager.state() == QProcess::NotRunning)
        return program + QStringLiteral(" did not take the screen");
    return {};
}

void WindowManager::Stop() {
    StopProgram(m_manager);
    StopProgram(m_bus);
}

} // namespace qv::e2e
