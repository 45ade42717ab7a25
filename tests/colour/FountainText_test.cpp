// Fountain texts on the drawing host: the fields written and read back, the made
// fountains (through shapes by their places, around one colour) and the description.
#include "colour/B_ColorFunctions_Fountain.h"

#include "automation/draw/DrawHost.h"
#include "FixtureColours.h"
#include "support/DrawDocumentFixture.h"

#include <cmath>
#include <stdexcept>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Color;
using draw::ColorValue;
using draw::Shape;
using draw::ShapeRange;

namespace {

// Colour texts in the host's ToString form, used to build fountain texts by hand and to compare
// the fields that are read back.
const QString kRedText = u"RGB255,USER,255,0,0,0"_s;
const QString kRgbBlue = u"RGB255,USER,0,0,255,0"_s;
const QString kRgbWhite = u"RGB255,USER,255,255,255,0"_s;

// Fixture helpers that make shapes with a uniform fill; such a fill reports type 1, so type 1 in
// later checks marks a shape that no fountain reached.
class FountainTexts : public DrawDocumentFixture {
protected:
    Shape filled(const QString& name, double left, double bottom, double right, double top, const ColorValue& c) {
        Shape s = rect(name, left, bottom, right, top);
        s.Fill().ApplyUniformFill(Color(c));
        return s;
    }
    // A 10 by 10 red square at x; distinct x values keep the test shapes apart on the page.
    Shape plain(double x = 0) { return filled(u"s"_s, x, 0, x + 10, 10, kRgbRed); }
    // Splits a fountain text into its fields: start, end, mids, type, angle, steps, edge pad, mid
    // point, blend, centre X and centre Y.
    static QStringList fields(const QString& text) { return text.split(u'*'); }
};

TEST_F(FountainTexts, ShapeFountainWrittenFieldByFieldAndReadBackWhole) {
    Shape s = plain();
    // Two RGB ends and no mids; the host's defaults then show in the text as type 1, 256 steps,
    // edge pad 0 and mid point 50.
    draw::FountainFill f = s.Fill().ApplyFountainFill(Color(ColorValue::rgb(255, 0, 0)), Color(ColorValue::rgb(0, 0, 255)));
    f.SetAngle(-0.5);
    // Without mids the third field is empty: two "*" follow the end colour.
    EXPECT_EQ(GetFountainText(s), kRedText + u"*"_s + kRgbBlue + u"**1*-0.5*256*0*50*0*0*0"_s);

    // The CMYK yellow keeps its own model in the text, so one mids field can hold colours of
    // different models.
    f.Colors().Add(Color(ColorValue::rgb(255, 255, 255)), 30);
    f.Colors().Add(Color(kYellow), 70);
    f.SetCenterOffsetX(12.25);
    f.SetCenterOffsetY(-3);
    const QString text = GetFountainText(s);
    // Mids are joined by "||" and each one is colour|position, so this field reads
    // white|30||yellow|70.
    EXPECT_EQ(fields(text)[2], kRgbWhite + u"|30||CMYK100,USER,0,0,100,0,0|70"_s);
    // Adding mids turns the blend field from 0 to 3.
    EXPECT_EQ(fields(text)[8], u"3"_s);

    Shape copy = plain(20);
    // Applying the whole text to another shape and reading it back gives the same text, so every
    // field round-trips, the centre offsets included.
    ApplyFountainText(text, copy);
    EXPECT_EQ(GetFountainText(copy), text);
    EXPECT_EQ(GetFountainText(plain(40)), QString()) << "a flat fill is no fountain";
}

TEST_F(FountainTexts, RealNumbersKeepAZeroBeforeThePoint) {
    const struct {
        double value;
        const char16_t* text;
    } cases[] = {{-0.5, u"-0.5"}, {0.25, u"0.25"}, {45, u"45"}, {-45, u"-45"}, {0, u"0"},
                 {1.0 / 3, u"0.333333333333333"}, {-0.125, u"-0.125"}, {123456.5, u"123456.5"}};
    // FountainNumberText writes up to 15 significant digits, drops trailing zeros and keeps the 0
    // before the point; for example, 1/3 gives 0.333333333333333.
    for (const auto& c : cases) EXPECT_EQ(FountainNumberText(c.value), QString::fromUtf16(c.text)) << c.value;
}

TEST_F(FountainTexts, BadFieldsAreSkippedAndGoodOnesApplied) {
    Shape s = plain();
    // End colour unreadable, angle and steps no numbers, one mid unreadable.
    ApplyFountainText(kRedText + u"*NOT A COLOUR*"_s + u"BAD,1|20||"_s + kRgbWhite + u"|60*1*abc*x*7*50*3*1.5*2"_s, s);
    // Fields that do not parse keep the host's own values, so the angle stays 0. Edge pad 7,
    // offsets 1.5 and 2, and the one readable mid at 60 are still applied.
    draw::FountainFill f = s.Fill().Fountain();
    // An unreadable end colour does not stop the start colour from being set.
    EXPECT_EQ(f.StartColor().ToString(), kRedText);
    ASSERT_EQ(f.Colors().Count(), 1);
    EXPECT_EQ(f.Colors().Item(1).Color().ToString(), kRgbWhite);
    EXPECT_EQ(f.Colors().Item(1).Position(), 60);
    EXPECT_EQ(f.Angle(), 0);
    EXPECT_EQ(f.EdgePad(), 7);
    EXPECT_EQ(f.CenterOffsetX(), 1.5);
    EXPECT_EQ(f.CenterOffsetY(), 2);

    // ParseFountainText fills only the fields that are present; the missing ones stay empty or
    // zero, so a two-field text parses without error.
    const FountainInfo info = ParseFountainText(u"a*b"_s);
    EXPECT_EQ(info.Mids, QString());
    EXPECT_EQ(info.Type, 0);
    EXPECT_EQ(info.CenterOffsetY, 0);
}

TEST_F(FountainTexts, MidPointOnlyWithoutMidsAndAngleOnlyForLinear) {
    Shape withMids = plain(), without = plain(20);
    // Both texts have the same fields apart from the mids, and only the shape without mids takes
    // mid point 20.
    ApplyFountainText(kRedText + u"*"_s + kRgbBlue + u"*"_s + kRgbWhite + u"|40*1*30*0*0*20*3*0*0"_s, withMids);
    ApplyFountainText(kRedText + u"*"_s + kRgbBlue + u"**1*30*0*0*20*0*0*0"_s, without);
    EXPECT_EQ(withMids.Fill().Fountain().MidPoint(), 50) << "the host's own mid point stays";
    EXPECT_EQ(without.Fill().Fountain().MidPoint(), 20);
    EXPECT_EQ(without.Fill().Fountain().Angle(), 30);

    // Types 2, 3 and 4 take the type but not the angle 45, which stays at the host's 0; of the
    // types tried, only type 1 gets its angle applied.
    for (int type : {2, 3, 4}) {
        Shape s = plain(40);
        ApplyFountainText(kRedText + u"*"_s + kRgbBlue + u"**%1*45*0*0*50*0*0*0"_s.arg(type), s);
        EXPECT_EQ(s.Fill().Fountain().Type(), type);
        EXPECT_EQ(s.Fill().Fountain().Angle(), 0) << "type " << type;
    }
}

TEST_F(FountainTexts, RangeGetsOneFountainAndOneShapeRangeChangesOnlyItself) {
    const QString text = kRedText + u"*"_s + kRgbBlue + u"*"_s + kRgbWhite + u"|40*1*30*0*0*50*3*0*0"_s;
    Shape a = plain(), b = plain(20), c = plain(40), outside = plain(60);
    // Every shape in the range gets the same fountain; shapes outside it keep their uniform fill
    // of type 1.
    ApplyFountainTextToRange(text, ShapeRange({a}));
    EXPECT_EQ(GetFountainText(a), text);
    EXPECT_EQ(b.Fill().Type(), 1);
    ApplyFountainTextToRange(text, ShapeRange({b, c}));
    EXPECT_EQ(GetFountainText(b), text);
    EXPECT_EQ(GetFountainText(c), text);
    EXPECT_EQ(outside.Fill().Type(), 1);
}

TEST_F(FountainTexts, HostColourTextsKeepTheSeparatorsOutAndQueriesIgnoreCase) {
    ColorValue spot = ColorValue::cmyk(10, 20, 30, 40);
    spot.model = draw::ColorPantone;
    spot.name = u"A*B|C'D,E%F"_s;
    const Color c(spot);
    // The host's colour text must leave out the separators * and |, even when a spot name holds
    // them; otherwise splitting the fountain text would cut the colour apart.
    const QString text = c.ToString();
    EXPECT_FALSE(text.contains(u'*'));
    EXPECT_FALSE(text.contains(u'|'));
    Shape s = plain();
    s.Fill().ApplyFountainFill(c, c).Colors().Add(c, 40);
    Shape copy = plain(20);
    ApplyFountainText(GetFountainText(s), copy);
    // After the round trip the mid is the same colour, and the start keeps the full spot name with
    // its separators.
    EXPECT_TRUE(copy.Fill().Fountain().Colors().Item(1).Color().IsSame(c));
    EXPECT_EQ(copy.Fill().Fountain().StartColor().Name(), spot.name);

    const ShapeRange both({s, plain(40)});
    // The fill-type query matches whatever the letter case. Of the two shapes only s has a
    // fountain, so each spelling finds one shape.
    for (const QString& q : {u"@fill.type='Fountain'"_s, u"@fill.type='fountain'"_s, u"@FILL.TYPE='FOUNTAIN'"_s})
        EXPECT_EQ(both.FindShapes(draw::FindArgs{.Query = q}).Count(), 1) << qPrintable(q);
}

// ---- a fountain through shapes ---------------------------------------------------------

struct Placed {
    // Rectangle edges in page units with y growing upward, in the order rect() takes them.
    double left, bottom, right, top;
};

// Mid positions are each middle shape's centre distance from the first centre, as a percentage of
// the first-to-last distance. In "uneven row" the centres 5, 15 and 45 give 10/40 = 25; in "beyond
// the last", 100/20 gives 500.
TEST_F(FountainTexts, ShapesGiveMidsByDistanceAndAnAngleFromFirstToLast) {
    const struct {
        const char* what;
        std::vector<Placed> shapes; // in reading order
        const char16_t* positions;  // the mid positions joined by ","
        // Degrees from the first centre to the last. "lower right" runs from (5,5) to (25,-5):
        // atan(-10/20) = -26.565. When the last shape lies to the left, 180 is added, so "lower
        // left" gives 206.565.
        double angle;
    } cases[] = {
        {"two shapes", {{0, 0, 10, 10}, {20, 0, 30, 10}}, u"", 0},
        {"three in a row", {{0, 0, 10, 10}, {20, 0, 30, 10}, {40, 0, 50, 10}}, u"50", 0},
        {"uneven row", {{0, 0, 10, 10}, {10, 0, 20, 10}, {40, 0, 50, 10}}, u"25", 0},
        // First and last on one centre: the mids evenly spaced.
        {"one centre",
         {{-10, -10, 20, 20}, {-5, 0, -4, 10}, {0, 0, 1, 10}, {2, 0, 3, 10}, {4, 4, 6, 6}},
         u"25,50,75",
         0},
        {"beyond the last", {{0, 20, 10, 30}, {100, 20, 110, 30}, {0, 0, 10, 10}}, u"500", -90},
        {"straight above", {{0, -100, 10, 100}, {4, 10, 6, 12}}, u"", 90},
        {"straight below", {{0, 0, 10, 10}, {4, -10, 6, -8}}, u"", -90},
        {"upper right", {{0, -100, 10, 100}, {20, 10, 22, 12}}, u"", std::atan(11.0 / 16) * 57.29577951308238},
        // Below and to the side: the fountain runs toward the last shape.
        {"lower right", {{0, 0, 10, 10}, {20, -10, 30, 0}}, u"", -26.56505117707799},
        {"lower left", {{20, 0, 30, 10}, {0, -10, 10, 0}}, u"", 180 + 26.56505117707799},
    };
    for (const auto& c : cases) {
        ShapeRange range;
        QStringList colours;
        // Put in backwards: the text follows reading order, not the range's.
        for (int i = int(c.shapes.size()) - 1; i >= 0; --i) {
            const Placed& p = c.shapes[size_t(i)];
            // Shape i gets red component i, so each field's colour shows which shape, in reading
            // order, it came from.
            range.Add(filled(u"s"_s, p.left, p.bottom, p.right, p.top, ColorValue::rgb(i, 0, 0)));
        }
        for (size_t i = 0; i < c.shapes.size(); ++i) colours << u"RGB255,USER,%1,0,0,0"_s.arg(i);
        const QStringList f = fields(ShapesToFountainText(range));
        ASSERT_EQ(f.size(), 11) << c.what;
        // ShapesToFountainText empties the range it is given.
        EXPECT_EQ(range.Count(), 0) << c.what;
        EXPECT_EQ(f[0], colours.first()) << c.what;
        EXPECT_EQ(f[1], colours.last()) << c.what;
        QStringList positions;
        // With no middle shapes the mids field is empty; splitting it anyway would give one empty
        // item.
        const QStringList items = f[2].isEmpty() ? QStringList() : f[2].split(u"||"_s);
        for (int i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].section(u'|', 0, 0), colours[i + 1]) << c.what;
            positions << items[i].section(u'|', 1);
        }
        EXPECT_EQ(positions.join(u','), QString::fromUtf16(c.positions)) << c.what;
        EXPECT_EQ(f[3], u"1"_s);
        EXPECT_NEAR(f[4].toDouble(), c.angle, 1e-9) << c.what;
        // Fixed tail: steps 0, edge pad 0, mid point 50, blend 3 only when there are mids, and
        // offsets 0.
        EXPECT_EQ(f.mid(5), (QStringList{u"0"_s, u"0"_s, u"50"_s, items.isEmpty() ? u"0"_s : u"3"_s, u"0"_s, u"0"_s}))
            << c.what;
    }
}

