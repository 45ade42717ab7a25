#include "app/DesktopLogout.h"

#include "host/A_PublicFunction.h"
#include "host/BuiltInDrawHost.h"
#include "host/WindowRegistry.h"
#include "platform/DesktopSession.h"
#include "platform/ProgramLeave.h"
#include "shell/QuorvillaMain.h"
#include "shell/ShellSession.h"

#include <QCoreApplication>
#include <QPointer>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace qv {

namespace {

// What the user is told at the start when the desktop's session manager cannot be followed:
// the notice takes no keyboard and closes itself, and the user has the whole session to save.
const QString kNotFollowed = QStringLiteral("未能加入桌面的会话管理器：注销时不会询问是否保存图稿，请在注销前保存。");
constexpr int kNotFollowedSeconds = 10;

// The logout's question and the leave (hot key 3, the icon bar's or the tray's 退出) meet: the
// user answers one question about the drawing, and that answer is the other's too.
struct Meeting {
    // The logout's question is on the screen.
    bool logoutAsks = false;
    // A leave came to its end while it was: it waits for the answer.
    bool leaveWaits = false;
    // The logout's answer, kept for the leave whose farewell counted down while it was asked.
    std::optional<bool> forTheLeave;
};

Meeting& meeting() {
    static Meeting m;
    return m;
}

// The leave with the drawing answered for already: after 保存 or 不保存 the host closes without
// asking again; after 取消 it stays open with its drawing, as at the leave's own 取消, and the
// program ends with it.
void leaveAnswered(bool goOn, const std::function<void()>& leave) {
    if (!goOn) {
        platform::LeaveProgram([](const QWidget* w) { return IsBuiltInHostWindow(w); });
        return;
    }
    CloseBuiltInHostWithoutAsking();
    if (leave)
        leave();
}

// The logout's own question, about every drawing with unsaved changes.
void askForTheLogout(const std::function<void(bool)>& answered, const std::function<void()>& leave) {
    Meeting& m = meeting();
    // A farewell counting down is a leave under way: it comes to its end after this question.
    const bool leaveUnderWay = LoadedForm(QStringLiteral("EndWord")) != nullptr;
    m.logoutAsks = true;
    // A question that failed keeps the drawing open; the failure is told once the logout and
    // a waiting leave have had their answer.
    bool goOn = false;
    std::exception_ptr failure;
    try {
        goOn = AskAboutBuiltInHostChanges();
    } catch (...) {
        failure = std::current_exception();
    }
    m.logoutAsks = false;
    // The session manager hears the answer before the leave ends the program.
    answered(goOn);
    if (m.leaveWaits) {
        m.leaveWaits = false;
        leaveAnswered(goOn, leave);
    } else if (leaveUnderWay) {
        m.forTheLeave = goOn;
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

void FollowDesktopLogout(QuorvillaMain& mainForm) {
    QPointer<QuorvillaMain> main(&mainForm);
    std::function<void()> leave = ShellLeaveHook;
    // The leave's own question (the host's, as its window closes) is not asked over the
    // logout's, nor again after it: the logout's answer stands for the drawing.
    ShellLeaveHook = [leave] {
        Meeting& m = meeting();
        if (m.logoutAsks) {
            m.leaveWaits = true;
            return;
        }
        if (const std::optional<bool> answer = std::exchange(m.forTheLeave, std::nullopt)) {
            leaveAnswered(*answer, leave);
            return;
        }
        if (leave)
            leave();
    };
    platform::DesktopSessionHooks hooks;
    hooks.keep = [main] {
        if (main && SystemRunning)
            main->SaveMainFormPosition();
        KeepBuiltInHostSettings();
    };
    hooks.hasUnsavedWork = [] { return BuiltInHostHasUnsavedChanges(); };
    hooks.askAboutUnsavedWork = [leave](std::function<void(bool)> answered) {
        // A question about the drawing already waits (the leave's, the host's close box): its
        // answer is the logout's. A drawing kept open keeps the session; otherwise what is
        // still unsaved (another drawing) is asked about, nothing when the host has gone.
        const bool waits = AfterBuiltInHostQuestion([answered, leave](bool keptOpen) {
            // From the event loop: a failure keeps the drawing open, as one of the first
            // question does (an answer given already stands).
            try {
                if (keptOpen)
                    answered(false);
                else
                    askForTheLogout(answered, leave);
            } catch (...) {
                answered(false);
                throw;
            }
        });
        if (!waits)
            askForTheLogout(answered, leave);
    };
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
    hooks.notFollowed = [] { ShowInfoMessage(kNotFollowed, kNotFollowedSeconds); };
    platform::FollowDesktopSession(std::move(hooks));
}

} // namespace qv
