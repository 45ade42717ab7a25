// The office the program shows for the user lies in front of the program's windows. 刷新 in
// the data-source dialog, the user turned back there from the office that 关联Excel数据
// started, shows the office's start centre again, where the user opens the workbook; the icon bar, the variable-data window and
// the data-source dialog keep themselves on top, and the start centre lay under them. It now
// comes in front of every window of the program with the keyboard, and so do the Open
// dialog the user opens from it and the workbook opened there; once the user is back in the
// program, the program's windows lie over the office again, and hot key 0 takes the
// variable-data window away and leaves its data-source dialog, which blocks the drawing
// host's window, in front of that. 关联Excel数据 alone starts the office
// in the same way, before its dialog is shown: the start centre comes in front of that
// dialog too. When the window manager hands the keyboard back to the program's dialog right
// after the office took it, with nobody pressing anything, the start centre takes it again;
// a user's turn back to the program is honoured. The office leaves the top layer as soon as
// the user turns to any other window, another program's as well. An office on the user's pipe
// that cannot show a window on this screen is never the one shown: a headless one is replaced
// by a new one, one on another X server is named to the user and left running. The program's
// binary runs under openbox on Xvfb; the stacking and the keyboard's window are read from the
// X server.
#include "HeldOffice.h"
#include "OwnXServer.h"
#include "ProgramWithOffice.h"
#include "support/TestZip.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <gtest/gtest.h>

using namespace qv::e2e;

namespace {

// LibreOffice's question about unsaved work as a document closes.
const QString kSaveQuestion = QStringLiteral("Save Document?");

class OfficeInFront : public ProgramWithOffice {
protected:
    // Whether `w` lies above every window of the program.
    bool aboveTheProgram(xcb_window_t w) {
        const qsizetype mine = level(w);
        const std::vector<xcb_window_t> program = programWindows();
        return mine >= 0 && !program.empty() &&
               std::all_of(program.begin(), program.end(), [&](xcb_window_t p) { return level(p) < mine; });
    }
    void SetUp() override {
        ProgramWithOffice::SetUp();
        if (HasFatalFailure())
            return;
        workbook = QFileInfo(copy.Home()).path() + QStringLiteral("/records.xlsx");
        ASSERT_TRUE(qv::test::WriteXlsx(workbook, {qv::test::XlsxSheet{}}));
    }
    std::string seen() {
        return (order() + QStringLiteral("; active: ") + x.name(x.active())).toStdString();
    }

