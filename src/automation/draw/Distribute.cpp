// Even spacing of a range's shapes, the host's Distribute for its two spacing types.
#include "automation/draw/HostError.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Nodes.h"

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

namespace {

struct Placed {
    size_t index;     // in the range
    double low, high; // the box's sides along the axis (left, right or bottom, top)
};

// The shapes in the order of their centres along the axis (left to right, or top to
// bottom), equal centres in the range's order; the first and the last keep their places,
// the others are moved along the axis only, so that every two neighbours lie the same
// distance apart.
void spread(const QList<Shape>& shapes, bool horizontal) {
    std::vector<Placed> line;
    line.reserve(size_t(shapes.size()));
    for (const Shape& s : shapes)
        line.push_back(horizontal ? Placed{size_t(line.size()), s.LeftX(), s.RightX()}
                                  : Placed{size_t(line.size()), s.BottomY(), s.TopY()});
    std::stable_sort(line.begin(), line.end(), [horizontal](const Placed& a, const Placed& b) {
        const double ca = a.low + a.high, cb = b.low + b.high;
        return horizontal ? ca < cb : ca > cb;
    });
    double inner = 0;
    for (size_t i = 1; i + 1 < line.size(); ++i)
        inner += line[i].high - line[i].low;
    const Placed& first = line.front();
    const Placed& last = line.back();
    const double gaps = double(line.size() - 1);
    std::vector<double> shift(line.size(), 0.0); // by place in the range
    if (horizontal) {
        const double gap = (last.low - first.high - inner) / gaps;
        double at = first.high + gap;
        for (size_t i = 1; i + 1 < line.size(); ++i) {
            shift[line[i].index] = at - line[i].low;
            at += line[i].high - line[i].low + gap;
        }
    } else {
        const double gap = (first.low - last.high - inner) / gaps;
        double at = first.low - gap;
        for (size_t i = 1; i + 1 < line.size(); ++i) {
            shift[line[i].index] = at - line[i].high;
            at -= line[i].high - line[i].low + gap;
        }
    }
    // Each shape moves by its own amount, so they move in the range's order, which on a long
    // range follows their memory far better than the order along the axis does.
    for (size_t k = 0; k < shift.size(); ++k) {
        if (shift[k] == 0)
            continue;
        if (horizontal)
            shapes[qsizetype(k)].Move(shift[k], 0);
        else
            shapes[qsizetype(k)].Move(0, shift[k]);
    }
}

} // namespace

void ShapeRange::Distribute(int type) const {
    const int across = type & 7, down = type & 56;
    if (type <= 0 || (type & ~63) != 0 || (across != 0 && across != 3) || (down != 0 && down != 24))
        throw HostError(u"分布：不支持类型%1"_s.arg(type));
    const QList<Shape> shapes = items();
    if (shapes.size() < 3)
        return;
    internal::ChangeScope scope(shapes.front().live().doc, u"Distribute"_s);
    if (across != 0)
        spread(shapes, true);
    if (down != 0)
        spread(shapes, false);
}

} // namespace qv::draw
