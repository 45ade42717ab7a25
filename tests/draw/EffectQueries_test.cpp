// Effects as queries read them: a contour's corner and end-cap types, a lens with its
// type and a distortion (both carried by the shape itself, with no effect group), and the
// same effects through the Effects handle.
#include "DrawTestSupport.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/EffectGroups.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

// Six named 10 × 10 rectangles lie 20 mm apart along x. SetUp gives some of them effect groups and
// others effects carried by the shape itself, all inside one change scope. Each group is then
// named and given a corner and end-cap type, so that searches can report it by name.
class EffectQueries : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        plain = rect(u"plain"_s, 0, 0, 10, 10);
        contoured = rect(u"contoured"_s, 20, 0, 30, 10);
        lens1 = rect(u"lens1"_s, 40, 0, 50, 10);
        lens3 = rect(u"lens3"_s, 60, 0, 70, 10);
        distorted = rect(u"distorted"_s, 80, 0, 90, 10);
        extruded = rect(u"extruded"_s, 100, 0, 110, 10);
        internal::DocNode* d = doc.node().get();
        // Every effect edit below runs inside this scope, which closes when SetUp returns.
        internal::ChangeScope scope(d, u"Effects"_s);
        // contoured gets a contour group with corner type 2 and end cap 1.
        group(internal::makeEffectGroup(d, contoured.node(), EffectContour, 1, {part(d)}), 2, 1, u"CT1"_s);
        // The lenses get no group: the effect data sits on the shape with subtypes 1 and 3.
        internal::addOwnEffect(d, lens1.node().get(), internal::EffectData{EffectLens, 1});
        internal::addOwnEffect(d, lens3.node().get(), internal::EffectData{EffectLens, 3});
        // distorted carries two effects, a contour group first (corner 5, end cap 0) and then its
        // own distortion of subtype 2. Later tests read them in that order.
        group(internal::makeEffectGroup(d, distorted.node(), EffectContour, 0, {part(d)}), 5, 0, u"CT2"_s);
        internal::addOwnEffect(d, distorted.node().get(), internal::EffectData{EffectDistortion, 2});
        group(internal::makeEffectGroup(d, extruded.node(), EffectExtrude, 4, {part(d)}), 0, 0, u"EX"_s);
    }

    // Each group's single generated shape is a 5 × 5 rectangle. Nothing checks where it sits.
    static internal::ShapePtr part(internal::DocNode* d) {
        auto p = internal::newShape(d, internal::TypeRectangle);
        p->d.rect = QRectF(0, 20, 5, 5);
        return p;
    }
    // The group's extras are written through mut(), and the name set here is what searches report
    // for the group.
    static void group(const internal::ShapePtr& g, int corner, int endCap, const QString& name) {
        g->d.extras.mut().effect.cornerType = corner;
        g->d.extras.mut().effect.endCapType = endCap;
        g->d.name = name;
    }

    Shape plain, contoured, lens1, lens3, distorted, extruded;
};

TEST_F(EffectQueries, SearchesFindEachEffectByItsMembers) {
    const struct {
        const char16_t* query;
        QStringList found;
    } cases[] = {
        {u"!@com.Effects.LensEffect.IsNull", {u"lens1"_s, u"lens3"_s}},
        {u"!@com.Effects.LensEffect.IsNull and @com.Effects.LensEffect.Lens.Type=1", {u"lens1"_s}},
        {u"!@com.Effects.ContourEffect.IsNull and @com.Effects.ContourEffect.Contour.CornerType=2", {u"contoured"_s}},
        {u"!@com.Effects.ContourEffect.IsNull and @com.Effects.ContourEffect.Contour.CornerType=5", {u"distorted"_s}},
        {u"!@com.Effects.ContourEffect.IsNull and @com.Effects.ContourEffect.Contour.EndCapType=1", {u"contoured"_s}},
        {u"@com.Effects.ContourEffect.Contour.Direction=0", {u"distorted"_s}},
        {u"!@com.Effects.ExtrudeEffect.IsNull and @com.Effects.ExtrudeEffect.Extrude.Type=4", {u"extruded"_s}},
        // A lens and a distortion count among the shape's effects.
        {u"@com.effects.count=1", {u"contoured"_s, u"lens1"_s, u"lens3"_s, u"extruded"_s}},
        {u"@com.effects.count=2", {u"distorted"_s}},
        // The effect groups themselves carry no effects.
        {u"@com.effects.count=0", {u"EX"_s, u"CT2"_s, u"CT1"_s, u"plain"_s}},
    };
    for (const auto& c : cases) {
        const QString query = QString::fromUtf16(c.query);
        // The search covers every shape on the active page, effect groups included.
        QStringList found = names(doc.ActivePage().Shapes().FindShapes({.Query = query}));
        QStringList expected = c.found;
        found.sort();
        expected.sort();
        EXPECT_EQ(found, expected) << query.toStdString();
    }
}

