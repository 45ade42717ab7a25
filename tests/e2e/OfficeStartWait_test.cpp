// The program answers while the office starts. 关联Excel数据 with no office running, or a Word
// job of the text window, waits for the office; the program used to wait on its interface
// thread, so hot key 0 took effect only once the office answered (seconds later, half a
// minute under load), and hot key 3 could not end the program meanwhile. Here the office
// takes as long as the test likes, in two ways:
// - the office the program launches is held still from its launch on (its processes
//   stopped, before it has even reached the X server, as a machine under load holds it);
// - an office that does not answer already listens on the program's pipe (a socket that takes
//   the connection and says nothing, as an office that hangs), so the program's call to it
//   waits; once it goes, the program starts the real office.
// Meanwhile the program answers the desktop's ping, and hot key 0 puts the tool windows away
// and hot key 3 ends the program with 0 while the office is still held; the
// office started for the user goes on, without a window. The data-source dialog put away while
// the office starts gives the wait up: the office comes, but nothing of it in front of the
// user; and so do hot key 1 and hot key 3 with the office not held, in its own time.
#include "HeldOffice.h"
#include "ProgramWithOffice.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace qv::e2e;

namespace {

constexpr xcb_keysym_t kHotKeyOne = 0x0078 /*x, with Ctrl and Alt*/;

// An office on `pipe` that takes every connection and never answers: a socket that listens
// there and accepts nothing. Let go, it goes, and the connections it held are dropped.
class MuteOffice final : public SlowOffice {
public:
    explicit MuteOffice(const QString& pipe)
        : m_path(QFile::encodeName(QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(pipe))) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, m_path.constData(), size_t(m_path.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd >= 0 && (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
                          ::listen(m_fd, 64) != 0)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~MuteOffice() override { LetGo(); }
    bool listens() const { return m_fd >= 0; }
    // A connection waits in its queue: the program called, and waits for an answer.
    bool Holds() override {
        pollfd queue{m_fd, POLLIN, 0};
        return m_fd >= 0 && ::poll(&queue, 1, 0) == 1;
    }
    void LetGo() override {
        if (m_fd < 0)
            return;
        ::close(m_fd);
        ::unlink(m_path.constData());
        m_fd = -1;
    }

private:
    QByteArray m_path;
    int m_fd = -1;
};

enum class Request { LinkTheData, WordJob };
enum class Slowness { HeldAtLaunch, MuteOnThePipe };

struct Case {
    const char* name;
    Request request;
    Slowness slowness;
};

class OfficeStartWait : public ProgramWithOffice, public ::testing::WithParamInterface<Case> {
protected:
    // The request as the user makes it, with the office slow as the case has it; the tool
    // window hot key 0 puts away, 0 when it did not come.
    xcb_window_t request() {
        std::unique_ptr<MuteOffice> mute;
        if (GetParam().slowness == Slowness::MuteOnThePipe) {
            mute = std::make_unique<MuteOffice>(pipe);
            if (!mute->listens())
                return 0;
        }
        const auto open = [&]() -> xcb_window_t {
            if (GetParam().request == Request::WordJob)
                return startAWordJob();
            return openDataSource() != 0 ? x.find(kVariableData) : 0;
        };
        if (mute) {
            const xcb_window_t tool = open();
            office = std::move(mute);
            WaitUntil([&] { return office->Holds(); }, 20000);
            return tool;
        }
        // Held from the request on, not once its window shows: a program slow to show it
        // (under load) lets the office run on meanwhile, into its first talk with the X server.
        std::unique_ptr<HeldAtLaunch> launch;
        const xcb_window_t tool = WithTheLaunchHeld(pipe, launch, open);
        office = std::move(launch);
        return tool;
    }

