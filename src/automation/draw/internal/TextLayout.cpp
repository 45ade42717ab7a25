// Text boxes and glyph outlines, run by run: every run is measured and drawn in its own
// font, size and weight; the lead format at the largest size sets the line height and the
// first baseline. Real font metrics need the font database, which Qt offers only with a
// QGuiApplication; without one (a command-line tool, a benchmark) the layout estimates
// from the size: CJK characters a full em, others 0.55 em.
#include "automation/draw/internal/TextLayout.h"

#include "automation/draw/internal/Geometry.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QTransform>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

namespace qv::draw::internal {

double pointsToMm(double pt) { return pt * 25.4 / 72.0; }

namespace {

bool haveFonts() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

struct Line {
    int start, end; // [start, end) in the text
};

bool isLineBreak(QChar c) { return c == u'\r' || c == u'\n' || c == QChar(0x000B); }

// CR LF counts as one break.
std::vector<Line> splitLines(const QString& t) {
    std::vector<Line> out;
    int start = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (isLineBreak(c)) {
            out.push_back({start, i});
            if (c == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    out.push_back({start, int(t.size())});
    return out;
}

const CharFormat& leadFormat(const TextData& text) {
    static const CharFormat none;
    return text.runs.empty() ? none : text.runs.front().format;
}

double sizeOf(const CharFormat& f) { return f.size > 0 ? f.size : 12; }

double maxSize(const TextData& text) {
    double s = 0;
    for (const auto& r : text.runs) s = std::max(s, r.format.size);
    return s > 0 ? s : 12;
}

// Font metrics and glyph paths come in pixels at the font system's resolution (96 dpi
// on most desktops, not 72), while the layout works in points; the font is asked for the
// size that makes one of its pixels one point.
double pixelsPerPoint() {
    static const double ratio = [] {
        QFont probe;
        probe.setPointSizeF(720);
        const int px = QFontInfo(probe).pixelSize();
        return px > 0 ? px / 720.0 : 1.0;
    }();
    return ratio;
}

// Fonts are measured and drawn at one large design size and scaled to the run's size:
// at the size asked for, the font system rounds every advance to whole pixels, so a line
// of small text would drift by up to half a pixel a character (2 % too wide is common).
constexpr double kDesignSize = 1000;

QFont designFont(const CharFormat& f) {
    QFont font(f.font);
    font.setPointSizeF(kDesignSize / pixelsPerPoint());
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline != 0);
    return font;
}

// From design-size units to points at the run's size.
double designScale(const CharFormat& f) { return sizeOf(f) / kDesignSize; }

// Counts the changes of fonts (the font database, the application), for the measures and
// the layouts kept.
quint64 fontsGeneration() {
    static std::atomic<quint64> generation{1};
    static std::atomic<QCoreApplication*> watched{nullptr};
    static std::mutex watching;
    QCoreApplication* app = QCoreApplication::instance();
    if (watched.load(std::memory_order_acquire) != app) {
        const std::lock_guard<std::mutex> lock(watching);
        if (watched.load() != app) {
            const auto changed = [] { ++generation; };
            if (auto* gui = qobject_cast<QGuiApplication*>(app)) {
                QObject::connect(gui, &QGuiApplication::fontDatabaseChanged, changed);
                QObject::connect(gui, &QObject::destroyed, [] {
                    watched.store(nullptr);
                    ++generation;
                });
            }
            ++generation;
            watched.store(app, std::memory_order_release);
        }
    }
    return generation.load(std::memory_order_acquire);
}

// The font system measures a run by shaping it and, at the design size, by loading each
// glyph's outline from the font file again (it keeps no glyphs that large): a short text
// costs tens of microseconds. The same texts are measured again and again (a duplicated
// text's box, each text's box again after a move), so each format's font keeps its
// metrics and the advances of the texts it measured, as plain numbers (no font object
// outlives the call). Per thread; forgotten whenever the font database changes or another
// application starts.
class DesignMeasures {
public:
    // Design-size units.
    // Ascent, descent and line spacing.
    static void metrics(const CharFormat& f, double& ascent, double& descent, double& lineSpacing) {
        const Font& font = DesignMeasures::font(f);
        ascent = font.ascent, descent = font.descent, lineSpacing = font.lineSpacing;
    }
    static double advance(const CharFormat& f, const QString& part) {
        // A format without a family takes the application's font, which may change.
        if (f.font.isEmpty()) return shaped(f, part);
        Font& font = DesignMeasures::font(f);
        // A text that can be composed is never kept whole: no look into the texts for it.
        if (double w = 0; composed(f, font, part, w)) return w;
        if (const auto it = font.advances.constFind(part); it != font.advances.constEnd()) return *it;
        if (font.advances.size() >= kTexts) font.advances.clear();
        const double w = shaped(f, part);
        font.advances.insert(part, w);
        return w;
    }
    static double shaped(const CharFormat& f, const QString& part) {
        return QFontMetricsF(designFont(f)).horizontalAdvance(part);
    }

private:
    // The characters and pairs asked for last, by a slot of their code, in front of the
    // tables: a numbering asks for the same few thousands of times.
    struct Recent {
        static constexpr size_t kCharacterSlots = 128, kPairSlots = 512;
        struct Character {
            char16_t c = 0; // 0: empty (never composed)
            double advance = 0;
        };
        struct Pair {
            quint32 key = 0; // 0: empty
            double extra = 0;
        };
        std::array<Character, kCharacterSlots> characters{};
        std::array<Pair, kPairSlots> pairs{};
        static size_t slotOf(char16_t c) { return (c ^ (c >> 7)) % kCharacterSlots; }
        static size_t slotOf(quint32 key) { return (key ^ (key >> 9) ^ (key >> 16)) % kPairSlots; }
    };
    struct Font {
        double ascent = 0, descent = 0, lineSpacing = 0;
        QHash<QString, double> advances;
        QHash<char16_t, double> characters;
        QHash<quint32, double> pairs; // what shaping a pair adds to its characters' advances
        std::shared_ptr<Recent> recent;
    };

    // Digits and Han ideographs: the font system shapes a text of them (kerning,
    // substitutions) pair by pair, so its advance is its characters' advances and what
    // each neighbouring pair adds, all exact in the font system's 1/64 units. Numbers and
    // Chinese labels are made by the thousand, each text new (a numbering, price tags);
    // measured whole, every one costs a shaping at the design size, which the font system
    // does by loading each glyph's outline again.
    static bool composable(char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF);
    }
    static bool composed(const CharFormat& f, Font& font, const QString& part, double& w) {
        if (part.size() < 2 || part.size() > kComposedLength) return false;
        for (const QChar c : part)
            if (!composable(c.unicode())) return false;
        if (font.characters.size() >= kCharacters) font.characters.clear();
        if (font.pairs.size() >= kPairs) font.pairs.clear();
        if (!font.recent) font.recent = std::make_shared<Recent>();
        Recent& recent = *font.recent;
        const auto character = [&](char16_t c) {
            Recent::Character& slot = recent.characters[Recent::slotOf(c)];
            if (slot.c == c) return slot.advance;
            auto it = font.characters.constFind(c);
            if (it == font.characters.constEnd()) it = font.characters.insert(c, shaped(f, QString(QChar(c))));
            slot = {c, *it};
            return *it;
        };
        const auto pairExtra = [&](char16_t before, char16_t c, double a) {
            const quint32 key = (quint32(before) << 16) | c;
            Recent::Pair& slot = recent.pairs[Recent::slotOf(key)];
            if (slot.key == key) return slot.extra;
            auto it = font.pairs.constFind(key);
            if (it == font.pairs.constEnd()) {
                const QChar pair[2] = {QChar(before), QChar(c)};
                it = font.pairs.insert(key, shaped(f, QString(pair, 2)) - character(before) - a);
            }
            slot = {key, *it};
            return *it;
        };
        w = 0;
        char16_t before = 0;
        for (const QChar ch : part) {
            const char16_t c = ch.unicode();
            const double a = character(c);
            w += a;
            if (before) w += pairExtra(before, c, a);
            before = c;
        }
        return true;
    }
    struct Key {
        QString family;
        int flags = 0;
        bool operator==(const Key& o) const { return flags == o.flags && family == o.family; }
        friend size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.family, k.flags); }
    };
    static constexpr qsizetype kFonts = 64, kTexts = 1024, kCharacters = 8192, kPairs = 65536, kComposedLength = 64;

