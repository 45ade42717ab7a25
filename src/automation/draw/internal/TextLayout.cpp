// Text boxes and glyph outlines. Real font metrics need the font database, which Qt
// offers only with a QGuiApplication; without one (a command-line tool, a benchmark) the
// layout estimates from the size: CJK characters a full em, others 0.55 em.
#include "automation/draw/internal/Geometry.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace qv::draw::internal {

double pointsToMm(double pt) { return pt * 25.4 / 72.0; }

namespace {

bool haveFonts() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

QStringList lines(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    return t.split(QRegularExpression(QStringLiteral("[\\r\\n\\x{000B}]")));
}

const CharFormat& leadFormat(const TextData& text) {
    static const CharFormat none;
    return text.runs.empty() ? none : text.runs.front().format;
}

double maxSize(const TextData& text) {
    double s = 0;
    for (const auto& r : text.runs) s = std::max(s, r.format.size);
    return s > 0 ? s : 12;
}

QFont fontOf(const CharFormat& f, double size) {
    QFont font(f.font);
    font.setPointSizeF(size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return font;
}

double estimateWidth(const QString& line, double sizePt) {
    double w = 0;
    for (QChar c : line) w += (c.unicode() >= 0x2E80) ? sizePt : 0.55 * sizePt;
    return w;
}

struct Metrics {
    double ascent, descent, lineHeight; // points
    std::vector<double> widths;         // points per line
};

Metrics measure(const TextData& text, const QStringList& ls) {
    const double size = maxSize(text);
    Metrics m;
    if (haveFonts()) {
        const QFontMetricsF fm(fontOf(leadFormat(text), size));
        m.ascent = fm.ascent(), m.descent = fm.descent(), m.lineHeight = fm.lineSpacing();
        for (const auto& l : ls) m.widths.push_back(fm.horizontalAdvance(l) + text.charSpacing / 100 * size * l.size());
    } else {
        m.ascent = 0.8 * size, m.descent = 0.2 * size, m.lineHeight = 1.2 * size;
        for (const auto& l : ls) m.widths.push_back(estimateWidth(l, size) + text.charSpacing / 100 * size * l.size());
    }
    return m;
}

// Left end of a line relative to the origin, by alignment.
double lineLeft(const TextData& text, double width) {
    switch (text.alignment) {
    case 2: return -width;     // right: the origin is the line's end
    case 3: return -width / 2; // centre
    default: return 0;
    }
}

} // namespace

QRectF textLocalBox(const TextData& text) {
    if (text.paragraph) return text.frame.normalized();
    const QStringList ls = lines(text.text);
    const Metrics m = measure(text, ls);
    double l = 0, r = 0;
    bool first = true;
    for (double w : m.widths) {
        const double x0 = lineLeft(text, w);
        if (first) l = x0, r = x0 + w, first = false;
        else l = std::min(l, x0), r = std::max(r, x0 + w);
    }
    const double top = pointsToMm(m.ascent);
    const double bottom = -pointsToMm(m.descent + m.lineHeight * (ls.size() - 1));
    return QRectF(text.origin.x() + pointsToMm(l), text.origin.y() + bottom, pointsToMm(r - l), top - bottom);
}

QPainterPath textLocalPath(const TextData& text) {
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    if (!haveFonts()) {
        out.addRect(textLocalBox(text));
        return out;
    }
    const QStringList ls = lines(text.text);
    const Metrics m = measure(text, ls);
    const QFont font = fontOf(leadFormat(text), maxSize(text));
    QPainterPath glyphs; // points, y down
    double y = 0;
    double left0 = 0;
    if (text.paragraph) left0 = 0;
    for (int i = 0; i < ls.size(); ++i) {
        const double w = m.widths[size_t(i)];
        double x = text.paragraph ? 0 : lineLeft(text, w);
        if (text.paragraph) {
            const double frameW = text.frame.width() * 72.0 / 25.4;
            if (text.alignment == 2) x = frameW - w;
            else if (text.alignment == 3) x = (frameW - w) / 2;
        }
        glyphs.addText(QPointF(left0 + x, y), font, ls[i]);
        y += m.lineHeight;
    }
    QTransform t = QTransform::fromScale(25.4 / 72.0, -25.4 / 72.0);
    if (text.paragraph)
        t *= QTransform::fromTranslate(text.frame.left(),
                                       text.frame.bottom() - pointsToMm(m.ascent)); // first baseline below the top
    else
        t *= QTransform::fromTranslate(text.origin.x(), text.origin.y());
    out.addPath(t.map(glyphs));
    return out;
}

} // namespace qv::draw::internal
