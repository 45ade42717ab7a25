// The desktop's logout as the user meets it, on an X server of the test's own with a session
// manager of the test's own (XSMP; the test plays the manager): "save yourself" for a
// shutdown with the user allowed to be asked, then "die", after which the desktop's X server
// goes away. And the display's end without a logout: what the next start restores (the
// drawing open last, the icon bar's place) was kept as it changed.
//
// The program used to answer "save yourself" at once without asking about the unsaved
// drawing, and to outlive "die" (its icon bar refused the close that Qt's quit asked for):
// a real logout then ended the X server under it and the drawing was gone.
#include "LeavingProgram.h"
#include "OwnXServer.h"
#include "SessionManager.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <set>

using namespace qv::e2e;

namespace {

// The X server of this test process, started by main; a case that ends it starts the next.
QProcess* xServer = nullptr;

class DesktopLogout : public LeavingProgram {
protected:
    void SetUp() override {
        ASSERT_TRUE(manager.ok()) << manager.error().toStdString();
        LeavingProgram::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WaitUntil([&] { return manager.clients() == 1; }, 20000))
            << "the program did not join the session: " << events();
    }
    QProcessEnvironment programEnvironment() override {
        QProcessEnvironment env = LeavingProgram::programEnvironment();
        env.insert(QStringLiteral("SESSION_MANAGER"), QString::fromLatin1(manager.address()));
        env.insert(QStringLiteral("ICEAUTHORITY"), manager.iceAuthority());
        return env;
    }

    bool said(const QString& event) const { return manager.events().contains(event); }
    std::string events() const { return manager.events().join(QStringLiteral(" ")).toStdString(); }

    // Whether the program has done what it does for every message the manager sent it so far
    // and for what the X server told it: it answers a checkpoint the manager sends after them
    // (it reads them in order, and answers each from its event loop in turn), and then the
    // desktop's pings. False when it does not answer (it ended, or it hangs).
    bool programCaughtUp() {
        const qsizetype done = manager.events().count(QStringLiteral("save-done"));
        manager.checkpoint();
        return WaitUntil([&] { return manager.events().count(QStringLiteral("save-done")) > done; }, 20000) &&
               x.caughtUp(host);
    }

    // The session's end reached the program ("die"): it ends with 0 within a few seconds.
    void expectTheEndAtDie() {
        ASSERT_TRUE(WaitUntil([&] { return manager.diedSent(); }, 20000)) << "no die: " << events();
        ASSERT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished(10000))
            << "the program outlived the session: " << order().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }

    SessionManager manager;
};

TEST_F(DesktopLogout, ACleanProgramIsDoneAtOnceAndEndsWithZeroAtDie) {
    // The check every manager makes of a new client: done, nobody asked.
    manager.checkpoint();
    ASSERT_TRUE(WaitUntil([&] { return said(QStringLiteral("save-done")); }, 10000)) << events();
    manager.logout();
    ASSERT_NO_FATAL_FAILURE(expectTheEndAtDie());
    EXPECT_FALSE(said(QStringLiteral("interact-request"))) << "asked to talk to the user with nothing to ask: "
                                                           << events();
}

enum class Answer { Save, Discard, Cancel };

class UnsavedAtLogout : public DesktopLogout, public ::testing::WithParamInterface<Answer> {};