    static Font& font(const CharFormat& f) {
        if (f.font.isEmpty()) {
            thread_local Font asked;
            const QFontMetricsF fm(designFont(f));
            asked = Font{fm.ascent(), fm.descent(), fm.lineSpacing(), {}, {}, {}, {}};
            return asked;
        }
        struct Fonts {
            QHash<Key, Font> byKey;
            quint64 seen = 0;
            // The font asked for last: texts of one format come one after another, and a
            // look into the table costs hashing the family's name.
            Font* last = nullptr;
            Key lastKey;
        };
        thread_local Fonts fonts;
        if (const quint64 g = fontsGeneration(); g != fonts.seen) {
            fonts.byKey.clear();
            fonts.last = nullptr;
            fonts.seen = g;
        }
        const int flags = (f.bold ? 1 : 0) | (f.italic ? 2 : 0) | (f.underline != 0 ? 4 : 0);
        if (fonts.last && fonts.lastKey.flags == flags && fonts.lastKey.family == f.font) return *fonts.last;
        const Key key{f.font, flags};
        auto it = fonts.byKey.find(key);
        if (it == fonts.byKey.end()) {
            if (fonts.byKey.size() >= kFonts) fonts.byKey.clear();
            const QFontMetricsF fm(designFont(f));
            it = fonts.byKey.insert(key, Font{fm.ascent(), fm.descent(), fm.lineSpacing(), {}, {}, {}, {}});
        }
        // An insert may have moved every font of the table.
        fonts.last = &*it;
        fonts.lastKey = key;
        return *it;
    }

};

} // namespace

