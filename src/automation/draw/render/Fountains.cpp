// Fountain fills. The colour ramp runs from the start colour (s = 0) to the end colour
// (s = 1) through the mid stops. Edge pad keeps the two end colours solid over that share
// of each end (not on conical fountains, which have no ends), the mid point moves where a
// two-colour ramp is half way, and fewer than 256 steps band the ramp.
//
// Linear fountains span the box along their angle; radial and square ones have the start
// colour outside and the end colour at the (offset) centre; conical ones turn about it.
// A square fountain is four linear ramps, one in each quarter between the centre and a
// side of the turned square: within a quarter the distance to the centre that sets the
// colour (the larger of the two along the square's axes) is the distance towards that
// side. Everything stays vector, so PDF pages keep it as shading.
#include "automation/draw/render/PaintNodes.h"

#include "automation/draw/ColorValue.h"

#include <QConicalGradient>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace qv::draw::render {

using namespace internal;

namespace {

struct RampStop {
    double pos;
    QColor color;
};

QColor withOpacity(const ColorValue& c, double opacity) {
    QColor q = ToQColor(c);
    if (opacity < 1) q.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return q;
}

std::vector<RampStop> baseStops(const FountainData& f) {
    std::vector<RampStop> out;
    out.push_back({0, withOpacity(f.start, f.startOpacity)});
    // Mid stops stay inside, so that the end colours keep their own stops.
    for (const auto& m : f.mids)
        out.push_back({std::clamp(m.position / 100.0, 1e-4, 1 - 1e-4), withOpacity(m.color, m.opacity)});
    out.push_back({1, withOpacity(f.end, f.endOpacity)});
    std::stable_sort(out.begin() + 1, out.end() - 1,
                     [](const RampStop& a, const RampStop& b) { return a.pos < b.pos; });
    return out;
}

QColor mix(const QColor& a, const QColor& b, double t) {
    auto ch = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()),
                  ch(a.alpha(), b.alpha()));
}

QColor rampColor(const std::vector<RampStop>& stops, double s) {
    if (s <= stops.front().pos) return stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (s > stops[i].pos) continue;
        const double span = stops[i].pos - stops[i - 1].pos;
        if (span <= 0) return stops[i].color;
        return mix(stops[i - 1].color, stops[i].color, (s - stops[i - 1].pos) / span);
    }
    return stops.back().color;
}

// The ramp as gradient stops over 0..1 (0 = start colour).
QGradientStops rampStops(const FountainData& f, bool pad) {
    const std::vector<RampStop> base = baseStops(f);
    const double e = pad ? std::clamp(f.edgePad, 0, 49) / 100.0 : 0;
    const bool shaped = f.mids.empty() && f.midPoint > 0 && f.midPoint < 100 && f.midPoint != 50;
    const double gamma = shaped ? std::log(0.5) / std::log(f.midPoint / 100.0) : 1;
    auto colorAt = [&](double s) { return rampColor(base, shaped ? std::pow(s, gamma) : s); };
    auto place = [&](double s) { return e + s * (1 - 2 * e); };

    QGradientStops out;
    auto add = [&out](double pos, const QColor& c) {
        // Qt merges stops at one position; a hair apart keeps both (hard edges, stops at 0 or 100).
        if (!out.isEmpty() && pos <= out.back().first) pos = std::min(1.0, out.back().first + 1e-6);
        if (!out.isEmpty() && pos <= out.back().first) return;
        out.append({pos, c});
    };
    if (f.steps >= 2 && f.steps < 256) {
        const int n = f.steps;
        for (int i = 0; i < n; ++i) {
            const QColor c = colorAt(double(i) / (n - 1));
            add(i == 0 ? 0 : place(double(i) / n), c);
            add(i == n - 1 ? 1 : place(double(i + 1) / n) - 1e-6, c);
        }
    } else if (shaped) {
        constexpr int kSamples = 32;
        for (int i = 0; i <= kSamples; ++i) add(place(double(i) / kSamples), colorAt(double(i) / kSamples));
    } else {
        for (size_t i = 0; i < base.size(); ++i) {
            if (i > 0 && base[i - 1].color.alpha() != base[i].color.alpha() && base[i].pos > base[i - 1].pos) {
                // A colour blends apart from its opacity, so that a clear stop's colour
                // still tints the blend towards it; Qt blends premultiplied colours, where
                // a clear stop has none. Samples between such stops keep the difference
                // below a 255th of a colour's share.
                constexpr int kSamples = 16;
                for (int k = 1; k < kSamples; ++k) {
                    const double t = double(k) / kSamples;
                    add(place(base[i - 1].pos + (base[i].pos - base[i - 1].pos) * t), mix(base[i - 1].color, base[i].color, t));
                }
            }
            add(place(base[i].pos), base[i].color);
        }
    }
    return out;
}

