// The modules beside the window (B_SelcetSameRange, B_EffectFunctions) and what the
// window takes from the colour engines: the fountain and tolerance conditions through
// the grid, and the colour under a point.
#include "SelectSameFixture.h"

#include "automation/draw/Color.h"
#include "automation/draw/Effects.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "colour/C_ColorReplacer.h"
#include "shapes/B_EffectFunctions.h"
#include "shapes/B_SelcetSameRange.h"

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Shape;

namespace {

// Builds a colour by CMYK assignment, so each case can state its colour as four numbers.
draw::Color cmyk(int c, int m, int y, int k) {
    draw::Color colour;
    colour.CMYKAssign(c, m, y, k);
    return colour;
}

using Modules = SelectSameFixture;

// The type list is split on '|'. Each case gives the names found on the page, sorted so that the
// order of the search does not matter.
TEST_F(Modules, FindShapesOfTypes) {
    rect(u"r"_s, 0, 0, 1, 1);
    ellipse(u"e"_s, 2, 0, 3, 1);
    line(u"l"_s, 4, 0, 5, 1);
    draw::ShapeRange members;
    members.Add(rect(u"inner"_s, 6, 0, 7, 1));
    members.Group().SetName(u"g"_s);
    const draw::ShapeRange page = pageShapes();
    const struct {
        QString list;
        QStringList found;
    } cases[] = {
        {u"1"_s, {u"r"_s}},
        {u"2|3"_s, {u"e"_s, u"l"_s}},
        // Anything but "0" to "27" counts as 0, which no shape has. (A group reads as its
        // members' names.)
        {u"7|x|28|01"_s, {u"inner"_s}},
        {u"0"_s, {}},
    };
    for (const auto& c : cases) {
        // Each of these lists yields a value, even one that matches nothing; the empty list,
        // checked after the loop, yields none.
        const auto found = FindShapesOfTypes(page, c.list);
        ASSERT_TRUE(found.has_value()) << c.list.toStdString();
        QStringList names = namesOf(*found);
        names.sort();
        EXPECT_EQ(names, c.found) << c.list.toStdString();
    }
    EXPECT_FALSE(FindShapesOfTypes(page, QString()).has_value());
}

TEST_F(Modules, EffectSearches) {
    Shape plain = rect(u"plain"_s, 0, 0, 10, 10);
    Shape extruded = rect(u"extruded"_s, 20, 0, 30, 10);
    // extruded gets its effect the way the host makes one (a generated part behind it in an effect
    // group), while lens1, lens2 and distorted below carry effects on the shape itself.
    addEffect(extruded, draw::EffectExtrude, 5);
    Shape lens1 = rect(u"lens1"_s, 40, 0, 50, 10);
    Shape lens2 = rect(u"lens2"_s, 60, 0, 70, 10);
    Shape distorted = rect(u"distorted"_s, 80, 0, 90, 10);
    {
        // The three own effects are added inside one change scope on the document node.
        draw::internal::DocNode* d = doc.node().get();
        draw::internal::ChangeScope scope(d, u"Effects"_s);
        draw::internal::addOwnEffect(d, lens1.node().get(), draw::internal::EffectData{draw::EffectLens, 1});
        draw::internal::addOwnEffect(d, lens2.node().get(), draw::internal::EffectData{draw::EffectLens, 2});
        draw::internal::addOwnEffect(d, distorted.node().get(),
                                     draw::internal::EffectData{draw::EffectDistortion, 3});
    }
    // Every query the routine runs is one the host takes, and each type finds its shape.
    const QStringList queries = EffectTypeQueries();
    // The expected count of queries is 23.
    ASSERT_EQ(queries.size(), 6 + 3 + 6 + 3 + 5);
    // Each query is run only to show that the host takes it; the shapes it finds are not checked
    // here.
    for (const QString& q : queries)
        EXPECT_NO_THROW(doc.ActivePage().Shapes().FindShapes(QString(), 0, false, q)) << q.toStdString();
    // The query at index 5 is the one whose only match is the extruded shape.
    EXPECT_EQ(namesOf(doc.ActivePage().Shapes().FindShapes(QString(), 0, false, queries[5])),
              QStringList{u"extruded"_s});
    EXPECT_NO_THROW(FindShapesByEffectTypes());

    // The active shape is the one made last.
    EXPECT_EQ(doc.ActiveShape(), distorted);
    // distorted carries distortion sub-type 3, which gives "3"; once the plain rectangle made next
    // becomes active, the result is empty.
    EXPECT_EQ(GetDistortionTypes(), u"3"_s);
    rect(u"last"_s, 0, 20, 10, 30);
    EXPECT_EQ(GetDistortionTypes(), u""_s);
    EXPECT_FALSE(plain.IsNull());

    // lens2 also has a lens effect, with sub-type 2 instead of 1, and is not found.
    EXPECT_EQ(namesOf(FindLensShapes()), QStringList{u"lens1"_s});
}

// 包含该色的渐变 (BuildColorQuery, "Fountain") and 色差 on the outline
// (BuildColorToleranceQuery): the shapes they select through the grid.
TEST_F(Modules, ColourConditionsOfTheCatalogue) {
    // The sample carries red both as its fill and as a 0.5 outline, so one sample serves both the
    // fill row and the outline row.
    const draw::Color red = cmyk(0, 100, 100, 0);
    Shape sample = rect(u"sample"_s, 0, 0, 10, 10);
    sample.ApplyUniformFill(red);
    sample.Outline().SetWidth(0.5);
    sample.Outline().Color().CopyAssign(red);
    // start has red as its first fountain colour, end has it as its second, and none has no red at
    // all, so only the first two should be found.
    rect(u"start"_s, 20, 0, 30, 10).Fill().ApplyFountainFill(red, cmyk(100, 0, 0, 0));
    rect(u"end"_s, 40, 0, 50, 10).Fill().ApplyFountainFill(cmyk(0, 0, 100, 0), red);
    rect(u"none"_s, 60, 0, 70, 10).Fill().ApplyFountainFill(cmyk(0, 0, 100, 0), cmyk(0, 0, 0, 100));
    // nearLine is 15 off red in M and in K, and farLine is 30 off in M. The distance written by
    // default takes in the first and not the second.
    Shape near = rect(u"nearLine"_s, 80, 0, 90, 10);
    near.Outline().SetWidth(0.5);
    near.Outline().Color().CopyAssign(cmyk(0, 85, 100, 15));
    Shape far = rect(u"farLine"_s, 100, 0, 110, 10);
    far.Outline().SetWidth(0.5);
    far.Outline().Color().CopyAssign(cmyk(0, 70, 100, 0));

    takeSample(sample);
    ASSERT_TRUE(choose(u"均匀填充色"_s, u"包含该色的渐变"_s));
    // The window's query must equal the one the colour module builds directly for the same colour
    // and the "Fountain" mode.
    EXPECT_EQ(query(), BuildColorQuery(red, u"Fountain"_s));
    EXPECT_EQ(selectOnPage(), (QStringList{u"end"_s, u"start"_s}));

    takeSample(sample);
    ASSERT_TRUE(choose(u"轮廓色"_s, u"色差"_s));
    // The tolerance builder leaves the text QuorvillaX where the distance goes; the window writes
    // 20 there, the value it gives 色差 when that choice is made.
    EXPECT_EQ(query(), BuildColorToleranceQuery(red, false).replace(u"QuorvillaX"_s, u"20"_s));
    // The sample's own outline is at distance zero, so the sample is in the result too.
    EXPECT_EQ(selectOnPage(), (QStringList{u"nearLine"_s, u"sample"_s}));
}

// The colour under a point as the colour engines give it.
TEST_F(Modules, ColourUnderAPoint) {
    const draw::Color red = cmyk(0, 100, 100, 0);
    rect(u"a"_s, 0, 0, 10, 10).ApplyUniformFill(red);
    rect(u"b"_s, 10, 0, 20, 10);
    // x = 10 is the edge that a and b share, so a hit test there finds both.
    const auto hits = FindShapesAtPoint(pageShapes(), ClickPoint{10, 5}, false);
    ASSERT_TRUE(hits.has_value());
    QStringList names = namesOf(*hits);
    names.sort();
    EXPECT_EQ(names, (QStringList{u"a"_s, u"b"_s})); // edges included
    // An empty range yields no value, not an empty one.
    EXPECT_FALSE(FindShapesAtPoint(draw::ShapeRange(), ClickPoint{1, 1}, false).has_value());

    bool isNone = false;
    // At (5,5) only a lies under the point, so its red fill is returned and isNone stays false.
    const draw::Color under = GetColorAtPoint(FindShapesAtPoint(pageShapes(), ClickPoint{5, 5}, false),
                                              ClickPoint{5, 5}, isNone);
    EXPECT_FALSE(isNone);
    EXPECT_EQ(under.ToString(), red.ToString());
    // Nothing covers (50,50), so isNone is set; the colour returned is not checked.
    GetColorAtPoint(FindShapesAtPoint(pageShapes(), ClickPoint{50, 50}, false), ClickPoint{50, 50}, isNone);
    EXPECT_TRUE(isNone);

    // picked starts as another colour, so the test can see whether it is overwritten.
    draw::Color picked = cmyk(1, 2, 3, 4);
    // A queued click at (5,5) makes PickColorByClick write a's red into picked, although the call
    // returns false.
    input->click(5, 5);
    EXPECT_FALSE(PickColorByClick(picked));
    EXPECT_EQ(picked.ToString(), red.ToString());
    // After a cancel, picked keeps the colour from the earlier pick.
    input->cancel();
    EXPECT_FALSE(PickColorByClick(picked));
    EXPECT_EQ(picked.ToString(), red.ToString());
}

} // namespace
