#pragma once
// The shared set behind ShapeRange handles: order in a vector, membership in a hash.
// Removal only drops the membership; the vector is compacted when an operation needs the
// order (so engines that remove a few shapes from a large range per step stay linear).
#include "automation/draw/internal/Nodes.h"

#include <QRectF>
#include <memory>

namespace qv::draw::internal {

struct RangeIndex;

struct RangeData {
    ShapeList items; // may hold shapes no longer in members (removed, not compacted yet)
    QSet<ShapeNode*> members;
    quint64 epoch = 0;     // death epoch at the last purge
    quint64 addSerial = 0; // grows with every shape added
    std::shared_ptr<RangeIndex> index;
    // Joint box cache: valid for this geometry epoch and membership serial.
    QRectF box;
    quint64 boxGeometry = 0, boxMembership = ~quint64(0);
    quint64 membership = 0; // grows with every add or remove

    // Drops shapes that died since the last look and removed ones from the vector.
    void purge();
    void compact();
    bool add(const ShapePtr& node);
    bool remove(ShapeNode* node);
    size_t count() { purge(); return size_t(members.size()); }
};

} // namespace qv::draw::internal
