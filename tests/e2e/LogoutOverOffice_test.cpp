// The desktop's logout right after the program put the user's office in front: an unsaved
// drawing, 关联Excel数据 with no office running (the office starts and its start centre comes
// in front of every window of the program with the keyboard), and a logout about a second
// later, with nobody at the keys. The host's question "保存对文档的更改吗？" lay under the start
// centre without the keyboard: the program took the question's window getting the keyboard for
// the window manager handing it back while the office settles, and gave the keyboard to the
// office again. The user saw only the office, and a logout that waits on a question nobody
// sees is one the user forces, losing the drawing.
//
// The program's binary, the real office with its windows, openbox on Xvfb and the test as the
// desktop's session manager (XSMP); the stacking and the keyboard's window are read from the
// X server, and the question is answered by keys typed as a user types them.
#include "ProgramWithOffice.h"
#include "SessionManager.h"

#include <QCoreApplication>
#include <csignal>
#include <gtest/gtest.h>

using namespace qv::e2e;

namespace {

class LogoutOverOffice : public ProgramWithOffice {
protected:
    void SetUp() override {
        ASSERT_TRUE(manager.ok()) << manager.error().toStdString();
        ProgramWithOffice::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WaitUntil([&] { return manager.clients() >= 1; }, 20000))
            << "the program did not join the session: " << events();
    }
    QProcessEnvironment programEnvironment() override {
        QProcessEnvironment env = ProgramWithOffice::programEnvironment();
        env.insert(QStringLiteral("SESSION_MANAGER"), QString::fromLatin1(manager.address()));
        env.insert(QStringLiteral("ICEAUTHORITY"), manager.iceAuthority());
        return env;
    }

    // 关联Excel数据 with no office running, and a second for the user to see the start centre
    // it put in front.
    void startCentreInFront(xcb_window_t& centre) {
        ASSERT_NE(openDataSource(), 0u) << "no data-source dialog: " << order().toStdString();
        centre = waitForOfficeWindow(120000);
        ASSERT_NE(centre, 0u) << "关联Excel数据 showed no office window: " << order().toStdString();
        ASSERT_TRUE(WaitUntil([&] { return inFront(centre); }, 10000))
            << "the start centre is not in front: " << seen();
        Pause(1000);
    }
    std::string events() const { return manager.events().join(QStringLiteral(" ")).toStdString(); }
    std::string seen() { return (order() + QStringLiteral("; active: ") + x.name(x.active())).toStdString(); }

    SessionManager manager;
};

TEST_F(LogoutOverOffice, TheHostsQuestionComesInFrontOfTheStartCentreWithTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(changeTheDrawing());
    const QString document = x.name(host).section(QStringLiteral("* - "), 0, 0);
    xcb_window_t centre = 0;
    ASSERT_NO_FATAL_FAILURE(startCentreInFront(centre));

    manager.logout();
    const xcb_window_t question = x.waitFor(document, 20000);
    ASSERT_NE(question, 0u) << "no save question: " << seen() << "; " << events();
    // The question and the drawing it asks about lie over the start centre, the question has
    // the keyboard, and it stays so: the office does not take it back.
    const auto inFrontOfTheOffice = [&] {
        return x.active() == question && level(question) > level(centre) && level(host) > level(centre);
    };
    EXPECT_TRUE(WaitUntil(inFrontOfTheOffice, 10000)) << seen();
    // Once the program has done what it does for the question's coming in front, and the
    // window manager what the program asked of it meanwhile.
    EXPECT_TRUE(x.caughtUp(question)) << "the program did not answer: " << seen();
    EXPECT_TRUE(inFrontOfTheOffice()) << seen();
    SaveShot(x, QStringLiteral("logout-over-office"));

    // Typed keys answer it: 不保存, the button after 保存. The logout goes on, and "die" ends
    // the program with 0.
    x.keys({kTab});
    Pause(300);
    x.keys({kSpace});
    ASSERT_TRUE(WaitUntil([&] { return manager.diedSent(); }, 20000))
        << "the logout did not go on: " << events();
    EXPECT_TRUE(manager.events().contains(QStringLiteral("interact-done"))) << events();
    EXPECT_FALSE(manager.events().contains(QStringLiteral("interact-done-cancel"))) << events();
    ASSERT_TRUE(ended()) << "the program outlived the session: " << order().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// The logout with nothing unsaved while the start centre lies in front: nothing is asked, and
// the program ends with the session. Nothing let the start centre down on that road: it stayed
// in the window manager's top layer after the program had ended, over every window of the
// user's. A window the program lifted goes back among the others on every road out.
TEST_F(LogoutOverOffice, WithNothingToSaveTheStartCentreLeavesTheTopLayerWithTheProgram) {
    xcb_window_t centre = 0;
    ASSERT_NO_FATAL_FAILURE(startCentreInFront(centre));

    manager.logout();
    ASSERT_TRUE(WaitUntil([&] { return manager.diedSent(); }, 20000))
        << "the logout did not go on: " << events();
    ASSERT_TRUE(ended()) << "the program outlived the session: " << order().toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(x.hasState(centre, "_NET_WM_STATE_ABOVE"))
        << "the start centre stayed in the top layer after the program had ended: " << seen();
}

} // namespace

int main(int argc, char** argv) {
    // The manager writes to programs that may have ended: a broken connection is an event.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