TEST_F(FountainTexts, ShapesBeyondAHundredAreCutInTheRangesOwnOrder) {
    ShapeRange range;
    // A row from the left; the range holds it from the right, so the first 100 of the
    // range are the 100 rightmost shapes.
    for (int i = 149; i >= 0; --i) range.Add(filled(u"s"_s, i * 2, 0, i * 2 + 1, 1, ColorValue::rgb(i, 0, 0)));
    // Only the first 100 shapes in range order are used, and these are shapes 50 to 149 in reading
    // order. So the ends are shapes 50 and 149, and 98 lie between them.
    const QStringList f = fields(ShapesToFountainText(range));
    EXPECT_EQ(f[0], u"RGB255,USER,50,0,0,0"_s);
    EXPECT_EQ(f[1], u"RGB255,USER,149,0,0,0"_s);
    EXPECT_EQ(f[2].split(u"||"_s).size(), 98);
    EXPECT_EQ(range.Count(), 0);
}

// Fewer than two shapes give an empty text rather than a one-colour fountain.
TEST_F(FountainTexts, FewerThanTwoShapesGiveNothing) {
    ShapeRange one({plain()});
    EXPECT_EQ(ShapesToFountainText(one), QString());
    ShapeRange none;
    EXPECT_EQ(ShapesToFountainText(none), QString());
}

