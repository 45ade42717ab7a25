// Colours: every model reads and writes, converts, round-trips through its text; fresh
// colours are type 0; colours read from shapes are live.
#include "DrawTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

// Adds nothing to DrawTest; the app, doc and layer these tests use come from that fixture.
class Colors : public DrawTest {};

TEST_F(Colors, FreshColourIsTypeZeroAndReadsAsNoColour) {
    Color c = app.CreateColor();
    EXPECT_EQ(c.Type(), 0);
    // A colour with no model gives 0 for every CMYK component, so their sum must be 0.
    EXPECT_EQ(c.CMYKCyan() + c.CMYKMagenta() + c.CMYKYellow() + c.CMYKBlack(), 0);
    EXPECT_EQ(c.ToString(), QString());
}

TEST_F(Colors, TextRoundTripsForEveryModel) {
    // Each entry sets one model on a fresh colour, so no component from an earlier model can leak
    // into the next round trip.
    const std::vector<std::function<void(Color&)>> assign = {
        [](Color& c) { c.CMYKAssign(10, 20, 30, 40); },
        [](Color& c) { c.RGBAssign(1, 2, 3); },
        [](Color& c) { c.CMYAssign(4, 5, 6); },
        [](Color& c) { c.GrayAssign(77); },
        [](Color& c) { c.HSBAssign(359, 50, 60); },
        [](Color& c) { c.HLSAssign(10, 20, 30); },
        [](Color& c) { c.LabAssign(40, -100, 127); },
        [](Color& c) { c.YIQAssign(9, 8, 7); },
        [](Color& c) {
            // The Pantone entry starts from CMYK values and then switches the model; its name and
            // tint must survive the trip as well.
            ColorValue v = ColorValue::cmyk(0, 93, 79, 0);
            v.model = ColorPantone;
            v.name = u"PANTONE 185, C|*"_s; // separators inside a name
            v.tint = 50;
            c.setValue(v);
        },
    };
    for (const auto& a : assign) {
        Color c;
        a(c);
        const QString text = c.ToString();
        // The name holds '|' and '*', so the text form must carry them in some other spelling, or
        // the round trip below could not succeed.
        EXPECT_FALSE(text.contains(u'|')) << qPrintable(text);
        EXPECT_FALSE(text.contains(u'*')) << qPrintable(text);
        // Only the RGB model may put "RGB" in its text; a stray match in another model's text
        // fails here.
        EXPECT_EQ(text.contains(u"RGB"_s), c.Type() == ColorRGB) << qPrintable(text);
        Color back;
        back.StringAssign(text);
        // Compared with IsSame rather than by text, so any spelling that reads back to the same
        // colour passes.
        EXPECT_TRUE(back.IsSame(c)) << qPrintable(text);
    }
    Color x;
    // A hand-written RGB text is read; its green component comes out as 128.
    x.StringAssign(u"RGB255,USER,255,128,0,0"_s);
    EXPECT_EQ(x.Type(), ColorRGB);
    EXPECT_EQ(x.RGBGreen(), 128);
    // Unreadable text throws rather than leaving a default colour behind.
    EXPECT_THROW(x.StringAssign(u"nonsense"_s), HostError);
}

