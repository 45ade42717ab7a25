// Reading drawing texts in reading order: the plain text and the table lines of the same
// fixtures, by rows and by columns.
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "support/DrawDocumentFixture.h"
#include "text/C_StringWork_Shapes.h"

#include <gtest/gtest.h>
#include <vector>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

// A paragraph text by its frame: its box is the frame, so bands are exact.
struct Box {
    // One paragraph text placed by its frame; top is given before bottom and is the larger y in
    // every case, and the row with the larger y is read first.
    QString text;
    double left, top, right, bottom;
};

struct ReadCase {
    const char* name;
    std::vector<Box> texts;
    // 1 reads by rows and 0 by columns; -1, in the case of three and one, reads by rows too.
    qint32 horizontal;
    QString plain;
    QStringList lines;
    // maxCol and maxRow are the highest zero-based column and row, so three texts in a row give
    // maxCol 2.
    qint32 maxCol, maxRow;
};

class ReadingOrder : public test::DrawDocumentFixture {
protected:
    draw::ShapeRange place(const std::vector<Box>& boxes) {
        draw::ShapeRange r;
        for (const Box& b : boxes)
            r.Add(layer.CreateParagraphText(b.left, b.top, b.right, b.bottom, b.text, 0, 0, u"DejaVu Sans"_s, 10));
        return r;
    }
};

// Four texts in a 2 by 2 grid: A and B in the upper row, C under A and D under B.
const std::vector<Box> kFour = {{u"A"_s, 10, 100, 30, 90},
                                {u"B"_s, 40, 100, 60, 90},
                                {u"C"_s, 10, 80, 30, 70},
                                {u"D"_s, 40, 80, 60, 70}};

TEST_F(ReadingOrder, PlainTextAndTableLines) {
    // Texts whose extents only touch at y 90 fall in two rows, while 90–100 and 85–95 overlap and
    // share one; the two paragraphs of one text are joined by a line break in the plain text but
    // by a space in the table line; an empty story is left out of both, yet still takes column 0,
    // hence maxCol 2.
    const std::vector<ReadCase> cases = {
        {"rows", kFour, 1, u"A\tB\r\nC\tD"_s, {u"A\tB"_s, u"C\tD"_s}, 1, 1},
        {"columns", kFour, 0, u"A\tC\r\nB\tD"_s, {u"A\tC"_s, u"B\tD"_s}, 1, 1},
        {"rows of three and one",
         {{u"a"_s, 10, 100, 20, 90}, {u"b"_s, 30, 100, 40, 90}, {u"c"_s, 50, 100, 60, 90}, {u"d"_s, 10, 80, 20, 70}},
         -1,
         u"a\tb\tc\r\nd"_s,
         {u"a\tb\tc"_s, u"d"_s},
         2,
         1},
        {"a text of two paragraphs", {{u"x\ry"_s, 10, 100, 40, 80}}, 1, u"x\r\ny"_s, {u"x y"_s}, 0, 0},
        {"extents that only touch", {{u"up"_s, 10, 100, 30, 90}, {u"down"_s, 40, 90, 60, 80}}, 1,
         u"up\r\ndown"_s, {u"up"_s, u"down"_s}, 0, 1},
        {"overlapping extents share a row", {{u"up"_s, 10, 100, 30, 90}, {u"low"_s, 40, 95, 60, 85}}, 1,
         u"up\tlow"_s, {u"up\tlow"_s}, 1, 0},
        {"an empty story first in its band",
         {{QString(), 10, 100, 20, 90}, {u"b"_s, 30, 100, 40, 90}, {u"c"_s, 50, 100, 60, 90}},
         1,
         u"b\tc"_s,
         {u"b\tc"_s},
         2,
         0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        draw::ShapeRange texts = place(c.texts);
        // Reading the plain text empties the range it is given, so each reading works on its own
        // clone.
        draw::ShapeRange forText = texts.Clone();
        EXPECT_EQ(GetTextFromCDRShapes(forText, c.horizontal), c.plain);
        EXPECT_EQ(forText.Count(), 0) << "the range is emptied while reading";

        draw::ShapeRange forTable = texts.Clone();
        // The stale lines and the 7s must be replaced, not added to.
        QStringList lines{u"stale"_s, u"stale"_s, u"stale"_s};
        qint32 maxCol = 7, maxRow = 7;
        EXPECT_TRUE(GetTableFromCDRShapes(forTable, c.horizontal, lines, maxCol, maxRow));
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(maxCol, c.maxCol);
        EXPECT_EQ(maxRow, c.maxRow);
        // The case's texts are deleted so that the layer holds only the next case's texts.
        texts.Delete();
    }
}

TEST_F(ReadingOrder, TextsInsideGroupsCountAndOtherShapesDoNot) {
    draw::ShapeRange texts = place(kFour);
    const draw::Shape frame = rect(u"frame"_s, 0, 60, 70, 110);
    draw::ShapeRange grouped;
    grouped.Add(texts.Item(1));
    grouped.Add(texts.Item(2));
    draw::ShapeRange all;
    all.Add(grouped.Group());
    all.Add(texts.Item(3));
    all.Add(texts.Item(4));
    all.Add(frame);
    // The group of A and B is read through, giving the same text as four loose texts, while the
    // rectangle adds nothing and stays on the page.
    EXPECT_EQ(GetTextFromCDRShapes(all, 1), u"A\tB\r\nC\tD"_s);
    EXPECT_TRUE(frame.IsAlive());
}

TEST_F(ReadingOrder, NoTextsReadNothing) {
    draw::ShapeRange shapes;
    shapes.Add(rect(u"r"_s, 0, 0, 10, 10));
    EXPECT_EQ(GetTextFromCDRShapes(shapes, 1), QString());

    draw::ShapeRange again;
    again.Add(rect(u"s"_s, 0, 0, 10, 10));
    QStringList lines{u"kept"_s};
    qint32 maxCol = 5, maxRow = 5;
    // Without texts the table call returns false, leaves the lines as they were and sets both
    // maxima to -1.
    EXPECT_FALSE(GetTableFromCDRShapes(again, 0, lines, maxCol, maxRow));
    EXPECT_EQ(lines, QStringList{u"kept"_s});
    EXPECT_EQ(maxCol, -1);
    EXPECT_EQ(maxRow, -1);

    draw::ShapeRange empty;
    EXPECT_FALSE(GetTableFromCDRShapes(empty, 1, lines, maxCol, maxRow));
    EXPECT_EQ(GetTextFromCDRShapes(empty, 1), QString());
}

} // namespace
