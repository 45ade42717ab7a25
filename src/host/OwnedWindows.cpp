#include "host/OwnedWindows.h"

#include "host/OpenForms.h"
#include "platform/OnTopLayer.h"
#include "platform/WaitingWindows.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <utility>

namespace qv {

namespace {

// The windows minimised with their owners, to come back with them.
QList<QPointer<QWidget>>& minimisedWithOwner() {
    static QList<QPointer<QWidget>> windows;
    return windows;
}

bool ownedBy(const QWidget* w, const QWidget* owner) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p == owner)
            return true;
    return false;
}

bool isModalDialog(const QWidget* w) {
    return w->isWindow() && w->isModal();
}

// A window the window manager frames and stacks with the others: not a menu or a tooltip.
bool framed(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
}

// A framed window that takes the keyboard: not a notice shown without activating, which a
// dialog leaves alone.
bool takesInput(const QWidget* w) {
    return framed(w) && !w->testAttribute(Qt::WA_ShowWithoutActivating) && !w->testAttribute(Qt::WA_DontShowOnScreen);
}

// Whether the modal `dialog` keeps the input from `w`: a dialog modal to the application
// blocks every window but its own; one modal to its window, the windows it belongs to.
bool blocks(const QWidget* dialog, const QWidget* w) {
    if (w == dialog || ownedBy(w, dialog))
        return false;
    if (dialog->windowModality() == Qt::WindowModal)
        return ownedBy(dialog, w);
    return true;
}

// The windows of the program now on the screen, the drawing host's included.
QList<const QWidget*> programWindowsOnScreen() {
    QList<const QWidget*> shown;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (takesInput(w) && IsOnScreen(w))
            shown << w;
    return shown;
}

bool blocksAny(const QWidget* dialog, const QList<const QWidget*>& windows) {
    return std::any_of(windows.begin(), windows.end(), [dialog](const QWidget* w) { return blocks(dialog, w); });
}

bool belongsOnScreen(const QWidget* w, const QList<const QWidget*>& shown) {
    const QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    if (owner && IsOnScreen(owner))
        return true;
    return isModalDialog(w) && blocksAny(w, shown);
}

bool minimisedState(Qt::WindowStates states) { return states.testFlag(Qt::WindowMinimized); }

// Brings back what belongs on the screen; whether any window came back.
bool bringBack() {
    // The windows minimised with their owners, and the modal dialogs minimised otherwise
    // (the window manager takes a dialog down with the window it belongs to, and a chain of
    // dialogs with any of them; the user may minimise one by its title bar).
    QList<QPointer<QWidget>> candidates = std::exchange(minimisedWithOwner(), {});
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isModalDialog(w) && w->isVisible() && w->isMinimized() && !candidates.contains(w))
            candidates.append(w);
    QList<const QWidget*> shown = programWindowsOnScreen();
    bool cameBack = false;
    // A window that comes back may own, or be blocked by, another of them.
    for (bool again = true; again;) {
        again = false;
        for (const QPointer<QWidget>& w : candidates) {
            // Answered or closed meanwhile, or brought back by another road.
            if (!w || !w->isVisible() || !w->isMinimized() || platform::IsDisposed(w) || !belongsOnScreen(w, shown))
                continue;
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            w->raise();
            if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                platform::RequestOnTopLayer(w);
            if (takesInput(w))
                shown << w;
            cameBack = again = true;
        }
    }
    for (const QPointer<QWidget>& w : candidates)
        if (w && w->isVisible() && w->isMinimized() && !platform::IsDisposed(w))
            minimisedWithOwner().append(w);
    return cameBack;
}

// The modal dialogs raised in the order they were shown; the one a command waits in last is
// where the user left off: in front, with the keyboard.
void dialogsInFront() {
    if (KeepModalDialogsInFront())
        if (QWidget* modal = QApplication::activeModalWidget(); modal && IsOnScreen(modal))
            modal->activateWindow();
}

// Once the event is over, whatever belongs on the screen comes back; a dialog that comes
// back so takes the keyboard, as the user turned to the program (showed one of its windows,
// minimised the dialog). Nothing coming back gives nothing the keyboard: the user may work
// in another program, the office the program put in front.
void bringBackLater() {
    static bool queued = false;
    if (queued || !qApp)
        return;
    queued = true;
    QTimer::singleShot(0, qApp, [] {
        queued = false;
        if (bringBack())
            dialogsInFront();
    });
}

// See KeepModalDialogsInReach.
class ReachWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowStateChange)
            return false;
        if (!watched->isWidgetType())
            return false;
        const auto* w = static_cast<const QWidget*>(watched);
        if (!takesInput(w))
            return false;
        if (type == QEvent::WindowStateChange &&
            minimisedState(static_cast<const QWindowStateChangeEvent*>(event)->oldState()) ==
                minimisedState(w->windowState()))
            return false;
        bringBackLater();
        return false;
    }
};

} // namespace

bool IsOnScreen(const QWidget* w) {
    return w && w->isVisible() && !w->isMinimized() && !platform::IsDisposed(w);
}

void KeepModalDialogsInReach() {
    static QPointer<ReachWatch> watch;
    if (watch || !qApp)
        return;
    watch = new ReachWatch(qApp);
    qApp->installEventFilter(watch);
}

void MinimiseOwnedWindows(QWidget* owner) {
    if (!owner)
        return;
    QList<QWidget*> owned;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != owner && framed(w) && w->isVisible() && !w->isMinimized() && ownedBy(w, owner))
            owned << w;
    // The windows that stay on the screen: all but the owner's own.
    QList<const QWidget*> staying = programWindowsOnScreen();
    staying.removeIf([owner](const QWidget* w) { return w == owner || ownedBy(w, owner); });
    QList<const QWidget*> kept;
    for (const QWidget* w : owned)
        if (isModalDialog(w) && blocksAny(w, staying))
            kept << w;
    for (QWidget* w : owned) {
        if (std::any_of(kept.begin(), kept.end(),
                        [w](const QWidget* dialog) { return w == dialog || ownedBy(w, dialog); }))
            continue;
        w->setWindowState(w->windowState() | Qt::WindowMinimized);
        if (!minimisedWithOwner().contains(w))
            minimisedWithOwner().append(w);
    }
}

bool BringBackOwnedWindows(bool inFront) {
    const bool cameBack = bringBack();
    if (inFront || cameBack)
        dialogsInFront();
    return cameBack;
}

} // namespace qv
