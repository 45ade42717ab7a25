#pragma once
// Filled areas for a host that fills even-odd only: non-zero fills turned into the
// outline they fill, and unions of clip areas.
#include <QPainterPath>

namespace qv::draw::svg {

// A path whose filled area under the even-odd rule equals `path`'s under the non-zero
// rule; unchanged when both rules fill the same (no overlapping sub-paths running the
// same way round).
QPainterPath EvenOddEquivalent(const QPainterPath& path);

// The union of two filled areas (each even-odd); overlapping areas are merged the way
// Qt merges them, with curves finely flattened.
QPainterPath UniteAreas(const QPainterPath& a, const QPainterPath& b);

// Where both areas are filled (each by its own fill rule); empty when they do not meet.
QPainterPath IntersectAreas(const QPainterPath& a, const QPainterPath& b);

// Where `a` is filled and `b` is not; `a` itself when they do not meet.
QPainterPath SubtractAreas(const QPainterPath& a, const QPainterPath& b);

} // namespace qv::draw::svg
