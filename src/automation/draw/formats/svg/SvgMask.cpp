// A mask of shapes shown with what the host has: each painted area of the mask lets the
// content through as strongly as its luminance times its opacity says (SVG's luminance
// mask). The mask's areas are painted into pieces of one level each, later areas over
// earlier ones as the mask paints them; the content is shown once per level, cut to that
// level's pieces (a PowerClip) and faded by it (uniform transparency). Strokes count as
// the area they cover. Gradients and pictures in a mask count by their average.
#include "automation/draw/formats/svg/SvgBuilder.h"

#include "automation/draw/formats/svg/SvgAreas.h"
#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/formats/svg/SvgGradient.h"
#include "automation/draw/formats/svg/SvgImage.h"
#include "automation/draw/formats/svg/SvgLook.h"
#include "automation/draw/formats/svg/SvgStroke.h"
#include "automation/draw/formats/svg/SvgUnits.h"

#include <algorithm>
#include <cmath>
#include <QSet>
#include <map>

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

namespace {

// Beyond these the content would be repeated too often, or the mask cut into too many
// pieces: the mask is then taken as one level over all its areas.
constexpr size_t maxLevels = 8;
constexpr size_t maxPieces = 64;
constexpr size_t maxLayers = 32;

bool isBasicShape(QStringView name) {
    static const QSet<QStringView> names = {u"rect", u"circle", u"ellipse", u"line",
                                            u"polyline", u"polygon", u"path"};
    return names.contains(name);
}

double luminance(const QColor& c) { return 0.2125 * c.redF() + 0.7154 * c.greenF() + 0.0721 * c.blueF(); }

// A piece of the mask and how much it lets through.
struct Piece {
    QPainterPath area;
    double passes;
};

// `layer` painted over the pieces so far: where it covers a piece, what shows there is its
// own value over what the piece let through, by the layer's alpha.
void paintOver(std::vector<Piece>& pieces, QPainterPath& covered, const MaskLayer& layer) {
    std::vector<Piece> next;
    next.reserve(pieces.size() + 2);
    const QRectF reach = layer.area.controlPointRect();
    for (Piece& p : pieces) {
        if (!p.area.controlPointRect().intersects(reach)) {
            next.push_back(std::move(p));
            continue;
        }
        const QPainterPath outside = SubtractAreas(p.area, layer.area);
        if (!outside.isEmpty()) next.push_back({outside, p.passes});
        if (layer.alpha < 0.999) {
            const QPainterPath inside = IntersectAreas(p.area, layer.area);
            if (!inside.isEmpty()) next.push_back({inside, layer.value + p.passes * (1 - layer.alpha)});
        }
    }
    const QPainterPath fresh = layer.alpha < 0.999 ? SubtractAreas(layer.area, covered) : layer.area;
    if (!fresh.isEmpty()) next.push_back({fresh, layer.value});
    covered = UniteAreas(covered, layer.area);
    pieces = std::move(next);
}

} // namespace

