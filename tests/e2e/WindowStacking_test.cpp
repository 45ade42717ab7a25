// The program's own binary on a desktop (Xvfb with a window manager): the icon bar stays
// on top of the drawing host, yet a tool window that the user clicks comes in front of
// it, a modal dialog comes in front of every window of the program, hot key 0 hides and
// shows the icon bar with its on-top state kept every time, and a click on the bar's
// background puts it on top again. Stacking order and window states are read from the X
// server, as the window manager keeps them.
#include "ProgramOnDesktop.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace qv::e2e;

namespace {

const QString kCutOut = QStringLiteral("抠图-Trelvan");
const QString kImport = QStringLiteral("导入");

TEST_F(ProgramOnDesktop, AClickedToolWindowAndAModalDialogComeInFrontOfTheIconBar) {
    EXPECT_TRUE(x.hasState(main, "_NET_WM_STATE_ABOVE"));
    EXPECT_GT(level(main), level(host)) << order().toStdString();

    x.click(onIcon(12));
    const xcb_window_t cutOut = x.waitFor(kCutOut, 20000);
    ASSERT_NE(cutOut, 0u) << "icon 12 did not open the cut-out editor: " << order().toStdString();
    Pause(500);

    // Its background: the window's bottom right corner, outside its controls.
    const QRect editor = x.geometry(cutOut);
    x.click(editor.bottomRight() - QPoint(3, 3));
    ASSERT_TRUE(x.caughtUp(host)) << "the program did not answer: " << order().toStdString();
    SaveShot(x, QStringLiteral("stacking-cutout-clicked"));
    EXPECT_GT(level(cutOut), level(main)) << order().toStdString();
    EXPECT_GT(level(cutOut), level(host)) << order().toStdString();

    // The host's File > Import (Ctrl+I), the host window activated from the task bar.
    x.activate(host);
    Pause(800);
    x.keys({0xffe3 /*Control_L*/, 0x0069 /*i*/});
    const xcb_window_t import = x.waitFor(kImport, 20000);
    ASSERT_NE(import, 0u) << "Ctrl+I did not open the import dialog: " << order().toStdString();
    ASSERT_TRUE(x.caughtUp(host)) << "the program did not answer: " << order().toStdString();
    SaveShot(x, QStringLiteral("stacking-import-dialog"));
    EXPECT_GT(level(import), level(main)) << order().toStdString();
    EXPECT_GT(level(import), level(cutOut)) << order().toStdString();
    x.keys({0xff1b /*Escape*/});
    Pause(500);
}

// From a fresh start, Ctrl+Alt+Q again and again: after every show the icon bar holds its
// on-top state and lies above the drawing host, and a click on the host (between the
// shows, as a user works on) does not cover it.
TEST_F(ProgramOnDesktop, HotKeyZeroKeepsTheIconBarOnTopAtEveryShow) {
    ASSERT_TRUE(x.hasState(main, "_NET_WM_STATE_ABOVE"));
    for (int cycle = 1; cycle <= 6; ++cycle) {
        SCOPED_TRACE(testing::Message() << "show " << cycle);
        hotKeyZero();
        ASSERT_TRUE(WaitUntil([&] { return x.find(kMain) == 0; }, 5000))
            << "Ctrl+Alt+Q did not hide the main window";
        hotKeyZero();
        main = x.waitFor(kMain, 10000);
        ASSERT_NE(main, 0u) << "Ctrl+Alt+Q did not show the main window again";
        WaitUntil([&] { return x.hasState(main, "_NET_WM_STATE_ABOVE") && level(main) > level(host); }, 3000);
        ASSERT_TRUE(x.caughtUp(host)) << "the program did not answer: " << order().toStdString();
        EXPECT_TRUE(x.hasState(main, "_NET_WM_STATE_ABOVE")) << order().toStdString();
        EXPECT_GT(level(main), level(host)) << order().toStdString();

        x.click(onHost());
        ASSERT_TRUE(x.caughtUp(host)) << "the program did not answer: " << order().toStdString();
        SaveShot(x, QStringLiteral("stacking-hot-key-0-show-%1").arg(cycle));
        EXPECT_TRUE(x.hasState(main, "_NET_WM_STATE_ABOVE")) << order().toStdString();
        EXPECT_GT(level(main), level(host)) << "the host covers the icon bar: " << order().toStdString();
        if (HasFailure())
            return;
    }
}

// The close box only minimises the icon bar (there is no tray to hide it to here); hot key
// 0 brings it back on top of the host.
TEST_F(ProgramOnDesktop, HotKeyZeroAfterTheCloseBoxBringsTheIconBarBackOnTop) {
    x.requestClose(main);
    ASSERT_TRUE(WaitUntil([&] { return x.hasState(main, "_NET_WM_STATE_HIDDEN"); }, 5000))
        << "the close box did not minimise the icon bar";
    x.click(onHost());
    Pause(500);
    hotKeyZero();
    WaitUntil([&] { return !x.hasState(main, "_NET_WM_STATE_HIDDEN") && level(main) > level(host); }, 5000);
    EXPECT_FALSE(x.hasState(main, "_NET_WM_STATE_HIDDEN")) << "Ctrl+Alt+Q did not show the icon bar again";
    x.click(onHost());
    ASSERT_TRUE(x.caughtUp(host)) << "the program did not answer: " << order().toStdString();
    EXPECT_TRUE(x.hasState(main, "_NET_WM_STATE_ABOVE")) << order().toStdString();
    EXPECT_GT(level(main), level(host)) << order().toStdString();
}

// The user took the icon bar out of the top layer (the window menu's layer entries) and
// the drawing host covered it: a click on the bar's background, in the icon strip between
// the icons or in the information strip, puts it on top again.
TEST_F(ProgramOnDesktop, AClickOnTheIconBarsBackgroundPutsItOnTopAgain) {
    const QRect bar = x.geometry(main);
    ASSERT_GT(bar.right() - 8, x.geometry(host).right()) << "the icon bar's right end lies under the host";
    const struct {
        const char* where;
        QPoint at;
    } spots[] = {
        // Right of the first row's last icon (19 icons of 20 pixels every 520 twips).
        {"icon strip", bar.topLeft() + QPoint(bar.width() - 8, 11)},
        {"information strip", bar.bottomRight() - QPoint(8, 8)},
    };
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.where);
        x.changeState(main, false, "_NET_WM_STATE_ABOVE");
        ASSERT_TRUE(WaitUntil([&] { return !x.hasState(main, "_NET_WM_STATE_ABOVE"); }, 3000));
        x.click(onHost());
        ASSERT_TRUE(WaitUntil([&] { return level(host) > level(main); }, 3000))
            << "the host did not come in front: " << order().toStdString();

        x.click(spot.at);
        WaitUntil([&] { return x.hasState(main, "_NET_WM_STATE_ABOVE") && level(main) > level(host); }, 3000);
        SaveShot(x, QStringLiteral("stacking-bar-background-clicked-%1")
                        .arg(QString::fromLatin1(spot.where).replace(u' ', u'-')));
        EXPECT_TRUE(x.hasState(main, "_NET_WM_STATE_ABOVE")) << order().toStdString();
        EXPECT_GT(level(main), level(host)) << order().toStdString();

        // And it stays there when the user goes back to the host.
        x.click(onHost());
        Pause(700);
        EXPECT_GT(level(main), level(host)) << order().toStdString();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
