#pragma once
// Computed style of an element: what it inherits from its parent (the <use> that shows
// it, for referenced content) overlaid with its own cascaded declarations.
#include "automation/draw/formats/svg/SvgCss.h"
#include "automation/draw/formats/svg/SvgPaint.h"

#include <QList>
#include <QSizeF>
#include <QString>

namespace qv::draw::svg {

struct Node;

struct Style {
    // Inherited.
    Paint fill{Paint::Solid, QColor(Qt::black), {}, false};
    double fillOpacity = 1;
    bool fillEvenOdd = false;
    Paint stroke;
    double strokeOpacity = 1;
    double strokeWidth = 1; // user units
    int lineCap = 0;        // 0 butt, 1 round, 2 square
    int lineJoin = 0;       // 0 miter, 1 round, 2 bevel
    QList<double> dashArray; // user units, even length; empty: solid
    double dashOffset = 0; // user units
    double miterLimit = 4;
    QColor color = Qt::black;
    bool visible = true;
    bool clipEvenOdd = false;
    QString fontFamily = QStringLiteral("Arial");
    double fontSize = 16; // user units
    int fontWeight = 400; // 1..1000; the host's texts show 600 and above as bold
    bool bold = false;
    bool italic = false;
    int textAnchor = 0; // 0 start, 1 middle, 2 end
    // Not inherited.
    double opacity = 1;
    bool displayNone = false;
    QStringView clipPath; // id of a clipPath element (a view into the Dom)
    QStringView mask;     // id of a mask element
    QColor stopColor = Qt::black;
    double stopOpacity = 1;

    // The colour a paint stands for, its own alpha and the given opacity folded in;
    // nullopt for "none" and references.
    std::optional<QColor> solid(const Paint& p, double opacity) const;
    // Dashes of no length without caps: nothing is drawn.
    bool dashesHideStroke() const;
    // Gaps of no length: the line is solid.
    bool dashesSolid() const;
};

struct Dom;

// The presentation attributes, matching rules of the drawing's style sheets and the
// style attribute of every element, in increasing precedence, stored in Node::declared.
void CascadeAll(Dom& dom);

// The value of `name` (a property the import reads) that wins among `element`'s
// declarations; empty when none.
QStringView Declared(const Node& element, QStringView name);

// `parent`'s inherited part overlaid with `element`'s declarations. Percentages against
// `viewport` (user units).
Style ComputeStyle(const Style& parent, const Node& element, const QSizeF& viewport);

} // namespace qv::draw::svg
