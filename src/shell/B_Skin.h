#pragma once
// The window skin engine: gives one window and every control in it a flat, blue look drawn
// from five small skin pictures, without replacing the controls. An event filter on each
// skinned widget takes the place of a replaced window procedure; the per-widget state is a
// record (B_SkinState.h). No window of the program skins itself; the engine is ready for one
// that wants to.
//
// Skinning spreads on its own: a window owned by a skinned widget (a combo box's drop-down
// list, a dialog) takes the skin the first time it is shown, and a window that becomes
// active as a skinned window loses the activation takes it when it is owned by that window
// or is a dialog or form.
//
// UI thread only.
#include <QtGlobal>

class QEvent;
class QObject;
class QWidget;

namespace qv {

// The skin pictures exist and the engine's filters are installed.
inline bool SkinStarted = false;
// Widgets skinned now. When it falls back to 0 the pictures are freed and the next
// SkinWindow starts the engine again.
inline qint32 SkinnedWindowCount = 0;

// Starts the engine when it is not started, then AttachSkin. 1 when the window was skinned,
// 0 for a null window or one already skinned.
qint32 SkinWindow(QWidget* window);
// DetachSkin: 1 when the skin was removed, 0 for a null window or one not skinned.
qint32 UnskinWindow(QWidget* window);

// Skins one widget and, for a dialog or form, every control inside it (windows it owns take
// the skin when they show). 0 for a null or already skinned widget, else 1.
qint32 AttachSkin(QWidget* window);
// Gives one widget back its own look and properties and, for a dialog or form, every widget
// inside it, owned windows included. 0 for a null or not skinned widget, else 1.
qint32 DetachSkin(QWidget* window);

// The dispatch of one event delivered to a skinned widget (or its painting surface) to its
// family's handling; true when the event is consumed.
bool SkinWndProc(QObject* receiver, QEvent* event);

bool IsSkinned(const QWidget* window);

} // namespace qv
