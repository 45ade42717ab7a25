// Positions past a chunk are found by measuring the chunk as the host laid it out, so a
// following tspan that only moves by dx/dy lands after the text before it. Per-character
// position lists use their first value only: words stay together.
#include "automation/draw/formats/svg/SvgText.h"

#include "automation/draw/Document.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "automation/draw/Units.h"
#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/formats/svg/SvgUnits.h"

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
    int anchor = 0;
    std::vector<Run> runs;
    bool empty() const {
        for (const Run& r : runs)
            if (!r.text.isEmpty()) return false;
        return true;
    }
};

std::optional<double> firstLength(const Node& e, const char16_t* key, Axis axis, const QSizeF& vp, double fontSize) {
    const QString v = e.attr(QString::fromUtf16(key));
    const QList<double> nums = ParseNumbers(v);
    if (nums.isEmpty()) return std::nullopt;
    // Units of the first entry (lists are rarely anything but user units).
    return ParseLength(SplitList(v).value(0), axis, vp, fontSize, nums.front());
}

class TextBuilder {
public:
    TextBuilder(const Layer& layer, const LookContext& look) : m_layer(layer), m_look(look) {
        const QTransform& t = look.toPage;
        m_scale = std::sqrt(std::abs(t.determinant()));
        const QPointF ax = t.map(QPointF(1, 0)) - t.map(QPointF(0, 0));
        m_angle = std::atan2(ax.y(), ax.x()) * 180 / M_PI;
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
        const auto x = firstLength(e, u"x", Axis::X, m_look.viewport, style.fontSize);
        const auto y = firstLength(e, u"y", Axis::Y, m_look.viewport, style.fontSize);
        const auto dx = firstLength(e, u"dx", Axis::X, m_look.viewport, style.fontSize);
        const auto dy = firstLength(e, u"dy", Axis::Y, m_look.viewport, style.fontSize);
        if (x || y || dx || dy || isText) {
            if (!m_chunk.empty()) close();
            m_chunk.runs.clear();
            m_chunk.start = QPointF(x ? *x : m_pen.x(), y ? *y : m_pen.y()) + QPointF(dx ? *dx : 0, dy ? *dy : 0);
            m_chunk.anchor = style.textAnchor;
            m_pen = m_chunk.start;
        }
        for (const auto& c : e.children) {
            if (c->isText()) {
                append(c->text, style, preserve);
                continue;
            }
            if (c->name != u"tspan"_s && c->name != u"textPath"_s && c->name != u"a"_s) continue;
            const Style s = ComputeStyle(style, *c, m_look.viewport);
            if (s.displayNone) continue;
            const QString space = c->attr(u"xml:space"_s);
            walk(*c, s, space.isEmpty() ? preserve : space == u"preserve"_s, false);
        }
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
        if (!m_chunk.runs.empty() && m_chunk.runs.back().style.fontFamily == style.fontFamily &&
            sameLook(m_chunk.runs.back().style, style))
            m_chunk.runs.back().text += t;
        else
            m_chunk.runs.push_back({t, style});
        m_preserve = preserve;
    }

    static bool sameLook(const Style& a, const Style& b) {
        return a.fontSize == b.fontSize && a.bold == b.bold && a.italic == b.italic &&
               a.fill.kind == b.fill.kind && a.fill.color == b.fill.color && a.fill.reference == b.fill.reference &&
               a.stroke.kind == b.stroke.kind && a.stroke.color == b.stroke.color && a.fillOpacity == b.fillOpacity &&
               a.strokeWidth == b.strokeWidth && a.visible == b.visible;
    }

    double points(const Style& s) const { return s.fontSize * m_scale * 72 / 25.4; }

    void close() {
        if (!m_preserve)
            while (!m_chunk.runs.empty()) {
                QString& last = m_chunk.runs.back().text;
                while (last.endsWith(u' ')) last.chop(1);
                if (!last.isEmpty()) break;
                m_chunk.runs.pop_back();
            }
        m_lastSpace = false;
        if (m_chunk.empty()) return;
        QString all;
        for (const Run& r : m_chunk.runs) all += r.text;
        const Run& lead = m_chunk.runs.front();
        const QPointF at = m_look.toPage.map(m_chunk.start);
        const Document& doc = m_look.doc;
        auto u = [&](double mm) { return doc.FromUnits(mm, UnitMillimeter); };
        const int alignment = m_chunk.anchor == 1 ? 3 : m_chunk.anchor == 2 ? 2 : 1;
        Shape s = m_layer.CreateArtisticText(u(at.x()), u(at.y()), all, 0, 0, lead.style.fontFamily, points(lead.style),
                                             lead.style.bold ? 1 : 0, lead.style.italic ? 1 : 0, 0, alignment);
        TextRange story = s.Text().Story();
        double alpha = -1;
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
            Style look = r.style;
            if (!look.visible) look.fill = look.stroke = Paint();
            const double a = PaintLook(range.Fill(), range.Outline(), look, m_look, false);
            if (alpha < 0) alpha = a;
        }
        if (const int amount = TransparencyFor(alpha); amount > 0) s.ApplyUniformTransparency(amount);
        // The next chunk without x starts where this one ends.
        const double width = doc.ToUnits(s.SizeWidth(), UnitMillimeter) / (m_scale > 0 ? m_scale : 1);
        const double endFraction = m_chunk.anchor == 1 ? 0.5 : m_chunk.anchor == 2 ? 0 : 1;
        m_pen = m_chunk.start + QPointF(width * endFraction, 0);
        if (std::abs(m_angle) > 0.01) s.RotateEx(m_angle, u(at.x()), u(at.y()));
        m_made.Add(s);
        m_chunk.runs.clear();
    }

    Layer m_layer;
    const LookContext& m_look;
    double m_scale = 1, m_angle = 0;
    Chunk m_chunk;
    QPointF m_pen;
    bool m_lastSpace = false, m_preserve = false;
    ShapeRange m_made;
};

} // namespace

Shape MakeText(const Layer& layer, const Node& text, const Style& style, const LookContext& look) {
    return TextBuilder(layer, look).build(text, style);
}

} // namespace qv::draw::svg
