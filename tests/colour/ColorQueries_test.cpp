// BuildColorQuery and BuildColorToleranceQuery: the texts run through the host's query
// engine on one small page per colour model, the worked examples as literal texts, and
// the edge cases of the texts.
#include "colour/C_ColorReplacer.h"

#include "support/DrawDocumentFixture.h"

#include <array>
#include <functional>

using namespace qv;
using namespace Qt::Literals::StringLiterals;
using draw::Color;
using draw::Shape;
using test::namesOf;

namespace {

// A colour of a model with the given channels, in the order the model's own assign takes
// them (CMYK c m y k, HLS h l s, HSB h s b, Lab l a b, ...).
struct Model {
    // Used as the printed parameter name and as the instantiated test's suffix.
    const char* name;
    int type;
    // How many of base's four values the model uses. The shift loops and the placeholder count go
    // only this far.
    int channels;
    // Channel values in the order assign takes them; slots past channels are 0.
    std::array<int, 4> base;
    // Builds a colour of this model from four values; the unused slots are ignored by the CMY,
    // Gray, HLS, HSB, Lab, RGB and YIQ entries.
    std::function<void(Color&, const std::array<int, 4>&)> assign;
};

// A spot colour made by parsing "<tag>,Spot 1,v0,v1,v2,v3,100" with StringAssign. The Pantone
// worked example later queries these four values as .cmyk.c, .m, .y and .k.
Color spot(const QString& tag, const std::array<int, 4>& v) {
    Color c;
    c.StringAssign(u"%1,Spot 1,%2,%3,%4,%5,100"_s.arg(tag).arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]));
    return c;
}

// In every entry each used channel of base is at least 10, except Lab's a, so shiftedAll(-10)
// keeps them non-negative.
const Model kModels[] = {
    {"CMY", 4, 3, {50, 100, 150, 0}, [](Color& c, const auto& v) { c.CMYAssign(v[0], v[1], v[2]); }},
    {"CMYK", 2, 4, {20, 40, 60, 10}, [](Color& c, const auto& v) { c.CMYKAssign(v[0], v[1], v[2], v[3]); }},
    {"Gray", 9, 1, {128, 0, 0, 0}, [](Color& c, const auto& v) { c.GrayAssign(v[0]); }},
    {"HLS", 7, 3, {200, 40, 60, 0}, [](Color& c, const auto& v) { c.HLSAssign(v[0], v[1], v[2]); }},
    {"HSB", 6, 3, {200, 50, 60, 0}, [](Color& c, const auto& v) { c.HSBAssign(v[0], v[1], v[2]); }},
    {"Lab", 12, 3, {50, -5, 20, 0}, [](Color& c, const auto& v) { c.LabAssign(v[0], v[1], v[2]); }},
    {"Pantone", 1, 4, {20, 40, 60, 10}, [](Color& c, const auto& v) { c = spot(u"PANTONE"_s, v); }},
    {"PantoneHex", 14, 4, {20, 40, 60, 10}, [](Color& c, const auto& v) { c = spot(u"PANTONEHEX"_s, v); }},
    {"Registration", 20, 4, {20, 40, 60, 10}, [](Color& c, const auto& v) { c = spot(u"REGISTRATION"_s, v); }},
    {"RGB", 5, 3, {100, 150, 200, 0}, [](Color& c, const auto& v) { c.RGBAssign(v[0], v[1], v[2]); }},
    {"YIQ", 11, 3, {100, 120, 140, 0}, [](Color& c, const auto& v) { c.YIQAssign(v[0], v[1], v[2]); }},
};

// Lets gtest print a Model parameter by its name instead of its bytes.
void PrintTo(const Model& m, std::ostream* os) { *os << m.name; }

class ColorQueryPage : public test::DrawDocumentFixture, public ::testing::WithParamInterface<Model> {
protected:
    Color colour(std::array<int, 4> v) const {
        Color c;
        GetParam().assign(c, v);
        return c;
    }
    // A copy of base with a single channel moved by the given amount.
    Color shifted(int channel, int by) const {
        std::array<int, 4> v = GetParam().base;
        v[size_t(channel)] += by;
        return colour(v);
    }
    // A copy of base with every used channel moved by the same amount.
    Color shiftedAll(int by) const {
        std::array<int, 4> v = GetParam().base;
        for (int i = 0; i < GetParam().channels; ++i) v[size_t(i)] += by;
        return colour(v);
    }
    Shape filled(const QString& name, const Color& c) {
        Shape s = rect(name, 0, 0, 10, 10);
        s.ApplyUniformFill(c);
        return s;
    }
    // Names of the shapes that the host's query engine finds on the page for a query text.
    QStringList found(const QString& query) const {
        return namesOf(pageShapes().FindShapes(draw::FindArgs{.Query = query}));
    }
};

