// Texts combined into one text and broken apart into text pieces; curves broken apart
// into their sub-paths.
#include "DrawTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

class TextStructure : public DrawTest {
protected:
    Shape artistic(const QString& text, double x, double y, double size = 12) {
        return layer.CreateArtisticText(x, y, text, 0, 0, u"DejaVu Sans"_s, size);
    }
};

// The second shape is selected before the first, and the combined result is expected to be that
// second shape, keeping its id, its place and its selection.
TEST_F(TextStructure, TextsOnlyCombineIntoTheSecondText) {
    Shape first = artistic(u"one"_s, 10, 50);
    first.Text().Story().SetBold(true);
    Shape second = artistic(u"two|"_s, 10, 80);
    Shape third = artistic(u"three"_s, 10, 20);
    const qint32 id = second.StaticID();
    const double left = second.LeftX(), top = second.TopY();
    second.AddToSelection();
    first.AddToSelection();

    // The combined story is the second text, then the first, then the third, in that order: "two|"
    // + "one" + "three" makes "two|onethree". So the first's bold run moves to characters 4 to 7,
    // and the runs on either side stay plain.
    const Shape combined = ShapeRange(QList<Shape>{first, second, third}).Combine();
    ASSERT_EQ(combined, second);
    EXPECT_EQ(combined.Type(), 6);
    EXPECT_EQ(combined.StaticID(), id);
    EXPECT_EQ(combined.Text().Story().Text(), u"two|onethree"_s);
    EXPECT_FALSE(combined.Text().Story().Range(0, 4).Bold());
    EXPECT_TRUE(combined.Text().Story().Range(4, 7).Bold()) << "the first's runs keep their format";
    EXPECT_FALSE(combined.Text().Story().Range(7, 12).Bold());
    EXPECT_NEAR(combined.LeftX(), left, 1e-6);
    EXPECT_NEAR(combined.TopY(), top, 1e-6);
    // The other two texts are removed rather than kept empty, so the layer holds only the combined
    // text.
    EXPECT_FALSE(first.IsAlive());
    EXPECT_FALSE(third.IsAlive());
    EXPECT_EQ(layer.Shapes().Count(), 1);
    EXPECT_TRUE(combined.Selected());

    // A single undo step takes back the whole combination, which restores both the removed shapes
    // and the second text's own characters.
    doc.Undo();
    EXPECT_EQ(layer.Shapes().Count(), 3);
    EXPECT_EQ(second.Text().Story().Text(), u"two|"_s);
    EXPECT_EQ(first.Text().Story().Text(), u"one"_s);
}

// Once a rectangle is among the shapes, the text is not merged as a text. The result has Type 3,
// the value the curve checks below also expect, and nothing is left beside it.
TEST_F(TextStructure, ATextAmongOtherShapesStillCombinesAsCurves) {
    Shape text = artistic(u"ab"_s, 10, 50, 24);
    Shape box = layer.CreateRectangle(10, 40, 20, 30);
    const Shape combined = ShapeRange(QList<Shape>{box, text}).Combine();
    EXPECT_EQ(combined.Type(), 3);
    EXPECT_EQ(layer.Shapes().Count(), 1);
}

// The text holds three breaks: CR LF, a lone CR and a vertical tab (U+000B), which makes four
// lines. If CR LF were counted as two breaks, the count would be 5.
TEST_F(TextStructure, LineCountTakesCrLfAsOneBreak) {
    Shape text = artistic(u"a\r\nb\rc\u000Bd"_s, 10, 50);
    EXPECT_EQ(text.Text().Story().LinesCount(), 4);
}


