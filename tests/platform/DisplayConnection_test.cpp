// An office is ended for the user only when it has no display at all: one with its windows on
// another screen may hold the user's work there. Whether a process holds a display connection
// is read from the kernel; here against a real X server (Xvfb, listening on TCP as well), this
// test process connected to it however the display is spelled, and a process connected to the
// Wayland socket its environment names (a listener of the test's own stands in for the
// compositor).
#include "platform/core/DisplayConnection.h"
#include "support/ScopedEnvironment.h"

#include <QByteArray>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace qv;

namespace {

bool waitUntil(const std::function<bool()>& done, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// An X server of the test's own on a display number nobody holds, listening on TCP too, and
// reached only with a cookie of the test's (TCP would otherwise let any host of the network in).
class OwnTcpXServer {
public:
    // "" or what went wrong; `args` go to the server. Points XAUTHORITY at the cookie for this
    // process, until the server object goes.
    QString Start(const QStringList& args = {}) {
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QString authority = m_dir.filePath(QStringLiteral("Xauthority"));
        QFile file(authority);
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write ") + authority;
        // One entry for any address and any display number (family 0xffff, empty address and
        // number), as the X server and libXau read it.
        QByteArray cookie(16, '\0');
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(cookie.data()), 4);
        QDataStream out(&file);
        out.setByteOrder(QDataStream::BigEndian);
        out << quint16(0xffff) << quint16(0) << quint16(0);
        out << quint16(18);
        out.writeRawData("MIT-MAGIC-COOKIE-1", 18);
        out << quint16(cookie.size());
        out.writeRawData(cookie.constData(), int(cookie.size()));
        file.close();
        m_authority.emplace("XAUTHORITY", QFile::encodeName(authority));
        for (int number = 300; number < 400; ++number) {
            if (taken(number))
                continue;
            m_server.setProcessChannelMode(QProcess::SeparateChannels);
            m_server.start(QStringLiteral("Xvfb"),
                           QStringList{QStringLiteral(":%1").arg(number), QStringLiteral("-displayfd"),
                                       QStringLiteral("1"), QStringLiteral("-listen"), QStringLiteral("tcp"),
                                       QStringLiteral("-auth"), authority, QStringLiteral("-screen"),
                                       QStringLiteral("0"), QStringLiteral("640x480x24")} +
                               args);
            if (!m_server.waitForStarted(10000))
                return QStringLiteral("Xvfb is missing (dev.sh installs it)");
            // Its number, written once it listens; nothing when it could not take the number
            // (another server took it meanwhile, its TCP port is in use).
            QByteArray written;
            while (!written.endsWith('\n') && m_server.waitForReadyRead(20000))
                written += m_server.readAllStandardOutput();
            if (written.trimmed().toInt() == number) {
                m_number = number;
                return {};
            }
            m_server.kill();
            m_server.waitForFinished(5000);
        }
        return QStringLiteral("no display number free");
    }
    int Number() const { return m_number; }
    // Ends the server and waits for it: its clients lose their display.
    bool End() {
        if (m_server.state() == QProcess::NotRunning)
            return true;
        m_server.terminate();
        return m_server.waitForFinished(10000);
    }
    ~OwnTcpXServer() {
        if (!End()) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

private:
    // Whether another server holds the number: its lock file, its socket file, or its abstract
    // socket (a server started without a lock file has only that one left).
    static bool taken(int number) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
            QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            return true;
        QFile sockets(QStringLiteral("/proc/net/unix"));
        return !sockets.open(QIODevice::ReadOnly) ||
               sockets.readAll().contains(QStringLiteral("@/tmp/.X11-unix/X%1\n").arg(number).toLatin1());
    }

    std::optional<qv::test::ScopedEnvironment> m_authority;
    QTemporaryDir m_dir;
    QProcess m_server;
    int m_number = -1;
};

struct SpellingCase {
    const char* name;
    const char* display; // %1: the display number
    const char* off;     // a kind of listener the server does not open, nullptr: none
};

class XDisplayConnection : public ::testing::TestWithParam<SpellingCase> {};

// Held while the process is connected, whether through the server's local socket or TCP, and
// gone with the server: a process whose X server ended has no display any more.
TEST_P(XDisplayConnection, IsHeldWhileConnectedAndGoneWithTheServer) {
    OwnTcpXServer server;
    const char* off = GetParam().off;
    ASSERT_EQ(server.Start(off ? QStringList{QStringLiteral("-nolisten"), QString::fromLatin1(off)} : QStringList())
                  .toStdString(),
              "");
    ASSERT_FALSE(platform::ConnectedToADisplay(::getpid())) << "this test process holds a display already";

    const QByteArray display = QString::fromLatin1(GetParam().display).arg(server.Number()).toLatin1();
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c)) << "cannot connect to " << display.constData();
    EXPECT_TRUE(platform::ConnectedToADisplay(::getpid())) << display.constData();

    ASSERT_TRUE(server.End());
    EXPECT_TRUE(waitUntil([] { return !platform::ConnectedToADisplay(::getpid()); }, 5000))
        << "still taken as connected to " << display.constData() << " after its server ended";
    xcb_disconnect(c);
}

