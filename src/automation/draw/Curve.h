#pragma once
// Curves: sub-paths of line and Bézier segments. A Curve handle is either free (made by
// Document::CreateCurve, placed with Layer::CreateCurve) or a curve shape's own curve
// (live). Coordinates in the document's unit.
#include "automation/draw/Collection.h"
#include "automation/draw/Rect.h"

#include <QPainterPath>
#include <memory>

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

class Curve {
public:
    Curve() = default;
    explicit Curve(std::shared_ptr<internal::CurveSlot> slot) : m_slot(std::move(slot)) {}
    bool IsNull() const { return !m_slot; }

    // Starts a new sub-path at (x, y).
    SubPath CreateSubPath(double x, double y);
    Collection<SubPath> SubPaths() const;
    int SubPathCount() const;
    Collection<CurveNode> Nodes() const;
    int NodeCount() const;
    // True when every sub-path is closed (and there is one).
    bool Closed() const;
    Rect BoundingBox() const;
    double Length() const;
    // Appends copies of the other curve's sub-paths.
    void AppendCurve(const Curve& other);
    // The outline union of both curves as a new free curve (both stay as they are).
    Curve WeldWith(const Curve& other) const;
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
    // The points where this sub-path's outline crosses or touches the other's.
    Collection<CrossPoint> GetIntersections(const SubPath& other) const;

private:
    std::shared_ptr<internal::CurveSlot> m_slot;
    int m_index = 0;
};

} // namespace qv::draw
