// The colour replacer's pickers besides the swatches: the colour dialog, the
// eyedroppers, the selection's fill or outline, no colour, copy and exchange.
#include "colour/ColorReplacer.h"

#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "colour/C_ColorReplacer.h"
#include "host/A_CheckAppRun.h"
#include "host/OpenForms.h"
#include "platform/Door.h"

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {
constexpr int kMillimetres = 3;
constexpr int kUniformFill = 1, kFountainFill = 2, kPatternFill = 9;
} // namespace

void ColorReplacer::colourDialog(bool toFind) {
    if (!EnsureReplacerReady()) return;
    if (!slotColour(toFind).UserAssignEx()) return;
    slotIsNone(toFind) = false;
    showSlot(toFind);
}

void ColorReplacer::cmFind_Click() { colourDialog(true); }
void ColorReplacer::cmReplace_Click() { colourDialog(false); }

void ColorReplacer::PickColorWithEyedropper(bool toFind) {
    bool ready = false;
    platform::IgnoreErrors([&] { ready = EnsureReplacerReady(); });
    if (ready) {
        // The user clicks in the document: this window must not stand in the way.
        hide();
        platform::IgnoreErrors([&] { CDRActiveDoc.SetUnit(kMillimetres); });
        // A colour that came back is never of model 0: a picked colour that still is
        // means the click was not made or found nothing to read.
        draw::Color picked;
        bool clicked = false;
        const bool isNone = PickColorByClick(picked, clicked);
        if (clicked && picked.Type() != 0)
            platform::IgnoreErrors([&] {
                slotColour(toFind).CopyAssign(picked);
                slotIsNone(toFind) = isNone;
                showSlot(toFind);
            });
        show();
    }
    platform::IgnoreErrors([&] { SetFormTopMost(this, false); });
}

void ColorReplacer::fEyedropper_Click() { PickColorWithEyedropper(true); }
void ColorReplacer::rEyedropper_Click() { PickColorWithEyedropper(false); }

void ColorReplacer::TakeColorFromSelection(bool toFind, bool outline) {
    if (!EnsureReplacerReady()) return;
    // SelectionInfo counts top-level shapes only; members of a group selected inside it
    // (as select-same leaves them) are in the selection range.
    if (CDRActiveDoc.SelectionInfo().Count == 0 && CDRActiveDoc.SelectionRange().Count() == 0) return;
    const draw::ShapeRange found = CDRActiveDoc.SelectionRange().FindShapes(
        draw::FindArgs{.Recursive = true, .Query = QString::fromUtf16(PickableKindsQuery)});
    draw::Color& colour = slotColour(toFind);
    bool& isNone = slotIsNone(toFind);
    if (found.Count() == 0) {
        // Nothing that carries a colour: white, which is not "no colour".
        colour.CMYKAssign(0, 0, 0, 0);
        isNone = false;
    } else {
        const draw::Shape shape = found.FirstShape();
        if (outline) {
            if (shape.Outline().Type() == 0) {
                setNoColour(toFind);
                return;
            }
            colour.CopyAssign(shape.Outline().Color());
            isNone = false;
        } else {
            const draw::Fill fill = shape.Fill();
            switch (fill.Type()) {
            case kUniformFill: colour.CopyAssign(fill.UniformColor()); break;
            case kFountainFill: colour.CopyAssign(fill.Fountain().StartColor()); break;
            case kPatternFill: colour.CopyAssign(fill.Pattern().BackColor()); break;
            default: setNoColour(toFind); return;
            }
            isNone = false;
        }
    }
    showSlot(toFind);
}

void ColorReplacer::curShapeClick(bool toFind, int Index) {
    switch (Index) {
    case 0: TakeColorFromSelection(toFind, false); break;
    case 1: TakeColorFromSelection(toFind, true); break;
    case 2: setNoColour(toFind); break;
    default: break;
    }
}

void ColorReplacer::fCurShape_Click(int Index) { curShapeClick(true, Index); }
void ColorReplacer::rCurShape_Click(int Index) { curShapeClick(false, Index); }

void ColorReplacer::cmCopyColor_Click() {
    ReplacementColor.CopyAssign(FindColor);
    ReplacementIsNone = FindIsNone;
    ShowReplacementColor();
}

void ColorReplacer::CMSwap_Click() {
    draw::Color work;
    work.CMYKAssign(0, 0, 0, 0);
    if (!FindIsNone) work.CopyAssign(FindColor);
    if (ReplacementIsNone) FindColor.CMYKAssign(0, 0, 0, 0);
    else FindColor.CopyAssign(ReplacementColor);
    if (FindIsNone) ReplacementColor.CMYKAssign(0, 0, 0, 0);
    else ReplacementColor.CopyAssign(work);
    std::swap(FindIsNone, ReplacementIsNone);
    ShowFindColor();
    ShowReplacementColor();
}

} // namespace qv
