// A modal dialog keeps the front of the program's windows, and the keyboard, whatever
// raises the others while it is up: a click on the icon bar's background, a click in a
// tool window, hot key 0 hiding and showing everything (once and again), a tool window
// opened or brought up by its hot key. Each kind of modal dialog the user meets: the
// drawing host's import dialog and the message it shows over itself, the message box of a
// tool's command run by its hot key while the host has the keyboard, a tool window's
// message box, the shell's modal version chooser. The program's binary runs under
// openbox; stacking and the keyboard's window are read from the X server.
#include "ProgramOnDesktop.h"

#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace qv::e2e;

namespace {

const QString kCutOut = QStringLiteral("抠图-Trelvan");
const QString kImport = QStringLiteral("导入");
const QString kTextWork = QStringLiteral("文本处理");
const QString kCutOutMessage = QStringLiteral("提示");

constexpr xcb_keysym_t kControl = 0xffe3, kAlt = 0xffe9, kReturn = 0xff0d, kEscape = 0xff1b;
constexpr xcb_keysym_t kKeyP = 0x0070, kKeyT = 0x0074, kKeyX = 0x0078;

class ModalDialogInFront : public ProgramOnDesktop {
protected:
    void SetUp() override {
        ProgramOnDesktop::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(openCutOut());
    }

    // As the user met it: the cut-out editor open by icon 12 and clicked, so that it is
    // topmost like the icon bar.
    void openCutOut() {
        x.click(onIcon(12));
        ASSERT_NE(x.waitFor(kCutOut, 20000), 0u) << "icon 12 did not open the cut-out editor: " << order().toStdString();
        Pause(500);
        ASSERT_NO_FATAL_FAILURE(dragCutOutAside());
        ASSERT_NO_FATAL_FAILURE(clickCutOut());
    }

    // The cut-out editor, dragged by its title bar as a user does, out of the way of the
    // icon bar at the screen's bottom right: mostly past the screen's left edge, its tool
    // column still on the screen. Hot key 0 shows it again at its first place, over the bar.
    void dragCutOutAside() {
        const auto clear = [&] {
            const QRect editor = cutOutPlace();
            return !editor.isEmpty() && editor.right() < x.geometry(main).left();
        };
        // A drag the window manager missed (the window just shown, a loaded machine) is made
        // again.
        for (int attempt = 0; attempt < 4 && !clear(); ++attempt) {
            const QRect editor = cutOutPlace();
            ASSERT_FALSE(editor.isEmpty()) << "the cut-out editor is not shown: " << order().toStdString();
            const int shift = editor.right() - x.geometry(main).left() + 40;
            // The title bar's right part, left of its buttons: the text window may cover
            // the middle.
            const QPoint title(editor.right() - 120, editor.top() - 10);
            x.drag(title, title - QPoint(shift, 0));
            WaitUntil(clear, 5000);
        }
        ASSERT_TRUE(clear()) << "the cut-out editor still covers the icon bar: " << order().toStdString();
    }

    // The host's import dialog (Ctrl+I in the host, activated from the task bar), a file
    // name begun in it.
    xcb_window_t openImport() {
        x.activate(host);
        Pause(800);
        x.keys({kControl, 0x0069 /*i*/});
        const xcb_window_t import = x.waitFor(kImport, 20000);
        if (import) {
            Pause(800);
            x.type(QStringLiteral("nofile"));
        }
        return import;
    }

    // The modal dialogs, bottom to top, are the top of the stacking order, and the last
    // one has the keyboard.
    bool inFront(const std::vector<xcb_window_t>& dialogs) {
        const std::vector<xcb_window_t> all = x.stacking();
        if (all.size() < dialogs.size() || !std::equal(dialogs.begin(), dialogs.end(), all.end() - qsizetype(dialogs.size())))
            return false;
        return x.active() == dialogs.back();
    }

    // They are so once the program has done what it does for the road taken, and the window
    // manager what the program asked of it.
    void expectInFront(const std::vector<xcb_window_t>& dialogs, const QString& shot) {
        WaitUntil([&] { return inFront(dialogs); }, 3000);
        EXPECT_TRUE(x.caughtUp(host)) << "the program did not answer: " << order().toStdString();
        SaveShot(x, shot);
        EXPECT_TRUE(inFront(dialogs)) << order().toStdString() << "; keyboard on " << x.name(x.active()).toStdString();
    }

    enum BarSpot { kIconStrip, kInfoStrip };
    // The bar's background: right of the first row's last icon, or the information strip.
    QPoint onBar(BarSpot spot) {
        const QRect bar = x.geometry(main);
        return spot == kIconStrip ? bar.topLeft() + QPoint(bar.width() - 8, 11) : bar.bottomRight() - QPoint(8, 8);
    }
    void clickBar(BarSpot spot) {
        const QPoint at = onBar(spot);
        ASSERT_EQ(windowAt(at), main) << "another window covers the icon bar there: " << order().toStdString();
        x.click(at);
        Pause(300);
    }

