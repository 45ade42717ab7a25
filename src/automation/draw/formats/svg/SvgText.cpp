// Positions past a chunk are found by measuring the chunk as the host laid it out, so a
// following tspan that only moves by dx/dy lands after the text before it. Position lists
// (x, y, dx, dy, rotate) place characters one by one: each character they place or turn
// starts a text of its own, the rest run on in the text before them.
#include "automation/draw/formats/svg/SvgText.h"

#include "automation/draw/Curve.h"
#include "automation/draw/Document.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "automation/draw/Units.h"
#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/formats/svg/SvgGradient.h"
#include "automation/draw/formats/svg/SvgLook.h"
#include "automation/draw/formats/svg/SvgUnits.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/Nodes.h"
#include "automation/draw/internal/ShapeSlots.h"
#include "automation/draw/internal/TextLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPathStroker>
#include <QTextBoundaryFinder>
#include <cmath>
#include <optional>

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

namespace {

struct Run {
    QString text;
    Style style;
};

struct Chunk {
    QPointF start; // user units of the text element
    double shift = 0;  // baseline-shift: how far its characters stand above the baseline
    int anchor = 0;
    double rotate = 0; // degrees, clockwise as SVG turns
    std::vector<Run> runs;
    bool empty() const {
        for (const Run& r : runs)
            if (!r.text.isEmpty()) return false;
        return true;
    }
};

// How far a tspan's baseline-shift raises its characters above its parent's baseline
// (user units, down when negative): "sub" and "super" by a fifth and two fifths of the
// font size, a percentage of the font size (SVG's line height), or a length.
double baselineShiftOf(const Node& e, const Style& style, const QSizeF& vp) {
    const QStringView v = Declared(e, u"baseline-shift"_s).trimmed();
    if (v.isEmpty() || v == u"baseline"_s) return 0;
    if (v == u"sub"_s) return -0.2 * style.fontSize;
    if (v == u"super"_s) return 0.4 * style.fontSize;
    if (v.endsWith(u'%')) return ParseFraction(v, 0) * style.fontSize;
    const double l = ParseLength(v, Axis::Y, vp, style.fontSize, 0);
    return std::isfinite(l) ? l : 0;
}

// A position list of lengths in user units (each entry with its own unit).
QList<double> lengths(const Node& e, const char16_t* key, Axis axis, const QSizeF& vp, double fontSize) {
    QList<double> out;
    for (const QString& item : SplitList(e.attr(QString::fromUtf16(key)))) {
        const double v = ParseLength(item, axis, vp, fontSize, std::nan(""));
        if (std::isnan(v)) return out; // a list is read up to its first error
        out << v;
    }
    return out;
}

// The rotate list of numbers, read up to its first entry that is not a number ("5mm").
QList<double> angles(const Node& e) {
    QList<double> out;
    for (const QString& item : SplitList(e.attr(u"rotate"_s))) {
        const double v = ParseNumber(item, std::nan(""));
        if (std::isnan(v)) return out;
        out << v;
    }
    return out;
}

// The position lists of one element, consumed a character at a time through its content.
struct Lists {
    QList<double> x, y, dx, dy, rotate;
    qsizetype used = 0;
};

class TextBuilder {
public:
    TextBuilder(const Layer& layer, const LookContext& look) : m_layer(layer), m_look(look) {
        const QTransform& t = look.toPage;
        m_scale = std::sqrt(std::abs(t.determinant()));
        const QPointF ax = t.map(QPointF(1, 0)) - t.map(QPointF(0, 0));
        m_angle = std::atan2(ax.y(), ax.x()) * 180 / M_PI;
        // The page turns y upwards: a plain user space maps with a negative determinant.
        m_plain = IsSimilarity(t) && t.determinant() < 0 && m_scale > 0;
        if (!m_plain && m_scale <= 0) m_scale = 1;
    }

