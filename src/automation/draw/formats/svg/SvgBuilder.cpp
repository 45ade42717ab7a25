#include "automation/draw/formats/svg/SvgBuilder.h"

#include "automation/draw/Curve.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Page.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Units.h"
#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/formats/svg/SvgAreas.h"
#include "automation/draw/formats/svg/SvgConditions.h"
#include "automation/draw/formats/svg/SvgImage.h"
#include "automation/draw/formats/svg/SvgLook.h"
#include "automation/draw/formats/svg/SvgPath.h"
#include "automation/draw/formats/svg/SvgStroke.h"
#include "automation/draw/formats/svg/SvgText.h"
#include "automation/draw/formats/svg/SvgUnits.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/RangeData.h"
#include "automation/draw/internal/ShapeSlots.h"

#include <QScopeGuard>
#include <cmath>

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

namespace {

const QSet<QStringView>& basicShapes() {
    static const QSet<QStringView> names{u"path", u"rect",     u"circle", u"ellipse",
                                         u"line", u"polyline", u"polygon"};
    return names;
}

// <use> multiplies the file's own nesting (which the reader bounds); a walk deeper than
// this would run the stack out, so what lies below it is left out.
constexpr int maxWalkDepth = 512;

// Each <use> may show others: a few levels of ten uses each are millions of shapes. Beyond
// this many drawn by reference, on top of the file's own, the file is refused.
constexpr qsizetype maxRepeated = 1'000'000;

// Transforms that overflow (scales multiplying past a double's range, viewBoxes of next
// to no size) would put shapes nowhere.
bool isFinite(const QTransform& t) {
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m13()) && std::isfinite(t.m21()) &&
           std::isfinite(t.m22()) && std::isfinite(t.m23()) && std::isfinite(t.m31()) && std::isfinite(t.m32()) &&
           std::isfinite(t.m33());
}

} // namespace

Builder::Builder(const Layer& layer, const Dom& dom, QString baseFolder)
    : m_layer(layer), m_doc(layer.Page().Document()), m_app(m_doc.Application()), m_dom(dom),
      m_baseFolder(std::move(baseFolder)), m_gradients(dom), m_budget(dom.elements + maxRepeated) {}

ShapeRange Builder::build() {
    const Node& root = *m_dom.root;
    const double pageW = m_doc.ToUnits(m_layer.Page().SizeWidth(), UnitMillimeter);
    const double pageH = m_doc.ToUnits(m_layer.Page().SizeHeight(), UnitMillimeter);
    const QRectF vb = ParseViewBox(root.attr(u"viewBox"_s));
    double wMm = AbsoluteLengthMm(root.attr(u"width"_s)), hMm = AbsoluteLengthMm(root.attr(u"height"_s));
    const double pxToMm = 25.4 / 96;
    if (wMm < 0 && hMm < 0) {
        wMm = vb.isEmpty() ? pageW : vb.width() * pxToMm;
        hMm = vb.isEmpty() ? pageH : vb.height() * pxToMm;
    } else if (hMm < 0) {
        hMm = vb.isEmpty() ? wMm : wMm * vb.height() / vb.width();
    } else if (wMm < 0) {
        wMm = vb.isEmpty() ? hMm : hMm * vb.width() / vb.height();
    }
    auto none = [&](const QString& key) {
        const QStringView v = root.attr(key).trimmed();
        return !v.isEmpty() && ParseLength(v, Axis::X, QSizeF(1, 1), 16, 1) <= 0;
    };
    if (none(u"width"_s)) wMm = 0;
    if (none(u"height"_s)) hMm = 0;
    // A drawing of no width or height shows nothing (the import then says it draws nothing).
    if (wMm <= 0 || hMm <= 0) return {};
    const QRectF port(0, 0, wMm / pxToMm, hMm / pxToMm);
    const QTransform fit = vb.isEmpty() ? QTransform() : ViewBoxTransform(vb, port, root.attr(u"preserveAspectRatio"_s));
    Context ctx;
    ctx.viewport = vb.isEmpty() ? port.size() : vb.size();
    // The drawing's top edge on the page's top edge; y turned upwards.
    ctx.toPage = fit * QTransform::fromScale(pxToMm, pxToMm) * QTransform(1, 0, 0, -1, 0, pageH);
    ctx.style = ComputeStyle(Style(), root, ctx.viewport);
    ShapeRange out;
    if (ctx.style.displayNone) return out;
    QSet<const void*> before;
    for (const Shape& s : m_layer.Shapes().All().items()) before.insert(s.node().get());
    try {
        // Each shape once: the range takes them whole, without a membership check each.
        internal::KeyList made;
        for (const auto& c : root.children) {
            const Shape s = element(*c, ctx);
            if (s.IsNull()) continue;
            FoldOpacity(s, ctx.style.opacity);
            made.push_back(s.node()->key);
        }
        out.data()->adopt(std::move(made), m_doc.node().get());
        if (!ctx.style.clipPath.isEmpty() && out.Count() > 0) {
            // The drawing's own clip path, in the viewport's units (outside its viewBox).
            Context outer = ctx;
            outer.toPage = QTransform::fromScale(pxToMm, pxToMm) * QTransform(1, 0, 0, -1, 0, pageH);
            const Shape clipped = clip(out.Count() == 1 ? out.Item(1) : out.Group(), ctx.style.clipPath, outer);
            out = ShapeRange();
            if (!clipped.IsNull()) out.Add(clipped);
        }
    } catch (const HostError&) {
        // Half a drawing is not left behind.
        for (const Shape& s : m_layer.Shapes().All().items())
            if (!before.contains(s.node().get())) s.Delete();
        throw;
    }
    return out;
}

