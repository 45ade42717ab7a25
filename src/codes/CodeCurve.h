#pragma once
// The one way every code generator draws: the dark modules or bars as closed four-point
// sub-paths of one free curve, built apart from CDRActiveDoc and placed on its active layer
// in one call, without outline, uniformly filled, resized when asked.
#include "automation/draw/Color.h"
#include "automation/draw/Curve.h"
#include "automation/draw/Shape.h"

#include <QString>
#include <vector>

namespace qv {

// One sub-path through (x1, y1), (x2, y1), (x2, y2), (x1, y2), in document units.
using CodeQuad = draw::CurveQuad;

// The fill a generator's colour text names: the host colour's StringAssign of the text;
// CMYK 0, 0, 0, 100 for an empty text and for one the host cannot read.
draw::Color CodeColour(const QString& colourText);

// The same, quad by quad: the free curve is made from CDRActiveDoc when the builder is,
// the quads gathered by Add and put into it at once by Place.
class CodeCurveBuilder {
public:
    CodeCurveBuilder();
    // Room for that many quads: a symbol knows its dark modules before it draws them.
    void Reserve(size_t quads) { m_quads.reserve(quads); }
    void Add(double x1, double y1, double x2, double y2) { m_quads.push_back({x1, y1, x2, y2}); }
    draw::Shape Place(const draw::Color& fill, double width, double height);

private:
    draw::Curve m_curve;
    std::vector<CodeQuad> m_quads;
};

// Places the quads as one curve on CDRActiveDoc's active layer, no outline, filled with
// `fill`, and SetSize(width, height) when width × height > 0. Host failures pass to the
// caller, and a failure after the curve was placed deletes it again, so a failed call
// leaves no shape behind.
draw::Shape PlaceCodeCurve(const std::vector<CodeQuad>& quads, const draw::Color& fill, double width,
                           double height);

} // namespace qv
