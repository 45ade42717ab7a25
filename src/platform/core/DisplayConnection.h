#pragma once
// Whether a process can show windows anywhere at all: it holds a connection to a display
// server. A LibreOffice that could not reach its X server as it started goes on without one
// (its headless backend) though nothing on its command line says so; one whose windows are
// on another screen still holds its connection there.
#include <QByteArray>
#include <optional>
#include <sys/types.h>

namespace qv::platform {

// Whether process `pid` of this machine holds an open connection to an X server, through the
// server's local socket (/tmp/.X11-unix/X<n>, in the file system or its abstract twin) or over
// TCP to port 6000 + n (a display on another machine, one forwarded by ssh), or to a Wayland
// compositor (the socket its environment names: WAYLAND_DISPLAY, by default "wayland-0", in
// XDG_RUNTIME_DIR). A connection the server has closed (the server ended) is none.
// Read from the kernel: the process's open sockets (/proc/<pid>/fd, so a process of the
// user's own), the peers of its local sockets (sock_diag, which lists those of this process's
// network namespace) and its TCP connections (/proc/<pid>/net/tcp and tcp6).
// True when any of that cannot be read: a process whose display cannot be ruled out is taken
// to have one. So is a process in another network namespace (started without network, in a
// sandbox), whose sockets that list does not hold, and one with a local socket whose peer
// lies in another (a server in a sandbox).
bool ConnectedToADisplay(pid_t pid);

// What process `pid`'s environment says of its Wayland display: WAYLAND_DISPLAY ("" when
// unset) and XDG_RUNTIME_DIR, the folder a relative display name lies in. None when the
// environment cannot be read (/proc/<pid>/environ: a process of the user's own).
struct WaylandEnvironment {
    QByteArray display;
    QByteArray runtime;
};
std::optional<WaylandEnvironment> WaylandEnvironmentOf(pid_t pid);

} // namespace qv::platform
