#pragma once
// A command of a window may wait in a loop of its own — a modal dialog, a message box, a
// click or a box the user draws in the document, an outside program coming up — while the
// user goes on with the rest of the program: hot key 1 closes every tool window, a window's
// close box closes it, the program may be left. When the wait ends, the command goes on in
// its window. So, for every window of the program, by construction:
//
// - No widget is deleted while an event handler is running (any handler: they all run
//   inside the application's notify) or while a wait runs: its deletion (deleteLater, a
//   close box with Qt::WA_DeleteOnClose) is held back and done once the program is back in
//   its own event loop with nothing running. A command never reads a deleted window.
// - Closing a window ends the waits its own code started, and only those: a dialog shown
//   by its code (the innermost code running when the dialog showed, not a command further
//   out that waits meanwhile) or whose parent it is, is left as by its cancel, and what
//   that dialog's code started ends with it; a click or area asked for in the document is
//   cancelled, an outside program's start is no longer waited for. A wait its code starts
//   after the window closed ends at once, so a command that goes on after the close asks
//   the user nothing more. A wait tied to a part of a window (the document view in its
//   tab) ends as well when that part is taken away, though its deletion is held.
// - A window closed for good (deleted on close, or deleteLater) is "disposed" at once: it is
//   never shown again, even by the command that goes on in it, and the window registry and
//   the open-window list forget it, so its door makes a new one.
//
// GuardedApplication::notify calls the hooks below for every event; wait loops of the
// program's own (not Qt's dialogs, which are found by their Show event) hold a WaitScope.
// The program's GUI thread only: other threads' events pass through untouched.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QEvent;

namespace qv::platform {

// The code of `window` runs for as long as this lives (a method called by name, a hot key
// calling into an open window), as it does while one of its events is delivered.
class RunningWindow {
public:
    explicit RunningWindow(QWidget* window);
    ~RunningWindow();
    RunningWindow(const RunningWindow&) = delete;
    RunningWindow& operator=(const RunningWindow&) = delete;

private:
    bool m_entered = false;
};

// One wait of a command in a loop of the program's own. `cancel` ends the loop (it is called
// at most once, from inside the loop, when the window whose code started the wait closes,
// or `owner`'s window, or `owner` itself is taken away); Cancelled() tells the loop
// afterwards, and is already true when such a window had closed before the wait began (the
// loop must then not begin).
class WaitScope {
public:
    explicit WaitScope(std::function<void()> cancel, QWidget* owner = nullptr);
    ~WaitScope();
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

    bool Cancelled() const { return m_cancelled; }

private:
    friend struct WaitRegistry;
    std::function<void()> m_cancel;
    std::vector<QPointer<QWidget>> m_windows;
    bool m_cancelled = false;
};

// Waits in a loop of the program's own (a WaitScope: every event is delivered meanwhile, so
// the hot keys, the close boxes and the window manager's ping are answered) until `ended()`
// holds, asking it every `pollMs`. Answers false when the wait was given up first: the window
// whose code waits was closed (or `owner`), or the program is being left (GiveUpAnsweringWaits,
// or its event loops end). For work that runs elsewhere (another thread, another program) and
// says when it is done only when asked.
// A window opened inside the wait (hot key 3's farewell, which counts down for seconds; the
// drawing's question as the program is left) holds it from returning until that window's own
// loop ends. `ended` is still asked meanwhile, every `pollMs`, and at once when the wait is
// given up: there AskingWaitGivenUp tells it so, and the work can give up what it would show
// the user (the office's start centre) before the wait returns.
bool WaitAnswering(const std::function<bool()>& ended, int pollMs, QWidget* owner = nullptr);

// Inside a WaitAnswering's `ended`: whether that wait has been given up already; false
// elsewhere.
bool AskingWaitGivenUp();

// The program is being left (ProgramLeave): every WaitAnswering that runs now is given up, as
// when its window closes.
void GiveUpAnsweringWaits();

// True once `window` was closed for good (see above).
bool IsDisposed(const QWidget* window);

// Told, with the window, each time a window is disposed (the open-window list and the window
// registry forget it). Set by host/OpenForms when the first tool window registers; null
// before.
inline std::function<void(QWidget*)> OnWindowDisposed;

// True while an event handler runs or a wait is on: a deletion now would be held back.
bool DeletionsHeld();

// Deletes `widget` now when nothing runs (DeletionsHeld false), else once that has ended;
// for code that deleted a window or panel directly.
void DeleteWhenIdle(QWidget* widget);

namespace internal {
// GuardedApplication::notify, for each event (the GUI thread only).
class NotifyFrame {
public:
    // False when `event` is a deletion to hold back: it must not be delivered.
    NotifyFrame(QObject* receiver, QEvent* event);
    ~NotifyFrame();
    NotifyFrame(const NotifyFrame&) = delete;
    NotifyFrame& operator=(const NotifyFrame&) = delete;

    bool Deliver() const { return m_deliver; }
    // After delivery: a window's accepted close or a modal window's show.
    void Delivered(QEvent* event);

private:
    // The receiver of a close or a show, which its own handler may have deleted.
    QPointer<QWidget> m_window;
    bool m_deliver = true;
    bool m_entered = false;
    bool m_deleteOnClose = false;
};
} // namespace internal

} // namespace qv::platform
