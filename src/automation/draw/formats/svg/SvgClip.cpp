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
#include "automation/draw/formats/svg/SvgUnits.h"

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

// How much a mask pixel lets through: its luminance (SVG's coefficients) times its alpha.
double passes(QRgb p) {
    return (0.2125 * qRed(p) + 0.7154 * qGreen(p) + 0.0721 * qBlue(p)) / 255 * qAlpha(p) / 255;
}

// What a picture lets through on average, taken on a small copy.
double pictureStrength(const QImage& picture) {
    const QImage small = picture.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < small.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(small.constScanLine(y));
        for (int x = 0; x < small.width(); ++x) sum += passes(row[x]);
    }
    return sum / (small.width() * small.height());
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
            const int alpha = int(std::lround(qAlpha(row[x]) * passes(k[x])));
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
        only = c.get();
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
            t = ParseTransform(shape->attr(u"transform"_s)) * useOffset(*c, vp) * t;
            s = ComputeStyle(s, *shape, vp);
        }
        if (s.displayNone || !s.visible || shape->name == u"text"_s) continue;
        if (mask && shape->name == u"image"_s) {
            const QImage shown = picture(*shape);
            const QRectF port = ImageViewport(*shape, shown.size(), vp);
            if (shown.isNull() || port.isEmpty()) continue;
            *strength = std::max(*strength, pictureStrength(shown) * s.opacity);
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
    if (mask && content.Type() == 5) {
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
