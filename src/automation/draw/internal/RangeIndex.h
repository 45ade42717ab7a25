#pragma once
// A grid of the boxes of a large range's shapes, kept beside the range, so that a query
// whose matches have bounded boxes (the box queries of the grouping and reading-order
// engines) runs on the few shapes near that box instead of on all of them, and the
// range's joint box is known without a pass. It is built on the first such query and
// holds while the range only loses shapes and no shape's geometry changes; otherwise it
// is rebuilt on the next query.
#include "automation/draw/internal/Nodes.h"

#include <QRectF>
#include <QString>

namespace qv::draw::internal {

struct RangeData;
struct SearchCriteria;

// Runs a top-level search of the range through its grid when the range is large and the
// query bounds its matches' boxes; appends the matches in the range's order (the first
// one only with criteria.firstOnly). False when the grid does not serve: the caller scans.
bool indexedSearch(RangeData& range, const SearchCriteria& criteria, ShapeList& out);

// The joint geometric box (millimetres) and document of an indexed range; false when the
// range holds no valid grid.
bool indexedBox(RangeData& range, QRectF& box);
DocNode* indexedDocument(RangeData& range);

// Grows with every change of a shape's geometry; a grid built before a change is stale.
quint64 geometryEpoch();
void bumpGeometryEpoch();

} // namespace qv::draw::internal
