#pragma once
// Reading order over shape ranges: which shape comes first when the shapes are read in one
// of eight directions, and the sort of a range by area. Every answer is found by queries
// the drawing host runs (FindShapes/FindShape on the range's top level), in the active
// document's unit, y growing upwards.
//
// Reading orders (start corner, reading direction, edge searched first):
//   0 top left, down each column, columns left to right        (left)
//   1 top left, along each row to the right, rows top to bottom (top)
//   2 top right, down each column, columns right to left       (right)
//   3 top right, along each row to the left, rows top to bottom (top)
//   4 bottom left, up each column, columns left to right       (left)
//   5 bottom left, along each row to the right, rows bottom up  (bottom)
//   6 bottom right, up each column, columns right to left      (right)
//   7 bottom right, along each row to the left, rows bottom up  (bottom)
//
// Failures of the host (a query it rejects, a shape that has gone) pass to the caller.
#include "automation/draw/ShapeRange.h"

#include <QString>
#include <QtGlobal>

namespace qv {

// The number as plain decimal text: at most 15 significant digits, "." as the point,
// never an exponent, no sign ("-0" reads "0"; the sign is the caller's). 1e-7 gives
// "0.0000001". Infinities and NaN give texts no query accepts.
QString PlainDecimalText(double x);

// A number as it enters a query: "0" and the decimal text for x >= 0, "-0" and the
// decimal text of |x| below 0 (12.5 → "012.5", 0 → "00", -3 → "-03"), so a digit always
// stands before the point.
QString QueryNumberText(double x);
// The same text appended to `out` (the engines write tens of thousands of queries).
void AppendQueryNumberText(QString& out, double x);
// The number that text stands for once the host reads it back (x to fifteen significant
// digits), for code that holds shapes against a query's numbers without the query.
// Infinities and NaN give NaN.
double QueryNumberValue(double x);

// Throws std::out_of_range for an order outside 0..7.
void CheckReadingOrder(qint32 order);

// The query texts of the reading order, as the host receives them. The edge query finds
// the shapes whose edge on the order's side lies within Tolerance of Edge
// («(@left.value-012.5).abs<=0.01»); the narrowing query keeps the shapes of a seed's row
// or column that still come before it («@top.value>=045 and @left.value<=012» for order
// 1, seed left 10, top 50, right 30, bottom 40, tolerance 2).
// Both throw std::out_of_range for an order outside 0..7.
QString RangeEdgeQuery(qint32 Order, double Edge, const QString& Tolerance);
QString ReadingOrderQuery(qint32 Order, double Left, double Top, double Right, double Bottom, double Tolerance);

// The first shape of Range (in its own order) whose edge on the order's side lies within
// Tolerance (query text, put in as it is) of the range's edge on that side; null when none.
// Throws std::out_of_range for an order outside 0..7.
draw::Shape FindShapeOnRangeEdge(const draw::ShapeRange& Range, qint32 Order, const QString& Tolerance);

// The first shape of Range in reading order Order; null for an empty range, the shape
// itself for a range of one (no query). Tolerance (document units) lets a shape of the
// seed's row or column whose leading edge lies up to Tolerance behind the seed's still
// come first. Range, the document and its selection are left alone.
// Throws std::out_of_range for an order outside 0..7.
draw::Shape GetFirstShapeInOrder(const draw::ShapeRange& Range, qint32 Order, double Tolerance);

// Reorders Range in place by box area, largest first; shapes of equal area keep the order
// in which the partition query found them.
void SortShapesByArea(draw::ShapeRange& Range);

// A shape lying on both edges that meet at the order's start corner; null when none does
// or the order is outside 0..7.
draw::Shape FindCornerShape(const draw::ShapeRange& Range, qint32 Order, const QString& Tolerance);

// Removes from Range every shape whose strip towards Line (an x for orders 0, 2, 4, 6, a y
// for 1, 3, 5, 7) is crossed by a shape of Obstacles. Obstacles may be Range itself.
// Throws std::out_of_range for an order outside 0..7.
void KeepShapesFacingLine(draw::ShapeRange& Range, double Line, const draw::ShapeRange& Obstacles, qint32 Order);

} // namespace qv
