// Clip paths become PowerClips: the clipped shape goes inside a container curve of the
// clip's area that has neither fill nor outline, so only the clip's shape cuts. A mask is
// taken as the clip of the area its shapes paint (white shapes, the usual mask, cut
// exactly; black or unpainted shapes, which hide, add nothing); the strongest shape's
// lightness and opacity, a gradient's or picture's taken on average, fade the content as a
// whole. A picture masked by a picture over the same place (how cairo writes a picture
// with transparency) gets the mask's luminance as its alpha instead.
#include "automation/draw/formats/svg/SvgBuilder.h"

#include "automation/draw/Bitmap.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/formats/svg/SvgAreas.h"
#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/formats/svg/SvgGradient.h"
#include "automation/draw/formats/svg/SvgImage.h"
#include "automation/draw/formats/svg/SvgLook.h"
#include "automation/draw/formats/svg/SvgPath.h"
#include "automation/draw/formats/svg/SvgText.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/formats/svg/SvgUnits.h"
#include "automation/draw/internal/Geometry.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

namespace {

// How much of the masked content a mask shape lets through, 0..1.
double maskStrength(Gradients& gradients, const Style& s, const QSizeF& vp) {
    double strength = 0;
    if (s.fill.kind == Paint::Reference) {
        if (const Gradient* g = gradients.find(s.fill.reference, vp); g && !g->stops.empty()) {
            for (const GradientStop& stop : g->stops) strength += stop.color.lightnessF() * stop.color.alphaF();
            strength /= double(g->stops.size());
        }
    } else if (const auto fill = s.solid(s.fill, 1)) {
        strength = fill->lightnessF() * fill->alphaF();
    }
    return strength * s.fillOpacity * s.opacity;
}

// The content's alpha times what the mask lets through, pixel by pixel.
QImage masked(const QImage& content, const QImage& mask) {
    QImage out = content.convertToFormat(QImage::Format_ARGB32);
    const QImage m = mask.size() == out.size()
                         ? mask.convertToFormat(QImage::Format_ARGB32)
                         : mask.scaled(out.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const QRgb* k = reinterpret_cast<const QRgb*>(m.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int alpha = int(std::lround(qAlpha(row[x]) * LuminancePasses(k[x])));
            row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), alpha);
        }
    }
    return out;
}

} // namespace

std::optional<Builder::MaskPicture> Builder::maskPicture(const Node& mask, const QTransform& toPage, const QSizeF& vp) {
    const Node* only = nullptr;
    for (const auto& c : mask.children) {
        if (c->isText()) continue;
        if (only) return std::nullopt;
        only = c;
    }
    if (!only) return std::nullopt;
    QTransform t = ParseTransform(only->attr(u"transform"_s)) * toPage;
    const Node* image = only;
    if (only->name == u"use"_s) {
        image = m_dom.byId(LocalReference(only->attr(u"href"_s)));
        if (!image) return std::nullopt;
        t = ParseTransform(image->attr(u"transform"_s)) * useOffset(*only, vp) * t;
    }
    if (image->name != u"image"_s) return std::nullopt;
    MaskPicture out;
    out.picture = picture(*image);
    const QRectF port = ImageViewport(*image, out.picture.size(), vp);
    if (out.picture.isNull() || port.isEmpty()) return std::nullopt;
    out.picture = AsPlaced(out.picture, t);
    out.onPage = t.mapRect(port);
    return out;
}

