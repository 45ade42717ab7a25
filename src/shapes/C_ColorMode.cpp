/*
 * Converts the colours of one shape to a colour model by walking it recursively. convertShape
 * picks a path from the shape's @type, fill type and outline type, and hands each colour to
 * convertColor. It then repeats the walk for PowerClip contents while the clip is in edit mode.
 * convertClipBitmaps rasterises the bitmaps found in a PowerClip and recurses into nested
 * PowerClips. The public wrappers catch std::exception, so the first host failure ends the walk
 * and earlier conversions stay.
 */
#include "shapes/C_ColorMode.h"

#include "automation/draw/Bitmap.h"
#include "automation/draw/Color.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Table.h"

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// A Mode other than the three named ones matches no branch and leaves the colour untouched.
// FountainStop switches the RGB test from the colour's text to its IsRGB model check.
void convertColor(draw::Color Color, const QString& Mode, bool FountainStop = false) {
    if (Mode == u"CMYK") {
        if (!Color.IsCMYK())
            Color.ConvertToCMYK();
    } else if (Mode == u"RGB") {
        // A fountain's stops are tested by their model, other colours by their text, which
        // also keeps an RGB-based spot or registration colour as it is.
        if (FountainStop ? !Color.IsRGB() : !Color.ToString().contains(u"RGB"))
            Color.ConvertToRGB();
    } else if (Mode == u"Gray") {
        if (!Color.IsGray())
            Color.ConvertToGray();
    }
}

// Unknown modes fall through to 4 like "RGB", so a bitmap is still converted when no colour is.
int bitmapTarget(const QString& Mode) {
    if (Mode == u"CMYK")
        return 5;
    if (Mode == u"Gray")
        return 2;
    return 4;
}

// Evaluate answers text, so the PowerClip test is a comparison with "true"; any other answer
// counts as no PowerClip.
bool holdsPowerClip(const draw::Shape& s) { return s.Evaluate(u"!@com.powerclip.IsNull"_s) == u"true"; }

void convertShape(const draw::Shape& Shape, const QString& Mode) {
    const QString type = Shape.Evaluate(u"@type"_s);
    // A table returns here, so only its cells' fills and cell text colours are visited, never the
    // table's own fill or outline.
    if (type == u"plugin:Table") {
        for (const draw::Cell& cell : Shape.Custom().Cells()) {
            convertColor(cell.Fill().UniformColor(), Mode);
            const draw::Shape text = cell.TextShape();
            convertColor(text.Fill().UniformColor(), Mode);
            convertColor(text.Outline().Color(), Mode);
        }
        return;
    }
    if (type == u"bitmap") {
        const draw::Bitmap bitmap = Shape.Bitmap();
        const int target = bitmapTarget(Mode);
        // Comparing modes first avoids re-rasterising a bitmap that is already in the target mode.
        // ResolutionX supplies the single resolution argument.
        if (bitmap.Mode() != target)
            Shape.ConvertToBitmapEx(target, true, bitmap.Transparent(), bitmap.ResolutionX(), 1, true, false, 90);
        return;
    }
    const QString fillType = Shape.Evaluate(u"@fill.type"_s);
    if (fillType == u"uniform") {
        convertColor(Shape.Fill().UniformColor(), Mode);
    } else if (fillType == u"fountain") {
        const draw::FountainFill fountain = Shape.Fill().Fountain();
        convertColor(fountain.StartColor(), Mode, true);
        const draw::FountainColors stops = fountain.Colors();
        // The stop collection is indexed from 1 to Count inclusive. The start and end colours are
        // converted separately around it.
        for (int i = 1; i <= stops.Count(); ++i)
            convertColor(stops.Item(i).Color(), Mode, true);
        convertColor(fountain.EndColor(), Mode, true);
    } else if (fillType == u"pattern") {
        const draw::PatternFill pattern = Shape.Fill().Pattern();
        convertColor(pattern.FrontColor(), Mode);
        convertColor(pattern.BackColor(), Mode);
    }
    const QString outlineType = Shape.Evaluate(u"@outline.type"_s);
    // Outline types other than these three, such as none, leave the outline colour alone.
    if (outlineType == u"solid" || outlineType == u"dot-dash" || outlineType == u"enhanced")
        convertColor(Shape.Outline().Color(), Mode);
    if (holdsPowerClip(Shape)) {
        draw::PowerClip clip = Shape.PowerClip();
        const draw::ShapeRange contents = clip.Shapes().All();
        // An empty PowerClip returns before edit mode is entered, so there is nothing to leave.
        if (contents.Count() == 0)
            return;
        // Contents are changed only inside edit mode. The catch-all leaves edit mode before
        // rethrowing, so a failing child does not leave the clip open; the wrapper then swallows
        // the error.
        clip.EnterEditMode();
        try {
            for (const draw::Shape& s : contents.items())
                convertShape(s, Mode);
        } catch (...) {
            clip.LeaveEditMode();
            throw;
        }
        clip.LeaveEditMode();
    }
}

void convertClipBitmaps(const draw::Shape& Shape, int ImageType, bool Dithered, bool Transparent, int Resolution,
                        int AntiAliasing, bool UseColorProfile, bool AlwaysOverprintBlack, int OverprintBlackLimit) {
    if (!holdsPowerClip(Shape))
        return;
    draw::PowerClip clip = Shape.PowerClip();
    // Only the bitmaps this query finds among the clip's shapes are converted here.
    const draw::ShapeRange bitmaps = clip.Shapes().FindShapes(QString(), 0, false, u"@type='bitmap'"_s);
    if (bitmaps.Count() > 0) {
        clip.EnterEditMode();
        try {
            for (const draw::Shape& b : bitmaps.items())
                b.ConvertToBitmapEx(ImageType, Dithered, Transparent, Resolution, AntiAliasing, UseColorProfile,
                                    AlwaysOverprintBlack, OverprintBlackLimit);
        } catch (...) {
            clip.LeaveEditMode();
            throw;
        }
        clip.LeaveEditMode();
    }
    // Nested PowerClips are handled after this clip's edit mode is left. Each recursive call
    // enters its own clip's edit mode.
    const draw::ShapeRange nested = clip.Shapes().FindShapes(QString(), 0, false, u"!@com.powerclip.IsNull"_s);
    for (const draw::Shape& s : nested.items())
        convertClipBitmaps(s, ImageType, Dithered, Transparent, Resolution, AntiAliasing, UseColorProfile,
                           AlwaysOverprintBlack, OverprintBlackLimit);
}

} // namespace

// Only std::exception is caught; any other exception type passes to the caller.
void ConvertShapeColorMode(const draw::Shape& Shape, const QString& Mode) {
    try {
        convertShape(Shape, Mode);
    } catch (const std::exception&) {
        // The first refusal ends the conversion; what was converted stays.
    }
}

void ConvertPowerClipBitmaps(const draw::Shape& Shape, int ImageType, bool Dithered, bool Transparent,
                             int Resolution, int AntiAliasing, bool UseColorProfile, bool AlwaysOverprintBlack,
                             int OverprintBlackLimit) {
    try {
        convertClipBitmaps(Shape, ImageType, Dithered, Transparent, Resolution, AntiAliasing, UseColorProfile,
                           AlwaysOverprintBlack, OverprintBlackLimit);
    } catch (const std::exception&) {
        // As above: quiet at the first refusal.
    }
}

} // namespace qv
