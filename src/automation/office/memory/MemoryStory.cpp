/*
 * A gap-buffer text store whose characters carry fonts in runs, for an in-memory document's body.
 * Characters sit in m_buf on both sides of a gap [m_gapStart, m_gapEnd); an edit first moves the
 * gap to its position with moveGap, so edits near one another copy little. Fonts are a separate
 * list of runs whose lengths add up to size(). replace and format keep both structures in step,
 * and runAt and splitAt find or make run boundaries by walking the runs from the start.
 */
#include "automation/office/memory/MemoryStory.h"

#include <algorithm>
#include <cstring>

namespace qv::office::memory {

namespace {

// An empty text or buffer may hand out a null pointer, which memcpy must not be given even
// for no characters.
void copyChars(char16_t* to, const char16_t* from, size_t n) {
    if (n)
        std::memcpy(to, from, n * sizeof(char16_t));
}

} // namespace

// Fields not set here (bold, italic, color) keep CharacterFont's own defaults.
CharacterFont DefaultDocumentFont() {
    CharacterFont f;
    f.name = QStringLiteral("Calibri");
    f.size = 11;
    f.underline = WordUnderlineNone;
    return f;
}

// Compares all six font fields; two runs that pass this are joined by mergeRuns.
bool SameFont(const CharacterFont& a, const CharacterFont& b) {
    return a.name == b.name && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.color == b.color;
}

// The buffer starts full with an empty gap at its end, and the whole text is one run.
StoryText::StoryText(const QString& text, const CharacterFont& font) {
    m_buf.assign(text.utf16(), text.utf16() + text.size());
    m_gapStart = m_gapEnd = m_buf.size();
    m_runs.push_back({text.size(), font});
}

// No bounds check: pos must be in [0, size()). Positions at or past the gap skip its width; with
// m_buf of 10 and gap [3, 6), pos 4 reads m_buf[7].
QChar StoryText::at(qsizetype pos) const {
    const size_t p = size_t(pos);
    return QChar(p < m_gapStart ? m_buf[p] : m_buf[p + (m_gapEnd - m_gapStart)]);
}

// Out-of-range arguments are clamped, not refused. The part before the gap is copied first, then
// the rest from past the gap; with gap [3, 6), mid(2, 3) copies m_buf[2], then m_buf[6] and
// m_buf[7].
QString StoryText::mid(qsizetype pos, qsizetype length) const {
    pos = std::clamp<qsizetype>(pos, 0, size());
    length = std::clamp<qsizetype>(length, 0, size() - pos);
    QString out(length, Qt::Uninitialized);
    auto* dst = reinterpret_cast<char16_t*>(out.data());
    const size_t p = size_t(pos), n = size_t(length);
    const size_t before = p < m_gapStart ? std::min(n, m_gapStart - p) : 0;
    if (before)
        std::memcpy(dst, m_buf.data() + p, before * sizeof(char16_t));
    if (n > before) {
        const size_t from = std::max(p, m_gapStart) + (m_gapEnd - m_gapStart);
        std::memcpy(dst + before, m_buf.data() + from, (n - before) * sizeof(char16_t));
    }
    return out;
}

// Only the characters between the old and new gap position move, and memmove is needed because
// source and target can overlap. Moving left by n shifts [p, gapStart) to just before gapEnd;
// moving right shifts n characters from after the gap down to gapStart.
void StoryText::moveGap(qsizetype pos) {
    const size_t p = size_t(pos);
    if (p < m_gapStart) {
        const size_t n = m_gapStart - p;
        std::memmove(m_buf.data() + m_gapEnd - n, m_buf.data() + p, n * sizeof(char16_t));
        m_gapStart -= n;
        m_gapEnd -= n;
    } else if (p > m_gapStart) {
        const size_t n = p - m_gapStart;
        std::memmove(m_buf.data() + m_gapStart, m_buf.data() + m_gapEnd, n * sizeof(char16_t));
        m_gapStart += n;
        m_gapEnd += n;
    }
}

// A pos at or past the end answers the last run with its start. With no runs it answers 0 and
// runStart 0, so callers must not index the runs then. Zero-length runs never match.
size_t StoryText::runAt(qsizetype pos, qsizetype& runStart) const {
    runStart = 0;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        if (pos < runStart + m_runs[i].length)
            return i;
        runStart += m_runs[i].length;
    }
    runStart -= m_runs.empty() ? 0 : m_runs.back().length;
    return m_runs.empty() ? 0 : m_runs.size() - 1;
}

