// TextRange::FindRanges: the query language read on each character run of a text, with
// the query texts the colour tools send to texts.
#include "DrawTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

const QString kRed = u"[.type ='cmyk' and .cmyk.c=0 and .cmyk.m =100 and .cmyk.y =100 and .cmyk.k= 0]"_s;

// "ab" as made, "c" red, "d" a fountain with a red middle stop, "e" a pattern with a red
// front colour, "f" without fill but with a red outline.
class TextRuns : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        text = layer.CreateArtisticText(0, 0, u"abcdef"_s);
        story = text.Text().Story();
        red = app.CreateCMYKColor(0, 100, 100, 0);
        story.Range(2, 3).Fill().ApplyUniformFill(red);
        FountainFill f = story.Range(3, 4).Fill().ApplyFountainFill(app.CreateCMYKColor(0, 0, 0, 100),
                                                                    app.CreateCMYKColor(0, 0, 0, 0));
        f.Colors().Add(red, 50);
        story.Range(4, 5).Fill().ApplyPatternFill(red, app.CreateCMYKColor(0, 0, 0, 0));
        TextRange last = story.Range(5, 6);
        last.Fill().ApplyNoFill();
        last.Outline().SetWidth(0.2);
        last.Outline().Color().CopyAssign(red);
    }

    static QStringList texts(const Collection<TextRange>& ranges) {
        QStringList out;
        for (const TextRange& r : ranges) out << r.Text();
        return out;
    }

    Shape text;
    TextRange story;
    Color red;
};

TEST_F(TextRuns, EachRunIsTestedWithItsOwnLook) {
    const struct {
        QString query;
        QStringList runs;
    } cases[] = {
        {u"@fill.color"_s + kRed, {u"c"_s}},
        {u"@Fill.fountain.Colors.filter($item"_s + kRed + u").count>0"_s, {u"d"_s}},
        {u"@com.fill.pattern.frontcolor[.type=2 and .cmykcyan=0 and .cmykmagenta =100 and .cmykyellow =100 and .cmykblack =0]"_s,
         {u"e"_s}},
        {u"@Fill.Type='pattern'"_s, {u"e"_s}},
        {u"@fill.type='none'"_s, {u"f"_s}},
        {u"@outline.type='none'"_s, {u"ab"_s, u"c"_s, u"d"_s, u"e"_s}},
        {u"@outline.color"_s + kRed, {u"f"_s}},
        {u"@colors.filter($item"_s + kRed + u").count>0"_s, {u"c"_s, u"d"_s, u"e"_s, u"f"_s}},
        {u"@com.text.story.text = 'ab'"_s, {u"ab"_s}},
        {u""_s, {u"ab"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s}},
    };
    for (const auto& c : cases) EXPECT_EQ(texts(story.FindRanges(c.query)), c.runs) << qPrintable(c.query);
}

TEST_F(TextRuns, APartOfTheStoryCutsItsRunsAndAnswersTextPositions) {
    const Collection<TextRange> found = story.Range(1, 4).FindRanges(u"@fill.type='uniform'"_s);
    ASSERT_EQ(texts(found), (QStringList{u"b"_s, u"c"_s}));
    EXPECT_EQ(found.Item(2).Start(), 2);
    // The answer is live: recolouring a found run recolours the text.
    found.Item(2).Fill().UniformColor().CMYKAssign(100, 0, 0, 0);
    EXPECT_TRUE(story.FindRanges(u"@fill.color"_s + kRed).items().isEmpty());
}

TEST_F(TextRuns, ABadQueryFailsWithItsPositionEvenOnAnEmptyRange) {
    for (const TextRange& r : {story, story.Range(0, 0)}) {
        try {
            r.FindRanges(u"@fill.colour = 1"_s);
            ADD_FAILURE() << "no error";
        } catch (const HostError& e) {
            EXPECT_EQ(e.position(), 6);
        }
    }
    EXPECT_EQ(story.Range(0, 0).FindRanges(u"@fill.type='none'"_s).Count(), 0);
}

} // namespace
} // namespace qv::draw::test