double designAdvance(const CharFormat& f, const QString& part) { return DesignMeasures::advance(f, part); }
double shapedDesignAdvance(const CharFormat& f, const QString& part) { return DesignMeasures::shaped(f, part); }

namespace {

// Characters one by one: a character beyond the basic plane is two UTF-16 units and
// measures, draws and is spaced as one.
QStringList charactersOf(const QString& part) {
    QStringList out;
    for (qsizetype i = 0; i < part.size();) {
        const bool pair = part[i].isHighSurrogate() && i + 1 < part.size() && part[i + 1].isLowSurrogate();
        out << part.mid(i, pair ? 2 : 1);
        i += pair ? 2 : 1;
    }
    return out;
}

double estimateWidth(const QString& part, double sizePt) {
    double w = 0;
    for (const QString& c : charactersOf(part))
        w += (c.size() > 1 || c[0].unicode() >= 0x2E80) ? sizePt : 0.55 * sizePt;
    return w;
}

struct Piece {
    int start, end;
    const CharFormat* format;
    double advance; // points, letter spacing included
};

struct LaidLine {
    int start = 0, end = 0; // [start, end) in the text; a wrapped line ends before its blanks
    double x = 0;     // left end (points) from the origin or the frame's left edge
    double width = 0; // points
    std::vector<Piece> pieces;
};

struct Layout {
    double ascent = 0, descent = 0, lineHeight = 0; // points
    std::vector<LaidLine> lines;
};

// The advance of [s, e) inside one run, letter spacing included (points).
double runAdvance(const TextData& text, const TextRun& run, int s, int e, bool fonts) {
    const QString part = text.text.mid(s, e - s);
    const double pt = sizeOf(run.format);
    const double w = fonts ? DesignMeasures::advance(run.format, part) * designScale(run.format) : estimateWidth(part, pt);
    const double spacing = text.charSpacing / 100;
    return spacing == 0 ? w : w + spacing * pt * double(charactersOf(part).size());
}

// The advance of [s, e) across runs (points).
double spanAdvance(const TextData& text, int s, int e, bool fonts) {
    double w = 0;
    for (const auto& run : text.runs) {
        const int a = std::max(s, run.start), b = std::min(e, run.start + run.length);
        if (a < b) w += runAdvance(text, run, a, b, fonts);
    }
    return w;
}

bool isBlank(QChar c) { return c == u' ' || c == QChar(0x3000) || c == u'\t'; }

// A paragraph's hard line cut into the lines that fit the frame's width, at the break
// opportunities of the Unicode line-breaking rules (after blanks, between CJK
// characters). A line ends before the blanks at which it wraps; a word wider than the
// frame is cut between characters; a line always takes at least one character.
void wrapLine(const TextData& text, const Line& line, double width, bool fonts, std::vector<Line>& out) {
    const QString& t = text.text;
    if (width <= 0 || line.end - line.start <= 1) {
        out.push_back(line);
        return;
    }
    const QString part = t.mid(line.start, line.end - line.start);
    std::vector<int> breaks; // absolute positions after which a line may end
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, part);
    for (qsizetype b = finder.toNextBoundary(); b > 0; b = finder.toNextBoundary()) breaks.push_back(line.start + int(b));
    if (breaks.empty() || breaks.back() != line.end) breaks.push_back(line.end);
    const double fit = width + 1e-6;
    int start = line.start;
    double used = 0;     // advance of [start, segment start)
    int contentEnd = start;
    int segStart = start;
    for (const int segEnd : breaks) {
        int trimmed = segEnd;
        while (trimmed > segStart && isBlank(t[trimmed - 1])) --trimmed;
        const double body = spanAdvance(text, segStart, trimmed, fonts);
        if (used + body > fit && contentEnd > start) {
            out.push_back({start, contentEnd});
            start = segStart;
            used = 0;
        }
        if (body > fit && start == segStart) {
            // A word wider than the frame: as many characters as fit on each line.
            int s = segStart;
            double w = 0;
            for (const QString& c : charactersOf(t.mid(segStart, trimmed - segStart))) {
                const double cw = spanAdvance(text, s, s + int(c.size()), fonts);
                if (w + cw > fit && s > start) {
                    out.push_back({start, s});
                    start = s;
                    w = 0;
                }
                w += cw;
                s += int(c.size());
            }
            used = w + spanAdvance(text, trimmed, segEnd, fonts);
            contentEnd = trimmed;
            segStart = segEnd;
            continue;
        }
        used += spanAdvance(text, segStart, segEnd, fonts);
        contentEnd = trimmed;
        segStart = segEnd;
    }
    // The last line keeps its trailing blanks, as a line that never wraps does.
    out.push_back({start, line.end});
}

