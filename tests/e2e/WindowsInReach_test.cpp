// Every window of the program stays within reach of hot keys 0, 1 and 3, whatever order the
// user presses them in: a window on the screen is one hot key 0 hides, hot key 1 closes every
// tool window (hidden ones too), a dialog that waits is on the screen whenever a window it
// blocks is (its answer reaches it, and the icon bar answers clicks once it is answered),
// and hot key 3 ends the program with exit code 0. A dialog that waits blocks the drawing
// host's window too, which hot key 0 leaves on the screen: whatever takes it off (hot key 0,
// its own minimise button, the window manager taking a chain of dialogs down with one of
// them), it is back in front with the keyboard, and every window on the screen answers a
// click once it is answered. The program's binary runs under openbox; what is on the screen
// is read from the X server. Each sequence runs in a program of its own, started fresh and
// left by hot key 3.
#include "LeavingProgram.h"
#include "TrayHost.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace qv::e2e;

namespace {

const QString kFonts = QStringLiteral("字体管理");
const QString kAlign = QStringLiteral("智能居中");

constexpr xcb_keysym_t kKeyQ = 0x0071, kKeyX = 0x0078, kKeyA = 0x0061, kKeyF = 0x0066, kKeyV = 0x0076,
                       kKeyC = 0x0063;
const QString kChooser = QStringLiteral("选择CDR版本");
// Not a hot key: a left click on the program's icon in the notification area.
constexpr int kTray = -1;

// What the user does before the hot keys: opens the font list's message box, or nothing.
struct Sequence {
    const char* what;
    bool fontMessage;
    std::vector<int> keys;
};

class WindowsInReach : public LeavingProgram {
protected:
    // No program that opens a folder for the user (a desktop without a file manager): the
    // font list's 安装字体 says where to copy the fonts, in a message box.
    QProcessEnvironment programEnvironment() override {
        QProcessEnvironment env = copy.Environment();
        env.insert(QStringLiteral("PATH"), QFileInfo(copy.Program()).path());
        return env;
    }

    void hotKey(int id) {
        switch (id) {
        case 0: x.keys({kCtrl, kAlt, kKeyQ}); break;
        case 1: x.keys({kCtrl, kAlt, kKeyX}); break;
        case 2: x.keys({kCtrl, kAlt, kKeyV}); break;
        case 3: hotKeyThree(); break;
        case 4: x.keys({kCtrl, kAlt, kKeyC}); break;
        case 9: x.keys({kCtrl, kAlt, kKeyF}); break;
        case 16: x.keys({kCtrl, kAlt, kKeyA}); break;
        case kTray: x.click(tray.Icon()); break;
        default: FAIL() << "no keys for hot key " << id;
        }
        // The window manager's last word on the windows comes after the program's.
        Pause(1200);
    }

    bool ours(xcb_window_t w) { return x.pid(w) == uint32_t(program.processId()); }
    bool hidden(xcb_window_t w) { return x.hasState(w, "_NET_WM_STATE_HIDDEN"); }
    bool onScreen(xcb_window_t w) { return level(w) >= 0 && !hidden(w); }

    // The icon bar: the window of its caption that is no dialog (a message box has the same
    // caption).
    xcb_window_t bar() {
        for (xcb_window_t w : x.stacking())
            if (ours(w) && x.name(w) == kMain && x.transientFor(w) == 0)
                return w;
        return 0;
    }
    // The program's message boxes (the icon bar's caption, over another window) the window
    // manager holds, shown or minimised. Tool windows are transient for the program too.
    bool isDialog(xcb_window_t w) { return x.name(w) == kMain && x.transientFor(w) != 0; }
    std::vector<xcb_window_t> dialogs() {
        std::vector<xcb_window_t> found;
        for (xcb_window_t w : x.stacking())
            if (ours(w) && isDialog(w))
                found.push_back(w);
        return found;
    }
    // The program's other windows on the screen: the icon bar and the tool windows.
    std::vector<xcb_window_t> windowsOnScreen() {
        std::vector<xcb_window_t> found;
        for (xcb_window_t w : x.stacking())
            if (ours(w) && !isDialog(w) && onScreen(w) && w != host)
                found.push_back(w);
        return found;
    }
    // The captions of the program's windows on the screen that hot key 0 takes away: the
    // drawing host's window left out, and the dialogs that wait, which block it.
    QString programOnScreen() {
        QStringList shown;
        for (xcb_window_t w : x.stacking())
            if (ours(w) && w != host && !isDialog(w) && onScreen(w))
                shown << x.name(w);
        return shown.join(QStringLiteral(", "));
    }
    bool everyDialogOnScreen() {
        const std::vector<xcb_window_t> waiting = dialogs();
        return std::all_of(waiting.begin(), waiting.end(), [&](xcb_window_t d) { return onScreen(d); });
    }
    QString describe() {
        QStringList all;
        for (xcb_window_t w : x.stacking())
            if (ours(w))
                all << x.name(w) + (isDialog(w) ? QStringLiteral(" (message box)") : QString()) +
                           (hidden(w) ? QStringLiteral(" [minimised]") : QString());
        return all.join(QStringLiteral(" < "));
    }