    Shape build(const Node& text, const Style& style) {
        m_chunk.anchor = style.textAnchor;
        // xml:space is inherited: editors set it on the root.
        bool preserve = false;
        for (const Node* n = &text; n; n = n->parent)
            if (n->has(u"xml:space"_s)) {
                preserve = n->attr(u"xml:space"_s) == u"preserve"_s;
                break;
            }
        walk(text, style, preserve, true);
        close();
        if (m_made.Count() == 0) return {};
        return m_made.Count() == 1 ? m_made.Item(1) : m_made.Group();
    }

private:
    void walk(const Node& e, const Style& style, bool preserve, bool isText) {
        const QSizeF& vp = m_look.viewport;
        Lists lists{lengths(e, u"x", Axis::X, vp, style.fontSize), lengths(e, u"y", Axis::Y, vp, style.fontSize),
                    lengths(e, u"dx", Axis::X, vp, style.fontSize), lengths(e, u"dy", Axis::Y, vp, style.fontSize),
                    angles(e), 0};
        if (isText) {
            m_chunk.runs.clear();
            m_chunk.start = m_pen = QPointF(lists.x.value(0, 0), lists.y.value(0, 0));
            m_chunk.anchor = style.textAnchor;
        }
        m_lists.push_back(std::move(lists));
        for (const auto& c : e.children) {
            if (c->isText()) {
                append(c->text.toString(), style, preserve);
                continue;
            }
            if (c->name != u"tspan"_s && c->name != u"textPath"_s && c->name != u"a"_s) continue;
            const Style s = ComputeStyle(style, *c, m_look.viewport);
            if (s.displayNone) continue;
            const QStringView space = c->attr(u"xml:space"_s);
            const double outer = m_shift;
            if (c->name == u"tspan"_s) m_shift += baselineShiftOf(*c, s, vp);
            walk(*c, s, space.isEmpty() ? preserve : space == u"preserve"_s, false);
            m_shift = outer;
        }
        m_lists.pop_back();
    }

    // Where the next character goes: the innermost element whose list still has an entry
    // for it gives each value; rotate's last entry holds for the rest of its element.
    struct Place {
        std::optional<double> x, y, dx, dy, rotate;
    };
    Place nextPlace() {
        Place p;
        for (auto it = m_lists.rbegin(); it != m_lists.rend(); ++it) {
            const qsizetype k = it->used;
            if (!p.x && k < it->x.size()) p.x = it->x[k];
            if (!p.y && k < it->y.size()) p.y = it->y[k];
            if (!p.dx && k < it->dx.size()) p.dx = it->dx[k];
            if (!p.dy && k < it->dy.size()) p.dy = it->dy[k];
            if (!p.rotate && !it->rotate.isEmpty()) p.rotate = it->rotate[std::min(k, it->rotate.size() - 1)];
        }
        for (Lists& l : m_lists) ++l.used;
        return p;
    }

    void append(const QString& raw, const Style& style, bool preserve) {
        QString t;
        t.reserve(raw.size());
        // Line breaks and tabs are spaces (as browsers show them); runs of spaces are one,
        // and a chunk starts without one.
        for (QChar ch : raw) {
            if (ch == u'\n' || ch == u'\r' || ch == u'\t') ch = u' ';
            if (!preserve && ch == u' ' && (m_lastSpace || (t.isEmpty() && m_chunk.empty()))) continue;
            m_lastSpace = ch == u' ';
            t += ch;
        }
        if (t.isEmpty()) return;
        // A character with its marks (a grapheme) is placed whole, by the entries of its
        // first code point; the entries of the others are used up unseen.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, t);
        qsizetype begin = 0;
        while (begin < t.size()) {
            qsizetype end = graphemes.toNextBoundary();
            if (end <= begin) end = t.size();
            const QString ch = t.mid(begin, end - begin);
            begin = end;
            const Place p = nextPlace();
            for (qsizetype k = 1; k < ch.size(); ++k)
                if (!ch.at(k).isLowSurrogate()) nextPlace();
            const double turn = p.rotate.value_or(0);
            // A turned glyph turns about its own start: each is a text of its own.
            // So does a character raised or lowered otherwise than the text before it.
            if (p.x || p.y || p.dx || p.dy || turn != 0 || m_chunk.rotate != 0 || m_shift != m_chunk.shift) {
                // This character starts a text of its own where the lists put it.
                const bool opened = !m_chunk.empty();
                if (opened) close();
                QPointF from = opened ? m_pen : m_chunk.start;
                // After a text of this character's font the pen stands where the two
                // would be laid out together, kerning between them included.
                // (A character placed by x or y starts a chunk of its own: no kerning.)
                if (opened && !p.x && !p.y && m_last && m_last->anchor == 0 && sameFont(m_last->style, style))
                    from.setX(m_last->start.x() + advanceOf(m_last->text + ch, style) - advanceOf(ch, style));
                m_chunk.runs.clear();
                m_chunk.start = QPointF(p.x ? *p.x : from.x(), p.y ? *p.y : from.y()) +
                                QPointF(p.dx.value_or(0), p.dy.value_or(0));
                if (p.x || p.y) m_chunk.anchor = style.textAnchor;
                m_chunk.rotate = turn;
                m_chunk.shift = m_shift;
                m_pen = m_chunk.start;
            }
            if (!m_chunk.runs.empty() && m_chunk.runs.back().style.fontFamily == style.fontFamily &&
                sameLook(m_chunk.runs.back().style, style))
                m_chunk.runs.back().text += ch;
            else
                m_chunk.runs.push_back({ch, style});
            m_loose = preserve ? 0 : m_loose + ch.size();
        }
    }

