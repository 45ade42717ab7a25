#pragma once
// The shared set behind ShapeRange handles: order in a vector, membership in a hash.
#include "automation/draw/internal/Nodes.h"

namespace qv::draw::internal {

struct RangeData {
    ShapeList items;
    QSet<ShapeNode*> members;
    quint64 epoch = 0;

    // Drops shapes that died since the last look.
    void purge();
    bool add(const ShapePtr& node);
};

} // namespace qv::draw::internal