    // The font list by icon 2, and its 安装字体: the message box telling where fonts go.
    xcb_window_t fontListMessage() {
        x.click(onIcon(2));
        const xcb_window_t fonts = x.waitFor(kFonts, 20000);
        if (!fonts)
            return 0;
        Pause(800);
        return messageAfterClick(x.geometry(fonts).topLeft() + QPoint(96 + 48, 38 + 13));
    }

    // A click that makes the program show a message box; the box on top, 0 when none came.
    xcb_window_t messageAfterClick(const QPoint& at) {
        const std::size_t before = dialogs().size();
        x.click(at);
        xcb_window_t box = 0;
        WaitUntil(
            [&] {
                const std::vector<xcb_window_t> shown = dialogs();
                box = shown.size() > before ? shown.back() : 0;
                return box != 0;
            },
            10000);
        Pause(500);
        return box;
    }

    // Every dialog that waits is on the screen while a window of the program is; each takes
    // its answer (Enter), and then the icon bar answers a click: icon 2 shows the font list,
    // which hot key 0 leaves hidden.
    void expectEveryWindowInReach() {
        if (!windowsOnScreen().empty()) {
            EXPECT_TRUE(WaitUntil(
                [&] {
                    for (xcb_window_t d : dialogs())
                        if (!onScreen(d))
                            return false;
                    return true;
                },
                5000))
                << "a dialog that blocks the program is off the screen: " << describe().toStdString();
        }
        for (xcb_window_t d : dialogs()) {
            if (!onScreen(d))
                continue;
            x.activate(d);
            WaitUntil([&] { return x.active() == d; }, 5000);
            Pause(300);
            x.keys({kEnter});
            EXPECT_TRUE(WaitUntil([&] { return level(d) < 0; }, 5000))
                << "the dialog took no answer: " << describe().toStdString();
        }
        if (!HasFailure() && bar() && onScreen(bar())) {
            main = bar();
            // Once the program has done with the answers.
            ASSERT_TRUE(x.caughtUp(host)) << "the program did not answer: " << describe().toStdString();
            ASSERT_EQ(x.find(kFonts), 0u) << "hot key 0 showed the font list: " << describe().toStdString();
            x.click(onIcon(2));
            EXPECT_TRUE(WaitUntil([&] { return x.find(kFonts) != 0 && onScreen(x.find(kFonts)); }, 10000))
                << "the icon bar does not answer: " << describe().toStdString();
        }
    }

    // Hot key 3 from wherever the sequence left the program: it ends with 0.
    void expectHotKeyThreeEndsWithZero() {
        hotKeyThree();
        EXPECT_TRUE(ended()) << "the program is still running, with " << describe().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "the program died of a signal";
        EXPECT_EQ(program.exitCode(), 0);
    }

    // Each case in a program of its own: the first in the one the fixture started, the others
    // in one started afresh. The cases stop at the first fatal failure.
    template <class Cases, class Run>
    void eachInAProgramOfItsOwn(const Cases& cases, Run run) {
        bool first = true;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            if (!first) {
                ASSERT_NO_FATAL_FAILURE(startAgain());
            }
            first = false;
            run(c);
            if (HasFatalFailure())
                return;
        }
    }

