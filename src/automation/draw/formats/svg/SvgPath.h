#pragma once
// Outlines of SVG geometry in user units: path data (every command; quadratics and
// elliptical arcs become cubic Béziers) and the basic shapes.
#include <QPainterPath>
#include <QSizeF>
#include <QString>

namespace qv::draw::svg {

struct Node;

// Path data up to its first error, as SVG renders it.
QPainterPath ParsePathData(QStringView d);

// The elliptical arc from `from` to `to` as cubic segments appended to `path` (whose
// current point is `from`): radii grown when too small to reach, zero radii a line.
void AppendArc(QPainterPath& path, const QPointF& from, double rx, double ry, double xAxisRotation, bool largeArc,
               bool sweep, const QPointF& to);

// The dots (round caps) or squares (square caps, along the x axis) that sub-paths of
// no length show when stroked `width` wide; empty for butt caps or when there are none.
QPainterPath ZeroLengthCaps(const QPainterPath& path, double width, int lineCap);

// Whether a miter join of `limit` draws `path` otherwise than the host's outline, whose
// limit is 4: some corner's miter (its length over the stroke's width) lies between the
// two limits, so one bevels it and the other does not.
bool MiterLimitMatters(const QPainterPath& path, double limit);

// rect, circle, ellipse, line, polyline, polygon and path; empty for anything else or
// for shapes with no extent. Percentages against `viewport`.
QPainterPath BasicShapePath(const Node& element, const QSizeF& viewport, double fontSize);

} // namespace qv::draw::svg
