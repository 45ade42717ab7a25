#pragma once
// The end of the program when the user leaves it (hot key 3, the icon bar's or the tray's
// exit), once its own windows have done their unload handling.

#include <functional>

class QWidget;

namespace qv::platform {

// Asks every shown window to close. A window of its own that refuses (the drawing host's
// window, whose user cancelled its question about saving the drawing) keeps the program
// running, and the program ends with its last window: when the user closes that one too.
// A dialog that refuses does not keep it: a dialog that leaves only through its own
// buttons refuses every close, and the command waiting in it must not keep a program
// without an icon bar and without hot keys alive. Its wait is ended as by its cancel, and
// the program ends with exit code 0, whatever dialog waited. The windows `keptOpen` names
// the user chose to keep open already, asked on the way out: they are not asked again and
// keep the program running as a window that refuses does.
// It begins with BeginLeaving.
// REQUIRES: the application's event loop runs.
void LeaveProgram(const std::function<bool(const QWidget*)>& keptOpen = {});

// The user chose to leave: hot key 3, whose farewell counts down for seconds before
// LeaveProgram, and LeaveProgram itself. From now on nothing of another program is put in
// front of the user's windows, and what lies there is let down from the top layer
// (ForeignInFront), and every wait for another program (WaitAnswering) is given up: what
// it would have shown the user (the office's start centre) is not shown. The waits return
// once the leave's own windows (the farewell, the drawing's question) let them.
void BeginLeaving();

} // namespace qv::platform
