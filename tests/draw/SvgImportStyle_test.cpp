// SVG import look: colours, the cascade of attributes, style sheets and style
// attributes, inheritance, strokes, fill rules, opacity and gradients.
#include "SvgImportSupport.h"

#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/internal/Nodes.h"

using namespace qv::draw;
using namespace qv::draw::test;

namespace {

class SvgStyle : public SvgImportTest {};

struct ColorCase {
    const char* body;
    int r, g, b;
    int transparency = 0;
};

} // namespace

// The cascade cases are traced as follows. `#b` outranks `.a` and `rect` by specificity, so the
// result is green. `rect.a` outranks the later `.a`, so blue. `.a` and `.b` tie, so the later rule
// wins whatever the class order, giving green. `g .a` and `:hover` do not match and `*` does,
// giving green. `title + rect` fails because `desc` sits between them. `desc ~ rect` fails because
// `desc` comes after the rectangle. `[lang|=en]` takes `en-GB` but not `english`.
TEST_F(SvgStyle, ColoursInEveryFormAndTheCascade) {
    // Each body's `%1` is replaced with these attributes, so every case draws one 10 × 10
    // rectangle.
    const char* rect = "width='10' height='10'";
    // Worked alphas: `#00ff0080` has alpha 0x80 = 128 of 255, about 50.2% opaque, so transparency
    // is 50. `#00F8` widens to 0x88 = 136, 53.3% opaque, so 47. An alpha of .25 gives 75. The 50%
    // channel and 25% lightness at full saturation both give 127.5, which is read as 128.
    const ColorCase cases[] = {
        {"<rect %1 fill='#f00'/>", 255, 0, 0},
        {"<rect %1 fill='#00ff0080'/>", 0, 255, 0, 50},
        {"<rect %1 fill='#00F8'/>", 0, 0, 255, 47},
        {"<rect %1 fill='rgb(0, 0, 255)'/>", 0, 0, 255},
        {"<rect %1 fill='rgb(100%,50%,0%)'/>", 255, 128, 0},
        {"<rect %1 fill='rgba(0,128,0,0.25)'/>", 0, 128, 0, 75},
        {"<rect %1 fill='rgb(0 128 0 / 50%)'/>", 0, 128, 0, 50},
        {"<rect %1 fill='SteelBlue'/>", 70, 130, 180},
        {"<rect %1 fill='hsl(120, 100%, 25%)'/>", 0, 128, 0},
        {"<rect %1 fill='url(#nothing) #00f'/>", 0, 0, 255}, // the fallback
        {"<rect %1 fill='#0f0' style='fill: #123456'/>", 0x12, 0x34, 0x56},
        {"<rect %1 fill='bogus' style='fill:#ff0000'/>", 255, 0, 0},
        {"<g fill='#00f'><rect %1/></g>", 0, 0, 255},
        {"<g style='fill:#00f'><g><rect %1/></g></g>", 0, 0, 255},
        {"<g fill='#00f'><rect %1 fill='inherit'/></g>", 0, 0, 255},
        {"<g color='#0000ff'><rect %1 fill='currentColor'/></g>", 0, 0, 255},
        {"<g fill='currentColor'><rect %1 color='#ff0000'/></g>", 255, 0, 0},
        {"<rect %1/>", 0, 0, 0}, // black by default
        // Style sheets: specificity, then order; the style attribute above them, the
        // presentation attribute below.
        {"<style>.a{fill:#00f} #b{fill:#0f0} rect{fill:#f00}</style><rect %1 id='b' class='a'/>", 0, 255, 0},
        {"<style>rect.a{fill:#00f} .a{fill:#0f0}</style><rect %1 class='a'/>", 0, 0, 255},
        {"<style>.a{fill:#00f} .b{fill:#0f0}</style><rect %1 class='b a'/>", 0, 255, 0},
        {"<style>.x, .a {fill:#00f}</style><rect %1 class='a'/>", 0, 0, 255},
        {"<style>.a{fill:#00f}</style><rect %1 class='a' fill='#f00'/>", 0, 0, 255},
        {"<style>.a{fill:#00f}</style><rect %1 class='a' style='fill:#f00'/>", 255, 0, 0},
        {"<style><![CDATA[ /* c */ .a { fill : #00f !important; } @media print { .a {fill:#f00} } ]]></style>"
         "<rect %1 class='a'/>",
         0, 0, 255},
        {"<style>@charset \"utf-8\"; @import url(x.css); .a{fill:#00f}</style><rect %1 class='a'/>", 0, 0, 255},
        {"<style>g .a{fill:#f00} .a:hover{fill:#f00} *{fill:#0f0}</style><rect %1 class='a'/>", 0, 255, 0},
        {"<style>.st0{fill:#00f}</style><g class='st0'><rect %1/></g>", 0, 0, 255}, // inherited from a rule
        // Sibling combinators and the language-prefix attribute test.
        {"<style>g + rect{fill:#00f}</style><g/><rect %1/>", 0, 0, 255},
        {"<style>title + rect{fill:#f00}</style><title/><desc/><rect %1 fill='#0f0'/>", 0, 255, 0},
        {"<style>title ~ rect{fill:#00f}</style><title/><desc/><rect %1 fill='#0f0'/>", 0, 0, 255},
        {"<style>desc ~ rect{fill:#f00}</style><rect %1 fill='#0f0'/><desc/>", 0, 255, 0},
        {"<style>#a+g>rect{fill:#00f}</style><g id='a'/> <g><rect %1/></g>", 0, 0, 255},
        {"<style>[lang|=en]{fill:#00f}</style><rect %1 lang='en-GB'/>", 0, 0, 255},
        {"<style>[lang|=en]{fill:#f00}</style><rect %1 lang='english' fill='#0f0'/>", 0, 255, 0},
    };
    // Each case is imported, checked and deleted on its own, so later cases start from an empty
    // layer.
    for (const ColorCase& c : cases) {
        // `QString::arg` fills `%1` with the rectangle's size, and the result goes back to UTF-8
        // bytes for the import.
        const QByteArray body = QString::fromUtf8(c.body).arg(QString::fromUtf8(rect)).toUtf8();
        // The body is traced so a failure names the case that broke.
        SCOPED_TRACE(body.constData());
        // `ASSERT_EQ` ends this test at the first case that does not import as exactly one shape,
        // since `Item(1)` would otherwise fail.
        const ShapeRange r = importMm(body);
        ASSERT_EQ(r.Count(), 1);
        const Shape s = r.Item(1);
        // Every case, the fallback included, must come in with the same fill type, so a failed
        // colour parse cannot pass by leaving the fill at another type.
        ASSERT_EQ(s.Fill().Type(), 1);
        EXPECT_TRUE(rgbIs(s.Fill().UniformColor(), c.r, c.g, c.b));
        EXPECT_EQ(s.TransparencyUniform(), c.transparency);
        s.Delete();
    }
}

