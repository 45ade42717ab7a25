// Patterns as tiles: the host has no pattern fill of vector content, so the pattern's
// shapes are drawn once per tile over the filled path's box and cut to the path by a
// PowerClip. Attributes and content come through the pattern's href chain; the content
// inherits from the pattern and its ancestors, not from what it fills.
#include "automation/draw/formats/svg/SvgBuilder.h"

#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/formats/svg/SvgLook.h"
#include "automation/draw/formats/svg/SvgStroke.h"
#include "automation/draw/formats/svg/SvgText.h"
#include "automation/draw/formats/svg/SvgUnits.h"

#include <QScopeGuard>
#include <cmath>
#include <vector>

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

namespace {

// Tiles times the pattern's elements beyond which the pattern is left to its fallback.
constexpr double maxTileElements = 20000;

// The nodes a tile draws from: all of the content, not only its children, so that a group
// holding the pattern's shapes counts as many as the shapes listed one by one. Counting
// stops past `enough`.
qsizetype nodesWithin(const Node& content, qsizetype enough) {
    qsizetype count = 0;
    std::vector<const Node*> open{&content};
    while (!open.empty() && count <= enough) {
        const Node* n = open.back();
        open.pop_back();
        count += qsizetype(n->children.size());
        open.insert(open.end(), n->children.begin(), n->children.end());
    }
    return count;
}

} // namespace

Shape Builder::patternFill(const Node& pattern, const QPainterPath& userPath, const Context& ctx,
                           const QRectF& objectBox) {
    if (m_patterns.contains(&pattern)) return {};
    std::vector<const Node*> chain;
    QSet<const Node*> seen;
    for (const Node* n = &pattern; n && n->name == u"pattern"_s && !seen.contains(n);
         n = m_dom.byId(LocalReference(n->attr(u"href"_s)))) {
        seen.insert(n);
        chain.push_back(n);
    }
    auto attr = [&](const QString& key, QStringView fallback) {
        for (const Node* n : chain)
            if (n->has(key)) return n->attr(key);
        return fallback;
    };
    const Node* content = nullptr;
    for (const Node* n : chain) {
        for (const auto& c : n->children)
            if (!c->isText()) {
                content = n;
                break;
            }
        if (content) break;
    }
    if (!content) return {};
    const QRectF box = objectBox.isNull() ? userPath.boundingRect() : objectBox;
    const QSizeF& vp = ctx.viewport;
    const bool boxUnits = attr(u"patternUnits"_s, u"objectBoundingBox"_s) != u"userSpaceOnUse"_s;
    const bool boxContent = attr(u"patternContentUnits"_s, u"userSpaceOnUse"_s) == u"objectBoundingBox"_s;
    auto length = [&](const QString& key, Axis axis, double whole, double offset) {
        const QStringView v = attr(key, {}).trimmed();
        if (!boxUnits) return ParseLength(v, axis, vp);
        return offset + (v.endsWith(u'%') ? ParseFraction(v, 0) : ParseNumber(v, 0)) * whole;
    };
    const QRectF tile(length(u"x"_s, Axis::X, box.width(), box.x()), length(u"y"_s, Axis::Y, box.height(), box.y()),
                      length(u"width"_s, Axis::X, box.width(), 0), length(u"height"_s, Axis::Y, box.height(), 0));
    if (!(tile.width() > 0) || !(tile.height() > 0)) return {};
    if ((boxUnits || boxContent) && (box.width() <= 0 || box.height() <= 0)) return {};
    const QTransform patternTransform = ParseTransform(attr(u"patternTransform"_s, {}));
    bool invertible = false;
    const QTransform toPattern = patternTransform.inverted(&invertible);
    if (!invertible) return {};
    // The tiles the painted area reaches, in the pattern's space.
    const QRectF reach = toPattern.mapRect(userPath.boundingRect());
    const double i0 = std::floor((reach.left() - tile.x()) / tile.width()),
                 i1 = std::ceil((reach.right() - tile.x()) / tile.width());
    const double j0 = std::floor((reach.top() - tile.y()) / tile.height()),
                 j1 = std::ceil((reach.bottom() - tile.y()) / tile.height());
    const double tileCount = (i1 - i0) * (j1 - j0);
    if (!(tileCount >= 1) || tileCount > maxTileElements) return {};
    const auto enough = qsizetype(maxTileElements / tileCount);
    if (tileCount * double(nodesWithin(*content, enough)) > maxTileElements) return {};

    QTransform inTile; // content units → the tile's own, origin at its top left
    const QRectF vb = ParseViewBox(attr(u"viewBox"_s, {}));
    if (!vb.isEmpty())
        inTile = ViewBoxTransform(vb, QRectF(QPointF(), tile.size()), attr(u"preserveAspectRatio"_s, {}));
    else if (boxContent)
        inTile = QTransform::fromScale(box.width(), box.height());

    m_patterns.insert(&pattern);
    const auto done = qScopeGuard([&] { m_patterns.remove(&pattern); });
    std::vector<const Node*> line;
    for (const Node* a = content; a; a = a->parent) line.push_back(a);
    Style style;
    for (auto it = line.rbegin(); it != line.rend(); ++it) style = ComputeStyle(style, **it, vp);
    style.opacity = 1;
    style.clipPath = {};
    style.mask = {};
    ShapeRange tiles;
    for (double i = i0; i < i1; ++i)
        for (double j = j0; j < j1; ++j) {
            Context at;
            at.style = style;
            at.viewport = vb.isEmpty() ? vp : vb.size();
            at.toPage = inTile *
                        QTransform::fromTranslate(tile.x() + i * tile.width(), tile.y() + j * tile.height()) *
                        patternTransform * ctx.toPage;
            for (const auto& c : content->children) {
                const Shape s = element(*c, at);
                if (!s.IsNull()) tiles.Add(s);
            }
        }
    if (tiles.Count() == 0) return {};
    const Shape all = tiles.Count() == 1 ? tiles.Item(1) : tiles.Group();
    Shape container = curve(ctx.toPage.map(userPath), !ctx.style.fillEvenOdd);
    container.Fill().ApplyNoFill();
    container.Outline().SetNoOutline();
    all.AddToPowerClip(container);
    return container;
}

