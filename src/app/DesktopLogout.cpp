#include "app/DesktopLogout.h"

#include "host/BuiltInDrawHost.h"
#include "platform/DesktopSession.h"
#include "shell/QuorvillaMain.h"

#include <QCoreApplication>
#include <QPointer>

namespace qv {

void FollowDesktopLogout(QuorvillaMain& mainForm) {
    QPointer<QuorvillaMain> main(&mainForm);
    platform::DesktopSessionHooks hooks;
    hooks.keep = [main] {
        if (main && SystemRunning)
            main->SaveMainFormPosition();
        KeepBuiltInHostSettings();
    };
    hooks.hasUnsavedWork = [] { return BuiltInHostHasUnsavedChanges(); };
    hooks.askAboutUnsavedWork = [] { return AskAboutBuiltInHostChanges(); };
    hooks.end = [main] {
        // The user answered for the drawings when the session asked the program to save
        // itself, or could not be asked: the session is over either way.
        CloseBuiltInHostWithoutAsking();
        if (main && SystemRunning) {
            main->AllowUnload = true;
            main->ExitQuorvillaManagementSystem();
        }
        // Whatever refused its close on the way: nothing of the session is left to wait for.
        QCoreApplication::exit(0);
    };
    platform::FollowDesktopSession(std::move(hooks));
}

} // namespace qv
