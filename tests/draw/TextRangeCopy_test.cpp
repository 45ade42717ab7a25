// A formatted copy of a text range put at the end of another story, without the
// clipboard.
#include "DrawTestSupport.h"

#include "automation/draw/Table.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

class TextRangeCopy : public DrawTest {};

TEST_F(TextRangeCopy, RunsKeepTheirFormatsAfterTheTarget) {
    QGuiApplication::clipboard()->setText(u"kept"_s);
    Shape source = layer.CreateArtisticText(0, 0, u"abcd"_s, 0, 0, u"DejaVu Sans"_s, 12);
    source.Text().Story().Range(1, 3).SetBold(true);
    source.Text().Story().Range(3, 4).SetItalic(true);
    Color red;
    red.RGBAssign(255, 0, 0);
    source.Text().Story().Range(0, 1).Fill().ApplyUniformFill(red);
    source.Text().Story().SetAlignment(2);

    Shape target = layer.CreateArtisticText(0, 50, u"xy"_s, 0, 0, u"DejaVu Serif"_s, 8);
    target.Text().Story().SetAlignment(3);
    // The command group makes the insert a single undo step, so the one Undo at the end removes
    // all four copied characters.
    doc.BeginCommandGroup(u"copy"_s);
    TextRange story = target.Text().Story();
    story.InsertRangeAfter(source.Text().Story().Range(0, 4));
    doc.EndCommandGroup();

    const TextRange s = target.Text().Story();
    // After "xy" the copied runs shift by 2: "a" moves to 2..3, "bc" to 3..5 and "d" to 5..6. Each
    // keeps the source's font, size, fill and style, while alignment stays the target's 3 and is
    // not the source's 2.
    EXPECT_EQ(s.Text(), u"xyabcd"_s);
    EXPECT_EQ(s.Range(0, 2).Font(), u"DejaVu Serif"_s);
    EXPECT_EQ(s.Range(2, 3).Font(), u"DejaVu Sans"_s);
    EXPECT_EQ(s.Range(2, 3).Size(), 12);
    EXPECT_EQ(s.Range(2, 3).Fill().UniformColor().RGBRed(), 255);
    EXPECT_FALSE(s.Range(2, 3).Bold());
    EXPECT_TRUE(s.Range(3, 5).Bold());
    EXPECT_TRUE(s.Range(5, 6).Italic());
    EXPECT_FALSE(s.Range(5, 6).Bold());
    EXPECT_EQ(s.Alignment(), 3) << "the story keeps its own alignment";
    EXPECT_EQ(source.Text().Story().Text(), u"abcd"_s) << "the source is left as it was";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"kept"_s);

    // One undo step takes the copy back.
    doc.Undo();
    EXPECT_EQ(target.Text().Story().Text(), u"xy"_s);
}

TEST_F(TextRangeCopy, IntoATableCellAndFromTheSameText) {
    // The table is a one-by-one table. The source uses only the three-argument CreateArtisticText,
    // and only its second ideograph is underlined.
    Shape tb = layer.CreateCustomShape(u"Table"_s, 0, 20, 20, 0, 1, 1);
    Shape source = layer.CreateArtisticText(0, 40, u"甲乙"_s);
    source.Text().Story().Range(1, 2).SetUnderline(1);
    TextRange cell = tb.Custom().Cell(1, 1).TextShape().Text().Story();
    cell.InsertRangeAfter(source.Text().Story());
    EXPECT_EQ(cell.Text(), u"甲乙"_s);
    EXPECT_EQ(cell.Range(1, 2).Underline(), 1);
    EXPECT_EQ(cell.Range(0, 1).Underline(), 0);

    // A range copied after itself doubles the text, each half with its formats.
    TextRange whole = source.Text().Story();
    // The inserted range is the story as it was before the insert, so the text doubles once to
    // four characters. The underline repeats at 1 and 3.
    whole.InsertRangeAfter(source.Text().Story());
    EXPECT_EQ(source.Text().Story().Text(), u"甲乙甲乙"_s);
    EXPECT_EQ(source.Text().Story().Range(3, 4).Underline(), 1);
    EXPECT_EQ(source.Text().Story().Range(2, 3).Underline(), 0);
}

} // namespace
} // namespace qv::draw::test
