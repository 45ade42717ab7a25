// Every window of the program stays within reach of hot keys 0, 1 and 3, whatever order the
// user presses them in: a window on the screen is one hot key 0 hides, hot key 1 closes every
// tool window (hidden ones too), a dialog that waits is on the screen whenever a window it
// blocks is (its answer reaches it, and the icon bar answers clicks once it is answered),
// and hot key 3 ends the program with exit code 0. The program's binary runs under openbox;
// what is on the screen is read from the X server. Each sequence runs in a program of its
// own, started fresh and left by hot key 3.
#include "LeavingProgram.h"
#include "TrayHost.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace qv::e2e;

namespace {

const QString kFonts = QStringLiteral("字体管理");
const QString kAlign = QStringLiteral("智能居中");

constexpr xcb_keysym_t kKeyQ = 0x0071, kKeyX = 0x0078, kKeyA = 0x0061, kKeyF = 0x0066;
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
        case 3: hotKeyThree(); break;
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
    // The captions of the program's windows on the screen, the drawing host's window left
    // out.
    QString programOnScreen() {
        QStringList shown;
        for (xcb_window_t w : x.stacking())
            if (ours(w) && w != host && onScreen(w))
                shown << x.name(w);
        return shown.join(QStringLiteral(", "));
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
        x.click(x.geometry(fonts).topLeft() + QPoint(96 + 48, 38 + 13));
        xcb_window_t box = 0;
        WaitUntil(
            [&] {
                const std::vector<xcb_window_t> shown = dialogs();
                box = shown.empty() ? 0 : shown.back();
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

    void runSequences(const std::vector<Sequence>& sequences) {
        bool first = true;
        for (const auto& sequence : sequences) {
            SCOPED_TRACE(sequence.what);
            if (!first) {
                ASSERT_NO_FATAL_FAILURE(startAgain());
            }
            first = false;
            if (sequence.fontMessage) {
                ASSERT_NE(fontListMessage(), 0u) << "安装字体 showed no message: " << describe().toStdString();
            }
            for (int id : sequence.keys)
                ASSERT_NO_FATAL_FAILURE(hotKey(id));
            SaveShot(x, QStringLiteral("in-reach-%1").arg(QString::fromUtf8(sequence.what).replace(u' ', u'-')));
            // A window on the screen is one hot key 0 takes away, with its dialogs; the icon bar
            // first brought back when the sequence left it hidden.
            if (!bar() || !onScreen(bar())) {
                ASSERT_NO_FATAL_FAILURE(hotKey(0));
            }
            hotKey(0);
            EXPECT_TRUE(WaitUntil([&] { return programOnScreen().isEmpty(); }, 5000))
                << "hot key 0 left windows on the screen: " << programOnScreen().toStdString();
            hotKey(0);
            expectEveryWindowInReach();
            expectHotKeyThreeEndsWithZero();
        }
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
