#include "codes/CodeCurve.h"

#include "automation/draw/Curve.h"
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

draw::Shape PlaceCodeCurve(const std::vector<CodeQuad>& quads, const draw::Color& fill, double width,
                           double height) {
    draw::Curve curve = CDRActiveDoc.CreateCurve();
    for (const CodeQuad& q : quads) {
        draw::SubPath sp = curve.CreateSubPath(q.x1, q.y1);
        sp.AppendLineSegment(q.x2, q.y1);
        sp.AppendLineSegment(q.x2, q.y2);
        sp.AppendLineSegment(q.x1, q.y2);
        sp.SetClosed(true);
    }
    draw::Shape shape = CDRActiveDoc.ActiveLayer().CreateCurve(curve);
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

} // namespace qv