    void runSequences(const std::vector<Sequence>& sequences) {
        eachInAProgramOfItsOwn(sequences, [&](const Sequence& sequence) {
            if (sequence.fontMessage) {
                ASSERT_NE(fontListMessage(), 0u) << "安装字体 showed no message: " << describe().toStdString();
            }
            for (int id : sequence.keys)
                ASSERT_NO_FATAL_FAILURE(hotKey(id));
            SaveShot(x, QStringLiteral("in-reach-%1").arg(QString::fromUtf8(sequence.what).replace(u' ', u'-')));
            // A window on the screen is one hot key 0 takes away; its dialogs stay, as they block
            // the drawing host's window, which stays. The icon bar first brought back when the
            // sequence left it hidden.
            if (!bar() || !onScreen(bar())) {
                ASSERT_NO_FATAL_FAILURE(hotKey(0));
            }
            hotKey(0);
            EXPECT_TRUE(WaitUntil([&] { return programOnScreen().isEmpty(); }, 5000))
                << "hot key 0 left windows on the screen: " << programOnScreen().toStdString();
            EXPECT_TRUE(everyDialogOnScreen()) << "a dialog that blocks the drawing host left the screen: "
                                               << describe().toStdString();
            hotKey(0);
            expectEveryWindowInReach();
            expectHotKeyThreeEndsWithZero();
        });
    }

    TrayHost tray;

    void startAgain() {
        StopProgram(program);
        const int docked = tray.Docked();
        ASSERT_NO_FATAL_FAILURE(startProgram());
        host = waitForHost();
        ASSERT_NE(host, 0u) << "the drawing host's window did not appear";
        ASSERT_NO_FATAL_FAILURE(waitForHotKeys());
        if (docked > 0) {
            ASSERT_TRUE(WaitUntil([&] { return tray.Docked() > docked; }, 10000)) << "no icon in the tray";
        }
    }
};

// The reported road: 智能居中 (hot key 16), hot key 0, hot key 16 again, hot key 1. The window
// shown again by its own hot key was not marked shown, and hot key 1 dropped it from the list
// without closing it: it stayed on the screen, and hot key 0 no longer hid it.
TEST_F(WindowsInReach, AWindowShownAgainByItsHotKeyIsClosedByHotKeyOne) {
    hotKey(16);
    ASSERT_NE(x.waitFor(kAlign, 20000), 0u) << "hot key 16 did not open 智能居中";
    hotKey(0);
    ASSERT_EQ(x.find(kAlign), 0u) << "hot key 0 did not hide 智能居中";
    hotKey(16);
    ASSERT_NE(x.waitFor(kAlign, 10000), 0u) << "hot key 16 did not show 智能居中 again";
    hotKey(1);
    EXPECT_TRUE(WaitUntil([&] { return x.find(kAlign) == 0; }, 5000))
        << "hot key 1 left 智能居中 on the screen: " << describe().toStdString();

    hotKey(0);
    ASSERT_NE(bar(), 0u) << "hot key 0 did not bring the icon bar back: " << describe().toStdString();
    ASSERT_TRUE(x.caughtUp(host)) << "the program did not answer: " << describe().toStdString();
    EXPECT_EQ(x.find(kAlign), 0u) << "a window hot key 1 closed came back: " << describe().toStdString();
    hotKey(0);
    EXPECT_TRUE(programOnScreen().isEmpty()) << "hot key 0 left windows on the screen: "
                                             << programOnScreen().toStdString();
    hotKey(0);
    expectHotKeyThreeEndsWithZero();
}

// Hot-key sequences over a tool window (智能居中), the resident font list and the message
// box it waits in, and the icon bar.
TEST_F(WindowsInReach, EverySequenceOfHotKeysLeavesEveryWindowInReachAndHotKeyThreeEndsTheProgram) {
    runSequences({
        {"font list's message box; 0, 0", true, {0, 0}},
        {"font list's message box; 0, 0, 0, 0", true, {0, 0, 0, 0}},
        {"font list's message box; 0, the tool's hot key 16", true, {0, 16}},
        {"font list's message box; 0, 1, 0", true, {0, 1, 0}},
        {"font list's message box; 1, 0, 0", true, {1, 0, 0}},
        {"font list's message box; 16, 0, 0, 1", true, {16, 0, 0, 1}},
        {"font list's message box; hot key 9, 0, 0", true, {9, 0, 0}},
        {"智能居中; 0, 16, 0, 0", false, {16, 0, 16, 0, 0}},
        {"智能居中; 0, 1, 0", false, {16, 0, 1, 0}},
        {"智能居中; 0, 16, 1", false, {16, 0, 16, 1}},
        {"hot key 9; 0, 0", false, {9, 0, 0}},
    });
}

