#pragma once
// Conditional attributes: an element whose requiredFeatures, requiredExtensions or
// systemLanguage test fails is not drawn, and a <switch> draws the first of its children
// that passes. Features are those of a static drawing the import reads (shapes, text,
// paint, gradients, patterns, clipping, styling, structure); no extension is known.
namespace qv::draw::svg {

struct Node;

bool PassesConditions(const Node& element);

} // namespace qv::draw::svg
