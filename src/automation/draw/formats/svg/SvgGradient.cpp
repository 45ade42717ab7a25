#include "automation/draw/formats/svg/SvgGradient.h"

#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/formats/svg/SvgStyle.h"
#include "automation/draw/formats/svg/SvgUnits.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

namespace {

bool isGradient(const Node* n) {
    return n && (n->name == u"linearGradient"_s || n->name == u"radialGradient"_s);
}

// A coordinate of a gradient: a fraction (or percentage) of the box in box units, a
// length in user space.
double coordinate(const QString& v, bool objectBox, Axis axis, const QSizeF& vp) {
    const QString t = v.trimmed();
    if (objectBox) return t.endsWith(u'%') ? ParseFraction(t, 0) : ParseLength(t, axis, vp);
    return ParseLength(t, axis, vp);
}

QColor mix(const QColor& a, const QColor& b, double f) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * f), float(a.greenF() + (b.greenF() - a.greenF()) * f),
                            float(a.blueF() + (b.blueF() - a.blueF()) * f),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * f));
}

using Channels = std::array<double, 4>; // red, green, blue, alpha 0..255

Channels channelsOf(const QColor& c) { return {double(c.red()), double(c.green()), double(c.blue()), double(c.alpha())}; }

// Stops that lie on the straight blend between the stops kept around them add nothing
// (cairo writes a gradient as 256 of them); they are left out. Positions are fractions
// 0..1 along the host's axis, rising.
// A blend from the last stop kept is a slope per channel; every stop passed over narrows
// the slopes that still run close enough to it, so each stop is looked at once (gradients
// of hundreds of stops fill thousands of shapes).
std::vector<std::pair<double, QColor>> withoutInbetweens(const QColor& start,
                                                         const std::vector<std::pair<double, QColor>>& mids,
                                                         const QColor& end) {
    std::vector<std::pair<double, QColor>> all;
    all.emplace_back(0, start);
    all.insert(all.end(), mids.begin(), mids.end());
    all.emplace_back(1, end);
    constexpr double tolerance = 2.5; // of 255: two after rounding
    constexpr double unbounded = std::numeric_limits<double>::infinity();
    std::vector<std::pair<double, QColor>> kept;
    size_t from = 0; // index into `all` of the last stop kept
    Channels c0 = channelsOf(start), low, high;
    low.fill(-unbounded), high.fill(unbounded);
    bool feasible = true; // some blend from `from` runs close to every stop passed over
    for (size_t i = 1; i + 1 < all.size(); ++i) {
        const double p0 = all[from].first;
        const Channels ci = channelsOf(all[i].second), c1 = channelsOf(all[i + 1].second);
        const double di = all[i].first - p0, d1 = all[i + 1].first - p0;
        bool onLine = feasible && d1 > 0;
        for (size_t ch = 0; ch < 4; ++ch) {
            if (di > 0) {
                low[ch] = std::max(low[ch], (ci[ch] - tolerance - c0[ch]) / di);
                high[ch] = std::min(high[ch], (ci[ch] + tolerance - c0[ch]) / di);
            } else if (std::abs(ci[ch] - c0[ch]) > tolerance) {
                feasible = onLine = false;
            }
            if (onLine) {
                const double slope = (c1[ch] - c0[ch]) / d1;
                onLine = slope >= low[ch] && slope <= high[ch];
            }
        }
        if (onLine) continue;
        kept.push_back(all[i]);
        from = i;
        c0 = ci;
        low.fill(-unbounded), high.fill(unbounded);
        feasible = true;
    }
    return kept;
}

} // namespace

QColor Gradient::colorAt(double t) const {
    if (stops.empty()) return {};
    // Of stops at one offset the last holds from there on, also as the padding before
    // the first offset.
    t = std::max(t, stops.front().offset);
    const auto after = std::upper_bound(stops.begin(), stops.end(), t,
                                        [](double v, const GradientStop& s) { return v < s.offset; });
    if (after == stops.end()) return stops.back().color;
    const GradientStop &a = *(after - 1), &b = *after;
    return mix(a.color, b.color, (t - a.offset) / (b.offset - a.offset));
}

QColor Gradient::spreadColorAt(double t) const {
    if (spread != 0 && std::isfinite(t) && (t < 0 || t > 1)) {
        const double whole = std::floor(t);
        t -= whole;
        if (spread == 1 && std::fmod(std::abs(whole), 2.0) == 1) t = 1 - t;
    }
    return colorAt(t);
}

bool Gradient::isUniform() const { return stops.size() == 1 || (radial && radius <= 0); }

