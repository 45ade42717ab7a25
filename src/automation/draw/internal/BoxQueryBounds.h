#pragma once
// What a query text tells about the boxes of the shapes it can find: a rectangle (in the
// document's unit) that the box of every match must meet. Only comparisons of
// @left/@right/@top/@bottom/@centerx/@centery ".value" with numbers (also as "(x - n).abs"
// and under and / or / ! / not) narrow it; anything else leaves that part unbounded, so
// the rectangle is never too small. It lets a box index hand a query a few candidates
// instead of every shape; the query itself still decides each candidate.
#include <QString>
#include <limits>

namespace qv::draw::internal {

struct QueryBounds {
    static constexpr double Inf = std::numeric_limits<double>::infinity();
    // Every match's box meets [xMin, xMax] × [yMin, yMax] (closed; infinite sides allowed).
    double xMin = -Inf, xMax = Inf, yMin = -Inf, yMax = Inf;
    // False when the text could not be read: no bounds at all.
    bool known = false;
    // True when some side is finite.
    bool bounded() const { return known && (xMin > -Inf || xMax < Inf || yMin > -Inf || yMax < Inf); }
    // True when no shape can match.
    bool empty = false;
};

QueryBounds boundsOfQuery(const QString& text);

} // namespace qv::draw::internal
