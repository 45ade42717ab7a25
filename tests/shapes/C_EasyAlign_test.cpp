// The smart-centring engine: the alignment code tables, the cell around a shape on small
// fixture pages, the centring of groups of shapes in their cells and the sorting of a
// selection into frames, texts and tables.
#include "shapes/C_EasyAlign.h"

#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/EffectGroups.h"
#include "automation/draw/internal/Nodes.h"
#include "support/DrawDocumentFixture.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Shape;
using draw::ShapeRange;

namespace {

// Each case starts both outputs at K1 and K2, so a row expecting K1 or K2 shows that output was
// left as the caller had it. This happens for codes a direction does not map, for pairs of systems
// with no conversion, for the lower-case name cdr and for a conversion onto the same system.
TEST(ConvertCellAlignment, EveryDirection) {
    constexpr qint32 K1 = 111, K2 = 222; // what the caller put in
    const struct {
        const char* source;
        const char* target;
        qint32 h, v;
        qint32 r1, r2;
    } cases[] = {
        {"CDR", "EXCEL", 0, 0, -4131, -4160},
        {"CDR", "EXCEL", 6, 1, -4131, -4108},
        {"CDR", "EXCEL", 2, 2, -4152, -4107},
        {"CDR", "EXCEL", 3, 3, -4108, -4130},
        {"CDR", "EXCEL", 4, 9, -4117, K2},
        {"CDR", "EXCEL", 5, 0, -4130, -4160},
        {"CDR", "EXCEL", 7, 1, K1, -4108},
        {"EXCEL", "CDR", -4108, 99, 3, K2},
        {"EXCEL", "CDR", 1, -4160, 1, 0},
        {"EXCEL", "CDR", 5, -4107, 1, 2},
        {"EXCEL", "CDR", -4131, -4130, 1, 3},
        {"EXCEL", "CDR", 7, -4108, 3, 1},
        {"EXCEL", "CDR", -4152, 0, 2, K2},
        {"EXCEL", "CDR", -4130, 0, 5, K2},
        {"EXCEL", "CDR", -4117, 0, 5, K2},
        {"EXCEL", "CDR", -4177, 0, K1, K2},
        {"WORD", "CDR", 0, 0, 1, 0},
        {"WORD", "CDR", 1, 1, 3, 1},
        {"WORD", "CDR", 2, 3, 2, 2},
        {"WORD", "CDR", 9, 2, 5, K2},
        {"WORD", "CDR", 8, 0, 0, 0},
        {"WORD", "CDR", 6, 0, K1, 0},
        {"FLEXCELL", "CDR", 5, 0, 1, 0},
        {"FLEXCELL", "CDR", 7, 0, 1, 2},
        {"FLEXCELL", "CDR", 10, 0, 3, 1},
        {"FLEXCELL", "CDR", 13, 0, 2, 0},
        {"FLEXCELL", "CDR", 15, 0, 2, 2},
        {"FLEXCELL", "CDR", 12, 0, 1, 0},
        {"FLEXCELL", "EXCEL", 6, 0, -4131, -4108},
        {"FLEXCELL", "EXCEL", 11, 0, -4108, -4107},
        {"FLEXCELL", "EXCEL", 14, 0, -4152, -4108},
        {"FLEXCELL", "EXCEL", 9, 0, -4108, -4160},
        {"FLEXCELL", "EXCEL", 99, 0, -4131, -4160},
        {"CDR", "FLEXCELL", 3, 0, 9, K2},
        {"CDR", "FLEXCELL", 3, 2, 11, K2},
        {"CDR", "FLEXCELL", 2, 1, 14, K2},
        {"CDR", "FLEXCELL", 0, 1, 6, K2},
        {"CDR", "FLEXCELL", 1, 2, 7, K2},
        {"CDR", "FLEXCELL", 1, 0, 5, K2},
        {"CDR", "FLEXCELL", 4, 1, 5, K2},
        {"EXCEL", "FLEXCELL", -4108, -4160, 9, K2},
        {"EXCEL", "FLEXCELL", -4131, -4107, 7, K2},
        {"EXCEL", "FLEXCELL", -4152, -4108, 14, K2},
        {"EXCEL", "FLEXCELL", -4131, -4160, 5, K2},
        {"EXCEL", "FLEXCELL", -4130, -4108, 5, K2},
        {"WORD", "EXCEL", 1, 1, K1, K2},
        {"WORD", "FLEXCELL", 1, 1, K1, K2},
        {"cdr", "EXCEL", 1, 1, K1, K2},
        {"CDR", "CDR", 1, 1, K1, K2},
    };
    for (const auto& c : cases) {
        qint32 r1 = K1, r2 = K2;
        ConvertCellAlignment(QString::fromLatin1(c.source), QString::fromLatin1(c.target), c.h, c.v, r1, r2);
        EXPECT_EQ(r1, c.r1) << c.source << "->" << c.target << " " << c.h << "," << c.v;
        EXPECT_EQ(r2, c.r2) << c.source << "->" << c.target << " " << c.h << "," << c.v;
    }
}

// Captions must match exactly. A trailing space, an empty caption or a caption given on the wrong
// side leaves that output at its sentinel 77 or 88, while a valid caption on the other side still
// converts.
TEST(MapAlignmentCaption, TheSixCaptionsAndOthers) {
    const struct {
        const char16_t* h;
        const char16_t* v;
        qint32 hCode, vCode;
    } cases[] = {
        {u"水平左对齐", u"垂直顶对齐", 1, 0},   {u"水平中对齐", u"垂直中对齐", 3, 1},
        {u"水平右对齐", u"垂直底对齐", 2, 2},   {u"垂直顶对齐", u"水平左对齐", 77, 88},
        {u"", u"垂直中对齐", 77, 1},            {u"水平中对齐 ", u"", 77, 88},
    };
    for (const auto& c : cases) {
        qint32 h = 77, v = 88;
        MapAlignmentCaption(QString::fromUtf16(c.h), QString::fromUtf16(c.v), h, v);
        EXPECT_EQ(h, c.hCode) << QString::fromUtf16(c.h).toStdString();
        EXPECT_EQ(v, c.vCode) << QString::fromUtf16(c.v).toStdString();
    }
}

// Fixture with box checks and a line grid for the cell-finding and centring tests. Boxes are
// compared as left, top, right, bottom with y growing upwards, while the rect and ellipse builders
// take left, bottom, right, top.
class EasyAlignEngine : public DrawDocumentFixture {
protected:
    static void expectBox(const Shape& s, double l, double t, double r, double b) {
        EXPECT_NEAR(s.LeftX(), l, 1e-6) << s.Name().toStdString();
        EXPECT_NEAR(s.TopY(), t, 1e-6) << s.Name().toStdString();
        EXPECT_NEAR(s.RightX(), r, 1e-6) << s.Name().toStdString();
        EXPECT_NEAR(s.BottomY(), b, 1e-6) << s.Name().toStdString();
    }
    // A grid of lines: vertical at x = 0, 20, 40, 60 and horizontal at y = 0, 10, 20, 30.
    ShapeRange grid() {
        ShapeRange r;
        for (int i = 0; i <= 3; ++i) {
            r.Add(line(u"v%1"_s.arg(i), 20 * i, 0, 20 * i, 30));
            r.Add(line(u"h%1"_s.arg(i), 0, 10 * i, 60, 10 * i));
        }
        return r;
    }
    // Asks for the cell around the shape from its centre and its box. Both flags are cleared first
    // so each case starts from false, and the DoubleRect comes back as left, top, right, bottom.
    static DoubleRect cellOf(const ShapeRange& frames, const Shape& s, bool& v, bool& h) {
        v = h = false;
        return FindEnclosingCell(frames, s.CenterX(), s.CenterY(), s.LeftX(), s.TopY(), s.RightX(), s.BottomY(), v, h);
    }
};

TEST_F(EasyAlignEngine, FindEnclosingCellOnFixturePages) {
    bool v = false, h = false;
    {
        SCOPED_TRACE("a rectangle enclosing the shape");
        const Shape frame = rect(u"frame"_s, 0, 0, 100, 50);
        const Shape s = ellipse(u"s"_s, 40, 20, 60, 30);
        // The frame's own box is the cell, and both flags come back true when the shape is
        // enclosed like this.
        EXPECT_EQ(cellOf(ShapeRange({frame}), s, v, h), (DoubleRect{0, 50, 100, 0}));
        EXPECT_TRUE(v);
        EXPECT_TRUE(h);
        frame.Delete();
        s.Delete();
    }
    {
        SCOPED_TRACE("a grid of lines: the nearest cell");
        const ShapeRange lines = grid();
        const Shape s = ellipse(u"s"_s, 25, 12, 30, 15);
        // The shape spans 25–30 × 12–15 with centre (27.5, 13.5), which lies between the lines x
        // 20 and 40 and y 10 and 20.
        EXPECT_EQ(cellOf(lines, s, v, h), (DoubleRect{20, 20, 40, 10}));
        EXPECT_TRUE(v);
        EXPECT_TRUE(h);
        // On a cell of the grid's edge the outer lines are the edges.
        const Shape corner = ellipse(u"corner"_s, 42, 22, 58, 28);
        EXPECT_EQ(cellOf(lines, corner, v, h), (DoubleRect{40, 30, 60, 20}));
        lines.Delete();
        s.Delete();
        corner.Delete();
    }
    {
        SCOPED_TRACE("no frame above and none beside");
        const Shape floor = line(u"floor"_s, 0, 0, 40, 0);
        const Shape far = rect(u"far"_s, 200, 90, 220, 100);
        const Shape s = ellipse(u"s"_s, 15, 10, 25, 20);
        // With no frame above or beside the shape, both flags stay false and the cell falls back
        // to the outer edges of all the frames: left 0 and bottom 0 from the floor line, top 100
        // and right 220 from the far rectangle.
        EXPECT_EQ(cellOf(ShapeRange({floor, far}), s, v, h), (DoubleRect{0, 100, 220, 0}));
        EXPECT_FALSE(v);
        EXPECT_FALSE(h);
        floor.Delete();
        far.Delete();
        s.Delete();
    }
    {
        SCOPED_TRACE("negative coordinates enter the queries as query numbers");
        const Shape frame = rect(u"frame"_s, -100, -50, -10, -5);
        const Shape s = ellipse(u"s"_s, -60, -30, -50, -20);
        // The frame's box is returned with its negative left, top, right and bottom as they are.
        EXPECT_EQ(cellOf(ShapeRange({frame}), s, v, h), (DoubleRect{-100, -5, -10, -50}));
        EXPECT_TRUE(v);
        EXPECT_TRUE(h);
    }
}

TEST_F(EasyAlignEngine, ShapesSharingACellMoveAsOneBlock) {
    const Shape frame = rect(u"frame"_s, 0, 0, 100, 50);
    const Shape a = ellipse(u"a"_s, 10, 10, 20, 20);
    const Shape b = ellipse(u"b"_s, 25, 15, 35, 25);
    ShapeRange shapes({a, b});
    // Both shapes share the frame's cell, so they move by one shift, (27.5, 7.5) here, and keep
    // their spacing. The frame stays put and the range of shapes is emptied.
    CenterShapesInCells(ShapeRange({frame}), shapes, true, true, true, 1, 0, 0, true, false);
    // The block 10..35 × 10..25 now has its centre on (50, 25).
    expectBox(a, 37.5, 27.5, 47.5, 17.5);
    expectBox(b, 52.5, 32.5, 62.5, 22.5);
    expectBox(frame, 0, 50, 100, 0);
    EXPECT_EQ(shapes.Count(), 0);
}

TEST_F(EasyAlignEngine, EachShapeGoesToItsOwnCellOfAGrid) {
    const ShapeRange lines = grid();
    const Shape a = ellipse(u"a"_s, 1, 1, 5, 3);     // cell 0..20 × 0..10
    const Shape b = ellipse(u"b"_s, 41, 21, 45, 29); // cell 40..60 × 20..30
    ShapeRange shapes({a, b});
    // a's centre (3, 2) lands on its cell's centre (10, 5) and b's centre (43, 25) on (50, 25):
    // shapes in different cells are shifted separately, each by its own cell.
    CenterShapesInCells(lines, shapes, true, true, true, 1, 0, 0, true, false);
    EXPECT_NEAR(a.CenterX(), 10, 1e-9);
    EXPECT_NEAR(a.CenterY(), 5, 1e-9);
    EXPECT_NEAR(b.CenterX(), 50, 1e-9);
    EXPECT_NEAR(b.CenterY(), 25, 1e-9);
}

TEST_F(EasyAlignEngine, RearrangeCentresOnlyTheBoundedDirections) {
    // Two walls left and right and nothing above or below the shapes' centre line.
    const Shape left = line(u"left"_s, 0, 0, 0, 50);
    const Shape right = line(u"right"_s, 100, 0, 100, 50);
    // The shapes are 10 wide with a gap of 10 between them. After rearranging the gap closes, and
    // the 20-wide pair centred on 50 spans 40 to 60.
    const Shape a = ellipse(u"a"_s, 10, 30, 20, 40);
    const Shape b = ellipse(u"b"_s, 30, 30, 40, 40);
    ShapeRange shapes({a, b});
    CenterShapesInCells(ShapeRange({left, right}), shapes, true, true, true, 2, 0, 0, true, true);
    // One row of the two, touching, centred across the cell but left at its height.
    EXPECT_NEAR(a.RightX(), b.LeftX(), 1e-9);
    EXPECT_NEAR((a.LeftX() + b.RightX()) / 2, 50, 1e-9);
    EXPECT_NEAR(a.CenterY(), 35, 1e-9);
    EXPECT_NEAR(b.CenterY(), 35, 1e-9);

    // Without rearrange the block is centred on that cell in both directions.
    ShapeRange again({a, b});
    CenterShapesInCells(ShapeRange({left, right}), again, true, true, true, 2, 0, 0, true, false);
    EXPECT_NEAR((a.LeftX() + b.RightX()) / 2, 50, 1e-9);
    // Centred in both directions, the pair's vertical centre lands on 25, halfway up the walls'
    // span of 0 to 50.
    EXPECT_NEAR(a.CenterY(), 25, 1e-9);
}

TEST_F(EasyAlignEngine, NothingMovesWithoutFramesOrOutsideTheCell) {
    const Shape a = ellipse(u"a"_s, 50, 50, 60, 60);
    ShapeRange shapes({a});
    // With an empty range of frames there is no cell at all, so the shape keeps its box.
    CenterShapesInCells(ShapeRange(), shapes, true, true, true, 1, 0, 0, true, false);
    expectBox(a, 50, 60, 60, 50);

    // The only frame lies below-left: every edge falls back to it, the cell lies on the
    // wrong side of the shape, and the shape stays.
    const Shape frame = rect(u"frame"_s, 0, 0, 10, 10);
    ShapeRange again({a});
    CenterShapesInCells(ShapeRange({frame}), again, true, true, true, 1, 0, 0, true, false);
    expectBox(a, 50, 60, 60, 50);
    // The range is emptied even though nothing moved.
    EXPECT_EQ(again.Count(), 0);
}

class EasyAlignClassify : public EasyAlignEngine {
protected:
    // Makes a named artistic text placed by its left and bottom, so classification has a real text
    // to sort out from frames.
    Shape text(const QString& name, double left, double bottom) {
        Shape s = layer.CreateArtisticText(left, bottom, u"文本"_s, 0, 0, {}, 12);
        s.SetName(name);
        return s;
    }
};

TEST_F(EasyAlignClassify, ATextWithADropShadowIsCentredTogetherWithIt) {
    const Shape frame = rect(u"frame"_s, 0, 0, 100, 60);
    const Shape para = layer.CreateParagraphText(10, 20, 30, 10, u"文本"_s);
    para.SetName(u"para"_s);
    {
        // Builds a drop shadow on the paragraph text straight on the document nodes inside one
        // change scope. The scope closes with the braces before the shadow is looked up. Its
        // rectangle part is 20 by 10 with its left edge at 12, 2 to the right of the text.
        draw::internal::DocNode* d = doc.node().get();
        draw::internal::ChangeScope scope(d, u"Shadow"_s);
        auto part = draw::internal::newShape(d, draw::internal::TypeRectangle);
        part->d.rect = QRectF(12, 8, 20, 10);
        part->d.name = u"shadow"_s;
        draw::internal::makeEffectGroup(d, para.node(), draw::EffectDropShadow, 1, {part});
    }
    // GetLinkedShapes(8) gives the shadow group linked to the text; naming it lets the merged
    // group be checked by name.
    const Shape shadowGroup = para.GetLinkedShapes(8).FirstShape();
    shadowGroup.SetName(u"DS"_s);
    ShapeRange frames, texts, tables;
    // The shadow group and its text collapse into one group in texts, so the two are centred
    // together, and only the rectangle is left as a frame.
    ClassifyFramesTextsTables(ShapeRange({frame, para, shadowGroup}), frames, texts, tables, false, false);
    EXPECT_EQ(namesOf(frames), QStringList{u"frame"_s});
    ASSERT_EQ(texts.Count(), 1);
    const Shape group = texts.FirstShape();
    EXPECT_EQ(nameOf(group), u"DS+para"_s);
    // Still the text's shadow after the grouping.
    EXPECT_EQ(para.GetLinkedShapes(8).FirstShape(), shadowGroup);

    // The merged group is centred on the frame's centre (50, 30), and the shadow moves with the
    // text.
    CenterShapesInCells(frames, texts, true, true, true, 1, 0, 0, true, false);
    EXPECT_NEAR(group.CenterX(), 50, 1e-9);
    EXPECT_NEAR(group.CenterY(), 30, 1e-9);
    // The shadow kept its place beside the text.
    EXPECT_NEAR(shadowGroup.LeftX() - para.LeftX(), 2, 1e-9);
}

// In a 2 by 2 table with text in one cell, the table goes into tables and also into frames after
// the plain frame. The cell's text is not counted as a text.
TEST_F(EasyAlignClassify, TablesAreFramesAndTheirTextsNeitherFramesNorTexts) {
    const Shape table = layer.CreateCustomShape(u"Table"_s, 0, 40, 40, 0, 2, 2);
    table.SetName(u"table"_s);
    table.Custom().Cell(1, 1).TextShape().Text().Story().SetText(u"格"_s);
    const Shape frame = rect(u"frame"_s, 50, 0, 90, 40);
    const Shape t = text(u"t"_s, 60, 20);
    ShapeRange frames, texts, tables;
    ClassifyFramesTextsTables(ShapeRange({table, frame, t}), frames, texts, tables, false, false);
    EXPECT_EQ(namesOf(tables), QStringList{u"table"_s});
    EXPECT_EQ(namesOf(texts), QStringList{u"t"_s});
    EXPECT_EQ(namesOf(frames), (QStringList{u"frame"_s, u"table"_s}));

    // Given texts: the caller's shapes; the table beside them is a plain frame.
    ShapeRange given({t});
    ShapeRange frames2, tables2;
    // With the fifth argument true, texts is taken as given and left alone, and the table is not
    // listed as a table but counts as a frame in source order.
    ClassifyFramesTextsTables(ShapeRange({table, frame, t}), frames2, given, tables2, true, false);
    EXPECT_EQ(namesOf(given), QStringList{u"t"_s});
    EXPECT_EQ(namesOf(frames2), (QStringList{u"table"_s, u"frame"_s}));
    EXPECT_EQ(tables2.Count(), 0);
}

TEST_F(EasyAlignClassify, PowerClipContentsCountOnlyWithTheFlag) {
    // The holder's PowerClip contents, a line and a text, are only looked at with the last
    // argument true. They then join frames and texts after the top-level shapes.
    const Shape holder = rect(u"holder"_s, 0, 0, 100, 100);
    const Shape clipLine = line(u"clipLine"_s, 0, 50, 100, 50);
    const Shape clipText = text(u"clipText"_s, 20, 20);
    clipLine.AddToPowerClip(holder);
    clipText.AddToPowerClip(holder);
    const Shape outer = text(u"outer"_s, 150, 20);
    const ShapeRange source({holder, outer});
    {
        ShapeRange frames, texts, tables;
        ClassifyFramesTextsTables(source, frames, texts, tables, false, false);
        EXPECT_EQ(namesOf(frames), QStringList{u"holder"_s});
        EXPECT_EQ(namesOf(texts), QStringList{u"outer"_s});
    }
    {
        ShapeRange frames, texts, tables;
        ClassifyFramesTextsTables(source, frames, texts, tables, false, true);
        EXPECT_EQ(namesOf(frames), (QStringList{u"holder"_s, u"clipLine"_s}));
        EXPECT_EQ(namesOf(texts), (QStringList{u"outer"_s, u"clipText"_s}));
    }
}

TEST_F(EasyAlignClassify, GroupedTextsClimbToTheirOutermostGroupOrToTheClipContents) {
    // Outside: a text two groups deep stands as the outer group.
    const Shape deep = text(u"deep"_s, 0, 0);
    const Shape mate = rect(u"mate"_s, 0, 10, 5, 15);
    const Shape inner = ShapeRange({deep, mate}).Group();
    const Shape side = rect(u"side"_s, 20, 0, 25, 5);
    const Shape outerGroup = ShapeRange({inner, side}).Group();

    // Inside a PowerClip held in a group: the text's group among the contents, no further.
    const Shape clipped = text(u"clipped"_s, 210, 10);
    const Shape clipMate = rect(u"clipMate"_s, 230, 10, 240, 20);
    const Shape content = ShapeRange({clipped, clipMate}).Group();
    const Shape holder = rect(u"holder"_s, 200, 0, 300, 100);
    content.AddToPowerClip(holder);
    const Shape holderMate = rect(u"holderMate"_s, 310, 0, 320, 10);
    const Shape holderGroup = ShapeRange({holder, holderMate}).Group();

    ShapeRange frames, texts, tables;
    // Each grouped text rises to a different level. The text two groups deep is represented by
    // outerGroup, the clipped text stops at content (its group inside the PowerClip), and the
    // group around the holder stays a frame.
    ClassifyFramesTextsTables(ShapeRange({outerGroup, holderGroup}), frames, texts, tables, false, true);
    ASSERT_EQ(texts.Count(), 2);
    EXPECT_TRUE(texts.Contains(outerGroup));
    EXPECT_TRUE(texts.Contains(content));
    EXPECT_FALSE(frames.Contains(outerGroup));
    EXPECT_FALSE(frames.Contains(content));
    EXPECT_TRUE(frames.Contains(holderGroup));
}

TEST_F(EasyAlignEngine, TableCellAlignmentSelectedCellsElseAll) {
    const Shape table = layer.CreateCustomShape(u"Table"_s, 0, 30, 30, 0, 3, 3);
    draw::Table t = table.Custom();
    // The two cells of CellRange(1, 1, 2, 1) come first in Cells() order, so only they read 3/1
    // while the rest keep the defaults 1/0. With no selection, every cell changes.
    t.SetSelection(t.CellRange(1, 1, 2, 1));
    SetTableCellTextAlignment(table, 3, 1);
    auto alignments = [&] {
        QStringList out;
        for (const draw::Cell& c : t.Cells()) {
            const draw::Text text = c.TextShape().Text();
            // Each cell reads as story alignment / frame vertical alignment, joined in Cells()
            // order.
            out << u"%1/%2"_s.arg(text.Story().Alignment()).arg(text.Frame().VerticalAlignment());
        }
        return out.join(u' ');
    };
    EXPECT_EQ(alignments(), u"3/1 3/1 1/0 1/0 1/0 1/0 1/0 1/0 1/0"_s);
    t.SetSelection(draw::CellRange());
    SetTableCellTextAlignment(table, 2, 2);
    EXPECT_EQ(alignments(), u"2/2 2/2 2/2 2/2 2/2 2/2 2/2 2/2 2/2"_s);

    // A rectangle in place of a table, and codes the cells refuse: nothing changes.
    const Shape r = rect(u"r"_s, 50, 0, 60, 10);
    SetTableCellTextAlignment(r, 3, 1);
    // The horizontal code 99 is not applied, but the vertical 1 still reaches every cell, so all
    // nine read 2/1 afterwards; the rectangle call changes nothing on the table.
    SetTableCellTextAlignment(table, 99, 1);
    EXPECT_EQ(alignments(), u"2/1 2/1 2/1 2/1 2/1 2/1 2/1 2/1 2/1"_s);
}

} // namespace