    QString workbook;
};

TEST_F(OfficeInFront, TheStartCentreAndItsOpenDialogLieAboveTheProgramWithTheKeyboardUntilTheUserIsBack) {
    // The pointer's picture over the program while it waits for nothing.
    x.pointTo(x.geometry(main).center());
    Pause(300);
    idlePointer = x.pointerPicture();
    const xcb_window_t dialog = openDataSource();
    ASSERT_NE(dialog, 0u) << "no data-source dialog: " << order().toStdString();
    // 关联Excel数据 started the office, whose start centre came in front (below); the user
    // turns back to the dialog, and once the program has made its list of workbooks (its busy
    // pointer gone) presses 刷新 there, the start centre under the program's windows.
    const xcb_window_t first = waitForOfficeWindow(120000);
    ASSERT_NE(first, 0u) << "关联Excel数据 showed no office window: " << order().toStdString();
    turnBackFrom(first, dialog);
    ASSERT_TRUE(WaitUntil([&] { return x.active() == dialog && level(dialog) > level(first); }, 10000)) << seen();
    x.pointTo(x.geometry(dialog).center());
    ASSERT_TRUE(WaitUntil([&] { return pointerStaysIdle(); }, 120000)) << "the program did not end its wait";
    ASSERT_TRUE(x.active() == dialog && level(dialog) > level(first)) << seen();
    refresh(dialog);
    const xcb_window_t centre = waitForOfficeWindow(120000);
    ASSERT_NE(centre, 0u) << "刷新 showed no office window: " << order().toStdString();

    // In front of the icon bar, the variable-data window, the data-source dialog and the
    // host, and with the keyboard.
    EXPECT_TRUE(WaitUntil([&] { return aboveTheProgram(centre) && x.active() == centre; }, 10000)) << seen();
    SaveShot(x, QStringLiteral("office-in-front-start-centre"));

    // Its Open dialog, where the user looks for the workbook, comes in front with it.
    x.keys({kCtrl, 0x006f /*o*/});
    const xcb_window_t open = x.waitFor(QStringLiteral("Open"), 30000);
    ASSERT_NE(open, 0u) << "Ctrl+O opened no dialog of the start centre: " << seen();
    EXPECT_TRUE(WaitUntil([&] { return aboveTheProgram(open) && x.active() == open; }, 10000)) << seen();
    SaveShot(x, QStringLiteral("office-in-front-open-dialog"));

    // The workbook opened there, as the user opens it, comes up in front as well.
    x.type(workbook);
    x.keys({kEnter});
    const xcb_window_t book = x.waitFor(QStringLiteral("records.xlsx - LibreOffice Calc"), 60000);
    ASSERT_NE(book, 0u) << "the workbook did not open: " << seen();
    EXPECT_TRUE(WaitUntil([&] { return aboveTheProgram(book) && x.active() == book; }, 10000)) << seen();
    SaveShot(x, QStringLiteral("office-in-front-workbook"));

    // Back in the program (the data-source dialog chosen on a task bar: the office covers
    // nearly the whole screen): its windows lie over the office again, which has left the top
    // layer.
    Pause(500);
    x.turnTo(dialog);
    EXPECT_TRUE(WaitUntil([&] { return level(dialog) > level(book) && level(main) > level(book); }, 10000))
        << seen();
    EXPECT_FALSE(x.hasState(book, "_NET_WM_STATE_ABOVE"));

    // Hot key 0 puts the tool windows aside: the variable-data window goes, and the
    // data-source dialog, which blocks the drawing host's window that stays, stays in front
    // with the keyboard (taken off with its window, it left the host dead to every click);
    // the next hot key 0 brings the window back behind it, the dialog still waiting for the
    // user's choice.
    const auto onScreen = [&](xcb_window_t w) { return level(w) >= 0 && !x.hasState(w, "_NET_WM_STATE_HIDDEN"); };
    hotKeyZero();
    EXPECT_TRUE(WaitUntil(
        [&] {
            const xcb_window_t shown = x.find(kDataSource);
            return x.find(kVariableData) == 0 && onScreen(shown) && x.active() == shown;
        },
        5000))
        << "after Ctrl+Alt+Q: " << seen();
    SaveShot(x, QStringLiteral("office-in-front-hot-key-0"));
    hotKeyZero();
    xcb_window_t back = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            back = x.find(kDataSource);
            return x.find(kVariableData) != 0 && onScreen(back) && x.active() == back;
        },
        10000))
        << "after Ctrl+Alt+Q again: " << seen();
}

