/*
 * Gives fill objects their behaviour over a shared FillSlot. Color handles are backed by
 * FillColorSlot, which reads or writes one colour inside the fill each time it is used, so they
 * follow later changes to the fill. Every edit reads the whole FillData, changes a copy and writes
 * it back through the slot's set. FountainFill, FountainColors, FountainColor and PatternFill all
 * hold the same slot, and fountain accessors check the fill type on each call, so a handle made
 * earlier throws once the fill has become another type.
 */
#include "automation/draw/Fill.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Slots.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace internal {

ColorValue FillColorSlot::get() const {
    const FillData f = fill->get();
    switch (part) {
    // The uniform part answers a default colour unless the fill is uniform at the time it is read.
    case FillColorPart::Uniform: return f.type == FillUniform ? f.uniform : ColorValue{};
    case FillColorPart::FountainStart: return f.fountain->start;
    case FillColorPart::FountainEnd: return f.fountain->end;
    case FillColorPart::FountainMid:
        // A stop index beyond the current stops answers a default colour rather than throwing; set
        // throws in the same case at 500.
        return mid < int(f.fountain->mids.size()) ? f.fountain->mids[size_t(mid)].color : ColorValue{};
    case FillColorPart::PatternFront: return f.pattern->front;
    case FillColorPart::PatternBack: return f.pattern->back;
    }
    return {};
}

void FillColorSlot::set(const ColorValue& v) {
    FillData f = fill->get();
    switch (part) {
    case FillColorPart::Uniform:
        // Setting the uniform colour also makes the fill uniform, whatever it was before.
        f.type = FillUniform;
        f.uniform = v;
        break;
    case FillColorPart::FountainStart: f.fountain.mut().start = v; break;
    case FillColorPart::FountainEnd: f.fountain.mut().end = v; break;
    case FillColorPart::FountainMid:
        if (mid >= int(f.fountain->mids.size())) throw HostError(u"渐变节点已不存在"_s);
        f.fountain.mut().mids[size_t(mid)].color = v;
        break;
    case FillColorPart::PatternFront: f.pattern.mut().front = v; break;
    case FillColorPart::PatternBack: f.pattern.mut().back = v; break;
    }
    // The whole FillData is written back, even when only one colour changed.
    fill->set(f);
}

} // namespace internal

namespace {
// The returned Color stores the slot, part and stop index rather than a colour value, so every
// read sees the fill as it is then.
Color colorOf(const std::shared_ptr<FillSlot>& slot, FillColorPart part, int mid = 0) {
    auto c = std::make_shared<FillColorSlot>();
    c->fill = slot;
    c->part = part;
    c->mid = mid;
    return Color(c);
}

FillData fountainOf(const std::shared_ptr<FillSlot>& slot) {
    // Throws for a null slot or a non-fountain fill; most fountain members call this first just
    // for the check.
    if (!slot) throw HostError(u"填充为空"_s);
    FillData f = slot->get();
    if (f.type != FillFountain) throw HostError(u"填充不是渐变填充"_s);
    return f;
}

// If f throws, set is never called and the fill stays as it was.
template <class F> void editFountain(const std::shared_ptr<FillSlot>& slot, F f) {
    FillData d = fountainOf(slot);
    f(d.fountain.mut());
    slot->set(d);
}
} // namespace

// ---- FountainColor / FountainColors --------------------------------------------------

Color FountainColor::Color() const { return colorOf(m_slot, FillColorPart::FountainMid, m_mid); }
int FountainColor::Position() const {
    const FillData f = fountainOf(m_slot);
    // The stop may have been removed since this handle was made, so its index is checked on every
    // read.
    if (m_mid >= int(f.fountain->mids.size())) throw HostError(u"渐变节点已不存在"_s);
    return f.fountain->mids[size_t(m_mid)].position;
}
void FountainColor::Move(int position) {
    editFountain(m_slot, [&](FountainData& fd) {
        if (m_mid >= int(fd.mids.size())) throw HostError(u"渐变节点已不存在"_s);
        // Positions are clamped to 0..100, so Move(130) stores 100.
        fd.mids[size_t(m_mid)].position = std::clamp(position, 0, 100);
    });
}

