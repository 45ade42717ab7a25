// The combine engine on a page of loose texts: bands by rows or columns, joined in one
// line with the separator or stacked as lines; one text per band survives.
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "support/DrawDocumentFixture.h"
#include "text/C_CombineBreakApart.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

// Texts are 20 wide and 10 high, in columns at x 10, 40 and 70 and rows with tops 100 and 80. For
// example, i = 4 gives x 40 and top 80, which is "e".
class CombineTexts : public test::DrawDocumentFixture {
protected:
    // Two rows of three texts: a b c over d e f.
    draw::ShapeRange grid() {
        draw::ShapeRange r;
        const QStringList words{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s};
        for (int i = 0; i < 6; ++i) {
            const double x = 10 + 30 * (i % 3), top = 100 - 20 * (i / 3);
            r.Add(layer.CreateParagraphText(x, top, x + 20, top - 10, words[i], 0, 0, u"DejaVu Sans"_s, 10));
        }
        return r;
    }
    // Stories in range order, for comparison with the expected lists.
    static QStringList storiesOf(const draw::ShapeRange& r) {
        QStringList out;
        for (const draw::Shape& s : r.items()) out << s.Text().Story().Text();
        return out;
    }
};

TEST_F(CombineTexts, ByDirection) {
    struct Case {
        const char* name;
        bool byRows, joinInLine;
        QStringList stories;
    };
    // Row bands are a b c and d e f; column bands are a d, b e and c f. Joining in a line puts the
    // separator "-" between stories, and stacking puts CR LF.
    const Case cases[] = {
        {"行>行", true, true, {u"a-b-c"_s, u"d-e-f"_s}},
        {"行>列", true, false, {u"a\r\nb\r\nc"_s, u"d\r\ne\r\nf"_s}},
        {"列>列", false, false, {u"a\r\nd"_s, u"b\r\ne"_s, u"c\r\nf"_s}},
        {"列>行", false, true, {u"a-d"_s, u"b-e"_s, u"c-f"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const draw::ShapeRange texts = grid();
        // Item is 1-based, so this is "a", the text its band combines into.
        const draw::Shape first = texts.Item(1);
        const draw::ShapeRange combined = CombineTextsByBands(texts, c.byRows, c.joinInLine, u"-"_s);
        EXPECT_EQ(storiesOf(combined), c.stories);
        EXPECT_EQ(pageShapes().Count(), c.stories.size()) << "one text per band survives";
        EXPECT_EQ(combined.Item(1), first) << "each band combines into its first text";
        EXPECT_EQ(texts.Count(), c.stories.size()) << "the caller's range loses only the texts combined away";
        // The page is emptied so that each case starts from a new grid.
        pageShapes().Delete();
    }
}

TEST_F(CombineTexts, TwoTextsKeepTheSecondsStoryFirst) {
    const draw::Shape first = layer.CreateArtisticText(10, 10, u"x"_s);
    const draw::Shape second = layer.CreateArtisticText(10, 30, u"y"_s);
    // The second text keeps its story first, then the separator, then the first text's story; the
    // first shape is removed.
    CombineTwoTexts(first, second, u", "_s);
    EXPECT_EQ(second.Text().Story().Text(), u"y, x"_s);
    EXPECT_FALSE(first.IsAlive());

    // An empty second story takes no separator.
    const draw::Shape third = layer.CreateArtisticText(10, 50, u"z"_s);
    const draw::Shape empty = layer.CreateArtisticText(10, 70, QString());
    CombineTwoTexts(third, empty, u", "_s);
    // The empty story simply takes z, and third is removed.
    EXPECT_EQ(empty.Text().Story().Text(), u"z"_s);

    // A shape that is gone ends it quietly.
    CombineTwoTexts(first, second, u", "_s);
    EXPECT_EQ(second.Text().Story().Text(), u"y, x, "_s) << "the separator went in before the combine failed";
}

TEST_F(CombineTexts, NoTextsGiveAnEmptyRange) {
    draw::ShapeRange shapes;
    shapes.Add(rect(u"r"_s, 0, 0, 10, 10));
    // A range with no texts returns empty and leaves the rectangle on the page.
    EXPECT_EQ(CombineTextsByBands(shapes, true, true, u"-"_s).Count(), 0);
    EXPECT_EQ(pageShapes().Count(), 1);
}

TEST_F(CombineTexts, BreakKindAndOneBasedFind) {
    struct Kind {
        QString story;
        bool paragraph;
        qint32 kind;
    };
    // Kind 1 means a CR or vertical tab inside the story, or wrapped paragraph lines; a break wins
    // over spaces. Kind 2 means ASCII spaces with text around them. Spaces only at the ends, an
    // ideographic space, or an empty story give 0.
    const Kind kinds[] = {
        {u"a b\rc"_s, false, 1},
        {u"a\u000Bb"_s, false, 1},
        {u" a b "_s, false, 2},
        {u"  word  "_s, false, 0},
        {u"a\u3000b"_s, false, 0},
        {QString(), false, 0},
        // A paragraph's lines are those wrapped in its frame.
        {u"alpha beta gamma delta epsilon"_s, true, 1},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.story.toStdString());
        const draw::Shape text = k.paragraph
                                     ? layer.CreateParagraphText(10, 100, 30, 50, k.story, 0, 0, u"DejaVu Sans"_s, 12)
                                     : layer.CreateArtisticText(10, 10, k.story, 0, 0, u"DejaVu Sans"_s, 12);
        EXPECT_EQ(GetTextBreakKind(text), k.kind);
    }

    const draw::TextRange story = layer.CreateArtisticText(10, 10, u"xAbxab"_s).Text().Story();
    // Start and result are both 1-based, and 0 means not found. In "xAbxab", from 1 it finds "Ab"
    // at 2; from 3 it finds 5; from 6 there is no whole match.
    EXPECT_EQ(StoryFindFrom(story, u"ab"_s, 1), 2);
    EXPECT_EQ(StoryFindFrom(story, u"ab"_s, 3), 5) << "found from the 1-based position, case ignored";
    EXPECT_EQ(StoryFindFrom(story, u"ab"_s, 6), 0);
    EXPECT_EQ(StoryFindFrom(story, u"q"_s, 1), 0);
}

} // namespace
