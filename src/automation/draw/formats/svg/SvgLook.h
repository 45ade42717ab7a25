#pragma once
// The look of one imported shape: fill (uniform or fountain), outline and uniform
// transparency, from its computed style.
#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Shape.h"
#include "automation/draw/formats/svg/SvgStyle.h"
#include "automation/draw/internal/ShapeData.h"

#include <QRectF>
#include <QSizeF>
#include <QTransform>

namespace qv::draw::svg {

class Gradients;

struct LookContext {
    Gradients& gradients;
    Application app;
    Document doc;
    QSizeF viewport;      // for gradients in user-space units
    QTransform toPage;    // the shape's user space → page millimetres
    QRectF userBox;       // the shape's box in its user space
    QRectF pageBox;       // its box on the page (millimetres), which fountains span
};

// Fill, outline and transparency of a curve shape.
void ApplyLook(const Shape& shape, const Style& style, const LookContext& look);
// The same written into the data of a shape made but not placed yet (as a new shape
// has it: no fill, the default outline), without a change of the document for each.
void ApplyLook(internal::ShapeData& shape, const Style& style, const LookContext& look);
// Fill and outline (of a shape or a text range); a gradient becomes a fountain only with
// `fountains`, else its middle colour. Answers the opacity the shape should have: the
// fill's where there is one, else the outline's.
double PaintLook(Fill fill, Outline outline, const Style& style, const LookContext& look, bool fountains);

// The host's transparency amount (0..100, 100 invisible) for an opacity 0..1.
int TransparencyFor(double opacity);

// Makes the shape `opacity` times as opaque as it is (0..1).
void FoldOpacity(const Shape& shape, double opacity);

// The host's dash style nearest an SVG dash array (user units, even length) drawn at
// `strokeWidth` with `lineCap` (0 butt, 1 round, 2 square); 3, the plain dash, for
// arrays the host has no style of their length for.
int DashStyleFor(const QList<double>& dashes, double strokeWidth, int lineCap);

} // namespace qv::draw::svg
