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
// State "1" shown, "0" hidden.
inline QString OpenFormList;

// The window's id, made on first use; 0 for null.
qint32 FormHandle(const QWidget* form);
// The live window with that id, or null.
QWidget* FormFromHandle(qint32 handle);

// Sets the state of the entries with this handle ("1", "0"), removes them ("-1"), or
// appends a new entry when none matched.
void UpdateOpenFormList(const QString& Name, qint32 hWnd, const QString& State);

// Hides (Hide) or shows the registered windows; the two resident windows
// ("CalendarPlanInfo", "FontManagement") are only ever hidden.
void ShowHideOpenForms(bool Hide);

// Closes every shown tool window, hides the resident ones, and leaves only the
// resident windows in the list.
void CloseAllOpenForms();

// Keeps Form above other windows at its own place and raises it when shown, asking the
// window manager for the top layer again each time; with Center, moves it to the middle
// of the screen. A shown window stays mapped.
void SetFormTopMost(QWidget* Form, bool Center);

// The icon bar keeps itself on top of every window: from this call on, a click in a
// registered tool window makes that window topmost (in front of the icon bar and of the
// other topmost windows, the window manager raising it on the click), and every modal
// dialog is made topmost as it is shown, so that it lies in front of every window of the
// program. Installed once, by the shell; later calls do nothing.
void KeepWindowsInFront();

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
