#include "shell/B_Skin.h"

#include "shell/B_SkinBitmaps.h"
#include "shell/B_SkinButton.h"
#include "shell/B_SkinControls.h"
#include "shell/B_SkinEvents.h"
#include "shell/B_SkinFrames.h"
#include "shell/B_SkinState.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace qv {

namespace {

// The filter on every skinned widget.
class SkinFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override { return SkinWndProc(watched, event); }
};

// Watches, while the engine runs, for windows that show themselves to a skinned owner.
class SkinSpreader : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->isWindow() && !IsSkinned(window) && IsSkinned(window->parentWidget()))
                AttachSkin(window);
        }
        return false;
    }
};

QPointer<SkinFilter> gFilter;
QPointer<SkinSpreader> gSpreader;

void EnsureFilters() {
    if (!gFilter)
        gFilter = new SkinFilter(qApp);
    if (!gSpreader)
        gSpreader = new SkinSpreader(qApp);
}

void StartSkinEngine() {
    SkinStarted = true;
    BuildSkinBitmaps();
    EnsureFilters();
    qApp->installEventFilter(gSpreader);
}

void EmptySkinEngine() {
    SkinnedWindowCount = 0;
    FreeSkinBitmaps();
    SkinStarted = false;
    if (gSpreader)
        qApp->removeEventFilter(gSpreader);
}

// Every widget inside `window` that is not a window of its own, depth first.
void CollectControls(const QWidget* window, QVector<QWidget*>& out) {
    for (QObject* child : window->children()) {
        if (!child->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(child);
        if (w->isWindow())
            continue;
        out.append(w);
        CollectControls(w, out);
    }
}

bool NeedsMouseTracking(SkinFamily family) {
    switch (family) {
    case SkinFamily::CommandButton:
    case SkinFamily::ComboBox:
    case SkinFamily::CheckBox:
    case SkinFamily::OptionButton:
    case SkinFamily::Header:
        return true;
    default:
        return false;
    }
}

// A widget that died: its record goes; there is nothing left to restore.
void ForgetSkin(QWidget* window) {
    if (!FindSkinState(window))
        return;
    RemoveSkinState(window);
    if (--SkinnedWindowCount <= 0)
        EmptySkinEngine();
}

// A click may have changed the check marks of a whole group.
void RefreshCheckGroup(QWidget* window) {
    QWidget* root = window->parentWidget() ? window->parentWidget() : window;
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        const SkinState* s = FindSkinState(w);
        if (!s)
            continue;
        if (s->family == SkinFamily::CheckBox)
            PaintCheckBox(w, SkinNormal, true);
        else if (s->family == SkinFamily::OptionButton)
            PaintOptionButton(w, SkinNormal, true);
    }
}

// Activation spreads the skin to the window that takes it over.
void SpreadOnDeactivate(QWidget* window) {
    QWidget* other = QApplication::activeWindow();
    if (!other || other == window || IsSkinned(other))
        return;
    if (other->parentWidget() == window || FamilyOf(other) == SkinFamily::DialogOrForm)
        AttachSkin(other);
}

} // namespace

bool IsSkinned(const QWidget* window) {
    return window && FindSkinState(window);
}

qint32 SkinWindow(QWidget* window) {
    if (!SkinStarted)
        StartSkinEngine();
    return AttachSkin(window);
}

qint32 UnskinWindow(QWidget* window) {
    return DetachSkin(window);
}

qint32 AttachSkin(QWidget* window) {
    if (!window || IsSkinned(window))
        return 0;
    EnsureFilters();
    const SkinFamily family = FamilyOf(window);
    if (family == SkinFamily::DialogOrForm) {
        QVector<QWidget*> controls;
        CollectControls(window, controls);
        for (QWidget* control : controls)
            AttachSkin(control);
    }
    SkinState& state = CreateSkinState(window, family);
    QWidget* surface = state.surface;
    state.oldMouseTracking = surface->hasMouseTracking();
    switch (family) {
    case SkinFamily::CommandButton:
        AttachButtonSkin(window, state);
        break;
    case SkinFamily::ComboBox:
    case SkinFamily::CheckBox:
    case SkinFamily::OptionButton:
        state.mouseFlag = 0;
        state.oldState = SkinNormal;
        break;
    case SkinFamily::Header:
        state.mouseFlag = 0;
        state.hdIndex = -1;
        state.hmIndex = -1;
        break;
    default:
        break;
    }
    // Qt reports pointer moves without a held button only to widgets that track the mouse.
    if (NeedsMouseTracking(family))
        surface->setMouseTracking(true);
    ++SkinnedWindowCount;
    window->installEventFilter(gFilter);
    if (surface != window)
        surface->installEventFilter(gFilter);
    state.destroyedConnection =
        QObject::connect(window, &QObject::destroyed, gFilter, [window] { ForgetSkin(window); });
    window->update();
    if (surface != window)
        surface->update();
    return 1;
}

qint32 DetachSkin(QWidget* window) {
    if (!window || !IsSkinned(window))
        return 0;
    if (FindSkinState(window)->family == SkinFamily::DialogOrForm) {
        // Owned windows (drop-down lists, dialogs) are children in Qt's tree and go too.
        const QList<QWidget*> inside = window->findChildren<QWidget*>();
        for (QWidget* w : inside)
            DetachSkin(w);
    }
    SkinState& state = *FindSkinState(window);
    QWidget* surface = state.surface;
    if (state.family == SkinFamily::CommandButton)
        DetachButtonSkin(window, state);
    surface->setMouseTracking(state.oldMouseTracking);
    QObject::disconnect(state.destroyedConnection);
    RemoveSkinState(window);
    // A header's viewport may be skinned on its own and still be a header's surface.
    if (!FindSkinStateBySurface(window))
        window->removeEventFilter(gFilter);
    if (surface != window)
        surface->removeEventFilter(gFilter);
    window->update();
    if (surface != window)
        surface->update();
    if (--SkinnedWindowCount <= 0)
        EmptySkinEngine();
    return 1;
}

bool SkinWndProc(QObject* receiver, QEvent* event) {
    SkinState* state = FindSkinStateBySurface(receiver);
    if (!state || receiver != state->surface)
        return false;
    QWidget* window = state->widget;
    if (event->type() == QEvent::WindowDeactivate && window->isWindow()) {
        SpreadOnDeactivate(window);
        return false;
    }
    bool consumed = false;
    switch (state->family) {
    case SkinFamily::CommandButton:
        consumed = ButtonSkinEvent(window, *state, event);
        break;
    case SkinFamily::ComboBox:
        consumed = ComboSkinEvent(window, *state, event);
        break;
    case SkinFamily::CheckBox:
    case SkinFamily::OptionButton:
        consumed = CheckOptionSkinEvent(window, *state, event);
        break;
    case SkinFamily::Header:
        consumed = HeaderSkinEvent(window, *state, event);
        break;
    case SkinFamily::ProgressBar:
        consumed = ProgressSkinEvent(window, *state, event);
        break;
    default:
        consumed = FrameSkinEvent(window, *state, event);
        break;
    }
    // The handler may have unskinned the widget; the refresh asks nothing of it.
    if (event->type() == QEvent::MouseButtonRelease && IsLeftButtonEvent(event) && IsSkinned(window))
        RefreshCheckGroup(window);
    return consumed;
}

} // namespace qv
