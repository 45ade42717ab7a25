// The colour under a click: the click table with scripted clicks, the table cell rules,
// PowerClip editing, cancelled and timed-out clicks, and FindShapesAtPoint's box test.
#include "colour/C_ColorReplacer.h"

#include "automation/draw/internal/Nodes.h"
#include "host/A_CheckAppRun.h"
#include "FixtureColours.h"
#include "support/DrawDocumentFixture.h"

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Color;
using draw::ColorValue;
using draw::Shape;
using draw::ShapeRange;
using test::namesOf;

namespace {

// The page, in millimetres (y up):
//   filled    10..30 × 10..30  red, outline blue 1 mm
//   unfilled  40..60 × 10..30  no fill, outline blue 1 mm
//   pattern   70..90           front yellow, back red
//   fountain 100..120          green to yellow
//   texture  130..150          a texture fill (no single colour)
//   table     10..50 × 50..80  4 columns of 10, 3 rows of 10, no fill of its own;
//             row 1: red, none, blue, blue; row 2: cyan, magenta, cyan, magenta;
//             row 3: yellow, columns 2–3 merged green, red
//   clip     200..240 × 10..50 gray, holding a red square 205..215 × 15..25
class ColorUnderAClick : public test::DrawDocumentFixture {
protected:
    // Each box gets a blue outline 1 mm wide, so a click on a filled shape's edge answers blue.
    // The table and the PowerClip are built after the boxes and sit in the same page range that
    // the picker searches.
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        box(u"filled"_s, 10, 10, 30, 30, &kRed);
        box(u"unfilled"_s, 40, 10, 60, 30, nullptr);
        box(u"pattern"_s, 70, 10, 90, 30, nullptr).Fill().ApplyPatternFill(Color(kYellow), Color(kRed));
        box(u"fountain"_s, 100, 10, 120, 30, nullptr).Fill().ApplyFountainFill(Color(kGreen), Color(kYellow));
        // The fill type is written into the shape's live record, so this box holds a fill that the
        // click table expects to read as none.
        box(u"texture"_s, 130, 10, 150, 30, nullptr).live().d.fill.type = 8; // no member makes one

        // The arguments give left 10, top 80, right 50, bottom 50, then 4 columns and 3 rows, so
        // each cell is 10 mm square.
        table = layer.CreateCustomShape(u"Table"_s, 10, 80, 50, 50, 4, 3);
        const draw::Table t = table.Custom();
        // The table is indexed as [row - 1][column - 1]. A null entry leaves that cell with no
        // fill of its own.
        const ColorValue* cells[3][4] = {{&kRed, nullptr, &kBlue, &kBlue},
                                          {&kCyan, &kMagenta, &kCyan, &kMagenta},
                                          {&kYellow, &kGreen, &kGreen, &kRed}};
        // Cell takes the column first and then the row, both counted from 1, so the loop swaps its
        // indices when it reads the table.
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 4; ++c)
                if (cells[r - 1][c - 1]) t.Cell(c, r).Fill().ApplyUniformFill(Color(*cells[r - 1][c - 1]));
        // Columns 2–3 of row 3 are merged after both halves were filled green. A click on the
        // right-hand half must still answer green.
        t.CellRange(2, 3, 3, 3).Merge();

        // The gray container exists before the red square is added to it. A click from outside it
        // answers gray, while edit mode exposes the red square.
        clip = box(u"clip"_s, 200, 10, 240, 50, &kGray);
        box(u"clipped"_s, 205, 15, 215, 25, &kRed).AddToPowerClip(clip);
    }

    // A null fill gives a shape with no fill. Every box, filled or not, gets the same blue
    // outline.
    Shape box(const QString& name, double l, double b, double r, double t, const ColorValue* fill) {
        Shape s = rect(name, l, b, r, t);
        if (fill) s.ApplyUniformFill(Color(*fill));
        else s.ApplyNoFill();
        s.Outline().SetWidth(1);
        s.Outline().Color().CopyAssign(Color(kBlue));
        return s;
    }

    Shape table, clip;
};

// Each case scripts one click and calls PickColorByClick, whose result equals the case's isNone.
// In the none cases the blue the caller passed in comes back as white.
TEST_F(ColorUnderAClick, ClickTable) {
    const struct {
        const char* where;
        double x, y;
        ColorValue colour;
        bool isNone;
    } cases[] = {
        {"beside every shape", 500, 500, kWhite, true},
        {"inside an unfilled shape", 50, 20, kWhite, true},
        {"on an unfilled shape's outline", 40, 20, kWhite, true},
        {"on a filled shape's outline", 10, 20, kBlue, false},
        {"inside a uniform fill", 20, 20, kRed, false},
        {"inside a pattern fill", 80, 20, kYellow, false},
        {"inside a fountain fill", 110, 20, kGreen, false},
        {"inside a texture fill", 140, 20, kWhite, true},
        {"a table cell with a fill", 15, 75, kRed, false},
        {"a table cell without fill", 25, 75, kWhite, true},
        {"the border between rows 1 and 2: the lower row", 15, 70, kCyan, false},
        {"the border between columns 1 and 2: the right-hand one", 20, 65, kMagenta, false},
        {"the right-hand part of a merged cell", 35, 55, kGreen, false},
        {"a PowerClip seen from outside", 210, 20, kGray, false},
    };
    for (const auto& c : cases) {
        // Every case starts from blue, so a white or other answer proves the picker wrote the
        // colour.
        Color colour(kBlue);
        input->click(c.x, c.y);
        bool clicked = false;
        EXPECT_EQ(PickColorByClick(colour, clicked), c.isNone) << c.where;
        EXPECT_TRUE(clicked) << c.where;
        EXPECT_EQ(colour.ToString(), Color(c.colour).ToString()) << c.where;
    }
    // Only the last request is checked for the click's settings: the timeout, snapping and cursor.
    const draw::UserInputRequest& asked = input->requests.back();
    EXPECT_EQ(asked.kind, draw::UserInputRequest::Click);
    EXPECT_EQ(asked.timeoutSeconds, 100);
    EXPECT_TRUE(asked.snap);
    EXPECT_EQ(asked.cursorShape, 326);
}

