#include "platform/WaitingWindows.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <utility>

namespace qv::platform {

namespace {
const char* const kDisposedProperty = "qvDisposed";

struct ShownModal {
    QPointer<QWidget> dialog;
    // The window whose code showed it; null for code of no window (the event loop's own).
    QPointer<QWidget> owner;
};

struct State {
    // One entry per event being delivered or window method running, innermost last: the
    // window whose code runs (null where the receiver belongs to no widget).
    std::vector<QWidget*> running;
    std::vector<WaitScope*> waits;
    std::vector<QPointer<QWidget>> held;
    std::vector<ShownModal> modals;
    // The WaitAnswering waits that run, and the one whose `ended` is being asked.
    std::vector<WaitScope*> answering;
    const WaitScope* asking = nullptr;
};

// Qt delivers the GUI's events on its main thread; worker threads' events pass untouched.
bool guiThread() {
    thread_local const bool gui = QCoreApplication::instance() &&
                                  QThread::currentThread() == QCoreApplication::instance()->thread();
    return gui;
}

State& state() {
    static State s;
    return s;
}

// Dialogs closed or gone since they were shown wait for nothing any more.
void pruneModals() {
    std::erase_if(state().modals, [](const ShownModal& m) { return !m.dialog || !m.dialog->isVisible(); });
}

QWidget* windowOf(QObject* receiver) {
    for (QObject* o = receiver; o; o = o->parent())
        if (o->isWidgetType())
            return static_cast<QWidget*>(o)->window();
    return nullptr;
}

// True when `w` is `closed` or lies in it (a child, or a window whose parent it is).
bool isInside(const QWidget* w, const QWidget* closed) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p == closed)
            return true;
    return false;
}

bool insideDisposed(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (IsDisposed(p))
            return true;
    return false;
}

// The window whose code runs now: the innermost handler's or method's, past those of
// `except` (a dialog's own show). The windows further out are only suspended in a wait
// (a tool's click handler waiting for a pick while the user works in the host): what
// runs now is not their code. Null when the innermost runs in no window (a timer of no
// window, the event loop's own).
QWidget* runningWindow(const QWidget* except = nullptr) {
    const std::vector<QWidget*>& running = state().running;
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        if (!except || *it != except)
            return *it;
    return nullptr;
}

bool anyInside(const std::vector<QPointer<QWidget>>& windows, const QWidget* closed) {
    return std::any_of(windows.begin(), windows.end(),
                       [closed](const QPointer<QWidget>& w) { return w && isInside(w, closed); });
}

bool anyDisposed(const std::vector<QPointer<QWidget>>& windows) {
    return std::any_of(windows.begin(), windows.end(),
                       [](const QPointer<QWidget>& w) { return w && insideDisposed(w); });
}

} // namespace

// WaitScope's insides, for the functions above.
struct WaitRegistry {
    static bool Windows(const WaitScope& wait, const QWidget* closed) {
        return !wait.m_cancelled && anyInside(wait.m_windows, closed);
    }
    static void Cancel(WaitScope& wait) {
        wait.m_cancelled = true;
        if (wait.m_cancel)
            wait.m_cancel();
    }
};

namespace {
// As the dialog's cancel would leave it; a dialog that refuses its own cancel (one that
// leaves only through OK) is ended all the same, with its result "rejected".
void cancelDialog(QWidget* dialog) {
    if (auto* d = qobject_cast<QDialog*>(dialog))
        d->done(QDialog::Rejected);
    else
        dialog->close();
}

// Ends what `closed` started: the waits its code began (or that wait in it), the dialogs
// its code showed or whose parent it is, and, as each such dialog is closed in turn, what
// that dialog's code started.
void endWaitsOf(const QWidget* closed) {
    State& s = state();
    // A cancel may end other waits or start new code: walk copies.
    const std::vector<WaitScope*> waits = s.waits;
    for (WaitScope* wait : waits) {
        if (std::find(s.waits.begin(), s.waits.end(), wait) == s.waits.end())
            continue;
        if (WaitRegistry::Windows(*wait, closed))
            WaitRegistry::Cancel(*wait);
    }
    pruneModals();
    std::vector<QPointer<QWidget>> dialogs;
    for (const ShownModal& m : s.modals)
        if (m.dialog != closed && (isInside(m.dialog->parentWidget(), closed) || isInside(m.owner, closed)))
            dialogs.push_back(m.dialog);
    for (const QPointer<QWidget>& d : dialogs) {
        if (d && d->isVisible()) {
            cancelDialog(d);
            if (d)
                endWaitsOf(d);
        }
    }
}

void dispose(QWidget* window) {
    if (IsDisposed(window))
        return;
    window->setProperty(kDisposedProperty, true);
    // The command that goes on in it may show it again; the user closed it.
    window->setAttribute(Qt::WA_DontShowOnScreen, true);
    if (OnWindowDisposed)
        OnWindowDisposed(window);
}

void releaseIfIdle() {
    State& s = state();
    if (s.held.empty() || DeletionsHeld())
        return;
    std::vector<QPointer<QWidget>> held;
    held.swap(s.held);
    // Back to the event loop first: the deletion runs from there, with nothing on the stack.
    for (const QPointer<QWidget>& w : held)
        if (w)
            w->deleteLater();
}

// The end of a handler's or a method's run: the deletions held for it go once nothing runs.
void leaveRunning() {
    State& s = state();
    s.running.pop_back();
    if (s.running.empty())
        releaseIfIdle();
}
} // namespace

RunningWindow::RunningWindow(QWidget* window) {
    if (!guiThread())
        return;
    m_entered = true;
    state().running.push_back(window ? window->window() : nullptr);
}

