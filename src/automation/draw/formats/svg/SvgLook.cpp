#include "automation/draw/formats/svg/SvgLook.h"

#include "automation/draw/Color.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Units.h"
#include "automation/draw/formats/svg/SvgGradient.h"
#include "automation/draw/internal/Slots.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv::draw::svg {

namespace {

Color hostColor(const Application& app, const QColor& c) { return app.CreateRGBColor(c.red(), c.green(), c.blue()); }

// The paint's single colour where the host needs one (outlines, texts): a gradient's
// middle colour.
std::optional<QColor> flatColor(const Paint& p, const Style& st, const LookContext& look, double opacity) {
    if (p.kind == Paint::Reference) {
        if (const Gradient* g = look.gradients.find(p.reference, look.viewport); g && !g->stops.empty()) {
            QColor c = g->colorAt(0.5);
            c.setAlphaF(float(c.alphaF() * opacity));
            return c;
        }
    }
    return st.solid(p, opacity);
}

} // namespace

int TransparencyFor(double alpha) { return int(std::lround((1 - std::clamp(alpha, 0.0, 1.0)) * 100)); }

int DashStyleFor(const QList<double>& dashes, double strokeWidth, int lineCap) {
    // The host's dash styles, in widths as they show (caps included).
    static const std::vector<std::vector<double>> styles = {
        {1, 2}, {3, 2}, {6, 3}, {12, 4}, {8, 3, 1, 3}, {8, 3, 1, 3, 1, 3}, {1, 1}, {1, 5}, {16, 4, 1, 4}, {12, 3, 4, 3}};
    constexpr int plainDash = 3;
    if (dashes.isEmpty() || strokeWidth <= 0) return plainDash;
    // SVG's dashes leave the caps out: round and square caps add a width to each.
    const double caps = lineCap == 0 ? 0 : 1;
    std::vector<double> shown;
    for (qsizetype i = 0; i < dashes.size(); ++i)
        shown.push_back(std::max(0.05, dashes[i] / strokeWidth + (i % 2 == 0 ? caps : -caps)));
    // "4 2 4 2" is "4 2".
    while (shown.size() % 4 == 0 &&
           std::equal(shown.begin(), shown.begin() + long(shown.size() / 2), shown.begin() + long(shown.size() / 2)))
        shown.resize(shown.size() / 2);
    int best = plainDash;
    double bestDistance = 1e300;
    for (size_t s = 0; s < styles.size(); ++s) {
        const std::vector<double>& p = styles[s];
        if (p.size() != shown.size()) continue;
        double d = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            d += std::abs(std::log(shown[i] / p[i]));
            // A dot is not a short dash: dashes of a width and a half or less are dots.
            if (i % 2 == 0 && (shown[i] <= 1.5) != (p[i] <= 1.5)) d += 10;
        }
        if (d < bestDistance) bestDistance = d, best = int(s) + 1;
    }
    return best;
}

void FoldOpacity(const Shape& shape, double opacity) {
    if (opacity >= 1) return;
    const double now = shape.TransparencyType() == 1 ? 1 - shape.TransparencyUniform() / 100.0 : 1;
    if (const int amount = TransparencyFor(now * opacity); amount > 0) shape.ApplyUniformTransparency(amount);
}