INSTANTIATE_TEST_SUITE_P(Spellings, XDisplayConnection,
                         // Without its abstract socket ("local") the server is reached through
                         // its socket file.
                         ::testing::Values(SpellingCase{"AbstractSocket", ":%1", nullptr},
                                           SpellingCase{"SocketFile", "unix:%1.0", "local"},
                                           SpellingCase{"TcpByName", "localhost:%1", nullptr},
                                           SpellingCase{"TcpByAddress", "127.0.0.1:%1.0", nullptr}),
                         [](const ::testing::TestParamInfo<SpellingCase>& info) {
                             return std::string(info.param.name);
                         });

// A process in a network namespace of its own (started without network: `unshare -n`, a
// sandbox) reaches an X server through its socket file all the same, though none of its
// sockets, nor the server's end of its connection (made in the connecting process's
// namespace), is among those the kernel lists for this one: it holds a display, as an office
// so started on another screen may hold the user's unsaved text there. So does a process with
// a socket whose peer lies in another namespace (a datagram socket connected to one bound
// there), whose kind cannot be read either.
enum class Elsewhere { TheProcess, ItsPeer };
struct NamespaceCase {
    const char* name;
    Elsewhere elsewhere;
};

class InAnotherNetworkNamespace : public ::testing::TestWithParam<NamespaceCase> {};

TEST_P(InAnotherNetworkNamespace, APeerThatCannotBeReadCountsAsADisplay) {
    if (::getuid() != 0)
        GTEST_SKIP() << "a network namespace is made as root";
    OwnTcpXServer server;
    ASSERT_EQ(server.Start().toStdString(), "");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const bool peer = GetParam().elsewhere == Elsewhere::ItsPeer;
    const QString bound = folder.filePath(QStringLiteral("bound"));
    // The process in a namespace of its own: connected to the X server's socket file, or
    // holding a datagram socket bound in the folder.
    QProcess other;
    other.start(QStringLiteral("unshare"),
                {QStringLiteral("-n"), QStringLiteral("perl"), QStringLiteral("-MIO::Socket::UNIX"),
                 QStringLiteral("-e"),
                 QStringLiteral("$| = 1; my $s = ($ARGV[0] eq 'peer' ? IO::Socket::UNIX->new(Type => SOCK_DGRAM, "
                                "Local => $ARGV[1]) : IO::Socket::UNIX->new(Peer => $ARGV[1])) or die $!; "
                                "print \"ready\\n\"; sleep 60"),
                 peer ? QStringLiteral("peer") : QStringLiteral("process"),
                 peer ? bound : QStringLiteral("/tmp/.X11-unix/X%1").arg(server.Number())});
    ASSERT_TRUE(other.waitForStarted(10000)) << "unshare is missing";
    ASSERT_TRUE(other.waitForReadyRead(10000)) << other.readAllStandardError().toStdString();

    if (!peer) {
        EXPECT_TRUE(platform::ConnectedToADisplay(pid_t(other.processId())));
    } else {
        ASSERT_FALSE(platform::ConnectedToADisplay(::getpid())) << "this test process holds a display already";
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(bound);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_TRUE(platform::ConnectedToADisplay(::getpid()));
        ::close(fd);
    }
    other.kill();
    other.waitForFinished(5000);
}

INSTANTIATE_TEST_SUITE_P(Namespaces, InAnotherNetworkNamespace,
                         ::testing::Values(NamespaceCase{"TheProcess", Elsewhere::TheProcess},
                                           NamespaceCase{"ItsPeer", Elsewhere::ItsPeer}),
                         [](const ::testing::TestParamInfo<NamespaceCase>& info) {
                             return std::string(info.param.name);
                         });

struct WaylandCase {
    const char* name;
    const char* named; // the WAYLAND_DISPLAY the process is started with
    bool display;
};

class WaylandConnection : public ::testing::TestWithParam<WaylandCase> {};

// A process connected to the compositor's socket its environment names holds a display; one
// connected to another local socket does not.
TEST_P(WaylandConnection, IsTheSocketTheEnvironmentNames) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // Bound where it is named (Qt binds a listener with access options elsewhere and moves
    // it, and the kernel keeps the first name); the folder is the test's own.
    QLocalServer compositor;
    ASSERT_TRUE(compositor.listen(runtime.filePath(QStringLiteral("wayland-7"))))
        << compositor.errorString().toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(GetParam().named));
    QProcess client;
    client.setProcessEnvironment(env);
    client.start(QStringLiteral("perl"),
                 {QStringLiteral("-MIO::Socket::UNIX"), QStringLiteral("-e"),
                  QStringLiteral("$| = 1; my $s = IO::Socket::UNIX->new(Peer => $ARGV[0]) or die $!; "
                                 "print \"ready\\n\"; sleep 60"),
                  compositor.fullServerName()});
    ASSERT_TRUE(client.waitForStarted(10000)) << "perl is missing";
    ASSERT_TRUE(compositor.waitForNewConnection(10000)) << "the process did not connect";
    ASSERT_TRUE(client.waitForReadyRead(10000));

    EXPECT_EQ(platform::ConnectedToADisplay(pid_t(client.processId())), GetParam().display);
    client.kill();
    client.waitForFinished(5000);
}

INSTANTIATE_TEST_SUITE_P(Sockets, WaylandConnection,
                         ::testing::Values(WaylandCase{"Named", "wayland-7", true},
                                           WaylandCase{"AnotherOne", "wayland-8", false}),
                         [](const ::testing::TestParamInfo<WaylandCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
