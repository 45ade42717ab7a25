#pragma once
// Walks an SVG tree and makes the host's shapes, front to back as the file paints them:
// groups, nested viewports, <use> of shapes, symbols and whole drawings, clip paths as
// PowerClips, opacity as uniform transparency. Every element becomes at most one shape
// (a group when it holds several).
#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/formats/svg/SvgGradient.h"
#include "automation/draw/formats/svg/SvgStyle.h"
#include "automation/draw/internal/Nodes.h"

#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QSet>
#include <QTransform>
#include <optional>

namespace qv::draw::svg {

struct Dom;
struct Node;

// A painted area of a mask: how much it lets through (luminance times alpha) and its
// alpha, for painting later areas over it.
struct MaskLayer {
    QPainterPath area; // on the page, even-odd
    double value, alpha;
};

class Builder {
public:
    // Images are read from `baseFolder` or below it (empty: none from files).
    Builder(const Layer& layer, const Dom& dom, QString baseFolder);
    // The drawing's top-level shapes; its top left corner at the page's.
    ShapeRange build();

    struct Context {
        QTransform toPage; // user space → page millimetres, y up
        Style style;
        QSizeF viewport; // user units, for percentages
    };

private:
    Shape element(const Node& e, const Context& parent);
    Shape children(const Node& e, const Context& ctx);
    Shape use(const Node& e, const Context& ctx);
    // Content of a viewport (nested svg, a symbol or svg shown by <use>) sized w × h.
    Shape viewport(const Node& e, const Context& ctx, const QRectF& port);
    Shape viewportContent(const Node& e, const Context& ctx, const QRectF& port);
    Shape shape(const Node& e, const Context& ctx);
    // A fill of pattern tiles: the pattern's content repeated over the path's box, cut to
    // the path (a PowerClip); null when the pattern shows nothing or would take too many
    // tiles.
    // `objectBox`: the box objectBoundingBox units span (null: the path's own box).
    Shape patternFill(const Node& pattern, const QPainterPath& userPath, const Context& ctx,
                      const QRectF& objectBox = {});
    // The pattern element a paint names; null for anything else.
    const Node* patternOf(const Paint& paint) const;
    // A shape whose stroke is a pattern: its fill below, the tiles filling the area the
    // stroke covers above.
    Shape withPatternStroke(const Node& e, const QPainterPath& userPath, const Context& ctx, const Node& pattern);
    // A text, with the tiles of a pattern fill in its glyphs' area below it and those of
    // a pattern stroke over its glyphs' outlines above it.
    Shape textWithPatterns(const Node& text, const Context& ctx);
    // A curve of `userPath` filled and outlined as `style` says (made, not placed).
    // `same`: the curve of a part drawn from the same path, shared rather than made again.
    internal::ShapePtr paintedCurve(const QPainterPath& userPath, const Style& style, const Context& ctx,
                                    const internal::Cow<internal::CurveData>* same = nullptr);
    // The area a stroke covers as a curve filled with the stroke's paint: for strokes the
    // host's outline cannot show (a gradient, a skewed or unevenly scaled user space).
    // Made, not placed; null when the stroke covers nothing.
    internal::ShapePtr strokeArea(const QPainterPath& userPath, const Context& ctx);
    // `content` cut to `pageArea`: a PowerClip container of that area with neither fill
    // nor outline, holding it.
    Shape powerClip(const Shape& content, const QPainterPath& pageArea);
    // The same with the container's curve made already (shared by containers of one area).
    Shape powerClip(const Shape& content, const internal::Cow<internal::CurveData>& area);
    // A clip path, or a mask taken as the clip of its painted shapes' area.
    // `geometry`: the element's box in its user space where known (a basic shape's; an
    // outline drawn as an area would make the made shape's box too large).
    Shape clip(const Shape& content, QStringView clipId, const Context& ctx, const QRectF& geometry = {});
    // The page area a clip path lets through for an element drawn in `ctx` whose geometry
    // spans `userBox` in its user space; nullopt when `clipId` names no clip path.
    std::optional<QPainterPath> clipRegion(QStringView clipId, const Context& ctx, const QRectF& userBox);
    // A clip path's page area as a container's curve: computed once for the uses that give
    // it the same inputs (a clip path in user space shared by many shapes of one group).
    // Null when the clip path lets nothing through. `clipPath`: the element `clipId` names.
    internal::Cow<internal::CurveData> clipCurve(QStringView clipId, const Node& clipPath, const Context& ctx,
                                                 const QRectF& userBox);
    // The box of a made shape's geometry in the user space of `ctx`.
    QRectF userBox(const Shape& s, const Context& ctx) const;
    // Cuts `content` to the viewport `port` (user units of `ctx`) unless `e` lets its
    // content overflow.
    Shape cutToViewport(const Shape& content, const Node& e, const Context& ctx, const QRectF& port);
    // The area of a clip path's or mask's shapes; for a mask `strength` gathers how much
    // its strongest shape lets through.
    QPainterPath clipArea(const Node& parent, const Style& parentStyle, const QTransform& toPage, const QSizeF& vp,
                          double* strength);
    // `repeated`: a clip path's or mask's shape, read again for each use.
    QPainterPath userPath(const Node& e, const QSizeF& vp, double fontSize, bool repeated = false);
    // userPath of a shape drawn in `ctx`: the one shape() read last when it was that one
    // (a clipped shape's box needs it again).
    QPainterPath drawnPath(const Node& e, const Context& ctx);
    // The outline of a text's glyphs on the page.
    QPainterPath textOutline(const Node& text, const Style& style, const QTransform& toPage, const QSizeF& vp);
    // The picture of an <image> (null when refused or unreadable).
    QImage picture(const Node& image);
    // Where a <use> puts what it shows: its x and y.
    static QTransform useOffset(const Node& use, const QSizeF& vp);
    Shape curve(const QPainterPath& pagePath, bool nonZero = false);
    // A curve shape made whole before it is placed (madeCurve, then its look, then placed):
    // one change of the document for each shape.
    internal::ShapePtr madeCurve(const QPainterPath& pagePath, bool nonZero);
    internal::ShapePtr madeCurve(const internal::Cow<internal::CurveData>& curve);
    Shape placed(const internal::ShapePtr& node);
    // Shapes painted by one gradient share its fountain rather than each holding a copy.
    void shareFountain(internal::FillData& fill);
    // How opaque a paint shows (a gradient's stops on average); 0 when it paints nothing.
    double paintAlpha(const Paint& p, const Style& st, const QSizeF& vp);
    QRectF pageBox(const Shape& s) const; // millimetres
    // A mask of shapes as SVG's luminance mask: `content` shown once for each level the
    // mask's painted areas let through, cut to where that level is and faded by it;
    // nullopt when the mask holds what levels cannot show or needs too many of them.
    // `toPage` maps the mask's content; `box`: the masked element's box in its user space.
    std::optional<Shape> luminanceMask(const Shape& content, const Node& mask, const QTransform& toPage,
                                       const Context& ctx, const QRectF& box);
    // The painted areas of a mask's children in paint order; false for content taken as one
    // level (nested drawings, too many areas).
    bool maskLayers(const Node& parent, const Style& parentStyle, const QTransform& toPage, const QSizeF& vp,
                    double opacity, std::vector<MaskLayer>& out);
    // A mask that is one picture: the picture and where it lies on the page.
    struct MaskPicture {
        QImage picture;
        QRectF onPage;
    };
    std::optional<MaskPicture> maskPicture(const Node& mask, const QTransform& toPage, const QSizeF& vp);