Shape Builder::element(const Node& e, const Context& parent) {
    if (e.isText()) return {};
    const QStringView n = e.name;
    const bool drawn = n == u"g"_s || n == u"a"_s || n == u"switch"_s || n == u"svg"_s || n == u"use"_s ||
                       n == u"text"_s || n == u"image"_s || basicShapes().contains(n);
    if (!drawn) return {}; // defs, symbols, gradients, clip paths, ...: only by reference
    if (!PassesConditions(e)) return {};
    if (m_depth >= maxWalkDepth) return {};
    if (--m_budget < 0) throw HostError(u"SVG图形的部件重复超过一百万次"_s);
    ++m_depth;
    const auto leave = qScopeGuard([this] { --m_depth; });
    Context ctx;
    ctx.style = ComputeStyle(parent.style, e, parent.viewport);
    if (ctx.style.displayNone) return {};
    ctx.toPage = ParseTransform(CssTransform(Declared(e, u"transform"_s))) * parent.toPage;
    if (!isFinite(ctx.toPage)) return {};
    ctx.viewport = parent.viewport;
    Shape made;
    if (n == u"g"_s || n == u"a"_s) {
        made = children(e, ctx);
    } else if (n == u"switch"_s) {
        // The first child whose conditions hold; editors put their own data in children
        // that need extensions.
        for (const auto& c : e.children)
            if (!c->isText() && c->name != u"foreignObject"_s && PassesConditions(*c)) {
                made = element(*c, ctx);
                break;
            }
    } else if (n == u"svg"_s) {
        const QSizeF& vp = ctx.viewport;
        made = viewport(e, ctx,
                        QRectF(ParseLength(e.attr(u"x"_s), Axis::X, vp), ParseLength(e.attr(u"y"_s), Axis::Y, vp),
                               ParseLength(e.attr(u"width"_s), Axis::X, vp, 16, vp.width()),
                               ParseLength(e.attr(u"height"_s), Axis::Y, vp, 16, vp.height())));
    } else if (n == u"use"_s) {
        made = use(e, ctx);
    } else if (n == u"text"_s) {
        made = textWithPatterns(e, ctx);
    } else if (n == u"image"_s) {
        if (ctx.style.visible) made = MakeImage(m_layer, e, picture(e), ctx.toPage, ctx.viewport);
    } else {
        made = shape(e, ctx);
    }
    if (made.IsNull()) return made;
    FoldOpacity(made, ctx.style.opacity);
    const QRectF geometry = basicShapes().contains(n) && (!ctx.style.clipPath.isEmpty() || !ctx.style.mask.isEmpty())
                                ? drawnPath(e, ctx).boundingRect()
                                : QRectF();
    if (!ctx.style.clipPath.isEmpty()) made = clip(made, ctx.style.clipPath, ctx, geometry);
    if (!made.IsNull() && !ctx.style.mask.isEmpty()) made = clip(made, ctx.style.mask, ctx, geometry);
    return made;
}

Shape Builder::children(const Node& e, const Context& ctx) {
    ShapeRange made;
    for (const auto& c : e.children) {
        const Shape s = element(*c, ctx);
        if (!s.IsNull()) made.Add(s);
    }
    if (made.Count() == 0) return {};
    return made.Count() == 1 ? made.Item(1) : made.Group();
}

