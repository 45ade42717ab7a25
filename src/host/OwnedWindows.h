#pragma once
// The windows the program's windows own — their dialogs, modal or not, and other windows
// whose parent chain reaches them — leave the screen with their owner and come back, so
// that none is lost: a modal dialog off the screen blocks every window of the program, and
// the user could answer it no more (the icon bar back on the screen, yet deaf to clicks).
//
// The program's windows, here, are the icon bar (SetIconBar) and the top-level windows of
// the open-window list, shown or hidden, resident or not: the windows hot key 0 governs.
// The drawing host's window is another program's to the user and leaves with none of them.
#include <QWidget>

namespace qv {

// The icon bar: a window of the program that is not in the open-window list. From this
// call on, whatever shows the icon bar again or brings it back from the minimised state
// (hot key 0, the tray, a task bar) brings back what it blocks or owns, as for every
// window of the list (see BringBackOwnedWindows).
void SetIconBar(QWidget* bar);

// The windows `owner` owns that are on the screen leave it with `owner`: minimised rather
// than hidden, since hiding a dialog that a command waits in would end that wait as
// cancelled, and the user only put the program aside. They come back with
// BringBackOwnedWindows.
void MinimiseOwnedWindows(QWidget* owner);

// Brings back the windows off the screen that belong there now: a window minimised with
// its owner once that owner is on the screen again, and a modal dialog (minimised with
// its owner, by the window manager or by the user) as soon as any window of the program
// that it blocks is on the screen, whichever window that is and whatever brought it back:
// the dialog of a resident window that stays hidden comes back over the icon bar. The
// modal dialogs come back in front, the last one with the keyboard. Called by hot key 0's
// show, and by itself, once the event is over, whenever a window of the program shows or
// leaves the minimised state (a tool window's own hot key or icon, the tray, a task bar).
void BringBackOwnedWindows();

// Whether `w` is on the screen: shown, not minimised, not closed for good.
bool IsOnScreen(const QWidget* w);

namespace internal {
// The open-window list's watch, for the windows it names (OpenForms): a show of `w` or its
// return from the minimised state (`event`) brings back what belongs on the screen. Other
// changes of its state (the window manager's layer, maximised) bring back nothing: they
// would take the keyboard from another program the user works in.
void WindowCameBack(const QWidget* w, const QEvent* event);
} // namespace internal

} // namespace qv
