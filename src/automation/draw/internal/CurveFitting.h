#pragma once
// Béziers fitted back onto polygons: the unions and offsets of the geometry members work on
// flattened outlines, and where such an outline follows a curve a few cubic segments take
// the place of its many short chords. Straight edges stay lines.
#include "automation/draw/internal/ShapeData.h"

#include <QPointF>
#include <vector>

namespace qv::draw::internal {

// Largest distance between a fitted segment and the polygon it replaces (mm), measured at
// the polygon's nodes and at the middles of its edges.
inline constexpr double kFitTolerance = 0.02;
// A node where the polygon turns by more than this stays a corner (degrees).
inline constexpr double kFitCornerDegrees = 40;
// An edge this many times longer than both its neighbours is a straight part of the
// outline, not a chord of a curve.
inline constexpr double kFitStraightRatio = 4;

// The polyline as a sub-path of lines and cubic segments within the tolerance. Edges
// between two corners, and edges much longer than their neighbours, stay lines; the runs
// between them are fitted piece by piece, each piece as long as the tolerance allows (up
// to a bounded number of nodes, so the work grows linearly with the nodes). Pieces meet
// smoothly inside a run.
SubPathData fitSubPath(const std::vector<QPointF>& points, bool closed, double tolerance = kFitTolerance);

} // namespace qv::draw::internal
