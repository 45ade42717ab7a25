#pragma once
// The program's ways out as the user takes them, on the desktop of ProgramOnDesktop: the
// drawing changed so that the host asks to save it, hot key 3 and its farewell, the host's
// question answered, and the end of the program awaited.
#include "ProgramOnDesktop.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace qv::e2e {

constexpr xcb_keysym_t kCtrl = 0xffe3, kShift = 0xffe1, kAlt = 0xffe9, kEscape = 0xff1b, kEnter = 0xff0d,
                       kRight = 0xff53, kTab = 0xff09, kSpace = 0x0020;

class LeavingProgram : public ProgramOnDesktop {
protected:
    // The sample document changed as a user changes it: every shape selected and moved.
    void changeTheDrawing() {
        x.activate(host);
        Pause(500);
        const QRect area = x.geometry(host);
        x.click(area.topLeft() + QPoint(60, area.height() / 2));
        Pause(300);
        x.keys({kCtrl, 0x0061 /*a*/});
        Pause(300);
        x.keys({kRight});
        ASSERT_TRUE(WaitUntil([&] { return x.name(host).contains(QStringLiteral("* - ")); }, 5000))
            << "the drawing did not change: " << x.name(host).toStdString();
    }

    // Hot key 3 with the drawing changed: the host asks whether to save it (a box titled
    // with the document's name).
    xcb_window_t leaveUntilTheSaveQuestion() {
        const QString document = x.name(host).section(QStringLiteral("* - "), 0, 0);
        hotKeyThree();
        return x.waitFor(document, 30000);
    }

    // Keys go to the focused window: waits until `w` has the keyboard.
    void waitForFocus(xcb_window_t w) {
        ASSERT_TRUE(WaitUntil([&] { return x.active() == w; }, 10000))
            << x.name(w).toStdString() << " has no focus";
        Pause(500);
    }

    // 保存 at the host's question, then the file name typed into the save dialog.
    void saveAs(xcb_window_t question, const QString& path) {
        ASSERT_NO_FATAL_FAILURE(waitForFocus(question));
        x.keys({kEnter});
        ASSERT_NO_FATAL_FAILURE(nameTheFile(path));
    }
    // The host's save dialog: the file name typed over what it proposes, and Enter.
    void nameTheFile(const QString& path) {
        const xcb_window_t dialog = x.waitFor(QStringLiteral("另存为"), 20000);
        ASSERT_NE(dialog, 0u) << "no save dialog asked for a file name";
        ASSERT_NO_FATAL_FAILURE(waitForFocus(dialog));
        x.keys({kCtrl, 0x0061 /*a*/});
        x.type(path);
        x.keys({kEnter});
    }

    // The host's close box with the drawing changed: its question answered with 保存 and a
    // name in `folder`; the drawing must land there.
    void closeTheHostSavingIn(const QString& folder) {
        const QString saved = folder + QStringLiteral("/saved.qvd");
        x.requestClose(host);
        const xcb_window_t question = x.waitFor(x.name(host).section(QStringLiteral("* - "), 0, 0), 20000);
        ASSERT_NE(question, 0u) << "closing the host asked nothing";
        ASSERT_NO_FATAL_FAILURE(saveAs(question, saved));
        EXPECT_TRUE(WaitUntil([&] { return QFileInfo::exists(saved); }, 20000)) << "the drawing was not saved";
    }

    // Whether the program has ended, waiting for it up to 20 s (waitForFinished alone
    // answers false for a program that ended already).
    bool ended() { return program.state() == QProcess::NotRunning || program.waitForFinished(20000); }
};

} // namespace qv::e2e