// A desktop with a notification area: the icon bar comes back from the tray alone, and the
// dialogs it is blocked by come with it; a window shown again by its hot key meanwhile is
// one the next hot key 0 hides.
class WindowsInReachWithTray : public WindowsInReach {
protected:
    void SetUp() override {
        ASSERT_TRUE(tray.Start()) << "another notification area holds the tray";
        WindowsInReach::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WaitUntil([&] { return tray.Docked() > 0; }, 10000)) << "the program put no icon in the tray";
    }
};

TEST_F(WindowsInReachWithTray, EverySequenceWithTheTraysRestoreLeavesEveryWindowInReach) {
    runSequences({
        {"font list's message box; 0, the tray's restore", true, {0, kTray}},
        {"font list's message box; the tray twice, 0, the tray's restore", true, {kTray, kTray, 0, kTray}},
        {"智能居中; 0, 16, the tray's restore", false, {16, 0, 16, kTray}},
        {"智能居中; 0, the tray's restore, 16, 1", false, {16, 0, kTray, 16, 1}},
    });
}

// A dialog that waits blocks every window of the program, the drawing host's window included:
// while it is off the screen and that window is on it, the program looks frozen (no menu
// opens, no shape is selected, nothing says why). Three roads took it off: hot key 0, which
// leaves the host shown; the dialog's own minimise button; the window manager taking a chain
// of nested dialogs down with one of them. Each ends with every window on the screen
// answering a click.
class ModalDialogInReach : public WindowsInReach {
protected:
    // The minimise button of a window's title bar: openbox's default theme (Clearlooks, the
    // buttons "NLIMC") puts buttons of 14 pixels every 18 from the frame's right edge, the
    // close button last and the maximise button before it.
    QPoint minimiseButton(xcb_window_t w) {
        const QRect f = x.frame(w);
        return QPoint(f.x() + f.width() - 49, f.y() + 11);
    }
    // 确定 at a message box's bottom right.
    QPoint okButton(xcb_window_t box) { return x.geometry(box).bottomRight() - QPoint(50, 22); }

    // The dialogs that wait are on the screen in front of every other window of the
    // program, and the one on top has the keyboard.
    bool dialogsInFront() {
        const std::vector<xcb_window_t> waiting = dialogs();
        if (waiting.empty() || !everyDialogOnScreen() || x.active() != waiting.back())
            return false;
        for (xcb_window_t w : x.stacking())
            if (ours(w) && !isDialog(w) && onScreen(w) && level(w) > level(waiting.front()))
                return false;
        return true;
    }

    // The dialogs that wait, in front with the keyboard, each take a click on 确定, the one
    // on top first (the one shown last: the others are blocked by it); then every other
    // window of the program on the screen answers a click.
    void expectEveryWindowAnswersAClick() {
        for (std::size_t n = dialogs().size(); n > 0; --n) {
            ASSERT_TRUE(WaitUntil([&] { return dialogsInFront(); }, 5000))
                << "the dialogs that wait are not in front with the keyboard: " << describe().toStdString()
                << "; keyboard on " << x.name(x.active()).toStdString();
            const xcb_window_t top = dialogs().back();
            Pause(300);
            x.click(okButton(top));
            ASSERT_TRUE(WaitUntil([&] { return level(top) < 0; }, 5000))
                << "the dialog on top took no click: " << describe().toStdString();
            Pause(500);
        }
        ASSERT_TRUE(dialogs().empty()) << describe().toStdString();
        std::vector<xcb_window_t> shown;
        for (xcb_window_t w : x.stacking())
            if (ours(w) && onScreen(w))
                shown.push_back(w);
        for (xcb_window_t w : shown) {
            const QString name = x.name(w);
            SCOPED_TRACE(name.toStdString());
            if (w == host) {
                EXPECT_TRUE(hostAnswers()) << "the drawing host's 文件 menu did not open: " << describe().toStdString();
            } else if (name == kMain) {
                EXPECT_TRUE(barAnswers(w)) << "the icon bar does not answer: " << describe().toStdString();
            } else if (name == kFonts) {
                // 安装字体 says again where the fonts go.
                EXPECT_NO_FATAL_FAILURE(expectMessageAfterClick(x.geometry(w).topLeft() + QPoint(96 + 48, 38 + 13)));
            } else if (name == kChooser) {
                // A version in the list: it is not running, and says so.
                EXPECT_NO_FATAL_FAILURE(expectMessageAfterClick(x.geometry(w).topLeft() + QPoint(60, 38)));
            } else {
                ADD_FAILURE() << "no click to try on this window: " << describe().toStdString();
            }
        }
    }