bool Builder::maskLayers(const Node& parent, const Style& parentStyle, const QTransform& toPage, const QSizeF& vp,
                         double opacity, std::vector<MaskLayer>& out) {
    for (const auto& c : parent.children) {
        if (c->isText()) continue;
        const Node* shape = c;
        Style s = ComputeStyle(parentStyle, *c, vp);
        QTransform t = ParseTransform(c->attr(u"transform"_s)) * toPage;
        if (s.displayNone) continue;
        const double shown = opacity * s.opacity;
        if (c->name == u"g"_s || c->name == u"a"_s) {
            // A group's opacity fades each of its shapes (exact where they do not overlap).
            if (!maskLayers(*c, s, t, vp, shown, out)) return false;
            continue;
        }
        if (c->name == u"use"_s) {
            shape = m_dom.byId(LocalReference(c->attr(u"href"_s)));
            if (!shape || shape->name == u"g"_s || shape->name == u"symbol"_s || shape->name == u"svg"_s) return false;
            t = ParseTransform(shape->attr(u"transform"_s)) * useOffset(*c, vp) * t;
            s = ComputeStyle(s, *shape, vp);
        }
        if (s.displayNone || !s.visible || shown <= 0) continue;
        // The paint's luminance times its alpha, and its alpha, as the mask sees them.
        auto look = [&](const Paint& p, double paintOpacity) -> std::optional<std::pair<double, double>> {
            if (p.kind == Paint::Reference) {
                const Gradient* g = m_gradients.find(p.reference, vp);
                if (!g || g->stops.empty()) return std::nullopt;
                double value = 0, alpha = 0;
                for (const GradientStop& stop : g->stops) {
                    value += luminance(stop.color) * stop.color.alphaF();
                    alpha += stop.color.alphaF();
                }
                const double n = double(g->stops.size()), k = paintOpacity * shown;
                return std::pair(value / n * k, alpha / n * k);
            }
            const auto colour = s.solid(p, paintOpacity * shown);
            if (!colour || colour->alphaF() <= 0) return std::nullopt;
            return std::pair(luminance(*colour) * colour->alphaF(), colour->alphaF());
        };
        auto add = [&](QPainterPath area, const std::pair<double, double>& v) {
            if (area.isEmpty()) return;
            if (!s.clipPath.isEmpty()) {
                Context own;
                own.toPage = t;
                own.style = s;
                own.viewport = vp;
                const QRectF box = shape->name == u"text"_s ? QRectF() : userPath(*shape, vp, s.fontSize, true).boundingRect();
                if (const auto cut = clipRegion(s.clipPath, own, box)) area = IntersectAreas(area, *cut);
            }
            if (!area.isEmpty()) out.push_back({area, v.first, v.second});
        };
        if (shape->name == u"text"_s) {
            if (const auto v = look(s.fill, s.fillOpacity)) add(textOutline(*shape, s, t, vp), *v);
        } else if (shape->name == u"image"_s) {
            const QImage shownPicture = picture(*shape);
            const QRectF port = ImageViewport(*shape, shownPicture.size(), vp);
            if (shownPicture.isNull() || port.isEmpty()) continue;
            QPainterPath p;
            p.addRect(port);
            const double v = PictureLuminance(shownPicture) * shown;
            add(t.map(p), {v, shown});
        } else if (isBasicShape(shape->name)) {
            const QPainterPath user = userPath(*shape, vp, s.fontSize, true);
            if (user.isEmpty()) continue;
            if (const auto v = look(s.fill, s.fillOpacity)) {
                QPainterPath fill = t.map(user);
                fill.setFillRule(s.fillEvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
                add(s.fillEvenOdd ? fill : EvenOddEquivalent(fill), *v);
            }
            if (const auto v = look(s.stroke, s.strokeOpacity)) {
                const QPainterPath stroke = StrokedArea(user, s);
                if (!stroke.isEmpty()) add(EvenOddEquivalent(t.map(stroke)), *v);
            }
        } else if (shape->name == u"svg"_s || shape->name == u"switch"_s || shape->name == u"foreignObject"_s) {
            return false; // nested drawings and the like: taken as one level
        }
        if (out.size() > maxLayers) return false;
    }
    return true;
}

std::optional<Shape> Builder::luminanceMask(const Shape& content, const Node& mask, const QTransform& toPage,
                                            const Context& ctx, const QRectF& box) {
    std::vector<MaskLayer> layers;
    if (!maskLayers(mask, ComputeStyle(Style(), mask, ctx.viewport), toPage, ctx.viewport, 1, layers))
        return std::nullopt;
    std::vector<Piece> pieces;
    QPainterPath covered;
    for (const MaskLayer& layer : layers) {
        paintOver(pieces, covered, layer);
        if (pieces.size() > maxPieces) return std::nullopt;
    }
    // What lies outside the mask's own rectangle is hidden.
    const QSizeF& vp = ctx.viewport;
    QRectF region;
    if (mask.attr(u"maskUnits"_s) == u"userSpaceOnUse"_s) {
        region = QRectF(ParseLength(mask.attr(u"x"_s), Axis::X, vp, 16, -0.1 * vp.width()),
                        ParseLength(mask.attr(u"y"_s), Axis::Y, vp, 16, -0.1 * vp.height()),
                        ParseLength(mask.attr(u"width"_s), Axis::X, vp, 16, 1.2 * vp.width()),
                        ParseLength(mask.attr(u"height"_s), Axis::Y, vp, 16, 1.2 * vp.height()));
    } else if (box.width() > 0 && box.height() > 0) {
        auto part = [&](const QString& key, double fallback) {
            const QStringView v = mask.attr(key).trimmed();
            return v.isEmpty() ? fallback : v.endsWith(u'%') ? ParseFraction(v, fallback) : ParseNumber(v, fallback);
        };
        region = QRectF(box.x() + part(u"x"_s, -0.1) * box.width(), box.y() + part(u"y"_s, -0.1) * box.height(),
                        part(u"width"_s, 1.2) * box.width(), part(u"height"_s, 1.2) * box.height());
    }
    QPainterPath regionOnPage;
    regionOnPage.addRect(region);
    regionOnPage = ctx.toPage.map(regionOnPage);
    const bool cutByRegion = !regionOnPage.controlPointRect().contains(covered.controlPointRect());

    // The pieces gathered by level (whole percentages of transparency, as the host keeps it).
    std::map<int, std::pair<QPainterPath, double>> levels;
    for (Piece& p : pieces) {
        const int amount = TransparencyFor(p.passes);
        if (amount >= 100) continue; // lets nothing through
        QPainterPath area = cutByRegion ? IntersectAreas(p.area, regionOnPage) : p.area;
        if (area.isEmpty()) continue;
        auto& level = levels[amount];
        level.first.addPath(area); // pieces never overlap: even-odd keeps them whole
        level.second = p.passes;
    }
    if (levels.size() > maxLevels) return std::nullopt;
    if (levels.empty()) { // hidden entirely
        content.Delete();
        return Shape();
    }
    ShapeRange shown;
    bool first = true;
    for (const auto& [amount, level] : levels) {
        const Shape piece = first ? content : content.Duplicate();
        first = false;
        FoldOpacity(piece, level.second);
        shown.Add(powerClip(piece, level.first));
    }
    return shown.Count() == 1 ? shown.Item(1) : shown.Group();
}

} // namespace qv::draw::svg