// The drawing changed, the logout: the program asks the session manager for its turn before
// it says it is done, and then asks the host's own question.
TEST_P(UnsavedAtLogout, TheHostsQuestionIsAskedAndItsAnswerDoesWhatItSays) {
    ASSERT_NO_FATAL_FAILURE(changeTheDrawing());
    const QString document = x.name(host).section(QStringLiteral("* - "), 0, 0);
    manager.logout();
    ASSERT_TRUE(WaitUntil([&] { return said(QStringLiteral("interact-request")); }, 10000))
        << "the program did not ask to talk to the user: " << events();
    EXPECT_FALSE(said(QStringLiteral("save-done"))) << "done before the user was asked: " << events();
    const xcb_window_t question = x.waitFor(document, 20000);
    ASSERT_NE(question, 0u) << "no save question: " << order().toStdString();
    ASSERT_NO_FATAL_FAILURE(waitForFocus(question));

    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("saved.qvd"));
    switch (GetParam()) {
    case Answer::Save:
        ASSERT_NO_FATAL_FAILURE(saveAs(question, saved));
        ASSERT_NO_FATAL_FAILURE(expectTheEndAtDie());
        EXPECT_TRUE(said(QStringLiteral("interact-done"))) << events();
        EXPECT_TRUE(QFileInfo::exists(saved)) << "the drawing was not saved";
        break;
    case Answer::Discard:
        // 不保存, the button after 保存.
        x.keys({kTab});
        Pause(300);
        x.keys({kSpace});
        // Die ends the program without a second question.
        ASSERT_NO_FATAL_FAILURE(expectTheEndAtDie());
        EXPECT_TRUE(said(QStringLiteral("interact-done"))) << events();
        break;
    case Answer::Cancel: {
        x.keys({kEscape});
        ASSERT_TRUE(WaitUntil([&] { return manager.cancelled(); }, 10000)) << "the logout went on: " << events();
        EXPECT_TRUE(WaitUntil([&] { return said(QStringLiteral("save-done")); }, 10000)) << events();
        // The program goes on as before, once it has heard that the logout is off: the
        // drawing still unsaved, its windows answering.
        const bool answered = programCaughtUp();
        ASSERT_EQ(program.state(), QProcess::Running) << "the program left with the drawing unsaved";
        EXPECT_TRUE(answered) << "the program did not answer: " << events();
        EXPECT_TRUE(x.name(host).contains(QStringLiteral("* - "))) << x.name(host).toStdString();
        EXPECT_TRUE(x.caughtUp(main)) << "the icon bar did not answer";
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, UnsavedAtLogout, ::testing::Values(Answer::Save, Answer::Discard, Answer::Cancel),
                         [](const ::testing::TestParamInfo<Answer>& info) {
                             switch (info.param) {
                             case Answer::Save: return "Save";
                             case Answer::Discard: return "Discard";
                             default: return "Cancel";
                             }
                         });

// Hot key 3 and the logout meet, in either order: one question about the drawing answers for
// both. Hot key 3 while the logout's question waited put the leave's own question over it,
// and 不保存 there told the session manager to cancel the logout while the program ended with
// 0: the user had answered once and the desktop stayed logged in. An answer that ends the
// program lets the logout go on; 取消 keeps the drawing open and cancels the logout, and the
// leave ends as its own 取消 does (the host stays, the icon bar has gone).
enum class First {
    // The logout's question waits, then hot key 3.
    Logout,
    // Hot key 3's question waits, then the logout.
    Leave,
    // Hot key 3's farewell counts down, then the logout: its question comes first.
    Farewell,
    // Not a leave, the same beside it: the host's close box asks, then the logout.
    CloseBox,
};
struct MeetingCase {
    const char* name;
    First first;
    Answer answer;
};
void PrintTo(const MeetingCase& c, std::ostream* out) { *out << c.name; }

class LeaveMeetsLogout : public DesktopLogout, public ::testing::WithParamInterface<MeetingCase> {
protected:
    // The host's questions on the screen: boxes captioned with the drawing's name.
    int questions(const QString& document) {
        int count = 0;
        for (xcb_window_t w : x.stacking())
            if (x.name(w) == document && !x.hasState(w, "_NET_WM_STATE_HIDDEN"))
                ++count;
        return count;
    }
    // The questions seen beside `first`, the one asked first, on the screen at once or one
    // after the other, until whatever could ask again has come: the farewell's countdown has
    // ended (the leave comes to the drawing then), and the program has done what it does for
    // what it was told before (the logout's messages came before the desktop's pings).
    std::set<xcb_window_t> questionsSeen(const QString& document, xcb_window_t first) {
        std::set<xcb_window_t> seen{first};
        const auto look = [&] {
            for (xcb_window_t w : x.stacking())
                if (x.name(w) == document)
                    seen.insert(w);
        };
        EXPECT_TRUE(WaitUntil(
            [&] {
                look();
                return x.find(kFarewell) == 0;
            },
            30000))
            << "the farewell stayed: " << order().toStdString();
        EXPECT_TRUE(x.caughtUp(host)) << "the program did not answer: " << order().toStdString();
        look();
        return seen;
    }
};

TEST_P(LeaveMeetsLogout, OneQuestionAnswersForBoth) {
    const MeetingCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(changeTheDrawing());
    const QString document = x.name(host).section(QStringLiteral("* - "), 0, 0);
    xcb_window_t question = 0;
    switch (c.first) {
    case First::Logout:
        manager.logout();
        question = x.waitFor(document, 20000);
        ASSERT_NE(question, 0u) << "no save question: " << order().toStdString();
        ASSERT_NO_FATAL_FAILURE(waitForFocus(question));
        hotKeyThree();
        // The farewell counts down and the icon bar goes: the leave has come to the drawing.
        ASSERT_TRUE(WaitUntil([&] { return x.find(kFarewell) != 0; }, 10000))
            << "no farewell: " << order().toStdString();
        ASSERT_TRUE(WaitUntil([&] { return x.find(kFarewell) == 0 && x.find(kMain) == 0; }, 20000))
            << order().toStdString();
        break;
    case First::Leave:
        question = leaveUntilTheSaveQuestion();
        ASSERT_NE(question, 0u) << "no save question: " << order().toStdString();
        ASSERT_NO_FATAL_FAILURE(waitForFocus(question));
        manager.logout();
        ASSERT_TRUE(WaitUntil([&] { return said(QStringLiteral("interact-request")); }, 10000))
            << "the program did not ask to talk to the user: " << events();
        break;
    case First::CloseBox:
        x.requestClose(host);
        question = x.waitFor(document, 20000);
        ASSERT_NE(question, 0u) << "closing the host asked nothing: " << order().toStdString();
        ASSERT_NO_FATAL_FAILURE(waitForFocus(question));
        manager.logout();
        ASSERT_TRUE(WaitUntil([&] { return said(QStringLiteral("interact-request")); }, 10000))
            << "the program did not ask to talk to the user: " << events();
        break;
    case First::Farewell:
        hotKeyThree();
        ASSERT_TRUE(WaitUntil([&] { return x.find(kFarewell) != 0; }, 10000))
            << "no farewell: " << order().toStdString();
        manager.logout();
        question = x.waitFor(document, 20000);
        ASSERT_NE(question, 0u) << "no save question: " << order().toStdString();
        break;
    }
    EXPECT_EQ(questionsSeen(document, question).size(), 1u) << order().toStdString();
    // Keys go to the question with the keyboard (the one on top, were there two).
    ASSERT_TRUE(WaitUntil([&] { return x.name(x.active()) == document; }, 10000))
        << "no question has the keyboard: " << order().toStdString();
    Pause(500);

    if (c.answer == Answer::Discard) {
        // 不保存: the program ends with 0 (by the leave, or at "die"), the logout goes on, and
        // nothing more is asked.
        x.keys({kTab});
        Pause(300);
        x.keys({kSpace});
        // The manager answers from the test's event loop: "die" first, then the end awaited.
        ASSERT_NO_FATAL_FAILURE(expectTheEndAtDie());
        EXPECT_FALSE(manager.cancelled()) << events();
        EXPECT_FALSE(said(QStringLiteral("interact-done-cancel"))) << events();
        return;
    }
    // 取消: the drawing stays open and unsaved, the logout is cancelled, nothing more is asked.
    x.keys({kEscape});
    ASSERT_TRUE(WaitUntil([&] { return manager.cancelled(); }, 10000)) << "the logout went on: " << events();
    ASSERT_TRUE(WaitUntil([&] { return said(QStringLiteral("save-done")); }, 10000)) << events();
    const bool answered = programCaughtUp();
    ASSERT_EQ(program.state(), QProcess::Running) << "the program left with the drawing unsaved";
    EXPECT_TRUE(answered) << "the program did not answer: " << events();
    EXPECT_EQ(questions(document), 0) << order().toStdString();
    EXPECT_TRUE(x.name(host).contains(QStringLiteral("* - "))) << x.name(host).toStdString();
    EXPECT_EQ(x.find(kMain), 0u) << "the leave did not go on: " << order().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Orders, LeaveMeetsLogout,
    ::testing::Values(MeetingCase{"HotKeyThreeAtTheLogoutsQuestion_Discard", First::Logout, Answer::Discard},
                      MeetingCase{"HotKeyThreeAtTheLogoutsQuestion_Cancel", First::Logout, Answer::Cancel},
                      MeetingCase{"LogoutAtTheLeavesQuestion_Discard", First::Leave, Answer::Discard},
                      MeetingCase{"LogoutAtTheLeavesQuestion_Cancel", First::Leave, Answer::Cancel},
                      MeetingCase{"LogoutDuringTheFarewell_Discard", First::Farewell, Answer::Discard},
                      MeetingCase{"LogoutDuringTheFarewell_Cancel", First::Farewell, Answer::Cancel},
                      MeetingCase{"LogoutAtTheCloseBoxsQuestion_Discard", First::CloseBox, Answer::Discard}),
    [](const ::testing::TestParamInfo<MeetingCase>& info) { return std::string(info.param.name); });

// No logout: the display ends under the program (Qt ends it with 1). The next start opens the
// drawing saved last and puts the icon bar where the user moved it.
class DisplayEnd : public LeavingProgram {};

TEST_F(DisplayEnd, WhatTheNextStartRestoresIsKeptAsItChanges) {
    // The icon bar moved by its title bar.
    const QRect frame = x.frame(main);
    const QRect before = x.geometry(main);
    const QPoint grip(frame.center().x(), frame.top() + (before.top() - frame.top()) / 2);
    x.drag(grip, grip - QPoint(300, 200));
    ASSERT_TRUE(WaitUntil([&] { return x.geometry(main).topLeft() != before.topLeft(); }, 5000))
        << "the icon bar did not move";
    const QRect moved = x.geometry(main);
    Pause(1500);

    // The drawing saved under a name: 保存 of a drawing never saved asks for one.
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("kept.qvd"));
    x.activate(host);
    ASSERT_NO_FATAL_FAILURE(waitForFocus(host));
    x.keys({kCtrl, 0x0073 /*s*/});
    ASSERT_NO_FATAL_FAILURE(nameTheFile(saved));
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(saved) && x.name(host).startsWith(QStringLiteral("kept")); },
                          20000))
        << x.name(host).toStdString();
    Pause(1000);

    ASSERT_TRUE(EndOwnXServer(xServer)) << "the X server did not end";
    ASSERT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished(30000));
    StopProgram(wm);

    // The next session.
    delete xServer;
    xServer = StartOwnXServer();
    ASSERT_NE(xServer, nullptr) << "no X server for the next start";
    x.reconnect();
    ASSERT_TRUE(x.ok());
    wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(WaitUntil([&] { return x.managed(); }, 10000));
    ASSERT_NO_FATAL_FAILURE(startProgram());
    host = waitForHost();
    ASSERT_NE(host, 0u);
    ASSERT_NO_FATAL_FAILURE(waitForHotKeys());
    EXPECT_TRUE(x.name(host).startsWith(QStringLiteral("kept"))) << "the next start opened " << x.name(host).toStdString();
    const QRect again = x.geometry(main);
    EXPECT_LE((again.topLeft() - moved.topLeft()).manhattanLength(), 2)
        << "the icon bar came back at " << again.x() << "," << again.y() << ", not at " << moved.x() << ","
        << moved.y();
}

} // namespace

int main(int argc, char** argv) {
    // The manager writes to a program that may have ended: a broken connection is an event.
    std::signal(SIGPIPE, SIG_IGN);
    return RunAllTestsOnOwnXServer(argc, argv, xServer);
}
