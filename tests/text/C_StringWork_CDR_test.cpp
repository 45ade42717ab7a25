// The named text operations over the selected texts of a document on the drawing host:
// texts in groups, the edited selection, the story-wide operations, one undo step, and a
// host failure half-way.
#include "automation/draw/Document.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "support/DrawDocumentFixture.h"
#include "text/C_StringWork_CDR.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

// Texts are made at x 20 in DejaVu Sans 12, so results do not depend on the default font.
class TextOpsInDrawing : public test::DrawDocumentFixture {
protected:
    draw::Shape artistic(const QString& text, double y = 100) {
        return layer.CreateArtisticText(20, y, text, 0, 0, u"DejaVu Sans"_s, 12);
    }
    static QString story(const draw::Shape& s) { return s.Text().Story().Text(); }
    // Runs `op` on a fresh selection of one text and answers its story.
    QString runOn(const QString& text, const QString& op, StringWorkParams p = {}) {
        const draw::Shape s = artistic(text);
        s.CreateSelection();
        // Every op reports completion, an unknown name included.
        EXPECT_TRUE(DoTextOpInCDR(op, p));
        const QString out = story(s);
        // Deleting the text keeps the next case's selection to its own text.
        s.Delete();
        return out;
    }
    StringWorkParams params;
};

TEST_F(TextOpsInDrawing, StoryOperationsTable) {
    struct Case {
        QString text, op, expected;
        std::function<void(StringWorkParams&)> set;
    };
    // Expression accepts x in either case. The first GapFlags character adds a space before each
    // number and the second after, so "a12b3" with "10" gives "a 12b 3". Space cleanup keeps a
    // leading space as one and turns ideographic runs into one ASCII space. Runs of CR collapse to
    // one. Replace ignores case. 计算 writes or rewrites the result after "=". An unknown op leaves
    // the text.
    const Case cases[] = {
        {u"12 and 3"_s, u"数字自变"_s, u"144 and 9"_s, [](StringWorkParams& p) { p.Expression = u"X*X"_s; }},
        {u"12"_s, u"数字自变"_s, u"24"_s, [](StringWorkParams& p) { p.Expression = u"x*2"_s; }},
        {u"12"_s, u"数字自变"_s, u"13"_s, [](StringWorkParams& p) { p.Expression = u"x+1"_s; }},
        {u"a12b3"_s, u"数字空隔"_s, u"a 12b 3"_s, [](StringWorkParams& p) { p.GapFlags = u"10"_s; }},
        {u"a12b"_s, u"数字空隔"_s, u"a12 b"_s, [](StringWorkParams& p) { p.GapFlags = u"01"_s; }},
        {u"a12b"_s, u"数字空隔"_s, u"a 12 b"_s, [](StringWorkParams& p) { p.GapFlags = u"11"_s; }},
        {u"共25个"_s, u"阿数->中数"_s, u"共二十五个"_s, [](StringWorkParams& p) { p.SimpleDigits = true; }},
        {u"共二十五个"_s, u"中数->阿数"_s, u"共25个"_s, [](StringWorkParams&) {}},
        {u" a   b\u3000\u3000c"_s, u"删除头尾及重复空格"_s, u" a b c"_s, [](StringWorkParams&) {}},
        {u"a,b。c"_s, u"标点符号->空格"_s, u"a b c"_s, [](StringWorkParams& p) { p.PunctChars = u",。"_s; }},
        {u"a\r\r\r b\r\rc"_s, u"删除空行"_s, u"a\r b\rc"_s, [](StringWorkParams&) {}},
        {u"abc ABC aBc"_s, u"自定义替换"_s, u"x x x"_s, [](StringWorkParams& p) { p.FindText = u"abc"_s; p.ReplaceText = u"x"_s; }},
        {u"1+2\r3*4"_s, u"计算"_s, u"1+2=3\r3*4=12"_s, [](StringWorkParams&) {}},
        {u"1+2=9\r3*4=1"_s, u"计算"_s, u"1+2=3\r3*4=12"_s, [](StringWorkParams&) {}},
        {u"abc"_s, u"不存在"_s, u"abc"_s, [](StringWorkParams&) {}},
    };
    for (const Case& c : cases) {
        StringWorkParams p;
        c.set(p);
        EXPECT_EQ(runOn(c.text, c.op, p), c.expected) << c.op.toStdString() << " on " << c.text.toStdString();
    }
}

TEST_F(TextOpsInDrawing, ReplaceReachesEveryKindOfLineBreak) {
    // A CR in the find text matches a CR, a vertical tab or an LF in the story, with case ignored.
    params.FindText = u"a\rb"_s;
    params.ReplaceText = u"-"_s;
    EXPECT_EQ(runOn(u"a\rb|a\u000Bb"_s, u"自定义替换"_s, params), u"-|-"_s);
    // "A\nB" matches "a\rb" through both the LF rule and case-folding.
    EXPECT_EQ(runOn(u"A\nB|x"_s, u"自定义替换"_s, params), u"-|x"_s);
}

