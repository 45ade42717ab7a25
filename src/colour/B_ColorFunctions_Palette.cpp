// Shapes recoloured from target colours by the rank of their colour or area in their own
// palette.
#include "colour/B_ColorFunctions_Palette.h"

#include "automation/draw/Fill.h"
#include "colour/C_ArtWork.h"
#include "common/B_Math.h"

#include <QStringList>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// The index of the smallest value, the first on ties, at most `last`.
qsizetype smallestIndex(const std::vector<double>& values, qsizetype last) {
    // Every value is scanned and only the result is clamped, so an index beyond the targets falls
    // back to the last one. For example, the smallest value at index 4 with three targets gives 2.
    qsizetype best = 0;
    for (qsizetype i = 1; i < qsizetype(values.size()); ++i)
        if (values[size_t(i)] < values[size_t(best)]) best = i;
    return std::min(best, last);
}

void giveTarget(draw::Color colour, const QStringList& target, bool forceCmyk) {
    // A missing or non-numeric part reads as 0.
    colour.RGBAssign(target.value(0).trimmed().toInt(), target.value(1).trimmed().toInt(),
                     target.value(2).trimmed().toInt());
    if (forceCmyk) colour.ConvertToCMYK();
}

} // namespace

void RecolorShapesFromPalette(const QString& TargetText, const draw::ShapeRange& Shapes, const QString& Mode,
                              bool ForceCMYK) {
    // The mode text must match exactly, case included.
    const bool byColour = Mode == u"ColorGroup"_s, byArea = Mode == u"Area"_s;
    if (!byColour && !byArea) return;
    QList<QStringList> targets;
    // "255,0,0|0,0,255||rest" gives two targets, each a list of three parts.
    for (const QString& t : TargetText.section(u"||"_s, 0, 0).split(u'|')) targets << t.split(u',');
    if (targets.isEmpty()) return;
    const qsizetype lastTarget = targets.size() - 1;

    QList<PaletteColour> palette;
    QList<double> shares;
    // Both modes rank against the palette made from the render of the whole range.
    ExtractPalette(RenderShapeToBmp(Shapes, false), 15, false, palette, shares);
    if (palette.isEmpty()) return;

    if (byColour) {
        for (const draw::Shape& s : Shapes.items()) {
            if (!s.CanHaveFill() || s.Fill().Type() != 1) continue;
            draw::Color fill = s.Fill().UniformColor();
            // The fill is put in RGB so its channels can be measured against each palette colour
            // with GetDistance3D.
            fill.ConvertToRGB();
            const double rgb[3] = {double(fill.RGBRed()), double(fill.RGBGreen()), double(fill.RGBBlue())};
            std::vector<double> distances;
            for (const PaletteColour& p : palette) distances.push_back(GetDistance3D(rgb, p));
            giveTarget(fill, targets[smallestIndex(distances, lastTarget)], ForceCMYK);
        }
        return;
    }
    const double whole = Shapes.SizeWidth() * Shapes.SizeHeight();
    // This also rejects a NaN product, since every comparison with NaN is false.
    if (!(whole > 0)) return;
    for (const draw::Shape& s : Shapes.items()) {
        // The shape's box area as a fraction of the range's. For example, a 20 × 10 shape in a 100
        // × 50 range gives 0.04.
        const double part = s.SizeWidth() * s.SizeHeight() / whole;
        std::vector<double> differences;
        for (double share : shares) differences.push_back(std::fabs(part - share));
        // Unlike colour mode, every shape is recoloured here without its fill being checked.
        giveTarget(s.Fill().UniformColor(), targets[smallestIndex(differences, lastTarget)], ForceCMYK);
    }
}

} // namespace qv
