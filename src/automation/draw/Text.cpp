/*
 * Implements reading and editing of a text shape's characters, the runs of character formats over
 * them, and its frame, through ranges, the frame and the whole text. Every read passes textOf,
 * which throws for shapes that are not text; every change passes editText, which opens a named
 * change scope, saves the shape, applies the edit and invalidates its box. A range stores
 * character offsets, a negative end meaning up to the end of the text, so it is clamped to the
 * current text at each use and, when bounded, widened after inserts. Character edits go through
 * replaceChars or insertEach, which move the runs along with the characters and then call
 * mergeRuns.
 */
#include "automation/draw/Text.h"

#include "automation/draw/HostError.h"
#include "automation/draw/Shape.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/ShapeSlots.h"
#include "automation/draw/internal/TextLayout.h"

#include <QRegularExpression>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {
const TextData& textOf(const ShapePtr& s) {
    const ShapeNode& n = liveShape(s);
    if (n.d.type != TypeText) throw HostError(u"对象不是文本"_s);
    return n.d.text.get();
}

// The shape is saved before f runs, so what is saved is its state before the edit; the box is
// invalidated afterwards because the edit can change the text's extent.
template <class F> void editText(const ShapePtr& s, const QString& name, F f) {
    ShapeNode& n = liveShape(s);
    if (n.d.type != TypeText) throw HostError(u"对象不是文本"_s);
    ChangeScope scope(n.doc, name);
    saveShape(n.doc, &n);
    f(n.d.text.mut());
    n.invalidateBox();
}

// A position past every run, such as the end of the text, takes the last run's format, so text
// typed at the end continues it; with no runs at all a default format is returned.
const CharFormat& formatAt(const TextData& t, int pos) {
    static const CharFormat none;
    for (const auto& r : t.runs)
        if (pos >= r.start && pos < r.start + r.length) return r.format;
    return t.runs.empty() ? none : t.runs.back().format;
}

// Replaces [start, end) of the text by s, the new characters taking the format at start.
void replaceChars(TextData& t, int start, int end, const QString& s) {
    // An edit inside one run (the common one: a word or a number put into a text) only
    // changes that run's length and moves the runs after it; the run list is not rebuilt.
    const int shift = int(s.size()) - (end - start);
    for (size_t k = 0; k < t.runs.size(); ++k) {
        TextRun& r = t.runs[k];
        // A run covers [start, start + length), so an insertion at the end of the text lies in no
        // run and takes the slower path below.
        if (start < r.start || start >= r.start + r.length)
            continue;
        // Also leaves the fast path when the edit would empty the text; the slow path then adds a
        // run of length 0 at start carrying the old format. Example of the fast path: run [0, 5)
        // and [2, 3) replaced by "abc" gives shift 2 and a run of length 7.
        if (end > r.start + r.length || t.text.size() + shift <= 0)
            break;
        r.length += shift;
        for (size_t m = k + 1; m < t.runs.size(); ++m)
            t.runs[m].start += shift;
        t.text.replace(start, end - start, s);
        mergeRuns(t);
        return;
    }
    // Example: runs A [0, 5) and B [5, 10), [3, 7) replaced by "xy": A gives {0, 3}, B's tail from
    // 7 becomes {7 - 4 + 2 = 5, 3}, and the new {3, 2} takes A's format; after sorting, mergeRuns
    // can join the two A pieces.
    const CharFormat f = formatAt(t, start);
    const int removed = end - start;
    std::vector<TextRun> runs;
    for (const auto& r : t.runs) {
        const int rs = r.start, re = r.start + r.length;
        // Part before start.
        if (rs < start) runs.push_back(TextRun{rs, std::min(re, start) - rs, r.format});
        // Part after end, shifted.
        if (re > end) {
            const int from = std::max(rs, end);
            runs.push_back(TextRun{from - removed + int(s.size()), re - from, r.format});
        }
    }
    runs.push_back(TextRun{start, int(s.size()), f});
    std::sort(runs.begin(), runs.end(), [](const TextRun& a, const TextRun& b) { return a.start < b.start; });
    t.text.replace(start, removed, s);
    t.runs = std::move(runs);
    mergeRuns(t);
}