CharacterFont StoryText::fontAt(qsizetype pos) const {
    if (m_runs.empty())
        return DefaultDocumentFont();
    qsizetype start = 0;
    return m_runs[runAt(std::max<qsizetype>(pos, 0), start)].font;
}

// With runs of 5 and 3 and pos 7, the second run becomes 2 and a run of 1 is inserted after it,
// and the answer is 2. A pos on an existing boundary splits nothing.
size_t StoryText::splitAt(qsizetype pos) {
    qsizetype start = 0;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        if (pos == start)
            return i;
        if (pos < start + m_runs[i].length) {
            Run tail{start + m_runs[i].length - pos, m_runs[i].font};
            m_runs[i].length = pos - start;
            m_runs.insert(m_runs.begin() + qsizetype(i) + 1, tail);
            return i + 1;
        }
        start += m_runs[i].length;
    }
    return m_runs.size();
}

// Compacts in place: zero-length runs are dropped and neighbours with the same font are joined.
void StoryText::mergeRuns() {
    size_t out = 0;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        if (m_runs[i].length == 0)
            continue;
        if (out > 0 && SameFont(m_runs[out - 1].font, m_runs[i].font))
            m_runs[out - 1].length += m_runs[i].length;
        else
            m_runs[out++] = m_runs[i];
    }
    m_runs.resize(out);
}

void StoryText::replace(qsizetype pos, qsizetype length, QStringView text) {
    pos = std::clamp<qsizetype>(pos, 0, size());
    length = std::clamp<qsizetype>(length, 0, size() - pos);
    // The font is read before any change, so it is the font of the first replaced character, or of
    // the character before an insertion point.
    const CharacterFont font = fontAt(length > 0 || pos == 0 ? pos : pos - 1);

    // Characters: the gap moves to pos, swallows the replaced ones and takes the new.
    moveGap(pos);
    // Widening the gap over the replaced characters is what deletes them.
    m_gapEnd += size_t(length);
    const size_t need = size_t(text.size());
    if (m_gapEnd - m_gapStart < need) {
        const size_t tail = m_buf.size() - m_gapEnd;
        // With 10 characters and a full buffer, inserting 5 grows it to max(20, 79) = 79. The tail
        // goes to the end of the new buffer, so the gap lies between head and tail again.
        const size_t grown = std::max(m_buf.size() * 2, m_buf.size() + need + 64);
        std::vector<char16_t> buf(grown);
        copyChars(buf.data(), m_buf.data(), m_gapStart);
        copyChars(buf.data() + grown - tail, m_buf.data() + m_gapEnd, tail);
        m_buf.swap(buf);
        m_gapEnd = grown - tail;
    }
    copyChars(m_buf.data() + m_gapStart, text.utf16(), need);
    m_gapStart += need;

    // Runs: the replaced characters' runs shrink; the new ones join the run they fall in
    // when it has their font.
    qsizetype left = length, at = pos;
    // at stays fixed: once a run shrinks, the characters after the deleted ones now start at the
    // same offset.
    while (left > 0) {
        qsizetype start = 0;
        const size_t i = runAt(at, start);
        const qsizetype take = std::min(left, m_runs[i].length - (at - start));
        m_runs[i].length -= take;
        left -= take;
        if (m_runs[i].length == 0) {
            m_runs.erase(m_runs.begin() + qsizetype(i));
        }
    }
    if (need > 0) {
        qsizetype start = 0;
        // The run holding the character before pos is the one the new text would extend; at pos 0
        // it is the first run.
        const size_t i = m_runs.empty() ? 0 : runAt(pos > 0 ? pos - 1 : 0, start);
        if (!m_runs.empty() && SameFont(m_runs[i].font, font)) {
            m_runs[i].length += qsizetype(need);
        } else {
            const size_t j = splitAt(pos);
            m_runs.insert(m_runs.begin() + qsizetype(j), Run{qsizetype(need), font});
        }
    }
}

void StoryText::format(qsizetype pos, qsizetype length, const std::function<void(CharacterFont&)>& change) {
    pos = std::clamp<qsizetype>(pos, 0, size());
    length = std::clamp<qsizetype>(length, 0, size() - pos);
    if (length == 0)
        return;
    // Splitting at both ends makes the range exactly cover whole runs. The second split falls
    // after the first, so first stays a valid index; mergeRuns then rejoins runs that the change
    // made equal.
    const size_t first = splitAt(pos);
    const size_t last = splitAt(pos + length);
    for (size_t i = first; i < last; ++i)
        change(m_runs[i].font);
    mergeRuns();
}

} // namespace qv::office::memory
