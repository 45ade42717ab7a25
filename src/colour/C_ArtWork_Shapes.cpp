// Palette extraction's shapes: the mosaic as rectangles, random strips and random colours.
#include "colour/C_ArtWork.h"

#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Page.h"
#include "common/B_ArrayFunctions.h"
#include "common/B_SortShapeRange.h"
#include "common/Rnd.h"
#include "host/A_CheckAppRun.h"

#include <cmath>
#include <cstdlib>

namespace qv {

namespace {

// Rounds to the nearest integer, then clamps to 0..255, as the mosaic does.
int channel(double v) { return std::clamp(int(std::nearbyint(v)), 0, 255); }

draw::Color rgbOf(const PaletteColour& c) {
    draw::Color out;
    out.RGBAssign(channel(c[0]), channel(c[1]), channel(c[2]));
    return out;
}

} // namespace

draw::ShapeRange BuildPaletteArt(const DoubleRect& Box, const QList<PaletteColour>& Colours,
                                 const QList<double>& Shares) {
    // Document y runs upward, so the height is Top minus Bottom.
    const double w = Box.Right - Box.Left, h = Box.Top - Box.Bottom;
    // The target box keeps Box's size and is shifted right by 1.05 × its width, leaving a gap of
    // 0.05 × width beside the source.
    double left = Box.Left + 1.05 * w, right = Box.Right + 1.05 * w, top = Box.Top, bottom = Box.Bottom;
    const bool tall = h > w;
    const draw::Layer layer = CDRActiveDoc.ActiveLayer();
    draw::ShapeRange made;
    double rest = 1;
    const qsizetype m = std::min(Colours.size(), Shares.size());
    for (qsizetype i = 0; i < m; ++i) {
        double l = left, t = top, r = right, b = bottom;
        // As in DrawPaletteBars, each share is taken of what is still free, and the last entry
        // gets the whole remaining box.
        if (i < m - 1 && rest > 0) {
            const double part = Shares[i] / rest;
            // A tall box cuts even entries across the top and odd ones down the left. A wide box
            // does the reverse, so its first strip is on the left.
            if ((i % 2 == 0) == tall) {
                b = top - (top - bottom) * part; // across the top, downwards
                top = b;
            } else {
                r = left + (right - left) * part; // down the left side
                left = r;
            }
        }
        const draw::Shape s = layer.CreateRectangle(l, t, r, b);
        s.Fill().ApplyUniformFill(rgbOf(Colours[i]));
        s.Outline().Color().RGBAssign(255, 255, 255);
        made.Add(s);
        rest -= Shares[i];
    }
    return made;
}

draw::ShapeRange BuildRandomStrips(qint32 N) {
    const draw::Page page = CDRActiveDoc.ActivePage();
    const draw::Layer layer = CDRActiveDoc.ActiveLayer();
    std::vector<double> heights;
    double total = 0;
    for (qint32 i = 0; i < N; ++i) {
        // floor(8 × Rnd()) / 10 adds 0.0 to 0.7 in tenths when Rnd answers below 1.
        heights.push_back(0.2 + std::floor(8 * Rnd()) / 10);
        total += heights.back();
    }
    draw::ShapeRange made;
    double y = page.BottomY();
    const double pageHeight = page.SizeHeight();
    for (double part : heights) {
        // Each height is scaled by the page height over the total, so the strips together fill the
        // page exactly. An N of 0 or less makes none.
        const double h = part / total * pageHeight;
        made.Add(layer.CreateRectangle(page.LeftX(), y + h, page.RightX(), y));
        y += h;
    }
    return made;
}

void RecolorShapesRandomly(draw::ShapeRange& Shapes, const QList<PaletteColour>& Colours, QList<double> Weights,
                           bool OutlineMode) {
    // Every colour equally likely, whatever the weights said.
    Weights.fill(1.0);
    // Starting from white means a first pick within 4 of white is painted white.
    std::array<int, 3> previous{255, 255, 255};
    while (Shapes.Count() > 0) {
        draw::Shape s = GetFirstShapeInOrder(Shapes, 1, 0);
        if (s.IsNull()) s = Shapes.Item(1);
        // Each pass removes one shape, so the loop ends once the range is empty.
        Shapes.Remove(Shapes.IndexOf(s));
        const qint16 at = GetWeightedIndex(Rnd(), Weights);
        const PaletteColour& c = Colours[at];
        const std::array<int, 3> chosen{channel(c[0]), channel(c[1]), channel(c[2])};
        if (OutlineMode) {
            s.Outline().Color().RGBAssign(chosen[0], chosen[1], chosen[2]);
        } else {
            // Example: after white, a pick of (253, 254, 255) is 2 + 1 + 0 = 3 apart, so the shape
            // is filled white.
            const int apart = std::abs(chosen[0] - previous[0]) + std::abs(chosen[1] - previous[1]) +
                              std::abs(chosen[2] - previous[2]);
            draw::Color fill;
            if (apart <= 4) fill.RGBAssign(255, 255, 255);
            else fill.RGBAssign(chosen[0], chosen[1], chosen[2]);
            s.Fill().ApplyUniformFill(fill);
            s.Outline().SetNoOutline();
        }
        // The next comparison uses the colour picked, even when this shape was filled white
        // instead.
        previous = chosen;
    }
}

} // namespace qv