TEST_F(TextOpsInDrawing, TextsInsideGroupsAreWorkedInOneUndoStep) {
    const draw::Shape a = artistic(u"1"_s, 100);
    const draw::Shape b = artistic(u"2"_s, 80);
    const draw::Shape box = rect(u"box"_s, 0, 0, 10, 10);
    draw::ShapeRange inner({a, b, box});
    const draw::Shape group = inner.Group();
    const draw::Shape c = artistic(u"3"_s, 60);
    draw::ShapeRange({group, c}).CreateSelection();
    // One undo step covers both texts inside the group and the loose one, and the rectangle is
    // skipped. A single Undo reverts every text.
    const int steps = int(doc.UndoList().size());
    params.GapFlags = u"11"_s;
    EXPECT_TRUE(DoTextOpInCDR(u"数字空隔"_s, params));
    EXPECT_EQ(story(a), u" 1 "_s);
    EXPECT_EQ(story(b), u" 2 "_s);
    EXPECT_EQ(story(c), u" 3 "_s);
    EXPECT_EQ(int(doc.UndoList().size()), steps + 1);
    doc.Undo();
    EXPECT_EQ(story(a), u"1"_s);
    EXPECT_EQ(story(c), u"3"_s);
}

TEST_F(TextOpsInDrawing, EditedSelectionAloneIsConverted) {
    const draw::Shape s = artistic(u"體體\r體體"_s);
    const draw::Shape other = artistic(u"體"_s, 50);
    draw::ShapeRange({s, other}).CreateSelection();
    // Only characters 1 to 3 are converted, both characters around the CR. The other selected
    // shape is left alone while a text is being edited.
    s.Text().SetEditing(true, 1, 3); // 體 CR 體
    EXPECT_TRUE(DoTextOpInCDR(u"繁体转简体"_s, params));
    EXPECT_EQ(story(s), u"體体\r体體"_s);
    EXPECT_EQ(story(other), u"體"_s);
}

TEST_F(TextOpsInDrawing, SimplifiedToTraditionalKeepsEachRunsFormat) {
    const draw::Shape s = artistic(u"简体汉字"_s);
    // Characters 2 to 4 are bold. After conversion each run keeps its format, leaving exactly two
    // ranges.
    s.Text().Story().Range(2, 4).SetBold(true);
    s.CreateSelection();
    EXPECT_TRUE(DoTextOpInCDR(u"简体转繁体"_s, params));
    EXPECT_EQ(story(s), u"簡體漢字"_s);
    const draw::TextRange st = s.Text().Story();
    EXPECT_FALSE(st.Range(0, 2).Bold());
    EXPECT_TRUE(st.Range(2, 4).Bold());
    EXPECT_EQ(st.EnumRanges().Count(), 2);
}

TEST_F(TextOpsInDrawing, SumMakesATextAboveTheFirst) {
    const draw::Shape one = artistic(u"1"_s, 100);
    const draw::Shape two = artistic(u"2"_s, 80);
    const draw::Shape three = artistic(u"3"_s, 60);
    draw::ShapeRange({one, two, three}).CreateSelection();
    const int before = pageShapes().Count();
    // The op does not change the Sum field. It writes the selected numbers as "1+2+3=6" in a new
    // text whose bottom rests on the first text's top.
    params.Sum = 7;
    EXPECT_TRUE(DoTextOpInCDR(u"累加"_s, params));
    EXPECT_EQ(params.Sum, 7);
    const draw::ShapeRange all = pageShapes();
    ASSERT_EQ(all.Count(), before + 1);
    draw::Shape sum;
    for (const draw::Shape& s : all.items())
        if (story(s) == u"1+2+3=6"_s)
            sum = s;
    ASSERT_FALSE(sum.IsNull());
    EXPECT_NEAR(sum.BottomY(), one.TopY(), 0.01);
}

TEST_F(TextOpsInDrawing, NothingWithoutSelectionOrTexts) {
    const draw::Shape s = artistic(u"12"_s);
    // With nothing selected, the op still reports success but changes nothing and opens no undo
    // step.
    doc.ClearSelection();
    const int steps = int(doc.UndoList().size());
    params.GapFlags = u"11"_s;
    EXPECT_TRUE(DoTextOpInCDR(u"数字空隔"_s, params));
    EXPECT_EQ(story(s), u"12"_s);
    EXPECT_EQ(int(doc.UndoList().size()), steps);
}

TEST_F(TextOpsInDrawing, HostFailureStopsTheRunInsideTheUndoStep) {
    const draw::Shape a = artistic(u"1"_s, 100);
    const draw::Shape b = artistic(u"2"_s, 80);
    const draw::Shape c = artistic(u"3"_s, 60);
    draw::ShapeRange({a, b, c}).CreateSelection();
    // The third text disappears under the engine: the host refuses to work on it.
    int seen = 0;
    // The hook runs before each text. Deleting the third makes the host refuse to work on it.
    TextOpInCDRBeforeText = [&](const draw::Shape& s) {
        if (++seen == 3)
            s.Delete();
    };
    params.GapFlags = u"11"_s;
    const bool finished = DoTextOpInCDR(u"数字空隔"_s, params);
    // The hook is a shared static, so it is cleared right after the run.
    TextOpInCDRBeforeText = nullptr;
    EXPECT_FALSE(finished);
    EXPECT_EQ(story(a), u" 1 "_s);
    EXPECT_EQ(story(b), u" 2 "_s);
    // The command group is closed even though the run failed, so one Undo reverts the two texts
    // that were changed.
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    doc.Undo();
    EXPECT_EQ(story(a), u"1"_s);
    EXPECT_EQ(story(b), u"2"_s);
    EXPECT_EQ(story(c), u"3"_s);
}

} // namespace