// `fill='none'` drops the fill but keeps the stroke. Hidden or undisplayed elements produce no
// shape, with one exception: `visibility` can be overridden by a child while `display` cannot.
TEST_F(SvgStyle, NothingPaintedAndNothingShown) {
    const Shape s = single("<rect width='10' height='10' fill='none' stroke='#f00'/>");
    EXPECT_EQ(s.Fill().Type(), 0);
    EXPECT_EQ(s.Outline().Type(), 1);
    // Of the six rectangles, the ones of sizes 1, 2, 3, 4 and 6 are hidden. Size 6's own
    // `display='inline'` does not bring it back, because its ancestor has `display:none`.
    const ShapeRange r = importMm(R"(
      <rect width='1' height='1' display='none'/>
      <rect width='2' height='2' style='visibility:hidden'/>
      <g display='none'><rect width='3' height='3'/></g>
      <g visibility='hidden'><rect width='4' height='4'/><rect width='5' height='5' visibility='visible'/></g>
      <g style='display:none'><g display='inline'><rect width='6' height='6'/></g></g>
      <rect width='7' height='7' fill='transparent' stroke='none'/>)");
    // Size 5 shows because `visibility='visible'` overrides the group's `hidden`. The transparent
    // rectangle is still imported, though it paints nothing.
    ASSERT_EQ(r.Count(), 2) << "the visible child of the hidden group, and the transparent rectangle";
    // The visible rectangle is told apart by its width of 5.
    EXPECT_NEAR(r.Item(1).SizeWidth(), 5, 1e-6);
    EXPECT_EQ(r.Item(2).Fill().Type(), 0);
    EXPECT_EQ(r.Item(2).Outline().Type(), 0);
}

