// The desktop going away under the program after it used the office: the X server ended (a
// session that ends without a session manager) or the program's X connection killed (xkill).
// Qt ends the program with exit(1) from inside its event loop then, and the end of main is
// never reached; the office suite left to the exit handlers was destroyed after UNO's
// runtime and the program died of a segmentation fault. It now ends with Qt's code 1, no
// signal and nothing from a sanitizer, after the office was used for a job (a Word action of
// the text window) and after it was shown for the user (关联Excel数据, the variable-data
// window closed afterwards), and while it still starts for a job. An office the program
// launched that has not reached the X server yet ends with the program.
//
// Each case runs in a process of its own on an X server of its own (the server is ended by
// the test): ctest runs the cases one by one, each with its filter.
#include "HeldOffice.h"
#include "OwnXServer.h"
#include "ProgramWithOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>


using namespace qv::e2e;

namespace {

// The X server of this test process, started by main.
QProcess* xServer = nullptr;

class DesktopGone : public ProgramWithOffice {
protected:
    void SetUp() override {
        ASSERT_TRUE(errors.isValid());
        errorFile = errors.filePath(QStringLiteral("stderr.txt"));
        ProgramWithOffice::SetUp();
    }

    // 关联Excel数据 with no office running: the office starts and shows its start centre.
    // Back in the program (the dialog chosen on a task bar), the dialog's OK puts
    // it away, and the variable-data window is closed with the window manager's close box.
    void showTheOfficeForTheUser() {
        const xcb_window_t dialog = openDataSource();
        ASSERT_NE(dialog, 0u) << "no data-source dialog: " << order().toStdString();
        const xcb_window_t centre = waitForOfficeWindow(120000);
        ASSERT_NE(centre, 0u) << "关联Excel数据 showed no office: " << order().toStdString();
        ASSERT_FALSE(OfficesOnPipe(pipe).isEmpty()) << "the office is not the one the program started";
        turnBackFrom(centre, dialog);
        ASSERT_TRUE(WaitUntil([&] { return x.active() == dialog; }, 10000)) << order().toStdString();
        Pause(500);
        clickOk(dialog);
        ASSERT_TRUE(WaitUntil([&] { return x.find(kDataSource) == 0; }, 10000)) << order().toStdString();
        x.requestClose(x.find(kVariableData));
        ASSERT_TRUE(WaitUntil([&] { return x.find(kVariableData) == 0; }, 10000)) << order().toStdString();
    }

    // A Word job of the text window: the program attaches the office for it (starting it,
    // without windows) and works in the document the office has open, here none.
    void useTheOfficeForAJob() {
        const xcb_window_t text = startAWordJob();
        ASSERT_NE(text, 0u) << "icon 5 opened no text window: " << order().toStdString();
        SaveShot(x, QStringLiteral("desktop-gone-text-window"));
        const QRect area = x.geometry(text);
        ASSERT_TRUE(WaitUntil([&] { return !OfficesOnPipe(pipe).isEmpty(); }, 120000))
            << "the Word job started no office: " << order().toStdString();
        // The program answers while the office starts, under the busy pointer; the job has
        // ended once the office answered and the pointer is the one of before.
        EXPECT_TRUE(WaitUntil([&] { return x.pointerPicture() == idlePointer; }, 120000))
            << "the busy pointer stayed after the Word job";
        // And the program takes input: the text box chosen as the source widens the window
        // to show the box.
        x.click(area.topLeft() + kTextBoxSource);
        EXPECT_TRUE(WaitUntil([&] { return x.geometry(text).width() > area.width(); }, 120000))
            << "the text window did not answer after the Word job";
        SaveShot(x, QStringLiteral("desktop-gone-after-the-job"));
    }

    // The X server ended, as when the session ends without a session manager. The office
    // dies with it.
    void endTheXServer() {
        ASSERT_NE(xServer, nullptr);
        noteOfficeSockets();
        ASSERT_TRUE(EndOwnXServer(xServer)) << "the X server did not end";
    }

    // Qt's end for a lost X connection: exit code 1, no signal, and nothing a sanitizer says.
    void expectQtsEnd() {
        ASSERT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished(30000))
            << "the program did not end with its X connection";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "the program died of a signal";
        EXPECT_EQ(program.exitCode(), 1);
        QFile file(errorFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString said = QString::fromUtf8(file.readAll());
        for (const char* word : {"Sanitizer", "runtime error:", "SUMMARY:"})
            EXPECT_FALSE(said.contains(QLatin1String(word))) << said.toStdString();
    }

    QTemporaryDir errors;
};

TEST_F(DesktopGone, TheXServerEndedAfterTheOfficeWasShownForTheUser) {
    ASSERT_NO_FATAL_FAILURE(showTheOfficeForTheUser());
    ASSERT_NO_FATAL_FAILURE(endTheXServer());
    expectQtsEnd();
}

TEST_F(DesktopGone, TheProgramsXConnectionKilledAfterTheOfficeWasShownForTheUser) {
    ASSERT_NO_FATAL_FAILURE(showTheOfficeForTheUser());
    x.killClient(main);
    expectQtsEnd();
}

TEST_F(DesktopGone, TheXServerEndedAfterAWordJob) {
    ASSERT_NO_FATAL_FAILURE(useTheOfficeForAJob());
    ASSERT_NO_FATAL_FAILURE(endTheXServer());
    expectQtsEnd();
}

TEST_F(DesktopGone, TheProgramsXConnectionKilledAfterAWordJob) {
    ASSERT_NO_FATAL_FAILURE(useTheOfficeForAJob());
    x.killClient(main);
    expectQtsEnd();
}

// The X server ended while the office the Word job asked for still starts: the program
// answers meanwhile, so Qt's end comes while the start's thread works in UNO's runtime,
// which the exit handlers would tear down under it.
TEST_F(DesktopGone, TheXServerEndedWhileTheOfficeStarts) {
    ASSERT_NE(startAWordJob(), 0u) << "icon 5 opened no text window: " << order().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return !OfficesOnPipe(pipe).isEmpty(); }, 120000))
        << "the Word job started no office: " << order().toStdString();
    ASSERT_NE(x.pointerPicture(), idlePointer) << "the office had started already";
    ASSERT_NO_FATAL_FAILURE(endTheXServer());
    expectQtsEnd();
}

// The X server ended before the office the Word job launched had reached it (held still from
// its launch on, let go once the program has ended): the office went on without a display,
// kept the user's pipe for good and held the test's output. The program ends it as it ends:
// no process of that office is left.
TEST_F(DesktopGone, TheXServerEndedBeforeTheOfficeOpenedIt) {
    ASSERT_NE(startAWordJob(), 0u) << "icon 5 opened no text window: " << order().toStdString();
    HeldAtLaunch held(pipe);
    ASSERT_TRUE(held.Holds()) << "the Word job started no office: " << order().toStdString();
    const QList<pid_t> launched = qv::test::WithTheirGroups(OfficesOnPipe(pipe));
    ASSERT_NO_FATAL_FAILURE(endTheXServer());
    expectQtsEnd();
    held.LetGo();
    EXPECT_TRUE(qv::test::WaitUntilEnded(launched, 30000)) << "the office the program launched outlived it";
}

} // namespace

int main(int argc, char** argv) { return RunAllTestsOnOwnXServer(argc, argv, xServer); }