    static bool sameFont(const Style& a, const Style& b) {
        return a.fontFamily == b.fontFamily && a.fontSize == b.fontSize && a.bold == b.bold && a.italic == b.italic;
    }

    // A text's advance along its baseline in user units, kerning included; measured at a
    // large size, where the font system's whole pixels do not show.
    static double advanceOf(const QString& text, const Style& style) {
        QFont font(style.fontFamily);
        font.setPixelSize(1000);
        font.setBold(style.bold);
        font.setItalic(style.italic);
        return QFontMetricsF(font).horizontalAdvance(text) * style.fontSize / 1000;
    }

    static bool sameLook(const Style& a, const Style& b) {
        return a.fontSize == b.fontSize && a.bold == b.bold && a.italic == b.italic &&
               a.fill.kind == b.fill.kind && a.fill.color == b.fill.color && a.fill.reference == b.fill.reference &&
               a.stroke.kind == b.stroke.kind && a.stroke.color == b.stroke.color && a.fillOpacity == b.fillOpacity &&
               a.strokeWidth == b.strokeWidth && a.visible == b.visible;
    }

    double points(const Style& s) const { return s.fontSize * m_scale * 72 / 25.4; }

    void close() {
        // Trailing spaces go, but only those not written to be kept: a chunk that ends in
        // a preserved tspan is anchored with its spaces, whatever the text after it says.
        while (!m_chunk.runs.empty() && m_loose > 0) {
            QString& last = m_chunk.runs.back().text;
            while (m_loose > 0 && last.endsWith(u' ')) {
                last.chop(1);
                --m_loose;
            }
            if (!last.isEmpty()) break;
            m_chunk.runs.pop_back();
        }
        m_loose = 0;
        m_lastSpace = false;
        if (m_chunk.empty()) return;
        QString all;
        for (const Run& r : m_chunk.runs) all += r.text;
        const Run& lead = m_chunk.runs.front();
        if (m_chunk.runs.size() == 1)
            m_last = Laid{all, lead.style, m_chunk.start, m_chunk.anchor};
        else
            m_last.reset();
        const QPointF drawnAt = m_chunk.start - QPointF(0, m_chunk.shift); // the pen stays on the baseline
        const QPointF at = m_look.toPage.map(drawnAt);
        const Document& doc = m_look.doc;
        auto u = [&](double mm) { return doc.FromUnits(mm, UnitMillimeter); };
        const int alignment = m_chunk.anchor == 1 ? 3 : m_chunk.anchor == 2 ? 2 : 1;
        Shape s = m_layer.CreateArtisticText(u(at.x()), u(at.y()), all, 0, 0, lead.style.fontFamily, points(lead.style),
                                             lead.style.bold ? 1 : 0, lead.style.italic ? 1 : 0, 0, alignment);
        TextRange story = s.Text().Story();
        int from = 0;
        for (const Run& r : m_chunk.runs) {
            TextRange range = story.Range(from, from + int(r.text.size()));
            from += int(r.text.size());
            if (&r != &lead) {
                range.SetFont(r.style.fontFamily);
                range.SetSize(points(r.style));
                range.SetBold(r.style.bold);
                range.SetItalic(r.style.italic);
            }
        }
        // The next chunk without x starts where this one ends.
        const double width = doc.ToUnits(s.SizeWidth(), UnitMillimeter) / (m_scale > 0 ? m_scale : 1);
        const double endFraction = m_chunk.anchor == 1 ? 0.5 : m_chunk.anchor == 2 ? 0 : 1;
        m_pen = m_chunk.start + QPointF(width * endFraction, 0);
        // From the text laid out plainly at `at` back to the user space.
        const QTransform toUser = QTransform::fromTranslate(-at.x(), -at.y()) *
                                  QTransform::fromScale(1 / m_scale, -1 / m_scale) * QTransform().rotate(m_chunk.rotate) *
                                  QTransform::fromTranslate(drawnAt.x(), drawnAt.y());
        // Its glyphs' outlines (the box gradients span, as the renderer does and as SVG
        // renderers take a text's bounding box), else the laid-out box.
        auto inkOf = [](const Shape& t) {
            QRectF ink;
            for (const internal::TextPiece& piece : internal::textPieces(t.node()->d.text.get()))
                ink = ink.united(t.node()->d.xf.map(piece.path).boundingRect());
            return ink.isEmpty() ? internal::shapeBox(*t.node()) : ink;
        };
        const QRectF laidOut = inkOf(s);
        if (m_plain) {
            const double angle = m_angle - m_chunk.rotate; // SVG turns clockwise, the page counter-clockwise
            if (std::abs(angle) > 0.01) s.RotateEx(angle, u(at.x()), u(at.y()));
        } else {
            // Skewed, unevenly scaled or mirrored: the text laid out plainly at `at`, then
            // taken through the user space as it is (turned about its start by rotate).
            internal::transformShape(s.node()->doc, s.node().get(), toUser * m_look.toPage);
        }
        // A text takes a gradient fill as a fountain over its box on the page, as it stands
        // turned or skewed. The renderer spans a run's fountain over the run's glyphs: a
        // run of several takes the part of the gradient that lies over it, the gradient
        // still spanning the whole text.
        LookContext look = m_look;
        const bool single = m_chunk.runs.size() == 1;
        std::vector<QRectF> runBoxes; // each run's glyphs on the page, for texts of several runs
        bool anyGradientFill = false;
        for (const Run& r : m_chunk.runs) anyGradientFill |= r.style.fill.kind == Paint::Reference;
        if (!single && anyGradientFill) {
            const internal::ShapeNode& n = *s.node();
            const std::vector<internal::TextPiece> pieces = internal::textPieces(n.d.text.get());
            if (pieces.size() == m_chunk.runs.size())
                for (const internal::TextPiece& piece : pieces) runBoxes.push_back(n.d.xf.map(piece.path).boundingRect());
        }
        const bool fountain = (single && lead.style.fill.kind == Paint::Reference) || !runBoxes.empty();
        // One stroke over every run (the usual tspan of another weight or colour): the
        // outline is drawn as for a text of one run.
        bool oneStroke = true;
        for (const Run& r : m_chunk.runs) oneStroke = oneStroke && sameStroke(r.style, lead.style);
        if (fountain || (oneStroke && lead.style.stroke.kind == Paint::Reference)) {
            look.pageBox = inkOf(s); // the box the renderer spans the run's fountain over
            look.userBox = toUser.mapRect(laidOut); // the text's box in its user space
        }
        // A gradient outline of such a text becomes the area of its glyphs' outlines,
        // filled with the gradient, over the text.
        const Gradient* strokeGradient =
            oneStroke && lead.style.visible && lead.style.stroke.kind == Paint::Reference && lead.style.strokeWidth > 0 &&
                    !lead.style.dashesHideStroke()
                ? m_look.gradients.find(lead.style.stroke.reference, m_look.viewport)
                : nullptr;
        if (strokeGradient && (strokeGradient->stops.empty() || strokeGradient->isUniform())) strokeGradient = nullptr;
        // The host gives a text one transparency: where its fill and outline differ in
        // opacity, or either is not opaque, the outline goes to a copy of the text above
        // it (as a shape's fill and outline become two shapes).
        const bool apart = single && !strokeGradient && opacitiesApart(lead.style);
        double alpha = -1;
        from = 0;
        for (size_t i = 0; i < m_chunk.runs.size(); ++i) {
            const Run& r = m_chunk.runs[i];
            TextRange range = story.Range(from, from + int(r.text.size()));
            from += int(r.text.size());
            Style paint = r.style;
            if (!paint.visible) paint.fill = paint.stroke = Paint();
            if (strokeGradient || apart) paint.stroke = Paint();
            LookContext runLook = look;
            if (!runBoxes.empty()) runLook.pageBox = runBoxes[i];
            const double a = PaintLook(range.Fill(), range.Outline(), paint, runLook, fountain);
            if (alpha < 0) alpha = a;
        }
        if (const int amount = TransparencyFor(alpha); amount > 0) s.ApplyUniformTransparency(amount);
        if (apart) {
            const Shape outline = s.Duplicate();
            Style stroke = lead.style;
            stroke.fill = Paint();
            const TextRange all = outline.Text().Story();
            const int amount = TransparencyFor(PaintLook(all.Fill(), all.Outline(), stroke, look, fountain));
            if (amount > 0) outline.ApplyUniformTransparency(amount);
            else outline.ApplyNoTransparency();
            ShapeRange both;
            both.Add(s);
            both.Add(outline);
            m_made.Add(both.Group());
        } else {
            m_made.Add(strokeGradient ? withOutlineArea(s, lead.style, look) : s);
        }
        m_chunk.runs.clear();
    }

