#pragma once
// Another program's windows under X11, for showing one inside a form: the top-level
// window of a process, the process of a window, and taking away its system menu or its
// caption and sizing frame. Window ids are X11 window numbers; without X11 every function
// answers 0 or does nothing.
#include <QtGlobal>

namespace qv::platform {

// The top-level window (one the window manager lists, with no parent) whose _NET_WM_PID
// is `pid`; 0 when none.
quint32 TopWindowOfProcess(qint64 pid);
// The process a window belongs to (_NET_WM_PID); 0 when the window does not say.
qint64 ProcessOfWindow(quint32 window);
// Keeps the window's title and border but takes away its window menu.
void RemoveWindowMenu(quint32 window);
// Takes away the window's caption and sizing frame and shows it.
void RemoveCaptionAndFrame(quint32 window);

} // namespace qv::platform