// The lead format's ascent, descent and line height at the text's largest size; no lines.
Layout metricsOf(const TextData& text, bool fonts) {
    const double size = maxSize(text);
    Layout out;
    if (fonts) {
        const double k = size / kDesignSize;
        double ascent = 0, descent = 0, lineSpacing = 0;
        DesignMeasures::metrics(leadFormat(text), ascent, descent, lineSpacing);
        out.ascent = ascent * k, out.descent = descent * k, out.lineHeight = lineSpacing * k;
    } else {
        out.ascent = 0.8 * size, out.descent = 0.2 * size, out.lineHeight = 1.2 * size;
    }
    return out;
}

// The left end and width (points) of an artistic text of one line, as layoutOf places it,
// without its lines and pieces.
std::pair<double, double> oneLineExtent(const TextData& text, bool fonts) {
    const int end = int(text.text.size());
    double width = 0;
    for (const auto& run : text.runs) {
        const int s = std::max(0, run.start), e = std::min(end, run.start + run.length);
        if (s < e) width += runAdvance(text, run, s, e, fonts);
    }
    if (text.alignment == 2) return {-width, width};
    if (text.alignment == 3) return {-width / 2, width};
    return {0, width};
}

Layout layoutOf(const TextData& text) {
    const bool fonts = haveFonts();
    Layout out = metricsOf(text, fonts);
    const double frameWidth = text.frame.width() * 72.0 / 25.4;
    std::vector<Line> lines;
    for (const Line& line : splitLines(text.text)) {
        if (text.paragraph) wrapLine(text, line, frameWidth, fonts, lines);
        else lines.push_back(line);
    }
    for (const Line& line : lines) {
        LaidLine l;
        l.start = line.start;
        l.end = line.end;
        for (const auto& run : text.runs) {
            const int s = std::max(line.start, run.start), e = std::min(line.end, run.start + run.length);
            if (s >= e) continue;
            const double advance = runAdvance(text, run, s, e, fonts);
            l.pieces.push_back({s, e, &run.format, advance});
            l.width += advance;
        }
        // Artistic text hangs from its origin: right-aligned ends there, centred straddles it.
        if (text.paragraph) {
            if (text.alignment == 2) l.x = frameWidth - l.width;
            else if (text.alignment == 3) l.x = (frameWidth - l.width) / 2;
        } else if (text.alignment == 2) {
            l.x = -l.width;
        } else if (text.alignment == 3) {
            l.x = -l.width / 2;
        }
        out.lines.push_back(std::move(l));
    }
    return out;
}