RunningWindow::~RunningWindow() {
    if (m_entered)
        leaveRunning();
}

WaitScope::WaitScope(std::function<void()> cancel, QWidget* owner) : m_cancel(std::move(cancel)) {
    if (!guiThread())
        return;
    if (QWidget* running = runningWindow())
        m_windows.emplace_back(running);
    // The widget itself, not its window: a wait in a part of a window (the document view
    // in a tab) ends when that part goes, though the window stays.
    if (owner)
        m_windows.emplace_back(owner);
    m_cancelled = anyDisposed(m_windows);
    state().waits.push_back(this);
}

WaitScope::~WaitScope() {
    if (!guiThread())
        return;
    State& s = state();
    std::erase(s.waits, this);
    if (s.running.empty())
        releaseIfIdle();
}

bool WaitAnswering(const std::function<bool()>& ended, int pollMs, QWidget* owner) {
    QEventLoop loop;
    bool done = false, inside = false;
    std::exception_ptr failure;
    // The program's GUI thread keeps the list; another thread's wait has no windows.
    const bool gui = guiThread();
    const WaitScope* self = nullptr;
    // Asked from the loop's timer, which runs in every loop of the thread, those of the windows
    // opened inside the wait too; never inside itself.
    const auto ask = [&] {
        if (inside || done || failure)
            return;
        inside = true;
        const WaitScope* outer = gui ? std::exchange(state().asking, self) : nullptr;
        try {
            done = ended();
        } catch (...) {
            failure = std::current_exception();
        }
        if (gui)
            state().asking = outer;
        inside = false;
        if (done || failure)
            loop.quit();
    };
    WaitScope scope(
        [&] {
            loop.quit();
            // Told at once, though a loop inside the wait may hold it for seconds yet.
            ask();
        },
        owner);
    self = &scope;
    if (scope.Cancelled())
        return false;
    ask();
    if (failure)
        std::rethrow_exception(failure);
    if (done)
        return true;
    if (gui)
        state().answering.push_back(&scope);
    const auto unlisted = qScopeGuard([&] {
        if (gui)
            std::erase(state().answering, &scope);
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, ask);
    poll.start(pollMs);
    // Ends when `ended` holds, when the wait is given up, and at once after
    // QCoreApplication::exit, which ends every loop of the thread and every loop begun after it.
    loop.exec();
    if (failure)
        std::rethrow_exception(failure);
    return done && !scope.Cancelled();
}

bool AskingWaitGivenUp() {
    const WaitScope* asking = guiThread() ? state().asking : nullptr;
    return asking && asking->Cancelled();
}

void GiveUpAnsweringWaits() {
    // A give-up may end other waits: walk a copy.
    const std::vector<WaitScope*> waits = state().answering;
    for (WaitScope* wait : waits)
        if (std::find(state().answering.begin(), state().answering.end(), wait) != state().answering.end() &&
            !wait->Cancelled())
            WaitRegistry::Cancel(*wait);
}

bool IsDisposed(const QWidget* window) {
    return window && window->property(kDisposedProperty).toBool();
}

bool DeletionsHeld() {
    const State& s = state();
    return !s.running.empty() || !s.waits.empty() || QApplication::activeModalWidget();
}

void DeleteWhenIdle(QWidget* widget) {
    if (!widget)
        return;
    if (DeletionsHeld())
        widget->deleteLater();
    else
        delete widget;
}

namespace internal {

NotifyFrame::NotifyFrame(QObject* receiver, QEvent* event) {
    if (!guiThread())
        return;
    State& s = state();
    const QEvent::Type type = event->type();
    if (type == QEvent::DeferredDelete && receiver->isWidgetType() && DeletionsHeld()) {
        auto* widget = static_cast<QWidget*>(receiver);
        m_deliver = false;
        if (std::none_of(s.held.begin(), s.held.end(),
                         [widget](const QPointer<QWidget>& p) { return p == widget; }))
            s.held.emplace_back(widget);
        if (!widget->isWindow()) {
            // A part of a window taken away (a document's tab closed): the waits in it end.
            endWaitsOf(widget);
        } else if (!IsDisposed(widget)) {
            dispose(widget);
            endWaitsOf(widget);
        }
        return;
    }
    if ((type == QEvent::Close || type == QEvent::Show) && receiver->isWidgetType() &&
        static_cast<QWidget*>(receiver)->isWindow()) {
        m_window = static_cast<QWidget*>(receiver);
        m_deleteOnClose = m_window->testAttribute(Qt::WA_DeleteOnClose);
    }
    m_entered = true;
    s.running.push_back(windowOf(receiver));
}

NotifyFrame::~NotifyFrame() {
    if (m_entered)
        leaveRunning();
}

void NotifyFrame::Delivered(QEvent* event) {
    if (!m_window)
        return;
    QWidget* widget = m_window;
    const QEvent::Type type = event->type();
    if (type == QEvent::Close) {
        if (!event->isAccepted())
            return;
        if (m_deleteOnClose)
            dispose(widget);
        endWaitsOf(widget);
        return;
    }
    if (!widget->isModal())
        return;
    State& s = state();
    pruneModals();
    ShownModal shown{widget, runningWindow(widget)};
    // Asked by a command whose window is already closed: answered as cancelled, once its
    // own loop runs.
    const bool late = insideDisposed(shown.owner) || insideDisposed(widget->parentWidget());
    s.modals.push_back(std::move(shown));
    if (late) {
        QPointer<QWidget> dialog(widget);
        QMetaObject::invokeMethod(
            widget,
            [dialog] {
                if (dialog && dialog->isVisible())
                    cancelDialog(dialog);
            },
            Qt::QueuedConnection);
    }
}

} // namespace internal

} // namespace qv::platform