// With no office running, 关联Excel数据 alone lists the open workbooks: the office starts and
// shows its start centre, which lies over every window of the program, the data-source
// dialog that opened with it included, and has the keyboard: letters typed there land in
// it, even when the window manager handed the keyboard back to the dialog as the office
// settled. Hot key 0 pressed there leaves the keyboard in the office. When the user turns to
// a window of another program (the file manager the user may open the workbook from), the
// office leaves the top layer and lies under that window.
TEST_F(OfficeInFront, LinkingExcelDataAloneShowsTheStartCentreOverItsDialogUntilTheUserTurnsToAnotherProgram) {
    std::unique_ptr<HeldAtLaunch> launch;
    const xcb_window_t dialog = WithTheLaunchHeld(pipe, launch, [&] { return openDataSource(); });
    ASSERT_NE(dialog, 0u) << "no data-source dialog: " << order().toStdString();
    ASSERT_TRUE(launch->Holds()) << "关联Excel数据 started no office: " << order().toStdString();
    // Held still as it shows, as a loaded machine may hold it: the office goes on with its own
    // start after showing its start centre (drawing tests, which a software X server works on
    // for seconds, answering the window manager late meanwhile).
    HeldWhenShown held(pipe, 120000, launch.get());
    const xcb_window_t centre = held.Window();
    ASSERT_NE(centre, 0u) << "关联Excel数据 showed no office window: " << order().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return aboveTheProgram(centre) && inFront(centre); }, 10000)) << seen();
    // The window manager hands the keyboard back to the dialog, as it may while the office
    // settles its windows: nobody pressed anything.
    ActiveWindowChanges changes;
    x.activate(dialog);
    // The start centre takes it again (the dialog has it, then the office) and stays there:
    // nothing of the program comes up over it afterwards.
    EXPECT_TRUE(changes.WaitUntilChangedTo(centre, 2, 10000)) << seen();
    EXPECT_TRUE(x.caughtUp(host)) << "the program did not answer: " << seen();
    EXPECT_TRUE(level(centre) > level(dialog) && aboveTheProgram(centre) && x.active() == centre) << seen();
    SaveShot(x, QStringLiteral("office-in-front-link-excel-data"));
    held.LetGo();

    // Typed keys land in the start centre: its Open dialog opens, the workbook's path is
    // typed into it and the workbook opens, in front.
    x.keys({kCtrl, 0x006f /*o*/});
    const xcb_window_t open = x.waitFor(QStringLiteral("Open"), 30000);
    ASSERT_NE(open, 0u) << "Ctrl+O opened no dialog of the start centre: " << seen();
    ASSERT_TRUE(WaitUntil([&] { return x.active() == open; }, 10000)) << seen();
    Pause(500);
    x.type(workbook);
    x.keys({kEnter});
    const xcb_window_t book = x.waitFor(QStringLiteral("records.xlsx - LibreOffice Calc"), 60000);
    ASSERT_NE(book, 0u) << "the workbook did not open: " << seen();
    EXPECT_TRUE(WaitUntil([&] { return aboveTheProgram(book) && x.active() == book; }, 10000)) << seen();

    // Hot key 0 pressed while the user works in the workbook puts the tool windows aside; the
    // data-source dialog stays on the screen, as it blocks the drawing host's window, but takes
    // nothing from the workbook, which keeps the front and the keyboard.
    hotKeyZero();
    EXPECT_TRUE(WaitUntil([&] { return x.find(kVariableData) == 0; }, 5000)) << seen();
    EXPECT_TRUE(x.caughtUp(host)) << "the program did not answer: " << seen();
    const xcb_window_t waiting = x.find(kDataSource);
    EXPECT_TRUE(waiting != 0 && !x.hasState(waiting, "_NET_WM_STATE_HIDDEN")) << seen();
    EXPECT_TRUE(aboveTheProgram(book) && x.active() == book) << seen();

    // Another program's window, opened and chosen on a task bar: it lies over the office,
    // which has left the top layer.
    const xcb_window_t other = x.openWindow(QStringLiteral("文件管理器"), QRect(200, 150, 500, 350));
    ASSERT_TRUE(WaitUntil([&] { return level(other) >= 0; }, 10000)) << "the window manager took no window: " << seen();
    Pause(500);
    x.turnTo(other);
    EXPECT_TRUE(WaitUntil(
        [&] {
            return x.active() == other && level(other) > level(book) && !x.hasState(book, "_NET_WM_STATE_ABOVE");
        },
        10000))
        << seen();
    SaveShot(x, QStringLiteral("office-in-front-another-program"));
    x.closeWindow(other);
}

