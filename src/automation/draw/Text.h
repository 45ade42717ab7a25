#pragma once
// Texts: the Text object of a text shape, its Story (a TextRange over the whole text) and
// ranges of it with character formatting, and the frame. Positions are 0-based, ranges
// end-exclusive: Range(0, n) is the whole story of n characters.
#include "automation/draw/Collection.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Forward.h"
#include "automation/draw/Outline.h"

#include <QString>
#include <memory>
#include <vector>

namespace qv::draw {

namespace internal {
struct ShapeNode;
}

// One insertion of TextRange::InsertBeforeEach.
struct TextInsertion {
    int position = 0; // relative to the range, in its text before any insertion
    QString text;
};

class TextRange {
public:
    TextRange() = default;
    TextRange(std::shared_ptr<internal::ShapeNode> shape, int start, int end)
        : m_shape(std::move(shape)), m_start(start), m_end(end) {}
    bool IsNull() const { return !m_shape; }

    int Start() const;
    int End() const;
    QString Text() const;
    // Replaces the range's characters, keeping the format of its first character;
    // "" deletes them.
    void SetText(const QString& text);
    int Length() const;
    int CharactersCount() const;
    int WordsCount() const;
    int LinesCount() const;
    TextRange Range(int start, int end) const; // relative to this range
    void Delete();
    void InsertBefore(const QString& text);
    void InsertAfter(const QString& text);
    // Range(p, p).InsertBefore(text) for every insertion, as one change: what the single
    // calls from the last insertion to the first give (each piece takes the format of the
    // character at its place), at the cost of about one edit of the text. The positions
    // are ascending; pieces at one position go in in list order. HostError, and nothing
    // changes, for a position outside the range or out of order.
    void InsertBeforeEach(const std::vector<TextInsertion>& insertions);
    // Puts a copy of Source's characters after this range's end, each run keeping its
    // character format (font, size, bold, italic, underline, character set, language,
    // fill, outline); the story-wide alignment stays this text's. Source may belong to
    // any text, this one included. No clipboard is involved.
    void InsertRangeAfter(const TextRange& Source);
    // Replaces every occurrence inside the range; answers the count.
    int Replace(const QString& find, const QString& replacement, bool caseSensitive);
    // 0-based position of the first occurrence at or after from (relative), -1 when none.
    int Find(const QString& text, int from = 0, bool caseSensitive = true) const;
    // The runs of uniform character format.
    Collection<TextRange> EnumRanges() const;
    // The runs of EnumRanges for which the query holds, in text order. The query reads
    // each run as a text of that run alone: @fill, @outline and @colors are the run's
    // look, and @com stands for the run (@com.fill, @com.outline, @com.text.story.text).
    // "" takes every run. HostError for a query that does not compile, even on an empty
    // range.
    Collection<TextRange> FindRanges(const QString& query) const;

    // Character format: the first character's; setters apply to the whole range.
    QString Font() const;
    void SetFont(const QString& font);
    double Size() const;
    void SetSize(double points);
    bool Bold() const;
    void SetBold(bool v);
    bool Italic() const;
    void SetItalic(bool v);
    int Underline() const;
    void SetUnderline(int v);
    int CharSet() const;
    void SetCharSet(int v);
    int LanguageID() const;
    void SetLanguageID(int v);
    qv::draw::Fill Fill() const;
    qv::draw::Outline Outline() const;
    // Story-wide.
    int Alignment() const;
    void SetAlignment(int v);
    double CharSpacing() const;
    void SetCharSpacing(double v);

    const std::shared_ptr<internal::ShapeNode>& shape() const { return m_shape; }

private:
    std::shared_ptr<internal::ShapeNode> m_shape;
    int m_start = 0, m_end = -1; // -1: to the end of the story
};

class TextFrame {
public:
    TextFrame() = default;
    explicit TextFrame(std::shared_ptr<internal::ShapeNode> shape) : m_shape(std::move(shape)) {}
    int VerticalAlignment() const;
    void SetVerticalAlignment(int v);
    bool IsInsideContainer() const;
    Shape Container() const;
    bool IsFittedToPath() const;

private:
    std::shared_ptr<internal::ShapeNode> m_shape;
};

class Text {
public:
    Text() = default;
    explicit Text(std::shared_ptr<internal::ShapeNode> shape) : m_shape(std::move(shape)) {}
    bool IsNull() const { return !m_shape; }

    TextRange Story() const;
    TextFrame Frame() const;
    int FramesCount() const;
    bool IsArtistic() const;
    // The text does not fit its paragraph frame.
    bool Overflow() const;
    bool IsEditing() const;
    // Characters the user selected while editing.
    TextRange Selection() const;
    // Host side: the editing state (the document window and tests set it).
    void SetEditing(bool editing, int selStart = 0, int selLength = 0);
    void ConvertToArtistic();
    void ConvertToParagraph();
    // Places the text inside a closed shape, which becomes its container.
    void PlaceTextInside(const Shape& container);

private:
    std::shared_ptr<internal::ShapeNode> m_shape;
};

} // namespace qv::draw