    std::unique_ptr<SlowOffice> office;
};

TEST_P(OfficeStartWait, HotKeyZeroPutsTheToolWindowsAwayWhileTheOfficeIsHeld) {
    const xcb_window_t tool = request();
    ASSERT_NE(tool, 0u) << "the request showed no tool window: " << order().toStdString();
    ASSERT_TRUE(office->Holds()) << "the program did not wait for the office: " << order().toStdString();
    // A person notices that nothing comes (the pointer says the program waits over the text
    // window) and turns away.
    if (GetParam().request == Request::WordJob) {
        EXPECT_TRUE(WaitUntil([&] { return x.pointerPicture() != idlePointer; }, 10000))
            << "no busy pointer over the text window";
    }
    EXPECT_TRUE(x.caughtUp(tool)) << "the program did not answer the desktop's ping";
    const QString caption = x.name(tool);
    ASSERT_NE(x.find(caption), 0u) << "the tool window went before hot key 0: " << order().toStdString();
    // The office is held until it is let go below: a program that waits for it on its
    // interface thread takes hot key 0 only then.
    hotKeyZero();
    EXPECT_TRUE(WaitUntil([&] { return x.find(caption) == 0; }, 20000))
        << "hot key 0 did not act while the office started: " << order().toStdString();
    // Let go once the windows hot key 0 put away are gone and the keyboard has settled: the
    // office, held in its first moments, may be just about to read a window it saw (the
    // window with the keyboard), and dies of Xlib's default error handler when that window
    // went meanwhile, before it installed its own.
    EXPECT_TRUE(x.caughtUp(host)) << "the program did not answer the desktop's ping";
    office->LetGo();
    if (GetParam().request == Request::LinkTheData) {
        // The start went on: its start centre comes for the user.
        EXPECT_NE(waitForOfficeWindow(120000), 0u) << "the office did not come: " << order().toStdString();
    }
}

TEST_P(OfficeStartWait, HotKeyThreeEndsTheProgramWithZero) {
    const xcb_window_t tool = request();
    ASSERT_NE(tool, 0u) << "the request showed no tool window: " << order().toStdString();
    ASSERT_TRUE(office->Holds()) << "the program did not wait for the office: " << order().toStdString();
    EXPECT_TRUE(x.caughtUp(tool)) << "the program did not answer the desktop's ping";
    hotKeyThree();
    EXPECT_TRUE(ended()) << "the program did not end while the office was starting: " << order().toStdString();
    office->LetGo();
    if (!ended())
        return;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "the program died of a signal";
    EXPECT_EQ(program.exitCode(), 0);
    if (GetParam().slowness == Slowness::HeldAtLaunch) {
        // Let go just now, the held launch may not show its pipe yet.
        EXPECT_TRUE(WaitUntil([&] { return !OfficesOnPipe(pipe).isEmpty(); }, 20000))
            << "the office started for the user went with the program";
        // Nobody waits for it: it comes without a window (one shows before the office
        // listens on the pipe: the window manager has taken it once it serves a request
        // made after).
        ASSERT_TRUE(WaitUntil([&] { return officeListens(); }, 120000)) << "the office did not come up";
        EXPECT_TRUE(x.windowManagerServed(30000)) << "the window manager did not answer";
        EXPECT_TRUE(officeWindows().empty()) << "the office came for nobody: " << order().toStdString();
    }
}

// The data-source dialog put away (Escape) while the office it asked for is still starting:
// nobody waits for that office any more. It used to come up half a minute later with its start
// centre in front, taking the keyboard from whatever the user was doing. The office still
// comes (it runs and listens on the pipe) but shows nothing and takes nothing: no window of
// it comes over the program's or takes the keyboard. The next 关联Excel数据 shows it, in
// front.
using GivenUpStart = ProgramWithOffice;

TEST_F(GivenUpStart, TheOfficeComesWithoutTheKeyboardAndTheNextLinkShowsIt) {
    std::unique_ptr<HeldAtLaunch> held;
    ASSERT_NE(WithTheLaunchHeld(pipe, held, [&] { return openDataSource(); }), 0u)
        << "no data-source dialog: " << order().toStdString();
    const xcb_window_t vardata = x.find(kVariableData);
    ASSERT_TRUE(held->Holds()) << "关联Excel数据 started no office: " << order().toStdString();
    Pause(1000);
    x.keys({kEscape});
    ASSERT_TRUE(WaitUntil([&] { return x.find(kDataSource) == 0; }, 10000))
        << "Escape left the dialog: " << order().toStdString();
    held->LetGo();
    ASSERT_TRUE(WaitUntil([&] { return officeListens(); }, 120000))
        << "the office did not come up after the dialog was put away: " << order().toStdString();
    // The program took half a minute at most to show an office it still waited for.
    EXPECT_FALSE(WaitUntil([&] { return !officeWindows().empty(); }, 30000))
        << "the office came in front for nobody: " << order().toStdString() << "; active: "
        << x.name(x.active()).toStdString();

    ASSERT_NE(vardata, 0u);
    ASSERT_NE(linkExcelData(vardata), 0u) << "no data-source dialog the second time: " << order().toStdString();
    const xcb_window_t centre = waitForOfficeWindow(120000);
    ASSERT_NE(centre, 0u) << "the next 关联Excel数据 showed no office: " << order().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return inFront(centre); }, 10000)) << order().toStdString();
}

