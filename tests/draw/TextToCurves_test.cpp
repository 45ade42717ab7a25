// Texts converted to curves run by run: each run's size, font and weight reach its glyph
// outlines, the outlines stay in the text's box, and closing Béziers of glyphs survive.
#include "DrawTestSupport.h"

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

struct SideStats {
    double height = 0, width = 0; // largest sub-path box
    int nodes = 0;                // most nodes in one sub-path
};

class TextConversion : public DrawTest {
protected:
    // The box of a text shape, converted in place; the curve's sub-paths one per glyph.
    Rect convert(const Shape& text) {
        const Rect box = text.BoundingBox();
        ShapeRange(QList<Shape>{text}).ConvertToCurves();
        return box;
    }
    static SideStats stats(const Curve& c, int from, int to) {
        SideStats s;
        for (int i = from; i <= to; ++i) {
            const SubPath sp = c.SubPaths().Item(i);
            s.height = std::max(s.height, sp.BoundingBox().Height());
            s.width = std::max(s.width, sp.BoundingBox().Width());
            s.nodes = std::max(s.nodes, sp.NodeCount());
        }
        return s;
    }
    static bool inside(const Rect& inner, const Rect& outer) {
        const double tol = 0.01;
        return inner.Left() >= outer.Left() - tol && inner.Right() <= outer.Right() + tol &&
               inner.Bottom() >= outer.Bottom() - tol && inner.Top() <= outer.Top() + tol;
    }
};

TEST_F(TextConversion, TheSecondHalfKeepsItsOwnFormat) {
    // "IIII" in DejaVu Sans 12 pt; one "I" is one sub-path in both DejaVu faces, so the
    // first two sub-paths are the first half.
    struct Case {
        const char* what;
        std::function<void(TextRange)> change;
        std::function<bool(const SideStats& left, const SideStats& right)> holds;
    };
    const Case cases[] = {
        {"four times the size", [](TextRange r) { r.SetSize(48); },
         [](const SideStats& l, const SideStats& r) { return r.height > 3.5 * l.height; }},
        {"a serif font", [](TextRange r) { r.SetFont(u"DejaVu Serif"_s); },
         [](const SideStats& l, const SideStats& r) { return r.nodes > l.nodes && r.width > 2 * l.width; }},
        {"bold", [](TextRange r) { r.SetBold(true); },
         [](const SideStats& l, const SideStats& r) { return r.width > 1.2 * l.width; }},
    };
    for (const Case& k : cases) {
        Shape text = layer.CreateArtisticText(10, 100, u"IIII"_s, 0, 0, u"DejaVu Sans"_s, 12);
        k.change(text.Text().Story().Range(2, 4));
        const Rect box = convert(text);
        ASSERT_EQ(text.Type(), 3) << k.what;
        const Curve c = text.Curve();
        ASSERT_EQ(c.SubPathCount(), 4) << k.what;
        EXPECT_TRUE(k.holds(stats(c, 1, 2), stats(c, 3, 4))) << k.what;
        EXPECT_TRUE(inside(c.BoundingBox(), box)) << k.what << ": glyphs beyond the text's box";
    }
}

TEST_F(TextConversion, MixedChineseAndLatinRunsConvert) {
    Shape text = layer.CreateArtisticText(10, 50, u"文字Text"_s, 0, 0, u"Noto Sans CJK SC"_s, 24);
    text.Text().Story().Range(2, 6).SetFont(u"DejaVu Serif"_s);
    const Rect box = convert(text);
    ASSERT_EQ(text.Type(), 3);
    const Curve c = text.Curve();
    EXPECT_GT(c.SubPathCount(), 8);
    EXPECT_TRUE(inside(c.BoundingBox(), box));
    // The Latin part starts after the two ideographs, two ems in.
    EXPECT_GT(c.BoundingBox().Width(), 2 * 24 * 25.4 / 72);
}