// The exact query for each kind finds only the shape holding x in that place. The ±1 shifts in
// each channel, and x used in another place, must not match.
TEST_P(ColorQueryPage, ExactConditionsFindThatColourInTheirPlaceOnly) {
    const Color x = colour(GetParam().base);
    filled(u"exact"_s, x);
    for (int i = 0; i < GetParam().channels; ++i) {
        filled(u"up%1"_s.arg(i), shifted(i, 1));
        filled(u"down%1"_s.arg(i), shifted(i, -1));
    }
    Shape outlined = rect(u"outline"_s, 0, 0, 10, 10);
    outlined.ApplyNoFill();
    outlined.Outline().SetWidth(0.5);
    outlined.Outline().Color().CopyAssign(x);
    // Both differ from x in every model, so only where x is placed decides a match.
    const Color other = colour({0, 0, 0, 0}), other2 = shiftedAll(3);
    rect(u"start"_s, 0, 0, 1, 1).Fill().ApplyFountainFill(x, other);
    rect(u"end"_s, 0, 0, 1, 1).Fill().ApplyFountainFill(other, x);
    // A fountain between two other colours with x added at position 40, so x appears only as a
    // middle colour.
    rect(u"middle"_s, 0, 0, 1, 1).Fill().ApplyFountainFill(other, other2).Colors().Add(x, 40);
    rect(u"front"_s, 0, 0, 1, 1).Fill().ApplyPatternFill(x, other);
    rect(u"back"_s, 0, 0, 1, 1).Fill().ApplyPatternFill(other, x);

    EXPECT_EQ(found(BuildColorQuery(x, u"Uniform"_s)), QStringList{u"exact"_s});
    EXPECT_EQ(found(BuildColorQuery(x, u"Outline"_s)), QStringList{u"outline"_s});
    // Names come in the order FindShapes reports them, which here is the reverse of creation.
    EXPECT_EQ(found(BuildColorQuery(x, u"Fountain"_s)), (QStringList{u"middle"_s, u"end"_s, u"start"_s}));
    EXPECT_EQ(found(BuildColorQuery(x, u"Pattern"_s)), (QStringList{u"back"_s, u"front"_s}));
}

TEST_P(ColorQueryPage, ToleranceTemplateHoldsAPlaceholderPerChannelAndFindsWithinIt) {
    const Color x = colour(GetParam().base);
    const QString fillTemplate = BuildColorToleranceQuery(x, true);
    // One placeholder per used channel: 3 for RGB, 1 for Gray, 4 for CMYK.
    EXPECT_EQ(fillTemplate.count(u"QuorvillaX"_s), GetParam().channels);

    filled(u"exact"_s, x);
    filled(u"near"_s, shiftedAll(10));
    filled(u"nearBelow"_s, shiftedAll(-10));
    // One channel moved by 11 lies outside a tolerance of 10. The ±10 shapes lie exactly on its
    // edge and are still found, since the comparison is "abs<=".
    for (int i = 0; i < GetParam().channels; ++i) filled(u"far%1"_s.arg(i), shifted(i, 11));
    Shape outlined = rect(u"outline"_s, 0, 0, 10, 10);
    outlined.ApplyNoFill();
    outlined.Outline().SetWidth(0.5);
    outlined.Outline().Color().CopyAssign(shiftedAll(-10));

    EXPECT_EQ(found(QString(fillTemplate).replace(u"QuorvillaX"_s, u"10"_s)),
              (QStringList{u"nearBelow"_s, u"near"_s, u"exact"_s}));
    const QString outlineTemplate = BuildColorToleranceQuery(x, false);
    // The outline template is the fill template with "@fill" changed to "@outline", and nothing
    // else.
    EXPECT_EQ(outlineTemplate, QString(fillTemplate).replace(u"@fill"_s, u"@outline"_s));
    EXPECT_EQ(found(QString(outlineTemplate).replace(u"QuorvillaX"_s, u"10"_s)), QStringList{u"outline"_s});
}

// Each instance is named after its model, for example EveryModel/CMYK.
INSTANTIATE_TEST_SUITE_P(EveryModel, ColorQueryPage, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param.name); });

class ColorQueries : public test::DrawDocumentFixture {};

// RGB 255,0,0 and CMYK 0,100,100,0 look alike, yet each query finds only the shape filled in its
// own model.
TEST_F(ColorQueries, TheSameLookInAnotherModelIsAnotherColour) {
    Shape rgb = rect(u"rgb"_s, 0, 0, 10, 10), cmyk = rect(u"cmyk"_s, 0, 0, 10, 10);
    rgb.ApplyUniformFill(app.CreateRGBColor(255, 0, 0));
    cmyk.ApplyUniformFill(app.CreateCMYKColor(0, 100, 100, 0));
    for (const Shape& s : {rgb, cmyk}) {
        const QString q = BuildColorQuery(s.Fill().UniformColor(), u"Uniform"_s);
        EXPECT_EQ(namesOf(pageShapes().FindShapes(draw::FindArgs{.Query = q})), QStringList{s.Name()});
    }
}

