#include "common/B_SortShapeRange_Bands.h"

#include "common/B_SortShapeRange.h"
#include "common/B_SortShapeRange_Keys.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qv {

namespace {

// The reach of the edge and corner searches.
constexpr double kReach = 0.01;

// A margin far beyond the host's fuzzy comparison (1e-9 of the larger value) and the
// rounding of the 15 digits its queries are written with.
double margin(double a, double b) { return 1e-7 * std::max({1.0, std::abs(a), std::abs(b)}); }

} // namespace

BandReadingOrder::BandReadingOrder(const std::vector<double>& box, qint32 order, double tolerance) {
    CheckReadingOrder(order);
    const ReadingSides& s = ReadingOrderSides(order);
    const size_t n = box.size() / 4;
    m_gone.assign(n, 0);
    std::vector<std::pair<quint64, int>> byEdge(n), scratch;
    for (size_t i = 0; i < n; ++i) byEdge[i] = {AscendingBits(-s.sa * box[4 * i + size_t(s.a)]), int(i)};
    RadixSortByKey(byEdge, scratch);
    const auto u = [&](int i) { return s.sa * box[4 * size_t(i) + size_t(s.a)]; };
    const auto v = [&](int i) { return s.sb * box[4 * size_t(i) + size_t(s.b)]; };
    // The narrowing keeps shapes whose edge side is at least the seed's middle.
    const auto middle = [&](int i) {
        const double* b = &box[4 * size_t(i)];
        return s.sa * (s.a == 0 || s.a == 2 ? (b[0] + b[2]) / 2 : (b[3] + b[1]) / 2);
    };
    const double apart = std::max(kReach, tolerance);
    m_sequence.reserve(n);
    std::vector<std::pair<double, int>> band;
    double lowestMiddle = 0; // of the band before
    bool before = false;
    for (size_t k = 0; k < n;) {
        // A band: every edge within the reach of its outermost, the next one beyond it.
        const double top = u(byEdge[k].second);
        size_t end = k + 1;
        while (end < n && top - u(byEdge[end].second) <= kReach - margin(top, u(byEdge[end].second))) ++end;
        if (end < n) {
            const double last = u(byEdge[end - 1].second), next = u(byEdge[end].second);
            if (!(last - next > kReach + margin(last, next))) return;
        }
        if (before && !(top < lowestMiddle - margin(top, lowestMiddle))) return;
        band.clear();
        for (size_t j = k; j < end; ++j) band.emplace_back(v(byEdge[j].second), byEdge[j].second);
        // Shapes made along a row often lie in the range in that order already.
        const auto along = [](const auto& x, const auto& y) { return x.first > y.first; };
        if (!std::is_sorted(band.begin(), band.end(), along))
            std::sort(band.begin(), band.end(), along);
        lowestMiddle = middle(band.front().second);
        for (size_t j = 0; j < band.size(); ++j) {
            if (j > 0 && !(band[j - 1].first - band[j].first > apart + margin(band[j - 1].first, band[j].first)))
                return;
            lowestMiddle = std::min(lowestMiddle, middle(band[j].second));
            m_sequence.push_back(band[j].second);
        }
        before = true;
        k = end;
    }
    m_usable = std::all_of(box.begin(), box.end(), [](double x) { return std::isfinite(x); });
}

int BandReadingOrder::first() {
    while (m_next < m_sequence.size() && m_gone[size_t(m_sequence[m_next])]) ++m_next;
    return m_next < m_sequence.size() ? m_sequence[m_next] : -1;
}

} // namespace qv