// Hot key 1 the moment the office's start centre shows (the window manager has just taken it,
// and the key is pressed as the X server tells so): the wait is given up, and the office, which
// shows its window already, is the user's and stays. The next 关联Excel数据 puts that start
// centre in front with the keyboard: it took the start for one whose start centre had been put
// in front already, and left it under the program's windows without the keyboard.
TEST_F(GivenUpStart, HotKeyOneAsTheStartCentreShowsAndTheNextLinkPutsItInFront) {
    ASSERT_NE(openDataSource(), 0u) << "no data-source dialog: " << order().toStdString();
    const bool pressed = WatchOfficeListed(pipe, 120000, [&](const QList<pid_t>&, const auto& windowOfOffice) {
        if (!windowOfOffice())
            return false;
        x.keys({kCtrl, kAlt, kHotKeyOne});
        return true;
    });
    ASSERT_TRUE(pressed) << "关联Excel数据 showed no office window: " << order().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return x.find(kDataSource) == 0 && x.find(kVariableData) == 0; }, 20000))
        << "hot key 1 left the tool windows: " << order().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return officeListens(); }, 120000))
        << "the office did not come up: " << order().toStdString();
    const xcb_window_t centre = waitForOfficeWindow(10000);
    ASSERT_NE(centre, 0u) << "the office that showed its start centre was not kept: " << order().toStdString();

    // Back in the program by its task bar entry (the start centre, put in front as it came, may
    // cover the icon bar), then 关联Excel数据 again.
    x.turnTo(main);
    ASSERT_TRUE(WaitUntil([&] { return x.active() == main; }, 10000)) << order().toStdString();
    Pause(500);
    ASSERT_NE(openDataSource(), 0u) << "no data-source dialog the second time: " << order().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return inFront(centre); }, 20000))
        << "the next 关联Excel数据 left the start centre where it was: " << order().toStdString()
        << "; active: " << x.name(x.active()).toStdString();
}

// Given up right after the data-source dialog came, as soon as the office is launched, while it
// shows no start centre yet: the dialog put away (Escape), the tool windows put away (hot key
// 1), the program left (hot key 3). That office is ended and launched again without a
// window (--nodefault): nothing of it comes over the user's windows or takes the keyboard, while
// the program runs or after it has ended. Hot key 3 used to give the start up only once its
// farewell had counted down; the start centre came meanwhile, was put in front over every
// window, and stayed in the top layer after the program had ended. The office is not held: it
// comes up in its own time, and a user who reads the farewell (the countdown stopped by a
// click on its picture, the farewell closed once the office has come up) gives it all the
// time it takes.
enum class Key { Escape, HotKeyOne, HotKeyThree, HotKeyThreeFarewellRead };

struct GiveUpCase {
    const char* name;
    Key key;
};