// Stroke widths are carried through transforms in millimetres, and caps, joins and dash arrays map
// onto the host outline's codes.
TEST_F(SvgStyle, StrokesWidthCapsJoinsDashes) {
    // Inside `scale(3)`, the second rectangle's stroke is 2 user units wide with dashes of 4 and
    // 2, which are 2 and 1 stroke widths.
    const ShapeRange r = importMm(R"(
      <rect width='10' height='10' stroke='#0000ff' stroke-width='0.5' stroke-linecap='round' stroke-linejoin='bevel'/>
      <g transform='scale(3)' stroke='black'><rect width='10' height='10' stroke-width='2' stroke-dasharray='4 2'/></g>
      <rect width='10' height='10' style='stroke:black;stroke-width:1;stroke-dasharray:none;stroke-linecap:square;stroke-linejoin:round'/>
      <rect width='10' height='10' stroke='black' stroke-width='0'/>
      <rect width='10' height='10' stroke='black' stroke-dasharray='0 0'/>)");
    ASSERT_EQ(r.Count(), 5);
    const Outline a = r.Item(1).Outline();
    EXPECT_NEAR(a.Width(), 0.5, 1e-9);
    EXPECT_TRUE(rgbIs(a.Color(), 0, 0, 255));
    EXPECT_EQ(a.LineCaps(), 1);
    EXPECT_EQ(a.LineJoin(), 2);
    EXPECT_EQ(a.DashStyle(), 0);
    // 2 user units × scale 3 = 6 mm on the page.
    EXPECT_NEAR(r.Item(2).Outline().Width(), 6, 1e-9) << "the width scales with the shape";
    EXPECT_EQ(r.Item(2).Outline().DashStyle(), 2) << "dashes two widths long: the short dash";
    EXPECT_EQ(r.Item(3).Outline().DashStyle(), 0);
    EXPECT_EQ(r.Item(3).Outline().LineCaps(), 2);
    EXPECT_EQ(r.Item(3).Outline().LineJoin(), 1);
    // A zero width drops the outline altogether rather than drawing a hairline.
    EXPECT_EQ(r.Item(4).Outline().Type(), 0) << "a zero width draws no outline";
    EXPECT_EQ(r.Item(5).Outline().DashStyle(), 0) << "an all-zero dash array draws solid";
}

// A dash array is expressed in stroke widths and matched to the closest host dash style.
TEST_F(SvgStyle, DashArraysTakeTheNearestDashStyle) {
    struct Case {
        const char* style;
        int dash;
    };
    // For example, `24,8` at width 2 becomes 12 and 4 widths. The `10%` case resolves against the
    // 100-unit viewport, giving dashes of 10 at width 1.
    const Case cases[] = {
        {"stroke-width:1;stroke-dasharray:5 5", 3},
        {"stroke-width:1;stroke-dasharray:5", 3}, // odd lists repeat
        {"stroke-width:2;stroke-dasharray:24,8", 4},
        {"stroke-width:1;stroke-dasharray:1 2", 1},
        {"stroke-width:1;stroke-dasharray:1 5", 8},
        {"stroke-width:1;stroke-dasharray:0 2;stroke-linecap:round", 7}, // round dots a width apart
        {"stroke-width:1;stroke-dasharray:2 2 2 2", 2},
        {"stroke-width:0.5;stroke-dasharray:4 1.5 0.5 1.5", 5},
        {"stroke-width:1;stroke-dasharray:1 2 3 4 5 6 7 8", 3}, // no style of that length
        {"stroke-width:1;stroke-dasharray:10%", 4}, // 10 of the 100 mm viewport
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // A 50-long horizontal line gives the dash pattern room to repeat.
        const Shape s = single(QByteArray("<line x2='50' stroke='black' style='") + c.style + "'/>");
        EXPECT_EQ(s.Outline().DashStyle(), c.dash);
        s.Delete();
    }
}

