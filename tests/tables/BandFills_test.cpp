// Banded fills: standard tables row by row (or column by column) and tables drawn as
// loose rectangles or lines.
#include "tables/BandFills.h"

#include "automation/draw/Color.h"
#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Table.h"
#include "support/DrawDocumentFixture.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString A = u"CMYK:20,0,0,0"_s;
const QString B = u"CMYK:5,0,0,0"_s;
const QString C = u"CMYK:0,0,8,0"_s;

// "-" for no fill, else a letter for the three colours above, "W" for white, "?" otherwise.
QString letterOf(const draw::Fill& f) {
    if (f.Type() == 0)
        return u"-"_s;
    const draw::Color c = f.UniformColor();
    if (!c.IsCMYK())
        return u"?"_s;
    const int cy = c.CMYKCyan(), m = c.CMYKMagenta(), y = c.CMYKYellow(), k = c.CMYKBlack();
    if (m != 0 || k != 0)
        return u"?"_s;
    if (cy == 20 && y == 0)
        return u"A"_s;
    if (cy == 5 && y == 0)
        return u"B"_s;
    if (cy == 0 && y == 8)
        return u"C"_s;
    if (cy == 0 && y == 0)
        return u"W"_s;
    return u"?"_s;
}

TEST(BandColourText, HeadThenBodyInTurnEmptyAsWhite) {
    const BandColours colours{{A, u""_s}, {B, C}};
    QStringList got;
    for (int k = 0; k < 6; ++k)
        got << BandColourText(colours, k);
    EXPECT_EQ(got, (QStringList{A, u"CMYK:0,0,0,0"_s, B, C, B, C}));
    EXPECT_TRUE(BandColourText({{A}, {}}, 1).isEmpty()) << "no body colours: the rest get nothing";
    EXPECT_EQ(BandColourText({{A, B, C}, {B}}, 1), B) << "more head colours than bands";
}

class BandFills : public DrawDocumentFixture {
protected:
    // A table of Cols × Rows cells of 10 × 5 mm, top-left at (0, 5·Rows).
    draw::Shape table(int cols, int rows) {
        return layer.CreateCustomShape(u"Table"_s, 0, 5.0 * rows, 10.0 * cols, 0, cols, rows);
    }
    static QString rowLetters(const draw::Table& t, int col = 1) {
        QString s;
        for (int r = 1; r <= t.RowCount(); ++r)
            s += letterOf(t.Cell(col, r).Fill());
        return s;
    }
    static QString columnLetters(const draw::Table& t) {
        QString s;
        for (int c = 1; c <= t.ColumnCount(); ++c)
            s += letterOf(t.Cell(c, 1).Fill());
        return s;
    }
    static void clearFills(const draw::Table& t) {
        t.CellRange(1, 1, t.ColumnCount(), t.RowCount()).ApplyNoFill();
    }
};

TEST_F(BandFills, StandardTableByRowsSelectedRowsAndColumns) {
    const draw::Shape shape = table(2, 7);
    draw::Table t = shape.Custom();
    clearFills(t);
    AlternatingStandardTable(shape, true, {{A}, {B, C}});
    EXPECT_EQ(rowLetters(t), u"ABCBCBC"_s);
    EXPECT_EQ(rowLetters(t, 2), u"ABCBCBC"_s) << "every cell of a row";

    clearFills(t);
    t.SetSelection(t.CellRange(1, 3, 1, 5));
    AlternatingStandardTable(shape, true, {{A}, {B, C}});
    EXPECT_EQ(rowLetters(t), u"--ABC--"_s);
    EXPECT_EQ(rowLetters(t, 2), u"--ABC--"_s) << "whole rows, not only the selected cells";

    clearFills(t);
    t.SetSelection({});
    AlternatingStandardTable(shape, true, {{A}, {}});
    EXPECT_EQ(rowLetters(t), u"A------"_s) << "no body colours: the other rows keep their fills";

    clearFills(t);
    AlternatingStandardTable(shape, true, {{u""_s}, {C}});
    EXPECT_EQ(rowLetters(t), u"WCCCCCC"_s) << "an empty entry is white";

    const draw::Shape wide = table(5, 1);
    const draw::Table w = wide.Custom();
    clearFills(w);
    AlternatingStandardTable(wide, true, {{A, B}, {C}});
    EXPECT_EQ(rowLetters(w), u"A"_s) << "two head colours on one row";
    clearFills(w);
    AlternatingStandardTable(wide, false, {{A}, {B, C}});
    EXPECT_EQ(columnLetters(w), u"ABCBC"_s);
}