// From layout points (y down from the first baseline) to text-local millimetres, y up.
QTransform pointsToLocal(const TextData& text, const Layout& lay) {
    QTransform t = QTransform::fromScale(25.4 / 72.0, -25.4 / 72.0);
    if (text.paragraph)
        t *= QTransform::fromTranslate(text.frame.left(), text.frame.bottom() - pointsToMm(lay.ascent));
    else
        t *= QTransform::fromTranslate(text.origin.x(), text.origin.y());
    return t;
}

} // namespace

namespace {

// An artistic text's box about its origin (mm).
struct Extent {
    double left = 0, bottom = 0, width = 0, height = 0;
};

Extent measureArtistic(const TextData& text) {
    // Most artistic texts are one line (labels, numbers): measured without laying out.
    const bool oneLine = std::none_of(text.text.begin(), text.text.end(), isLineBreak);
    const bool fonts = haveFonts();
    Layout lay = oneLine ? metricsOf(text, fonts) : layoutOf(text);
    double l = 0, r = 0;
    size_t lines = 1;
    if (oneLine) {
        const auto [x, width] = oneLineExtent(text, fonts);
        l = x, r = x + width;
    } else {
        bool first = true;
        for (const LaidLine& line : lay.lines) {
            if (first) l = line.x, r = line.x + line.width, first = false;
            else l = std::min(l, line.x), r = std::max(r, line.x + line.width);
        }
        lines = lay.lines.size();
    }
    const double top = pointsToMm(lay.ascent);
    const double bottom = -pointsToMm(lay.descent + lay.lineHeight * double(lines - 1));
    return {pointsToMm(l), bottom, pointsToMm(r - l), top - bottom};
}

QRectF aboutOrigin(const TextData& text, double left, double bottom, double width, double height) {
    return QRectF(text.origin.x() + left, text.origin.y() + bottom, width, height);
}

} // namespace

QRectF textLocalBox(const TextData& text) {
    if (text.paragraph) return text.frame.normalized();
    const quint64 fonts = fontsGeneration();
    TextLayoutMemo& m = text.laidOut;
    if (!m.holdsFor(text.text, text.runs, text.alignment, text.charSpacing, fonts)) {
        const Extent e = measureArtistic(text);
        m.valid = true;
        m.text = text.text;
        m.runs.clear();
        for (const TextRun& r : text.runs) m.runs.emplace_back(r);
        m.alignment = text.alignment;
        m.charSpacing = text.charSpacing;
        m.fonts = fonts;
        m.left = e.left, m.bottom = e.bottom, m.width = e.width, m.height = e.height;
    }
    return aboutOrigin(text, m.left, m.bottom, m.width, m.height);
}

QRectF textLocalBoxUnkept(const TextData& text) {
    if (text.paragraph ||
        text.laidOut.holdsFor(text.text, text.runs, text.alignment, text.charSpacing, fontsGeneration()))
        return textLocalBox(text);
    const Extent e = measureArtistic(text);
    return aboutOrigin(text, e.left, e.bottom, e.width, e.height);
}

std::vector<TextPiece> textPieces(const TextData& text) {
    std::vector<TextPiece> out;
    if (text.runs.empty() || text.text.isEmpty() || !haveFonts()) return out;
    const Layout lay = layoutOf(text);
    const QTransform toLocal = pointsToLocal(text, lay);
    const double spacing = text.charSpacing / 100;
    double y = 0;
    for (const LaidLine& line : lay.lines) {
        double x = line.x;
        for (const Piece& p : line.pieces) {
            TextPiece piece;
            piece.format = p.format;
            const QFont font = designFont(*p.format);
            const QString part = text.text.mid(p.start, p.end - p.start);
            if (spacing == 0) {
                piece.runs.emplace_back(0.0, part);
            } else {
                const QFontMetricsF fm(font);
                double cx = 0;
                for (const QString& c : charactersOf(part)) {
                    piece.runs.emplace_back(cx, c);
                    cx += fm.horizontalAdvance(c) + spacing * kDesignSize;
                }
            }
            QPainterPath glyphs; // design size, origin on the baseline
            for (const auto& [cx, chars] : piece.runs) glyphs.addText(QPointF(cx, 0), font, chars);
            const double k = designScale(*p.format);
            piece.designToLocal = QTransform(k, 0, 0, k, x, y) * toLocal;
            x += p.advance;
            piece.path = piece.designToLocal.map(glyphs);
            piece.path.setFillRule(Qt::WindingFill);
            // A point size would be taken at the device's resolution (1200 dpi for PDF).
            piece.font = font;
            piece.font.setPixelSize(int(kDesignSize));
            out.push_back(std::move(piece));
        }
        y += lay.lineHeight;
    }
    return out;
}

