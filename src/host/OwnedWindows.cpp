#include "host/OwnedWindows.h"

#include "host/OpenForms.h"
#include "platform/OnTopLayer.h"
#include "platform/WaitingWindows.h"

#include <QApplication>
#include <QEvent>
#include <QWindowStateChangeEvent>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <utility>

namespace qv {

namespace {

QPointer<QWidget>& iconBar() {
    static QPointer<QWidget> bar;
    return bar;
}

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

// Whether the modal `dialog` keeps the input from `w`: a dialog modal to the application
// blocks every window but its own; one modal to its window, the windows it belongs to.
bool blocks(const QWidget* dialog, const QWidget* w) {
    if (w == dialog || ownedBy(w, dialog))
        return false;
    if (dialog->windowModality() == Qt::WindowModal)
        return ownedBy(dialog, w);
    return true;
}

// The windows of the program now on the screen: the icon bar and the top-level windows of
// the open-window list.
QList<const QWidget*> programWindowsOnScreen() {
    QList<const QWidget*> shown;
    if (IsOnScreen(iconBar()))
        shown << iconBar();
    const QStringList parts = OpenFormList.isEmpty() ? QStringList() : OpenFormList.split(QChar(0));
    for (qsizetype i = 1; i < parts.size(); i += 3) {
        const QWidget* w = FormFromHandle(parts[i].toInt());
        if (w && w->isWindow() && IsOnScreen(w))
            shown << w;
    }
    return shown;
}

bool belongsOnScreen(const QWidget* w, const QList<const QWidget*>& shown) {
    const QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    if (owner && IsOnScreen(owner))
        return true;
    if (!isModalDialog(w))
        return false;
    for (const QWidget* program : shown)
        if (blocks(w, program))
            return true;
    return false;
}

void bringBackLater() {
    static bool queued = false;
    if (queued || !qApp)
        return;
    queued = true;
    QTimer::singleShot(0, qApp, [] {
        queued = false;
        BringBackOwnedWindows();
    });
}

// The icon bar's return: shown again, or out of the minimised state.
class IconBarWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        internal::WindowCameBack(qobject_cast<QWidget*>(watched), event);
        return false;
    }
};

} // namespace

bool IsOnScreen(const QWidget* w) {
    return w && w->isVisible() && !w->isMinimized() && !platform::IsDisposed(w);
}

void SetIconBar(QWidget* bar) {
    static QPointer<IconBarWatch> watch;
    if (iconBar() && watch)
        iconBar()->removeEventFilter(watch);
    iconBar() = bar;
    if (!bar)
        return;
    if (!watch)
        watch = new IconBarWatch(qApp);
    bar->installEventFilter(watch);
}

void MinimiseOwnedWindows(QWidget* owner) {
    if (!owner)
        return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w == owner || !w->isVisible() || w->isMinimized() || !ownedBy(w, owner) ||
            (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool))
            continue;
        w->setWindowState(w->windowState() | Qt::WindowMinimized);
        if (!minimisedWithOwner().contains(w))
            minimisedWithOwner().append(w);
    }
}

void BringBackOwnedWindows() {
    const QList<const QWidget*> shown = programWindowsOnScreen();
    // The windows minimised with their owners, and the modal dialogs minimised otherwise
    // (the window manager takes a dialog down with the window it belongs to; the user may
    // minimise one by its title bar).
    QList<QPointer<QWidget>> candidates = std::exchange(minimisedWithOwner(), {});
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isModalDialog(w) && w->isVisible() && w->isMinimized() && !candidates.contains(w))
            candidates.append(w);
    for (const QPointer<QWidget>& w : candidates) {
        // Answered or closed meanwhile, or brought back by another road.
        if (!w || !w->isVisible() || !w->isMinimized() || platform::IsDisposed(w))
            continue;
        if (!belongsOnScreen(w, shown)) {
            minimisedWithOwner().append(w);
            continue;
        }
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->raise();
        if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            platform::RequestOnTopLayer(w);
    }
    // The dialog a command waits in is where the user left off: in front, with the keyboard.
    if (KeepModalDialogsInFront())
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->activateWindow();
}

namespace internal {
void WindowCameBack(const QWidget* w, const QEvent* event) {
    if (!w || !w->isWindow() || !IsOnScreen(w))
        return;
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<const QWindowStateChangeEvent*>(event);
        if (!change->oldState().testFlag(Qt::WindowMinimized))
            return;
    } else if (event->type() != QEvent::Show) {
        return;
    }
    bringBackLater();
}
} // namespace internal

} // namespace qv
