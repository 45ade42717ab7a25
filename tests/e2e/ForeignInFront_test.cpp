// Another program's window put in front for the user (the office's start centre) under a
// real window manager (openbox on Xvfb), with this test process as the program: its dialog
// is a window of its own, and the office's window and another program's are made by the
// test as those programs' (they name other processes in _NET_WM_PID). The test chooses when
// the program reads what the X server tells it: while `busy` runs the desktop's side on
// another thread, the program's event loop stands still, as when the program is in a long
// call right after it put the office in front. Input is real (XTest); the active window and
// the stacking are read from the X server.
#include "XDisplay.h"

#include "platform/ForeignInFront.h"

#include <QApplication>
#include <QProcess>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace qv::e2e;

namespace {

// What the program knew of the keyboard when the user or the window manager acted.
enum class Before {
    // The window manager gave the office's window the keyboard as it took it, before the
    // program put it in front.
    OfficeHadTheKeyboard,
    // The program's dialog had it; the program saw the office take it.
    ProgramSawTheOfficeTakeIt,
    // The program's dialog had it; the program was busy while the office took it.
    ProgramWasBusy,
};

class ForeignInFront : public ::testing::TestWithParam<Before> {
protected:
    void SetUp() override {
        ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "run under xvfb-run";
        ASSERT_TRUE(x.ok());
        // The program's dialog is up before the window manager, which takes it as it starts
        // (a window mapped while it starts may be missed).
        dialog.setWindowTitle(QStringLiteral("Excel/Wps文件选择"));
        dialog.setGeometry(300, 200, 320, 240);
        dialog.show();
        wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(wm.waitForStarted(10000)) << "openbox is missing (dev.sh installs it)";
        ASSERT_TRUE(WaitUntil([&] { return level(mine()) >= 0; }, 10000)) << order();
        // The two other programs: processes that only hold their numbers.
        for (QProcess* p : {&officeProcess, &otherProcess}) {
            p->start(QStringLiteral("sleep"), {QStringLiteral("600")});
            ASSERT_TRUE(p->waitForStarted(10000));
        }
        // The office shows its start centre over most of the screen.
        office = x.openWindow(QStringLiteral("LibreOffice"), QRect(40, 30, 1200, 680),
                              uint32_t(officeProcess.processId()));
        ASSERT_TRUE(WaitUntil([&] { return level(office) >= 0; }, 10000)) << order();
        Pause(300);
    }
    void TearDown() override {
        dialog.hide();
        for (xcb_window_t w : {openDialog, office, other})
            if (w)
                x.closeWindow(w);
        for (QProcess* p : {&officeProcess, &otherProcess, &wm}) {
            p->kill();
            p->waitForFinished(5000);
        }
    }

    xcb_window_t mine() { return xcb_window_t(dialog.winId()); }
    qsizetype level(xcb_window_t w) {
        const std::vector<xcb_window_t> all = x.stacking();
        const auto at = std::find(all.begin(), all.end(), w);
        return at == all.end() ? -1 : at - all.begin();
    }
    bool above(xcb_window_t w) { return x.hasState(w, "_NET_WM_STATE_ABOVE"); }
    bool inFront(xcb_window_t w) { return above(w) && x.active() == w && level(w) > level(mine()); }
    std::string order() {
        return (x.stackingNames().join(QStringLiteral(" < ")) + QStringLiteral("; active: ") + x.name(x.active()))
            .toStdString();
    }

