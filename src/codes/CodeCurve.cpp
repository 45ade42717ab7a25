#include "codes/CodeCurve.h"

#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Outline.h"
#include "host/A_CheckAppRun.h"

namespace qv {

draw::Color CodeColour(const QString& colourText) {
    draw::Color c;
    if (!colourText.isEmpty()) {
        try {
            c.StringAssign(colourText);
            return c;
        } catch (const draw::HostError&) {
            // An unreadable colour draws black rather than losing the code.
        }
    }
    c.CMYKAssign(0, 0, 0, 100);
    return c;
}

CodeCurveBuilder::CodeCurveBuilder() : m_curve(CDRActiveDoc.CreateCurve()) {}

draw::Shape CodeCurveBuilder::Place(const draw::Color& fill, double width, double height) {
    // One change of the curve for all the modules: a sub-path a member call each cost more
    // than encoding the symbol.
    m_curve.AppendQuads(m_quads);
    m_quads.clear();
    draw::Shape shape = CDRActiveDoc.ActiveLayer().CreateCurve(m_curve);
    try {
        shape.Outline().SetNoOutline();
        shape.Fill().ApplyUniformFill(fill);
        if (width * height > 0) shape.SetSize(width, height);
    } catch (...) {
        try {
            shape.Delete();
        } catch (const draw::HostError&) {
        }
        throw;
    }
    return shape;
}

draw::Shape PlaceCodeCurve(const std::vector<CodeQuad>& quads, const draw::Color& fill, double width,
                           double height) {
    CodeCurveBuilder curve;
    curve.Reserve(quads.size());
    for (const CodeQuad& q : quads) curve.Add(q.x1, q.y1, q.x2, q.y2);
    return curve.Place(fill, width, height);
}

} // namespace qv