TEST_F(TextConversion, ClosingBeziersOfGlyphsStay) {
    // The outer and inner contours of "O" are Béziers only, the last one ending on the
    // start; a closing straight line would flatten a part of every contour.
    Shape text = layer.CreateArtisticText(10, 50, u"OO"_s, 0, 0, u"DejaVu Sans"_s, 36);
    convert(text);
    const QList<CurveElement> info = text.Curve().GetCurveInfo();
    ASSERT_FALSE(info.isEmpty());
    EXPECT_EQ(std::count_if(info.begin(), info.end(), [](const CurveElement& e) { return e.ElementType == ElementLine; }),
              0);
    EXPECT_EQ(text.Curve().SubPathCount(), 4);
    EXPECT_TRUE(text.Curve().Closed());
}

TEST_F(TextConversion, PointSizesMeasureInPoints) {
    // DejaVu Sans draws its "H" 0.729 em tall and advances it 0.752 em; at 72 pt one em is
    // 25.4 mm. Font pixels read as points made every text a third too large.
    Shape text = layer.CreateArtisticText(10, 50, u"H"_s, 0, 0, u"DejaVu Sans"_s, 72);
    const double em = 25.4;
    EXPECT_NEAR(text.BoundingBox().Width(), 0.752 * em, 0.05 * em);
    convert(text);
    EXPECT_NEAR(text.Curve().BoundingBox().Height(), 0.729 * em, 0.02 * em);
}

TEST_F(TextConversion, SmallTextsMeasureAsTheLargeScaledDown) {
    // At a few pixels an em the font system rounds every advance to a whole pixel; a line
    // of narrow letters then comes out several per cent too wide or too narrow.
    const QString line = u"illustrative minimum, filling 1111"_s;
    for (const double size : {7.5, 9.0, 22.5}) {
        SCOPED_TRACE(size);
        Shape small = layer.CreateArtisticText(10, 50, line, 0, 0, u"DejaVu Sans"_s, size);
        Shape large = layer.CreateArtisticText(10, 150, line, 0, 0, u"DejaVu Sans"_s, size * 10);
        EXPECT_NEAR(small.BoundingBox().Width() * 10, large.BoundingBox().Width(), 0.002 * large.BoundingBox().Width());
        EXPECT_NEAR(small.BoundingBox().Height() * 10, large.BoundingBox().Height(), 0.002 * large.BoundingBox().Height());
        convert(small);
        convert(large);
        EXPECT_NEAR(small.Curve().BoundingBox().Width() * 10, large.Curve().BoundingBox().Width(),
                    0.002 * large.Curve().BoundingBox().Width());
    }
}

TEST_F(TextConversion, RunsOfTwoColoursBecomeAGroupOfTwoCurves) {
    Shape text = layer.CreateArtisticText(10, 50, u"RedBlue"_s, 0, 0, u"DejaVu Sans"_s, 24);
    text.Text().Story().Range(0, 3).Fill().ApplyUniformFill(app.CreateRGBColor(255, 0, 0));
    text.Text().Story().Range(3, 7).Fill().ApplyUniformFill(app.CreateRGBColor(0, 0, 255));
    const Rect box = convert(text);
    ASSERT_EQ(text.Type(), 7);
    ASSERT_EQ(text.Shapes().Count(), 2);
    Shape red, blue;
    for (const Shape& s : text.Shapes().All().items()) {
        ASSERT_EQ(s.Type(), 3);
        (s.Fill().UniformColor().RGBRed() == 255 ? red : blue) = s;
    }
    ASSERT_FALSE(red.IsNull() || blue.IsNull());
    EXPECT_EQ(blue.Fill().UniformColor().RGBBlue(), 255);
    EXPECT_LT(red.BoundingBox().Right(), blue.BoundingBox().Left() + 0.5);
    EXPECT_TRUE(inside(text.BoundingBox(), box));

    doc.Undo();
    EXPECT_EQ(text.Type(), 6);
    EXPECT_EQ(text.Text().Story().Text(), u"RedBlue"_s);
}

