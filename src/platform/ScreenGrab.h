#pragma once
// The picture of the screen under the cursor, for the capture overlay. X11 lets a client
// read the root window; Wayland compositors do not, so there the service answers that it
// cannot and the overlay says so instead of opening.
#include <QImage>
#include <QRect>
#include <functional>

namespace qv::platform {

struct ScreenGrab {
    QImage Picture;  // device pixels, device pixel ratio set to the screen's
    QRect Geometry;  // the screen's geometry in the desktop's logical coordinates
};

// The screen under the cursor (else the primary screen) through QScreen::grabWindow(0)
// on the xcb platform. False on any other platform, or when the grab gives no picture.
bool GrabScreenUnderCursor(ScreenGrab& Result);

// Tests inject the frozen picture: while a hook is set, it answers instead of the screen.
void SetScreenGrabHook(std::function<bool(ScreenGrab&)> hook);

} // namespace qv::platform
