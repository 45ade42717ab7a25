#pragma once
// Painting of model nodes; the painter's transform maps document millimetres (y up) to
// the device.
#include "automation/draw/internal/Nodes.h"

#include <QBrush>
#include <QPainterPath>
#include <QPen>

class QPainter;

namespace qv::draw::render {

// A shape and everything inside it (group members, PowerClip contents, symbol
// definitions, table cells).
void paintNode(QPainter& painter, const internal::ShapeNode& node);

// The brush of a fill over a box (document millimetres); Qt::NoBrush for no fill.
QBrush fillBrush(const internal::FillData& fill, const QRectF& box);
// The pen of an outline; Qt::NoPen for none.
QPen outlinePen(const internal::OutlineData& outline);

// Glyph outlines of a text, one path per run piece, with that piece's format (text-local
// millimetres, y up).
struct TextPiece {
    QPainterPath path;
    const internal::CharFormat* format = nullptr;
};
std::vector<TextPiece> textPieces(const internal::TextData& text);

} // namespace qv::draw::render
