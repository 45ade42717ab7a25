#pragma once
// Fill handles: a shape's fill (live), a text range's or a cell's fill, or a named fill
// style of the document. Colours read from a fill are live.
#include "automation/draw/Color.h"

#include <QList>
#include <QPointF>
#include <QTransform>
#include <memory>

namespace qv::draw {

namespace internal {
struct FillSlot;
}

class FountainColor {
public:
    FountainColor() = default;
    FountainColor(std::shared_ptr<internal::FillSlot> slot, int mid) : m_slot(std::move(slot)), m_mid(mid) {}
    qv::draw::Color Color() const;
    int Position() const;
    void Move(int position);

private:
    std::shared_ptr<internal::FillSlot> m_slot;
    int m_mid = 0;
};

// The middle stops of a fountain (the start and end colours are not among them).
class FountainColors {
public:
    FountainColors() = default;
    explicit FountainColors(std::shared_ptr<internal::FillSlot> slot) : m_slot(std::move(slot)) {}
    int Count() const;
    FountainColor Item(int i) const; // 1-based, in position order
    FountainColor operator()(int i) const { return Item(i); }
    // Adds a stop at position 1..99 (kept in position order).
    void Add(const Color& color, int position);

private:
    std::shared_ptr<internal::FillSlot> m_slot;
};

class FountainFill {
public:
    FountainFill() = default;
    explicit FountainFill(std::shared_ptr<internal::FillSlot> slot) : m_slot(std::move(slot)) {}
    bool IsNull() const { return !m_slot; }
    Color StartColor() const;
    Color EndColor() const;
    FountainColors Colors() const;
    int Type() const;
    void SetType(int type);
    double Angle() const;
    void SetAngle(double angle);
    int Steps() const;
    void SetSteps(int steps);
    int EdgePad() const;
    void SetEdgePad(int pad);
    int MidPoint() const;
    void SetMidPoint(int midPoint);
    int BlendType() const;
    void SetBlendType(int type);
    double CenterOffsetX() const;
    double CenterOffsetY() const;
    void SetCenterOffsetX(double v);
    void SetCenterOffsetY(double v);
    // Imported gradients. Opacity 0..1 of the start, the end and each mid colour in
    // position order (a list of another length leaves the mids opaque).
    void SetOpacities(double start, double end, const QList<double>& mids);
    // The gradient's own frame over the shape's box (see FountainData); focal point and
    // radius in the frame's units, spread 0 pad, 1 reflect, 2 repeat. Changing the type,
    // angle or centre afterwards goes back to the box rules.
    void SetFrame(const QTransform& frame, const QPointF& focal, double focalRadius, int spread);

private:
    std::shared_ptr<internal::FillSlot> m_slot;
};

class PatternFill {
public:
    PatternFill() = default;
    explicit PatternFill(std::shared_ptr<internal::FillSlot> slot) : m_slot(std::move(slot)) {}
    Color FrontColor() const;
    Color BackColor() const;

private:
    std::shared_ptr<internal::FillSlot> m_slot;
};

class Fill {
public:
    Fill() = default;
    explicit Fill(std::shared_ptr<internal::FillSlot> slot) : m_slot(std::move(slot)) {}
    bool IsNull() const { return !m_slot; }

    // 0 none, 1 uniform, 2 fountain, 3 PostScript, 8 texture, 9 pattern, 10 mesh.
    int Type() const;
    // The uniform colour (live); a type-0 colour when the fill is not uniform.
    Color UniformColor() const;
    FountainFill Fountain() const; // HostError when the fill is not a fountain
    PatternFill Pattern() const;   // HostError when the fill is not a pattern
    void ApplyNoFill();
    void ApplyUniformFill(const Color& color);
    // A linear (type 1) fountain from start to end.
    FountainFill ApplyFountainFill(const Color& start, const Color& end, int type = 1, double angle = 0);
    void ApplyPatternFill(const Color& front, const Color& back);
    void CopyAssign(const Fill& other);

    const std::shared_ptr<internal::FillSlot>& slot() const { return m_slot; }

private:
    std::shared_ptr<internal::FillSlot> m_slot;
};

} // namespace qv::draw