// replaceChars(t, offset + p, offset + p, text) of every insertion, from the last to the
// first. When each place lies inside a run, that is each run growing by the pieces put
// into it, and the text is built in one pass.
void insertEach(TextData& t, int offset, const std::vector<TextInsertion>& insertions, qsizetype added) {
    // Insertion positions are non-decreasing, as InsertBeforeEach checks, so one forward scan with
    // k finds each one's run; a position at a run's end belongs to the next run, matching
    // formatAt.
    std::vector<size_t> runOf(insertions.size());
    size_t k = 0;
    for (size_t i = 0; i < insertions.size(); ++i) {
        const int at = offset + insertions[i].position;
        while (k < t.runs.size() && t.runs[k].start + t.runs[k].length <= at)
            ++k;
        // A position outside every run falls back to one replaceChars per insertion, from the last
        // to the first, so the positions still to be inserted are not moved by earlier ones.
        if (k == t.runs.size() || t.runs[k].start > at) {
            for (size_t m = insertions.size(); m-- > 0;)
                replaceChars(t, offset + insertions[m].position, offset + insertions[m].position, insertions[m].text);
            return;
        }
        runOf[i] = k;
    }
    // added is the total length of all pieces, so the buffer is filled exactly. Example: "abcdef"
    // in one run with "X" at 2 and "YY" at 4 gives "ab", "X", "cd", "YY", "ef" and a run length of
    // 9.
    QString text(t.text.size() + added, Qt::Uninitialized);
    QChar* out = text.data();
    const QChar* const source = t.text.constData();
    const auto put = [&](const QChar* from, qsizetype n) {
        for (qsizetype c = 0; c < n; ++c)
            *out++ = from[c];
    };
    int done = 0, shift = 0;
    size_t i = 0;
    for (size_t r = 0; r < t.runs.size(); ++r) {
        TextRun& run = t.runs[r];
        // shift is the length inserted in earlier runs, which moves this run's start.
        run.start += shift;
        for (; i < insertions.size() && runOf[i] == r; ++i) {
            const int at = offset + insertions[i].position;
            const QString& piece = insertions[i].text;
            put(source + done, at - done);
            put(piece.constData(), piece.size());
            done = at;
            run.length += int(piece.size());
            shift += int(piece.size());
        }
    }
    put(source + done, t.text.size() - done);
    t.text = std::move(text);
    mergeRuns(t);
}

// Any character that is not whitespace counts, so punctuation belongs to the word next to it.
bool isWordChar(QChar c) { return !c.isSpace(); }
} // namespace

// ---- TextRange ----------------------------------------------------------------------------

int TextRange::Start() const {
    const TextData& t = textOf(m_shape);
    // Offsets are clamped at each call because the text can shrink after the range was made.
    return std::clamp(m_start, 0, int(t.text.size()));
}

int TextRange::End() const {
    const TextData& t = textOf(m_shape);
    const int n = int(t.text.size());
    // A negative end makes the range open, always reaching the current end of the text, as Story
    // does with -1.
    return m_end < 0 ? n : std::clamp(m_end, Start(), n);
}

QString TextRange::Text() const { return textOf(m_shape).text.mid(Start(), End() - Start()); }

void TextRange::SetText(const QString& text) {
    const int s = Start(), e = End();
    editText(m_shape, u"Edit Text"_s, [&](TextData& t) { replaceChars(t, s, e, text); });
    // A bounded range is reset to cover exactly the new text; an open range stays open.
    if (m_end >= 0) m_end = s + int(text.size());
}

int TextRange::Length() const { return End() - Start(); }
int TextRange::CharactersCount() const { return Length(); }

// Counts the starts of runs of non-space characters: "a  b c" gives 3.
int TextRange::WordsCount() const {
    const QString s = Text();
    int n = 0;
    bool in = false;
    for (QChar c : s) {
        const bool w = isWordChar(c);
        if (w && !in) ++n;
        in = w;
    }
    return n;
}

int TextRange::LinesCount() const {
    const TextData& t = textOf(m_shape);
    if (t.paragraph) {
        // The lines laid out in the frame that the range reaches.
        const int s = Start(), e = std::max(End(), Start() + 1);
        int n = 0;
        for (const auto& [a, b] : textLines(t))
            if (a < e && std::max(b, a + 1) > s) ++n;
        return std::max(n, 1);
    }
    const QString s = Text();
    if (s.isEmpty()) return 1;
    // CR LF is one break, as the layout takes it.
    static const QRegularExpression breaks(u"\\r\\n|[\\r\\n\\x{000B}]"_s);
    // A trailing break adds an empty last part: "a\r" gives 2 lines, "a\r\nb" gives 2.
    return int(s.split(breaks).size());
}