const Node* Builder::patternOf(const Paint& paint) const {
    if (paint.kind != Paint::Reference) return nullptr;
    const Node* n = m_dom.byId(paint.reference);
    return n && n->name == u"pattern"_s ? n : nullptr;
}

Shape Builder::withPatternStroke(const Node& e, const QPainterPath& path, const Context& ctx, const Node& pattern) {
    const Style& st = ctx.style;
    // The tiles fill the area the stroke covers; an objectBoundingBox pattern spans the
    // geometry's box, not the stroke's.
    Context strokeCtx = ctx;
    strokeCtx.style.fillEvenOdd = false;
    const QPainterPath area = StrokedArea(path, st);
    Shape tiles = area.isEmpty() ? Shape() : patternFill(pattern, area, strokeCtx, path.boundingRect());
    Context rest = ctx;
    rest.style.stroke = Paint();
    if (tiles.IsNull() && st.stroke.hasFallback) {
        rest.style.stroke = st.stroke;
        rest.style.stroke.reference = {};
    }
    // The fill (a pattern's tiles as well) below, the stroke's tiles over it.
    const Shape below =
        rest.style.fill.kind == Paint::None && rest.style.stroke.kind == Paint::None ? Shape() : shape(e, rest);
    if (tiles.IsNull()) return below;
    FoldOpacity(tiles, st.strokeOpacity);
    if (below.IsNull()) return tiles;
    // The tiles were made first: put them over the fill made after them.
    tiles.OrderFrontOf(below);
    ShapeRange both;
    both.Add(below);
    both.Add(tiles);
    return both.Group();
}

Shape Builder::textWithPatterns(const Node& text, const Context& ctx) {
    const Style& st = ctx.style;
    const Node* fillPattern = st.visible ? patternOf(st.fill) : nullptr;
    const Node* strokePattern = st.visible && st.strokeWidth > 0 ? patternOf(st.stroke) : nullptr;
    const LookContext look{m_gradients, m_app, m_doc, ctx.viewport, ctx.toPage, {}, {}};
    if (!fillPattern && !strokePattern) return MakeText(m_layer, text, st, look);
    // The glyphs' outlines in the text's user space: the area the tiles fill, or stroke.
    Style glyphStyle = st;
    glyphStyle.fill = Paint();
    glyphStyle.fill.kind = Paint::Solid;
    glyphStyle.fill.color = Qt::black;
    glyphStyle.stroke = Paint();
    bool invertible = false;
    const QTransform toUser = ctx.toPage.inverted(&invertible);
    if (!invertible) return {};
    const QPainterPath glyphs = toUser.map(textOutline(text, glyphStyle, ctx.toPage, ctx.viewport));
    if (glyphs.isEmpty()) return {};
    ShapeRange made; // bottom to top: fill tiles, the text, stroke tiles
    if (fillPattern) {
        Context fillCtx = ctx;
        fillCtx.style.fillEvenOdd = true; // the outlines come as an even-odd area
        if (Shape tiles = patternFill(*fillPattern, glyphs, fillCtx); !tiles.IsNull()) {
            FoldOpacity(tiles, st.fillOpacity);
            made.Add(tiles);
        }
    }
    // What the patterns leave: the text with its other paint (or the paint's fallback
    // colour where a pattern shows nothing).
    Style rest = st;
    if (fillPattern) {
        rest.fill.reference = {};
        if (made.Count() > 0 || !st.fill.hasFallback) rest.fill = Paint();
    }
    Shape strokeTiles;
    if (strokePattern) {
        Context strokeCtx = ctx;
        strokeCtx.style.fillEvenOdd = false;
        const QPainterPath area = StrokedArea(glyphs, st);
        if (!area.isEmpty()) strokeTiles = patternFill(*strokePattern, area, strokeCtx, glyphs.boundingRect());
        rest.stroke.reference = {};
        if (!strokeTiles.IsNull() || !st.stroke.hasFallback) rest.stroke = Paint();
    }
    Shape plain;
    if (rest.fill.kind != Paint::None || rest.stroke.kind != Paint::None) {
        plain = MakeText(m_layer, text, rest, look);
        if (!plain.IsNull()) made.Add(plain);
    }
    if (!strokeTiles.IsNull()) {
        FoldOpacity(strokeTiles, st.strokeOpacity);
        // Made before the text: put over it.
        if (!plain.IsNull()) strokeTiles.OrderFrontOf(plain);
        made.Add(strokeTiles);
    }
    if (made.Count() == 0) return {};
    return made.Count() == 1 ? made.Item(1) : made.Group();
}

} // namespace qv::draw::svg
