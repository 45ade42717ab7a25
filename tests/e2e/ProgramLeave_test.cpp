// Leaving the program asks each of its windows to close. The drawing host's window with an
// unsaved drawing asks whether to save it, and the user may cancel: the host then stays,
// and the program with it, until the user closes the host; then the program ends, as the
// user asked. It must not stay behind without a window and without the hot keys that
// could bring one back.
#include "ProgramOnDesktop.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv::e2e;

namespace {

constexpr xcb_keysym_t kCtrl = 0xffe3, kShift = 0xffe1, kAlt = 0xffe9, kEscape = 0xff1b, kEnter = 0xff0d,
                       kRight = 0xff53;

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

    // Hot key 3, then the farewell counts down and the program leaves: the host asks
    // whether to save the drawing (a box titled with the document's name).
    xcb_window_t leaveUntilTheSaveQuestion() {
        const QString document = x.name(host).section(QStringLiteral("* - "), 0, 0);
        x.keys({kCtrl, kShift, kAlt, 0x0077 /*w*/});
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
        const xcb_window_t dialog = x.waitFor(QStringLiteral("另存为"), 20000);
        ASSERT_NE(dialog, 0u) << "保存 did not ask for a file name";
        ASSERT_NO_FATAL_FAILURE(waitForFocus(dialog));
        x.keys({kCtrl, 0x0061 /*a*/});
        x.type(path);
        x.keys({kEnter});
    }

    // Whether the program has ended, waiting for it up to 20 s (waitForFinished alone
    // answers false for a program that ended already).
    bool ended() { return program.state() == QProcess::NotRunning || program.waitForFinished(20000); }
};

TEST_F(LeavingProgram, EndsWhenTheHostThatRefusedToCloseIsClosedLater) {
    ASSERT_NO_FATAL_FAILURE(changeTheDrawing());
    xcb_window_t question = leaveUntilTheSaveQuestion();
    ASSERT_NE(question, 0u) << "no save question: " << x.stackingNames().join(QStringLiteral(" < ")).toStdString();

    // Cancelled: the drawing stays open, and so does the program.
    ASSERT_NO_FATAL_FAILURE(waitForFocus(question));
    x.keys({kEscape});
    ASSERT_TRUE(WaitUntil([&] { return hostWindow() == host && x.stacking().size() == 1; }, 20000))
        << x.stackingNames().join(QStringLiteral(" < ")).toStdString();
    Pause(2000);
    ASSERT_EQ(program.state(), QProcess::Running) << "the program left with the drawing unsaved";

    // Closed later, the drawing saved under a name of the user's: the program ends.
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("saved.qvd"));
    x.requestClose(host);
    question = x.waitFor(x.name(host).section(QStringLiteral("* - "), 0, 0), 20000);
    ASSERT_NE(question, 0u) << "closing the host asked nothing";
    ASSERT_NO_FATAL_FAILURE(saveAs(question, saved));
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo::exists(saved); }, 20000)) << "the drawing was not saved";
    EXPECT_TRUE(ended()) << "the program is still running, with "
                                                << x.stackingNames().join(QStringLiteral(" < ")).toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(LeavingProgram, EndsAtOnceWhenTheDrawingIsSavedAtTheQuestion) {
    ASSERT_NO_FATAL_FAILURE(changeTheDrawing());
    const xcb_window_t question = leaveUntilTheSaveQuestion();
    ASSERT_NE(question, 0u);
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("saved.qvd"));
    ASSERT_NO_FATAL_FAILURE(saveAs(question, saved));
    EXPECT_TRUE(ended()) << "the program is still running, with "
                                                << x.stackingNames().join(QStringLiteral(" < ")).toStdString();
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