TEST_F(TextConversion, ATextOfTwoColoursCombinesAsOneCurve) {
    Shape text = layer.CreateArtisticText(10, 50, u"RedBlue"_s, 0, 0, u"DejaVu Sans"_s, 24);
    text.Text().Story().Range(0, 3).Fill().ApplyUniformFill(app.CreateRGBColor(255, 0, 0));
    text.Text().Story().Range(3, 7).Fill().ApplyUniformFill(app.CreateRGBColor(0, 0, 255));
    Shape box = layer.CreateRectangle(10, 40, 20, 30);
    const Shape combined = ShapeRange(QList<Shape>{text, box}).Combine();
    ASSERT_EQ(combined.Type(), 3);
    EXPECT_GT(combined.Curve().SubPathCount(), 7) << "the glyphs and the rectangle";
    EXPECT_EQ(layer.Shapes().Count(), 1) << "nothing left out of the combination";
}

TEST_F(TextConversion, RunsThatDrawNothingMakeNoCurve) {
    // A space, a line break and a trailing space have looks of their own but no glyphs.
    Shape text = layer.CreateArtisticText(10, 50, u"Red Blue\r\nRed "_s, 0, 0, u"DejaVu Sans"_s, 24);
    TextRange all = text.Text().Story().Range(0, 14);
    all.Fill().ApplyUniformFill(app.CreateRGBColor(255, 0, 0));
    text.Text().Story().Range(4, 8).Fill().ApplyUniformFill(app.CreateRGBColor(0, 0, 255));
    text.Text().Story().Range(3, 4).Fill().ApplyUniformFill(app.CreateRGBColor(0, 255, 0));
    text.Text().Story().Range(8, 10).Fill().ApplyUniformFill(app.CreateRGBColor(0, 255, 0));
    text.Text().Story().Range(13, 14).Fill().ApplyUniformFill(app.CreateRGBColor(0, 255, 0));
    convert(text);
    ASSERT_EQ(text.Type(), 7);
    EXPECT_EQ(text.Shapes().Count(), 2) << "red and blue; green has no glyph";
    for (const Shape& s : text.Shapes().All().items()) EXPECT_GT(s.Curve().SubPathCount(), 0);

    // Only one look draws, after a space of another: one curve, in the look that draws.
    Shape one = layer.CreateArtisticText(10, 80, u" Red"_s, 0, 0, u"DejaVu Sans"_s, 24);
    one.Text().Story().Range(0, 4).Fill().ApplyUniformFill(app.CreateRGBColor(255, 0, 0));
    one.Text().Story().Range(0, 1).Fill().ApplyUniformFill(app.CreateRGBColor(0, 255, 0));
    convert(one);
    ASSERT_EQ(one.Type(), 3);
    EXPECT_EQ(one.Fill().UniformColor().RGBRed(), 255);
    EXPECT_EQ(one.Fill().UniformColor().RGBGreen(), 0);
    doc.Undo();
    EXPECT_EQ(one.Type(), 6);
}

TEST_F(TextConversion, CharacterSpacingKeepsCharactersBeyondSixteenBits) {
    // U+20BB7, a name character outside the basic plane, is two UTF-16 units; spaced out
    // it is still one glyph, not two halves that draw as nothing or as boxes.
    const QString text = QString::fromUcs4(U"\U00020BB7A\U00020BB7");
    auto converted = [&](double spacing) {
        Shape t = layer.CreateArtisticText(10, 50, text, 0, 0, u"Noto Sans CJK SC"_s, 24);
        t.Text().Story().SetCharSpacing(spacing);
        const Rect box = convert(t);
        EXPECT_TRUE(inside(t.Curve().BoundingBox(), box)) << spacing;
        return t.Curve();
    };
    const Curve plain = converted(0), spaced = converted(50);
    EXPECT_EQ(spaced.SubPathCount(), plain.SubPathCount());
    EXPECT_EQ(spaced.NodeCount(), plain.NodeCount());
    // Two gaps of half an em: 24 pt.
    EXPECT_NEAR(spaced.BoundingBox().Width() - plain.BoundingBox().Width(), 24 * 25.4 / 72, 0.3);
}

} // namespace
} // namespace qv::draw::test
