#pragma once
// Skinned combo boxes, check boxes and option buttons: the controls keep drawing
// themselves, and the skin draws its drop-down button, frame and glyph boxes over them,
// following the pointer (normal, hot, pressed).
//
// Each control keeps the state last drawn ("OLDSTATE"); the Paint functions record a new
// state and ask for a repaint, and every paint of the control draws the recorded state,
// because Qt repaints these controls by itself at each hover and press change.
class QEvent;
class QPainter;
class QWidget;

namespace qv {

struct SkinState;

// The drop-down button of a combo box. While the list is dropped down the state becomes
// pressed, also in the caller's variable. Nothing happens when the state equals the one
// recorded and `force` is false; otherwise the state is recorded and drawn: onto `painter`
// when one is given (inside a paint event), else by asking for a repaint.
void PaintComboButton(QWidget* combo, QPainter* painter, int& state, bool force);

// Record a check box's or option button's glyph state: 1 when it changed (or was forced)
// and a repaint was asked for, 0 when unchanged.
int PaintCheckBox(QWidget* checkBox, int state, bool force);
int PaintOptionButton(QWidget* optionButton, int state, bool force);

// The glyph of the recorded state over the control's own picture.
void DrawCheckBoxGlyph(QWidget* checkBox, QPainter& painter);
void DrawOptionButtonGlyph(QWidget* optionButton, QPainter& painter);

// Whether the combo box's list is dropped down.
bool IsComboDroppedDown(const QWidget* combo);

// The families' handling of one event; true when the event is consumed.
bool ComboSkinEvent(QWidget* combo, SkinState& state, QEvent* event);
bool CheckOptionSkinEvent(QWidget* control, SkinState& state, QEvent* event);

} // namespace qv