double PaintLook(Fill fill, Outline outline, const Style& st, const LookContext& look, bool fountains) {
    double fillAlpha = -1; // the fill's opacity, when there is a fill
    const Gradient* gradient =
        st.fill.kind == Paint::Reference && fountains ? look.gradients.find(st.fill.reference, look.viewport) : nullptr;
    Paint fillPaint = st.fill;
    if (gradient && gradient->objectBox && (look.userBox.width() <= 0 || look.userBox.height() <= 0)) {
        // A box with no width or height has no units to span: the paint's fallback.
        gradient = nullptr;
        fillPaint.kind = fillPaint.hasFallback ? Paint::Reference : Paint::None;
        fillPaint.reference = {};
    }
    if (gradient && !gradient->stops.empty() && !gradient->isUniform()) {
        const FountainSpec f = ToFountain(*gradient, look.toPage, look.userBox, look.pageBox);
        FountainFill ff = fill.ApplyFountainFill(hostColor(look.app, f.start), hostColor(look.app, f.end), f.type, f.angle);
        if (f.type == 2 && !f.framed) {
            ff.SetCenterOffsetX(f.centerOffsetX);
            ff.SetCenterOffsetY(f.centerOffsetY);
        }
        QList<double> opacities;
        for (const auto& [position, color] : f.mids) {
            ff.Colors().Add(hostColor(look.app, color), position);
            opacities << color.alphaF();
        }
        // Stops of one opacity make the fill's transparency (plain to the host's tools and
        // vector in PDF); others fade along the fountain.
        if (!gradient->evenAlpha()) ff.SetOpacities(f.start.alphaF(), f.end.alphaF(), opacities);
        if (f.framed) ff.SetFrame(f.frame, f.focal, f.focalRadius, f.spread);
        fillAlpha = (gradient->evenAlpha() ? gradient->maxAlpha : 1) * st.fillOpacity;
    } else if (const auto c = gradient && !gradient->stops.empty()
                                  ? std::optional<QColor>(gradient->stops.back().color)
                                  : flatColor(fillPaint, st, look, 1);
               c && c->alpha() > 0) {
        fill.ApplyUniformFill(hostColor(look.app, *c));
        fillAlpha = c->alphaF() * st.fillOpacity;
    } else {
        fill.ApplyNoFill();
    }

    const double scale = std::sqrt(std::abs(look.toPage.determinant()));
    const auto stroke = flatColor(st.stroke, st, look, st.strokeOpacity);
    double strokeAlpha = -1;
    if (stroke && stroke->alpha() > 0 && st.strokeWidth > 0 && !st.dashesHideStroke()) {
        outline.SetWidth(look.doc.FromUnits(st.strokeWidth * scale, UnitMillimeter));
        outline.Color().RGBAssign(stroke->red(), stroke->green(), stroke->blue());
        outline.SetLineCaps(st.lineCap);
        outline.SetLineJoin(st.lineJoin);
        const bool dashed = !st.dashArray.isEmpty() && !st.dashesSolid();
        outline.SetDashStyle(dashed ? DashStyleFor(st.dashArray, st.strokeWidth, st.lineCap) : 0);
        if (dashed) {
            // The pattern as given; the style above is its nearest in the host's table.
            QList<double> widths;
            for (double d : st.dashArray) widths << d / st.strokeWidth;
            outline.SetDashPattern(widths, st.dashOffset / st.strokeWidth);
        }
        strokeAlpha = stroke->alphaF();
    } else {
        outline.SetNoOutline();
    }

    // One transparency serves the whole shape: the fill's where there is a fill.
    return fillAlpha >= 0 ? fillAlpha : strokeAlpha >= 0 ? strokeAlpha : 1;
}

void ApplyLook(const Shape& shape, const Style& style, const LookContext& look) {
    const double alpha = PaintLook(shape.Fill(), shape.Outline(), style, look, true);
    if (const int amount = TransparencyFor(alpha); amount > 0) shape.ApplyUniformTransparency(amount);
}

void ApplyLook(internal::ShapeData& shape, const Style& style, const LookContext& look) {
    // Free fill and outline values take the same member calls a placed shape's would.
    auto fill = std::make_shared<internal::FreeFillSlot>();
    fill->value = std::move(shape.fill);
    auto outline = std::make_shared<internal::FreeOutlineSlot>();
    outline->value = std::move(shape.outline);
    outline->doc = look.doc.node(); // its unit converts the width, as the shape's would
    const double alpha = PaintLook(Fill(fill), Outline(outline), style, look, true);
    shape.fill = std::move(fill->value);
    shape.outline = std::move(outline->value);
    if (const int amount = TransparencyFor(alpha); amount > 0) {
        shape.transparencyType = 1;
        shape.transparencyUniform = std::clamp(amount, 0, 100);
    }
}

} // namespace qv::draw::svg