int FountainColors::Count() const { return int(fountainOf(m_slot).fountain->mids.size()); }
FountainColor FountainColors::Item(int i) const {
    // Items are 1-based; the handle stores the 0-based index.
    if (i < 1 || i > Count()) throw HostError(u"渐变颜色%1不存在"_s.arg(i));
    return FountainColor(m_slot, i - 1);
}
void FountainColors::Add(const qv::draw::Color& color, int position) {
    editFountain(m_slot, [&](FountainData& fd) {
        FountainStop s{color.value(), std::clamp(position, 0, 100)};
        // upper_bound keeps the stops sorted by position and places a new stop after equal ones:
        // with stops at 20, 50 and 80, adding at 50 inserts it as the third stop.
        auto at = std::upper_bound(fd.mids.begin(), fd.mids.end(), s.position,
                                   [](int p, const FountainStop& x) { return p < x.position; });
        fd.mids.insert(at, s);
        // Adding a stop also sets the blend type to 3.
        fd.blendType = 3;
    });
}

// ---- FountainFill -----------------------------------------------------------------------

Color FountainFill::StartColor() const {
    // The type is checked now, so a wrong fill type fails here instead of on the colour's first
    // use.
    fountainOf(m_slot);
    return colorOf(m_slot, FillColorPart::FountainStart);
}
Color FountainFill::EndColor() const {
    fountainOf(m_slot);
    return colorOf(m_slot, FillColorPart::FountainEnd);
}
FountainColors FountainFill::Colors() const {
    fountainOf(m_slot);
    return FountainColors(m_slot);
}
int FountainFill::Type() const { return fountainOf(m_slot).fountain->type; }
void FountainFill::SetType(int type) {
    // Out-of-range types throw here, whereas ApplyFountainFill clamps them.
    if (type < 1 || type > 4) throw HostError(u"渐变类型%1超出1到4的范围"_s.arg(type));
    // Changing type, angle or centre offset clears the framed flag that SetFrame sets.
    editFountain(m_slot, [&](FountainData& fd) { fd.type = type, fd.framed = false; });
}
double FountainFill::Angle() const { return fountainOf(m_slot).fountain->angle; }
void FountainFill::SetAngle(double angle) {
    editFountain(m_slot, [&](FountainData& fd) { fd.angle = angle, fd.framed = false; });
}
int FountainFill::Steps() const { return fountainOf(m_slot).fountain->steps; }
void FountainFill::SetSteps(int steps) {
    // Steps and blend type (601) are stored without any range check.
    editFountain(m_slot, [&](FountainData& fd) { fd.steps = steps; });
}
int FountainFill::EdgePad() const { return fountainOf(m_slot).fountain->edgePad; }
void FountainFill::SetEdgePad(int pad) {
    // The edge pad is clamped to 0..49 and the midpoint (597) to 1..99.
    editFountain(m_slot, [&](FountainData& fd) { fd.edgePad = std::clamp(pad, 0, 49); });
}
int FountainFill::MidPoint() const { return fountainOf(m_slot).fountain->midPoint; }
void FountainFill::SetMidPoint(int midPoint) {
    editFountain(m_slot, [&](FountainData& fd) { fd.midPoint = std::clamp(midPoint, 1, 99); });
}
int FountainFill::BlendType() const { return fountainOf(m_slot).fountain->blendType; }
void FountainFill::SetBlendType(int type) {
    editFountain(m_slot, [&](FountainData& fd) { fd.blendType = type; });
}
double FountainFill::CenterOffsetX() const { return fountainOf(m_slot).fountain->centerOffsetX; }
double FountainFill::CenterOffsetY() const { return fountainOf(m_slot).fountain->centerOffsetY; }
void FountainFill::SetCenterOffsetX(double v) {
    editFountain(m_slot, [&](FountainData& fd) { fd.centerOffsetX = v, fd.framed = false; });
}
void FountainFill::SetCenterOffsetY(double v) {
    editFountain(m_slot, [&](FountainData& fd) { fd.centerOffsetY = v, fd.framed = false; });
}

