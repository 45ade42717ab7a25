// The cut-out editor's keys on the preview: the key table per tool state, and the key
// releases of Space, Shift and Alt.
#include "images/Knockout.h"

#include "images/KnockoutPreviewBox.h"

#include <QRadioButton>
#include <QSlider>

namespace qv {

namespace {

// The modifiers the key table names; the keypad flag is none of them.
constexpr Qt::KeyboardModifiers kNamedModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// True when the modifiers held are exactly `named`. A modifier key's own press or
// release may or may not carry its own flag (X servers differ): for that key both count.
bool Exactly(Qt::KeyboardModifiers held, Qt::KeyboardModifiers named, int key) {
    // Only Shift, Control, Alt and Meta are compared. Every other flag is masked off, so a keypad
    // arrow held with nothing else still counts as NoModifier.
    held &= kNamedModifiers;
    // For a modifier key's own event, its flag is cleared from both sides. Shift pressed with held
    // = Shift and named = Shift gives 0 == 0, and held = 0 gives the same, so both reports match.
    switch (key) {
    case Qt::Key_Shift:
        held &= ~Qt::ShiftModifier;
        named &= ~Qt::ShiftModifier;
        break;
    case Qt::Key_Control:
        held &= ~Qt::ControlModifier;
        named &= ~Qt::ControlModifier;
        break;
    case Qt::Key_Alt:
        held &= ~Qt::AltModifier;
        named &= ~Qt::AltModifier;
        break;
    default:
        break;
    }
    // The other named flags must still agree. Shift pressed while Control is held, checked against
    // ShiftModifier, leaves Control on the held side only, so the result is false.
    return held == named;
}

} // namespace

// Steps down by s while the result stays at least s. Below that it steps by one, and it never goes
// under 1. With s = 10, 35 gives 25, 15 gives 14, and 1 or 0 gives 1.
qint32 Knockout::DecreasedValue(qint32 v, qint32 s) {
    if (v - s < s)
        return v < 2 ? 1 : v - 1;
    return v - s;
}

// Caps at Maximum: 95 with step 10 and maximum 100 gives 100, not 105.
qint32 Knockout::IncreasedValue(qint32 v, qint32 s, qint32 Maximum) {
    return std::min(v + s, Maximum);
}

// Picks the slider that the arrows and the minus, plus and equals keys step. In state 7 it is the
// eraser's feather or the magic eraser's tolerance; in state 9 it is the stamp's feather.
// Otherwise it is null, and those keys do nothing.
QSlider* Knockout::SteppedSlider() const {
    if (m.ToolState == 7 && CalcState_Eraser->isChecked())
        return EraserFeather;
    if (m.ToolState == 7 && CalcState_MagicEraser->isChecked())
        return EraserTolerance;
    if (m.ToolState == 9 && CalcState_Stamp->isChecked())
        return StampFeather;
    return nullptr;
}

// Alt and Shift are handled before the plain-key table, because their own presses may carry their
// own flag; Exactly is given the key so it can ignore that flag.
void Knockout::ImagePreview_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift) {
    if (KeyCode == Qt::Key_Alt) {
        if (Exactly(Shift, Qt::AltModifier, KeyCode)) {
            if (m.ToolState == 2) {
                OutlineAltDown();
            } else if (m.ToolState == 9) {
                // In state 9 Alt clears the stamp overlay, redraws, and shows PenCircle with
                // StampSetSource set; the Alt release in ImagePreview_KeyUp hides the circle
                // again.
                if (m.GraphicsStamp)
                    m.GraphicsStamp->Clear();
                RedrawPreview();
                m.StampSetSource = true;
                PenCircle->show();
            }
        }
    } else if (KeyCode == Qt::Key_Shift) {
        // Straight-line mode starts under the same condition that the Shift release checks, so the
        // line shown here is the one the release hides.
        if (Exactly(Shift, Qt::ShiftModifier, KeyCode) && m.ToolState == 7 &&
            (CalcState_Eraser->isChecked() || CalcState_Restore->isChecked())) {
            m.StraightLine = true;
            CalcLine->show();
        }
    } else if (Exactly(Shift, Qt::NoModifier, KeyCode)) {
        switch (KeyCode) {
        case Qt::Key_Escape:
            if (m.ToolState == 2)
                OutlineCancel();
            else if (m.ToolState == 5 || m.ToolState == 6)
                PickingCancel();
            break;
        case Qt::Key_Space:
            // The key's repeat comes here too: a held Space enters the hand again after a
            // release of the mouse left it.
            if (m.ToolState != 3) {
                // PrevToolState is saved only when entering state 3. A repeat while already in 3
                // therefore cannot overwrite it with 3, and the Space release restores the tool
                // that was active before.
                m.PrevToolState = m.ToolState;
                m.ToolState = 3;
                ToolStateControl();
            }
            break;
        case Qt::Key_Left:
        case Qt::Key_Down:
        case Qt::Key_Minus:
            if (QSlider* slider = SteppedSlider())
                slider->setValue(DecreasedValue(slider->value(), m.ValueStep));
            break;
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Plus:
        // Equals is taken with Plus so that the key shared by both signs works without Shift,
        // which would fail the NoModifier test.
        case Qt::Key_Equal:
            if (QSlider* slider = SteppedSlider())
                slider->setValue(IncreasedValue(slider->value(), m.ValueStep, slider->maximum()));
            break;
        case Qt::Key_A:
            ChooseOption(KnockoutOption::MaskKeep);
            break;
        case Qt::Key_D:
            ChooseOption(KnockoutOption::MaskDelt);
            break;
        case Qt::Key_E:
            ChooseOption(KnockoutOption::Eraser);
            break;
        case Qt::Key_F:
            ChooseOption(KnockoutOption::Stamp);
            break;
        case Qt::Key_M:
            ChooseOption(KnockoutOption::MaskCalc);
            break;
        case Qt::Key_R:
            ChooseOption(KnockoutOption::Restore);
            break;
        case Qt::Key_T:
            ChooseOption(KnockoutOption::ColorDif);
            break;
        case Qt::Key_W:
            ChooseOption(KnockoutOption::MagicEraser);
            break;
        case Qt::Key_C:
            PickChainKey();
            break;
        case Qt::Key_F2:
            ScaleRectCLK_Click();
            break;
        case Qt::Key_F3:
            ScaleSmallPreview();
            break;
        case Qt::Key_F4:
            ScaleFitPreview();
            break;
        case Qt::Key_BracketLeft:
            // The brackets step the pen width by m.PenStep, set when a row opens; the arrows step
            // the chosen slider by m.ValueStep.
            PenWidthSlider->setValue(DecreasedValue(PenWidthSlider->value(), m.PenStep));
            break;
        case Qt::Key_BracketRight:
            PenWidthSlider->setValue(IncreasedValue(PenWidthSlider->value(), m.PenStep, PenWidthSlider->maximum()));
            break;
        default:
            break;
        }
    } else if (Exactly(Shift, Qt::ControlModifier, KeyCode)) {
        switch (KeyCode) {
        case Qt::Key_0:
            ScaleFitPreview();
            break;
        case Qt::Key_S:
            CommandCreatRstBMP_Click();
            break;
        case Qt::Key_Z:
            // Ctrl+Z undoes an outline step in state 2 and a pixel edit in states 7 and 9; any
            // other state ignores it.
            if (m.ToolState == 2)
                OutlineUndo();
            else if (m.ToolState == 7 || m.ToolState == 9)
                PixelUndo();
            break;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            ScaleLargePreview();
            break;
        case Qt::Key_Minus:
            ScaleSmallPreview();
            break;
        default:
            break;
        }
    }
    // Every key press, handled or not, repaints the preview and takes focus back to it.
    ImagePreview->update();
    FocusPreview();
}

void Knockout::ImagePreview_KeyUp(int KeyCode, Qt::KeyboardModifiers Shift) {
    // Releases ignore the modifiers, so letting go of Space, Shift or Alt ends its mode whatever
    // else is still held.
    Q_UNUSED(Shift);
    switch (KeyCode) {
    case Qt::Key_Space:
        // Space restores the saved state only if the hand is still active; if something else has
        // already left state 3, the release changes nothing.
        if (m.ToolState == 3) {
            m.ToolState = m.PrevToolState;
            ToolStateControl();
        }
        break;
    case Qt::Key_Shift:
        if (m.ToolState == 7 && (CalcState_Eraser->isChecked() || CalcState_Restore->isChecked())) {
            m.StraightLine = false;
            CalcLine->hide();
        }
        break;
    case Qt::Key_Alt:
        if (m.ToolState == 9) {
            // While the mouse is down, StampSetSource stays set and only the circle hides.
            if (!m.MouseIsDown)
                m.StampSetSource = false;
            PenCircle->hide();
        }
        break;
    default:
        break;
    }
    FocusPreview();
}

} // namespace qv
