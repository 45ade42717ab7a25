#pragma once
// A modal dialog is never off the screen while a window it blocks is on it, whatever took
// it off (hot key 0, its own minimise button, the window manager, a chain of dialogs): a
// dialog off the screen blocks every window of the program, the drawing host's included,
// and the user could answer it no more (the program on the screen, deaf to every click
// and key, with nothing saying why). The windows the program's windows own — their
// dialogs, and other windows whose parent chain reaches them — leave the screen with their
// owner when hot key 0 puts it away and come back with it, so that none is lost.
//
// The program's windows, here, are all its top-level windows that take the keyboard: the
// icon bar, the tool windows, the drawing host's window, the windows outside the
// open-window list (the version chooser, the hot-key settings) and the dialogs themselves.
// Notices that only tell (shown without activating), menus and tooltips do not count.
#include <QWidget>

namespace qv {

// From this call on, every window of the program that shows or hides, or enters or leaves
// the minimised state, by whatever road, has what belongs on the screen brought back once
// the event is over (see BringBackOwnedWindows); a dialog that comes back so takes the
// keyboard. Installed once, by the shell; later calls do nothing.
void KeepModalDialogsInReach();

// The windows `owner` owns that are on the screen leave it with `owner`: minimised rather
// than hidden, since hiding a dialog that a command waits in would end that wait as
// cancelled, and the user only put the program aside. A modal dialog that blocks a window
// still on the screen stays (hot key 0 leaves the drawing host's window shown, and every
// dialog of the whole program blocks it), and so do the windows it owns. Called after
// `owner` itself left the screen. They come back with BringBackOwnedWindows.
void MinimiseOwnedWindows(QWidget* owner);

// Brings back the windows off the screen that belong there now: a window minimised with
// its owner once that owner is on the screen again, and a modal dialog (minimised with
// its owner, by the window manager or by the user) as long as any window of the program
// that it blocks is on the screen, whichever window that is and whatever brought it back:
// the dialog of a resident window that stays hidden comes back over the icon bar. With
// `inFront`, or when a window came back, the modal dialogs are raised in the order they
// were shown and the last one takes the keyboard; otherwise nothing moves, so that another
// program the user works in (the office put in front) keeps the front and the keyboard.
// Answers whether any window came back.
bool BringBackOwnedWindows(bool inFront);

// Whether `w` is on the screen: shown, not minimised, not closed for good.
bool IsOnScreen(const QWidget* w);

} // namespace qv
