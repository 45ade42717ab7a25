#pragma once
// The layer of topmost windows, as an X11 window manager keeps it.

class QWidget;

namespace qv::platform {

// Asks the window manager to keep `window` (top-level, shown, with
// Qt::WindowStaysOnTopHint) in the layer above the other windows. A window manager
// reads a window's _NET_WM_STATE once, when it takes the window on its mapping; what
// the program writes into that property afterwards is not a request, and a window
// mapped again after it was hidden and minimised (Qt maps it as it leaves the minimised
// state, before it writes the property) may be taken without it. The request goes after
// the mapping on the same connection, so the window manager has taken the window when
// it reads it. Nothing happens on other platforms.
void RequestOnTopLayer(QWidget* window);

} // namespace qv::platform