std::optional<Gradient> ReadGradient(const Dom& dom, const QString& id, const QSizeF& vp) {
    const Node* first = dom.byId(id);
    if (!isGradient(first)) return std::nullopt;
    // The chain of hrefs, each attribute and the stops taken from the first that has them.
    std::vector<const Node*> chain;
    QSet<const Node*> seen;
    for (const Node* n = first; isGradient(n) && !seen.contains(n); n = dom.byId(LocalReference(n->attr(u"href"_s)))) {
        seen.insert(n);
        chain.push_back(n);
    }
    // Geometry comes only from gradients of the same kind; units, transform and stops
    // from any.
    static const QSet<QString> linearOnly{u"x1"_s, u"y1"_s, u"x2"_s, u"y2"_s};
    static const QSet<QString> radialOnly{u"cx"_s, u"cy"_s, u"r"_s, u"fx"_s, u"fy"_s, u"fr"_s};
    auto takes = [&](const Node* n, const QString& key) {
        if (!n->has(key)) return false;
        if (linearOnly.contains(key)) return n->name == u"linearGradient"_s;
        if (radialOnly.contains(key)) return n->name == u"radialGradient"_s;
        return true;
    };
    auto attr = [&](const QString& key, const QString& fallback) {
        for (const Node* n : chain)
            if (takes(n, key)) return n->attr(key);
        return fallback;
    };
    Gradient g;
    g.radial = first->name == u"radialGradient"_s;
    g.objectBox = attr(u"gradientUnits"_s, u"objectBoundingBox"_s) != u"userSpaceOnUse"_s;
    g.transform = ParseTransform(attr(u"gradientTransform"_s, {}));
    const QString spread = attr(u"spreadMethod"_s, {});
    g.spread = spread == u"reflect"_s ? 1 : spread == u"repeat"_s ? 2 : 0;
    auto c = [&](const QString& key, const QString& fallback, Axis axis) {
        return coordinate(attr(key, fallback), g.objectBox, axis, vp);
    };
    if (g.radial) {
        g.centre = QPointF(c(u"cx"_s, u"50%"_s, Axis::X), c(u"cy"_s, u"50%"_s, Axis::Y));
        const bool fx = std::any_of(chain.begin(), chain.end(), [&](const Node* n) { return takes(n, u"fx"_s); });
        const bool fy = std::any_of(chain.begin(), chain.end(), [&](const Node* n) { return takes(n, u"fy"_s); });
        g.focal = QPointF(fx ? c(u"fx"_s, {}, Axis::X) : g.centre.x(), fy ? c(u"fy"_s, {}, Axis::Y) : g.centre.y());
        g.radius = c(u"r"_s, u"50%"_s, Axis::Diagonal);
        g.focalRadius = std::clamp(c(u"fr"_s, u"0%"_s, Axis::Diagonal), 0.0, std::max(g.radius, 0.0));
    } else {
        g.p1 = QPointF(c(u"x1"_s, u"0%"_s, Axis::X), c(u"y1"_s, u"0%"_s, Axis::Y));
        g.p2 = QPointF(c(u"x2"_s, u"100%"_s, Axis::X), c(u"y2"_s, u"0%"_s, Axis::Y));
    }
    for (const Node* n : chain) {
        double last = 0;
        // currentColor and inherit in a stop resolve through the gradient holding it and
        // that gradient's ancestors.
        std::optional<Style> holder;
        for (const auto& child : n->children) {
            if (child->name != u"stop"_s) continue;
            if (!holder) {
                std::vector<const Node*> line;
                for (const Node* a = n; a; a = a->parent) line.push_back(a);
                holder = Style();
                for (auto it = line.rbegin(); it != line.rend(); ++it) holder = ComputeStyle(*holder, **it, vp);
            }
            const Style s = ComputeStyle(*holder, *child, vp);
            const double offset = std::max(last, std::clamp(ParseFraction(child->attr(u"offset"_s), 0), 0.0, 1.0));
            last = offset;
            QColor color = s.stopColor;
            color.setAlphaF(float(color.alphaF() * s.stopOpacity));
            g.stops.push_back({offset, color});
        }
        if (!g.stops.empty()) break;
    }
    if (!g.stops.empty()) {
        double alpha = 0;
        for (const GradientStop& s : g.stops) alpha += s.color.alphaF();
        g.meanAlpha = alpha / double(g.stops.size());
    }
    return g;
}

const Gradient* Gradients::find(const QString& id, const QSizeF& viewport) {
    const auto key = std::make_tuple(id, viewport.width(), viewport.height());
    auto it = m_read.find(key);
    if (it == m_read.end()) it = m_read.emplace(key, ReadGradient(m_dom, id, viewport)).first;
    return it->second ? &*it->second : nullptr;
}

