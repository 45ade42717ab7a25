#pragma once
// Which processes can show a window on the user's screen: the clients of the X server this
// program's windows are on.
#include <QtGlobal>

namespace qv::platform {

// Whether process `pid` of this machine holds a connection to the program's X server (its
// DISPLAY), so that a window it opens comes on the user's screen. Asked of the X server
// itself (the X-Resource extension's client ids, a client's process as the server sees it),
// so a process of another X server with the same display number (another session's, a
// container's) is told apart, as is one with no display at all. The server names the process
// of a local connection only (its socket in /tmp/.X11-unix, or the abstract one), never of a
// TCP one (DISPLAY=localhost:N, a display on another machine or forwarded by ssh): false only
// when the server names every client and this program's own connection as this process, and
// `pid` is none of them. True whenever it cannot be ruled out: a client the server cannot
// name, this program itself unnamed or named as another process (over TCP; a server elsewhere
// names its own machine's processes), no X11, a server without the extension.
// Also true for a process on the user's Wayland display (a desktop where this program runs
// through Xwayland and the office natively): see below.
bool ShowsOnTheUsersDisplay(qint64 pid);

// Whether process `pid` was started on the Wayland display this program's session names
// (WAYLAND_DISPLAY, in the same XDG_RUNTIME_DIR): such a process shows its windows on the
// user's screen without being a client of the X server. Read from the environment it was
// started with; false when this program has no Wayland display.
bool OnTheUsersWaylandDisplay(qint64 pid);

} // namespace qv::platform
