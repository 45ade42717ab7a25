// The session manager that SESSION_MANAGER leads to may be another account's: a listener of
// its own on the session's socket file, or on the abstract name of that path, which libICE
// tries first and which any account can take. Such a listener gets not one byte of the
// program's (neither the connection's set-up nor a cookie), and a session manager of the
// user's on the file is still followed. Where there is none of the user's, the user is told at
// once that a logout will not ask, by a notice that takes no keyboard.
//
// The program used to connect, set up ICE and register with whatever listened there before it
// asked whose the peer was.
#include "LeavingProgram.h"
#include "SessionManager.h"

#include "support/OtherAccountListener.h"

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace qv::e2e;
using qv::test::OtherAccountListener;

namespace {

const QString kNotFollowed = QStringLiteral("未能加入桌面的会话管理器：注销时不会询问是否保存图稿，请在注销前保存。");

enum class Taken { SocketFile, AbstractName };

class SessionManagerOwner : public LeavingProgram, public ::testing::WithParamInterface<Taken> {
protected:
    void SetUp() override {
        if (::getuid() != 0)
            GTEST_SKIP() << "a listener of another account is started as root";
        ASSERT_TRUE(folder.isValid());
        QByteArray file;
        if (GetParam() == Taken::SocketFile) {
            // A folder every account may put its socket in, as /tmp/.ICE-unix; no session
            // manager of the user's at all.
            ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 01777), 0);
            file = QFile::encodeName(folder.filePath(QStringLiteral("session")));
            other = std::make_unique<OtherAccountListener>(file, true);
        } else {
            manager = std::make_unique<SessionManager>(SessionManager::FileOnly);
            ASSERT_TRUE(manager->ok()) << manager->error().toStdString();
            file = manager->socketFile();
            other = std::make_unique<OtherAccountListener>(file, true, OtherAccountListener::AbstractName);
        }
        ASSERT_TRUE(other->Ready()) << other->Errors().toStdString();
        // As desktops list it: the abstract name, then the file.
        const QByteArray host = QSysInfo::machineHostName().toLatin1();
        address = "local/" + host + ":@" + file + ",unix/" + host + ':' + file;
        errorFile = folder.filePath(QStringLiteral("errors.txt"));
        LeavingProgram::SetUp();
    }
    QProcessEnvironment programEnvironment() override {
        QProcessEnvironment env = LeavingProgram::programEnvironment();
        env.insert(QStringLiteral("SESSION_MANAGER"), QString::fromLocal8Bit(address));
        if (manager)
            env.insert(QStringLiteral("ICEAUTHORITY"), manager->iceAuthority());
        return env;
    }
    QString errors() const {
        QFile f(errorFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    QTemporaryDir folder;
    std::unique_ptr<SessionManager> manager;
    std::unique_ptr<OtherAccountListener> other;
    QByteArray address;
};

TEST_P(SessionManagerOwner, AnotherAccountsListenerGetsNoByteOfTheProgram) {
    bool followed = false;
    if (!manager) {
        // No session manager of the user's: the program says why it follows none.
        EXPECT_TRUE(WaitUntil([&] { return errors().contains(QStringLiteral("会话管理器不属于当前用户，不予理会")); },
                              20000))
            << "the program did not say why it follows no session manager: " << errors().toStdString();
        const xcb_window_t notice = x.waitFor(kNotFollowed, 20000);
        EXPECT_NE(notice, 0u) << "the user was not told that no session manager is followed";
        EXPECT_NE(x.active(), notice) << "the notice took the keyboard";
    } else {
        // The user's own, on its file.
        followed = WaitUntil([&] { return manager->clients() == 1; }, 20000);
        EXPECT_TRUE(followed) << "the program did not join the user's own session manager: "
                              << errors().toStdString();
    }
    EXPECT_EQ(other->Bytes(), 0) << "sent to another account's listener, which took " << other->Connections()
                                 << " connection(s)";
    EXPECT_TRUE(x.answersPing(main, 2000));
    if (!followed)
        return;
    // The user's own session manager is followed as any: a clean program ends at "die".
    manager->logout();
    ASSERT_TRUE(WaitUntil([&] { return manager->diedSent(); }, 20000))
        << manager->events().join(QStringLiteral(" ")).toStdString();
    ASSERT_TRUE(ended()) << "the program outlived the session";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Listeners, SessionManagerOwner, ::testing::Values(Taken::SocketFile, Taken::AbstractName),
                         [](const ::testing::TestParamInfo<Taken>& info) {
                             return info.param == Taken::SocketFile ? "OnTheSocketFile" : "OnTheAbstractName";
                         });

} // namespace