// Once the container is in edit mode, the same point that answered gray from outside answers the
// clipped red square.
TEST_F(ColorUnderAClick, InsideThePowerClipBeingEdited) {
    clip.PowerClip().EnterEditMode();
    Color colour;
    input->click(210, 20);
    EXPECT_FALSE(PickColorByClick(colour));
    EXPECT_TRUE(colour.value() == kRed);
}

// clicked starts true so the test shows that a cancelled or timed-out click resets it to false.
TEST_F(ColorUnderAClick, CancelledAndTimedOutClicksLeaveTheCallersColour) {
    for (const bool cancel : {true, false}) {
        Color colour(kBlue);
        const Color before = colour;
        if (cancel) input->cancel();
        else input->timeOut();
        bool clicked = true;
        EXPECT_FALSE(PickColorByClick(colour, clicked));
        EXPECT_FALSE(clicked);
        EXPECT_TRUE(colour.value() == kBlue);
        // before was copied from colour and still follows this change, so the two share one
        // underlying colour. The picker kept that object and did not replace it.
        colour.CMYKAssign(1, 2, 3, 4); // still the caller's own object
        EXPECT_TRUE(before.value() == colour.value());
    }
}

// y 50 is the table's bottom edge. GetColorAtPoint sets isNone and throws, while PickColorByClick
// returns true without letting the error out and keeps blue.
TEST_F(ColorUnderAClick, TheTablesBottomEdgeIsInNoRow) {
    bool isNone = false;
    const ClickPoint edge{15, 50};
    EXPECT_THROW(GetColorAtPoint(pageShapes(), edge, isNone), draw::HostError);
    EXPECT_TRUE(isNone);

    Color colour(kBlue);
    input->click(edge.X, edge.Y);
    EXPECT_TRUE(PickColorByClick(colour));
    EXPECT_TRUE(colour.value() == kBlue);
}

// GetColorAtPoint switches the document's unit to 3 and returns the shape's own fill colour.
// Changing the result therefore changes the shape.
TEST_F(ColorUnderAClick, AnswersTheShapesOwnColourAndSwitchesToMillimetres) {
    doc.SetUnit(1); // inches
    bool isNone = true;
    Color c = GetColorAtPoint(pageShapes(), ClickPoint{20, 20}, isNone);
    EXPECT_EQ(doc.Unit(), 3);
    EXPECT_FALSE(isNone);
    c.CMYKAssign(0, 0, 0, 50); // the eyedropper's callers copy it; this shows why
    EXPECT_TRUE(pageShapes().FindShape(u"filled"_s).Fill().UniformColor().value() == ColorValue::cmyk(0, 0, 0, 50));
}

// Without a range, isNone is set before the host error is thrown.
TEST_F(ColorUnderAClick, NothingToLookAt) {
    bool isNone = false;
    EXPECT_THROW(GetColorAtPoint(std::nullopt, ClickPoint{20, 20}, isNone), draw::HostError);
    EXPECT_TRUE(isNone);

    // A page without shapes: no candidates; the caller's colour stays, the answer is True.
    doc.AddPages(1).Activate();
    Color colour(kBlue);
    input->click(20, 20);
    EXPECT_TRUE(PickColorByClick(colour));
    EXPECT_TRUE(colour.value() == kBlue);
}

TEST_F(ColorUnderAClick, FindShapesAtPointTakesEdgesAndEntersGroupsWhenAsked) {
    // An empty range gives no value at all. A miss in a non-empty range gives an empty range
    // instead.
    EXPECT_FALSE(FindShapesAtPoint(ShapeRange(), ClickPoint{0, 0}, true).has_value());

    // a's right edge and b's left edge both lie at x -10.5, and both tops lie at -10.25. The point
    // checked next is on the edge of both boxes, and edges count as inside.
    Shape a = rect(u"a"_s, -20, -20, -10.5, -10.25), b = rect(u"b"_s, -10.5, -15, 0, -10.25);
    const Shape g = ShapeRange({a, b}).Group();
    g.SetName(u"g"_s);
    const ShapeRange page = pageShapes();
    EXPECT_EQ(namesOf(*FindShapesAtPoint(page, ClickPoint{-10.5, -10.25}, false)), QStringList{u"a+b"_s});
    // With groups entered, the group comes first and then its members, b before a.
    EXPECT_EQ(namesOf(*FindShapesAtPoint(page, ClickPoint{-10.5, -10.25}, true)),
              (QStringList{u"a+b"_s, u"b"_s, u"a"_s}));
    // This point is 0.0001 past a's right edge, so only b and its group remain.
    EXPECT_EQ(namesOf(*FindShapesAtPoint(page, ClickPoint{-10.4999, -10.25}, true)), (QStringList{u"a+b"_s, u"b"_s}));
    EXPECT_TRUE(FindShapesAtPoint(page, ClickPoint{1000, 0.0000001}, true)->items().isEmpty());
}

} // namespace
