#pragma once
// Areas as polygons on an integer grid, for the geometry members that build new outlines
// (boundary, contour, weld, outline to object, tracing): curves are flattened to a chord
// tolerance, united, cut and offset by the polygon engine (Clipper), and the result
// becomes a curve again, its curved runs fitted with Béziers.
//
// Units: millimetres, y up, in document space. An "area" is a set of closed rings as the
// engine normalises them: outer rings counter-clockwise, holes clockwise, no
// self-crossings, filled by the non-zero rule.
#include "automation/draw/internal/ShapeData.h"

#include <QPainterPath>
#include <QPointF>
#include <polyclipping/clipper.hpp>
#include <vector>

namespace qv::draw::internal {

using Area = ClipperLib::Paths;

// Grid units a millimetre (0.1 µm): documents of a hundred metres still stay inside the
// engine's fast 32-bit range of coordinates.
inline constexpr double kGridPerMm = 1e4;
// Largest distance between a flattened Bézier and its chords (mm).
inline constexpr double kFlatness = 0.01;
// Nodes of closed rings nearer than this to their neighbours' chord are dropped before the
// polygon engine sees them (mm).
inline constexpr double kThinning = kFlatness / 2;

struct FlatPath {
    std::vector<QPointF> points;
    bool closed = false;
};

// Every sub-path of the painter path as a polyline; a sub-path ending on its start is
// closed (the closing point dropped). Béziers split until their chords lie within the
// tolerance.
std::vector<FlatPath> flattenPath(const QPainterPath& path, double tolerance = kFlatness);

// The distance from p to the segment a–b.
double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b);

ClipperLib::Path toGrid(const std::vector<QPointF>& points);
std::vector<QPointF> fromGrid(const ClipperLib::Path& ring);

// The area the closed sub-paths of the path enclose, by its own fill rule; open sub-paths
// are left out.
Area areaOfPath(const QPainterPath& path);
// The area of closed rings by the given rule (non-zero when nonZero, else even-odd).
Area areaOfRings(const Area& rings, bool nonZero);

// Union and differences of areas.
Area unite(const Area& a, const Area& b);
Area uniteAll(const std::vector<Area>& areas);
// The union of two areas with the rings whose box meets no box of the other area's rings
// left as they are: only the rings near the other area go through the engine, so that a
// weld of two neighbouring halves of a large field reads their seam, not every hole in
// them.
// The rings left as they are come first in the result, each told in `kept` by its area
// (0 a, 1 b) and its index there.
struct KeptRing {
    int area;
    size_t ring;
};
Area uniteApart(Area a, Area b, std::vector<KeptRing>* kept = nullptr);
Area subtract(const Area& a, const Area& b);
// The outer rings of the area only: holes and everything inside them left out.
Area outerRings(const Area& area);
double areaSize(const Area& area); // mm²

// The area a pen of that width covers along the path: lineJoin 0 mitre (limit 4 widths,
// sharper corners bevelled), 1 round, 2 bevel; lineCaps 0 butt, 1 round, 2 square on open
// sub-paths. Widths of 0 or below cover nothing.
Area strokeArea(const QPainterPath& path, double width, int lineJoin, int lineCaps, double miterLimit = 4);

// Corner types of a contour.
enum ContourCorner : int { CornerBevel = 0, CornerRound = 2, CornerMitre = 4 };

// The area grown (delta > 0) or shrunk (delta < 0) by |delta| mm: the edge of a pen of
// twice |delta| drawn along the area's rings, taken outside or inside. Corners by
// ContourCorner; a mitre longer than the limit angle allows (degrees: corners sharper than
// it) is bevelled.
Area offsetArea(const Area& area, double delta, int corner, double miterLimitDegrees);
// Open polylines widened to both sides by delta, with their ends by endCap (0 butt,
// 1 round, 2 square) and their corners by ContourCorner.
Area widenOpenPaths(const std::vector<FlatPath>& open, double delta, int corner, int endCap,
                    double miterLimitDegrees);

// A curve of closed sub-paths, one per ring, filled by the non-zero rule: the rings'
// curved runs fitted with Béziers again, their straight edges lines (CurveFitting.h).
CurveData curveOfArea(const Area& area);

// Nodes that lie within tolerance of the chord of the nodes kept around them dropped:
// Douglas–Peucker on consecutive pieces of at most a few hundred nodes, so that the work
// stays linear in the nodes. Polylines drawn finer than the flatness (a curve of many
// short lines) thin out; a flattened Bézier keeps its nodes.
std::vector<QPointF> thinPolyline(const std::vector<QPointF>& points, bool closed, double tolerance);

// Douglas–Peucker: the points of the polyline kept so that no dropped point lies farther
// than tolerance from the chords (a closed ring keeps at least three points).
std::vector<QPointF> simplifyPolyline(const std::vector<QPointF>& points, bool closed, double tolerance);

} // namespace qv::draw::internal

namespace qv::draw::internal {

// A sub-path through the points whose nodes are smooth (Bézier handles along the line of
// the neighbours, a sixth of the way to each) where the path turns by less than
// cuspDegrees, and cusps (straight segments) where it turns more.
SubPathData smoothSubPath(const std::vector<QPointF>& points, bool closed, double cuspDegrees);

} // namespace qv::draw::internal
