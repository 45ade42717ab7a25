// Starts the drawing host and the shell, and fills the shell's door table.
#include "app/DesktopLogout.h"
#include "app/OutsideRuntimes.h"
#include "app/ProgramParts.h"
#include "common/ShippedSettings.h"
#include "common/UserDataNotice.h"
#include "host/A_CheckAppRun.h"
#include "host/BuiltInDrawHost.h"
#include "host/CorelDrawVersionList.h"
#include "shell/QuorvillaMain.h"
#include "shell/ShellSession.h"

#include "platform/DesktopSession.h"
#include "platform/DisplayCheck.h"
#include "platform/FileSizeSignal.h"
#include "platform/ForeignInFront.h"
#include "platform/core/HugePageHeap.h"
#include "platform/core/StrayExit.h"
#include "platform/GuardedApplication.h"
#include "platform/ProgramLeave.h"
#include "platform/Translations.h"

#include <QGuiApplication>
#include <QImageReader>
#include <cstdio>
#include <optional>

int main(int argc, char** argv) {
    // Before anything else: the program may start itself again here, with the C library's
    // heap in huge pages.
    qv::platform::StartWithHugePageHeap(argv);
    // A save past the file-size limit fails and says so instead of ending the program.
    qv::platform::IgnoreFileSizeSignal();
    if (const QString problem = qv::platform::DisplayProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.toUtf8().constData());
        return 1;
    }
    // The program answers the desktop's session manager itself, not Qt (a logout).
    qv::platform::TakeSessionAddress();
    // Every event passes through its guard: a handler's exception becomes a notice.
    qv::platform::GuardedApplication app(argc, argv);
    qv::platform::ReturnSessionAddress();
    // From here until the event loop returns, an exit() is not the program's own end (Qt's
    // when the X connection breaks): it ends the process with its code at once, and no exit
    // handler runs beside the outside runtimes' threads.
    std::optional<qv::platform::StrayExitGuard> running(std::in_place);
    qv::platform::InstallQtTranslations();
    app.setApplicationName(QStringLiteral("Quorvilla"));
    // What the user keeps lives in the user's data folder, made from the database the build
    // lays out beside the program and brought up to date with a newer one.
    const qv::ShippedSettingsResult prepared = qv::PrepareUserDataFolder();
    // Hiding the main window to the tray must not end the program.
    app.setQuitOnLastWindowClosed(false);
    // Print-size artwork is far larger than Qt's default 128 MB picture limit.
    QImageReader::setAllocationLimit(2048);

    qv::ShellVersionName = [] { return qv::CDRVersionName; };
    qv::ShellSetVersionName = [](const QString& v) { qv::CDRVersionName = v; };
    // Leaving asks every window to close, and the host's window may refuse (its save
    // question cancelled): the user asked to leave, so the program ends with its last window
    // then, and does not stay behind without a window and without its hot keys; a dialog
    // that waits ends as cancelled and holds nothing.
    qv::ShellLeaveHook = [] { qv::platform::LeaveProgram(); };
    qv::RegisterProgramParts();

    // The drawing host the program drives runs beside the shell, as the user's own would.
    qv::StartBuiltInDrawHost();

    qv::QuorvillaMain mainForm;
    qv::MainWindowShowSysInfo = [&mainForm] {
        if (qv::SystemRunning)
            mainForm.ShowSysInfo(true);
    };
    mainForm.show();
    mainForm.Load();
    qv::FollowDesktopLogout(mainForm);
    // Once the icon bar is up, so that the message lies in front of it.
    qv::TellUserDataProblem(prepared);
    const int code = app.exec();
    // Every road out: a window of another program the program lifted (the office's start
    // centre) is not left over the user's windows once the program has gone.
    qv::platform::LetDownForTheProgram();
    qv::platform::LeaveDesktopSession();
    running.reset();
    // The program may be left from inside a command's wait: the windows closed then are
    // deleted once that command ended, which is now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Every road out ends here: the office, the X connection's grabs and the databases are
    // let go of while their runtimes still live.
    qv::LetGoOfOutsideRuntimes();
    return code;
}
