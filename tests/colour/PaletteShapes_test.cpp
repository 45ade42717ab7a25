// Palette extraction's shapes on host documents: the mosaic as rectangles, shapes
// recoloured from a palette by colour or area, random strips and random colours, and the
// test window.
#include "colour/B_ColorFunctions_Palette.h"
#include "colour/Biu.h"
#include "colour/C_ArtWork.h"

#include "automation/draw/DrawHost.h"
#include "common/Rnd.h"
#include "FixtureColours.h"
#include "support/DrawDocumentFixture.h"

#include <QPushButton>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Color;
using draw::ColorValue;
using draw::Shape;
using draw::ShapeRange;

namespace {

// Fixture for the palette tests: adds a flat-filled rectangle builder and a reader that renders a
// shape's uniform fill in the host's colour string form.
class PaletteShapes : public DrawDocumentFixture {
protected:
    // Coordinates run left, bottom, right, top; every shape is named "s", and the outline is
    // removed so only the fill's colour matters.
    Shape filled(double left, double bottom, double right, double top, const ColorValue& c) {
        Shape s = rect(u"s"_s, left, bottom, right, top);
        s.Fill().ApplyUniformFill(Color(c));
        s.Outline().SetNoOutline();
        return s;
    }
    // Reads only the uniform colour, so a shape with any other fill type gives nothing useful
    // here; the form is like "RGB255,USER,255,0,0,0".
    static QString fillOf(const Shape& s) { return s.Fill().UniformColor().ToString(); }
};

TEST_F(PaletteShapes, TheMosaicStandsBesideTheBoxCutByItsShape) {
    const QList<PaletteColour> colours{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    const QList<double> shares{0.5, 0.25, 0.25};
    // Wider than tall: the first cuts down the left side.
    const ShapeRange wide = BuildPaletteArt(DoubleRect{0, 20, 40, 0}, colours, shares);
    ASSERT_EQ(wide.Count(), 3);
    EXPECT_DOUBLE_EQ(wide.Item(1).LeftX(), 42);
    EXPECT_DOUBLE_EQ(wide.Item(1).SizeWidth(), 20);
    EXPECT_DOUBLE_EQ(wide.Item(1).SizeHeight(), 20);
    EXPECT_DOUBLE_EQ(wide.Item(2).SizeHeight(), 10) << "then across the top of the rest";
    EXPECT_DOUBLE_EQ(wide.Item(2).TopY(), 20);
    EXPECT_DOUBLE_EQ(wide.Item(3).BottomY(), 0);
    EXPECT_EQ(fillOf(wide.Item(1)), u"RGB255,USER,255,0,0,0"_s);
    // Each mosaic rectangle carries a white outline while its fill is the palette colour.
    EXPECT_EQ(wide.Item(1).Outline().Color().ToString(), u"RGB255,USER,255,255,255,0"_s);
    // Taller than wide: the first cuts across the top.
    const ShapeRange tall = BuildPaletteArt(DoubleRect{0, 40, 20, 0}, colours, shares);
    EXPECT_DOUBLE_EQ(tall.Item(1).SizeHeight(), 20);
    EXPECT_DOUBLE_EQ(tall.Item(1).SizeWidth(), 20);
    EXPECT_DOUBLE_EQ(tall.Item(2).SizeWidth(), 10);
}

// Rank comes from area: big covers 900 and small covers 100, so red ranks first and blue second.
// Targets are split on "|", and entries past the number of ranks are never used. With a single
// target, both shapes take it. An unknown mode leaves the fills unchanged.
TEST_F(PaletteShapes, ShapesTakeTheTargetsOfTheirPaletteRank) {
    // A big red and a small blue shape: the palette puts red first, blue second.
    const Shape big = filled(0, 0, 30, 30, ColorValue::rgb(250, 0, 0));
    const Shape small = filled(30, 0, 40, 10, ColorValue::rgb(0, 0, 250));
    const struct {
        const char* mode;
        const char16_t* targets;
        const char16_t *bigAfter, *smallAfter;
    } cases[] = {
        {"ColorGroup", u"1,2,3|4,5,6||ignored", u"RGB255,USER,1,2,3,0", u"RGB255,USER,4,5,6,0"},
        {"ColorGroup", u"7,8,9", u"RGB255,USER,7,8,9,0", u"RGB255,USER,7,8,9,0"},
        {"Area", u"1,2,3|4,5,6", u"RGB255,USER,1,2,3,0", u"RGB255,USER,4,5,6,0"},
        {"Other", u"1,2,3|4,5,6", u"RGB255,USER,250,0,0,0", u"RGB255,USER,0,0,250,0"},
    };
    for (const auto& c : cases) {
        // Shape is a handle, so the const shapes still change on the host; each case restores the
        // original fills because the previous case recoloured them.
        big.Fill().ApplyUniformFill(Color(ColorValue::rgb(250, 0, 0)));
        small.Fill().ApplyUniformFill(Color(ColorValue::rgb(0, 0, 250)));
        RecolorShapesFromPalette(QString::fromUtf16(c.targets), ShapeRange({big, small}), QString::fromLatin1(c.mode),
                                 false);
        EXPECT_EQ(fillOf(big), QString::fromUtf16(c.bigAfter)) << c.mode;
        EXPECT_EQ(fillOf(small), QString::fromUtf16(c.smallAfter)) << c.mode;
    }
    // A true last argument makes the applied target colour CMYK instead of RGB.
    RecolorShapesFromPalette(u"1,2,3"_s, ShapeRange({big}), u"ColorGroup"_s, true);
    EXPECT_TRUE(big.Fill().UniformColor().IsCMYK());
}

TEST_F(PaletteShapes, RandomStripsFillThePageAndRandomColoursAvoidNeighbours) {
    // A fixed seed keeps the strip sizes and the picked colours the same on every run.
    Randomize(7);
    const ShapeRange strips = BuildRandomStrips(5);
    ASSERT_EQ(strips.Count(), 5);
    const draw::Page page = doc.ActivePage();
    // The strips stack from the page bottom (item 1) up to the page top (item 5), each spanning
    // the full page width.
    EXPECT_NEAR(strips.Item(1).BottomY(), page.BottomY(), 1e-9);
    EXPECT_NEAR(strips.Item(5).TopY(), page.TopY(), 1e-9);
    EXPECT_NEAR(strips.Item(1).SizeWidth(), page.SizeWidth(), 1e-9);

    // One colour, near white: the first shape turns white (near white before it), and so
    // does every one after it (the same colour again).
    ShapeRange shapes({filled(0, 0, 10, 10, kRed), filled(20, 0, 30, 10, kRed)});
    // The call empties the range it is given, so the shape handles are copied out first for
    // checking afterwards.
    const QList<Shape> kept = shapes.items();
    RecolorShapesRandomly(shapes, {{253, 254, 255}}, {5}, false);
    EXPECT_EQ(shapes.Count(), 0);
    for (const Shape& s : kept) EXPECT_EQ(fillOf(s), u"RGB255,USER,255,255,255,0"_s);
    ShapeRange again(kept);
    // With the last argument true, the outline takes the picked colour instead of the fill.
    RecolorShapesRandomly(again, {{10, 20, 30}}, {1}, true);
    EXPECT_EQ(kept[0].Outline().Color().ToString(), u"RGB255,USER,10,20,30,0"_s);
}

TEST_F(PaletteShapes, TheTestWindowBuildsThePaletteBesideTheSelection) {
    // Message boxes are answered automatically; the click with nothing selected must raise only
    // the no-selection message.
    ui->autoOk = true;
    Biu window;
    window.Command1->click();
    EXPECT_EQ(ui->messages(), QStringList{u"未选中图片"_s});
    const Shape s = filled(0, 0, 20, 10, ColorValue::rgb(0, 200, 0));
    s.CreateSelection();
    const int before = pageShapes().Count();
    // The handler is called directly once a shape is selected: one colour in the picture adds
    // exactly one rectangle and records one undo step.
    window.Command1_Click();
    EXPECT_EQ(pageShapes().Count(), before + 1) << "one colour, one rectangle";
    EXPECT_EQ(doc.UndoList().last(), u"提取颜色"_s);
}

} // namespace
