// The regular-expression actions over the drawing's texts: extraction into a duplicate,
// the edited selection, numbering per text, groups placed by the engine's capture, fonts
// and fills, and the formats around a rewritten match.
#include "automation/draw/Color.h"
#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "automation/draw/internal/Core.h"
#include "support/DrawDocumentFixture.h"
#include "text/C_StringWork_RegExpActions.h"
#include "text/C_StringWork_RegExpRuns.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

// Settings fields of the regular-expression actions are separated by NUL characters, and nul joins
// its parts with one: nul({"0", "1"}) is the three characters "0", NUL, "1".
const QChar kNul(u'\0');
QString nul(std::initializer_list<QString> parts) { return QStringList(parts).join(kNul); }

class RegExpInDrawing : public test::DrawDocumentFixture {
protected:
    // The probe is cleared before the fixture's own teardown, so a throwing probe left behind by a
    // failed ASSERT cannot refuse edits in later tests.
    void TearDown() override {
        draw::internal::ChangeProbe = {};
        test::DrawDocumentFixture::TearDown();
    }
    draw::Shape artistic(const QString& text, double y = 100) {
        return layer.CreateArtisticText(20, y, text, 0, 0, u"DejaVu Sans"_s, 12);
    }
    static QString story(const draw::Shape& s) { return s.Text().Story().Text(); }
};

TEST_F(RegExpInDrawing, ExtractMakesADuplicateHoldingTheFoundLines) {
    const draw::Shape s = artistic(u"a1b22"_s);
    const draw::Shape none = artistic(u"none"_s, 60);
    const int before = layer.Shapes().Count();
    // "\d+" finds "1" and "22" in "a1b22" and nothing in "none", so exactly one duplicate appears
    // and the original keeps its text.
    ASSERT_TRUE(DoRegExpOpInCDR(draw::ShapeRange({s, none}), u"\\d+"_s, {}, u"提取"_s, {}, {}, {}));
    ASSERT_EQ(layer.Shapes().Count(), before + 1); // nothing for the text without a match
    EXPECT_EQ(story(s), u"a1b22"_s);
    // The query also finds both originals, so the found lines are looked for among all artistic
    // stories: the duplicate holds "1" and "22" joined by a carriage return.
    const draw::ShapeRange copies = layer.Shapes().All().FindShapes(draw::FindArgs{.Query = u"@type='text:artistic'"_s});
    QStringList stories;
    for (int i = 1; i <= copies.Count(); ++i)
        stories << story(copies.Item(i));
    EXPECT_TRUE(stories.contains(u"1\r22"_s));
}

TEST_F(RegExpInDrawing, NumberingStartsAgainInEveryTextInTextOrder) {
    const draw::Shape a = artistic(u"x x"_s, 100);
    const draw::Shape b = artistic(u"x x x"_s, 60);
    // The affix "\r\n." puts each number where "\r\n" stands, followed by the point; b, though
    // second, starts again at 1.
    ASSERT_TRUE(DoRegExpOpInCDR(draw::ShapeRange({a, b}), u"x"_s, {}, u"编号"_s, u"\r\n."_s, {}, nul({u"0"_s, u"1"_s})));
    EXPECT_EQ(story(a), u"1.x 2.x"_s);
    EXPECT_EQ(story(b), u"1.x 2.x 3.x"_s);
}

TEST_F(RegExpInDrawing, AFailingNumberIsPassedOverAndTheOthersGoIn) {
    const draw::Shape a = artistic(u"x x"_s, 100);
    const draw::Shape b = artistic(u"x x x"_s, 60);
    // The host refuses the first and the third text edit: the first text's numbers then go
    // in one by one, its first one refused.
    int edits = 0;
    // Edit 1 (all of a at once) is refused, so a's numbers go in singly; "x 2x" means the single
    // edit for 2 came second and the one for 1 came third and was refused, and edit 4 writes all
    // of b.
    draw::internal::ChangeProbe = [&](const QString& change) {
        if (change == u"Edit Text"_s && (++edits == 1 || edits == 3))
            throw draw::HostError(u"refused"_s);
    };
    ASSERT_TRUE(DoRegExpOpInCDR(draw::ShapeRange({a, b}), u"x"_s, {}, u"编号"_s, u"\r\n"_s, {}, nul({u"0"_s, u"1"_s})));
    draw::internal::ChangeProbe = {};
    EXPECT_EQ(story(a), u"x 2x"_s);
    EXPECT_EQ(story(b), u"1x 2x 3x"_s);
}