QGradientStops reversed(const QGradientStops& stops) {
    QGradientStops out;
    for (auto it = stops.crbegin(); it != stops.crend(); ++it) out.append({1 - it->first, it->second});
    return out;
}

QPointF centreOf(const FountainData& f, const QRectF& box) {
    return {box.center().x() + f.centerOffsetX / 100.0 * box.width() / 2,
            box.center().y() + f.centerOffsetY / 100.0 * box.height() / 2};
}

void paintSquare(QPainter& p, const QPainterPath& path, const FountainData& f, const QRectF& box) {
    const QPointF c = centreOf(f, box);
    const double a = f.angle * M_PI / 180;
    const QPointF u(std::cos(a), std::sin(a)), v(-std::sin(a), std::cos(a));
    double r = 0;
    for (const QPointF& corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        const QPointF d = corner - c;
        r = std::max({r, std::abs(QPointF::dotProduct(d, u)), std::abs(QPointF::dotProduct(d, v))});
    }
    if (r <= 0) {
        p.fillPath(path, ToQColor(f.end));
        return;
    }
    const QGradientStops stops = rampStops(f, true);
    // Neighbouring quarters meet on the diagonals, where their ramps agree. They overlap
    // so that no pixel falls between two clips, nor shows a seam where a PDF viewer
    // smooths the clip edges: by a hundredth of the size (a colour error there of about
    // 1.4 % of the ramp), at least a device pixel.
    const double scale = std::sqrt(std::abs(p.transform().determinant()));
    const double overlap = std::max(r / 100, scale > 0 ? 1 / scale : 0.0);
    const double far = 2 * r + overlap;
    const QPointF sides[4] = {u, v, -u, -v};
    for (int k = 0; k < 4; ++k) {
        const QPointF n = sides[k], t = sides[(k + 1) % 4];
        QPainterPath quarter;
        quarter.addPolygon(
            QPolygonF{c - n * overlap, c + n * far + t * (far + overlap), c + n * far - t * (far + overlap)});
        quarter.closeSubpath();
        QLinearGradient g(c + n * r, c);
        g.setStops(stops);
        p.save();
        p.setClipPath(quarter, Qt::IntersectClip);
        p.fillPath(path, QBrush(g));
        p.restore();
    }
}

// A fountain in its own frame over the box: the gradient drawn in the frame's space.
void paintFramed(QPainter& p, const QPainterPath& path, const FountainData& f, const QRectF& box) {
    if (box.width() <= 0 || box.height() <= 0) return; // no unit square to lay the frame on
    QGradient g;
    if (f.type == 2) {
        // The gradient's 0 is the focal circle, where the fountain ends.
        g = QRadialGradient(QPointF(0, 0), 1, QPointF(f.focalX, f.focalY), f.focalRadius);
        g.setStops(reversed(rampStops(f, true)));
    } else {
        g = QLinearGradient(0, 0, 1, 0);
        g.setStops(rampStops(f, true));
    }
    g.setSpread(f.spread == 1 ? QGradient::ReflectSpread : f.spread == 2 ? QGradient::RepeatSpread : QGradient::PadSpread);
    QBrush brush(g);
    brush.setTransform(f.frame * QTransform(box.width(), 0, 0, box.height(), box.left(), box.top()));
    p.fillPath(path, brush);
}