    void clickCutOut() {
        const QRect editor = cutOutPlace();
        ASSERT_FALSE(editor.isEmpty()) << "the cut-out editor is not shown: " << order().toStdString();
        // Its background: the window's bottom right corner, outside its controls.
        x.click(editor.bottomRight() - QPoint(3, 3));
        Pause(700);
    }

    // The icon bar: the window of its caption that is no dialog (a message box has the
    // same caption).
    xcb_window_t findBar() {
        const std::vector<xcb_window_t> all = x.stacking();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (x.name(*it) == kMain && x.transientFor(*it) == 0)
                return *it;
        return 0;
    }

    void hideAndShowEverything() {
        hotKeyZero();
        ASSERT_TRUE(WaitUntil([&] { return findBar() == 0; }, 5000)) << "Ctrl+Alt+Q did not hide the icon bar";
        hotKeyZero();
        ASSERT_TRUE(WaitUntil([&] { return (main = findBar()) != 0; }, 10000))
            << "Ctrl+Alt+Q did not show the icon bar again";
        // The window manager's last word on the bar's state comes after its mapping: a
        // press before it would find the bar taken for minimised and show it once more.
        Pause(700);
    }

    void textWorkByHotKey() {
        x.keys({kControl, kAlt, kKeyT});
        ASSERT_NE(x.waitFor(kTextWork, 20000), 0u) << "Ctrl+Alt+T did not show the text window";
    }

    // Every road that raises other windows of the program, in the order a user may take
    // them, the dialogs checked after each.
    void takeEveryRoad(const std::vector<xcb_window_t>& dialogs, const QString& name) {
        const struct {
            const char* what;
            std::function<void()> take;
        } roads[] = {
            {"a click on the icon bar's information strip", [&] { clickBar(kInfoStrip); }},
            {"a click on the icon bar's icon strip", [&] { clickBar(kIconStrip); }},
            {"a click in the cut-out editor", [&] { clickCutOut(); }},
            {"hot key 0 twice", [&] { hideAndShowEverything(); }},
            {"the cut-out editor dragged aside again, the icon bar clicked",
             [&] {
                 ASSERT_NO_FATAL_FAILURE(dragCutOutAside());
                 clickBar(kInfoStrip);
             }},
            {"hot key 8 opening the text window", [&] { textWorkByHotKey(); }},
            {"hot key 8 with the text window open", [&] { textWorkByHotKey(); }},
            {"hot key 0 twice, three times over",
             [&] {
                 for (int i = 0; i < 3 && !HasFatalFailure(); ++i)
                     hideAndShowEverything();
             }},
        };
        // The bar's background in reach of the pointer: the editor is back over it after
        // hot key 0.
        ASSERT_NO_FATAL_FAILURE(dragCutOutAside());
        expectInFront(dialogs, QStringLiteral("modal-%1-shown").arg(name));
        int n = 0;
        for (const auto& road : roads) {
            SCOPED_TRACE(road.what);
            ASSERT_NO_FATAL_FAILURE(road.take());
            expectInFront(dialogs, QStringLiteral("modal-%1-road-%2").arg(name).arg(++n));
        }
    }

    // The cut-out editor's own message box: "剪贴板载入" with an empty clipboard. The button
    // heads the file list, the editor's first page, in the tool column at the window's right
    // (270 pixels wide; the page 4 + 34 pixels in, the button 4 + 4 more).
    xcb_window_t openCutOutMessageBox() {
        const QRect editor = cutOutPlace();
        x.click(editor.topLeft() + QPoint(editor.width() - 270 + 8 + 60, 34 + 4 + 15));
        return x.waitFor(kCutOutMessage, 10000);
    }

    // Managed and not minimised.
    bool onScreen(xcb_window_t w) { return level(w) >= 0 && !x.hasState(w, "_NET_WM_STATE_HIDDEN"); }