Shape Builder::cutToViewport(const Shape& content, const Node& e, const Context& ctx, const QRectF& port) {
    const QStringView overflow = Declared(e, u"overflow"_s);
    if (content.IsNull() || overflow == u"visible"_s || overflow == u"auto"_s) return content;
    QPainterPath edge;
    edge.addRect(port);
    return powerClip(content, ctx.toPage.map(edge));
}

Shape Builder::viewport(const Node& e, const Context& outer, const QRectF& port) {
    if (port.width() <= 0 || port.height() <= 0) return {};
    // What a nested drawing or a symbol shows is cut at its viewport's edge.
    return cutToViewport(viewportContent(e, outer, port), e, outer, port);
}

Shape Builder::viewportContent(const Node& e, const Context& outer, const QRectF& port) {
    Context ctx = outer;
    const QRectF vb = ParseViewBox(e.attr(u"viewBox"_s));
    if (vb.isEmpty()) {
        ctx.toPage = QTransform::fromTranslate(port.x(), port.y()) * outer.toPage;
        ctx.viewport = port.size();
    } else {
        ctx.toPage = ViewBoxTransform(vb, port, e.attr(u"preserveAspectRatio"_s)) * outer.toPage;
        ctx.viewport = vb.size();
    }
    return children(e, ctx);
}

Shape Builder::use(const Node& e, const Context& useCtx) {
    const Node* target = m_dom.byId(LocalReference(e.attr(u"href"_s)));
    if (!target || m_using.contains(target)) return {};
    for (const Node* a = e.parent; a; a = a->parent)
        if (a == target) return {}; // showing its own ancestor would show itself
    m_using.insert(target);
    const QSizeF& vp = useCtx.viewport;
    Context ctx = useCtx;
    ctx.toPage = useOffset(e, vp) * useCtx.toPage;
    Shape made;
    if (target->name == u"symbol"_s || target->name == u"svg"_s) {
        // The use's width and height size the viewport of a symbol or drawing it shows.
        auto side = [&](const QString& key, Axis axis, double whole) {
            const QStringView own = e.attr(key);
            return ParseLength(own.isEmpty() ? target->attr(key) : own, axis, vp, 16, whole);
        };
        Context inner = ctx;
        inner.style = ComputeStyle(ctx.style, *target, vp);
        if (!inner.style.displayNone || target->name == u"symbol"_s) {
            const QPointF at = target->name == u"svg"_s ? QPointF(ParseLength(target->attr(u"x"_s), Axis::X, vp),
                                                                  ParseLength(target->attr(u"y"_s), Axis::Y, vp))
                                                        : QPointF();
            made = viewport(*target, inner,
                            QRectF(at, QSizeF(side(u"width"_s, Axis::X, vp.width()),
                                              side(u"height"_s, Axis::Y, vp.height()))));
            if (!made.IsNull()) FoldOpacity(made, inner.style.opacity);
        }
    } else {
        made = element(*target, ctx);
    }
    m_using.remove(target);
    return made;
}

QImage Builder::picture(const Node& image) {
    auto it = m_pictures.constFind(&image);
    if (it == m_pictures.constEnd()) it = m_pictures.insert(&image, LoadImageHref(image.attr(u"href"_s).toString(), m_baseFolder));
    return *it;
}

QTransform Builder::useOffset(const Node& use, const QSizeF& vp) {
    return QTransform::fromTranslate(ParseLength(use.attr(u"x"_s), Axis::X, vp),
                                     ParseLength(use.attr(u"y"_s), Axis::Y, vp));
}

QPainterPath Builder::userPath(const Node& e, const QSizeF& vp, double fontSize, bool repeated) {
    // Path data does not depend on the viewport; glyphs and symbols (drawn by <use>), pattern
    // tiles and the shapes of clip paths and masks are drawn many times. A path of the
    // drawing itself is drawn once: it is not kept.
    if (e.name != u"path"_s) {
        if (!repeated) return BasicShapePath(e, vp, fontSize);
        // A clip path's circle or rectangle, cut around every shape that uses it.
        for (const LastPath& r : m_repeatedShapes)
            if (r.isOf(e, vp, fontSize)) return r.path;
        const QPainterPath p = BasicShapePath(e, vp, fontSize);
        if (m_repeatedShapes.size() == 16) m_repeatedShapes.erase(m_repeatedShapes.begin());
        m_repeatedShapes.push_back(LastPath{&e, vp, fontSize, p});
        return p;
    }
    if (!repeated && m_using.isEmpty() && m_patterns.isEmpty()) {
        if (const auto it = m_paths.constFind(&e); it != m_paths.constEnd()) return *it;
        return ParsePathData(e.attr(u"d"_s));
    }
    auto it = m_paths.constFind(&e);
    if (it == m_paths.constEnd()) it = m_paths.insert(&e, ParsePathData(e.attr(u"d"_s)));
    return *it;
}