    // The office put in front, with the keyboard where `before` says.
    void putTheOfficeInFront(Before before) {
        const xcb_window_t first = before == Before::OfficeHadTheKeyboard ? office : mine();
        x.activate(first);
        ASSERT_TRUE(WaitUntil([&] { return x.active() == first; }, 10000)) << order();
        Pause(300);
        qv::platform::PutInFrontForUser(office);
        if (before == Before::ProgramSawTheOfficeTakeIt) {
            ASSERT_TRUE(WaitUntil([&] { return inFront(office); }, 10000)) << order();
            Pause(300);
        }
    }
    // Runs the desktop's side while the program reads nothing, by default once the office
    // lies in front; whether it got through.
    bool busy(const std::function<bool()>& desktop, bool onceTheOfficeIsInFront = true) {
        bool done = false;
        std::thread side([&] {
            done = (!onceTheOfficeIsInFront || WaitUntil([&] { return inFront(office); }, 10000)) && desktop();
        });
        side.join();
        return done;
    }
    // The office in front with the keyboard, then its Open dialog opened there (Ctrl+O),
    // which comes in front with the keyboard too.
    void openTheOfficesDialog() {
        ASSERT_NO_FATAL_FAILURE(putTheOfficeInFront(Before::ProgramSawTheOfficeTakeIt));
        openDialog = x.openWindow(QStringLiteral("Open"), QRect(300, 150, 600, 400),
                                  uint32_t(officeProcess.processId()));
        ASSERT_TRUE(WaitUntil([&] { return inFront(openDialog) && level(openDialog) > level(office); }, 10000))
            << order();
        Pause(300);
    }

    // `w` has the keyboard and lies over the office, which has left the top layer, and it
    // stays so once the program has answered what the X server told it meanwhile.
    void expectOverTheOffice(xcb_window_t w) {
        const auto over = [&] { return x.active() == w && level(w) > level(office) && !above(office); };
        EXPECT_TRUE(WaitUntil(over, 5000)) << order();
        EXPECT_TRUE(x.caughtUp(mine())) << "the program did not answer: " << order();
        EXPECT_TRUE(over()) << order();
    }

