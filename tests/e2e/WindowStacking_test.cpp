// The program's own binary on a desktop (Xvfb with a window manager): the icon bar stays
// on top of the drawing host, yet a tool window that the user clicks comes in front of
// it, a modal dialog comes in front of every window of the program, and hot key 0 hides
// and shows the icon bar with its on-top state kept. Stacking order and window states are
// read from the X server, as the window manager keeps them.
#include "XDisplay.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace qv::e2e;

namespace {

const QString kMain = QStringLiteral("TrelvanQuorvilla");
const QString kCutOut = QStringLiteral("抠图-Trelvan");
const QString kImport = QStringLiteral("导入");

void stop(QProcess& p) {
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

class ProgramOnDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "run under xvfb-run";
        ASSERT_TRUE(x.ok());
        ASSERT_TRUE(dir.isValid());
        wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(wm.waitForStarted(10000)) << "openbox is missing (dev.sh installs it)";
        const QString exe = dir.filePath("Quorvilla");
        ASSERT_TRUE(QFile::copy(QStringLiteral(QV_PROGRAM_PATH), exe));
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QV_PROGRAM_DB), dir.filePath("Quorvilla.db")));
        QFile::setPermissions(dir.filePath("Quorvilla.db"), QFile::ReadOwner | QFile::WriteOwner);
        for (int i = 0; i < 100 && !x.managed(); ++i)
            Pause(100);
        ASSERT_TRUE(x.managed()) << "openbox did not take the screen";

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(exe, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_NE(x.waitFor(kMain, 30000), 0u) << "the main window did not appear";
        host = waitForHost();
        ASSERT_NE(host, 0u) << "the drawing host's window did not appear";
        // The program grabs its hot keys as it finishes loading; the main window may have
        // been mapped anew meanwhile.
        Pause(1500);
        main = x.find(kMain);
        ASSERT_NE(main, 0u) << "the main window went away";
    }
    void TearDown() override {
        stop(program);
        stop(wm);
    }

    xcb_window_t waitForHost() {
        for (int i = 0; i < 300; ++i) {
            for (xcb_window_t w : x.stacking())
                if (x.name(w).contains(QStringLiteral(" - ")))
                    return w;
            Pause(100);
        }
        return 0;
    }

    // Position of the window in the stacking order, bottom 0; -1 when not managed.
    qsizetype level(xcb_window_t w) {
        const std::vector<xcb_window_t> all = x.stacking();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == w)
                return qsizetype(i);
        return -1;
    }

    QString order() { return x.stackingNames().join(QStringLiteral(" < ")); }

    // One connection for the whole run: the X server resets when its last client leaves,
    // and a test starting meanwhile could not connect.
    static XDisplay& display() {
        static XDisplay d;
        return d;
    }
    XDisplay& x = display();
    QTemporaryDir dir;
    QProcess wm;
    QProcess program;
    xcb_window_t main = 0;
    xcb_window_t host = 0;
};

TEST_F(ProgramOnDesktop, AClickedToolWindowAndAModalDialogComeInFrontOfTheIconBar) {
    EXPECT_TRUE(x.hasState(main, "_NET_WM_STATE_ABOVE"));
    EXPECT_GT(level(main), level(host)) << order().toStdString();

    // Icon 12 of the icon bar (first row, 20 pixels a side every 520 twips).
    const QRect bar = x.geometry(main);
    x.click(bar.topLeft() + QPoint((12 * 520 + 20) / 15 + 10, 11));
    const xcb_window_t cutOut = x.waitFor(kCutOut, 20000);
    ASSERT_NE(cutOut, 0u) << "icon 12 did not open the cut-out editor: " << order().toStdString();
    Pause(500);

    // Its background: the window's bottom right corner, outside its controls.
    const QRect editor = x.geometry(cutOut);
    x.click(editor.bottomRight() - QPoint(3, 3));
    Pause(1000);
    SaveShot(x, QStringLiteral("stacking-cutout-clicked"));
    EXPECT_GT(level(cutOut), level(main)) << order().toStdString();
    EXPECT_GT(level(cutOut), level(host)) << order().toStdString();

    // The host's File > Import (Ctrl+I), the host window activated from the task bar.
    x.activate(host);
    Pause(800);
    x.keys({0xffe3 /*Control_L*/, 0x0069 /*i*/});
    const xcb_window_t import = x.waitFor(kImport, 20000);
    ASSERT_NE(import, 0u) << "Ctrl+I did not open the import dialog: " << order().toStdString();
    Pause(1000);
    SaveShot(x, QStringLiteral("stacking-import-dialog"));
    EXPECT_GT(level(import), level(main)) << order().toStdString();
    EXPECT_GT(level(import), level(cutOut)) << order().toStdString();
    x.keys({0xff1b /*Escape*/});
    Pause(500);
}

TEST_F(ProgramOnDesktop, HotKeyZeroTwiceKeepsTheIconBarOnTop) {
    ASSERT_TRUE(x.hasState(main, "_NET_WM_STATE_ABOVE"));
    const auto hotKeyZero = [&] { x.keys({0xffe3 /*Control_L*/, 0xffe9 /*Alt_L*/, 0x0071 /*q*/}); };
    hotKeyZero();
    for (int i = 0; i < 50 && x.find(kMain); ++i)
        Pause(100);
    ASSERT_EQ(x.find(kMain), 0u) << "Ctrl+Alt+Q did not hide the main window";
    hotKeyZero();
    main = x.waitFor(kMain, 10000);
    ASSERT_NE(main, 0u) << "Ctrl+Alt+Q did not show the main window again";
    for (int i = 0; i < 30 && !x.hasState(main, "_NET_WM_STATE_ABOVE"); ++i)
        Pause(100);
    SaveShot(x, QStringLiteral("stacking-after-hot-key-0"));
    EXPECT_TRUE(x.hasState(main, "_NET_WM_STATE_ABOVE"));
    EXPECT_GT(level(main), level(host)) << order().toStdString();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
