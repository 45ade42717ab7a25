#pragma once
// Outlines and boxes of shapes in document space (millimetres, y up), and transforms.
#include "automation/draw/internal/Nodes.h"

#include <QPainterPath>
#include <QRectF>
#include <QTransform>

namespace qv::draw::internal {

// How deep symbol instances inside symbol definitions are followed when measuring or
// drawing; a definition may not hold itself, so only a damaged model reaches it.
inline constexpr int kSymbolNesting = 64;

QPainterPath curvePath(const CurveData& curve);
CurveData curveFromPath(const QPainterPath& path);
// Outline of a leaf shape in its local space (before xf).
QPainterPath localPath(const ShapeNode& node);
// Outline in document space; a group's is its members' together.
QPainterPath docPath(const ShapeNode& node);
// Geometric box (x = left, y = bottom), cached on the node.
const QRectF& shapeBox(const ShapeNode& node);
// The box grown by half the outline width where there is an outline.
QRectF shapeBoxWithOutline(const ShapeNode& node);
// Null and dead entries (keys of shapes that are gone) are passed over.
QRectF unitedBox(const ShapeList& nodes, bool withOutline = false);
QRectF unitedBox(const KeyList& keys, bool withOutline = false);

// Applies a document-space transform to the shape (and everything inside it).
// REQUIRES: inside a ChangeScope of node's document.
void transformShape(DocNode* doc, ShapeNode* node, const QTransform& t);
// Scale about an anchor point, rotation about a centre (degrees, counter-clockwise).
QTransform scaleAbout(const QPointF& anchor, double sx, double sy);
QTransform rotateAbout(const QPointF& centre, double degrees);

// Box of a text's layout in its local space.
QRectF textLocalBox(const TextData& text);
// The same without keeping what it was measured from in the text: for a new text whose
// box its node keeps from the start (texts made by the thousand).
QRectF textLocalBoxUnkept(const TextData& text);
// Glyph outlines of a text in its local space (millimetres, y up).
QPainterPath textLocalPath(const TextData& text);
double pointsToMm(double pt);

} // namespace qv::draw::internal