    // An icon of the bar that no other window covers shows its tool window.
    bool barAnswers(xcb_window_t bar) {
        main = bar;
        const struct {
            int icon;
            QString window;
        } icons[] = {{4, kAlign}, {9, QStringLiteral("超级排序")}, {15, QStringLiteral("智能对齐分布")}};
        for (const auto& i : icons) {
            if (windowAt(onIcon(i.icon)) != bar || x.find(i.window) != 0)
                continue;
            x.click(onIcon(i.icon));
            return x.waitFor(i.window, 10000) != 0;
        }
        ADD_FAILURE() << "no icon of the bar to click: " << order().toStdString();
        return false;
    }

    // The click shows a message box, which takes its answer.
    void expectMessageAfterClick(const QPoint& at) {
        const xcb_window_t box = messageAfterClick(at);
        ASSERT_NE(box, 0u) << "the window does not answer: " << describe().toStdString();
        x.click(okButton(box));
        ASSERT_TRUE(WaitUntil([&] { return level(box) < 0; }, 5000)) << describe().toStdString();
    }

    // A click on the host's 文件 opens its menu (a window the window manager does not
    // take); Escape closes it.
    bool hostAnswers() {
        const auto pid = uint32_t(program.processId());
        const std::size_t before = x.unmanaged(pid).size();
        x.click(x.geometry(host).topLeft() + QPoint(20, 10));
        const bool opened = WaitUntil([&] { return x.unmanaged(pid).size() > before; }, 5000);
        x.keys({kEscape});
        WaitUntil([&] { return x.unmanaged(pid).size() <= before; }, 5000);
        return opened;
    }

    // The version chooser (hot key 2) and a version in it that is not running: the first
    // message box, over the chooser.
    xcb_window_t versionNotRunning() {
        hotKey(2);
        const xcb_window_t chooser = x.waitFor(kChooser, 10000);
        if (!chooser)
            return 0;
        Pause(500);
        return messageAfterClick(x.geometry(chooser).topLeft() + QPoint(60, 38));
    }

    // Hot key 4 while a message box waits: the drawing host's version is still not running,
    // and another box says so over the last one.
    void nestedBoxes(int count) {
        for (int i = 0; i < count; ++i) {
            const std::size_t before = dialogs().size();
            hotKey(4);
            ASSERT_TRUE(WaitUntil([&] { return dialogs().size() > before; }, 10000))
                << "hot key 4 showed no box: " << describe().toStdString();
        }
    }

    void expectLeftWithZero() {
        if (!bar() || !onScreen(bar())) {
            ASSERT_NO_FATAL_FAILURE(hotKey(0));
        }
        expectHotKeyThreeEndsWithZero();
    }
};