// The fill rule must survive the import into the curve.
TEST_F(SvgStyle, CurvesKeepTheirFillRule) {
    // Two squares running the same way round: non-zero fills the inner one, even-odd
    // leaves a hole. Squares running opposite ways leave a hole under both rules.
    const char* same = "M10 10 H90 V90 H10 Z M30 30 H70 V70 H30 Z";
    // The inner square's sides are reversed, so its winding cancels the outer one's.
    const char* opposite = "M10 10 H90 V90 H10 Z M30 30 V70 H70 V30 Z";
    struct Case {
        const char* d;
        const char* rule;
        // `IsOnShape` is tested at the centre and in the band between the squares.
        int centre; // IsOnShape: 0 outside, 2 inside
    };
    // Winding numbers at the centre: same direction gives 2, which only non-zero fills. Opposite
    // directions give 0, so both rules leave a hole.
    const Case cases[] = {{same, "nonzero", 2}, {same, "evenodd", 0}, {opposite, "nonzero", 0}, {opposite, "evenodd", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.d) + " " + c.rule);
        const Shape s = single(QByteArray("<path d='") + c.d + "' fill-rule='" + c.rule + "'/>");
        // `fromTop` turns the SVG y into the page's y. The point (50, 50) is the centre of the
        // inner square.
        EXPECT_EQ(s.IsOnShape(50, fromTop(50), 0.01), c.centre);
        // (20, 20) lies between the two squares, where the winding is 1 under every case, so it is
        // always inside.
        EXPECT_EQ(s.IsOnShape(20, fromTop(20), 0.01), 2);
        // The box is the outer square, from 10 to 90 in both directions, whatever the rule.
        EXPECT_TRUE(boxIs(s, pageTop(), {10, 10, 80, 80}));
        s.Delete();
    }
}

// Opacities multiply down to one uniform transparency, which is 100 minus the combined opacity in
// percent.
TEST_F(SvgStyle, OpacityBecomesUniformTransparency) {
    // Worked values: 1 − .5 = 50; 1 − .25 = 75; 1 − .4 = 60; .5 × .5 = .25 gives 75; and the rgba
    // alpha .5 × opacity .5 = .25 gives 75.
    const ShapeRange r = importMm(R"(
      <rect width='10' height='10' opacity='.5'/>
      <rect width='10' height='10' fill-opacity='0.25'/>
      <rect width='10' height='10' fill='none' stroke='black' stroke-opacity='40%'/>
      <g opacity='0.5'><rect width='10' height='10' fill-opacity='.5'/></g>
      <g opacity='0.5'><rect width='10' height='10'/><rect width='5' height='5'/></g>
      <rect width='10' height='10' fill='rgba(0,0,0,.5)' opacity='.5'/>)");
    ASSERT_EQ(r.Count(), 6);
    EXPECT_EQ(r.Item(1).TransparencyUniform(), 50);
    EXPECT_EQ(r.Item(2).TransparencyUniform(), 75);
    EXPECT_EQ(r.Item(3).TransparencyUniform(), 60) << "an outline-only shape takes the stroke's opacity";
    // The single-child group does not survive as a group, so its opacity multiplies into the
    // rectangle's fill opacity.
    EXPECT_EQ(r.Item(4).TransparencyUniform(), 75) << "a group of one folds into its shape";
    // With two children the group is kept, and the transparency is set on the group, not pushed
    // into each child.
    EXPECT_EQ(r.Item(5).Type(), 7);
    EXPECT_EQ(r.Item(5).TransparencyUniform(), 50) << "the group fades as one";
    // The child keeps its own transparency of 0, so the fade is not applied twice.
    EXPECT_EQ(r.Item(5).Shapes().Item(1).TransparencyUniform(), 0);
    EXPECT_EQ(r.Item(6).TransparencyUniform(), 75);
}

