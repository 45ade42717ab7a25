#pragma once
// Another program's window that this program shows for the user (the office's start
// centre, where the user opens the workbook), in front of this program's windows under
// X11. The program's tool windows keep themselves in the window manager's top layer
// (_NET_WM_STATE_ABOVE), where a window of another program never comes by itself.

#include <QtGlobal>

namespace qv::platform {

// Puts the window into the window manager's top layer and activates it, as a task bar does:
// it lies over every window of this program, the windows it opens for its own (its dialogs)
// with it, and has the keyboard. It stays there while the user works in it (in it or in
// another window of its process). Once any window of another program becomes active (the
// window manager's active window, watched on the root), it is let down from the top layer
// again and lies under that window as windows do; so it is when the user turns back to this
// program. Shortly after the office took the keyboard or closed one of its windows, a window
// of this program that becomes active with no key or button pressed since (the window
// manager handing the keyboard on as the office settles) gives the keyboard back to it
// instead. A window of this program that comes on the screen while the other one lies there
// and asks for the keyboard (a question the program asks of its own accord: the logout's, a
// reminder; not a notice shown without activating) lets it down and gets the keyboard,
// whenever it comes. Put in front again while it lies there, it keeps the keyboard where the
// user works in it, or gives it to the newest of its windows.
// `window` may lie inside the window the window manager manages; a window not yet taken by it
// is waited for (up to 10 s, without blocking). A second window put in front lets the first
// one down. Nothing happens for 0 or without X11.
void PutInFrontForUser(quint64 window);

// The same for the first window a program just launched for the user shows, whose window is
// not known yet: the first window the window manager manages that a process of the process
// group `group` made (its _NET_WM_PID) is put in front as above, once it comes. Waited for up
// to 60 s (a program's start), without blocking; `group` 0 ends the wait, so that nothing of
// that program comes in front afterwards, and so does any later window put in front.
void PutInFrontForUserWhenShown(qint64 group);

// Whether a process of the process group `group` has a window the window manager manages
// now. True where that cannot be asked (without X11, or under no window manager that keeps
// the list of the windows it manages): a window may show there.
bool ShowsAWindow(qint64 group);

// The program is about to ask the user something of its own accord (the logout's question
// about the drawing), or is being left or ends: the window put in front, if it lies there or
// is still waited for, is let down at once, so that the windows the program raises now (the
// drawing the question is about) come over it, and so that no window of another program stays
// in the top layer once this program no longer keeps it there. Nothing happens when none was
// put in front.
void LetDownForTheProgram();

} // namespace qv::platform