// ---- a fountain around one colour ------------------------------------------------------

TEST_F(FountainTexts, ColourVariantsFollowTheirModelsArithmetic) {
    const Color orange(ColorValue::rgb(200, 100, 0));
    const QString own = orange.ToString();
    // Mode 0 darkens the end toward black (200 × 0.8 = 160). Mode 1 lightens the start toward
    // white (200 + 55 × 0.2 = 211) and darkens the end. Mode 2 lightens only the start. The colour
    // itself sits as the mid at 10, 50 or 90.
    const struct {
        int mode, amount;
        const char16_t *start, *mid, *end;
    } cases[] = {
        {0, 20, u"RGB255,USER,200,100,0,0", u"|10", u"RGB255,USER,160,80,0,0"},
        {1, 20, u"RGB255,USER,211,131,51,0", u"|50", u"RGB255,USER,160,80,0,0"},
        {2, 20, u"RGB255,USER,211,131,51,0", u"|90", u"RGB255,USER,200,100,0,0"},
        {0, 0, u"RGB255,USER,200,100,0,0", u"|10", u"RGB255,USER,200,100,0,0"},
    };
    for (const auto& c : cases) {
        // After the colour come the mode, the amount in percent, the angle and the type; the type
        // and angle return in fields 3 and 4.
        const QStringList f = fields(ColorToFountainText(orange, c.mode, c.amount, 30, 2));
        EXPECT_EQ(f[0], QString::fromUtf16(c.start)) << c.mode;
        EXPECT_EQ(f[2], own + QString::fromUtf16(c.mid)) << c.mode;
        EXPECT_EQ(f[1], QString::fromUtf16(c.end)) << c.mode;
        // Whatever the mode, the tail holds the given type 2 and angle 30, mid point 50, and blend
        // 3 for the one mid.
        EXPECT_EQ(f.mid(3), (QStringList{u"2"_s, u"30"_s, u"0"_s, u"0"_s, u"50"_s, u"3"_s, u"0"_s, u"0"_s}));
    }

    // CMYK: lighter inks down by their share, mode 0 adds the amount to the colour inks
    // and moves black toward 100, mode 1 moves all four.
    const Color ink(ColorValue::cmyk(50, 95, 0, 10));
    // Mode 0, amount 10: cyan 50 + 10 = 60, magenta capped at 100, yellow 0 + 10 = 10, and black
    // 10 + (100 − 10) × 0.1 = 19.
    EXPECT_EQ(fields(ColorToFountainText(ink, 0, 10, 0, 1))[1], u"CMYK100,USER,60,100,10,19,0"_s);
    const QStringList m1 = fields(ColorToFountainText(ink, 1, 10, 0, 1));
    // Mode 1 lightens each ink by its share for the start (cyan 50 − 5 = 45, black 10 − 1 = 9) and
    // moves each toward 100 for the end (cyan 55).
    EXPECT_EQ(m1[0], u"CMYK100,USER,45,86,0,9,0"_s);
    EXPECT_EQ(m1[1], u"CMYK100,USER,55,95,10,19,0"_s);
}

