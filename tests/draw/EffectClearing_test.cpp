// ClearEffect and the Effect of an effect group: which generated shapes go and which
// shapes stay; and a colour conversion on a fill that holds no uniform colour.
#include "DrawTestSupport.h"

#include "automation/draw/Color.h"
#include "automation/draw/Effects.h"
#include "automation/draw/Fill.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/EffectGroups.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

class EffectClearing : public DrawTest {
protected:
    // An effect group of `kind` behind the control, holding one generated square.
    Shape effect(const Shape& control, int kind) {
        internal::DocNode* d = doc.node().get();
        internal::ChangeScope scope(d, u"Effect"_s);
        auto part = internal::newShape(d, internal::TypeRectangle);
        part->d.rect = QRectF(control.LeftX(), control.BottomY() - 20, 5, 5);
        return Shape(internal::makeEffectGroup(d, control.node(), kind, 0, {part}));
    }
};

TEST_F(EffectClearing, OneKindAtATimeTheControlsStay) {
    const Shape a = rect(u"a"_s, 0, 0, 10, 10), b = rect(u"b"_s, 20, 0, 30, 10);
    const Shape contourA = effect(a, EffectContour), shadowA = effect(a, EffectDropShadow);
    const Shape contourB = effect(b, EffectContour), blendB = effect(b, EffectBlend);
    const Shape other = rect(u"other"_s, 40, 0, 50, 10);
    const Shape contourOther = effect(other, EffectContour);

    const int steps = int(doc.UndoList().size());
    ShapeRange({a, b}).ClearEffect(EffectContour);
    EXPECT_FALSE(contourA.IsAlive());
    EXPECT_FALSE(contourB.IsAlive());
    EXPECT_TRUE(shadowA.IsAlive() && blendB.IsAlive());
    EXPECT_TRUE(contourOther.IsAlive()); // its control is not in the range
    EXPECT_TRUE(a.IsAlive() && b.IsAlive());
    EXPECT_EQ(int(doc.UndoList().size()), steps + 1);
    // An effect group in the range goes itself.
    ShapeRange({blendB}).ClearEffect(EffectBlend);
    EXPECT_FALSE(blendB.IsAlive());
    // Kinds without groups, and a range without such effects, change nothing.
    ShapeRange({a}).ClearEffect(EffectLens);
    ShapeRange({other}).ClearEffect(EffectExtrude);
    EXPECT_TRUE(shadowA.IsAlive());
    EXPECT_TRUE(contourOther.IsAlive());
    doc.Undo(2);
    EXPECT_TRUE(contourA.IsAlive() && contourB.IsAlive() && blendB.IsAlive());
}

TEST_F(EffectClearing, TheEffectOfAnEffectGroupSeparates) {
    const Shape a = rect(u"a"_s, 0, 0, 10, 10);
    const Shape group = effect(a, EffectExtrude);
    EXPECT_TRUE(a.Effect().IsNull());
    const Effect e = group.Effect();
    ASSERT_FALSE(e.IsNull());
    EXPECT_EQ(e.Type(), EffectExtrude);
    EXPECT_EQ(e.Control(), a);
    const ShapeRange parts = Effect(e).Separate();
    EXPECT_EQ(parts.Count(), 1);
    EXPECT_FALSE(group.IsAlive());
}

TEST_F(EffectClearing, ConvertingAColourThatIsNoneChangesNothing) {
    const Shape s = rect(u"s"_s, 0, 0, 10, 10);
    s.Fill().ApplyFountainFill(Color(ColorValue::rgb(255, 0, 0)), Color(ColorValue::rgb(0, 0, 255)));
    Color uniform = s.Fill().UniformColor();
    EXPECT_EQ(uniform.Type(), ColorNone);
    EXPECT_NO_THROW(uniform.ConvertToCMYK());
    EXPECT_NO_THROW(uniform.ConvertToGray());
    EXPECT_EQ(s.Fill().Type(), 2);
    Color fresh;
    fresh.ConvertToRGB();
    EXPECT_EQ(fresh.Type(), ColorNone);
}

} // namespace
} // namespace qv::draw::test
