#pragma once
// The X server as the platform layer reaches it: through the connection Qt's xcb platform
// opened (so requests keep their order with Qt's own), with the few requests the window
// manager's conventions (EWMH) need. Internal to src/platform.
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace qv::platform {

// Qt's connection to the X server; null without X11 (offscreen, Wayland).
xcb_connection_t* QtX11Connection();
// The atom of `name`, XCB_ATOM_NONE when the server refuses; on Qt's connection asked of the
// server once.
xcb_atom_t InternAtom(xcb_connection_t* c, const char* name);
// The first screen's root window, 0 when there is none.
xcb_window_t RootWindow(xcb_connection_t* c);
// The 32-bit values of a window's property of that type, up to `most` of them; none when it
// has no such property.
std::vector<quint32> Cardinals(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                               quint32 most);
// The first 32-bit value of a window's property of that type, 0 when it has none.
quint32 FirstCardinal(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type);
// The windows the window manager manages (_NET_CLIENT_LIST), in its order.
std::vector<xcb_window_t> ManagedWindows(xcb_connection_t* c);
// The same; none when no window manager keeps that list (none runs, or one that does not
// follow EWMH), where which windows show cannot be told.
std::optional<std::vector<xcb_window_t>> ListedManagedWindows(xcb_connection_t* c);
// A request about window `w` to the window manager: a client message of `type` sent to
// the root, as EWMH asks. Not flushed.
void AskWindowManager(xcb_connection_t* c, xcb_window_t w, xcb_atom_t type, std::array<quint32, 5> data);

} // namespace qv::platform