TEST_F(FountainTexts, HueVariantsTurnThroughHsbAndWrap) {
    const auto hueOf = [](const QString& text) {
        Color c;
        c.StringAssign(text);
        return c.HSBHue();
    };
    Color hue10, hue300;
    hue10.HSBAssign(10, 100, 100);
    hue10.ConvertToRGB();
    hue300.HSBAssign(300, 100, 100);
    hue300.ConvertToRGB();

    // Hue modes shift by the amount as a percentage of 360 degrees, so 20 gives 72. Mode 3 shifts
    // the start down and keeps the colour as the end.
    const QStringList down = fields(ColorToFountainText(hue10, 3, 20, 0, 1));
    EXPECT_NEAR(hueOf(down[0]), 298, 1) << "10 - 72 + 360";
    EXPECT_TRUE(down[0].startsWith(u"RGB255,"_s)) << "an RGB colour goes back to RGB";
    EXPECT_EQ(down[1], hue10.ToString());

    // Mode 5 shifts the end up and keeps the colour as the start.
    const QStringList up = fields(ColorToFountainText(hue300, 5, 20, 0, 1));
    EXPECT_NEAR(hueOf(up[1]), 12, 1) << "300 + 72 past 360";
    EXPECT_EQ(up[0], hue300.ToString());

    // Mode 4: the mid colour is the end colour before its shift.
    const QStringList both = fields(ColorToFountainText(hue300, 4, 20, 0, 1));
    EXPECT_EQ(both[2], hue300.ToString() + u"|50"_s);
    // Mode 4 shifts both ends: the start to 300 − 72 = 228 and the end to 372 − 360 = 12.
    EXPECT_NEAR(hueOf(both[0]), 228, 1);
    EXPECT_NEAR(hueOf(both[1]), 12, 1);
}