// Opacity that changes along the ramp; one opacity throughout is the brush's own alpha.
bool fades(const FountainData& f) {
    if (f.endOpacity != f.startOpacity) return true;
    return std::any_of(f.mids.begin(), f.mids.end(), [&](const FountainStop& m) { return m.opacity != f.startOpacity; });
}

void paintVector(QPainter& p, const QPainterPath& path, const FountainData& f, const QRectF& box);

// Qt's PDF pages lay a gradient's changing opacity (its soft mask) without the gradient's
// placement, so a fading fountain goes on such a page as a picture of it at 200 dpi (at
// most 16 million pixels), cut to the path by its own soft edge.
void paintAsPicture(QPainter& p, const QPainterPath& path, const FountainData& f, const QRectF& box) {
    const QTransform toDevice = p.transform();
    const QRectF page(0, 0, p.device()->width(), p.device()->height());
    const QRectF area = toDevice.mapRect(path.boundingRect()).intersected(page);
    if (area.isEmpty()) return;
    double k = std::min(1.0, 200.0 / std::max(1, p.device()->logicalDpiX()));
    if (const double pixels = area.width() * area.height() * k * k; pixels > 16e6) k *= std::sqrt(16e6 / pixels);
    QImage picture(std::max(1, int(std::ceil(area.width() * k))), std::max(1, int(std::ceil(area.height() * k))),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter ip(&picture);
        ip.setRenderHint(QPainter::Antialiasing);
        ip.setTransform(toDevice * QTransform::fromTranslate(-area.x(), -area.y()) * QTransform::fromScale(k, k));
        paintVector(ip, path, f, box);
    }
    p.save();
    p.resetTransform();
    p.drawImage(QRectF(area.topLeft(), QSizeF(picture.width() / k, picture.height() / k)), picture);
    p.restore();
}

} // namespace

QTransform fountainFrameToDoc(const FountainData& f, const QRectF& box) {
    return f.frame * QTransform(box.width(), 0, 0, box.height(), box.left(), box.top());
}

QGradientStops fountainRamp(const FountainData& fountain, bool pad) { return rampStops(fountain, pad); }

void paintFountain(QPainter& p, const QPainterPath& path, const FountainData& f, const QRectF& box) {
    if (fades(f) && p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf) paintAsPicture(p, path, f, box);
    else paintVector(p, path, f, box);
}

namespace {

void paintVector(QPainter& p, const QPainterPath& path, const FountainData& f, const QRectF& box) {
    if (f.framed && (f.type == 1 || f.type == 2)) {
        paintFramed(p, path, f, box);
        return;
    }
    switch (f.type) {
    case 4: paintSquare(p, path, f, box); return;
    case 2: {
        const QPointF c = centreOf(f, box);
        const double r = std::hypot(std::max(std::abs(c.x() - box.left()), std::abs(box.right() - c.x())),
                                    std::max(std::abs(c.y() - box.top()), std::abs(box.bottom() - c.y())));
        QRadialGradient g(c, r > 0 ? r : 1);
        g.setStops(reversed(rampStops(f, true))); // the gradient's 0 is the centre
        p.fillPath(path, QBrush(g));
        return;
    }
    case 3: {
        QConicalGradient g(centreOf(f, box), f.angle);
        g.setStops(rampStops(f, false));
        p.fillPath(path, QBrush(g));
        return;
    }
    default: {
        const double a = f.angle * M_PI / 180;
        const QPointF dir(std::cos(a), std::sin(a));
        // Half the box's extent along the direction.
        const double half = (std::abs(dir.x()) * box.width() + std::abs(dir.y()) * box.height()) / 2;
        const QPointF centre = box.center();
        QLinearGradient g(centre - dir * half, centre + dir * half);
        g.setStops(rampStops(f, true));
        p.fillPath(path, QBrush(g));
        return;
    }
    }
}

} // namespace

} // namespace qv::draw::render