    // The editor's client area on the screen; empty when it is not shown. Looked up each
    // time: Qt gives the editor a new X window when it becomes topmost.
    QRect cutOutPlace() {
        const xcb_window_t editor = x.find(kCutOut);
        return editor ? x.geometry(editor) : QRect();
    }
};

// The reported road: the import dialog up, a name being typed, then everything else. When
// the typed name does not exist, the dialog says so in a message over itself, and the two
// keep the front in their order.
TEST_F(ModalDialogInFront, TheHostsImportDialogAndTheMessageItShowsOverItself) {
    const xcb_window_t import = openImport();
    ASSERT_NE(import, 0u) << "Ctrl+I did not open the import dialog: " << order().toStdString();
    takeEveryRoad({import}, QStringLiteral("import"));
    if (HasFatalFailure())
        return;

    x.keys({kReturn});
    xcb_window_t message = 0;
    WaitUntil(
        [&] {
            for (xcb_window_t w : x.stacking())
                if (w != import && x.name(w) == kImport)
                    message = w;
            return message != 0;
        },
        10000);
    ASSERT_NE(message, 0u) << "no message over the import dialog: " << order().toStdString();
    takeEveryRoad({import, message}, QStringLiteral("import-message"));
}

// The program's own modal dialogs, one after the other, hot key 1 closing the tool windows
// between them: the message box of hot key 5's command (nothing selected) run while the
// host has the keyboard, the cut-out editor's own message box ("剪贴板载入" with an empty
// clipboard), and the version chooser a double-click on the icon strip shows.
TEST_F(ModalDialogInFront, TheProgramsMessageBoxesAndItsModalVersionChooser) {
    const struct {
        const char* what;
        std::function<xcb_window_t()> open;
    } dialogs[] = {
        {"hot-key-5-message-box",
         [&] {
             x.activate(host);
             Pause(800);
             x.keys({kControl, kAlt, kKeyP});
             xcb_window_t box = 0;
             WaitUntil(
                 [&] {
                     for (xcb_window_t w : x.stacking())
                         if (x.name(w) == kMain && x.transientFor(w) != 0)
                             box = w;
                     return box != 0;
                 },
                 20000);
             return box;
         }},
        {"cut-out-editor-message-box", [&] { return openCutOutMessageBox(); }},
        {"version-chooser",
         [&] {
             x.doubleClick(onBar(kIconStrip));
             return x.waitFor(QStringLiteral("选择CDR版本"), 10000);
         }},
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.what);
        const xcb_window_t shown = dialog.open();
        ASSERT_NE(shown, 0u) << "the dialog did not show: " << order().toStdString();
        ASSERT_NO_FATAL_FAILURE(takeEveryRoad({shown}, QString::fromLatin1(dialog.what)));

        x.keys({kEscape});
        ASSERT_TRUE(WaitUntil([&] { return level(shown) < 0; }, 5000)) << "Escape did not close the dialog";
        x.keys({kControl, kAlt, kKeyX});
        ASSERT_TRUE(WaitUntil([&] { return x.find(kCutOut) == 0 && x.find(kTextWork) == 0; }, 5000))
            << "hot key 1 did not close the tool windows: " << order().toStdString();
        ASSERT_NO_FATAL_FAILURE(openCutOut());
    }
}

// A tool window's dialog blocks the drawing host's window too, which hot key 0 leaves on the
// screen: hot key 0 takes the icon bar and the editor away and leaves the dialog in front
// with the keyboard (taken off with its window, it left the host on the screen, dead to every
// click), and the next hot key 0 brings the two back behind it, still waiting for its answer,
// which the command then takes.
TEST_F(ModalDialogInFront, AToolWindowsDialogStaysInFrontOfTheDrawingHostThroughHotKeyZero) {
    const xcb_window_t box = openCutOutMessageBox();
    ASSERT_NE(box, 0u) << "the cut-out editor's message box did not show: " << order().toStdString();
    expectInFront({box}, QStringLiteral("owned-dialog-shown"));

    hotKeyZero();
    ASSERT_TRUE(WaitUntil([&] { return findBar() == 0 && x.find(kCutOut) == 0; }, 5000))
        << "Ctrl+Alt+Q did not hide the icon bar and the editor: " << order().toStdString();
    EXPECT_TRUE(onScreen(box)) << "the editor's message box left the screen: " << order().toStdString();
    expectInFront({box}, QStringLiteral("owned-dialog-over-the-host"));

    hotKeyZero();
    ASSERT_TRUE(WaitUntil([&] { return (main = findBar()) != 0 && x.find(kCutOut) != 0; }, 10000))
        << "Ctrl+Alt+Q did not show the icon bar and the editor again: " << order().toStdString();
    const xcb_window_t back = x.find(kCutOutMessage);
    ASSERT_EQ(back, box) << "the message box is gone: " << order().toStdString();
    expectInFront({back}, QStringLiteral("owned-dialog-back"));

    // Its wait went on: the answer closes it and the editor takes commands again.
    x.keys({kEscape});
    ASSERT_TRUE(WaitUntil([&] { return x.find(kCutOutMessage) == 0; }, 5000)) << "Escape did not close the box";
    ASSERT_NE(openCutOutMessageBox(), 0u) << "the editor no longer answers: " << order().toStdString();
    x.keys({kEscape});
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
