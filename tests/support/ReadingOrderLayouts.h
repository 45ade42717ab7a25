#pragma once
// Generated layouts that take a reading order to its limits: rows and columns near and
// beyond the reach of the edge search (0.01), boxes reaching into the next row, overlaps,
// equal boxes, and shapes anywhere. Drawn from a generator of fixed seed, so a failing
// round reads the same again.
#include <QRandomGenerator>
#include <functional>
#include <iterator>

namespace qv::test {

class ReadingOrderLayouts {
public:
    explicit ReadingOrderLayouts(quint32 seed) : m_rng(seed) {}

    int below(int n) { return int(m_rng.bounded(n)); }
    bool chance(int percent) { return below(100) < percent; }
    // An offset at, near or beyond the reach of the edge search, or none.
    double jitter() {
        static const double steps[] = {0, 0, 0, 0.003, 0.0099, 0.01, 0.0101, 0.02, 0.5, 2};
        const double d = steps[below(int(std::size(steps)))];
        return chance(50) ? d : -d;
    }

    // One layout, each box given to add as left, bottom, right, top.
    void layout(const std::function<void(double, double, double, double)>& add) {
        const int rows = 1 + below(5), cols = 1 + below(5);
        const double pitchX = chance(20) ? 0.015 * (1 + below(3)) : 6 + below(20);
        const double pitchY = 4 + below(6);
        switch (below(4)) {
        case 0: // a price list: uneven widths, each row or column nudged or not
            for (int r = 0; r < rows; ++r) {
                const double rowJitter = chance(30) ? jitter() : 0;
                for (int c = 0; c < cols; ++c) {
                    const double l = c * pitchX + (chance(15) ? jitter() : 0), t = -r * pitchY + rowJitter;
                    add(l, t - pitchY * 0.6 - (chance(30) ? jitter() : 0), l + pitchX * 0.7, t + (chance(15) ? jitter() : 0));
                }
            }
            break;
        case 1: // tall boxes reaching below the next row's top, or past its middle
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    const double l = c * pitchX, t = -r * pitchY;
                    const double h = chance(25) ? pitchY * (1 + below(3) * 0.4) : pitchY * 0.6;
                    add(l, t - h, l + pitchX * 0.8, t);
                }
            break;
        case 2: // equal boxes, and boxes overlapping their neighbours
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    const double l = c * pitchX, t = -r * pitchY;
                    add(l, t - pitchY * 0.5, l + pitchX * (chance(20) ? 1.5 : 0.6), t);
                    if (chance(10))
                        add(l, t - pitchY * 0.5, l + pitchX * 0.6, t);
                }
            break;
        default: // anything anywhere
            for (int k = 0; k < rows * cols; ++k) {
                const double l = below(40) * 0.5, b = below(40) * 0.5;
                add(l, b, l + 0.5 + below(12) * 0.5, b + 0.5 + below(8) * 0.5);
            }
            break;
        }
    }

private:
    QRandomGenerator m_rng;
};

} // namespace qv::test
