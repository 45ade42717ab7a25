#pragma once
// Where a top-level window was left, as a settings store keeps it between runs: its client
// area in screen coordinates (not maximised), whether it was maximised, and the frame the
// window manager had put round it. A window is put back by its client area, which X places
// where it is asked to whatever frame the window manager adds; the frame is kept only to
// bring a place inside the screen with its title bar and borders. (A place put back by the
// frame's corner moves the window by the frame, or by Qt's own nudges at the screen's edge,
// at every start.) A desktop without a window manager puts no frame round it: the place keeps
// none then.
#include <QMargins>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

namespace qv::draw {

struct WindowPlace {
    QRect client;
    QMargins frame;
    bool maximized = false;

    // "x|y|width|height|maximised|left|top|right|bottom", pixels.
    QString ToText() const;
    // The place in a stored text: the form ToText writes, or Qt's saveGeometry() in Base64
    // (what the drawing host stored before). nullopt for anything else, "" included.
    static std::optional<WindowPlace> FromText(const QString& text);
    // The place with the frame this desktop puts round the window (platform::FrameRoom):
    // none without a window manager, and room for one where the place was kept without.
    WindowPlace OnThisDesktop() const;
    // The client area moved, and made smaller, no more than needed for the window to lie in
    // `area` frame and all.
    QRect FittedInto(const QRect& area) const;
};

// The place of `window` (top-level) now, given `last`, the place it last had at rest neither
// maximised, full screen nor minimised. In that state now: its client area and the frame
// round it (`last`'s frame while it is not framed yet, none without a window manager). Else
// `last`'s client area and frame, never Qt's normalGeometry(): window managers that resize a
// window before they say it is maximised (xfwm4, fluxbox) leave Qt taking the maximised area
// for the normal one.
WindowPlace PlaceOf(const QWidget& window, const WindowPlace& last);

} // namespace qv::draw
