#include "automation/draw/formats/svg/SvgLook.h"

#include "automation/draw/Color.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/formats/svg/SvgGradient.h"

#include <cmath>

namespace qv::draw::svg {

namespace {

Color hostColor(const Application& app, const QColor& c) { return app.CreateRGBColor(c.red(), c.green(), c.blue()); }

// The paint's single colour where the host needs one (outlines, texts): a gradient's
// middle colour.
std::optional<QColor> flatColor(const Paint& p, const Style& st, const LookContext& look, double opacity) {
    if (p.kind == Paint::Reference) {
        if (const auto g = ReadGradient(look.dom, p.reference, look.viewport); g && !g->stops.empty()) {
            QColor c = g->colorAt(0.5);
            c.setAlphaF(float(c.alphaF() * opacity));
            return c;
        }
    }
    return st.solid(p, opacity);
}

} // namespace

int TransparencyFor(double alpha) { return int(std::lround((1 - std::clamp(alpha, 0.0, 1.0)) * 100)); }

int DashStyleFor(const QList<double>& dashes, double strokeWidth) {
    Q_UNUSED(dashes);
    Q_UNUSED(strokeWidth);
    return 3;
}

void FoldOpacity(const Shape& shape, double opacity) {
    if (opacity >= 1) return;
    const double now = shape.TransparencyType() == 1 ? 1 - shape.TransparencyUniform() / 100.0 : 1;
    if (const int amount = TransparencyFor(now * opacity); amount > 0) shape.ApplyUniformTransparency(amount);
}

double PaintLook(Fill fill, Outline outline, const Style& st, const LookContext& look, bool fountains) {
    double fillAlpha = -1; // the fill's opacity, when there is a fill
    std::optional<Gradient> gradient;
    if (st.fill.kind == Paint::Reference && fountains) gradient = ReadGradient(look.dom, st.fill.reference, look.viewport);
    if (gradient && gradient->stops.size() > 1) {
        const FountainSpec f = ToFountain(*gradient, look.toPage, look.userBox, look.toPage.mapRect(look.userBox));
        FountainFill ff = fill.ApplyFountainFill(hostColor(look.app, f.start), hostColor(look.app, f.end), f.type, f.angle);
        if (f.type == 2) {
            ff.SetCenterOffsetX(f.centerOffsetX);
            ff.SetCenterOffsetY(f.centerOffsetY);
        }
        for (const auto& [position, color] : f.mids) ff.Colors().Add(hostColor(look.app, color), position);
        fillAlpha = f.alpha * st.fillOpacity;
    } else if (const auto c = gradient && gradient->stops.size() == 1
                                  ? std::optional<QColor>(gradient->stops.front().color)
                                  : flatColor(st.fill, st, look, 1);
               c && c->alpha() > 0) {
        fill.ApplyUniformFill(hostColor(look.app, *c));
        fillAlpha = c->alphaF() * st.fillOpacity;
    } else {
        fill.ApplyNoFill();
    }

    const double scale = std::sqrt(std::abs(look.toPage.determinant()));
    const auto stroke = flatColor(st.stroke, st, look, st.strokeOpacity);
    double strokeAlpha = -1;
    if (stroke && stroke->alpha() > 0 && st.strokeWidth > 0) {
        outline.SetWidth(look.doc.FromUnits(st.strokeWidth * scale, 3));
        outline.Color().RGBAssign(stroke->red(), stroke->green(), stroke->blue());
        outline.SetLineCaps(st.lineCap);
        outline.SetLineJoin(st.lineJoin);
        outline.SetDashStyle(st.dashArray.isEmpty() ? 0 : DashStyleFor(st.dashArray, st.strokeWidth));
        strokeAlpha = stroke->alphaF();
    } else {
        outline.SetNoOutline();
    }

    // One transparency serves the whole shape: the fill's where there is a fill.
    return (fillAlpha >= 0 ? fillAlpha : strokeAlpha >= 0 ? strokeAlpha : 1) * look.opacity;
}

void ApplyLook(const Shape& shape, const Style& style, const LookContext& look) {
    const double alpha = PaintLook(shape.Fill(), shape.Outline(), style, look, true);
    if (const int amount = TransparencyFor(alpha); amount > 0) shape.ApplyUniformTransparency(amount);
}

} // namespace qv::draw::svg
