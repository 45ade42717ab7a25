// Clip paths become PowerClips: the clipped shape goes inside a container curve of the
// clip's area that has neither fill nor outline, so only the clip's shape cuts. A mask is
// taken as the clip of the area its shapes paint (white shapes, the usual mask, cut
// exactly; black or unpainted shapes, which hide, add nothing); the strongest shape's
// lightness and opacity, a gradient's taken on average, fade the content as a whole.
#include "automation/draw/formats/svg/SvgBuilder.h"

#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/formats/svg/SvgAreas.h"
#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/formats/svg/SvgGradient.h"
#include "automation/draw/formats/svg/SvgLook.h"
#include "automation/draw/formats/svg/SvgPath.h"
#include "automation/draw/formats/svg/SvgUnits.h"

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

namespace {

// How much of the masked content a mask shape lets through, 0..1.
double maskStrength(const Dom& dom, const Style& s, const QSizeF& vp) {
    double strength = 0;
    if (s.fill.kind == Paint::Reference) {
        if (const auto g = ReadGradient(dom, s.fill.reference, vp); g && !g->stops.empty()) {
            for (const GradientStop& stop : g->stops) strength += stop.color.lightnessF() * stop.color.alphaF();
            strength /= double(g->stops.size());
        }
    } else if (const auto fill = s.solid(s.fill, 1)) {
        strength = fill->lightnessF() * fill->alphaF();
    }
    return strength * s.fillOpacity * s.opacity;
}

} // namespace

QPainterPath Builder::clipArea(const Node& parent, const Style& parentStyle, const QTransform& toPage,
                               const QSizeF& vp, double* strength) {
    const bool mask = strength != nullptr;
    QPainterPath area;
    for (const auto& c : parent.children) {
        if (c->isText()) continue;
        const Node* shape = c.get();
        Style s = ComputeStyle(parentStyle, *c, vp);
        QTransform t = ParseTransform(c->attr(u"transform"_s)) * toPage;
        if (s.displayNone) continue;
        if (c->name == u"g"_s) {
            area = UniteAreas(area, clipArea(*c, s, t, vp, strength));
            continue;
        }
        if (c->name == u"use"_s) {
            shape = m_dom.byId(LocalReference(c->attr(u"href"_s)));
            if (!shape) continue;
            t = ParseTransform(shape->attr(u"transform"_s)) *
                QTransform::fromTranslate(ParseLength(c->attr(u"x"_s), Axis::X, vp),
                                          ParseLength(c->attr(u"y"_s), Axis::Y, vp)) *
                t;
            s = ComputeStyle(s, *shape, vp);
        }
        if (s.displayNone || !s.visible || shape->name == u"text"_s) continue;
        if (mask) {
            const double shows = maskStrength(m_dom, s, vp);
            if (shows < 0.02) continue;
            *strength = std::max(*strength, shows);
        }
        QPainterPath p = t.map(userPath(*shape, vp, s.fontSize));
        if (p.isEmpty()) continue;
        if (mask ? !s.fillEvenOdd : !s.clipEvenOdd) p = EvenOddEquivalent(p);
        area = UniteAreas(area, p);
    }
    return area;
}

Shape Builder::clip(const Shape& content, const QString& clipId, const Context& ctx) {
    const Node* cp = m_dom.byId(clipId);
    const bool mask = cp && cp->name == u"mask"_s;
    if (!cp || (cp->name != u"clipPath"_s && !mask)) return content; // drawn unclipped, as viewers do
    const QString units = cp->attr(mask ? u"maskContentUnits"_s : u"clipPathUnits"_s);
    QTransform toPage = ParseTransform(cp->attr(u"transform"_s)) * ctx.toPage;
    if (units == u"objectBoundingBox"_s) {
        bool ok = false;
        const QTransform toUser = ctx.toPage.inverted(&ok);
        const QRectF user = ok ? toUser.mapRect(pageBox(content)) : QRectF();
        toPage = ParseTransform(cp->attr(u"transform"_s)) *
                 QTransform(user.width(), 0, 0, user.height(), user.x(), user.y()) * ctx.toPage;
    }
    // Children inherit from the clip path or mask, not from what it cuts.
    double strength = 0;
    const QPainterPath area =
        clipArea(*cp, ComputeStyle(Style(), *cp, ctx.viewport), toPage, ctx.viewport, mask ? &strength : nullptr);
    if (area.isEmpty()) { // cut away entirely
        content.Delete();
        return {};
    }
    Shape container = curve(area);
    container.Fill().ApplyNoFill();
    container.Outline().SetNoOutline();
    if (mask) FoldOpacity(content, strength);
    content.AddToPowerClip(container);
    return container;
}

} // namespace qv::draw::svg
