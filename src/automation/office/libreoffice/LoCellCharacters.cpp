/*
 * Gives a range of characters in a spreadsheet cell (start from 1, and a length) a text and font
 * interface. Each call makes a fresh cursor over the cell's text, so text changed between calls is
 * taken into account. Reads and edits run through Uno, and the font setters inherited from
 * FontSetters reach the range through format. WriteCellCharacters applies several writes in one
 * pass, going from the last to the first.
 */
#include "automation/office/libreoffice/LoCellCharacters.h"

#include "automation/office/libreoffice/LoCharacterFont.h"

#include <com/sun/star/text/XText.hpp>

#include <functional>

namespace qv::office::lo {

namespace {

using Props = Reference<css::beans::XPropertySet>;

// Puts the cursor over `length` characters from `start` (from 1) of a text of `size`.
void select(const Reference<css::text::XTextCursor>& c, qsizetype start, qsizetype length, qsizetype size) {
    // A range is valid when it starts at 1 or later and ends within the text: for a size of 5,
    // start 4 with length 2 ends at 5 and passes, while length 3 throws.
    if (start < 1 || length < 0 || start - 1 + length > size)
        throw OfficeError(QStringLiteral("字符%1起的%2个超出单元格文本").arg(start).arg(length));
    c->gotoStart(false);
    MoveRight(c, start - 1, false);
    MoveRight(c, length, true);
}

class LoCellCharacters final : public FontSetters<CellCharacters, LoFontTraits<SheetFontLimits>> {
public:
    LoCellCharacters(Reference<css::text::XText> text, int start, int length)
        : m_text(std::move(text)), m_start(start), m_length(length) {}

    QString Text() const override {
        return Uno([&] { return toQ(cursor()->getString()); });
    }
    void SetText(const QString& text) override {
        Uno([&] { cursor()->setString(toOU(text)); });
        // Later cursors cover the whole new text, so the range follows its own replacement.
        m_length = int(text.size());
    }
    CharacterFont Font() const override {
        return Uno([&] {
            auto c = cursor();
            // An empty range has no character to read, so the font is taken from the character
            // before it, or from the first one when the range starts at 1.
            if (m_length == 0 && m_start > 1)
                c->goLeft(1, true);
            else if (m_length == 0)
                c->goRight(1, true);
            return ReadCharacterFont(Props(c, UNO_QUERY_THROW), SheetUnderlineSingle, SheetUnderlineNone);
        });
    }
    // Calc has no style words: they map onto weight and posture.
    void SetFontStyle(const QString& style) override {
        bool bold = false, italic = false;
        ParseFontStyleWords(style, bold, italic);
        format([&](const Props& p) {
            SetCharacterBold(p, bold);
            SetCharacterItalic(p, italic);
        });
    }

private:
    // A cursor over the characters, made afresh: the cell's text may have changed.
    Reference<css::text::XTextCursor> cursor() const {
        Reference<css::text::XTextCursor> c = m_text->createTextCursor();
        select(c, m_start, m_length, m_text->getString().getLength());
        return c;
    }
    void format(const std::function<void(const Props&)>& set) override {
        Uno([&] { set(Props(cursor(), UNO_QUERY_THROW)); });
    }

    Reference<css::text::XText> m_text;
    int m_start, m_length;
};

} // namespace

CellCharactersPtr MakeCellCharacters(const Reference<css::table::XCell>& cell, int start, int length) {
    return std::make_shared<LoCellCharacters>(Reference<css::text::XText>(cell, UNO_QUERY_THROW), start, length);
}

void WriteCellCharacters(const Reference<css::table::XCell>& cell, std::span<const CharacterWrite> writes) {
    const Reference<css::text::XText> text(cell, UNO_QUERY_THROW);
    const Reference<css::text::XTextCursor> c = text->createTextCursor();
    // From the last write on, the text before the next one made is the text it had.
    qsizetype limit = text->getString().getLength();
    for (size_t k = writes.size(); k-- > 0;) {
        const CharacterWrite& w = writes[k];
        select(c, w.start, w.length, limit);
        c->setString(toOU(w.text));
        // Each earlier write is checked only against the text before this write's start, so writes
        // must come in order without overlapping, else select throws; a write starting at 3 leaves
        // a limit of 2 for the one before it.
        limit = w.start - 1;
    }
}

} // namespace qv::office::lo
