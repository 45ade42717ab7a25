// Brushes and pens from fills and outlines. Fountains span the box along their angle
// (linear), from the centre to the farthest corner (radial, square) or around the centre
// (conical); a square fountain is drawn as a radial one, which Qt has no other form for.
#include "automation/draw/render/PaintNodes.h"

#include "automation/draw/ColorValue.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace qv::draw::render {

using namespace internal;

namespace {

void setStops(QGradient& g, const FountainData& f) {
    g.setColorAt(0, ToQColor(f.start));
    for (const auto& stop : f.mids) g.setColorAt(std::clamp(stop.position, 0, 100) / 100.0, ToQColor(stop.color));
    g.setColorAt(1, ToQColor(f.end));
    g.setSpread(QGradient::PadSpread);
}

QBrush fountainBrush(const FountainData& f, const QRectF& box) {
    const QPointF c(box.center().x() + f.centerOffsetX / 100.0 * box.width() / 2,
                    box.center().y() + f.centerOffsetY / 100.0 * box.height() / 2);
    switch (f.type) {
    case 2:
    case 4: {
        const double r = std::hypot(std::max(std::abs(c.x() - box.left()), std::abs(box.right() - c.x())),
                                    std::max(std::abs(c.y() - box.top()), std::abs(box.bottom() - c.y())));
        // The start colour is the outside, the end colour the centre.
        QRadialGradient g(c, r > 0 ? r : 1);
        FountainData inward = f;
        std::swap(inward.start, inward.end);
        for (auto& stop : inward.mids) stop.position = 100 - stop.position;
        std::reverse(inward.mids.begin(), inward.mids.end());
        setStops(g, inward);
        return QBrush(g);
    }
    case 3: {
        QConicalGradient g(c, f.angle);
        setStops(g, f);
        return QBrush(g);
    }
    default: {
        const double a = f.angle * M_PI / 180;
        const QPointF dir(std::cos(a), std::sin(a));
        // Half the box's extent along the direction.
        const double half = (std::abs(dir.x()) * box.width() + std::abs(dir.y()) * box.height()) / 2;
        const QPointF centre = box.center();
        QLinearGradient g(centre - dir * half, centre + dir * half);
        setStops(g, f);
        return QBrush(g);
    }
    }
}

} // namespace

QBrush fillBrush(const FillData& fill, const QRectF& box) {
    switch (fill.type) {
    case FillUniform: return QBrush(ToQColor(fill.uniform));
    case FillFountain: return fountainBrush(fill.fountain.get(), box);
    case FillPattern: return QBrush(ToQColor(fill.pattern->front), Qt::Dense4Pattern);
    case FillTexture:
    case FillPostScript:
    case FillMesh: return QBrush(Qt::lightGray);
    default: return Qt::NoBrush;
    }
}

QPen outlinePen(const OutlineData& outline) {
    if (outline.type == 0 || outline.width <= 0) return Qt::NoPen;
    QPen pen(ToQColor(outline.color), outline.width);
    pen.setCosmetic(false);
    if (outline.dashStyle != 0) pen.setStyle(Qt::DashLine);
    switch (outline.lineCaps) {
    case 1: pen.setCapStyle(Qt::RoundCap); break;
    case 2: pen.setCapStyle(Qt::SquareCap); break;
    default: pen.setCapStyle(Qt::FlatCap); break;
    }
    switch (outline.lineJoin) {
    case 1: pen.setJoinStyle(Qt::RoundJoin); break;
    case 2: pen.setJoinStyle(Qt::BevelJoin); break;
    default: pen.setJoinStyle(Qt::MiterJoin); break;
    }
    return pen;
}

} // namespace qv::draw::render