QRectF Builder::pageBox(const Shape& s) const { return internal::shapeBox(*s.node()); }

Shape Builder::curve(const QPainterPath& pagePath, bool nonZero) { return placed(madeCurve(pagePath, nonZero)); }

internal::ShapePtr Builder::madeCurve(const QPainterPath& pagePath, bool nonZero) {
    internal::ShapePtr n = internal::newShape(m_doc.node().get(), internal::TypeCurve);
    internal::CurveData data = internal::curveFromPath(pagePath);
    data.nonZero = nonZero;
    n->d.curve = internal::Cow<internal::CurveData>(std::move(data));
    n->d.outline = internal::defaultOutline();
    return n;
}

internal::ShapePtr Builder::madeCurve(const internal::Cow<internal::CurveData>& curve) {
    internal::ShapePtr n = internal::newShape(m_doc.node().get(), internal::TypeCurve);
    n->d.curve = curve;
    n->d.outline = internal::defaultOutline();
    return n;
}

Shape Builder::placed(const internal::ShapePtr& node) {
    internal::placeMadeShape(m_layer.node(), node, u"Create Curve"_s);
    return Shape(node);
}

Shape Builder::powerClip(const Shape& content, const QPainterPath& pageArea) {
    internal::CurveData area = internal::curveFromPath(pageArea);
    area.nonZero = false;
    return powerClip(content, internal::Cow<internal::CurveData>(std::move(area)));
}

Shape Builder::powerClip(const Shape& content, const internal::Cow<internal::CurveData>& area) {
    const internal::ShapePtr box = madeCurve(area);
    box->d.fill = internal::FillData{};
    box->d.outline.type = 0;
    box->d.outline.width = 0;
    // The content was most often placed just now: it goes straight into the container.
    if (internal::clipLastMade(m_layer.node(), content.node(), box, u"PowerClip"_s)) return Shape(box);
    const Shape container = placed(box);
    content.AddToPowerClip(container);
    return container;
}

void Builder::shareFountain(internal::FillData& fill) {
    if (fill.type != internal::FillFountain || fill.fountain.isNull()) return;
    for (const auto& f : m_fountains)
        if (f.get() == fill.fountain.get()) {
            fill.fountain = f;
            return;
        }
    // A drawing uses a few gradients over and over; the last few made serve.
    constexpr size_t keep = 16;
    if (m_fountains.size() == keep) m_fountains.erase(m_fountains.begin());
    m_fountains.push_back(fill.fountain);
}

double Builder::paintAlpha(const Paint& p, const Style& st, const QSizeF& vp) {
    if (p.kind == Paint::Reference) {
        // A fountain fades by its stops' own opacity; a gradient of one colour is that colour.
        if (const Gradient* g = m_gradients.find(p.reference, vp); g && !g->stops.empty())
            return g->isUniform() ? g->stops.back().color.alphaF() : g->evenAlpha() || g->maxAlpha <= 0 ? g->maxAlpha : 1;
    }
    const auto c = st.solid(p, 1);
    return c ? c->alphaF() : 0;
}

QPainterPath Builder::drawnPath(const Node& e, const Context& ctx) {
    if (m_lastPath.isOf(e, ctx.viewport, ctx.style.fontSize)) return m_lastPath.path;
    return userPath(e, ctx.viewport, ctx.style.fontSize);
}

