#pragma once
// Palette extraction: the selection rendered to a small BMP, its pixels clustered by
// k-means in RGB, the clusters' colours with the share of the picture each covers,
// largest first; and the palette drawn as a proportional mosaic. docs/palette-extraction.md
// holds the decisions.
#include "automation/draw/ShapeRange.h"
#include "common/B_Math.h"

#include <QImage>
#include <QList>
#include <QString>

#include <array>

namespace qv {

// Red, green, blue as reals 0..255 (a cluster's mean, not rounded).
using PaletteColour = std::array<double, 3>;

// The shapes rendered to "<program folder>/ArtWork/<StaticID>.bmp", a 24-bit BMP 50 pixels
// wide and round(50 × h / w) high (halves to even), 80 dpi, without anti-aliasing; with
// Grey its pixels are grey (stored as RGB). A duplicate is drawn and deleted inside the
// command group "转换位图"; the user's shapes stay as they were and the selection ends
// empty. REQUIRES: CheckAppRun(true). Host failures reach the caller.
QString RenderShapeToBmp(const draw::ShapeRange& Shapes, bool Grey);
QString RenderShapeToBmp(const draw::Shape& Shape, bool Grey);

// The palette of the BMP in K clusters or fewer: seeds grey (v, v, v) with
// v = 225 × (i + 1) / (K + 1), or the hues i × 359 / K at full saturation and brightness;
// exactly 20 rounds of nearest centre (ties to the lowest index) and mean; the clusters
// holding pixels by count, largest first (equal counts keep seed order); share = count /
// pixels. K < 1 leaves the outputs as they were; a file that is not a 24-bit bitmap says
// "仅支持24位位图!" and leaves them too.
void ExtractPalette(const QString& BmpPath, qint32 K, bool Grey, QList<PaletteColour>& Colours, QList<double>& Shares);

// The palette as a square mosaic of side Side pixels on white: entry i cuts a strip off the
// top (i even) or the left (i odd) of what is still free, sized by its share of what is
// still free; the last entry takes the rest.
QImage DrawPaletteBars(int Side, const QList<PaletteColour>& Colours, const QList<double>& Shares);

// The same mosaic as rectangles on the active layer, in a box of Box's size lying 1.05 ×
// its width to its right: when the box is taller than wide even entries cut across the top
// and odd ones down the left, otherwise the other way round; RGB fills, white outlines.
// Answers the new rectangles in order.
draw::ShapeRange BuildPaletteArt(const DoubleRect& Box, const QList<PaletteColour>& Colours,
                                 const QList<double>& Shares);

// No command uses these two. N strips across the active page, bottom to top, of random
// relative heights 0.2 .. 0.9 scaled to fill the page.
draw::ShapeRange BuildRandomStrips(qint32 N);
// The shapes in reading order, each given one of the colours at random (every weight
// counted as 1): as outline colour in OutlineMode, else as fill (white when it lies within
// 4, summed over the channels, of the colour before it, the first compared with white)
// with the outline removed. The range is emptied.
void RecolorShapesRandomly(draw::ShapeRange& Shapes, const QList<PaletteColour>& Colours, QList<double> Weights,
                           bool OutlineMode);

} // namespace qv
