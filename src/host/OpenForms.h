#pragma once
// The list of open tool windows (OpenFormList) and the topmost rule every window uses.
// Tool windows enter the list when they load and leave it when they unload, so that the
// shell can hide, show and close them together.
//
// Window handles: each window gets a small decimal id of its own (FormHandle); the list
// holds that id, and ids are matched only inside the list.
#include <QPointer>
#include <QString>
#include <QWidget>

namespace qv {

// The registered windows: name NUL handle NUL state, triples joined by one NUL.
// State "1" shown, "0" hidden. The state follows the window: a listed window that shows,
// by whatever road, is marked "1", and one hidden by itself is marked "0" (a window
// minimised by the user stays "1"; a panel hidden with the window it sits in keeps its
// state).
inline QString OpenFormList;

// The window's id, made on first use; 0 for null.
qint32 FormHandle(const QWidget* form);
// The live window with that id, or null.
QWidget* FormFromHandle(qint32 handle);

// Sets the state of the entries with this handle ("1", "0"), removes them ("-1"), or
// appends a new entry when none matched.
void UpdateOpenFormList(const QString& Name, qint32 hWnd, const QString& State);

// Hides (Hide) or shows the registered windows; the two resident windows
// ("CalendarPlanInfo", "FontManagement") are only ever hidden. The windows a listed window
// owns (shown or hidden, resident or not) leave the screen after the hide
// (MinimiseOwnedWindows: a modal dialog that blocks a window still on the screen, the
// drawing host's, stays); the show brings back what belongs on the screen again
// (BringBackOwnedWindows: a modal dialog comes back over the icon bar even when its own
// window is a resident one that stays hidden).
void ShowHideOpenForms(bool Hide);

// Closes every tool window of the list, shown or hidden, and hides the resident ones; the
// list keeps the resident windows (state "0", the plan list first) and any window that
// refused its close, so that no loaded window is ever out of the hot keys' reach.
void CloseAllOpenForms();

// Keeps Form above other windows at its own place and raises it when shown, asking the
// window manager for the top layer again each time (the shown modal dialogs that block it
// staying in front of it); with Center, moves it to the middle of the screen. A shown
// window stays mapped.
void SetFormTopMost(QWidget* Form, bool Center);

// The icon bar keeps itself on top of every window: from this call on, a click in a
// registered tool window makes that window topmost (in front of the icon bar and of the
// other topmost windows, the window manager raising it on the click), and every modal
// dialog is made topmost as it is shown, and a dialog of the whole program rather than of
// the window that opened it (one shown over another modal dialog stays that dialog's), so
// that it lies in front of every window of the program. It stays there: the window
// manager raises it with the program's windows, and the program raises the modal dialogs
// again after it showed a window while they are up and after SetFormTopMost and
// BringFormToTop raised one. Installed once, by the shell; later calls do nothing.
void KeepWindowsInFront();

// Raises the shown modal dialogs again, in the order they were shown, so that they lie in
// front of the windows of the program raised before; answers whether any is shown. Only
// the dialogs shown since KeepWindowsInFront count.
bool KeepModalDialogsInFront();

// Brings a shown window in front of the others of its layer and gives it the keyboard;
// while a modal dialog blocks it, the dialogs stay in front of it and keep the keyboard.
void BringFormToTop(QWidget* Form);

// The size of the window with its frame; before the window manager has framed it, the
// client size grown by the room a frame may take (platform::FrameAllowance).
QSize FramedSize(const QWidget* Form);

// Moves a top-level window so that its frame lies inside the available area (taskbars
// and panels left out) of the screen it is on, when it fits there.
void KeepInsideScreen(QWidget* Form);

// What a tool window does when it loads: enter the list as shown, keep itself on top,
// and leave the list again when it is destroyed (its close box destroys it).
void RegisterToolWindow(QWidget* form, const QString& name);

} // namespace qv