TextRange TextRange::Range(int start, int end) const {
    const int s = Start(), e = End();
    // start and end are relative to this range, and end may not pass its length; the returned
    // range holds absolute offsets.
    if (start < 0 || end < start || s + end > e) throw HostError(u"范围%1..%2超出文本"_s.arg(start).arg(end));
    return TextRange(m_shape, s + start, s + end);
}

void TextRange::Delete() { SetText({}); }

void TextRange::InsertBefore(const QString& text) {
    const int s = Start();
    // The inserted characters take the format at the range's first character, and the range grows
    // to include them.
    editText(m_shape, u"Edit Text"_s, [&](TextData& t) { replaceChars(t, s, s, text); });
    if (m_end >= 0) m_end += int(text.size());
}

void TextRange::InsertBeforeEach(const std::vector<TextInsertion>& insertions) {
    if (insertions.empty()) return;
    const int s = Start(), e = End();
    int previous = 0;
    qsizetype added = 0;
    // Every position is checked before any change, so a bad or out-of-order entry throws and
    // leaves the text untouched; positions are relative to the range's start and may equal its
    // length.
    for (const TextInsertion& in : insertions) {
        if (in.position < previous || in.position > e - s)
            throw HostError(u"位置%1的插入超出范围或顺序不对"_s.arg(in.position));
        previous = in.position;
        added += in.text.size();
    }
    editText(m_shape, u"Edit Text"_s, [&](TextData& t) { insertEach(t, s, insertions, added); });
    if (m_end >= 0) m_end += int(added);
}

void TextRange::InsertAfter(const QString& text) {
    const int e = End();
    editText(m_shape, u"Edit Text"_s, [&](TextData& t) {
        // Appended characters take the format of the last character.
        const CharFormat f = formatAt(t, std::max(0, e - 1));
        replaceChars(t, e, e, text);
        auto [a, b] = splitRuns(t, e, e + int(text.size()));
        for (size_t i = a; i < b; ++i) t.runs[i].format = f;
        mergeRuns(t);
    });
    if (m_end >= 0) m_end += int(text.size());
}

void TextRange::InsertRangeAfter(const TextRange& Source) {
    // Read the source first: it may be this very text, which the edit changes.
    const TextData& src = textOf(Source.m_shape);
    const int ss = Source.Start(), se = Source.End();
    const QString chars = src.text.mid(ss, se - ss);
    std::vector<TextRun> pieces;
    for (const auto& r : src.runs) {
        // Pieces are kept relative to the source start so that they can be laid over the copy
        // wherever it is inserted.
        const int a = std::max(ss, r.start), b = std::min(se, r.start + r.length);
        if (a < b) pieces.push_back(TextRun{a - ss, b - a, r.format});
    }
    const int e = End();
    if (chars.isEmpty()) return;
    editText(m_shape, u"Edit Text"_s, [&](TextData& t) {
        replaceChars(t, e, e, chars);
        for (const auto& p : pieces) {
            auto [a, b] = splitRuns(t, e + p.start, e + p.start + p.length);
            for (size_t i = a; i < b; ++i) t.runs[i].format = p.format;
        }
        mergeRuns(t);
    });
    if (m_end >= 0) m_end += int(chars.size());
}

int TextRange::Replace(const QString& find, const QString& replacement, bool caseSensitive) {
    // An empty search string is rejected first, since it would match at every position without
    // advancing.
    if (find.isEmpty()) return 0;
    const int s = Start(), e = End();
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int count = 0;
    editText(m_shape, u"Replace Text"_s, [&](TextData& t) {
        int pos = s, end = e;
        while (true) {
            const int hit = t.text.indexOf(find, pos, cs);
            if (hit < 0 || hit + find.size() > end) break;
            replaceChars(t, hit, hit + int(find.size()), replacement);
            // The search resumes after the replacement, so a replacement that contains the search
            // string is not matched again; end follows the size change so the search stays inside
            // the range.
            pos = hit + int(replacement.size());
            end += int(replacement.size() - find.size());
            ++count;
        }
    });
    return count;
}

