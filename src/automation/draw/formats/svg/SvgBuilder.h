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

#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QSet>
#include <QTransform>
#include <optional>

namespace qv::draw::svg {

struct Dom;
struct Node;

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
    Shape shape(const Node& e, const Context& ctx);
    // A clip path, or a mask taken as the clip of its painted shapes' area.
    Shape clip(const Shape& content, const QString& clipId, const Context& ctx);
    // The area of a clip path's or mask's shapes; for a mask `strength` gathers how much
    // its strongest shape lets through.
    QPainterPath clipArea(const Node& parent, const Style& parentStyle, const QTransform& toPage, const QSizeF& vp,
                          double* strength);
    QPainterPath userPath(const Node& e, const QSizeF& vp, double fontSize);
    // The picture of an <image> (null when refused or unreadable).
    QImage picture(const Node& image);
    // Where a <use> puts what it shows: its x and y.
    static QTransform useOffset(const Node& use, const QSizeF& vp);
    Shape curve(const QPainterPath& pagePath);
    QRectF pageBox(const Shape& s) const; // millimetres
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
    int m_depth = 0;           // elements being drawn, one inside the other
    qsizetype m_budget;        // elements that may still be drawn
    QHash<const Node*, QPainterPath> m_paths; // outlines of referenced shapes, drawn many times
    QHash<const Node*, QImage> m_pictures;    // decoded once however often they are used
};

} // namespace qv::draw::svg