TEST_F(EffectQueries, EvaluateReadsTheDistortionTypeOfTheEffectArray) {
    const QString expr = u"@com.effects.toArray.foreach(array(), $item.distortion.type)"_s;
    // The effect array of distorted is [contour, distortion]. The contour adds nothing, so only
    // the distortion's 2 is left. A shape with no distortion yields an empty string.
    EXPECT_EQ(distorted.Evaluate(expr), u"2"_s); // the contour, then the distortion
    EXPECT_EQ(contoured.Evaluate(expr), u""_s);  // a contour has no distortion
    EXPECT_EQ(plain.Evaluate(expr), u""_s);
    EXPECT_EQ(lens3.Evaluate(u"@com.Effects.LensEffect.Lens.Type"_s), u"3"_s);
    EXPECT_EQ(plain.Evaluate(u"@com.Effects.LensEffect.Lens.Type"_s), u""_s);
}

TEST_F(EffectQueries, TheEffectsHandleListsOwnEffectsWithoutGroups) {
    ASSERT_EQ(distorted.Effects().Count(), 2);
    // Items count from 1, and the first is the contour with its group CT2.
    const Effect contour = distorted.Effects().Item(1);
    EXPECT_EQ(contour.Type(), EffectContour);
    EXPECT_EQ(contour.CornerType(), 5);
    EXPECT_EQ(contour.Group().Name(), u"CT2"_s);
    // A shape's own effect has no group, and its control is the shape that carries it.
    const Effect distortion = distorted.Effects().Find(EffectDistortion);
    ASSERT_FALSE(distortion.IsNull());
    EXPECT_EQ(distortion.SubType(), 2);
    EXPECT_TRUE(distortion.Group().IsNull());
    EXPECT_EQ(distortion.Control(), distorted);
    Effect lens = lens1.Effects().Find(EffectLens);
    EXPECT_EQ(lens.SubType(), 1);
    // Separate throws for a lens, since there is no group to take apart, and the lens stays on the
    // shape.
    EXPECT_THROW(lens.Separate(), HostError);
    EXPECT_EQ(lens1.Effects().Count(), 1);
}

TEST_F(EffectQueries, UndoTakesAnOwnEffectAway) {
    {
        internal::ChangeScope scope(doc.node().get(), u"Lens"_s);
        internal::addOwnEffect(doc.node().get(), plain.node().get(), internal::EffectData{EffectLens, 2});
    }
    EXPECT_EQ(plain.Evaluate(u"@com.Effects.LensEffect.Lens.Type"_s), u"2"_s);
    doc.Undo();
    EXPECT_EQ(plain.Effects().Count(), 0);
    // With the lens gone, IsNull is true, so its negation reads as false.
    EXPECT_EQ(plain.Evaluate(u"!@com.Effects.LensEffect.IsNull"_s), u"false"_s);
}

TEST_F(EffectQueries, LinkedShapesOfType8TieEffectGroupsToTheirControlShapes) {
    Shape shadowed = rect(u"shadowed"_s, 120, 0, 130, 10);
    Shape blendStart = rect(u"blendStart"_s, 140, 0, 150, 10);
    Shape blendEnd = rect(u"blendEnd"_s, 170, 0, 180, 10);
    {
        internal::DocNode* d = doc.node().get();
        internal::ChangeScope scope(d, u"More effects"_s);
        // shadowed gets two groups, DS and then CT3, and they are listed in that order below.
        group(internal::makeEffectGroup(d, shadowed.node(), EffectDropShadow, 1, {part(d)}), 0, 0, u"DS"_s);
        group(internal::makeEffectGroup(d, shadowed.node(), EffectContour, 1, {part(d)}), 0, 0, u"CT3"_s);
        // The extra argument ties the blend group to a second control shape, blendEnd.
        group(internal::makeEffectGroup(d, blendStart.node(), EffectBlend, 0, {part(d)}, blendEnd.node()), 0, 0,
              u"BL"_s);
    }
    const struct {
        Shape shape;
        QStringList linked;
    } cases[] = {
        {shadowed, {u"DS"_s, u"CT3"_s}},
        {extruded, {u"EX"_s}},
        // Either shape of a blend brings the blend and the other shape.
        {blendStart, {u"BL"_s, u"blendEnd"_s}},
        {blendEnd, {u"BL"_s, u"blendStart"_s}},
        // An effect group answers its control shapes.
        {shadowed.GetLinkedShapes(8).FirstShape(), {u"shadowed"_s}},
        {blendStart.GetLinkedShapes(8).FirstShape(), {u"blendStart"_s, u"blendEnd"_s}},
    };
    // Names are compared in order here, unlike in the search test.
    for (const auto& c : cases) EXPECT_EQ(names(c.shape.GetLinkedShapes(8)), c.linked) << qPrintable(c.shape.Name());
    // The blend counts as an effect of blendEnd as well as of blendStart.
    EXPECT_EQ(blendEnd.Effects().Count(), 1);
    // The effects a shape carries itself generate nothing to link.
    EXPECT_EQ(lens1.GetLinkedShapes(8).Count(), 0);
    EXPECT_EQ(plain.GetLinkedShapes(8).Count(), 0);
    // Another link type, 1, finds nothing for a shape with effect groups, and a null shape throws.
    EXPECT_EQ(shadowed.GetLinkedShapes(1).Count(), 0);
    EXPECT_THROW(Shape().GetLinkedShapes(8), HostError);
}

} // namespace
} // namespace qv::draw::test