// Linear gradients become host fountains. Start and end are the first and last stops, inner stops
// are positioned in percent, and angles are measured with the page's y running up.
TEST_F(SvgStyle, LinearGradientsBecomeFountains) {
    const ShapeRange r = importMm(R"(
      <defs>
        <linearGradient id='rb'><stop offset='0' stop-color='#f00'/><stop offset='.5' style='stop-color:#0f0'/><stop offset='1' stop-color='blue'/></linearGradient>
        <linearGradient id='down' href='#rb' x2='0' y2='1'/>
        <linearGradient id='mid' xlink:href='#rb' gradientUnits='userSpaceOnUse' x1='25' x2='75'/>
        <linearGradient id='turned' xlink:href='#rb' gradientTransform='rotate(90 .5 .5)'/>
        <linearGradient id='one'><stop offset='0' stop-color='#0f0'/></linearGradient>
        <linearGradient id='faint'><stop stop-color='#000' stop-opacity='.5'/><stop offset='1' stop-color='#fff' stop-opacity='.5'/></linearGradient>
      </defs>
      <rect width='100' height='10' fill='url(#rb)'/>
      <rect width='100' height='10' fill='url(#down)'/>
      <rect width='100' height='10' fill='url(#mid)'/>
      <rect width='10' height='10' fill='url(#turned)'/>
      <rect width='10' height='10' fill='url(#one)'/>
      <rect width='10' height='10' fill='url(#faint)'/>
      <rect width='10' height='10' fill='none' stroke='url(#rb)'/>
      <circle r='10' fill='url(#rb)' transform='translate(50 50) rotate(45)'/>)");
    // The rectangle painted by `one` and the stroked rectangle still count among the eight shapes.
    ASSERT_EQ(r.Count(), 8);
    const FountainFill a = r.Item(1).Fill().Fountain();
    EXPECT_EQ(a.Type(), 1);
    EXPECT_NEAR(a.Angle(), 0, 1e-6);
    EXPECT_TRUE(rgbIs(a.StartColor(), 255, 0, 0));
    EXPECT_TRUE(rgbIs(a.EndColor(), 0, 0, 255));
    // Only the middle stop of the three is an inner colour, at 50%.
    ASSERT_EQ(a.Colors().Count(), 1);
    EXPECT_EQ(a.Colors().Item(1).Position(), 50);
    EXPECT_TRUE(rgbIs(a.Colors().Item(1).Color(), 0, 255, 0));

    const FountainFill down = r.Item(2).Fill().Fountain();
    // `fmod` after adding 360 brings a −90 angle to 270, so either form of the angle passes.
    EXPECT_NEAR(std::fmod(down.Angle() + 360, 360), 270, 1e-6) << "top to bottom: the page's y runs up";
    EXPECT_TRUE(rgbIs(down.StartColor(), 255, 0, 0));
    EXPECT_EQ(down.Colors().Count(), 1) << "stops inherited through href";

    // Stops where the user-space axis puts them on the box; padded outside.
    const FountainFill mid = r.Item(3).Fill().Fountain();
    EXPECT_TRUE(rgbIs(mid.StartColor(), 255, 0, 0));
    EXPECT_TRUE(rgbIs(mid.EndColor(), 0, 0, 255));
    ASSERT_EQ(mid.Colors().Count(), 3);
    EXPECT_EQ(mid.Colors().Item(1).Position(), 25);
    EXPECT_EQ(mid.Colors().Item(2).Position(), 50);
    EXPECT_EQ(mid.Colors().Item(3).Position(), 75);

    // A `rotate(90)` about the box's centre turns the left-to-right gradient to run downward, the
    // same 270 as `down`.
    EXPECT_NEAR(std::fmod(r.Item(4).Fill().Fountain().Angle() + 360, 360), 270, 1e-6);
    ASSERT_EQ(r.Item(5).Fill().Type(), 1) << "one stop paints one colour";
    EXPECT_TRUE(rgbIs(r.Item(5).Fill().UniformColor(), 0, 255, 0));
    // Both stops are half opaque, so the fill takes a uniform transparency of 50.
    EXPECT_EQ(r.Item(6).TransparencyUniform(), 50);
    // A gradient stroke is the stroke's area filled with the fountain.
    EXPECT_EQ(r.Item(7).Outline().Type(), 0);
    // The stroke's fill type is compared with the fountain type that `Fountain()` is read from.
    ASSERT_EQ(r.Item(7).Fill().Type(), 2);
    EXPECT_TRUE(rgbIs(r.Item(7).Fill().Fountain().StartColor(), 255, 0, 0));

    // Turned with its shape; the stops where the circle's own box puts them on the
    // 20 mm box the host spans.
    const FountainFill turned = r.Item(8).Fill().Fountain();
    // SVG's `rotate(45)` turns clockwise with y down, which is −45 with the page's y up.
    EXPECT_NEAR(turned.Angle(), -45, 1e-6);
    ASSERT_EQ(turned.Colors().Count(), 3);
    EXPECT_EQ(turned.Colors().Item(1).Position(), 15);
    EXPECT_EQ(turned.Colors().Item(2).Position(), 50);
    EXPECT_EQ(turned.Colors().Item(3).Position(), 85);
}