// from and the answer are relative to the range's start; the answer is -1 when nothing is found.
int TextRange::Find(const QString& text, int from, bool caseSensitive) const {
    const QString s = Text();
    const int hit = s.indexOf(text, from, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return hit;
}

Collection<TextRange> TextRange::EnumRanges() const {
    const TextData& t = textOf(m_shape);
    const int s = Start(), e = End();
    QList<TextRange> out;
    // One range per run piece inside this range, in absolute offsets, so each piece has one
    // format.
    for (const auto& r : t.runs) {
        const int a = std::max(s, r.start), b = std::min(e, r.start + r.length);
        if (a < b) out << TextRange(m_shape, a, b);
    }
    return Collection<TextRange>(out);
}

namespace {
template <class F> void formatRange(const TextRange& r, const ShapePtr& shape, F f) {
    const int s = r.Start(), e = r.End();
    editText(shape, u"Format Text"_s, [&](TextData& t) {
        // Runs are split at s and e so that only the runs covering [s, e) are changed.
        auto [a, b] = splitRuns(t, s, e);
        for (size_t i = a; i < b; ++i) f(t.runs[i].format);
        // With an empty text or an empty range no run is covered, so the format is also set on
        // every zero-length run.
        if (t.text.isEmpty() || s == e)
            for (auto& run : t.runs)
                if (run.length == 0) f(run.format);
        mergeRuns(t);
    });
}
} // namespace

// The format getters report the format at the range's first character only.
QString TextRange::Font() const { return formatAt(textOf(m_shape), Start()).font; }
void TextRange::SetFont(const QString& font) {
    formatRange(*this, m_shape, [&](CharFormat& f) { f.font = font; });
}
double TextRange::Size() const { return formatAt(textOf(m_shape), Start()).size; }
void TextRange::SetSize(double points) {
    if (points <= 0) throw HostError(u"字号必须大于0"_s);
    formatRange(*this, m_shape, [&](CharFormat& f) { f.size = points; });
}
bool TextRange::Bold() const { return formatAt(textOf(m_shape), Start()).bold; }
void TextRange::SetBold(bool v) {
    formatRange(*this, m_shape, [&](CharFormat& f) { f.bold = v; });
}
bool TextRange::Italic() const { return formatAt(textOf(m_shape), Start()).italic; }
void TextRange::SetItalic(bool v) {
    formatRange(*this, m_shape, [&](CharFormat& f) { f.italic = v; });
}
int TextRange::Underline() const { return formatAt(textOf(m_shape), Start()).underline; }
void TextRange::SetUnderline(int v) {
    formatRange(*this, m_shape, [&](CharFormat& f) { f.underline = v; });
}
int TextRange::CharSet() const { return formatAt(textOf(m_shape), Start()).charSet; }
void TextRange::SetCharSet(int v) {
    formatRange(*this, m_shape, [&](CharFormat& f) { f.charSet = v; });
}
int TextRange::LanguageID() const { return formatAt(textOf(m_shape), Start()).languageId; }
void TextRange::SetLanguageID(int v) {
    formatRange(*this, m_shape, [&](CharFormat& f) { f.languageId = v; });
}
Fill TextRange::Fill() const {
    // Called only for its type check; the slot is built over the range's current [Start, End).
    textOf(m_shape);
    return qv::draw::Fill(textFillSlot(m_shape, Start(), End()));
}
Outline TextRange::Outline() const {
    textOf(m_shape);
    return qv::draw::Outline(textOutlineSlot(m_shape, Start(), End()));
}
// Alignment and character spacing belong to the whole text, whatever range is used.
int TextRange::Alignment() const { return textOf(m_shape).alignment; }
void TextRange::SetAlignment(int v) {
    if (v < 0 || v > 6) throw HostError(u"对齐方式%1超出0到6的范围"_s.arg(v));
    editText(m_shape, u"Alignment"_s, [&](TextData& t) { t.alignment = v; });
}
double TextRange::CharSpacing() const { return textOf(m_shape).charSpacing; }
void TextRange::SetCharSpacing(double v) {
    editText(m_shape, u"Character Spacing"_s, [&](TextData& t) { t.charSpacing = v; });
}

// ---- TextFrame -------------------------------------------------------------------------------

int TextFrame::VerticalAlignment() const { return textOf(m_shape).verticalAlignment; }
void TextFrame::SetVerticalAlignment(int v) {
    if (v < 0 || v > 3) throw HostError(u"垂直对齐方式%1超出0到3的范围"_s.arg(v));
    editText(m_shape, u"Vertical Alignment"_s, [&](TextData& t) { t.verticalAlignment = v; });
}
bool TextFrame::IsInsideContainer() const { return textOf(m_shape).containerId != 0; }

Shape TextFrame::Container() const {
    const TextData& t = textOf(m_shape);
    // A container id of 0 means the text is placed in no shape.
    if (t.containerId == 0) return Shape();
    const ShapeNode& n = *m_shape;
    // The container is normally the text's group partner on the same layer.
    std::function<ShapePtr(const ShapeList&)> find = [&](const ShapeList& list) -> ShapePtr {
        for (const auto& s : list) {
            if (s->alive && s->staticId == t.containerId) return s;
            if (auto r = find(s->children)) return r;
            if (auto r = find(s->clip)) return r;
        }
        return nullptr;
    };
    // Every layer of the text's page is searched; a text with no layer or page answers a null
    // shape.
    if (n.layer && n.layer->page)
        for (const auto& l : n.layer->page->layers)
            for (const auto& s : l->shapes) {
                if (s->alive && s->staticId == t.containerId) return Shape(s);
                if (auto r = find(s->children)) return Shape(r);
                if (auto r = find(s->clip)) return Shape(r);
            }
    return Shape();
}

bool TextFrame::IsFittedToPath() const { return textOf(m_shape).fittedToPath; }

// ---- Text --------------------------------------------------------------------------------------

TextRange Text::Story() const {
    textOf(m_shape);
    // The open end keeps the story spanning the whole text as it is edited.
    return TextRange(m_shape, 0, -1);
}
TextFrame Text::Frame() const {
    textOf(m_shape);
    return TextFrame(m_shape);
}
int Text::FramesCount() const {
    textOf(m_shape);
    // The type check runs first; a text always reports one frame.
    return 1;
}
bool Text::IsArtistic() const {
    textOf(m_shape);
    return m_shape->d.artistic;
}

bool Text::Overflow() const {
    return textOverflows(textOf(m_shape));
}

bool Text::IsEditing() const { return textOf(m_shape).editing; }

TextRange Text::Selection() const {
    const TextData& t = textOf(m_shape);
    // Outside editing the selection is an empty range at the start of the text.
    if (!t.editing) return TextRange(m_shape, 0, 0);
    return TextRange(m_shape, t.selStart, t.selStart + t.selLength);
}

void Text::SetEditing(bool editing, int selStart, int selLength) {
    ShapeNode& n = liveShape(m_shape);
    textOf(m_shape);
    // Editing state is the window's, not a change of the document.
    TextData& t = n.d.text.mut();
    // No change scope is opened and the box is not invalidated; negative selection values are
    // clamped to 0.
    t.editing = editing;
    t.selStart = std::max(0, selStart);
    t.selLength = std::max(0, selLength);
}

void Text::ConvertToArtistic() {
    ShapeNode& n = liveShape(m_shape);
    if (n.d.artistic) return;
    editText(m_shape, u"Convert To Artistic Text"_s, [&](TextData& t) {
        // The text keeps its look: each line wrapped in the frame ends in a paragraph
        // break instead of the blanks it wrapped at, and the lines hang from where the
        // frame's alignment put them.
        const QPointF origin = textArtisticOrigin(t);
        const auto lines = textLines(t);
        // Lines are handled from the last to the first so that replacing the blanks of a later
        // boundary leaves earlier offsets valid. Example: "hello world" wrapped into [0, 5) and
        // [6, 11) becomes "hello\rworld".
        for (size_t i = lines.size(); i-- > 1;) {
            const int end = lines[i - 1].second, next = lines[i].first;
            const QString between = t.text.mid(end, next - end);
            // A boundary that already holds a hard break is left as it is.
            if (between.contains(u'\r') || between.contains(u'\n') || between.contains(QChar(0x000B))) continue;
            replaceChars(t, end, next, u"\r"_s);
        }
        t.paragraph = false;
        t.origin = origin;
        n.d.artistic = true;
    });
}

void Text::ConvertToParagraph() {
    ShapeNode& n = liveShape(m_shape);
    if (!n.d.artistic) return;
    editText(m_shape, u"Convert To Paragraph Text"_s, [&](TextData& t) {
        // The new frame is the box the text takes up in its own coordinates.
        t.frame = textLocalBox(t);
        t.paragraph = true;
        n.d.artistic = false;
    });
}

void Text::PlaceTextInside(const Shape& container) {
    const ShapeNode& c = container.live();
    // This outer scope encloses both the edit below and the conversion that may follow it.
    ChangeScope scope(liveShape(m_shape).doc, u"Place Inside"_s);
    editText(m_shape, u"Place Inside"_s, [&](TextData& t) {
        t.containerId = c.staticId;
        if (!t.paragraph) return;
        QRectF b = shapeBox(c);
        // The container's box is mapped through the inverse of the text's transform into the
        // text's own coordinates.
        t.frame = m_shape->d.xf.inverted().mapRect(b);
    });
    // Artistic text skipped the frame step above, so its frame becomes its own box through
    // ConvertToParagraph, not the container's box.
    if (m_shape->d.artistic) ConvertToParagraph();
}

} // namespace qv::draw