TEST_F(FountainTexts, OtherModelsWorkInCmykAndUnknownModesGiveNoColours) {
    ColorValue spot = ColorValue::cmyk(0, 60, 100, 0);
    spot.model = draw::ColorPantone;
    spot.name = u"PANTONE 151 C"_s;
    const Color c(spot);
    // A spot colour is worked in CMYK, so the start comes out as its CMYK components.
    const QStringList f = fields(ColorToFountainText(c, 0, 0, 0, 1));
    EXPECT_EQ(f[0], u"CMYK100,USER,0,60,100,0,0"_s);
    EXPECT_EQ(f[2], c.ToString() + u"|10"_s) << "the mid keeps the spot colour";

    // Mode 6 leaves the three colour fields empty, and the blend field reads 0 as it does when
    // there are no mids.
    const QStringList none = fields(ColorToFountainText(c, 6, 20, 0, 1));
    EXPECT_EQ(none.mid(0, 3), (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(none[8], u"0"_s);
}

TEST_F(FountainTexts, CaptionNamesTheFields) {
    EXPECT_EQ(FountainTextToCaption(QString()), QString());
    // Each field follows a fixed label and the lines are joined by CR LF. Type 2 and blend 3 get
    // names, and the offsets are joined by "-", so 1 and -0.5 show as 1--0.5.
    EXPECT_EQ(FountainTextToCaption(u"A*B*C|50*2*45*0*0*50*3*1*-0.5"_s),
              u"起始色:A\r\n结束色:B\r\n中间色:C|50\r\n类型:射线角度:45\r\n步进:0边界:0中点:50调和:自定义\r\nX-Y偏移:1--0.5"_s);
    // Type 7 has no name yet still gets a caption, with nothing between the type label and the
    // angle label.
    EXPECT_TRUE(FountainTextToCaption(u"A*B**7*0*0*0*50*-1*0*0"_s).contains(u"类型:角度:0"_s));
    EXPECT_TRUE(FountainTextToCaption(u"A*B**1*0*0*0*50*0*0*0"_s).contains(u"调和:双色"_s));
    // A text with fewer fields than the caption reads throws std::out_of_range instead of giving a
    // partial caption.
    EXPECT_THROW(FountainTextToCaption(u"A*B"_s), std::out_of_range);
}

} // namespace