// The window manager hands the keyboard back to the data-source dialog right after the start
// centre took it, without anybody's input, and the start centre takes it again; then the
// user turns back to the dialog, at a person's pace, on a task bar: that is honoured. The
// dialog lies over the office with the keyboard, the office has left the top layer, and
// the dialog answers: its OK puts it away.
TEST_F(OfficeInFront, TheUserTurningBackAfterTheWindowManagerHandedTheKeyboardBackIsHonoured) {
    // The pointer's picture over the program while it waits for nothing.
    x.pointTo(x.geometry(main).center());
    Pause(300);
    idlePointer = x.pointerPicture();
    std::unique_ptr<HeldAtLaunch> launch;
    const xcb_window_t dialog = WithTheLaunchHeld(pipe, launch, [&] { return openDataSource(); });
    ASSERT_NE(dialog, 0u) << "no data-source dialog: " << order().toStdString();
    ASSERT_TRUE(launch->Holds()) << "关联Excel数据 started no office: " << order().toStdString();
    // Held still as it shows (see above), and let go once the user has turned back.
    HeldWhenShown held(pipe, 120000, launch.get());
    const xcb_window_t centre = held.Window();
    ASSERT_NE(centre, 0u) << "关联Excel数据 showed no office window: " << order().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return inFront(centre); }, 10000)) << seen();
    // Handed back with nobody pressing anything, as a window manager does: the start centre
    // takes it again (the dialog has it, then the office).
    ActiveWindowChanges changes;
    x.activate(dialog);
    EXPECT_TRUE(changes.WaitUntilChangedTo(centre, 2, 10000)) << seen();
    EXPECT_TRUE(WaitUntil([&] { return inFront(centre) && level(centre) > level(dialog); }, 10000)) << seen();
    EXPECT_TRUE(x.caughtUp(host)) << "the program did not answer: " << seen();
    EXPECT_TRUE(inFront(centre) && level(centre) > level(dialog)) << seen();

    // The user's turn, a moment later.
    x.turnTo(dialog);
    const auto backInTheProgram = [&] {
        return x.active() == dialog && level(dialog) > level(centre) && !x.hasState(centre, "_NET_WM_STATE_ABOVE");
    };
    EXPECT_TRUE(WaitUntil(backInTheProgram, 10000)) << seen();
    // And stays so: the office does not come back over it, also once it has come up and the
    // program has made its list of workbooks (its busy pointer over the dialog goes then, and
    // stays away: it shows during each call on the office).
    x.pointTo(x.geometry(dialog).center());
    held.LetGo();
    EXPECT_TRUE(WaitUntil([&] { return pointerStaysIdle(); }, 120000)) << "the program did not end its wait";
    EXPECT_TRUE(backInTheProgram()) << seen();
    SaveShot(x, QStringLiteral("office-in-front-turned-back"));
    clickOk(dialog);
    EXPECT_TRUE(WaitUntil([&] { return x.find(kDataSource) == 0; }, 10000)) << seen();
}

// The user's own office already runs on the profile, started as the user starts it (without
// the program's pipe): with the workbook open, or without a window. 关联Excel数据 hands it the
// pipe (the office launched for that ends at once and shows nothing) and shows its start
// centre, in front, only where it shows no window: the workbook's office is left as it is.
// (An office launched onto a profile no office runs on shows its own start centre, which is
// put in front as the launched office's window; the running office's is not the launched
// office's, and is put in front as the window that office names.)
enum class Running { WithTheWorkbook, WithoutAWindow };
struct RunningCase {
    const char* name;
    Running running;
};

class UsersRunningOffice : public OfficeInFront, public ::testing::WithParamInterface<RunningCase> {};

TEST_P(UsersRunningOffice, TakesThePipeAndShowsItsStartCentreOnlyWhereItShowsNoWindow) {
    const bool book = GetParam().running == Running::WithTheWorkbook;
    OwnOffice running;
    ASSERT_TRUE(running.start(OfficeProgram(QStringLiteral("soffice.bin")),
                              {QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                               book ? workbook : QStringLiteral("--nodefault")}));
    xcb_window_t opened = 0;
    if (book) {
        opened = x.waitFor(QStringLiteral("records.xlsx - LibreOffice Calc"), 120000);
        ASSERT_NE(opened, 0u) << "the user's office did not open the workbook: " << seen();
    } else {
        // Up once it listens on its profile's single instance.
        ASSERT_TRUE(WaitUntil([&] { return !qv::test::ListenedSocketFiles({running.pid()}).isEmpty(); }, 120000))
            << "the user's office did not come up";
    }
    // 关联Excel数据, and the busy pointer it shows over the program's windows until the list of
    // workbooks is made.
    const xcb_window_t vardata = openByIcon(1, kVariableData);
    ASSERT_NE(vardata, 0u) << seen();
    x.pointTo(x.geometry(vardata).topLeft() + QPoint(24, 10));
    Pause(300);
    idlePointer = x.pointerPicture();
    const xcb_window_t dialog = linkExcelData(vardata);
    ASSERT_NE(dialog, 0u) << "no data-source dialog: " << seen();
    // (Where the office shows no window, its start centre may come over the pointer.)
    if (book) {
        ASSERT_TRUE(WaitUntil([&] { return x.pointerPicture() != idlePointer; }, 30000)) << "the program never waited";
    }
    ASSERT_TRUE(WaitUntil([&] { return officeListens(); }, 120000)) << "the running office took no pipe: " << seen();
    if (book) {
        // Once the program has made its list of workbooks: the office has served its request
        // for the start centre, and the window manager has taken whatever window came of it.
        ASSERT_TRUE(WaitUntil([&] { return pointerStaysIdle(); }, 120000)) << "the program still waits";
        ASSERT_TRUE(x.caughtUp(dialog)) << "the program did not answer: " << seen();
        EXPECT_EQ(officeWindows(), std::vector<xcb_window_t>{opened}) << seen();
    } else {
        const xcb_window_t centre = waitForOfficeWindow(120000);
        ASSERT_NE(centre, 0u) << "关联Excel数据 showed no office window: " << seen();
        EXPECT_TRUE(WaitUntil([&] { return aboveTheProgram(centre) && inFront(centre); }, 10000)) << seen();
    }
    running.stop();
}

