#pragma once
// Curves: sub-paths of line and Bézier segments. A Curve handle is either free (made by
// Document::CreateCurve, placed with Layer::CreateCurve) or a curve shape's own curve
// (live). Coordinates in the document's unit.
#include "automation/draw/Collection.h"
#include "automation/draw/Rect.h"

#include <QList>
#include <QPainterPath>
#include <memory>
#include <vector>

namespace qv::draw {

namespace internal {
struct CurveSlot;
}

class SubPath;

struct CrossPoint {
    double PositionX = 0, PositionY = 0;
};

struct CurveNode {
    double PositionX = 0, PositionY = 0;
    bool Cubic = false; // the segment ending here is a Bézier
};

// Element codes of GetCurveInfo.
enum CurveElementType : int {
    ElementStart = 0,   // first point of a sub-path
    ElementLine = 1,    // end of a straight segment
    ElementCurve = 2,   // end of a Bézier segment
    ElementControl = 3, // control point of the Bézier segment that follows
};
enum CurveNodeType : int {
    NodeCusp = 0,
    NodeSmooth = 1,
    NodeSymmetrical = 2,
};
enum CurveElementFlags : int {
    ElementFlagSelected = 1,
    ElementFlagUser = 2,
    ElementFlagClosed = 4,
    ElementFlagValid = 8,
};

// One record of a curve's node list, in the form a print host's automation hands it out.
struct CurveElement {
    double PositionX = 0, PositionY = 0;
    int ElementType = ElementStart;
    int NodeType = NodeCusp;
    int Flags = 0;
};

// A closed sub-path through (x1, y1), (x2, y1), (x2, y2), (x1, y2): a code's module or bar.
struct CurveQuad {
    double x1, y1, x2, y2;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::shared_ptr<internal::CurveSlot> slot) : m_slot(std::move(slot)) {}
    bool IsNull() const { return !m_slot; }

    // Starts a new sub-path at (x, y).
    SubPath CreateSubPath(double x, double y);
    // Not an automation member: for each quad (document units) the closed sub-path that
    // CreateSubPath at (x1, y1), AppendLineSegment to the other three corners and
    // SetClosed make, in one change (a code symbol holds thousands of them).
    void AppendQuads(const std::vector<CurveQuad>& quads);
    Collection<SubPath> SubPaths() const;
    int SubPathCount() const;
    Collection<CurveNode> Nodes() const;
    int NodeCount() const;
    // Every sub-path as a start element, then per segment its end (a line), or its two
    // control points and its end (a Bézier); a closed sub-path ends with its closing
    // segment back at the start. Document unit. docs/draw-host.md has the codes.
    QList<CurveElement> GetCurveInfo() const;
    // True when every sub-path is closed (and there is one).
    bool Closed() const;
    Rect BoundingBox() const;
    double Length() const;
    // Appends copies of the other curve's sub-paths.
    void AppendCurve(const Curve& other);
    // The outline union of both curves as a new free curve (both stay as they are).
    Curve WeldWith(const Curve& other) const;
    // Smooths every node by an amount 1..100 (the node range's Smoothen): each sub-path
    // keeps only the nodes it needs to stay within amount × 0.01 mm of where it ran, and
    // those become smooth nodes where the path turns by less than 90 degrees. An amount
    // outside 1..100 is taken as the nearer end.
    void Smoothen(double amount);
    // The path in millimetres (host side, renderer).
    QPainterPath path() const;

    const std::shared_ptr<internal::CurveSlot>& slot() const { return m_slot; }

private:
    std::shared_ptr<internal::CurveSlot> m_slot;
};

class SubPath {
public:
    SubPath() = default;
    SubPath(std::shared_ptr<internal::CurveSlot> slot, int index) : m_slot(std::move(slot)), m_index(index) {}

    int Index() const { return m_index + 1; }
    void AppendLineSegment(double x, double y);
    void AppendCurveSegment(double x, double y, double c1x, double c1y, double c2x, double c2y);
    bool Closed() const;
    void SetClosed(bool closed);
    int NodeCount() const;
    Rect BoundingBox() const;
    double Length() const;
    double StartX() const;
    double StartY() const;
    // The point at `offset` along the sub-path: a fraction 0..1 of its arc length when
    // relative, else a length in the document's unit (a closed sub-path includes its
    // closing segment). Offsets beyond the ends give the end points.
    void GetPointPositionAt(double& x, double& y, double offset, bool relative = true) const;
    // The direction there, in degrees counter-clockwise from the x axis (0 <= a < 360), of
    // the normal to the left of the direction of travel; the tangent is this less 90.
    double GetPerpendicularAt(double offset, bool relative = true) const;
    // The points where this sub-path's outline crosses or touches the other's.
    Collection<CrossPoint> GetIntersections(const SubPath& other) const;

private:
    std::shared_ptr<internal::CurveSlot> m_slot;
    int m_index = 0;
};

} // namespace qv::draw
