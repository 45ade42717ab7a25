// Leaving the program after it attached the user's office: the program lets go of the
// office while LibreOffice's runtime still lives, and ends with 0 on every road out, not
// with a segmentation fault after main returned. The office goes on running, as the
// user's. The program's binary runs under openbox on Xvfb; the office is the one 刷新 in the
// data-source dialog starts for the user.
#include "ProgramWithOffice.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv::e2e;

namespace {

class LeavingAfterTheOffice : public ProgramWithOffice {
protected:
    // 关联Excel数据 and 刷新 with no office running: the office starts and shows its start
    // centre. Back in the program (the dialog chosen on a task bar), the dialog's
    // OK puts it away; the office stays attached.
    void attachTheOffice() {
        const xcb_window_t dialog = openDataSource();
        ASSERT_NE(dialog, 0u) << "no data-source dialog: " << order().toStdString();
        Pause(500);
        refresh(dialog);
        const xcb_window_t centre = waitForOfficeWindow(120000);
        ASSERT_NE(centre, 0u) << "刷新 showed no office: " << order().toStdString();
        ASSERT_FALSE(OfficesOnPipe(pipe).isEmpty()) << "the office is not the one the program started";
        // The start centre comes in front with the keyboard; then the user is back.
        turnBackFrom(centre, dialog);
        ASSERT_TRUE(WaitUntil([&] { return x.active() == dialog && level(dialog) > level(centre); }, 10000))
            << order().toStdString();
        Pause(500);
        clickOk(dialog);
        ASSERT_TRUE(WaitUntil([&] { return x.find(kDataSource) == 0; }, 10000)) << order().toStdString();
    }

    void expectEndedWithZero() {
        EXPECT_TRUE(ended()) << "the program is still running, with " << order().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "the program died of a signal";
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_FALSE(OfficesOnPipe(pipe).isEmpty()) << "the user's office went with the program";
    }
};

TEST_F(LeavingAfterTheOffice, HotKeyThreeEndsTheProgramWithZero) {
    ASSERT_NO_FATAL_FAILURE(attachTheOffice());
    hotKeyThree();
    expectEndedWithZero();
}

TEST_F(LeavingAfterTheOffice, ClosingTheHostAfterACancelledLeaveEndsTheProgramWithZero) {
    ASSERT_NO_FATAL_FAILURE(attachTheOffice());
    ASSERT_NO_FATAL_FAILURE(changeTheDrawing());
    xcb_window_t question = leaveUntilTheSaveQuestion();
    ASSERT_NE(question, 0u) << "no save question: " << order().toStdString();
    ASSERT_NO_FATAL_FAILURE(waitForFocus(question));
    x.keys({kEscape});
    ASSERT_TRUE(WaitUntil([&] { return programWindows() == std::vector<xcb_window_t>{host}; }, 20000))
        << order().toStdString();
    // A leave that went on after the cancel has ended the program's event loop by now.
    ASSERT_TRUE(x.caughtUp(host)) << "the program left with the drawing unsaved";
    ASSERT_EQ(program.state(), QProcess::Running) << "the program left with the drawing unsaved";

    QTemporaryDir folder;
    ASSERT_NO_FATAL_FAILURE(closeTheHostSavingIn(folder.path()));
    expectEndedWithZero();
}

// The data-source dialog still waiting (关联Excel数据 with no office running, which starts
// the office), then hot key 0, hot key 1 and hot key 3: the program ends with 0. Hot key 1
// used to leave the hidden variable-data window loaded and out of the list, so the leave did
// not close it, and its dialog, which refuses every close, kept a program without an icon
// bar and without hot keys alive.
TEST_F(LeavingAfterTheOffice, HotKeysZeroOneThreeWithTheDataSourceDialogWaitingEndTheProgramWithZero) {
    xcb_window_t dialog = openDataSource();
    if (!dialog)
        dialog = x.waitFor(kDataSource, 120000);
    ASSERT_NE(dialog, 0u) << "no data-source dialog: " << order().toStdString();
    Pause(1500);
    hotKeyZero();
    ASSERT_TRUE(WaitUntil([&] { return x.find(kVariableData) == 0; }, 10000))
        << "hot key 0 did not hide the variable-data window: " << order().toStdString();
    Pause(1000);
    x.keys({kCtrl, kAlt, 0x0078 /*x*/});
    Pause(1500);
    hotKeyThree();
    expectEndedWithZero();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