INSTANTIATE_TEST_SUITE_P(
    Offices, UsersRunningOffice,
    ::testing::Values(RunningCase{"WithTheWorkbook", Running::WithTheWorkbook},
                      RunningCase{"WithoutAWindow", Running::WithoutAWindow}),
    [](const ::testing::TestParamInfo<RunningCase>& info) { return std::string(info.param.name); });

// An office that cannot show a window on the user's screen listens on the user's pipe. One
// without a display (started headless for jobs, or one that lost its X server as it started)
// holds nothing the user can see: 关联Excel数据 never shows the user that one, where nothing
// comes on the screen and the dialog stayed empty, but ends it and starts one that shows its
// start centre in front. One with its windows on another X server holds the user's unsaved
// text there: it is never asked to end (its question about the text came up on that screen,
// where the user may not look, and it was killed 10 s later with the text); the user is told,
// and it goes on running with the text. So it is when it runs without network (`unshare -n`,
// as a sandbox runs it): it reaches that server through its socket file all the same, though
// its connection is none of those the program's own network namespace lists.
enum class Elsewhere { Headless, OnAnotherXServer };
struct ElsewhereCase {
    const char* name;
    Elsewhere where;
    bool withoutNetwork; // in a network namespace of its own
    bool replaced;       // ended, and a new office shows its start centre; else named to the user
};

class OfficeElsewhere : public OfficeInFront, public ::testing::WithParamInterface<ElsewhereCase> {
protected:
    void TearDown() override {
        OfficeInFront::TearDown();
        office.stop();
        if (otherServer) {
            EndOwnXServer(otherServer.get());
            otherServer.reset();
        }
    }

    OwnOffice office;
    std::unique_ptr<QProcess> otherServer;
};

