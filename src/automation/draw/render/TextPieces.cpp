// Glyph outlines of a text run by run, so that every piece keeps its own font, size,
// weight and colours. Lines and baselines follow the model's text layout (the lead
// format's metrics set the line height and the first baseline).
#include "automation/draw/render/PaintNodes.h"

#include "automation/draw/internal/Geometry.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTransform>
#include <algorithm>

namespace qv::draw::render {

using namespace internal;

namespace {

// The break character is not inside the range.
struct Line {
    int start, end; // [start, end) in the text
};

// Splits on CR, LF and vertical tab, and counts CR LF as one break. For example, "a\r\nb" gives
// {0,1} and {3,4}. A trailing break adds an empty last line, and an empty string gives one empty
// line.
std::vector<Line> splitLines(const QString& t) {
    std::vector<Line> out;
    int start = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'\r' || c == u'\n' || c == QChar(0x000B)) {
            out.push_back({start, i});
            if (c == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    out.push_back({start, int(t.size())});
    return out;
}

QFont fontOf(const CharFormat& f) {
    QFont font(f.font);
    // A size of zero or less falls back to 12 points. Any nonzero underline value turns underline
    // on.
    font.setPointSizeF(f.size > 0 ? f.size : 12);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline != 0);
    return font;
}

} // namespace

// Gives one piece for each run's share of each line, in line order and then run order. Glyphs are
// laid out in points with y down and then mapped to millimetres.
std::vector<TextPiece> textPieces(const TextData& text) {
    std::vector<TextPiece> out;
    // Empty runs or empty text give no pieces.
    if (text.runs.empty() || text.text.isEmpty()) return out;
    // Fonts need the GUI application; a console run draws no glyphs rather than crash.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return out;
    // The lead font has the first run's format at the largest size of any run. With runs of 10 and
    // 14 points it is 14 points, so every line gets that font's line spacing.
    const CharFormat& lead = text.runs.front().format;
    double leadSize = 0;
    for (const auto& r : text.runs) leadSize = std::max(leadSize, r.format.size);
    QFont leadFont = fontOf(lead);
    leadFont.setPointSizeF(leadSize > 0 ? leadSize : 12);
    const QFontMetricsF leadMetrics(leadFont);
    const double lineHeight = leadMetrics.lineSpacing(), ascent = leadMetrics.ascent();
    // charSpacing is a percentage of the run's size, added after each character. A value of 10 at
    // 12 points adds 1.2 points per character.
    const double spacing = text.charSpacing / 100;

    // Points are scaled to millimetres and y is flipped first, then moved into place. A
    // paragraph's first baseline sits one ascent below the frame's top; artistic text has baseline
    // 0 at its origin.
    QTransform toMm = QTransform::fromScale(25.4 / 72.0, -25.4 / 72.0);
    if (text.paragraph)
        toMm *= QTransform::fromTranslate(text.frame.left(), text.frame.bottom() - pointsToMm(ascent));
    else
        toMm *= QTransform::fromTranslate(text.origin.x(), text.origin.y());
    // The frame width is converted to points so that it can be compared with glyph advances.
    const double frameWidth = text.frame.width() * 72.0 / 25.4;

    struct Piece {
        int start, end;
        const CharFormat* format;
        double advance;
    };
    const std::vector<Line> lines = splitLines(text.text);
    double y = 0;
    for (const Line& line : lines) {
        std::vector<Piece> pieces;
        double width = 0;
        for (const auto& run : text.runs) {
            // Only the part of the run that falls inside this line counts; a run spanning several
            // lines is cut once per line.
            const int s = std::max(line.start, run.start), e = std::min(line.end, run.start + run.length);
            if (s >= e) continue;
            const QFont font = fontOf(run.format);
            const QString part = text.text.mid(s, e - s);
            const double adv = QFontMetricsF(font).horizontalAdvance(part) + spacing * run.format.size * part.size();
            pieces.push_back({s, e, &run.format, adv});
            width += adv;
        }
        // Alignment 2 is right and 3 is centre; any other value starts at 0. With a 300 pt frame
        // and a 100 pt line, right gives x = 200 and centre gives 100. Without a frame, right ends
        // the line at the origin.
        double x = 0;
        if (text.paragraph) {
            if (text.alignment == 2) x = frameWidth - width;
            else if (text.alignment == 3) x = (frameWidth - width) / 2;
        } else if (text.alignment == 2) {
            x = -width;
        } else if (text.alignment == 3) {
            x = -width / 2;
        }
        for (const Piece& p : pieces) {
            QPainterPath glyphs;
            const QFont font = fontOf(*p.format);
            const QString part = text.text.mid(p.start, p.end - p.start);
            // With extra spacing each character is placed alone, moved by its own advance plus the
            // spacing, so the total matches the advance measured above.
            if (spacing == 0) {
                glyphs.addText(QPointF(x, y), font, part);
            } else {
                const QFontMetricsF fm(font);
                double cx = x;
                for (QChar c : part) {
                    glyphs.addText(QPointF(cx, y), font, QString(c));
                    cx += fm.horizontalAdvance(c) + spacing * p.format->size;
                }
            }
            // The next piece starts where this piece's measured advance ends.
            x += p.advance;
            QPainterPath mm = toMm.map(glyphs);
            // Winding fill keeps overlapping glyph contours filled, where the odd-even rule would
            // cut holes.
            mm.setFillRule(Qt::WindingFill);
            out.push_back({mm, p.format});
        }
        // Lines step down by the lead line height; y grows downward until the flip in toMm.
        y += lineHeight;
    }
    return out;
}

} // namespace qv::draw::render