// The numbers of a run read its setting once; they are those of the record of each place.
TEST(NumberingPlan, GivesTheNumbersOfTheRecordOfEachPlace) {
    struct Case {
        QString setting, affix;
    };
    const std::vector<Case> cases = {
        {nul({u"0"_s, u"1"_s}), {}},         {nul({u"1"_s, u"8"_s}), u"\r\n"_s},
        {nul({u"2"_s, u"9"_s}), u"第\r\n条"_s}, {nul({u"3"_s, u"27"_s}), u"no break"_s},
        {nul({u"x"_s, u"y"_s}), u"(\r\n)"_s}, {u"1"_s, {}}, // one field: the index is read as the start
        {nul({u"0"_s, u"5"_s, u"7"_s}), {}},     {QString(), {}},
    };
    for (const Case& c : cases)
        for (const bool lenient : {true, false}) {
            // Each plan is built once and must give, for every index and count, the text
            // NumberingFor gives for the record setting, NUL, index, NUL, count; setting "0" NUL
            // "1" with index 2 and count 3 makes "0", "1", "2", "3" joined by NULs.
            const NumberingPlan plan(c.setting, c.affix, lenient);
            for (const auto& [index, count] : {std::pair<qint64, qint64>{0, 3}, {2, 3}, {11, 12}, {0, 1}}) {
                SCOPED_TRACE(c.setting.toStdString() + " " + std::to_string(index));
                const QString record = c.setting + kNul + QString::number(index) + kNul + QString::number(count);
                // Where NumberingFor refuses a record, the plan must refuse the same index and
                // count, in lenient and strict mode alike.
                try {
                    const QString expected = NumberingFor(record, c.affix, lenient);
                    EXPECT_EQ(plan.Text(index, count), expected);
                } catch (const std::invalid_argument&) {
                    EXPECT_THROW(plan.Text(index, count), std::invalid_argument);
                }
            }
        }
}

TEST_F(RegExpInDrawing, AWordSelectedInAnEditedTextLimitsTheSearch) {
    const draw::Shape s = artistic(u"aa bb aa"_s);
    // The selection at 6 of length 2 covers only the last "aa", so just those two letters become
    // "z".
    s.Text().SetEditing(true, 6, 2);
    ASSERT_TRUE(DoRegExpOpInCDR(draw::ShapeRange({s}), u"a"_s, {}, u"替换"_s, u"z"_s, {}, {}));
    EXPECT_EQ(story(s), u"aa bb zz"_s);
}

TEST_F(RegExpInDrawing, AGroupIsWhereTheEngineCapturedIt) {
    const draw::Shape s = artistic(u"a-a x"_s);
    // Group 1 of "a-(a)" is the second "a", at position 2; 前插 puts "[" in front of it, not in
    // front of the whole match at 0.
    ASSERT_TRUE(DoRegExpOpInCDR(draw::ShapeRange({s}), u"a-(a)"_s, u"1"_s, u"前插"_s, u"["_s, {}, {}));
    EXPECT_EQ(story(s), u"a-[a x"_s);
}

TEST_F(RegExpInDrawing, ARewrittenMatchKeepsTheFormatsAroundIt) {
    const draw::Shape s = artistic(u"B 12 I"_s);
    draw::TextRange all = s.Text().Story();
    all.Range(0, 1).SetBold(true);
    all.Range(5, 6).SetItalic(true);
    // "345" is one character longer than "12": bold stays on "B" at 0, the new digits at 2 to 5
    // take no bold, and the italic "I" moves from 5 to 6.
    ASSERT_TRUE(DoRegExpOpInCDR(draw::ShapeRange({s}), u"\\d+"_s, {}, u"替换"_s, u"345"_s, {}, {}));
    all = s.Text().Story();
    EXPECT_EQ(all.Text(), u"B 345 I"_s);
    EXPECT_TRUE(all.Range(0, 1).Bold());
    EXPECT_FALSE(all.Range(2, 5).Bold());
    EXPECT_TRUE(all.Range(6, 7).Italic());
}

TEST_F(RegExpInDrawing, FontSettingsOfTheDrawing) {
    const draw::Shape s = artistic(u"ab"_s);
    draw::TextRange r = s.Text().Story().Range(0, 1);
    r.SetBold(true);
    r.SetItalic(true);
    r.SetSize(30);
    const draw::Color before = r.Fill().UniformColor();
    // The fields after the first are read in order as size, bold, italic, underline and colour:
    // "SN" as size keeps 30, "UY" underlines, and "0" as colour leaves the fill as it was.
    ApplyRegExpActionCDR(r, u"字体设置"_s, {}, nul({u"未设置"_s, u"SN"_s, u"BN"_s, u"IN"_s, u"UY"_s, u"0"_s}), {});
    r = s.Text().Story().Range(0, 1);
    EXPECT_TRUE(r.Bold());    // "BN" leaves bold
    EXPECT_FALSE(r.Italic()); // "IN" makes it upright
    EXPECT_DOUBLE_EQ(r.Size(), 30);
    EXPECT_EQ(r.Underline(), 1);
    EXPECT_TRUE(r.Fill().UniformColor().IsSame(before));

    // Here every field sets a value: size 8, bold and italic on, underline off and a red fill.
    ApplyRegExpActionCDR(r, u"字体设置"_s, {}, nul({u"未设置"_s, u"8"_s, u"BY"_s, u"IY"_s, u"UN"_s, u"RGB:255,0,0"_s}), {});
    r = s.Text().Story().Range(0, 1);
    EXPECT_TRUE(r.Bold()); // switched once, then set: it ends on
    EXPECT_TRUE(r.Italic());
    EXPECT_DOUBLE_EQ(r.Size(), 8);
    EXPECT_EQ(r.Underline(), 0);
    EXPECT_EQ(r.Fill().UniformColor().RGBRed(), 255);
    // Numbering fields that are no numbers count 0 here.
    ApplyRegExpActionCDR(s.Text().Story().Range(1, 2), u"编号"_s, {}, {}, nul({u"x"_s, u"y"_s, u"3"_s, u"z"_s}));
    // The number 3 goes in front of the range's "b", giving "a3b".
    EXPECT_EQ(story(s), u"a3b"_s);
}

} // namespace
