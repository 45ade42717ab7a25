#pragma once
// The text of an in-memory document's body with its character fonts: a gap buffer, so
// that rewriting a document's matches from the last to the first moves each character
// about once instead of once per match, and runs of one font each.
#include "automation/office/CharacterRange.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

namespace qv::office::memory {

// A new document's font.
CharacterFont DefaultDocumentFont();
bool SameFont(const CharacterFont& a, const CharacterFont& b);

// The in-memory offices' fonts, as FontSetters changes them.
template <const FontLimits& L>
struct MemoryFontTraits {
    using Format = CharacterFont&;
    static constexpr const FontLimits& Limits = L;
    static void Name(CharacterFont& f, const QString& v) { f.name = v; }
    static void Size(CharacterFont& f, double v) { f.size = v; }
    static void Bold(CharacterFont& f, bool v) { f.bold = v; }
    static void Italic(CharacterFont& f, bool v) { f.italic = v; }
    static void Underline(CharacterFont& f, bool single) { f.underline = single ? L.underlineSingle : L.underlineNone; }
    static void Color(CharacterFont& f, int v) { f.color = v; }
};

class StoryText {
public:
    // A document's body holds at least its final paragraph mark.
    explicit StoryText(const QString& text = QStringLiteral("\r"), const CharacterFont& font = DefaultDocumentFont());

    qsizetype size() const { return qsizetype(m_buf.size() - (m_gapEnd - m_gapStart)); }
    QString mid(qsizetype pos, qsizetype length) const;
    QString toString() const { return mid(0, size()); }
    QChar at(qsizetype pos) const;

    // Replaces [pos, pos + length) by text; the new characters take the font of the first
    // replaced one, or of the one before pos when nothing is replaced.
    void replace(qsizetype pos, qsizetype length, QStringView text);
    CharacterFont fontAt(qsizetype pos) const;
    // Calls change on the font of every character of [pos, pos + length).
    void format(qsizetype pos, qsizetype length, const std::function<void(CharacterFont&)>& change);

private:
    struct Run {
        qsizetype length;
        CharacterFont font;
    };
    void moveGap(qsizetype pos);
    // The run holding pos and the offset of its first character.
    size_t runAt(qsizetype pos, qsizetype& runStart) const;
    // Splits runs so that one starts at pos; answers its index (runs.size() at the end).
    size_t splitAt(qsizetype pos);
    void mergeRuns();

    std::vector<char16_t> m_buf;
    size_t m_gapStart = 0, m_gapEnd = 0;
    std::vector<Run> m_runs;
};

} // namespace qv::office::memory
