// Clip paths become PowerClips: the clipped shape goes inside a container curve of the
// clip's area that has neither fill nor outline, so only the clip's shape cuts.
#include "automation/draw/formats/svg/SvgBuilder.h"

#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/formats/svg/SvgPath.h"
#include "automation/draw/formats/svg/SvgUnits.h"

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

QPainterPath Builder::clipArea(const Node& cp, const QTransform& toPage, const QSizeF& vp) {
    // A clip path's children inherit from the clip path, not from what it clips.
    const Style clipStyle = ComputeStyle(Style(), cp, vp);
    QPainterPath area;
    for (const auto& c : cp.children) {
        if (c->isText()) continue;
        const Node* shape = c.get();
        Style s = ComputeStyle(clipStyle, *c, vp);
        QTransform t = ParseTransform(c->attr(u"transform"_s)) * toPage;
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
        QPainterPath p = t.map(userPath(*shape, vp, s.fontSize));
        if (p.isEmpty()) continue;
        if (!s.clipEvenOdd) p = EvenOddEquivalent(p);
        area = UniteAreas(area, p);
    }
    return area;
}

Shape Builder::clip(const Shape& content, const QString& clipId, const Context& ctx) {
    const Node* cp = m_dom.byId(clipId);
    if (!cp || cp->name != u"clipPath"_s) return content; // drawn unclipped, as viewers do
    QTransform toPage = ParseTransform(cp->attr(u"transform"_s)) * ctx.toPage;
    if (cp->attr(u"clipPathUnits"_s) == u"objectBoundingBox"_s) {
        bool ok = false;
        const QTransform toUser = ctx.toPage.inverted(&ok);
        const Rect box = content.BoundingBox();
        const QRectF pageBox(m_doc.ToUnits(box.x(), 3), m_doc.ToUnits(box.y(), 3), m_doc.ToUnits(box.Width(), 3),
                             m_doc.ToUnits(box.Height(), 3));
        const QRectF user = ok ? toUser.mapRect(pageBox) : QRectF();
        toPage = ParseTransform(cp->attr(u"transform"_s)) *
                 QTransform(user.width(), 0, 0, user.height(), user.x(), user.y()) * ctx.toPage;
    }
    const QPainterPath area = clipArea(*cp, toPage, ctx.viewport);
    if (area.isEmpty()) { // clipped away entirely
        content.Delete();
        return {};
    }
    Shape container = curve(area);
    container.Fill().ApplyNoFill();
    container.Outline().SetNoOutline();
    content.AddToPowerClip(container);
    return container;
}

} // namespace qv::draw::svg