// The three rectangles come from one `<linearGradient>`, and this test shows that edits to one
// shape's fountain reach no other shape.
TEST_F(SvgStyle, ShapesOfOneGradientKeepTheirFountainsApart) {
    // Shapes painted by one gradient may hold one fountain between them: a change to one
    // shape's fountain, and its undo, leave the others' as they were.
    const ShapeRange r = importMm(R"(
      <linearGradient id='rb'><stop offset='0' stop-color='#f00'/><stop offset='.5' stop-color='#0f0'/><stop offset='1' stop-color='#00f'/></linearGradient>
      <rect width='10' height='10' fill='url(#rb)'/>
      <rect x='20' width='10' height='10' fill='url(#rb)'/>
      <rect x='40' width='10' height='10' fill='url(#rb)'/>)");
    ASSERT_EQ(r.Count(), 3);
    const Shape first = r.Item(1), second = r.Item(2), third = r.Item(3);
    // The three edits form one command group, so the single `Undo` below reverts them all
    // together.
    doc.BeginCommandGroup(QStringLiteral("edit"));
    second.Fill().Fountain().StartColor().RGBAssign(1, 2, 3);
    second.Fill().Fountain().Colors().Item(1).Color().RGBAssign(4, 5, 6);
    third.Fill().Fountain().SetAngle(90);
    doc.EndCommandGroup();
    // Neither the colour edits on `second` nor the angle change on `third` reach `first`'s
    // fountain, and `third` keeps its colours.
    for (const Shape& s : {first, third}) {
        EXPECT_TRUE(rgbIs(s.Fill().Fountain().StartColor(), 255, 0, 0));
        EXPECT_TRUE(rgbIs(s.Fill().Fountain().Colors().Item(1).Color(), 0, 255, 0));
    }
    // Only `third` was turned, so `first` and `second` keep angle 0.
    EXPECT_NEAR(first.Fill().Fountain().Angle(), 0, 1e-9);
    EXPECT_NEAR(second.Fill().Fountain().Angle(), 0, 1e-9);
    EXPECT_TRUE(rgbIs(second.Fill().Fountain().StartColor(), 1, 2, 3));
    EXPECT_TRUE(rgbIs(second.Fill().Fountain().Colors().Item(1).Color(), 4, 5, 6));
    // After undo, all three shapes read red, green at the inner stop, and angle 0 again.
    doc.Undo();
    for (const Shape& s : {first, second, third}) {
        EXPECT_TRUE(rgbIs(s.Fill().Fountain().StartColor(), 255, 0, 0));
        EXPECT_TRUE(rgbIs(s.Fill().Fountain().Colors().Item(1).Color(), 0, 255, 0));
        EXPECT_NEAR(s.Fill().Fountain().Angle(), 0, 1e-9);
    }
}

// Stops that lie on the straight blend of their neighbours are dropped, so a dense but linear list
// collapses to its ends.
TEST_F(SvgStyle, StopsOnTheBlendBetweenTheirNeighboursAreLeftOut) {
    // cairo writes every gradient as 256 stops; a straight ramp needs none of them.
    QByteArray ramp = "<linearGradient id='ramp'>", bent = "<linearGradient id='bent'>";
    // 257 stops, at offsets 0, 1/256, …, 1, since `i` runs up to and including 256.
    for (int i = 0; i <= 256; ++i) {
        // `t` is the offset, and it also sets the colour: red falls as blue rises.
        const double t = i / 256.0;
        const QByteArray offset = QByteArray::number(t);
        ramp += "<stop offset='" + offset + "' stop-color='" +
                QColor::fromRgbF(float(1 - t), 0, float(t)).name().toLatin1() + "'/>";
        // At t = 0.5 green is 1. Every other stop lies on one of the two straight halves.
        const double g = t < 0.5 ? 2 * t : 2 - 2 * t; // green up to the middle and back
        bent += "<stop offset='" + offset + "' stop-color='" + QColor::fromRgbF(0, float(g), 0).name().toLatin1() + "'/>";
    }
    const ShapeRange r = importMm("<defs>" + ramp + "</linearGradient>" + bent +
                                  "</linearGradient></defs><rect width='100' height='10' fill='url(#ramp)'/>"
                                  "<rect width='100' height='10' fill='url(#bent)'/>");
    ASSERT_EQ(r.Count(), 2);
    // The ramp keeps only its start and end, so no inner colour is left.
    EXPECT_EQ(r.Item(1).Fill().Fountain().Colors().Count(), 0);
    const FountainFill bentFill = r.Item(2).Fill().Fountain();
    // The peak at 50% is the one stop not on a straight line between its neighbours.
    ASSERT_EQ(bentFill.Colors().Count(), 1) << "only the turning point";
    EXPECT_EQ(bentFill.Colors().Item(1).Position(), 50);
    EXPECT_TRUE(rgbIs(bentFill.Colors().Item(1).Color(), 0, 255, 0));
}