std::vector<std::pair<int, int>> textLines(const TextData& text) {
    std::vector<std::pair<int, int>> out;
    for (const LaidLine& l : layoutOf(text).lines) out.emplace_back(l.start, l.end);
    return out;
}

bool textOverflows(const TextData& text) {
    if (!text.paragraph) return false;
    const Layout lay = layoutOf(text);
    const double height = lay.ascent + lay.descent + lay.lineHeight * double(lay.lines.size() - 1);
    return pointsToMm(height) > text.frame.height() + 1e-9;
}

namespace {
// Where a one-line artistic text with the text's alignment must stand to draw a piece
// whose left end is x and whose advance is w (points, on the line's baseline).
double anchorOf(int alignment, double x, double w) {
    if (alignment == 2) return x + w;
    if (alignment == 3) return x + w / 2;
    return x;
}
} // namespace

QPointF textArtisticOrigin(const TextData& text) {
    const Layout lay = layoutOf(text);
    const double frameWidth = text.frame.width() * 72.0 / 25.4;
    const double x = text.paragraph ? anchorOf(text.alignment, 0, frameWidth) : 0;
    return pointsToLocal(text, lay).map(QPointF(x, 0));
}

std::vector<TextSpan> textBreakSpans(const TextData& text, int level) {
    const bool fonts = haveFonts();
    const Layout lay = layoutOf(text);
    const QTransform toLocal = pointsToLocal(text, lay);
    std::vector<TextSpan> out;
    const QString& t = text.text;
    for (size_t i = 0; i < lay.lines.size(); ++i) {
        const LaidLine& line = lay.lines[i];
        const double y = lay.lineHeight * double(i);
        auto add = [&](int s, int e) {
            const double x = line.x + spanAdvance(text, line.start, s, fonts);
            const double w = spanAdvance(text, s, e, fonts);
            out.push_back({s, e, toLocal.map(QPointF(anchorOf(text.alignment, x, w), y))});
        };
        if (level == 0) {
            int s = line.start, e = line.end;
            while (s < e && isBlank(t[s])) ++s;
            while (e > s && isBlank(t[e - 1])) --e;
            if (s < e) add(line.start, line.end);
            continue;
        }
        int pos = line.start;
        while (pos < line.end) {
            if (isBlank(t[pos])) {
                ++pos;
                continue;
            }
            int end = pos + 1;
            if (level == 1) {
                while (end < line.end && !isBlank(t[end])) ++end;
            } else if (t[pos].isHighSurrogate() && end < line.end && t[end].isLowSurrogate()) {
                ++end;
            }
            add(pos, end);
            pos = end;
        }
    }
    return out;
}

std::vector<TextLinePlace> textLinePlaces(const TextData& text) {
    std::vector<TextLinePlace> out;
    if (text.runs.empty()) return out;
    const Layout lay = layoutOf(text);
    const QTransform toLocal = pointsToLocal(text, lay);
    double y = 0;
    for (const LaidLine& line : lay.lines) {
        TextLinePlace place;
        place.start = toLocal.map(QPointF(line.x, y));
        for (const Piece& p : line.pieces) place.pieces.emplace_back(text.text.mid(p.start, p.end - p.start), p.format);
        out.push_back(std::move(place));
        y += lay.lineHeight;
    }
    return out;
}

QPainterPath textLocalPath(const TextData& text) {
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    if (!haveFonts()) {
        out.addRect(textLocalBox(text));
        return out;
    }
    for (const TextPiece& piece : textPieces(text)) out.addPath(piece.path);
    return out;
}

} // namespace qv::draw::internal