    static XDisplay& display() {
        static XDisplay d;
        return d;
    }
    XDisplay& x = display();
    QProcess wm, officeProcess, otherProcess;
    QWidget dialog;
    xcb_window_t office = 0;
    xcb_window_t other = 0;
    // The office's Open dialog, when it opens one.
    xcb_window_t openDialog = 0;
};

std::string Name(Before before) {
    switch (before) {
    case Before::OfficeHadTheKeyboard:
        return "TheOfficeHadTheKeyboard";
    case Before::ProgramSawTheOfficeTakeIt:
        return "TheProgramSawTheOfficeTakeIt";
    case Before::ProgramWasBusy:
        return "TheProgramWasBusy";
    }
    return {};
}
void PrintTo(Before before, std::ostream* out) { *out << Name(before); }
std::string CaseName(const ::testing::TestParamInfo<Before>& info) { return Name(info.param); }
const auto kEveryBefore =
    ::testing::Values(Before::OfficeHadTheKeyboard, Before::ProgramSawTheOfficeTakeIt, Before::ProgramWasBusy);

// Right after the office took the keyboard, the window manager hands it back to the
// program's dialog, with nobody pressing anything: the office takes it again, and stays in
// front. The user then turns back to the dialog on a task bar, a moment later: that is
// honoured, and the office leaves the top layer.
using HandedBack = ForeignInFront;
TEST_P(HandedBack, TheOfficeTakesTheKeyboardAgainAndTheUsersTurnBackIsHonoured) {
    ASSERT_NO_FATAL_FAILURE(putTheOfficeInFront(GetParam()));
    ASSERT_TRUE(busy([&] {
        x.activate(mine());
        return WaitUntil([&] { return x.active() == mine(); }, 10000);
    })) << order();
    EXPECT_TRUE(WaitUntil([&] { return inFront(office); }, 5000)) << order();
    // And stays there once the program has answered the office's taking the keyboard again.
    EXPECT_TRUE(x.caughtUp(mine())) << "the program did not answer: " << order();
    EXPECT_TRUE(inFront(office)) << order();

    x.turnTo(mine());
    expectOverTheOffice(mine());
}
INSTANTIATE_TEST_SUITE_P(ForeignInFront, HandedBack, kEveryBefore, CaseName);

// A moment after the office came in front, the user turns back to the program's dialog on
// a task bar (while the program is busy, it sees the turn only afterwards): the dialog lies
// over the office with the keyboard, and the office has left the top layer, whether or not
// the program saw the office take the keyboard before.
using TurnedBack = ForeignInFront;
TEST_P(TurnedBack, TheOfficeLeavesTheTopLayer) {
    ASSERT_NO_FATAL_FAILURE(putTheOfficeInFront(GetParam()));
    ASSERT_TRUE(busy([&] {
        Pause(500);
        x.turnTo(mine());
        return WaitUntil([&] { return x.active() == mine(); }, 10000);
    })) << order();
    expectOverTheOffice(mine());
}
INSTANTIATE_TEST_SUITE_P(ForeignInFront, TurnedBack, kEveryBefore, CaseName);

// While the office lies in front, in its first seconds there, the program shows windows of
// its own accord with nobody pressing anything: a notice that only tells (shown without
// activating) takes nothing from the office; a question (the logout's, a reminder) comes over
// it with the keyboard and stays so. The question used to be taken for the window manager
// handing the keyboard back, and the office took it again: the user saw only the office.
using ProgramAsks = ForeignInFront;
TEST_P(ProgramAsks, ItsQuestionComesOverTheOfficeWithTheKeyboardAndANoticeTakesNothing) {
    ASSERT_NO_FATAL_FAILURE(putTheOfficeInFront(GetParam()));
    ASSERT_TRUE(WaitUntil([&] { return inFront(office); }, 10000)) << order();

    QWidget notice(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    notice.setAttribute(Qt::WA_ShowWithoutActivating);
    notice.setGeometry(500, 300, 240, 80);
    notice.show();
    ASSERT_TRUE(WaitUntil([&] { return level(xcb_window_t(notice.winId())) >= 0; }, 10000)) << order();
    // Once the program has read the window manager's list with the notice in it, and the
    // window manager has done what the program asked for it.
    ASSERT_TRUE(x.caughtUp(mine())) << "the program did not answer: " << order();
    EXPECT_TRUE(inFront(office)) << "after a notice: " << order();

    QWidget question;
    question.setWindowTitle(QStringLiteral("保存对文档的更改吗？"));
    question.setGeometry(450, 250, 360, 160);
    question.show();
    expectOverTheOffice(xcb_window_t(question.winId()));
}
INSTANTIATE_TEST_SUITE_P(ForeignInFront, ProgramAsks, kEveryBefore, CaseName);

// The user types into the office's Open dialog and presses Enter; the office closes the
// dialog, and the window manager hands the keyboard to the program's dialog (the program
// busy meanwhile): the keys went to the office, not to a turn back to the program, and the
// office takes the keyboard again.
TEST_F(ForeignInFront, TheOfficeClosingItsDialogKeepsTheKeyboardThoughTheUserTypedThere) {
    ASSERT_NO_FATAL_FAILURE(openTheOfficesDialog());
    x.type(QStringLiteral("records.xlsx"));
    Pause(300);
    ASSERT_TRUE(busy([&] {
        x.keys({0xff0d /*Return*/});
        Pause(50);
        x.closeWindow(openDialog);
        openDialog = 0;
        x.activate(mine());
        return WaitUntil([&] { return x.active() == mine(); }, 10000);
    }, false)) << order();
    EXPECT_TRUE(WaitUntil([&] { return inFront(office); }, 5000)) << order();
    EXPECT_TRUE(x.caughtUp(mine())) << "the program did not answer: " << order();
    EXPECT_TRUE(inFront(office)) << order();
}

// The program is asked to put the office in front again (刷新 clicked while the office
// started, answered only now) after the user opened the office's Open dialog, while the
// window manager has handed the keyboard to the program's dialog: the Open dialog, not the
// window asked for, gets the keyboard and lies on top.
TEST_F(ForeignInFront, AskedAgainTheNewestWindowOfTheOfficeGetsTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(openTheOfficesDialog());
    ASSERT_TRUE(busy([&] {
        x.activate(mine());
        return WaitUntil([&] { return x.active() == mine(); }, 10000);
    }, false)) << order();
    qv::platform::PutInFrontForUser(office);
    EXPECT_TRUE(WaitUntil([&] { return inFront(openDialog) && level(openDialog) > level(office); }, 5000))
        << order();
    EXPECT_TRUE(x.caughtUp(mine())) << "the program did not answer: " << order();
    EXPECT_TRUE(inFront(openDialog) && level(openDialog) > level(office) && above(office)) << order();
}

// A program just launched for the user, whose window the program cannot know yet (the office
// launched for 关联Excel数据 shows its start centre by itself): the first window a process of
// its process group shows comes in front with the keyboard as it comes. Waited for no more
// (the data-source dialog was put away), a window it shows afterwards is not put in front.
TEST_F(ForeignInFront, ALaunchedProgramsFirstWindowComesInFrontWhileItIsWaitedFor) {
    struct Case {
        const char* name;
        bool givenUp;
    };
    for (const Case& c : {Case{"given up", true}, Case{"waited for", false}}) {
        SCOPED_TRACE(c.name);
        QProcess launched;
        launched.setChildProcessModifier([] { ::setpgid(0, 0); });
        launched.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        ASSERT_TRUE(launched.waitForStarted(10000));
        const qint64 group = launched.processId();
        x.activate(mine());
        ASSERT_TRUE(WaitUntil([&] { return x.active() == mine(); }, 10000)) << order();
        qv::platform::PutInFrontForUserWhenShown(group);
        Pause(300);
        if (c.givenUp)
            qv::platform::PutInFrontForUserWhenShown(0);
        const xcb_window_t shown =
            x.openWindow(QStringLiteral("LibreOffice"), QRect(60, 40, 1000, 600), uint32_t(group));
        ASSERT_TRUE(WaitUntil([&] { return level(shown) >= 0; }, 10000)) << order();
        if (c.givenUp) {
            // Once the program has read the window manager's list with the window in it.
            ASSERT_TRUE(x.caughtUp(mine())) << "the program did not answer: " << order();
            EXPECT_FALSE(above(shown)) << order();
        } else {
            EXPECT_TRUE(WaitUntil([&] { return inFront(shown); }, 10000)) << order();
        }
        x.closeWindow(shown);
        launched.kill();
        launched.waitForFinished(5000);
    }
}

// The user turns to another program's window (the file manager the workbook is in) on a
// task bar: the office leaves the top layer and lies under that window, which has the
// keyboard, whether or not the program saw the office take the keyboard before.
using AnotherProgram = ForeignInFront;
TEST_P(AnotherProgram, TurnedToLetsTheOfficeDown) {
    ASSERT_NO_FATAL_FAILURE(putTheOfficeInFront(GetParam()));
    ASSERT_TRUE(busy([&] {
        other = x.openWindow(QStringLiteral("文件管理器"), QRect(200, 150, 500, 350),
                             uint32_t(otherProcess.processId()));
        if (!WaitUntil([&] { return level(other) >= 0; }, 10000))
            return false;
        Pause(300);
        x.turnTo(other);
        return WaitUntil([&] { return x.active() == other; }, 10000);
    })) << order();
    expectOverTheOffice(other);
}
INSTANTIATE_TEST_SUITE_P(ForeignInFront, AnotherProgram, kEveryBefore, CaseName);

// Whether the program launched for the user shows a window yet decides whether a wait given up
// ends it (one that does not would come over whatever the user turned to; one that does came
// for the user, who may work in it). Under no window manager that keeps the list of the
// windows it manages (none runs here, its list gone), that cannot be told: the window the
// launched program shows must not be taken for none.
TEST(LaunchedProgramsWindow, IsTakenToShowWhereNoWindowManagerListsTheWindows) {
    XDisplay x;
    ASSERT_TRUE(x.ok());
    // The lists a window manager of an earlier case left on the root go: none keeps them now.
    xcb_window_t root = 0;
    xcb_connection_t* c = ConnectDisplay(root);
    ASSERT_FALSE(xcb_connection_has_error(c));
    for (const char* list : {"_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING"})
        xcb_delete_property(c, root, x.atom(list));
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    QProcess launched;
    launched.setChildProcessModifier([] { ::setpgid(0, 0); });
    launched.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(launched.waitForStarted(10000));
    const qint64 group = launched.processId();
    const xcb_window_t shown = x.openWindow(QStringLiteral("LibreOffice"), QRect(60, 40, 1000, 600), uint32_t(group));
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<xcb_window_t> all = x.stacking();
            return std::find(all.begin(), all.end(), shown) != all.end();
        },
        10000))
        << "the window did not show";
    EXPECT_TRUE(qv::platform::ShowsAWindow(group));
    x.closeWindow(shown);
    launched.kill();
    launched.waitForFinished(5000);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
