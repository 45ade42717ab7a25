// Contours: curves drawn at a distance around or inside a shape, kept in an effect group.
#include "automation/draw/Color.h"
#include "automation/draw/Effects.h"
#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/EffectGroups.h"
#include "automation/draw/internal/ShapeAreas.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {

// Towards the centre: steps go on until nothing is left, but no further than this.
constexpr int kMaxContourSteps = 1000;

bool canTakeContour(const ShapeNode& n) {
    switch (n.d.type) {
    case TypeGuideline:
    case TypeBlend:
    case TypeExtrude:
    case TypeContour:
    case TypeDropShadow:
    case TypeBevel:
        return false;
    default:
        return true;
    }
}

// The contour's curves, nearest the shape first; stops at the first step that leaves
// nothing (inwards) and, towards the centre, when nothing is left.
std::vector<Area> contourAreas(const ShapeNode& control, const EffectData& e) {
    const Area area = unionArea(control);
    const std::vector<FlatPath> open = openPaths(control);
    const int direction = e.subType;
    const int steps = direction == 2 ? kMaxContourSteps : e.steps;
    std::vector<Area> out;
    for (int k = 1; k <= steps; ++k) {
        const double d = e.offset * k;
        Area a;
        if (direction == 1) {
            a = offsetArea(area, d, e.cornerType, e.miterLimit);
            if (!open.empty()) a = unite(a, widenOpenPaths(open, d, e.cornerType, e.endCapType, e.miterLimit));
        } else {
            a = offsetArea(area, -d, e.cornerType, e.miterLimit);
        }
        if (a.empty()) break;
        out.push_back(std::move(a));
    }
    return out;
}

// A contour curve takes the area it was made from along (ShapeAreas.h).
void setContourCurve(ShapeNode& part, const Area& area) {
    part.d.curve = Cow<CurveData>(curveOfArea(area));
    rememberArea(part, area);
}

ShapePtr contourPart(DocNode* doc, const ShapeNode& control, const Area& area, const ColorValue& outline,
                     const ColorValue& fill) {
    ShapePtr n = newShape(doc, TypeCurve);
    setContourCurve(*n, area);
    n->d.fill.type = fill.model == 0 ? FillNone : FillUniform;
    n->d.fill.uniform = fill;
    // The contour draws with the shape's pen (none when it has none) in the given colour.
    n->d.outline = control.d.outline;
    n->d.outline.color = outline;
    return n;
}

ShapeNode& contourGroup(const std::shared_ptr<ShapeNode>& group) {
    ShapeNode& g = liveShape(group);
    if (g.d.type != TypeContour) throw HostError(u"效果不是轮廓图"_s);
    return g;
}

// Draws the contour's curves again from its settings: the curves keep their look, the
// last one's carried over to any step that is new.
void redrawContour(const std::shared_ptr<ShapeNode>& group, const std::function<void(EffectData&)>& change) {
    ShapeNode& g = contourGroup(group);
    DocNode* doc = g.doc;
    EffectData wanted = g.d.extras->effect;
    change(wanted);
    if (wanted.cornerType == g.d.extras->effect.cornerType && wanted.endCapType == g.d.extras->effect.endCapType &&
        wanted.miterLimit == g.d.extras->effect.miterLimit)
        return; // nothing to draw again
    const Shape controlShape = qv::draw::Effect(group).Control();
    ShapeNode* control = controlShape.IsNull() ? nullptr : controlShape.node().get();
    ChangeScope scope(doc, u"Contour"_s);
    saveShape(doc, &g);
    change(g.d.extras.mut().effect);
    if (!control) return;
    const std::vector<Area> areas = contourAreas(*control, g.d.extras->effect);
    const ShapeList parts = g.children;
    for (size_t i = 0; i < parts.size(); ++i) {
        saveShape(doc, parts[i].get());
        setContourCurve(*parts[i], i < areas.size() ? areas[i] : Area{});
        parts[i]->invalidateBox();
    }
    g.invalidateBox();
}

} // namespace

Effect Shape::CreateContour(int direction, double offset, int steps, int /*blendType*/, const Color& outlineColor,
                            const Color& fillColor, int endCapType, int cornerType, double miterLimit) const {
    const ShapePtr& node = this->node();
    ShapeNode& s = live();
    DocNode* doc = s.doc;
    const double offsetMm = toMm(doc, offset);
    if (!(offsetMm > 0)) throw HostError(u"轮廓图的偏移量必须大于0"_s);
    if (steps < 1) throw HostError(u"轮廓图至少要有一步"_s);
    if (direction < 0 || direction > 2) throw HostError(u"轮廓图方向%1无效"_s.arg(direction));
    if (!canTakeContour(s)) throw HostError(u"这个对象不能添加轮廓图"_s);
    EffectData e;
    e.kind = EffectContour;
    e.subType = direction;
    e.offset = offsetMm;
    e.steps = steps;
    e.cornerType = cornerType;
    e.endCapType = endCapType;
    e.miterLimit = miterLimit;
    const std::vector<Area> areas = contourAreas(s, e);
    if (areas.empty()) throw HostError(u"轮廓图没有留下任何东西"_s);
    ChangeScope scope(doc, u"Create Contour"_s);
    const ColorValue outline = outlineColor.value(), fill = fillColor.value();
    ShapeList parts;
    for (const Area& a : areas) parts.push_back(contourPart(doc, s, a, outline, fill));
    ShapePtr group = makeEffectGroup(doc, node, EffectContour, direction, parts);
    EffectData& stored = group->d.extras.mut().effect;
    stored.offset = e.offset;
    stored.steps = steps;
    stored.cornerType = cornerType;
    stored.endCapType = endCapType;
    stored.miterLimit = miterLimit;
    return qv::draw::Effect(group);
}

void Effect::SetCornerType(int cornerType) const {
    redrawContour(m_group, [&](EffectData& e) { e.cornerType = cornerType; });
}

void Effect::SetEndCapType(int endCapType) const {
    redrawContour(m_group, [&](EffectData& e) { e.endCapType = endCapType; });
}

void Effect::SetMiterLimit(double degrees) const {
    redrawContour(m_group, [&](EffectData& e) { e.miterLimit = degrees; });
}

double Effect::MiterLimit() const { return contourGroup(m_group).d.extras->effect.miterLimit; }

double Effect::Offset() const {
    const ShapeNode& g = contourGroup(m_group);
    return fromMm(g.doc, g.d.extras->effect.offset);
}

int Effect::Steps() const { return contourGroup(m_group).d.extras->effect.steps; }

} // namespace qv::draw
