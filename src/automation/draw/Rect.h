#pragma once
// A free rectangle in document units (y up), as Curve.BoundingBox, Rect.Intersect and
// the export areas use it. An empty rectangle has no area.
namespace qv::draw {

class Rect {
public:
    Rect() = default;
    Rect(double x, double y, double width, double height); // (x, y) = bottom-left

    double x() const { return m_x; }
    double y() const { return m_y; }
    double Width() const { return m_w; }
    double Height() const { return m_h; }
    double Left() const { return m_x; }
    double Right() const { return m_x + m_w; }
    double Bottom() const { return m_y; }
    double Top() const { return m_y + m_h; }
    double CenterX() const { return m_x + m_w / 2; }
    double CenterY() const { return m_y + m_h / 2; }
    bool IsEmpty() const { return m_w <= 0 || m_h <= 0; }

    void SetPosition(double x, double y) { m_x = x, m_y = y; }
    void SetSize(double width, double height) { m_w = width, m_h = height; }
    // The common part; empty (all zero) when they do not overlap.
    Rect Intersect(const Rect& other) const;
    Rect Union(const Rect& other) const;

    bool operator==(const Rect& o) const { return m_x == o.m_x && m_y == o.m_y && m_w == o.m_w && m_h == o.m_h; }

private:
    double m_x = 0, m_y = 0, m_w = 0, m_h = 0;
};

} // namespace qv::draw