TEST_F(Colors, ConversionsBetweenModels) {
    Color c;
    c.CMYKAssign(0, 100, 100, 0);
    // Reading RGB from a CMYK colour converts a copy; the next check shows the stored model is
    // still CMYK.
    EXPECT_EQ(c.RGBRed(), 255); // read through a converted copy
    EXPECT_EQ(c.Type(), ColorCMYK);
    c.ConvertToRGB();
    EXPECT_EQ(c.Type(), ColorRGB);
    EXPECT_EQ(c.RGBRed(), 255);
    EXPECT_EQ(c.RGBGreen(), 0);
    // Pure red is hue 0 at full saturation.
    c.ConvertToHSB();
    EXPECT_EQ(c.HSBHue(), 0);
    EXPECT_EQ(c.HSBSaturation(), 100);
    // Red taken through RGB and HSB comes back to CMYK with magenta 100 and cyan 0.
    c.ConvertToCMYK();
    EXPECT_EQ(c.CMYKMagenta(), 100);
    EXPECT_EQ(c.CMYKCyan(), 0);
    Color w;
    w.RGBAssign(255, 255, 255);
    w.ConvertToLab();
    EXPECT_EQ(w.LabLuminance(), 100);
    w.ConvertToGray();
    EXPECT_EQ(w.Gray(), 255);
    Color k;
    k.RGBAssign(0, 0, 0);
    k.ConvertToCMYK();
    EXPECT_EQ(k.CMYKBlack(), 100);
    // An RGB red is not a CMYK red.
    Color rgbRed = app.CreateRGBColor(255, 0, 0), cmykRed = app.CreateCMYKColor(0, 100, 100, 0);
    // IsSame looks at the model, not only at how the colour looks.
    EXPECT_FALSE(rgbRed.IsSame(cmykRed));
    // Hues are whole numbers rounded to the nearest: 119.6 gives 120, not 119.
    EXPECT_EQ(app.CreateHSBColor(119.6, 100, 100).HSBHue(), 120);
    // Components run 0 to 255; 256 is refused with an error.
    EXPECT_THROW(c.RGBAssign(256, 0, 0), HostError);
}

TEST_F(Colors, ColoursReadFromShapesAreLive) {
    Shape s = layer.CreateRectangle(0, 10, 10, 0);
    s.ApplyUniformFill(app.CreateCMYKColor(0, 0, 0, 100));
    // The colour read from the fill is bound to the shape, so the write below lands on the shape.
    Color fill = s.Fill().UniformColor();
    fill.CMYKAssign(100, 0, 0, 0);
    EXPECT_EQ(s.Fill().UniformColor().CMYKCyan(), 100);
    // CopyAssign on a live colour replaces its model too, turning the outline RGB.
    s.Outline().Color().CopyAssign(app.CreateRGBColor(0, 255, 0));
    EXPECT_EQ(s.Outline().Color().Type(), ColorRGB);
    // A free copy is not.
    Color copy = s.Fill().UniformColor().GetCopy();
    copy.GrayAssign(0);
    EXPECT_EQ(s.Fill().UniformColor().Type(), ColorCMYK);
    // Writing through the live colour is an undoable change.
    doc.Undo(2);
    EXPECT_EQ(s.Fill().UniformColor().CMYKBlack(), 100);
}

TEST_F(Colors, FountainStopsAndNames) {
    Shape s = layer.CreateRectangle(0, 10, 10, 0);
    FountainFill f = s.Fill().ApplyFountainFill(app.CreateCMYKColor(0, 0, 0, 100), app.CreateCMYKColor(0, 0, 0, 0));
    // Colors() holds only added stops; the start and end colours are not counted.
    f.Colors().Add(app.CreateRGBColor(1, 2, 3), 70);
    f.Colors().Add(app.CreateRGBColor(4, 5, 6), 30);
    ASSERT_EQ(f.Colors().Count(), 2);
    // Stops are kept by position and counted from 1: the one at 30 comes first though it was added
    // second.
    EXPECT_EQ(f.Colors().Item(1).Position(), 30);
    // Item(2) is the stop at 70; writing through it reaches the shape's fill.
    f.Colors().Item(2).Color().RGBAssign(9, 9, 9);
    EXPECT_EQ(s.Fill().Fountain().Colors().Item(2).Color().RGBRed(), 9);
    f.EndColor().CMYKAssign(0, 0, 100, 0);
    EXPECT_EQ(s.Fill().Fountain().EndColor().CMYKYellow(), 100);
    // A fountain fill has no pattern, so asking for one throws.
    EXPECT_THROW(s.Fill().Pattern(), HostError);
    // Name(true) appends the model's components in parentheses after the name.
    EXPECT_EQ(app.CreateCMYKColor(0, 0, 0, 100).Name(true), u"Black (C:0 M:0 Y:0 K:100)"_s);
}

} // namespace
} // namespace qv::draw::test
