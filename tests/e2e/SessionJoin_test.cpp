// The program started in a session of Xfce's session manager (xfce4-session, nobody's here),
// as a user meets it: the manager lets the program in with the cookie it filed for its
// listener, and at the logout with an unsaved drawing the host's question comes with the
// keyboard and 保存 writes the drawing. A manager whose cookie in the user's ICE authority file
// does not match (a file left from another session) refuses the program: the user is told at
// once, by a notice that takes no keyboard, that a logout will not ask.
//
// The program used to connect by its held socket file's own name (/proc/self/fd/<n>), under
// which no manager files a cookie: every real manager refused it, the refusal went to the
// error output alone, and a logout then ended the program with the drawing unsaved.
#include "LeavingProgram.h"
#include "XfceSession.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <X11/ICE/ICElib.h>
#include <X11/ICE/ICEutil.h>

#include <cstdio>
#include <cstdlib>

using namespace qv::e2e;

namespace {

const QString kNotFollowed = QStringLiteral("未能加入桌面的会话管理器：注销时不会询问是否保存图稿，请在注销前保存。");

// Every cookie of the ICE authority file at `path` replaced by another of the same length, the
// ids kept: what the manager asks for is no longer there. False when the file held none.
bool replaceCookies(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    FILE* in = std::fopen(name.constData(), "rb");
    if (!in)
        return false;
    QList<IceAuthFileEntry*> entries;
    while (IceAuthFileEntry* entry = IceReadAuthFileEntry(in))
        entries << entry;
    std::fclose(in);
    FILE* out = std::fopen(name.constData(), "wb");
    bool written = out != nullptr && !entries.isEmpty();
    for (IceAuthFileEntry* entry : entries) {
        char* other = IceGenerateMagicCookie(entry->auth_data_length);
        std::free(entry->auth_data);
        entry->auth_data = other;
        written = written && IceWriteAuthFileEntry(out, entry);
        IceFreeAuthFileEntry(entry);
    }
    return (out ? std::fclose(out) == 0 : false) && written;
}

enum class Manager {
    // xfce4-session with the cookies it filed.
    Xfce,
    // xfce4-session, its cookies in the file replaced by others.
    XfceCookieNotMatching,
};

class SessionJoin : public LeavingProgram, public ::testing::WithParamInterface<Manager> {
protected:
    void SetUp() override {
        ASSERT_EQ(session.Start(copy.Environment()).toStdString(), "");
        if (GetParam() == Manager::XfceCookieNotMatching) {
            ASSERT_TRUE(replaceCookies(session.IceAuthority())) << session.IceAuthority().toStdString();
        }
        errorFile = folder.filePath(QStringLiteral("errors.txt"));
        LeavingProgram::SetUp();
    }
    QProcessEnvironment programEnvironment() override { return session.ForPrograms(LeavingProgram::programEnvironment()); }

    QString errors() const {
        QFile f(errorFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    QTemporaryDir folder;
    XfceSession session;
};

TEST_P(SessionJoin, TheLogoutAsksAboutTheDrawingOrTheUserIsToldAtTheStart) {
    if (GetParam() == Manager::XfceCookieNotMatching) {
        // Told at once, while the user can still save; the keyboard stays where it was.
        const xcb_window_t notice = x.waitFor(kNotFollowed, 20000);
        ASSERT_NE(notice, 0u) << "the user was not told that the session manager refused the program: "
                              << errors().toStdString();
        // Once the program has done what it does for its notice shown, and the window manager
        // what it was asked.
        EXPECT_TRUE(x.caughtUp(main)) << "the program did not answer";
        EXPECT_NE(x.active(), notice) << "the notice took the keyboard";
        EXPECT_TRUE(errors().contains(QStringLiteral("未能连接会话管理器"))) << errors().toStdString();
        return;
    }
    ASSERT_TRUE(WaitUntil([&] { return session.HasClient(program.processId()); }, 20000))
        << "the program did not join the session: " << errors().toStdString();
    // Once the program has done what it does for the manager's answer (it names its process to
    // the manager as it follows the session), and for what the X server told it.
    EXPECT_TRUE(x.caughtUp(main)) << "the program did not answer";
    EXPECT_EQ(x.find(kNotFollowed), 0u) << "told of a session manager that let the program in";

    ASSERT_NO_FATAL_FAILURE(changeTheDrawing());
    const QString document = x.name(host).section(QStringLiteral("* - "), 0, 0);
    ASSERT_TRUE(session.Logout()) << "xfce4-session-logout failed";
    const xcb_window_t question = x.waitFor(document, 20000);
    ASSERT_NE(question, 0u) << "the logout asked nothing: " << order().toStdString() << "; " << errors().toStdString();
    const QString saved = folder.filePath(QStringLiteral("saved.qvd"));
    // 保存 (the question's default) by Enter once the question has the keyboard, then a name.
    ASSERT_NO_FATAL_FAILURE(saveAs(question, saved));
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo::exists(saved); }, 20000)) << "the drawing was not saved";
    // The logout goes on: "die" ends the program with 0, and the session ends.
    ASSERT_TRUE(ended()) << "the program outlived the session: " << order().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(session.Ended(20000)) << "xfce4-session did not end the session";
}

INSTANTIATE_TEST_SUITE_P(Managers, SessionJoin, ::testing::Values(Manager::Xfce, Manager::XfceCookieNotMatching),
                         [](const ::testing::TestParamInfo<Manager>& info) {
                             return info.param == Manager::Xfce ? "Xfce4Session" : "Xfce4SessionCookieNotMatching";
                         });

} // namespace
