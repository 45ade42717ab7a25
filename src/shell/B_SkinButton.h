#pragma once
// Skinned command buttons: four ready pictures per button (normal, hot, pressed, disabled)
// drawn from the button cells of ButtonFaces with the caption on top, blended over what the
// button shows with a constant opacity that a 15-ms timer raises by 3 a tick, so that the
// button fades from one state to the next. Buttons are clipped to slightly rounded corners.
//
// Qt repaints a button on its own whenever it likes (hover, press, focus); the engine keeps
// the composite it last produced and every paint shows it. Only a paint that the platform
// would send as a full repaint (after attach, resize or an enable change) stops the fade
// and shows the current state at full opacity.
#include <QRegion>

class QEvent;
class QPainter;
class QWidget;

namespace qv {

struct SkinState;

inline constexpr int FadeIntervalMs = 15;

// Attach and detach of one button (part of AttachSkin and DetachSkin).
void AttachButtonSkin(QWidget* button, SkinState& state);
void DetachButtonSkin(QWidget* button, SkinState& state);

// Draws the four state pictures from the skin and the caption; all four carry the focus
// rectangle while the button has the keyboard focus.
void RenderButtonStates(QWidget* button);

// Blends the current state's picture at "ALPHALEVEL" over the composite. With a painter
// (inside a paint event) the composite is drawn there; without one a repaint is asked for.
// A disabled button is put into the disabled state first; a button that keeps its own
// painting is left alone.
void PaintButtonFace(QWidget* button, QPainter* painter);

// Starts the button's fade timer unless it runs: its timer id, or 0 when one already ran.
int StartFadeTimer(QWidget* button);
// Stops it: 1 when it ran, else 0.
int StopFadeTimer(QWidget* button);

// One tick of the fade: blend at "ALPHALEVEL", then raise it by 3; past 255 the timer stops
// and the level starts again at 0.
void FadeStep(QWidget* button);

// The rounded outline of a button of that size: the four corner pixels are cut off.
QRegion RoundedButtonRegion(int width, int height);

// The command-button family's handling of one event; true when the event is consumed.
bool ButtonSkinEvent(QWidget* button, SkinState& state, QEvent* event);

} // namespace qv
