#pragma once
// <text> as artistic texts: one text per chunk that <text> or a <tspan> places with x/y
// (or moves with dx/dy), the tspans in between as runs of their own font, size, weight,
// slant and colour. Several chunks come back as a group.
#include "automation/draw/Layer.h"
#include "automation/draw/formats/svg/SvgLook.h"
#include "automation/draw/formats/svg/SvgStyle.h"

namespace qv::draw::svg {

struct Node;

// `look.toPage` is the text element's user space on the page; null when it has no text.
Shape MakeText(const Layer& layer, const Node& text, const Style& style, const LookContext& look);

} // namespace qv::draw::svg
