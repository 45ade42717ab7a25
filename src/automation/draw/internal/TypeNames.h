#pragma once
// The query names of shape types and what a kind of shape can carry.
#include "automation/draw/internal/Nodes.h"

#include <QString>

namespace qv::draw::internal {

// "rectangle", "text:artistic", "plugin:Table", ... ("" for types without a name).
QString shapeTypeName(const ShapeNode& node);
bool canHaveFill(const ShapeNode& node);
bool canHaveOutline(const ShapeNode& node);

} // namespace qv::draw::internal