Shape Builder::shape(const Node& e, const Context& ctx) {
    if (!ctx.style.visible) return {};
    const QPainterPath path = userPath(e, ctx.viewport, ctx.style.fontSize);
    m_lastPath = LastPath{&e, ctx.viewport, ctx.style.fontSize, path};
    if (path.isEmpty()) return {};
    const Style& st = ctx.style;
    if (const Node* pattern = st.strokeWidth > 0 ? patternOf(st.stroke) : nullptr)
        return withPatternStroke(e, path, ctx, *pattern);
    if (const Node* pattern = st.fill.kind == Paint::Reference ? m_dom.byId(st.fill.reference) : nullptr;
        pattern && pattern->name == u"pattern"_s) {
        // The tiles, then the outline over them.
        Context rest = ctx;
        rest.style.fill = Paint();
        Shape tiles = patternFill(*pattern, path, ctx);
        if (tiles.IsNull() && st.fill.hasFallback) {
            rest.style.fill = st.fill;
            rest.style.fill.reference = {};
        }
        const Shape outline = rest.style.fill.kind == Paint::None && rest.style.stroke.kind == Paint::None
                                  ? Shape()
                                  : shape(e, rest);
        if (tiles.IsNull()) return outline;
        FoldOpacity(tiles, st.fillOpacity);
        if (outline.IsNull()) return tiles;
        ShapeRange both;
        both.Add(tiles);
        both.Add(outline);
        return both.Group();
    }
    const double fillAlpha = paintAlpha(st.fill, st, ctx.viewport) * st.fillOpacity;
    const double strokeAlpha =
        st.strokeWidth > 0 && !st.dashesHideStroke() ? paintAlpha(st.stroke, st, ctx.viewport) * st.strokeOpacity : 0;
    const Gradient* strokeGradient =
        st.stroke.kind == Paint::Reference ? m_gradients.find(st.stroke.reference, ctx.viewport) : nullptr;
    // Sub-paths of no length show their caps as dots or squares, which Qt does not stroke.
    const QPainterPath dots = strokeAlpha > 0 ? ZeroLengthCaps(path, st.strokeWidth, st.lineCap) : QPainterPath();
    const bool areaStroke =
        strokeAlpha > 0 && ((strokeGradient && !strokeGradient->stops.empty() && !strokeGradient->isUniform()) ||
                            !IsSimilarity(ctx.toPage) || !dots.isEmpty() ||
                            (st.lineJoin == 0 && MiterLimitMatters(path, st.miterLimit)));
    // The host gives a shape one transparency for fill and outline together, painted as
    // one layer: where they differ, or the outline is drawn as an area, the fill and the
    // outline become two shapes of a group.
    const bool apart =
        strokeAlpha > 0 && fillAlpha > 0 && (areaStroke || fillAlpha < 0.999 || strokeAlpha < 0.999);
    if (!apart && !areaStroke) return placed(paintedCurve(path, st, ctx));
    internal::ShapeList parts;
    if (fillAlpha > 0) {
        Style f = st;
        f.stroke = Paint();
        parts.push_back(paintedCurve(path, f, ctx));
    }
    internal::ShapePtr outline;
    if (areaStroke) {
        outline = strokeArea(path, ctx);
    } else {
        Style o = st;
        o.fill = Paint();
        // The same geometry as the fill's: one curve serves both.
        outline = paintedCurve(path, o, ctx, parts.empty() ? nullptr : &parts.front()->d.curve);
    }
    if (outline) parts.push_back(outline);
    if (parts.empty()) return {};
    return placed(parts.size() == 1 ? parts.front() : internal::madeGroup(m_doc.node().get(), parts));
}

internal::ShapePtr Builder::paintedCurve(const QPainterPath& path, const Style& st, const Context& ctx,
                                         const internal::Cow<internal::CurveData>* same) {
    const internal::ShapePtr s = same ? madeCurve(*same) : madeCurve(ctx.toPage.map(path), !st.fillEvenOdd);
    // Only fountains need the boxes; finding them costs on drawings of many shapes.
    const bool gradient = st.fill.kind == Paint::Reference || st.stroke.kind == Paint::Reference;
    ApplyLook(s->d, st,
              LookContext{m_gradients, m_app, m_doc, ctx.viewport, ctx.toPage, gradient ? path.boundingRect() : QRectF(),
                          gradient ? internal::shapeBox(*s) : QRectF()});
    shareFountain(s->d.fill);
    return s;
}

internal::ShapePtr Builder::strokeArea(const QPainterPath& path, const Context& ctx) {
    const Style& st = ctx.style;
    const QPainterPath area = StrokedArea(path, st);
    if (area.isEmpty()) return {};
    Style look = st;
    look.fill = st.stroke;
    look.fillOpacity = st.strokeOpacity;
    look.stroke = Paint();
    const internal::ShapePtr s = madeCurve(ctx.toPage.map(area), true);
    // An objectBoundingBox gradient spans the geometry's box, not the stroke's.
    ApplyLook(s->d, look,
              LookContext{m_gradients, m_app, m_doc, ctx.viewport, ctx.toPage, path.boundingRect(), internal::shapeBox(*s)});
    shareFountain(s->d.fill);
    return s;
}

} // namespace qv::draw::svg