QPainterPath Builder::clipArea(const Node& parent, const Style& parentStyle, const QTransform& toPage,
                               const QSizeF& vp, double* strength) {
    const bool mask = strength != nullptr;
    QPainterPath area;
    for (const auto& c : parent.children) {
        if (c->isText()) continue;
        const Node* shape = c;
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
            t = ParseTransform(shape->attr(u"transform"_s)) * useOffset(*c, vp) * t;
            s = ComputeStyle(s, *shape, vp);
        }
        if (s.displayNone || !s.visible) continue;
        if (shape->name == u"text"_s) {
            if (!mask) area = UniteAreas(area, textOutline(*shape, s, t, vp));
            continue;
        }
        if (mask && shape->name == u"image"_s) {
            const QImage shown = picture(*shape);
            const QRectF port = ImageViewport(*shape, shown.size(), vp);
            if (shown.isNull() || port.isEmpty()) continue;
            *strength = std::max(*strength, PictureLuminance(shown) * s.opacity);
            QPainterPath p;
            p.addRect(port);
            area = UniteAreas(area, t.map(p));
            continue;
        }
        if (mask) {
            const double shows = maskStrength(m_gradients, s, vp);
            if (shows < 0.02) continue;
            *strength = std::max(*strength, shows);
        }
        const QPainterPath user = userPath(*shape, vp, s.fontSize, true);
        QPainterPath p = t.map(user);
        if (p.isEmpty()) continue;
        if (mask ? !s.fillEvenOdd : !s.clipEvenOdd) p = EvenOddEquivalent(p);
        if (!mask && !s.clipPath.isEmpty()) {
            // A child cut by a clip path of its own adds only what that lets through.
            Context own;
            own.toPage = t;
            own.style = s;
            own.viewport = vp;
            if (const auto cut = clipRegion(s.clipPath, own, user.boundingRect())) p = IntersectAreas(p, *cut);
            if (p.isEmpty()) continue;
        }
        area = UniteAreas(area, p);
    }
    return area;
}

QPainterPath Builder::textOutline(const Node& text, const Style& style, const QTransform& toPage, const QSizeF& vp) {
    // The text made as the drawing would show it, its glyphs' outlines taken, and gone.
    const Shape made = MakeText(m_layer, text, style, LookContext{m_gradients, m_app, m_doc, vp, toPage, {}, {}});
    if (made.IsNull()) return {};
    QPainterPath out;
    std::vector<Shape> texts{made};
    if (made.Type() == 7) {
        texts.clear();
        const Shapes members = made.Shapes();
        for (int i = 1; i <= members.Count(); ++i) texts.push_back(members.Item(i));
    }
    for (const Shape& t : texts) {
        t.ConvertToCurves();
        QPainterPath glyphs = internal::docPath(*t.node());
        glyphs.setFillRule(Qt::WindingFill);
        out = UniteAreas(out, EvenOddEquivalent(glyphs));
    }
    made.Delete();
    return out;
}

std::optional<QPainterPath> Builder::clipRegion(QStringView clipId, const Context& ctx, const QRectF& box) {
    const Node* cp = m_dom.byId(clipId);
    if (!cp || cp->name != u"clipPath"_s) return std::nullopt; // drawn unclipped, as viewers do
    // A clip reached again through its own references: that reference is left out, as
    // viewers break the loop, and what came before it still cuts.
    if (m_clipping.contains(cp)) return std::nullopt;
    m_clipping.insert(cp);
    const auto done = qScopeGuard([&] { m_clipping.remove(cp); });
    const QTransform own = ParseTransform(cp->attr(u"transform"_s));
    QTransform toPage = own * ctx.toPage;
    if (cp->attr(u"clipPathUnits"_s) == u"objectBoundingBox"_s) {
        // The box's units first, then the clip path's own transform.
        if (box.width() <= 0 || box.height() <= 0) return QPainterPath();
        toPage = QTransform(box.width(), 0, 0, box.height(), box.x(), box.y()) * own * ctx.toPage;
    }
    // Children inherit from the clip path and where it stands in the file, not from
    // what it cuts.
    std::vector<const Node*> ancestors;
    for (const Node* up = cp->parent; up; up = up->parent) ancestors.push_back(up);
    Style inherited;
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) inherited = ComputeStyle(inherited, **it, ctx.viewport);
    const Style style = ComputeStyle(inherited, *cp, ctx.viewport);
    QPainterPath area = clipArea(*cp, style, toPage, ctx.viewport, nullptr);
    if (!style.clipPath.isEmpty() && !area.isEmpty()) {
        // A clip path cut by another: what both let through.
        if (const auto outer = clipRegion(style.clipPath, ctx, box)) area = IntersectAreas(area, *outer);
    }
    return area;
}

namespace {
bool same(const QTransform& a, const QTransform& b) {
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21() &&
           a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32() && a.m33() == b.m33();
}
// Exactly, not Qt's fuzzy ==: a cached area serves only inputs that would give it again.
bool same(const QRectF& a, const QRectF& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}
} // namespace

