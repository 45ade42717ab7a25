// Pens of outlines. A dash style is an index into one table of dash patterns, lengths in
// outline widths as they show (a dash plus its caps); indices past the table draw as the
// plain dash (so does a negative one: any style but 0 is dashed). Qt grows every dash by
// half a width at each end for round and square caps, so with those caps the dashes it is
// given are a width shorter and the gaps a width longer.
#include "automation/draw/render/PaintNodes.h"

#include "automation/draw/ColorValue.h"

#include <algorithm>
#include <array>

namespace qv::draw::render {

using namespace internal;

namespace {

using Pattern = std::initializer_list<double>;

// 1-based: index 1 is the first entry.
const std::array<Pattern, 10> kDashes = {{
    {1, 2},                // 1 dotted
    {3, 2},                // 2 short dash
    {6, 3},                // 3 dash
    {12, 4},               // 4 long dash
    {8, 3, 1, 3},          // 5 dash-dot
    {8, 3, 1, 3, 1, 3},    // 6 dash-dot-dot
    {1, 1},                // 7 dense dots
    {1, 5},                // 8 wide dots
    {16, 4, 1, 4},         // 9 long dash-dot
    {12, 3, 4, 3},         // 10 long dash, short dash
}};
constexpr int kPlainDash = 3;

} // namespace

QList<qreal> dashPattern(int dashStyle, int lineCaps) {
    if (dashStyle == 0) return {};
    const bool known = dashStyle > 0 && dashStyle <= int(kDashes.size());
    const Pattern& shown = kDashes[size_t(known ? dashStyle : kPlainDash) - 1];
    const bool capped = lineCaps == 1 || lineCaps == 2;
    QList<qreal> out;
    bool on = true;
    for (double len : shown) {
        // A zero-length dash with round caps is a dot; Qt wants a length above zero.
        out << (capped ? (on ? std::max(len - 1, 0.01) : len + 1) : len);
        on = !on;
    }
    return out;
}

QPen outlinePen(const OutlineData& outline) {
    if (outline.type == 0 || outline.width <= 0) return Qt::NoPen;
    QPen pen(ToQColor(outline.color), outline.width);
    pen.setCosmetic(false);
    switch (outline.lineCaps) {
    case 1: pen.setCapStyle(Qt::RoundCap); break;
    case 2: pen.setCapStyle(Qt::SquareCap); break;
    default: pen.setCapStyle(Qt::FlatCap); break;
    }
    switch (outline.lineJoin) {
    case 1: pen.setJoinStyle(Qt::RoundJoin); break;
    case 2: pen.setJoinStyle(Qt::BevelJoin); break;
    default:
        // A corner sharper than the limit is bevelled, as SVG, PDF and PostScript draw it
        // (Qt's own miter join cuts the point off instead); 4 is SVG's default limit, so
        // the SVG the host writes draws as the host does.
        pen.setJoinStyle(Qt::SvgMiterJoin);
        pen.setMiterLimit(4);
        break;
    }
    if (!outline.dashes.empty()) {
        // Qt wants dashes above zero; a zero dash with round or square caps is a dot.
        QList<qreal> own;
        for (size_t i = 0; i < outline.dashes.size(); ++i) own << (i % 2 == 0 ? std::max(outline.dashes[i], 1e-3) : outline.dashes[i]);
        pen.setDashPattern(own);
        pen.setDashOffset(outline.dashOffset);
    } else if (outline.dashStyle != 0) {
        pen.setDashPattern(dashPattern(outline.dashStyle, outline.lineCaps));
    }
    return pen;
}

} // namespace qv::draw::render
