#pragma once
// The program's binary laid out as the build lays it out (ProgramCopy), on a desktop: the
// X server the test runs under, managed by openbox (or the window manager a test starts). A
// test starts the program when it is ready for it; the fixture ends the program and the
// window manager.
#include "ProgramCopy.h"
#include "XDisplay.h"

#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace qv::e2e {

// The icon bar's caption.
inline const QString kMain = QStringLiteral("TrelvanQuorvilla");
// The farewell window's caption.
inline const QString kFarewell = QStringLiteral("感谢您对Trelvan软件的支持！");

class DesktopFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "run under xvfb-run";
        ASSERT_TRUE(x.ok());
        ASSERT_NO_FATAL_FAILURE(startWindowManager());
        ASSERT_EQ(copy.Lay(QStringLiteral(QV_PROGRAM_PATH), QStringLiteral(QV_PROGRAM_DB)).toStdString(), "");
    }
    // The desktop's window manager, once it has taken the screen: openbox, unless a test
    // starts another (and ends it in its TearDown).
    virtual void startWindowManager() {
        wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(wm.waitForStarted(10000)) << "openbox is missing (dev.sh installs it)";
        ASSERT_TRUE(WaitUntil([&] { return x.managed(); }, 10000)) << "openbox did not take the screen";
    }
    void TearDown() override {
        StopProgram(program);
        StopProgram(wm);
    }

    // The program's environment: the laid-out copy's.
    virtual QProcessEnvironment programEnvironment() { return copy.Environment(); }

    // Starts the laid-out program and waits for its icon bar to show.
    void startProgram() {
        program.setProcessEnvironment(programEnvironment());
        program.setProcessChannelMode(errorFile.isEmpty() ? QProcess::ForwardedChannels
                                                          : QProcess::ForwardedOutputChannel);
        if (!errorFile.isEmpty())
            program.setStandardErrorFile(errorFile);
        program.start(copy.Program(), {});
        ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
        ASSERT_NE(x.waitFor(kMain, 30000), 0u) << "the main window did not appear";
    }
    // Hot key 3: the farewell counts down and the program leaves.
    void hotKeyThree() { x.keys({0xffe3 /*Control_L*/, 0xffe1 /*Shift_L*/, 0xffe9 /*Alt_L*/, 0x0077 /*w*/}); }
    // Hot key 3 pressed until the farewell shows, and no more (the hot keys may not be grabbed
    // yet): whether it showed.
    bool leaveByHotKeyThree() {
        bool farewell = false;
        for (int attempt = 0; attempt < 10 && !farewell && program.state() == QProcess::Running; ++attempt) {
            hotKeyThree();
            farewell = x.waitFor(kFarewell, 1500) != 0;
        }
        return farewell;
    }
    // The program grabs its hot keys as it finishes loading; the icon bar may have been
    // mapped anew meanwhile: `main` is the one shown after.
    void waitForHotKeys() {
        Pause(1500);
        main = x.find(kMain);
        ASSERT_NE(main, 0u) << "the main window went away";
    }

    // One connection for the whole run: the X server resets when its last client leaves,
    // and a test starting meanwhile could not connect.
    static XDisplay& display() {
        static XDisplay d;
        return d;
    }
    XDisplay& x = display();
    ProgramCopy copy;
    QProcess wm;
    QProcess program;
    // Where the program's error output goes when a test reads it; "" passes it through.
    QString errorFile;
    xcb_window_t main = 0;
};

} // namespace qv::e2e