TEST_F(BandFills, NamedFillIsCopiedNotShared) {
    const draw::Shape shape = table(1, 3);
    const draw::Table t = shape.Custom();
    AlternatingStandardTable(shape, true, {{A}, {B}});
    draw::Color other;
    other.CMYKAssign(0, 0, 8, 0);
    doc.CreateFill(u"CellFill"_s).ApplyUniformFill(other);
    EXPECT_EQ(rowLetters(t), u"ABB"_s);
}

TEST_F(BandFills, RectangleTableRowsAndColumns) {
    // Four rows of three rectangles on a 10 × 5 mm pitch, of uneven heights within a row.
    draw::ShapeRange all;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            all.Add(rect(QString::number(r) + QString::number(c), 10 * c, 15 - 5 * r + 0.1 * c, 10 * c + 10,
                         20 - 5 * r - 0.1 * c));
    AlternatinRectOrLineTable(all, true, 1, {{A}, {B, C}});
    QString rows;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c)
            rows += letterOf(all.Item(r * 3 + c + 1).Fill());
        rows += u' ';
    }
    EXPECT_EQ(rows, u"AAA BBB CCC BBB "_s);
    EXPECT_EQ(pageShapes().Count(), 12) << "a rectangle table gets no band rectangles";

    all.ApplyNoFill();
    AlternatinRectOrLineTable(all, false, 1, {{A, B, C, A, B}, {}});
    QString cols;
    for (int c = 0; c < 3; ++c)
        cols += letterOf(all.Item(c + 1).Fill());
    EXPECT_EQ(cols, u"ABC"_s) << "more head colours than bands";
}

TEST_F(BandFills, LineTableGetsBandRectanglesBehind) {
    struct Case {
        const char* name;
        double thickness; // 0: real lines; otherwise thin rectangles
        double limit;
    };
    const Case cases[] = {{"lines, limit 1", 0, 1}, {"thin rectangles", 0.5, 1}, {"flat lines, limit 0", 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (draw::Shape s : pageShapes().items())
            s.Delete();
        draw::ShapeRange table;
        for (int i = 0; i < 4; ++i) {
            const double y = 30 - 10 * i;
            table.Add(k.thickness == 0 ? line(u"h"_s + QString::number(i), 0, y, 50, y)
                                       : rect(u"h"_s + QString::number(i), 0, y - k.thickness / 2, 50,
                                              y + k.thickness / 2));
        }
        table.Add(line(u"v"_s, 0, 0, 0, 30));
        AlternatinRectOrLineTable(table, true, k.limit, {{A}, {B}});
        const draw::ShapeRange shapes = pageShapes();
        ASSERT_EQ(shapes.Count(), 6) << "the five lines and one group";
        const draw::Shape group = shapes.Item(6);
        EXPECT_EQ(group.Type(), 7) << "the bands grouped at the back";
        const draw::ShapeRange bands = group.Shapes().All();
        ASSERT_EQ(bands.Count(), 3);
        QString letters;
        for (const draw::Shape& b : bands.items()) {
            letters += letterOf(b.Fill());
            EXPECT_EQ(b.Outline().Type(), 0);
        }
        EXPECT_EQ(letters.size(), 3);
        EXPECT_TRUE(letters.contains(u'A'));
        EXPECT_EQ(letters.count(u'B'), 2);
        for (const draw::Shape& s : table.items())
            EXPECT_EQ(s.Fill().Type(), 0) << "the table's own shapes are not filled";
        EXPECT_NEAR(group.TopY(), 30 - k.thickness / 2, 1e-6);
        EXPECT_NEAR(group.BottomY(), 0, 1e-6);
        EXPECT_EQ(doc.SelectionRange().Count(), 1);
    }
}

TEST_F(BandFills, NothingToBand) {
    draw::ShapeRange none;
    AlternatinRectOrLineTable(none, true, 1, {{A}, {B}});
    draw::Shape t = layer.CreateArtisticText(0, 0, u"文字"_s);
    AlternatinRectOrLineTable(draw::ShapeRange({t}), true, 1, {{A}, {B}});
    EXPECT_EQ(pageShapes().Count(), 1);
}

} // namespace