// Each BreakApartEx goes down one level only, from lines to words to characters, and ShapeRange
// items are numbered from 1. The bold range 4 to 6 is "cd", which checks that formats follow a
// piece across both splits.
TEST_F(TextStructure, ATextFallsApartIntoLinesThenWordsThenCharacters) {
    Shape text = artistic(u"ab  cd\ref"_s, 10, 50, 24);
    text.Text().Story().Range(4, 6).SetBold(true);
    const Rect box = text.BoundingBox();

    const ShapeRange lines = text.BreakApartEx();
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_FALSE(text.IsAlive());
    EXPECT_EQ(lines.Item(1).Text().Story().Text(), u"ab  cd"_s);
    EXPECT_EQ(lines.Item(2).Text().Story().Text(), u"ef"_s);
    EXPECT_NEAR(lines.Item(1).LeftX(), box.Left(), 0.01);
    EXPECT_NEAR(lines.Item(1).TopY(), box.Top(), 0.01);
    EXPECT_NEAR(lines.Item(2).BottomY(), box.Bottom(), 0.01);
    EXPECT_EQ(layer.Shapes().Count(), 2);

    // The first line's right edge is saved so the second word can be checked against it. Its left
    // edge is expected to sit more than 1 past the first word, so the two blanks still take up
    // room without becoming a piece.
    const double right = lines.Item(1).RightX();
    const ShapeRange words = lines.Item(1).BreakApartEx();
    ASSERT_EQ(words.Count(), 2);
    EXPECT_EQ(words.Item(1).Text().Story().Text(), u"ab"_s);
    EXPECT_EQ(words.Item(2).Text().Story().Text(), u"cd"_s);
    EXPECT_TRUE(words.Item(2).Text().Story().Bold()) << "a piece keeps its runs' formats";
    EXPECT_FALSE(words.Item(1).Text().Story().Bold());
    EXPECT_NEAR(words.Item(2).RightX(), right, 0.01);
    EXPECT_GT(words.Item(2).LeftX(), words.Item(1).RightX() + 1) << "the blanks' room stays between them";

    const ShapeRange chars = words.Item(1).BreakApartEx();
    ASSERT_EQ(chars.Count(), 2);
    EXPECT_EQ(chars.Item(1).Text().Story().Text(), u"a"_s);
    const Shape a = chars.Item(1);
    // A one-character text returns itself as its only piece, and no new shape is made.
    const ShapeRange same = a.BreakApartEx();
    ASSERT_EQ(same.Count(), 1);
    EXPECT_EQ(same.Item(1), a) << "one character does not fall apart";

    // Three undo steps take back the characters, words and lines splits, leaving the single
    // original text.
    doc.Undo(3);
    EXPECT_EQ(layer.Shapes().Count(), 1);
    EXPECT_EQ(layer.Shapes().Item(1).Text().Story().Text(), u"ab  cd\ref"_s);
}

TEST_F(TextStructure, RightAlignedWordsStayWhereTheyWere) {
    Shape text = layer.CreateArtisticText(80, 50, u"left right"_s, 0, 0, u"DejaVu Sans"_s, 20, -2, -2, 0, 2);
    const Rect box = text.BoundingBox();
    const ShapeRange words = text.BreakApartEx();
    ASSERT_EQ(words.Count(), 2);
    EXPECT_NEAR(words.Item(1).LeftX(), box.Left(), 0.01);
    EXPECT_NEAR(words.Item(2).RightX(), box.Right(), 0.01);
    EXPECT_EQ(words.Item(2).Text().Story().Alignment(), 2);
}

// The red fill is applied to the rectangle only, yet both pieces are expected to be red. Each
// piece takes the fill of the combined curve, and the pieces come out ordered left to right, from
// 0..10 and then 20..30.
TEST_F(TextStructure, ACurveFallsApartIntoItsSubPaths) {
    Shape a = layer.CreateRectangle(0, 10, 10, 0);
    Shape b = layer.CreateEllipse(20, 10, 30, 0);
    a.Fill().ApplyUniformFill(app.CreateRGBColor(255, 0, 0));
    const Shape curve = ShapeRange(QList<Shape>{a, b}).Combine();
    const ShapeRange pieces = curve.BreakApartEx();
    ASSERT_EQ(pieces.Count(), 2);
    for (const Shape& p : pieces.items()) {
        EXPECT_EQ(p.Type(), 3);
        EXPECT_EQ(p.Curve().SubPathCount(), 1);
        EXPECT_EQ(p.Fill().UniformColor().RGBRed(), 255) << "the combined curve's fill is kept";
    }
    EXPECT_NEAR(pieces.Item(1).RightX(), 10, 1e-6);
    EXPECT_NEAR(pieces.Item(2).LeftX(), 20, 1e-6);
    // A curve with a single sub-path returns itself. The undo that follows is expected to take
    // back the two-piece break, so this call must leave no undo step of its own.
    const ShapeRange alone = pieces.Item(1).BreakApartEx();
    EXPECT_EQ(alone.Item(1), pieces.Item(1));
    doc.Undo();
    EXPECT_TRUE(curve.IsAlive());
    EXPECT_EQ(layer.Shapes().Count(), 1);
}