// Hot key 0 puts the icon bar and the tool windows away and leaves the drawing host's window,
// which the dialogs block: they stay in front of it, the one shown last with the keyboard.
// They used to be minimised with their windows, and the host stayed on the screen, dead.
TEST_F(ModalDialogInReach, WaitingDialogsStayInFrontOfTheDrawingHostThroughHotKeyZero) {
    const struct {
        const char* what;
        std::function<void()> prepare;
    } cases[] = {
        {"the font list's message box",
         [&] { ASSERT_NE(fontListMessage(), 0u) << "安装字体 showed no message: " << describe().toStdString(); }},
        {"five nested boxes of a hot key over the icon bar",
         [&] {
             // A version that is not running chosen, its box answered, the chooser closed.
             const xcb_window_t box = versionNotRunning();
             ASSERT_NE(box, 0u) << "the chooser showed no message: " << describe().toStdString();
             x.click(okButton(box));
             ASSERT_TRUE(WaitUntil([&] { return level(box) < 0; }, 5000)) << describe().toStdString();
             x.requestClose(x.find(kChooser));
             ASSERT_TRUE(WaitUntil([&] { return x.find(kChooser) == 0; }, 5000)) << describe().toStdString();
             // The icon bar clicked, then hot key 4 five times: the first box is the bar's.
             main = bar();
             x.click(x.geometry(main).bottomRight() - QPoint(8, 8));
             Pause(500);
             ASSERT_NO_FATAL_FAILURE(nestedBoxes(5));
         }},
    };
    eachInAProgramOfItsOwn(cases, [&](const auto& c) {
        ASSERT_NO_FATAL_FAILURE(c.prepare());
        const std::size_t waiting = dialogs().size();
        hotKey(0);
        EXPECT_TRUE(WaitUntil([&] { return programOnScreen().isEmpty(); }, 5000))
            << "hot key 0 left windows on the screen: " << programOnScreen().toStdString();
        EXPECT_EQ(dialogs().size(), waiting) << describe().toStdString();
        SaveShot(x, QStringLiteral("dialog-in-reach-hot-key-0-%1").arg(waiting));
        ASSERT_NO_FATAL_FAILURE(expectEveryWindowAnswersAClick());
        // The icon bar back by hot key 0, answering too.
        hotKey(0);
        ASSERT_NO_FATAL_FAILURE(expectEveryWindowAnswersAClick());
        expectLeftWithZero();
    });
}

// The font list's message box minimised by its own title-bar button comes back in front at
// once, with the keyboard: over the icon bar and the font list, and over the drawing host
// alone after hot key 0. The icon bar and the font list used to stay up, deaf to clicks.
TEST_F(ModalDialogInReach, ADialogMinimisedByItsOwnButtonComesBackInFront) {
    const struct {
        const char* what;
        std::vector<int> keys;
    } cases[] = {
        {"with the icon bar and the font list on the screen", {}},
        {"after hot key 0, over the drawing host alone", {0}},
    };
    eachInAProgramOfItsOwn(cases, [&](const auto& c) {
        const xcb_window_t box = fontListMessage();
        ASSERT_NE(box, 0u) << "安装字体 showed no message: " << describe().toStdString();
        for (int id : c.keys)
            ASSERT_NO_FATAL_FAILURE(hotKey(id));
        x.click(minimiseButton(box));
        Pause(1200);
        SaveShot(x, QStringLiteral("dialog-in-reach-minimised-%1").arg(c.keys.size()));
        ASSERT_NO_FATAL_FAILURE(expectEveryWindowAnswersAClick());
        expectLeftWithZero();
    });
}

// Nested boxes: the version chooser's box for a version that is not running, and over it the
// boxes of hot key 4, pressed in another program's window for the third: that box and the
// ones over it are a chain of their own, which the window manager takes down with any of
// them. The last box minimised by its button left three of the five minimised while the
// icon bar was shown; they come back in the order they were shown, the last with the
// keyboard, and each takes its answer.
TEST_F(ModalDialogInReach, NestedBoxesTakenDownTogetherComeBackInTheirOrder) {
    ASSERT_NE(versionNotRunning(), 0u) << "the chooser showed no message: " << describe().toStdString();
    ASSERT_NO_FATAL_FAILURE(nestedBoxes(1));
    const xcb_window_t other = x.openWindow(QStringLiteral("文件管理器"), QRect(100, 100, 400, 300));
    ASSERT_TRUE(WaitUntil([&] { return level(other) >= 0; }, 10000)) << "the window manager took no window";
    x.activate(other);
    ASSERT_TRUE(WaitUntil([&] { return x.active() == other; }, 5000));
    Pause(500);
    ASSERT_NO_FATAL_FAILURE(nestedBoxes(3));
    ASSERT_EQ(dialogs().size(), 5u) << describe().toStdString();
    x.click(minimiseButton(dialogs().back()));
    Pause(1200);
    SaveShot(x, QStringLiteral("dialog-in-reach-nested"));
    ASSERT_NO_FATAL_FAILURE(expectEveryWindowAnswersAClick());
    x.closeWindow(other);
    expectLeftWithZero();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
