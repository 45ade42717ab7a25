#pragma once
// The boundary routines of the boundary window ("巡边"): a closed boundary line at a
// distance around each object, made from the drawing host's boundary command, bitmap
// tracing, welds and one-step contours. Lengths in millimetres (the command runs with the
// document unit set to millimetres).
//
// Codes: direction 1 outwards, 0 inwards, 2 none (the boundary lies on the edge); corner
// 0 bevel, 2 round, 4 mitre. Every routine answers a null shape when it made no boundary.
// Host failures inside BoundaryOfRange, TraceBitmapOutline, BoundaryOfVectors and
// OffsetBoundary pass to the caller and end the routine; what was made so far stays.
#include "automation/draw/ShapeRange.h"

#include <QString>

namespace qv {

// Settings the routines read from the window beyond their arguments.
struct BoundingSettings {
    bool Manual = false;      // "人工控制描摹结果": the trace dialog for every bitmap
    int Detail = 50;          // "细节："
    int CornerSmooth = 10;    // "角平滑："
    int Smooth = 20;          // "删节点：": node smoothing of traced outlines
    bool PutinPowerClip = false; // "原图置入裁剪框"
};

// The query texts the routines give the host.
inline constexpr char16_t kBoundingSkipQuery[] = u"@type='guideline' or @type='connector' or  @type='dimension'";
inline constexpr char16_t kBoundingEffectQuery[] =
    u"@type='contour' or @type='extrude' or @type='Blend' or @type='dropshadow'";
inline constexpr char16_t kBoundingVectorQuery[] =
    u"@type='curve' or @type='text:artistic' or @type='text:paragraph' or @type='Ellipse' or @type='Rectangle' or "
    u"@type='Polygon' or @type='PerfectShape' or @type='plugin:Table'";
inline constexpr char16_t kBoundingOpenQuery[] = u"@type='curve' and @com.curve.closed= false";
inline constexpr char16_t kBoundingClosedQuery[] = u"@type='curve' and @com.curve.closed= true";
// "@com.outline.width>00.2": outlines wider than the limit, and the rest.
QString WiderOutlineQuery(double Limit);
QString ThinOutlineQuery(double Limit);

// The end cap of a contour for its corner type: 0 → 0, 2 → 1, 4 → 2.
int BoundingEndCapType(int Corner);

// Waits while the Alt key is held, looking at it every 50 ms; meanwhile windows repaint
// and timers run, but no user input is delivered (no command can start).
void WaitWhileAltHeld();

// The host's boundary command on the shape or range (selected first); null when it fails.
draw::Shape CreateBoundaryForShape(const draw::Shape& Shape);
draw::Shape CreateBoundaryForShapeRange(const draw::ShapeRange& Range);

// Boundaries for every object of Range (emptied on the way). Top level (Nested false):
// one boundary per object, the objects themselves left in place (put into their
// boundaries with PutinPowerClip); answers the last boundary. Nested: the members of one
// group or symbol, consumed, give one welded boundary.
draw::Shape BoundaryOfRange(draw::ShapeRange& Range, double Offset, qint32 Direction, qint32 Corner, bool MoreDetail,
                            bool CheckGroup, double Limit, bool Nested, bool IgnoreOutline,
                            const BoundingSettings& Settings);
draw::Shape TraceBitmapOutline(const draw::Shape& Bitmap, double Offset, qint32 Direction, qint32 Corner,
                               bool MoreDetail, bool Manual, const BoundingSettings& Settings);
// Consumes Range: every shape of it and everything made on the way but the result is
// deleted.
draw::Shape BoundaryOfVectors(draw::ShapeRange& Range, double Offset, qint32 Direction, qint32 Corner,
                              bool MoreDetail, double Limit, bool IgnoreOutline);
// A new curve at the distance from the shape (which stays), outlined in CMYK 0,0,0,100.
draw::Shape OffsetBoundary(const draw::Shape& Shape, double Offset, qint32 Direction, qint32 Corner);
// The union of the range's shapes as one new curve with the last shape's fill and
// outline; the inputs are deleted. A range of one gives that shape; an empty one null.
// The shapes are welded in pairs, level by level (a balanced tree), which unites the
// same outlines as welding the first with each other in turn.
draw::Shape WeldShapes(const draw::ShapeRange& Range);

} // namespace qv