// The same words are put in three frames. The wide frame holds them on one line. The narrow frame
// wraps them onto three or more lines that still fit. The third frame has the narrow width but is
// lower, so the same wrapping overflows.
TEST_F(TextStructure, ParagraphTextsWrapInTheirFrames) {
    const QString words = u"alpha beta gamma delta epsilon zeta eta theta"_s;
    Shape wide = layer.CreateParagraphText(10, 100, 400, 60, words, 0, 0, u"DejaVu Sans"_s, 12);
    EXPECT_EQ(wide.Text().Story().LinesCount(), 1);
    Shape narrow = layer.CreateParagraphText(10, 100, 40, 60, words, 0, 0, u"DejaVu Sans"_s, 12);
    const int lines = narrow.Text().Story().LinesCount();
    EXPECT_GE(lines, 3);
    EXPECT_FALSE(narrow.Text().Overflow());
    Shape low = layer.CreateParagraphText(10, 100, 40, 95, words, 0, 0, u"DejaVu Sans"_s, 12);
    EXPECT_TRUE(low.Text().Overflow()) << "the wrapped lines are taller than the frame";
    EXPECT_FALSE(wide.Text().Overflow());

    // A CJK line wraps between characters.
    Shape cjk = layer.CreateParagraphText(10, 50, 30, 10, u"一二三四五六七八九十"_s, 0, 0, u"Noto Sans CJK SC"_s, 12);
    // The CJK text has no blanks, so it can reach two lines only by breaking between ideographs.
    EXPECT_GE(cjk.Text().Story().LinesCount(), 2);

    // Converted to artistic text, the wrapped lines end in paragraph breaks and the text
    // keeps its place.
    const Rect frame = narrow.BoundingBox();
    // Converting keeps every wrapped line. It puts a CR between each pair of lines, which gives
    // lines - 1 breaks, and the text stays within half a unit of its frame's left and top.
    narrow.Text().ConvertToArtistic();
    EXPECT_EQ(narrow.Text().Story().LinesCount(), lines);
    EXPECT_EQ(narrow.Text().Story().Text().count(u'\r'), lines - 1);
    EXPECT_NEAR(narrow.LeftX(), frame.Left(), 0.5);
    EXPECT_LE(narrow.RightX(), frame.Right() + 0.01);
    EXPECT_NEAR(narrow.TopY(), frame.Top(), 0.5);

    // A paragraph text breaks apart into its wrapped lines.
    const ShapeRange pieces = low.BreakApartEx();
    // The low frame has the narrow frame's width and words, so it wraps into the same number of
    // lines. Each of those lines becomes an artistic text of Type 6.
    EXPECT_EQ(pieces.Count(), lines);
    EXPECT_EQ(pieces.Item(1).Type(), 6);
    EXPECT_TRUE(pieces.Item(1).Text().IsArtistic());
}

TEST_F(TextStructure, ATableFallsApartIntoCellRectanglesBorderLinesAndTexts) {
    // 3 columns x 2 rows, 30 x 20 mm; the top row's first two cells merged.
    Shape tb = layer.CreateCustomShape(u"Table"_s, 0, 20, 30, 0, 3, 2);
    Table table = tb.Custom();
    table.CellRange(1, 1, 2, 1).Merge();
    table.Cell(3, 2).TextShape().Text().Story().SetText(u"x"_s);
    Color yellowInk;
    yellowInk.CMYKAssign(0, 0, 100, 0);
    table.Cell(3, 2).Fill().ApplyUniformFill(yellowInk);

    const ShapeRange parts = tb.BreakApartEx();
    EXPECT_FALSE(tb.IsAlive());
    // Closed curves are the cell rectangles, open curves are the border segments, and paragraph
    // texts are the cells' texts.
    const ShapeRange rects = parts.FindShapes({.Query = u"@type='curve' and @com.curve.closed= true"_s});
    const ShapeRange lines = parts.FindShapes({.Query = u"@type='curve' and @com.curve.closed= false"_s});
    const ShapeRange texts = parts.FindShapes({.Query = u"@type='text:paragraph'"_s});
    EXPECT_EQ(rects.Count(), 5) << "one rectangle per visible cell";
    // Each border segment once: horizontals 2 + 3 + 3, verticals 3 (merged row) + 4.
    EXPECT_EQ(lines.Count(), 15);
    EXPECT_EQ(texts.Count(), 1) << "only the cell text that holds something";
    EXPECT_EQ(parts.Count(), 21);
    EXPECT_EQ(layer.Shapes().Count(), 21);
    // The merged cell's rectangle spans two columns; the filled cell keeps its fill.
    int wide = 0, yellow = 0;
    for (const Shape& r : rects.items()) {
        if (std::abs(r.SizeWidth() - 20) < 1e-9) {
            ++wide;
            EXPECT_NEAR(r.TopY(), 20, 1e-9);
            EXPECT_NEAR(r.BottomY(), 10, 1e-9);
        }
        // Cell (3, 2) is expected at left 20 and bottom 0. This places column 3 at the right and
        // row 2 at the bottom, since the table spans y 0 to 20.
        if (r.Fill().Type() == 1 && r.Fill().UniformColor().CMYKYellow() == 100) {
            ++yellow;
            EXPECT_NEAR(r.LeftX(), 20, 1e-9);
            EXPECT_NEAR(r.BottomY(), 0, 1e-9);
        }
    }
    EXPECT_EQ(wide, 1);
    EXPECT_EQ(yellow, 1);
    EXPECT_EQ(texts.Item(1).Text().Story().Text(), u"x"_s);
    for (const Shape& l : lines.items())
        EXPECT_GT(l.Outline().Width(), 0);

    // One undo brings back the table as a single shape.
    doc.Undo();
    EXPECT_TRUE(tb.IsAlive());
    EXPECT_EQ(layer.Shapes().Count(), 1);
}

} // namespace
} // namespace qv::draw::test