void FountainFill::SetOpacities(double start, double end, const QList<double>& mids) {
    // Non-finite opacities become 1.0 and the rest are clamped to 0..1.
    auto clamped = [](double a) { return std::isfinite(a) ? std::clamp(a, 0.0, 1.0) : 1.0; };
    editFountain(m_slot, [&](FountainData& fd) {
        fd.startOpacity = clamped(start);
        fd.endOpacity = clamped(end);
        // Per-stop opacities apply only when their count equals the stop count; with three stops
        // and two values, every stop gets 1.0.
        const bool each = size_t(mids.size()) == fd.mids.size();
        for (size_t i = 0; i < fd.mids.size(); ++i) fd.mids[i].opacity = each ? clamped(mids[qsizetype(i)]) : 1.0;
    });
}
void FountainFill::SetFrame(const QTransform& frame, const QPointF& focal, double focalRadius, int spread) {
    // Every matrix entry and focal value must be finite, and the matrix must be affine and
    // invertible, or nothing is changed.
    const bool finite = std::isfinite(frame.m11()) && std::isfinite(frame.m12()) && std::isfinite(frame.m21()) &&
                        std::isfinite(frame.m22()) && std::isfinite(frame.dx()) && std::isfinite(frame.dy()) &&
                        std::isfinite(focal.x()) && std::isfinite(focal.y()) && std::isfinite(focalRadius);
    if (!finite || !frame.isAffine() || !frame.isInvertible())
        throw HostError(u"渐变的变换无效"_s);
    editFountain(m_slot, [&](FountainData& fd) {
        fd.framed = true;
        fd.frame = frame;
        // The focal circle stays inside the outer one, as the renderer draws no cone.
        QPointF f = focal;
        const double far = std::hypot(f.x(), f.y());
        // A focal point at (3, 4) lies 5 away, so it is scaled by 0.999/5 to (0.5994, 0.7992).
        if (far > 0.999) f *= 0.999 / far;
        fd.focalX = f.x(), fd.focalY = f.y();
        // The focal radius is clamped to 0..1 and spread to 0..2.
        fd.focalRadius = std::clamp(focalRadius, 0.0, 1.0);
        fd.spread = std::clamp(spread, 0, 2);
    });
}

// ---- PatternFill ------------------------------------------------------------------------

Color PatternFill::FrontColor() const { return colorOf(m_slot, FillColorPart::PatternFront); }
Color PatternFill::BackColor() const { return colorOf(m_slot, FillColorPart::PatternBack); }

// ---- Fill -----------------------------------------------------------------------------------

namespace {
// Throws for a null slot and answers the same pointer, so calls can be chained.
const std::shared_ptr<FillSlot>& need(const std::shared_ptr<FillSlot>& s) {
    if (!s) throw HostError(u"填充为空"_s);
    return s;
}
} // namespace

int Fill::Type() const { return need(m_slot)->get().type; }
Color Fill::UniformColor() const { return colorOf(need(m_slot), FillColorPart::Uniform); }
FountainFill Fill::Fountain() const {
    fountainOf(m_slot);
    return FountainFill(m_slot);
}
PatternFill Fill::Pattern() const {
    if (need(m_slot)->get().type != FillPattern) throw HostError(u"填充不是图样填充"_s);
    return PatternFill(m_slot);
}
// Writes a default-constructed FillData over the whole fill.
void Fill::ApplyNoFill() { need(m_slot)->set(FillData{}); }
void Fill::ApplyUniformFill(const Color& color) {
    // Each Apply builds a fresh FillData, so stops, opacities, the frame and other settings from
    // the previous fill are dropped.
    FillData f;
    f.type = FillUniform;
    f.uniform = color.value();
    need(m_slot)->set(f);
}
FountainFill Fill::ApplyFountainFill(const Color& start, const Color& end, int type, double angle) {
    FillData f;
    f.type = FillFountain;
    FountainData& fd = f.fountain.mut();
    fd.start = start.value();
    fd.end = end.value();
    // Types outside 1..4 are clamped, e.g. 7 becomes 4.
    fd.type = std::clamp(type, 1, 4);
    fd.angle = angle;
    need(m_slot)->set(f);
    return FountainFill(m_slot);
}
void Fill::ApplyPatternFill(const Color& front, const Color& back) {
    FillData f;
    f.type = FillPattern;
    f.pattern.mut().front = front.value();
    f.pattern.mut().back = back.value();
    need(m_slot)->set(f);
}
// Both slots must be non-null; the other fill's whole data is read once and written here, so later
// changes to either fill do not carry over.
void Fill::CopyAssign(const Fill& other) { need(m_slot)->set(need(other.m_slot)->get()); }

} // namespace qv::draw