TEST_P(OfficeElsewhere, IsNeverTheOneShownForTheUser) {
    if (GetParam().withoutNetwork && ::getuid() != 0)
        GTEST_SKIP() << "a network namespace is made as root";
    QStringList args{QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                     QStringLiteral("--accept=pipe,name=%1;urp;").arg(pipe)};
    // The office's screen, when it is another X server's.
    std::unique_ptr<XDisplay> theirs;
    xcb_window_t document = 0;
    if (GetParam().where == Elsewhere::Headless) {
        args << QStringLiteral("--nodefault") << QStringLiteral("--headless") << QStringLiteral("--invisible");
        ASSERT_TRUE(office.start(OfficeProgram(QStringLiteral("soffice.bin")), args));
    } else {
        // The office inherits the other server's name; the program keeps the test's.
        const QByteArray ours = qgetenv("DISPLAY");
        otherServer.reset(StartOwnXServer());
        bool started = false;
        args << QStringLiteral("--writer");
        if (otherServer) {
            theirs = std::make_unique<XDisplay>();
            started = office.start(OfficeProgram(QStringLiteral("soffice.bin")), args, GetParam().withoutNetwork);
        }
        qputenv("DISPLAY", ours);
        ASSERT_TRUE(started && theirs->ok()) << "no office on another X server";
        // The user types into its new document there and saves nothing (no window manager
        // runs there: the keys go to the window under the pointer).
        document = theirs->waitFor(QStringLiteral("Untitled 1 - LibreOffice Writer"), 120000);
        ASSERT_NE(document, 0u) << "the office showed no new document on its screen";
        theirs->pointTo(theirs->geometry(document).center());
        Pause(1000);
        theirs->type(QStringLiteral("Text the user has not saved"));
        Pause(500);
    }
    ASSERT_TRUE(WaitUntil([&] { return officeListens(); }, 120000)) << "the office did not listen on the pipe";
    const xcb_window_t dialog = openDataSource();
    ASSERT_NE(dialog, 0u) << "no data-source dialog: " << order().toStdString();
    if (GetParam().replaced) {
        const xcb_window_t centre = waitForOfficeWindow(120000);
        ASSERT_NE(centre, 0u) << "关联Excel数据 showed no office on the screen: " << seen();
        EXPECT_TRUE(WaitUntil([&] { return aboveTheProgram(centre) && inFront(centre); }, 10000)) << seen();
        return;
    }
    EXPECT_TRUE(WaitUntil([&] { return !messageBoxes().empty() || !office.runs(); }, 120000))
        << "关联Excel数据 told the user nothing: " << seen();
    EXPECT_FALSE(messageBoxes().empty()) << "关联Excel数据 told the user nothing: " << seen();
    EXPECT_TRUE(officeWindows().empty()) << "an office came on the screen: " << seen();
    EXPECT_TRUE(office.runs()) << "the office on the other X server was ended";
    EXPECT_EQ(OfficesOnPipe(pipe), QList<pid_t>{office.pid()}) << "another office was started on the pipe";
    EXPECT_EQ(theirs->find(kSaveQuestion), 0u) << "the office was asked to end: its question came on its screen";
    // The text is still there, unsaved: closing the document asks about it.
    if (!office.runs())
        return;
    theirs->deleteWindow(document);
    EXPECT_NE(theirs->waitFor(kSaveQuestion, 30000), 0u) << "the user's text went";
}

INSTANTIATE_TEST_SUITE_P(
    Offices, OfficeElsewhere,
    ::testing::Values(ElsewhereCase{"WithoutADisplay", Elsewhere::Headless, false, true},
                      ElsewhereCase{"OnAnotherXServer", Elsewhere::OnAnotherXServer, false, false},
                      ElsewhereCase{"OnAnotherXServerWithoutNetwork", Elsewhere::OnAnotherXServer, true, false}),
    [](const ::testing::TestParamInfo<ElsewhereCase>& info) { return std::string(info.param.name); });

// A display reached over TCP (DISPLAY=localhost:N, as under ssh -X or from another machine):
// the X server names the process of no TCP client, neither the office's nor the program's own,
// and an office it cannot place is taken as shown. With no office running, 关联Excel数据 starts
// one and shows its start centre in front, where the office used to be judged elsewhere,
// ended, started again and named to the user as one that cannot show a window. The user's own
// office with unsaved text on that screen is left alone: no question about saving (it came up
// under the program's windows, where the user's typing could answer it), no message, the
// document still open. The cases differ only in how the program and the user's office spell
// the display; the test's own connection and the window manager's stay local.
struct TcpCase {
    const char* name;
    const char* program;     // the program's DISPLAY; %1: the display number
    const char* usersOffice; // the DISPLAY of the user's office running before, nullptr: none
};

class OfficeOverTcp : public OfficeInFront, public ::testing::WithParamInterface<TcpCase> {
protected:
    static QString spelled(const char* display) {
        const QString number = QString::fromLatin1(qgetenv("DISPLAY")).section(u':', 1).section(u'.', 0, 0);
        return QString::fromLatin1(display).arg(number);
    }
    QProcessEnvironment programEnvironment() override {
        QProcessEnvironment env = OfficeInFront::programEnvironment();
        env.insert(QStringLiteral("DISPLAY"), spelled(GetParam().program));
        return env;
    }
    void TearDown() override {
        OfficeInFront::TearDown();
        office.stop();
    }
    OwnOffice office;
};