class GivenUpWhileStarting : public ProgramWithOffice, public ::testing::WithParamInterface<GiveUpCase> {
protected:
    void TearDown() override {
        if (user)
            x.closeWindow(user);
        ProgramWithOffice::TearDown();
    }

    // What of the office lies over the user's window, in the top layer or with the keyboard;
    // "" for nothing.
    std::string officeOverTheUser() {
        std::string found;
        for (const xcb_window_t w : officeWindows()) {
            const std::string name = x.name(w).toStdString();
            if (x.hasState(w, "_NET_WM_STATE_ABOVE"))
                found += name + " lies in the top layer; ";
            if (x.active() == w)
                found += name + " has the keyboard; ";
            if (level(w) > level(user))
                found += name + " lies over the user's window; ";
        }
        return found;
    }
    // The offices on the program's pipe that were launched to show a window of their own.
    QStringList launchedWithAWindow() {
        QStringList found;
        for (const pid_t pid : OfficesOnPipe(pipe))
            if (const QStringList words = qv::test::CommandOf(pid);
                !words.isEmpty() && !words.contains(QStringLiteral("--nodefault")))
                found << words.join(u' ');
        return found;
    }
    // The office is up (it listens on the pipe, after it would have shown a window): it has
    // come without one, once the window manager has taken what the office showed before (it
    // serves a request made after) and the program, while it runs, has done what it does for
    // that (`programs`: a window of the program's, 0 when it has ended).
    void expectUpWithoutAWindow(const char* when, xcb_window_t programs) {
        ASSERT_TRUE(WaitUntil([&] { return officeListens(); }, 120000))
            << "the office did not come up " << when << ": " << order().toStdString();
        EXPECT_TRUE(x.windowManagerServed(30000)) << "the window manager did not answer " << when;
        if (programs) {
            EXPECT_TRUE(x.caughtUp(programs)) << "the program did not answer " << when;
        }
        EXPECT_EQ(officeOverTheUser(), "") << when;
        EXPECT_TRUE(officeWindows().empty()) << "the office came with a window " << when << ": "
                                             << order().toStdString();
        EXPECT_TRUE(launchedWithAWindow().isEmpty())
            << "the office launched to show its start centre was kept " << when << ": "
            << launchedWithAWindow().join(QStringLiteral(", ")).toStdString();
    }

    // The user's own window, of another program, under the program's windows.
    xcb_window_t user = 0;
};