// Literal texts, compared character by character, including their uneven spacing.
TEST_F(ColorQueries, WorkedExamples) {
    const Color red = app.CreateCMYKColor(0, 100, 100, 0);
    EXPECT_EQ(BuildColorQuery(red, u"Outline"_s),
              u"@outline.color[.type ='cmyk' and .cmyk.c=0 and .cmyk.m =100 and .cmyk.y =100 and .cmyk.k= 0]"_s);
    EXPECT_EQ(BuildColorQuery(red, u"Fountain"_s),
              u"@Fill.fountain.Colors.filter($item[.type ='cmyk' and .cmyk.c=0 and .cmyk.m =100 and .cmyk.y =100 "
              u"and .cmyk.k= 0]).count>0"_s);
    const Color rgbRed = app.CreateRGBColor(255, 0, 0);
    // The tolerance form compares the absolute difference of each channel from the colour's value
    // with the placeholder.
    const QString fill = u"@fill.color[.type ='rgb' and (.rgb.r-255).abs<= QuorvillaX and (.rgb.g -0).abs<= "
                         u"QuorvillaX and (.rgb.b-0).abs<= QuorvillaX ]"_s;
    EXPECT_EQ(BuildColorToleranceQuery(rgbRed, true), fill);
    EXPECT_EQ(BuildColorToleranceQuery(rgbRed, false), QString(fill).replace(u"@fill"_s, u"@outline"_s));
}

TEST_F(ColorQueries, EdgesOfTheTexts) {
    Color gray;
    gray.GrayAssign(128);
    EXPECT_EQ(BuildColorQuery(gray, u"Pattern"_s),
              u"@com.fill.pattern.frontcolor[.type=9 and .gray=128]or @com.fill.pattern.backcolor[.type='grayscale' "
              u"and .gray=128]"_s);

    Color lab;
    lab.LabAssign(50, -5, 20);
    // A negative a is written after "=" as "-5", and the tolerance form subtracts it as written,
    // giving "--5".
    EXPECT_TRUE(BuildColorQuery(lab, u"Uniform"_s).contains(u" and .lab.a =-5 and "_s));
    EXPECT_TRUE(BuildColorToleranceQuery(lab, true).contains(u"(.lab.a--5)"_s));

    // Kinds are compared with their case; unknown models give nothing, whatever is asked.
    EXPECT_EQ(BuildColorQuery(app.CreateCMYKColor(0, 100, 100, 0), u"outline"_s), QString());
    // Model 25 and a default-built Color both give empty texts for every kind and for both
    // tolerance forms.
    draw::ColorValue v25;
    v25.model = 25;
    for (const Color& unknown : {Color(v25), Color()}) {
        for (const QString& kind : {u"Outline"_s, u"Uniform"_s, u"Fountain"_s, u"Pattern"_s})
            EXPECT_EQ(BuildColorQuery(unknown, kind), QString());
        EXPECT_EQ(BuildColorToleranceQuery(unknown, true), QString());
        EXPECT_EQ(BuildColorToleranceQuery(unknown, false), QString());
    }
}

// Building queries for spot colours leaves their values unchanged, and each still yields a
// non-empty text.
TEST_F(ColorQueries, SpotColoursKeepTheirModel) {
    Shape s = rect(u"s"_s, 0, 0, 10, 10);
    s.ApplyUniformFill(spot(u"PANTONE"_s, {10, 20, 30, 40}));
    Color own = s.Fill().UniformColor();
    for (const Color& c : {own, spot(u"PANTONEHEX"_s, {1, 2, 3, 4}), spot(u"REGISTRATION"_s, {5, 6, 7, 8})}) {
        const draw::ColorValue before = c.value();
        EXPECT_FALSE(BuildColorQuery(c, u"Uniform"_s).isEmpty());
        EXPECT_FALSE(BuildColorToleranceQuery(c, false).isEmpty());
        EXPECT_TRUE(c.value() == before) << qPrintable(c.ToString());
    }
    // Type 1 is the Pantone entry's type in kModels, kept by the applied fill.
    EXPECT_EQ(s.Fill().UniformColor().Type(), 1);
    EXPECT_EQ(BuildColorQuery(own, u"Uniform"_s),
              u"@fill.color[.type ='pantone' and .cmyk.c=10 and .cmyk.m =20 and .cmyk.y =30 and .cmyk.k= 40]"_s);
}

} // namespace
