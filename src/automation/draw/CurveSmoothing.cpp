// Node smoothing: fewer nodes, fitted with smooth Béziers, within a distance of the path.
#include "automation/draw/Curve.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/PolyGeometry.h"
#include "automation/draw/internal/ShapeSlots.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {
// Where the path turns more than this, a node stays a cusp.
constexpr double kSmoothTurnLimit = 90;
} // namespace

void Curve::Smoothen(double amount) {
    if (!m_slot) throw HostError(u"曲线为空"_s);
    const double tolerance = std::clamp(amount, 1.0, 100.0) * 0.01;
    m_slot->edit([&](CurveData& c) {
        CurveData smoothed;
        smoothed.nonZero = c.nonZero;
        for (const SubPathView sp : c.subPaths()) {
            auto keep = [&] { smoothed.append(sp); };
            if (sp.size() < 2) {
                keep();
                continue;
            }
            CurveData one;
            one.append(sp);
            // Flattened finer than the tolerance, so that the kept nodes follow the path.
            const std::vector<FlatPath> flat = flattenPath(curvePath(one), std::min(kFlatness, tolerance / 4));
            if (flat.empty()) {
                keep();
                continue;
            }
            const bool closed = sp.closed();
            std::vector<QPointF> pts = flat.front().points;
            if (closed && pts.size() > 1 && pts.front() == pts.back()) pts.pop_back();
            const std::vector<QPointF> kept = simplifyPolyline(pts, closed, tolerance);
            if (kept.size() < (closed ? 3u : 2u)) {
                keep();
                continue;
            }
            smoothed.append(smoothSubPath(kept, closed, kSmoothTurnLimit));
        }
        c = std::move(smoothed);
    });
}

} // namespace qv::draw