// Radial gradients become radial fountains that run from the rim inward, with the centre offset in
// percent of the half box.
TEST_F(SvgStyle, RadialGradientsBecomeRadialFountains) {
    const ShapeRange r = importMm(R"(
      <radialGradient id='c'><stop offset='0' stop-color='#fff'/><stop offset='1' stop-color='#000'/></radialGradient>
      <radialGradient id='off' href='#c' cx='25%' cy='.75'/>
      <radialGradient id='small' href='#c' gradientUnits='userSpaceOnUse' cx='50' cy='50' r='25'/>
      <radialGradient id='focal' href='#c' fx='.75'/>
      <rect width='100' height='100' fill='url(#c)'/>
      <rect width='100' height='100' fill='url(#off)'/>
      <rect width='100' height='100' fill='url(#small)'/>
      <rect width='100' height='100' fill='url(#focal)'/>)");
    ASSERT_EQ(r.Count(), 4);
    // `c` uses the default centre and radius of one half of the 100 × 100 box.
    const FountainFill c = r.Item(1).Fill().Fountain();
    EXPECT_EQ(c.Type(), 2);
    // The host runs from the rim (start) to the centre (end), so SVG's first stop is the end
    // colour.
    EXPECT_TRUE(rgbIs(c.EndColor(), 255, 255, 255)) << "the host's end colour is the centre";
    EXPECT_TRUE(rgbIs(c.StartColor(), 0, 0, 0));
    EXPECT_NEAR(c.CenterOffsetX(), 0, 1e-6);
    // The gradient reaches 50 of the host's 70.7 to the corners; black beyond.
    ASSERT_GE(c.Colors().Count(), 1);
    // The gradient's radius is 50, but the host's circle reaches the corners at 70.7. Black pads
    // from the rim to (70.7 − 50) / 70.7 ≈ 29.3%, so the stop is at 29.
    EXPECT_EQ(c.Colors().Item(1).Position(), 29);
    EXPECT_TRUE(rgbIs(c.Colors().Item(1).Color(), 0, 0, 0));
    const FountainFill off = r.Item(2).Fill().Fountain();
    // cx = 25% of 100 puts the centre 25 left of the middle, which is −50% of the half width of
    // 50.
    EXPECT_NEAR(off.CenterOffsetX(), -50, 1e-6);
    // cy = .75 puts the centre 25 below the middle, which is −50%.
    EXPECT_NEAR(off.CenterOffsetY(), -50, 1e-6) << "below the middle: the page's y runs up";
    const FountainFill small = r.Item(3).Fill().Fountain();
    // Radius 25 of the host's 70.7: (70.7 − 25) / 70.7 ≈ 64.6%, so 65.
    EXPECT_EQ(small.Colors().Item(1).Position(), 65);
    // A focal point apart from the centre: the gradient in its own frame, the focus half
    // way out to the rim (in the frame's unit circle, which spans the square box).
    const internal::FountainData& focal = r.Item(4).node()->d.fill.fountain.get();
    EXPECT_TRUE(focal.framed);
    EXPECT_NEAR(focal.focalX, 0.5, 1e-9);
    EXPECT_NEAR(focal.focalY, 0, 1e-9);
    // The frame maps the unit circle onto the 0-to-1 box: scale by 0.5, then shift by 0.5. `m22`
    // is compared by size because its sign depends on how the y axis is turned.
    EXPECT_NEAR(focal.frame.m11(), 0.5, 1e-9);
    EXPECT_NEAR(std::abs(focal.frame.m22()), 0.5, 1e-9);
    EXPECT_NEAR(focal.frame.dx(), 0.5, 1e-9);
    // Item 1's focus is at its centre, so it needs no frame.
    EXPECT_FALSE(r.Item(1).node()->d.fill.fountain->framed) << "a circle about its focus keeps the box rules";
}
