#pragma once
// Linear and radial gradients, read through their chains of href references, and their
// nearest form as the host's fountain fills (which span the shape's box: linear along an
// angle, radial from a centre that may sit off the box's centre, colours at positions
// 0..100 with the start colour outermost).
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <QString>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace qv::draw::svg {

struct Dom;

// A gradient's colours along the host's axis: the start and end colours and the mid
// colours at whole-percent positions (1..99), each with its opacity in its alpha.
struct FountainRamp {
    QColor start, end;
    std::vector<std::pair<int, QColor>> mids;
};

struct GradientStop {
    double offset = 0; // 0..1, never decreasing
    QColor color;      // stop-opacity in its alpha
};

struct Gradient {
    bool radial = false;
    bool objectBox = true; // gradientUnits="objectBoundingBox"
    QTransform transform;  // gradientTransform
    QPointF p1, p2;        // linear
    QPointF centre;        // radial
    QPointF focal;         // where offset 0 lies (the centre unless fx/fy say otherwise)
    double radius = 0.5;
    double focalRadius = 0; // fr: where offset 0 lies around the focal point
    int spread = 0;         // spreadMethod: 0 pad, 1 reflect, 2 repeat
    std::vector<GradientStop> stops;
    double minAlpha = 1, maxAlpha = 1; // of the stops
    // The stops share one opacity (within a 255th): the fill's transparency, not a fade.
    bool evenAlpha() const { return maxAlpha - minAlpha < 0.002; }
    QColor colorAt(double t) const; // padded beyond the first and last stop
    // One colour over the whole area: a single stop, or a radial gradient of no radius
    // (its last stop's colour).
    bool isUniform() const;
    // The ramp where the offset along the host's axis is base + slope × fraction; made
    // once for each such line and kept.
    const FountainRamp& rampFor(double base, double slope) const;

private:
    mutable std::map<std::pair<long long, long long>, FountainRamp> m_ramps;
};

// nullopt when `id` names no gradient.
std::optional<Gradient> ReadGradient(const Dom& dom, QStringView id, const QSizeF& viewport);

// The gradients of one drawing, each read once for each viewport it is used in: shapes by
// the thousand share one gradient of hundreds of stops.
class Gradients {
public:
    explicit Gradients(const Dom& dom) : m_dom(dom) {}
    // Null when `id` names no gradient.
    const Gradient* find(QStringView id, const QSizeF& viewport);

private:
    const Dom& m_dom;
    std::map<std::tuple<QStringView, double, double>, std::optional<Gradient>> m_read; // ids view the Dom
};

struct FountainSpec {
    int type = 1; // 1 linear, 2 radial
    double angle = 0;
    double centerOffsetX = 0, centerOffsetY = 0; // percent of the half box
    QColor start, end;                        // opacity in the alpha, as the mids'
    std::vector<std::pair<int, QColor>> mids; // position 1..99, colour
    // A gradient the box rules cannot show (an ellipse on the page, a focal point or
    // circle, a spread method) lies in a frame of its own over the box's unit square.
    bool framed = false;
    QTransform frame;
    QPointF focal;
    double focalRadius = 0;
    int spread = 0;
};

// `toPage` maps the shape's user space to the page; `userBox` is its box in user space
// (for objectBoundingBox units), `pageBox` its box on the page (which the host's fountain
// spans).
FountainSpec ToFountain(const Gradient& g, const QTransform& toPage, const QRectF& userBox, const QRectF& pageBox);

} // namespace qv::draw::svg
