#pragma once
// Box queries, working shapes, shape outlines and the grouping engines that turn loose
// shapes into one group per visual item. Coordinates are document units (millimetres in
// every command), y up; a box is Left, Top, Right, Bottom with Top above Bottom.
//
// The engines empty the range they are given (each shape leaves it once it belongs to a
// cluster), create the groups in CDRActiveDoc's document and select nothing. They catch
// every failure of their work: they stop there and answer the result as filled so far,
// the groups made staying in the document and the shapes not yet handled staying loose.
// Given an empty range they answer no range at all (nullopt).
#include "automation/draw/Curve.h"
#include "automation/draw/ShapeRange.h"

#include <QString>
#include <optional>

namespace qv {

// --- box queries, working shapes, outlines ---------------------------------------------

// A new range of Range's shapes whose box overlaps the rectangle with a positive area
// (Touch: a shape that only touches the border is not found; a rectangle of zero width or
// height finds the shapes straddling that line) or, without Touch, lies inside it, borders
// included. Recursive searches inside groups too. One host query; Range, the document and
// its selection stay as they are. Host failures pass to the caller.
draw::ShapeRange FindShapesInBox(const draw::ShapeRange& Range, double Left, double Top, double Right, double Bottom,
                                 bool Touch, bool Recursive = false);

// The query texts of the two, as the host receives them (every "--" already replaced by
// "+"): «!(@bottom.value-05>=0 or @top.value+05<=0 or  @right.value+010<=0 or
// @left.value-010>=0)» for the touch query of left −10, top 5, right 10, bottom −5;
// the centre query writes a negative number as « -010».
QString BoxQuery(double Left, double Top, double Right, double Bottom, bool Touch);
QString CenterInBoxQuery(double Left, double Top, double Right, double Bottom);

// A new range of the shapes whose box centre lies inside the rectangle, borders included.
draw::ShapeRange FindShapesByCenterInBox(const draw::ShapeRange& Range, double Left, double Top, double Right,
                                         double Bottom, bool Recursive = false);

// The shapes a command works on in CDRActiveDoc: its selection as it is when something is
// selected; otherwise the shapes of the active page less, as asked, the shapes on master
// layers (only when the user answers Yes to the question, asked only when there are such
// shapes), those on special or hidden layers and locked ones, and always less zero-width
// or zero-height shapes and guidelines. With AddPageFrame a page-size rectangle without
// fill and outline is made at the back of the page's bottom layer and added; it stays in
// the document for the caller to use and delete. With nothing selected, a failure ends the
// gathering and answers what was gathered (no frame); with a selection, a failure while
// making the frame passes to the caller.
draw::ShapeRange GetWorkingShapes(bool LeaveLockedOut, bool LeaveSpecialAndHiddenOut, bool AskAboutMasterShapes,
                                  bool AddPageFrame);

// The shape's outline as a curve: its own display curve for rectangles, ellipses, curves,
// polygons and perfect shapes; otherwise a free closed four-node rectangle along its box
// (outline not included), made in CDRActiveDoc.
draw::Curve GetOutlineCurve(const draw::Shape& Shape);

// True when a sub-path of A crosses (or touches) a sub-path of B. A curve lying wholly
// inside the other without crossing it gives False.
bool CurvesIntersect(const draw::Curve& A, const draw::Curve& B);

// Gives every named shape of Range the empty name.
void ClearShapeNames(const draw::ShapeRange& Range);

// --- grouping engines --------------------------------------------------------------------
// Tolerances grow a box: left − Left, top + Top, right + Right, bottom − Bottom. Seeds are
// taken in reading order 1 (rows from the top left), so clusters form in reading order.

// Shapes whose boxes overlap, directly or through a chain of overlapping neighbours, form
// one cluster; a shape lying wholly inside the grown box of the shape that brought it in
// does not reach further. A cluster of several shapes becomes a group (with Visual, the
// groups of its visual split), a lone shape stays as it is.
std::optional<draw::ShapeRange> GroupByChainIntersection(draw::ShapeRange& Range, double Left, double Top,
                                                         double Right, double Bottom, bool Visual);

// A cluster grows by everything that overlaps the grown box around all its members so
// far; each cluster becomes a group whatever the number of its shapes, except a last one
// of a single shape. A zero-size seed its own box query does not find stops the engine.
std::optional<draw::ShapeRange> GroupByUnionIntersection(draw::ShapeRange& Range, double Left, double Top,
                                                         double Right, double Bottom, bool Visual);

// Each seed is grouped with what lies inside its grown box, or — when other shapes'
// boxes contain it (within the tolerances) — with everything inside the grown box of it
// and its containers. Every cluster becomes a group, a lone seed a group of one.
std::optional<draw::ShapeRange> GroupByContainment(draw::ShapeRange& Range, double Left, double Top, double Right,
                                                   double Bottom, bool Visual);

// Splits one cluster into the groups whose outlines cross or whose boxes nest, one group
// per visual part. Range keeps its shapes, in reading order. Failures pass to the caller.
std::optional<draw::ShapeRange> SplitByVisualIntersection(draw::ShapeRange& Range);

// The user drags a rectangle around one sample item in CDRActiveDoc (10-second wait);
// the same rectangle, placed at the same offset from the first shape of every further
// item in the reading order given by Vertical and by the corner towards which the sample
// lies, collects the rest item by item (shapes touching it with Touch, else inside it).
// Works in millimetres, with optimisation on and events off, as the undo step
// "框选区域群组". A cancelled or timed-out drag, or a rectangle that holds nothing, ends
// with an empty result and no undo step.
std::optional<draw::ShapeRange> GroupByBoxPattern(draw::ShapeRange& Range, bool Touch, bool Vertical);

// "框选群组" on CDRActiveDoc: the selection, or the active page's shapes when nothing is
// selected, less guidelines and the page's locked shapes (groups entered), grouped by
// GroupByBoxPattern (touching the box, rows first); the groups made end selected. Answers
// their number, or -1 when there was nothing to group (nothing is asked then). Failures
// end the work with the groups made so far counted. REQUIRES: CheckAppRun(true) passed.
qint32 GroupByDrawnBox();

// Hot keys 22 and 23: "相交群组" groups the selection (or, with nothing selected, every
// page in turn) by chained intersection; "框选群组" groups the selection or the page by a
// dragged sample box. Ends with a one-second notice of what was grouped.
void RunGroupCommand(const QString& Text);

} // namespace qv
