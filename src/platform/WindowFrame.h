#pragma once
// The buttons of a window's frame under X11. Qt tells the window manager "every
// function" for a frame that has a title but none of the minimise, maximise and close
// buttons, and window managers then show all three: these windows say which they have.
class QWidget;

namespace qv::platform {

// Tells the window manager that `window` (shown, top-level) can be moved and has a title
// and a border, a close box only when `closeBox`, and no minimise or maximise button.
// Nothing happens on other platforms. Call it after every change of the window flags
// (Qt writes its own hints then) — the windows call it when they are shown.
void SetFixedFrame(QWidget* window, bool closeBox);

} // namespace qv::platform
