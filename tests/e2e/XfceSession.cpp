#include "XfceSession.h"

#include "ProgramCopy.h"
#include "XDisplay.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

namespace qv::e2e {

namespace {

// The session as Xfce keeps it in xfconf: one client, which writes the address its programs
// get (%1) and ends; no agents started, nothing saved at the logout.
constexpr char kSessionChannel[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-session" version="1.0">
  <property name="general" type="empty">
    <property name="FailsafeSessionName" type="string" value="Failsafe"/>
    <property name="SaveOnExit" type="bool" value="false"/>
  </property>
  <property name="startup" type="empty">
    <property name="ssh-agent" type="empty">
      <property name="enabled" type="bool" value="false"/>
    </property>
    <property name="gpg-agent" type="empty">
      <property name="enabled" type="bool" value="false"/>
    </property>
  </property>
  <property name="sessions" type="empty">
    <property name="Failsafe" type="empty">
      <property name="IsFailsafe" type="bool" value="true"/>
      <property name="Count" type="int" value="1"/>
      <property name="Client0_Command" type="array">
        <value type="string" value="sh"/>
        <value type="string" value="%1"/>
      </property>
      <property name="Client0_Priority" type="int" value="15"/>
      <property name="Client0_PerScreen" type="bool" value="false"/>
    </property>
  </property>
</channel>
)";

constexpr char kTellAddress[] = "printf '%s' \"$SESSION_MANAGER\" > '%1.part' && mv '%1.part' '%1'\n";

bool writeFile(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

namespace {
const QString kBusConnection = QStringLiteral("xfce-session-test");
}

XfceSession::~XfceSession() {
    QDBusConnection::disconnectFromBus(kBusConnection);
    StopProgram(m_manager);
    StopProgram(m_bus);
    // xfce4-session leaves its socket file in /tmp/.ICE-unix when it ends: the file of the
    // ended session's listener goes with the session.
    for (const QByteArray& entry : m_address.split(','))
        if (entry.startsWith("unix/") && m_manager.state() == QProcess::NotRunning)
            QFile::remove(QFile::decodeName(entry.mid(entry.indexOf(':') + 1)));
}

QString XfceSession::Start(const QProcessEnvironment& user) {
    if (!m_folder.isValid())
        return QStringLiteral("no temporary folder");
    const QString home = user.value(QStringLiteral("HOME"));
    if (home.isEmpty() || !QDir().mkpath(home))
        return QStringLiteral("no home for the session");
    const QString told = m_folder.filePath(QStringLiteral("session-manager"));
    const QString script = m_folder.filePath(QStringLiteral("tell-address.sh"));
    if (!writeFile(script, QString::fromLatin1(kTellAddress).arg(told)) ||
        !writeFile(home + QStringLiteral("/.config/xfce4/xfconf/xfce-perchannel-xml/xfce4-session.xml"),
                   QString::fromLatin1(kSessionChannel).arg(script)))
        return QStringLiteral("the session's settings could not be written");

    m_environment = user;
    m_environment.remove(QStringLiteral("SESSION_MANAGER"));
    m_environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    // The machine's own settings and autostart list (keyring, screen saver, settings daemon)
    // stay out of the test's session: an empty folder stands for them.
    const QString machine = m_folder.filePath(QStringLiteral("xdg"));
    QDir().mkpath(machine);
    m_environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), machine);
    m_environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));

    m_bus.setProcessEnvironment(m_environment);
    m_bus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                QStringLiteral("--print-address=1")});
    if (!m_bus.waitForStarted(10000))
        return QStringLiteral("dbus-daemon did not start (dev.sh installs it)");
    if (!WaitUntil([&] { return m_bus.canReadLine(); }, 10000))
        return QStringLiteral("dbus-daemon gave no address");
    m_busAddress = QString::fromUtf8(m_bus.readLine()).trimmed();
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);

    m_manager.setProcessEnvironment(m_environment);
    m_manager.setProcessChannelMode(QProcess::ForwardedChannels);
    m_manager.start(QStringLiteral("xfce4-session"), {});
    if (!m_manager.waitForStarted(10000))
        return QStringLiteral("xfce4-session did not start (dev.sh installs it)");
    if (!WaitUntil([&] { return QFileInfo::exists(told) || m_manager.state() != QProcess::Running; }, 30000) ||
        !QFileInfo::exists(told))
        return QStringLiteral("xfce4-session started no client");
    QFile address(told);
    if (!address.open(QIODevice::ReadOnly))
        return QStringLiteral("the session's address could not be read");
    m_address = address.readAll().trimmed();
    if (m_address.isEmpty())
        return QStringLiteral("the session's client got no SESSION_MANAGER");
    return {};
}

QProcessEnvironment XfceSession::ForPrograms(QProcessEnvironment user) const {
    user.insert(QStringLiteral("SESSION_MANAGER"), QString::fromLocal8Bit(m_address));
    user.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    return user;
}

QString XfceSession::IceAuthority() const {
    // Where libICE (1.0) and iceauth put it for the session's environment.
    const QString named = m_environment.value(QStringLiteral("ICEAUTHORITY"));
    return named.isEmpty() ? m_environment.value(QStringLiteral("HOME")) + QStringLiteral("/.ICEauthority") : named;
}

bool XfceSession::HasClient(qint64 pid) {
    QDBusConnection bus = QDBusConnection::connectToBus(m_busAddress, kBusConnection);
    if (!bus.isConnected())
        return false;
    const QString service = QStringLiteral("org.xfce.SessionManager");
    const QDBusMessage listed = bus.call(QDBusMessage::createMethodCall(
        service, QStringLiteral("/org/xfce/SessionManager"), QStringLiteral("org.xfce.Session.Manager"),
        QStringLiteral("ListClients")));
    if (listed.type() != QDBusMessage::ReplyMessage || listed.arguments().isEmpty())
        return false;
    const QList<QDBusObjectPath> clients = qdbus_cast<QList<QDBusObjectPath>>(listed.arguments().first());
    for (const QDBusObjectPath& client : clients) {
        QDBusMessage ask = QDBusMessage::createMethodCall(service, client.path(), QStringLiteral("org.xfce.Session.Client"),
                                                          QStringLiteral("GetSmProperties"));
        ask << QStringList{QStringLiteral("ProcessID")};
        const QDBusMessage answer = bus.call(ask);
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
            continue;
        const QVariantMap properties = qdbus_cast<QVariantMap>(answer.arguments().first());
        QVariant value = properties.value(QStringLiteral("ProcessID"));
        if (value.canConvert<QDBusVariant>())
            value = value.value<QDBusVariant>().variant();
        if (value.toString() == QString::number(pid))
            return true;
    }
    return false;
}

bool XfceSession::Logout() {
    QProcess logout;
    logout.setProcessEnvironment(m_environment);
    logout.setProcessChannelMode(QProcess::ForwardedChannels);
    logout.start(QStringLiteral("xfce4-session-logout"), {QStringLiteral("--logout")});
    return logout.waitForFinished(20000) && logout.exitStatus() == QProcess::NormalExit && logout.exitCode() == 0;
}

bool XfceSession::Ended(int ms) {
    return m_manager.state() == QProcess::NotRunning || m_manager.waitForFinished(ms);
}

} // namespace qv::e2e
