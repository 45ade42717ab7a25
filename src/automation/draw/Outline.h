#pragma once
// An outline handle: a shape's outline (live), a text range's, or a free outline made by
// Document::CreateOutline and applied with ApplyOutline. Width in the document's unit.
#include "automation/draw/Color.h"
#include "automation/draw/Forward.h"

#include <memory>

namespace qv::draw {

namespace internal {
struct OutlineSlot;
}

class Outline {
public:
    Outline() = default;
    explicit Outline(std::shared_ptr<internal::OutlineSlot> slot) : m_slot(std::move(slot)) {}
    bool IsNull() const { return !m_slot; }

    // 0 none, 1 outline, 2 enhanced.
    int Type() const;
    void SetType(int type);
    double Width() const;
    // A width above 0 turns a missing outline on; 0 removes it.
    void SetWidth(double width);
    qv::draw::Color Color() const;
    void SetNoOutline();
    bool ScaleWithShape() const;
    void SetScaleWithShape(bool v);
    bool BehindFill() const;
    void SetBehindFill(bool v);
    int LineCaps() const;
    void SetLineCaps(int v);
    int LineJoin() const;
    void SetLineJoin(int v);
    int DashStyle() const; // 0 solid
    void SetDashStyle(int v); // also drops a dash pattern of its own
    // A dash pattern of its own: dashes and gaps in outline widths, caps not included
    // (an odd number of entries is taken twice); empty: the dash style's.
    QList<double> DashPattern() const;
    double DashOffset() const; // where the pattern starts, in outline widths
    void SetDashPattern(const QList<double>& dashesAndGaps, double offset = 0);
    void CopyAssign(const Outline& other);
    // A shape's outline as a filled curve of its own: the area its pen covers (width,
    // joins, caps; only the part outside the fill when it lies behind the fill), filled
    // with the outline's colour, without outline, right in front of the shape; the shape
    // loses its outline. HostError for an outline that is not a shape's, or draws nothing.
    Shape ConvertToObject() const;

    const std::shared_ptr<internal::OutlineSlot>& slot() const { return m_slot; }

private:
    std::shared_ptr<internal::OutlineSlot> m_slot;
};

} // namespace qv::draw
