#pragma once
// The frame a window manager puts round a window under X11: the room kept for it, and its
// buttons. Qt tells the window manager "every function" for a frame that has a title but none
// of the minimise, maximise and close buttons, and window managers then show all three:
// these windows say which they have.
#include <QMargins>

class QWidget;

namespace qv::platform {

// The room a window manager's frame may take around a window (title bar above, borders),
// kept free when a window is first placed: before the window is shown its frame is not
// known, and a window placed by its client area alone would put its title bar off the
// screen.
inline constexpr QMargins FrameAllowance{8, 32, 8, 8};

// The room to keep for a frame on this desktop: FrameAllowance, or none on an X display no
// window manager runs on, where nothing frames a window and room kept for a frame only moves
// it. A window manager is known by the root window's substructure redirection, which only a
// window manager takes (one client at a time); without X11 (offscreen, Wayland)
// FrameAllowance.
QMargins FrameRoom();

// Tells the window manager that `window` (shown, top-level) can be moved and has a title
// and a border, a close box only when `closeBox`, and no minimise or maximise button.
// Nothing happens on other platforms. Call it after every change of the window flags
// (Qt writes its own hints then) — the windows call it when they are shown.
void SetFixedFrame(QWidget* window, bool closeBox);

} // namespace qv::platform