    Layer m_layer;
    Document m_doc;
    Application m_app;
    const Dom& m_dom;
    QString m_baseFolder;
    Gradients m_gradients;
    QSet<const Node*> m_using; // <use> targets being drawn (a reference to itself stops)
    QSet<const Node*> m_clipping; // clip paths being read (one that reaches itself cuts all)
    QSet<const Node*> m_patterns; // patterns being drawn (one inside itself draws nothing)
    int m_depth = 0;           // elements being drawn, one inside the other
    qsizetype m_budget;        // elements that may still be drawn
    QHash<const Node*, QPainterPath> m_paths; // outlines of referenced shapes, drawn many times
    QHash<const Node*, QImage> m_pictures;    // decoded once however often they are used
    std::vector<internal::Cow<internal::FountainData>> m_fountains; // the last few made, to share
    struct ClipUse {
        const Node* clipPath;
        QTransform toPage;
        QRectF box;
        QSizeF viewport;
        internal::Cow<internal::CurveData> curve; // null: lets nothing through
    };
    std::vector<ClipUse> m_clipUses; // the last few used, the latest at the back
    struct LastPath {
        const Node* of = nullptr;
        QSizeF viewport;
        double fontSize = 0;
        QPainterPath path;
        bool isOf(const Node& e, const QSizeF& vp, double size) const {
            return of == &e && viewport.width() == vp.width() && viewport.height() == vp.height() && fontSize == size;
        }
    } m_lastPath;
    std::vector<LastPath> m_repeatedShapes; // basic shapes of clip paths and masks, the last few
};

} // namespace qv::draw::svg