TEST_P(GivenUpWhileStarting, NothingOfTheOfficeComesOverTheUsersWindows) {
    user = x.openWindow(QStringLiteral("用户的文档"), QRect(100, 80, 800, 560));
    ASSERT_TRUE(WaitUntil([&] { return level(user) >= 0; }, 10000)) << "the user's window did not come";
    ASSERT_NE(openDataSource(), 0u) << "no data-source dialog: " << order().toStdString();
    // As soon as the office is launched, as a person who changes their mind at once: alone on
    // an idle machine it shows its start centre half a second after its launch.
    const QDeadlineTimer launch(20000);
    while (OfficesOnPipe(pipe).isEmpty() && !launch.hasExpired())
        QThread::msleep(10);
    ASSERT_FALSE(OfficesOnPipe(pipe).isEmpty()) << "关联Excel数据 launched no office";
    ASSERT_TRUE(officeWindows().empty()) << "the office showed a window before the key was pressed";
    switch (GetParam().key) {
    case Key::Escape:
        x.keys({kEscape});
        break;
    case Key::HotKeyOne:
        x.keys({kCtrl, kAlt, kHotKeyOne});
        break;
    case Key::HotKeyThree:
    case Key::HotKeyThreeFarewellRead:
        hotKeyThree();
        break;
    }
    if (GetParam().key == Key::Escape || GetParam().key == Key::HotKeyOne) {
        ASSERT_TRUE(WaitUntil([&] { return x.find(kDataSource) == 0; }, 10000))
            << "the key left the dialog: " << order().toStdString();
        expectUpWithoutAWindow("while the program runs", main);
        return;
    }
    const xcb_window_t farewell = x.waitFor(kFarewell, 10000);
    ASSERT_NE(farewell, 0u) << "hot key 3 showed no farewell: " << order().toStdString();
    if (GetParam().key == Key::HotKeyThreeFarewellRead) {
        Pause(600);
        // Its picture stops the countdown.
        x.click(x.geometry(farewell).topLeft() + QPoint(83, 109));
        ASSERT_NO_FATAL_FAILURE(expectUpWithoutAWindow("while the farewell is read", farewell));
        ASSERT_NE(x.find(kFarewell), 0u) << "the click on the picture did not stop the countdown";
        x.requestClose(farewell);
    }
    ASSERT_TRUE(ended()) << "the program did not end: " << order().toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    expectUpWithoutAWindow("after the program has ended", 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GivenUpWhileStarting,
    ::testing::Values(GiveUpCase{"Escape", Key::Escape}, GiveUpCase{"HotKeyOne", Key::HotKeyOne},
                      GiveUpCase{"HotKeyThree", Key::HotKeyThree},
                      GiveUpCase{"HotKeyThreeWithTheFarewellRead", Key::HotKeyThreeFarewellRead}),
    [](const ::testing::TestParamInfo<GiveUpCase>& info) { return std::string(info.param.name); });

// With no office running, 关联Excel数据 shows the start centre as soon as the office shows it,
// as the office started alone does: it used to be opened on request through the program's
// pipe, which the office serves only after the rest of its start (its graphics tests, which a
// software X server draws for seconds), and came in front that much later. The office is held
// still the moment its start centre shows, before it listens on the pipe: the start centre
// comes in front with the keyboard all the same.
using FirstStartCentre = ProgramWithOffice;

TEST_F(FirstStartCentre, ComesInFrontAsTheOfficeShowsItBeforeTheOfficeAnswers) {
    std::unique_ptr<HeldAtLaunch> launch;
    ASSERT_NE(WithTheLaunchHeld(pipe, launch, [&] { return openDataSource(); }), 0u)
        << "no data-source dialog: " << order().toStdString();
    ASSERT_TRUE(launch->Holds()) << "关联Excel数据 started no office: " << order().toStdString();
    HeldWhenShown held(pipe, 120000, launch.get());
    const xcb_window_t centre = held.Window();
    ASSERT_NE(centre, 0u) << "关联Excel数据 showed no office window: " << order().toStdString();
    // The office listens a moment after the window manager has taken its start centre. Held
    // later than that (a loaded machine, a sanitizer's build of this test: 4 of 4 runs there),
    // the moment cannot tell a start centre the office showed of itself from one opened on
    // request through the pipe; the office's own arguments still do: one launched to have it
    // opened on request is launched without its default window.
    if (officeListens()) {
        QStringList launched;
        for (const pid_t pid : OfficesOnPipe(pipe))
            if (const QStringList words = qv::test::CommandOf(pid); !words.isEmpty())
                launched << words.join(u' ');
        EXPECT_FALSE(launched.isEmpty()) << "the office is gone";
        EXPECT_FALSE(launched.join(u'\n').contains(QStringLiteral("--nodefault")))
            << "the office answered on the pipe before its start centre showed, and was launched without it: "
            << launched.join(u'\n').toStdString();
    }
    EXPECT_TRUE(WaitUntil([&] { return inFront(centre); }, 10000))
        << "the start centre, its office held still, did not come in front: " << order().toStdString()
        << "; active: " << x.name(x.active()).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Requests, OfficeStartWait,
    ::testing::Values(Case{"LinkTheDataWithTheOfficeHeldAtLaunch", Request::LinkTheData, Slowness::HeldAtLaunch},
                      Case{"LinkTheDataWithAMuteOfficeOnThePipe", Request::LinkTheData, Slowness::MuteOnThePipe},
                      Case{"WordJobWithTheOfficeHeldAtLaunch", Request::WordJob, Slowness::HeldAtLaunch}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