TEST_P(OfficeOverTcp, ShowsTheStartCentreAndNeverEndsTheUsersOffice) {
    if (!GetParam().usersOffice) {
        const xcb_window_t dialog = openDataSource();
        ASSERT_NE(dialog, 0u) << "no data-source dialog: " << order().toStdString();
        const xcb_window_t centre = waitForOfficeWindow(120000);
        ASSERT_NE(centre, 0u) << "关联Excel数据 showed no start centre: " << seen();
        EXPECT_TRUE(WaitUntil([&] { return aboveTheProgram(centre) && inFront(centre); }, 10000)) << seen();
        // The office shows its start centre before it answers on the pipe, and is judged once
        // it answers: taken for one elsewhere, it was asked to end, its start centre went and
        // a message came instead.
        ASSERT_TRUE(WaitUntil([&] { return officeListens(); }, 120000)) << "the office did not come up: " << seen();
        const auto shownAlone = [&] {
            const std::vector<xcb_window_t> shown = x.stacking();
            return std::find(shown.begin(), shown.end(), centre) != shown.end() && messageBoxes().empty();
        };
        EXPECT_FALSE(WaitUntil([&] { return !shownAlone(); }, 8000))
            << "the start centre went, or a message came with it: " << seen();
        return;
    }
    // The user's office on the same screen, the display spelled its own way, with text typed
    // into a new document and not saved.
    const QByteArray ours = qgetenv("DISPLAY");
    qputenv("DISPLAY", spelled(GetParam().usersOffice).toLatin1());
    const bool started =
        office.start(OfficeProgram(QStringLiteral("soffice.bin")),
                     {QStringLiteral("--norestore"), QStringLiteral("--nologo"), QStringLiteral("--writer"),
                      QStringLiteral("--accept=pipe,name=%1;urp;").arg(pipe)});
    qputenv("DISPLAY", ours);
    ASSERT_TRUE(started) << "the user's office did not start";
    const xcb_window_t document = x.waitFor(QStringLiteral("Untitled 1 - LibreOffice Writer"), 120000);
    ASSERT_NE(document, 0u) << "the user's office showed no new document: " << order().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return officeListens(); }, 60000))
        << "the user's office did not listen on the pipe";
    x.activate(document);
    ASSERT_TRUE(WaitUntil([&] { return x.active() == document; }, 10000)) << seen();
    Pause(1000);
    x.type(QStringLiteral("Text the user has not saved"));
    Pause(500);
    const std::vector<xcb_window_t> before = windowsOf(office.pid());

    // 关联Excel数据, and the busy pointer it shows over the program's windows until the list
    // of workbooks is made.
    const xcb_window_t vardata = openByIcon(1, kVariableData);
    ASSERT_NE(vardata, 0u) << order().toStdString();
    x.pointTo(x.geometry(vardata).topLeft() + QPoint(24, 10));
    Pause(300);
    idlePointer = x.pointerPicture();
    const xcb_window_t dialog = linkExcelData(vardata);
    ASSERT_NE(dialog, 0u) << "no data-source dialog: " << order().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return x.pointerPicture() != idlePointer; }, 30000)) << "the program never waited";
    EXPECT_TRUE(WaitUntil([&] { return pointerStaysIdle(); }, 120000)) << "the program still waits";

    EXPECT_EQ(windowsOf(office.pid()), before) << "the user's office was asked to end: " << seen();
    EXPECT_TRUE(messageBoxes().empty()) << "the user was told the office cannot show here: " << seen();
    EXPECT_TRUE(office.runs()) << "the user's office was ended";
    EXPECT_EQ(x.name(document), QStringLiteral("Untitled 1 - LibreOffice Writer"))
        << "the unsaved document was closed: " << seen();
}

INSTANTIATE_TEST_SUITE_P(
    Displays, OfficeOverTcp,
    ::testing::Values(TcpCase{"NoOfficeRunning", "localhost:%1", nullptr},
                      TcpCase{"UsersOfficeBothOverTcp", "localhost:%1.0", "localhost:%1"},
                      TcpCase{"UsersOfficeOverTcp", ":%1", "127.0.0.1:%1.0"}),
    [](const ::testing::TestParamInfo<TcpCase>& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
