#pragma once
// Glyph outlines of a text run by run: one layout for the renderer and for conversion to
// curves, so that a converted text looks as it was drawn.
#include "automation/draw/internal/ShapeData.h"

#include <QPainterPath>
#include <vector>

namespace qv::draw::internal {

// The outlines of one run's piece of a line, with that run's format (text-local
// millimetres, y up).
struct TextPiece {
    QPainterPath path;
    const CharFormat* format = nullptr;
};

// Every run piece of every line in text order. Empty without a GUI application, which
// alone gives access to fonts.
std::vector<TextPiece> textPieces(const TextData& text);

} // namespace qv::draw::internal
