// Leaving the program asks each of its windows to close. The drawing host's window with an
// unsaved drawing asks whether to save it, and the user may cancel: the host then stays,
// and the program with it, until the user closes the host; then the program ends, as the
// user asked. It must not stay behind without a window and without the hot keys that
// could bring one back.
#include "LeavingProgram.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv::e2e;

namespace {

TEST_F(LeavingProgram, EndsWhenTheHostThatRefusedToCloseIsClosedLater) {
    ASSERT_NO_FATAL_FAILURE(changeTheDrawing());
    xcb_window_t question = leaveUntilTheSaveQuestion();
    ASSERT_NE(question, 0u) << "no save question: " << x.stackingNames().join(QStringLiteral(" < ")).toStdString();

    // Cancelled: the drawing stays open, and so does the program.
    ASSERT_NO_FATAL_FAILURE(waitForFocus(question));
    x.keys({kEscape});
    ASSERT_TRUE(WaitUntil([&] { return hostWindow() == host && x.stacking().size() == 1; }, 20000))
        << x.stackingNames().join(QStringLiteral(" < ")).toStdString();
    // A leave that went on after the cancel has ended the program's event loop by now.
    ASSERT_TRUE(x.caughtUp(host)) << "the program left with the drawing unsaved";
    ASSERT_EQ(program.state(), QProcess::Running) << "the program left with the drawing unsaved";

    // Closed later, the drawing saved under a name of the user's: the program ends.
    QTemporaryDir folder;
    ASSERT_NO_FATAL_FAILURE(closeTheHostSavingIn(folder.path()));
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