    static bool sameStroke(const Style& a, const Style& b) {
        return a.visible == b.visible && a.stroke.kind == b.stroke.kind && a.stroke.reference == b.stroke.reference &&
               a.stroke.color == b.stroke.color && a.strokeOpacity == b.strokeOpacity &&
               a.strokeWidth == b.strokeWidth && a.lineCap == b.lineCap && a.lineJoin == b.lineJoin &&
               a.miterLimit == b.miterLimit && a.dashArray == b.dashArray && a.dashOffset == b.dashOffset;
    }

    static bool opacitiesApart(const Style& st) {
        if (!st.visible || st.fill.kind == Paint::None || st.stroke.kind == Paint::None || st.strokeWidth <= 0 ||
            st.dashesHideStroke())
            return false;
        const auto fill = st.solid(st.fill, st.fillOpacity), stroke = st.solid(st.stroke, st.strokeOpacity);
        const double f = fill ? fill->alphaF() : st.fillOpacity, o = stroke ? stroke->alphaF() : st.strokeOpacity;
        return f < 0.999 || o < 0.999;
    }

    // The text and, above it, its glyphs' outlines stroked as `st` says, filled with the
    // stroke's gradient (spanning the text's box as SVG's bounding box does).
    Shape withOutlineArea(const Shape& text, const Style& st, const LookContext& textLook) {
        QPainterPathStroker stroker;
        stroker.setWidth(st.strokeWidth * m_scale);
        stroker.setCapStyle(st.lineCap == 1 ? Qt::RoundCap : st.lineCap == 2 ? Qt::SquareCap : Qt::FlatCap);
        stroker.setJoinStyle(st.lineJoin == 1 ? Qt::RoundJoin : st.lineJoin == 2 ? Qt::BevelJoin : Qt::SvgMiterJoin);
        stroker.setMiterLimit(st.miterLimit);
        // Stroked where the text is laid out (millimetres at the drawing's scale), then
        // taken where the text stands, skew and all.
        const internal::ShapeNode& n = *text.node();
        QPainterPath area = n.d.xf.map(stroker.createStroke(internal::textLocalPath(n.d.text.get())));
        area.setFillRule(Qt::WindingFill);
        if (area.isEmpty()) return text;
        qv::draw::Curve c = m_look.doc.CreateCurve();
        internal::CurveData data = internal::curveFromPath(area);
        data.nonZero = true;
        c.slot()->set(std::move(data));
        const Shape outline = m_layer.CreateCurve(c);
        Style look = st;
        look.fill = st.stroke;
        look.fillOpacity = st.strokeOpacity;
        look.stroke = Paint();
        LookContext areaLook = textLook;
        areaLook.pageBox = internal::shapeBox(*outline.node());
        ApplyLook(outline, look, areaLook);
        ShapeRange both;
        both.Add(text);
        both.Add(outline);
        return both.Group();
    }

    Layer m_layer;
    const LookContext& m_look;
    double m_scale = 1, m_angle = 0;
    bool m_plain = true;
    Chunk m_chunk;
    // The text last made of one run, for the pen after it.
    struct Laid {
        QString text;
        Style style;
        QPointF start;
        int anchor = 0;
    };
    std::optional<Laid> m_last;
    std::vector<Lists> m_lists;
    QPointF m_pen;
    double m_shift = 0; // baseline-shift of the characters being read
    bool m_lastSpace = false;
    qsizetype m_loose = 0; // characters at the chunk's end read without xml:space="preserve"
    ShapeRange m_made;
};

} // namespace

Shape MakeText(const Layer& layer, const Node& text, const Style& style, const LookContext& look) {
    return TextBuilder(layer, look).build(text, style);
}

} // namespace qv::draw::svg
