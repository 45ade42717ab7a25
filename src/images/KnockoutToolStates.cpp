#include "images/KnockoutToolStates.h"

namespace qv {

namespace {

// The tools panel in front of the other two.
void ToolsPanel(KnockoutStateLook& look) {
    look.FrameKnockout = true;
    look.FrameCropPic = false;
    look.FrameFile = false;
}

void CalcPanels(KnockoutStateLook& look, bool alpha, bool mask) {
    look.FrameAlphaCalc = alpha;
    look.FrameMaskCalc = mask;
}

} // namespace

bool IsBrushOption(KnockoutOption option) {
    switch (option) {
    case KnockoutOption::Restore:
    case KnockoutOption::Eraser:
    case KnockoutOption::Stamp:
    case KnockoutOption::MagicEraser:
    case KnockoutOption::ColorDif:
    case KnockoutOption::MaskCalc:
        return true;
    default:
        return false;
    }
}

KnockoutStateLook LookOfToolState(qint32 ToolState, KnockoutOption chosen) {
    KnockoutStateLook look;
    look.FocusPreview = ToolState >= 2 && ToolState <= 10;
    // Only the saved state drags the result out: a drag in any other state is a stroke,
    // a pan or a box, never a file.
    if (ToolState >= 1 && ToolState <= 11)
        look.OleDrag = ToolState == 10;
    switch (ToolState) {
    case 0:
        // No state entered yet (the "工具" tab before any picture): the tools panel.
        ToolsPanel(look);
        break;
    case 1:
        look.Pointer = KnockoutPointer::Arrow;
        look.ShowMask = false;
        look.KORst = true;
        look.PenCircle = false;
        ToolsPanel(look);
        look.FrameAlphaCalc = false;
        look.ClearBrushOptions = true;
        break;
    case 2:
        look.ShowMask = true;
        look.Pointer = KnockoutPointer::Arrow;
        ToolsPanel(look);
        CalcPanels(look, false, false);
        break;
    case 3:
        look.Pointer = KnockoutPointer::Hand;
        break;
    case 4:
        look.Pointer = KnockoutPointer::ZoomBox;
        break;
    case 5:
        look.ShowMask = false;
        look.PenCircle = false;
        ToolsPanel(look);
        // The two calc panels share one place: the picking panel alone shows.
        CalcPanels(look, true, false);
        look.Pointer = KnockoutPointer::Pick;
        break;
    case 6:
        look.ShowMask = false;
        look.PenCircle = false;
        ToolsPanel(look);
        CalcPanels(look, false, true);
        look.Pointer = KnockoutPointer::Pick;
        break;
    case 7:
        // The brushes sit on the tools panel; coming back from the file list ("工具")
        // brings it to the front.
        ToolsPanel(look);
        look.ShowMask = false;
        look.KORst = true;
        switch (chosen) {
        case KnockoutOption::MagicEraser:
            look.PenCircle = true;
            look.Pointer = KnockoutPointer::Cross;
            CalcPanels(look, false, false);
            break;
        case KnockoutOption::Restore:
        case KnockoutOption::Eraser:
            look.PenCircle = true;
            look.Pointer = KnockoutPointer::Arrow;
            CalcPanels(look, false, false);
            break;
        case KnockoutOption::ColorDif:
            look.PenCircle = true;
            look.Pointer = KnockoutPointer::Arrow;
            CalcPanels(look, true, false);
            break;
        case KnockoutOption::MaskCalc:
            look.PenCircle = true;
            look.Pointer = KnockoutPointer::Arrow;
            CalcPanels(look, false, true);
            break;
        default:
            break;
        }
        break;
    case 8:
        look.ShowMask = false;
        look.KORst = false;
        look.PenCircle = false;
        look.FrameKnockout = false;
        look.FrameCropPic = true;
        look.FrameFile = false;
        look.Pointer = KnockoutPointer::Arrow;
        break;
    case 9:
    case 10:
        look.ShowMask = false;
        look.KORst = true;
        look.PenCircle = false;
        look.Pointer = ToolState == 9 ? KnockoutPointer::Cross : KnockoutPointer::Arrow;
        ToolsPanel(look);
        CalcPanels(look, false, false);
        break;
    case 11:
        look.FrameFile = true;
        look.FrameKnockout = false;
        look.FrameCropPic = false;
        look.FrameMaskCalc = false;
        break;
    default:
        break;
    }
    return look;
}

} // namespace qv