FountainSpec ToFountain(const Gradient& g, const QTransform& toPage, const QRectF& userBox, const QRectF& pageBox) {
    FountainSpec f;
    const QTransform box = g.objectBox ? QTransform(userBox.width(), 0, 0, userBox.height(), userBox.x(), userBox.y())
                                       : QTransform();
    const QTransform gradToPage = g.transform * box * toPage;
    bool invertible = false;
    const QTransform pageToGrad = gradToPage.inverted(&invertible);
    const QPointF centre = pageBox.center();
    // The SVG offset along the host's axis is affine in the host's fraction f:
    // t = base + slope * f (slope 0: one offset over the whole area).
    double base = 0, slope = 0;
    if (!g.radial) {
        const QPointF d = g.p2 - g.p1;
        const double dd = QPointF::dotProduct(d, d);
        auto tAt = [&](const QPointF& page) {
            return dd > 0 && invertible ? QPointF::dotProduct(pageToGrad.map(page) - g.p1, d) / dd : 0.0;
        };
        // t is affine on the page; its gradient is the direction the colours change.
        const double t0 = tAt(centre);
        const QPointF grad(tAt(centre + QPointF(1, 0)) - t0, tAt(centre + QPointF(0, 1)) - t0);
        const double rise = std::hypot(grad.x(), grad.y());
        f.type = 1;
        f.angle = rise > 0 ? std::atan2(grad.y(), grad.x()) * 180 / M_PI : 0;
        const QPointF dir = rise > 0 ? grad / rise : QPointF(1, 0);
        const double half = (std::abs(dir.x()) * pageBox.width() + std::abs(dir.y()) * pageBox.height()) / 2;
        base = t0 - rise * half;
        slope = 2 * rise * half;
    } else {
        // The host's fountain has one centre. Halfway between the circle's centre and the
        // focal point (where the first colour is) came closest to a reference renderer's
        // picture; either point alone leaves the highlight, or the rim, out of place.
        const QPointF c = gradToPage.map((g.centre + g.focal) / 2);
        const double scale = std::sqrt(std::abs(gradToPage.determinant()));
        const double r = g.radius * scale, fr = std::min(g.focalRadius * scale, r);
        f.type = 2;
        f.centerOffsetX = pageBox.width() > 0 ? (c.x() - centre.x()) / (pageBox.width() / 2) * 100 : 0;
        f.centerOffsetY = pageBox.height() > 0 ? (c.y() - centre.y()) / (pageBox.height() / 2) * 100 : 0;
        const double reach = std::hypot(std::max(std::abs(c.x() - pageBox.left()), std::abs(pageBox.right() - c.x())),
                                        std::max(std::abs(c.y() - pageBox.top()), std::abs(pageBox.bottom() - c.y())));
        // The host's start colour is on the outside (f = 0, at `reach`), its end colour in
        // the centre. Offset 0 lies on the focal circle (radius fr), 1 on the outer circle.
        if (r > fr) {
            base = (reach - fr) / (r - fr);
            slope = -reach / (r - fr);
        } else {
            base = 1;
        }
    }
    const FountainRamp& ramp = g.rampFor(base, slope);
    f.start = ramp.start;
    f.end = ramp.end;
    f.mids = ramp.mids;
    f.alpha = ramp.alpha;
    return f;
}

const FountainRamp& Gradient::rampFor(double base, double slope) const {
    // Shapes of one size and kind share a ramp; the key is rounded far below what the
    // host's whole-percent positions show.
    auto q = [](double v) { return std::isfinite(v) ? std::llround(v * 1e9) : std::numeric_limits<long long>::max(); };
    const auto key = std::make_pair(q(base), q(slope));
    if (const auto it = m_ramps.find(key); it != m_ramps.end()) return it->second;
    FountainRamp ramp;
    auto offsetAt = [&](double frac) { return base + slope * frac; };
    ramp.start = spreadColorAt(offsetAt(0));
    ramp.end = spreadColorAt(offsetAt(1));
    std::vector<std::pair<double, QColor>> mids;
    if (spread == 0) {
        if (slope != 0)
            for (const GradientStop& s : stops) {
                const double at = (s.offset - base) / slope;
                if (at > 0.005 && at < 0.995) mids.emplace_back(at, s.color);
            }
        if (slope < 0) std::reverse(mids.begin(), mids.end());
    } else {
        // Reflected or repeated: the colours along the host's axis at each of its
        // positions (the ones a straight blend passes through are dropped below).
        for (int k = 1; k < 100; ++k) mids.emplace_back(k / 100.0, spreadColorAt(offsetAt(k / 100.0)));
    }
    for (const auto& [at, color] : withoutInbetweens(ramp.start, mids, ramp.end))
        ramp.mids.emplace_back(int(std::lround(at * 100)), color);
    ramp.alpha = meanAlpha;
    return m_ramps.emplace(key, std::move(ramp)).first->second;
}

} // namespace qv::draw::svg
