#pragma once
// Painting of model nodes; the painter's transform maps document millimetres (y up) to
// the device.
#include "automation/draw/internal/Nodes.h"
#include "automation/draw/internal/TextLayout.h"

#include <QBrush>
#include <QGradient>
#include <QPainterPath>
#include <QPen>
#include <functional>

class QPainter;

namespace qv::draw::render {

// While set (on this thread), pictures are painted through it instead of drawImage: PDF
// output puts placeholders in their place and writes the pictures itself.
using PictureHook = std::function<void(QPainter&, const QRectF& target, const internal::BitmapData&)>;
void SetPictureHook(PictureHook hook);
// While on (on this thread), texts reach PDF devices as text in their fonts, which the
// PDF embeds as subsets, so that its words can be searched and copied; off, and on every
// other device, they are glyph outlines.
void SetTextAsText(bool on);

// A shape and everything inside it (group members, PowerClip contents, symbol
// definitions, table cells).
void paintNode(QPainter& painter, const internal::ShapeNode& node);

// Fills a path; fountains span `box` (document millimetres).
void paintFill(QPainter& painter, const QPainterPath& path, const internal::FillData& fill, const QRectF& box);
void paintFountain(QPainter& painter, const QPainterPath& path, const internal::FountainData& fountain,
                   const QRectF& box);
// Paints a path of thousands of small sub-paths on a raster device tile by tile, `paint`
// called with each tile's sub-paths (those within `marginPx` device pixels of it) under a
// clip to the tile; the picture is that of one paint of the whole path. False, with
// nothing painted, when the path is too small to gain, its sub-paths too large, or the
// device not raster: the caller paints the whole path.
bool paintInBands(QPainter& painter, const QPainterPath& path, double marginPx,
                  const std::function<void(const QPainterPath&)>& paint);
// The colour ramp of a fountain as gradient stops over 0..1 (0 = the start colour), edge
// pad, mid point and steps applied; `pad` false for fountains without ends (conical).
QGradientStops fountainRamp(const internal::FountainData& fountain, bool pad);
// A framed fountain's space to document millimetres over the shape's `box`.
QTransform fountainFrameToDoc(const internal::FountainData& fountain, const QRectF& box);
// The pen of an outline; Qt::NoPen for none.
QPen outlinePen(const internal::OutlineData& outline);
// Dashes and gaps of a dash style in outline widths as Qt takes them for the caps;
// empty for 0 (solid).
QList<qreal> dashPattern(int dashStyle, int lineCaps);

// Runs `paint` so that what it paints reaches the device as one layer at `opacity`
// (0..1): on raster devices through an offscreen picture of the node's area, elsewhere
// (PDF) with every part at that opacity.
void paintAsLayer(QPainter& painter, const internal::ShapeNode& node, double opacity,
                  const std::function<void(QPainter&)>& paint);

} // namespace qv::draw::render
