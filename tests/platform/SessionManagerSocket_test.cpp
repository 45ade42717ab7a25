// The session manager's socket as the program hands it to libICE: only a socket file of the
// user's with a listener of the user's, whatever form the entry of SESSION_MANAGER takes; and,
// once checked, that very file, also when its name leads to another listener by the time
// libICE connects.
#include "platform/SessionManagerSocket.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <thread>
#include <sys/un.h>
#include <unistd.h>

using qv::platform::SessionManagerSocket;

namespace {

sockaddr_un addressOf(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

// A socket bound at `path`, listening or not; -1 when it could not be made.
int bound(const QByteArray& path, bool listens) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (listens && ::listen(fd, 8) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A listener of the user's that greets every connection with its name, as a libICE manager
// greets with its byte order, from a thread of its own.
class Greeter {
public:
    Greeter(const QByteArray& path, char name) : m_fd(bound(path, true)) {
        if (m_fd < 0)
            return;
        m_thread = std::thread([this, name] {
            for (;;) {
                const int taken = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (taken < 0 && errno == EINTR)
                    continue;
                if (taken < 0)
                    return;
                [[maybe_unused]] const ssize_t written = ::write(taken, &name, 1);
                ::close(taken);
            }
        });
    }
    ~Greeter() { End(); }
    bool Listens() const { return m_fd >= 0; }
    // It stops listening and its socket closes; its file stays.
    void End() {
        if (m_fd < 0)
            return;
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
    std::thread m_thread;
};

// The name of the listener that takes a connection to the file named in a one-entry list
// ("transport/host:path"); 0 when none does.
char answerAt(const QByteArray& list) {
    const sockaddr_un address = addressOf(list.mid(list.indexOf(':') + 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    char name = 0;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (!connected || ::read(fd, &name, 1) != 1)
        name = 0;
    ::close(fd);
    return name;
}

class SessionManagerSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        manager = std::make_unique<Greeter>(file("sm"), 'A');
        ASSERT_TRUE(manager->Listens());
        const int left = bound(file("gone"), false);
        ASSERT_GE(left, 0);
        ::close(left);
        ASSERT_EQ(::symlink(file("sm").constData(), file("link").constData()), 0);
        QFile plain(QString::fromLocal8Bit(file("plain")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    QByteArray file(const char* name) const { return QFile::encodeName(folder.path()) + '/' + name; }

    QTemporaryDir folder;
    // The user's session manager, on "sm".
    std::unique_ptr<Greeter> manager;
};

TEST_F(SessionManagerSocketTest, AnEntryIsTakenOnlyForASocketFileOfTheUsersWithItsListener) {
    const struct {
        const char* name;
        const char* list; // %1: the test's folder, in which "sm" is the user's listener
        const char* refusal; // nullptr: taken, and it leads to "sm"
    } cases[] = {
        {"an abstract name stands for its file", "local/h:@%1/sm", nullptr},
        {"a file on the local transport", "local/h:%1/sm", nullptr},
        {"a file on the unix transport", "unix/h:%1/sm", nullptr},
        {"the next entry after one nobody listens on", "local/h:@%1/gone,unix/h:%1/gone,unix/h:%1/sm", nullptr},
        {"a link to the user's socket", "local/h:%1/link", "不是会话管理器的套接字文件"},
        {"a file that is no socket", "unix/h:%1/plain", "不是会话管理器的套接字文件"},
        {"a socket nobody listens on", "local/h:@%1/gone", "上没有会话管理器在等待"},
        {"a path relative to the program's folder", "local/h:@sm/x", "不是会话管理器的套接字文件"},
        {"another transport only", "tcp/h:6000", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray list = QByteArray(c.list).replace("%1", QFile::encodeName(folder.path()));
        const SessionManagerSocket socket(list);
        EXPECT_FALSE(socket.otherAccount());
        if (!c.refusal) {
            ASSERT_FALSE(socket.address().isEmpty()) << socket.refusal().toStdString();
            EXPECT_FALSE(socket.address().contains(',')) << socket.address().toStdString();
            // libICE's local transport would try an abstract name first.
            EXPECT_TRUE(socket.address().startsWith("unix/h:")) << socket.address().toStdString();
            EXPECT_EQ(answerAt(socket.address()), 'A') << socket.address().toStdString();
        } else {
            EXPECT_TRUE(socket.address().isEmpty()) << socket.address().toStdString();
            EXPECT_TRUE(socket.refusal().contains(QString::fromUtf8(c.refusal)))
                << socket.refusal().toStdString();
        }
    }
}

// The manager ends between the check and the connection, and another listener takes its file's
// name: what the program connects to is still the file it checked (now nobody's), never the
// new one.
TEST_F(SessionManagerSocketTest, TheCheckedFileIsTheOneReachedWhenItsNameIsTakenMeanwhile) {
    const SessionManagerSocket socket("local/h:@" + file("sm"));
    ASSERT_FALSE(socket.address().isEmpty()) << socket.refusal().toStdString();
    manager->End();
    ASSERT_EQ(::unlink(file("sm").constData()), 0);
    Greeter after(file("sm"), 'B');
    ASSERT_TRUE(after.Listens());
    ASSERT_EQ(answerAt("unix/h:" + file("sm")), 'B') << "the new listener does not hold the name";
    EXPECT_EQ(answerAt(socket.address()), 0) << "the checked file's name led to another listener";
}

} // namespace
