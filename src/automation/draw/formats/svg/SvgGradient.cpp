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
double coordinate(QStringView v, bool objectBox, Axis axis, const QSizeF& vp) {
    const QStringView t = v.trimmed();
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
    // Before the first offset the first stop pads; of stops at one offset the last holds
    // from there on (an edge worked out as a hair before its offset is on it).
    if (t < stops.front().offset - 1e-9) return stops.front().color;
    t = std::max(t, stops.front().offset);
    const auto after = std::upper_bound(stops.begin(), stops.end(), t,
                                        [](double v, const GradientStop& s) { return v < s.offset; });
    if (after == stops.end()) return stops.back().color;
    const GradientStop &a = *(after - 1), &b = *after;
    return mix(a.color, b.color, (t - a.offset) / (b.offset - a.offset));
}

bool Gradient::isUniform() const { return stops.size() == 1 || (radial && radius <= 0); }

std::optional<Gradient> ReadGradient(const Dom& dom, QStringView id, const QSizeF& vp) {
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
    auto attr = [&](const QString& key, QStringView fallback) {
        for (const Node* n : chain)
            if (takes(n, key)) return n->attr(key);
        return fallback;
    };
    Gradient g;
    g.radial = first->name == u"radialGradient"_s;
    g.objectBox = attr(u"gradientUnits"_s, u"objectBoundingBox"_s) != u"userSpaceOnUse"_s;
    g.transform = ParseTransform(attr(u"gradientTransform"_s, {}));
    const QStringView spread = attr(u"spreadMethod"_s, {});
    g.spread = spread == u"reflect"_s ? 1 : spread == u"repeat"_s ? 2 : 0;
    auto c = [&](const QString& key, QStringView fallback, Axis axis) {
        return coordinate(attr(key, fallback), g.objectBox, axis, vp);
    };
    if (g.radial) {
        g.centre = QPointF(c(u"cx"_s, u"50%"_s, Axis::X), c(u"cy"_s, u"50%"_s, Axis::Y));
        const bool fx = std::any_of(chain.begin(), chain.end(), [&](const Node* n) { return takes(n, u"fx"_s); });
        const bool fy = std::any_of(chain.begin(), chain.end(), [&](const Node* n) { return takes(n, u"fy"_s); });
        g.focal = QPointF(fx ? c(u"fx"_s, {}, Axis::X) : g.centre.x(), fy ? c(u"fy"_s, {}, Axis::Y) : g.centre.y());
        g.radius = c(u"r"_s, u"50%"_s, Axis::Diagonal);
        g.focalRadius = std::max(c(u"fr"_s, u"0%"_s, Axis::Diagonal), 0.0);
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
    if (g.radial && g.focalRadius > g.radius) {
        // A focal circle around the end circle runs the colours inwards: the same
        // gradient with the two circles and the stops' order exchanged, where the end
        // circle lies inside the focal one; otherwise the focal circle is kept to the end
        // circle's size.
        const double apart = std::hypot(g.focal.x() - g.centre.x(), g.focal.y() - g.centre.y());
        if (g.radius > 0 && apart + g.radius <= g.focalRadius) {
            std::swap(g.centre, g.focal);
            std::swap(g.radius, g.focalRadius);
            std::reverse(g.stops.begin(), g.stops.end());
            for (GradientStop& stop : g.stops) stop.offset = 1 - stop.offset;
        } else {
            g.focalRadius = std::max(g.radius, 0.0);
        }
    }
    // A gradient space squashed flat is left unturned, as viewers draw it.
    if (!g.transform.isInvertible()) g.transform = QTransform();
    if (!g.stops.empty()) {
        g.minAlpha = 1, g.maxAlpha = 0;
        for (const GradientStop& s : g.stops) {
            g.minAlpha = std::min(g.minAlpha, double(s.color.alphaF()));
            g.maxAlpha = std::max(g.maxAlpha, double(s.color.alphaF()));
        }
    }
    return g;
}

const Gradient* Gradients::find(QStringView id, const QSizeF& viewport) {
    const auto key = std::make_tuple(id, viewport.width(), viewport.height());
    auto it = m_read.find(key);
    if (it == m_read.end()) it = m_read.emplace(key, ReadGradient(m_dom, id, viewport)).first;
    return it->second ? &*it->second : nullptr;
}

namespace {

// Whether a linear map keeps circles circles (turns, mirrors and even scaling only).
bool keepsCircles(const QTransform& t) {
    const double a = std::hypot(t.m11(), t.m12()), b = std::hypot(t.m21(), t.m22());
    const double dot = t.m11() * t.m21() + t.m12() * t.m22();
    return a > 0 && std::abs(a - b) <= 1e-9 * a && std::abs(dot) <= 1e-9 * a * b;
}

} // namespace

FountainSpec ToFountain(const Gradient& g, const QTransform& toPage, const QRectF& userBox, const QRectF& pageBox) {
    FountainSpec f;
    const QTransform box = g.objectBox ? QTransform(userBox.width(), 0, 0, userBox.height(), userBox.x(), userBox.y())
                                       : QTransform();
    const QTransform gradToPage = g.transform * box * toPage;
    bool invertible = false;
    const QTransform pageToGrad = gradToPage.inverted(&invertible);
    const QPointF centre = pageBox.center();
    const bool hasBox = pageBox.width() > 0 && pageBox.height() > 0 && invertible;
    const bool focused = g.radial && (std::hypot(g.focal.x() - g.centre.x(), g.focal.y() - g.centre.y()) > 1e-9 * g.radius ||
                                      g.focalRadius > 0);
    f.framed = hasBox && (g.spread != 0 || (g.radial && (focused || !keepsCircles(gradToPage))));
    // The SVG offset along the host's axis is affine in the host's fraction f:
    // t = base + slope * f (slope 0: one offset over the whole area).
    double base = 0, slope = 0;
    if (f.framed) {
        // The gradient's own space (the unit circle, or x 0..1 along the gradient's line)
        // to the box's unit square.
        const QTransform pageToUnit(1 / pageBox.width(), 0, 0, 1 / pageBox.height(), -pageBox.x() / pageBox.width(),
                                    -pageBox.y() / pageBox.height());
        QTransform unitToGrad;
        if (g.radial) {
            const double r = g.radius;
            unitToGrad = QTransform(r, 0, 0, r, g.centre.x(), g.centre.y());
            QPointF focal = (g.focal - g.centre) / r;
            // A focal point outside the circle is drawn on its rim.
            if (const double far = std::hypot(focal.x(), focal.y()); far > 1) focal /= far;
            f.type = 2;
            f.focal = focal;
            f.focalRadius = g.focalRadius / r;
            base = 1, slope = -1; // the start colour on the rim, the end colour at the focus
        } else {
            const QPointF d = g.p2 - g.p1;
            unitToGrad = QTransform(d.x(), d.y(), -d.y(), d.x(), g.p1.x(), g.p1.y());
            f.type = 1;
            base = 0, slope = 1;
        }
        f.frame = unitToGrad * gradToPage * pageToUnit;
        f.spread = g.spread;
        const QTransform& t = f.frame;
        const bool finite = std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) &&
                            std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy()) &&
                            std::isfinite(f.focal.x()) && std::isfinite(f.focal.y()) && std::isfinite(f.focalRadius);
        if (!finite || !t.isInvertible()) f.framed = false; // the box rules' nearest below
    }
    if (f.framed) {
        // Laid in its frame above.
    } else if (!g.radial) {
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
        // A circle about its own focus: the host's radial fountain about that centre.
        const QPointF c = gradToPage.map(g.centre);
        const double scale = std::sqrt(std::abs(gradToPage.determinant()));
        const double r = g.radius * scale;
        f.type = 2;
        f.centerOffsetX = pageBox.width() > 0 ? (c.x() - centre.x()) / (pageBox.width() / 2) * 100 : 0;
        f.centerOffsetY = pageBox.height() > 0 ? (c.y() - centre.y()) / (pageBox.height() / 2) * 100 : 0;
        const double reach = std::hypot(std::max(std::abs(c.x() - pageBox.left()), std::abs(pageBox.right() - c.x())),
                                        std::max(std::abs(c.y() - pageBox.top()), std::abs(pageBox.bottom() - c.y())));
        // The host's start colour is on the outside (f = 0, at `reach`), its end colour in
        // the centre.
        if (r > 0) {
            base = reach / r;
            slope = -reach / r;
        } else {
            base = 1;
        }
    }
    const FountainRamp& ramp = g.rampFor(base, slope);
    f.start = ramp.start;
    f.end = ramp.end;
    f.mids = ramp.mids;
    return f;
}

const FountainRamp& Gradient::rampFor(double base, double slope) const {
    // Shapes of one size and kind share a ramp; the key is rounded far below what the
    // host's whole-percent positions show.
    auto q = [](double v) { return std::isfinite(v) ? std::llround(v * 1e9) : std::numeric_limits<long long>::max(); };
    const auto key = std::make_pair(q(base), q(slope));
    if (const auto it = m_ramps.find(key); it != m_ramps.end()) return it->second;
    FountainRamp ramp;
    ramp.start = colorAt(base);
    ramp.end = colorAt(base + slope);
    std::vector<std::pair<double, QColor>> mids;
    if (slope != 0)
        for (const GradientStop& s : stops) {
            const double at = (s.offset - base) / slope;
            if (at > 0.005 && at < 0.995) mids.emplace_back(at, s.color);
        }
    if (slope < 0) std::reverse(mids.begin(), mids.end());
    for (const auto& [at, color] : withoutInbetweens(ramp.start, mids, ramp.end))
        ramp.mids.emplace_back(int(std::lround(at * 100)), color);
    return m_ramps.emplace(key, std::move(ramp)).first->second;
}

} // namespace qv::draw::svg