internal::Cow<internal::CurveData> Builder::clipCurve(QStringView clipId, const Node& cp, const Context& ctx,
                                                      const QRectF& box) {
    for (auto it = m_clipUses.rbegin(); it != m_clipUses.rend(); ++it)
        if (it->clipPath == &cp && same(it->toPage, ctx.toPage) && same(it->box, box) &&
            it->viewport.width() == ctx.viewport.width() && it->viewport.height() == ctx.viewport.height()) {
            // The latest used stays longest.
            std::rotate(it.base() - 1, it.base(), m_clipUses.end());
            return m_clipUses.back().curve;
        }
    // The area depends on the clip path, where it is drawn and the box alone (the clip
    // path's children inherit from it, not from what it cuts).
    const std::optional<QPainterPath> area = clipRegion(clipId, ctx, box);
    internal::Cow<internal::CurveData> curve;
    if (area && !area->isEmpty()) {
        internal::CurveData data = internal::curveFromPath(*area);
        data.nonZero = false;
        curve = internal::Cow<internal::CurveData>(std::move(data));
    }
    // Drawings share a few clip paths among many shapes; one per shape (boxes apart) push
    // each other out.
    constexpr size_t keep = 16;
    if (m_clipUses.size() == keep) m_clipUses.erase(m_clipUses.begin());
    m_clipUses.push_back(ClipUse{&cp, ctx.toPage, box, ctx.viewport, curve});
    return curve;
}

QRectF Builder::userBox(const Shape& s, const Context& ctx) const {
    bool ok = false;
    const QTransform toUser = ctx.toPage.inverted(&ok);
    // The geometry mapped back, not the page box: a turned shape's page box is larger.
    return ok ? toUser.map(internal::docPath(*s.node())).boundingRect() : QRectF();
}

Shape Builder::clip(const Shape& content, QStringView clipId, const Context& ctx, const QRectF& geometry) {
    const auto boxOf = [&] { return geometry.isNull() ? userBox(content, ctx) : geometry; };
    const Node* cp = m_dom.byId(clipId);
    if (cp && cp->name == u"clipPath"_s) {
        const bool box = cp->attr(u"clipPathUnits"_s) == u"objectBoundingBox"_s;
        const internal::Cow<internal::CurveData> area = clipCurve(clipId, *cp, ctx, box ? boxOf() : QRectF());
        if (area.isNull()) { // cut away entirely
            content.Delete();
            return {};
        }
        return powerClip(content, area);
    }
    if (!cp || cp->name != u"mask"_s) return content; // drawn unmasked, as viewers do
    QTransform toPage = ParseTransform(cp->attr(u"transform"_s)) * ctx.toPage;
    if (cp->attr(u"maskContentUnits"_s) == u"objectBoundingBox"_s) {
        const QRectF user = boxOf();
        toPage = ParseTransform(cp->attr(u"transform"_s)) *
                 QTransform(user.width(), 0, 0, user.height(), user.x(), user.y()) * ctx.toPage;
    }
    if (content.Type() == 5) {
        const auto soft = maskPicture(*cp, toPage, ctx.viewport);
        const QRectF box = pageBox(content);
        const double tolerance = 0.01 * std::max(box.width(), box.height());
        if (soft && std::abs(soft->onPage.left() - box.left()) <= tolerance &&
            std::abs(soft->onPage.top() - box.top()) <= tolerance &&
            std::abs(soft->onPage.width() - box.width()) <= tolerance &&
            std::abs(soft->onPage.height() - box.height()) <= tolerance) {
            Bitmap bitmap = content.Bitmap();
            bitmap.SetImage(masked(bitmap.Image(), soft->picture), bitmap.Mode());
            return content;
        }
    }
    if (auto shown = luminanceMask(content, *cp, toPage, ctx, boxOf())) return *shown;
    // Children inherit from the mask, not from what it cuts.
    double strength = 0;
    const QPainterPath area = clipArea(*cp, ComputeStyle(Style(), *cp, ctx.viewport), toPage, ctx.viewport, &strength);
    if (area.isEmpty()) { // hidden entirely
        content.Delete();
        return {};
    }
    FoldOpacity(content, strength);
    return powerClip(content, area);
}

} // namespace qv::draw::svg
