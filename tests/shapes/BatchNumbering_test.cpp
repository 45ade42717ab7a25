// Numbering, random sizes and random colours of the batch page, on shapes of a fixture
// page: the texts the numbering leaves, where it puts them, and the ranges of the draws.
#include "support/DrawDocumentFixture.h"

#include "automation/draw/Color.h"
#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Text.h"
#include "automation/draw/internal/Nodes.h"
#include "common/Rnd.h"
#include "shapes/C_BatchOperations.h"

#include <QSet>
#include <algorithm>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture whose helpers build a row of squares, number it through NumberShapes on the fixture
// layer and read the texts back left to right. The page must hold no other type-6 shapes, since
// texts() takes every one of them as a number.
class Numbering : public DrawDocumentFixture {
protected:
    // `count` squares in one row, left to right, selected as a working range.
    draw::ShapeRange row(int count) {
        draw::ShapeRange r;
        // Square i spans x 20i to 20i+10 and y 100 to 110, so the squares never touch and their
        // index, name and left-to-right order agree; with 3 squares the edges are 0–10, 20–30 and
        // 40–50.
        for (int i = 0; i < count; ++i)
            r.Add(rect(u"s%1"_s.arg(i), 20.0 * i, 100, 20.0 * i + 10, 110));
        return r;
    }
    // The texts the numbering made, left to right.
    QStringList texts() const {
        // Every shape of type 6 on the page is taken as a numbering text.
        QList<draw::Shape> made;
        for (const draw::Shape& s : pageShapes().items())
            if (s.Type() == 6)
                made << s;
        // Sorting by centre X puts the texts in the order of the squares they stand beside, which
        // is the numbering order only because row() lays the squares out left to right in one row.
        std::sort(made.begin(), made.end(), [](const draw::Shape& a, const draw::Shape& b) {
            return a.CenterX() < b.CenterX();
        });
        QStringList out;
        for (const draw::Shape& s : made)
            out << s.Text().Story().Text();
        return out;
    }
    // Numbers a fresh row of count squares, checks that NumberShapes drains the working range to
    // empty and returns all count shapes, then hands back the texts for comparison.
    QStringList number(int count, const NumberingSettings& settings) {
        draw::ShapeRange work = row(count);
        const draw::ShapeRange numbered = NumberShapes(work, settings, layer);
        EXPECT_EQ(work.Count(), 0);
        EXPECT_EQ(numbered.Count(), count);
        return texts();
    }
};

// Both affixes are cleared and the text goes to the left of each shape; every other field keeps
// its NumberingSettings default, which the tests below rely on for a start of 1 and no exclusions.
NumberingSettings plain() {
    NumberingSettings s;
    s.Prefix = s.Suffix = QString();
    s.Position = u"左侧创建文本"_s;
    return s;
}

// Turns the expected numbers into decimal strings so they compare directly with texts().
QStringList numbers(std::initializer_list<int> list) {
    QStringList out;
    for (int n : list)
        out << QString::number(n);
    return out;
}

// Leaving out 4 and 14 means the 14 shapes run up to 16: there is still one text per shape, only
// the numbers skip.
TEST_F(Numbering, SettingsGiveTheseTexts) {
    NumberingSettings fourLast = plain();
    fourLast.ExcludeFour = fourLast.ExcludeLast = true;
    EXPECT_EQ(number(14, fourLast), numbers({1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16}));
}

TEST_F(Numbering, MiddleExclusionSkipsTheForties) {
    NumberingSettings s = plain();
    s.ExcludeFour = s.ExcludeLast = s.ExcludeMiddle = true;
    const QStringList t = number(40, s);
    // t.mid(33) holds texts 34 to 40. Of 1 to 38, the numbers 4, 14, 24 and 34 are dropped, so 38
    // is the 34th number and 39 the 35th. The forties are then skipped whole, and 54 is dropped as
    // well, which leaves 50, 51, 52, 53 and 55.
    EXPECT_EQ(t.mid(33), numbers({38, 39, 50, 51, 52, 53, 55}));
    for (const QString& n : t)
        EXPECT_FALSE(n.contains(u'4')) << n.toStdString();
}

TEST_F(Numbering, TheOtherItemExcludesToo) {
    NumberingSettings s = plain();
    s.ExcludeFour = s.ExcludeLast = s.ExcludeOther = true;
    s.OtherText = u"7"_s;
    // The other item 7 is skipped alongside 4 and 14, so 12 shapes need numbers up to 15.
    EXPECT_EQ(number(12, s), numbers({1, 2, 3, 5, 6, 8, 9, 10, 11, 12, 13, 15}));
}

TEST_F(Numbering, LettersLengthAndAffixes) {
    NumberingSettings letters = plain();
    letters.Letters = true;
    letters.Start = 26;
    // Letters count like spreadsheet column names with no zero digit: start 26 is Z, and the next
    // two carry over to AA and AB.
    EXPECT_EQ(number(3, letters), (QStringList{u"Z"_s, u"AA"_s, u"AB"_s}));
}

TEST_F(Numbering, LengthPadsWithZerosBetweenTheDefaultAffixes) {
    NumberingSettings s; // the dialog's defaults: 前缀, 后缀
    s.Prefix = u"前缀"_s;
    s.Suffix = u"后缀"_s;
    s.Position = u"左侧创建文本"_s;
    s.Length = 3;
    s.Start = 7;
    // Length 3 pads 7 and 8 to three digits, and the affixes wrap the padded number without
    // counting towards the length.
    EXPECT_EQ(number(2, s), (QStringList{u"前缀007后缀"_s, u"前缀008后缀"_s}));
    // Length 0 counts as 1.
    EXPECT_EQ(NumberingText(5, [] {
                  NumberingSettings z;
                  z.Length = 0;
                  return z;
              }()),
              u"5"_s);
}

TEST_F(Numbering, AnEmptyOtherItemExcludesNothing) {
    // Ticked and empty, with 中间排除: it would "occur" in every number from 10 on.
    NumberingSettings s = plain();
    s.ExcludeOther = s.ExcludeMiddle = s.ExcludeLast = true;
    // With ExcludeFour off, the ticked middle and last boxes add no exclusion either, so the list
    // is empty and 4 itself is numbered below.
    EXPECT_TRUE(NumberingExclusions(s).isEmpty());
    EXPECT_EQ(number(12, s), numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// The shape spans x 50 to 80 and y 40 to 60. The text's right edge must land on 50 for the left
// position, its left edge on 80 for the right one and its centre on 65 for the middle one, with
// the baseline on y 50 every time.
TEST_F(Numbering, PositionsAgainstTheShapesEdgesAndCentre) {
    const draw::Shape shape = rect(u"r"_s, 50, 40, 80, 60);
    const struct {
        QString position;
        double (*edge)(const draw::Shape&);
        double (*textEdge)(const draw::Shape&);
    } cases[] = {
        {u"左侧创建文本"_s, [](const draw::Shape& s) { return s.LeftX(); }, [](const draw::Shape& t) { return t.RightX(); }},
        {u"右侧创建文本"_s, [](const draw::Shape& s) { return s.RightX(); }, [](const draw::Shape& t) { return t.LeftX(); }},
        {u"中间创建文本"_s, [](const draw::Shape& s) { return s.CenterX(); }, [](const draw::Shape& t) { return t.CenterX(); }},
    };
    for (const auto& c : cases) {
        NumberingSettings s = plain();
        s.Position = c.position;
        draw::ShapeRange work;
        work.Add(shape);
        // Each case numbers the shape alone, so its one text reads 1; deleting that text at the
        // end of the loop leaves only the shape for the next case.
        NumberShapes(work, s, layer);
        const draw::Shape text = doc.ActiveShape();
        ASSERT_EQ(text.Type(), 6) << c.position.toStdString();
        EXPECT_NEAR(c.textEdge(text), c.edge(shape), 1e-6) << c.position.toStdString();
        // The baseline stays at the shape's vertical centre.
        const auto& node = *text.node();
        // The text origin mapped through the node's transform gives the baseline point in page
        // coordinates.
        EXPECT_NEAR(node.d.xf.map(node.d.text->origin).y(), shape.CenterY(), 1e-6);
        EXPECT_EQ(text.Text().Story().Text(), u"1"_s);
        text.Delete();
    }
}

// A position outside the three known captions creates no text, yet the shapes still come back as
// numbered and end up selected.
TEST_F(Numbering, AnUnknownPositionMakesNoTextButSelectsTheShapes) {
    NumberingSettings s = plain();
    s.Position = u"上方创建文本"_s;
    draw::ShapeRange work = row(3);
    const draw::ShapeRange numbered = NumberShapes(work, s, layer);
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(doc.SelectionRange().Count(), 3);
    EXPECT_EQ(numbered.Count(), 3);
}

TEST_F(Numbering, VerticalOrderNumbersColumnsFirst) {
    // Two columns of two: rows first gives 1 2 / 3 4, columns first 1 3 / 2 4.
    draw::ShapeRange work;
    const draw::Shape a = rect(u"a"_s, 0, 50, 10, 60), b = rect(u"b"_s, 30, 50, 40, 60);
    const draw::Shape c = rect(u"c"_s, 0, 20, 10, 30), d = rect(u"d"_s, 30, 20, 40, 30);
    work.AddRange(draw::ShapeRange({a, b, c, d}));
    NumberingSettings s = plain();
    s.Vertical = true;
    s.Position = u"中间创建文本"_s;
    NumberShapes(work, s, layer);
    // A text placed in the middle shares its shape's centre X exactly, but its box centre only
    // lies near the shape's centre Y, hence the tolerance of 5 there.
    auto textOn = [&](const draw::Shape& shape) {
        for (const draw::Shape& t : pageShapes().items())
            if (t.Type() == 6 && std::abs(t.CenterX() - shape.CenterX()) < 1e-6 &&
                std::abs(t.CenterY() - shape.CenterY()) < 5)
                return t.Text().Story().Text();
        return QString();
    };
    // Reading a, c, b, d walks down the left column and then the right one, so 1 to 4 in that
    // order confirms columns-first numbering.
    EXPECT_EQ((QStringList{textOn(a), textOn(c), textOn(b), textOn(d)}), numbers({1, 2, 3, 4}));
}

// Seed 7 makes the 1000 draws repeatable. Each factor must be a whole number of hundredths between
// 0.5 and 1.5, and more than 50 distinct values show the draws are spread.
TEST(RandomDraws, SizeFactorsStayWithinHalfAndOneAndAHalf) {
    Randomize(7);
    QSet<double> seen;
    for (int i = 0; i < 1000; ++i) {
        const double f = RandomSizeFactor();
        ASSERT_GE(f, 0.5);
        ASSERT_LE(f, 1.5);
        EXPECT_DOUBLE_EQ(f * 100, std::round(f * 100));
        seen.insert(f);
    }
    EXPECT_GT(seen.size(), 50);
}

TEST(RandomDraws, ChannelsAroundTheSeedOrAnywhere) {
    Randomize(3);
    // Seeded channels stay within the tolerance of their seed and stop at 0 from below. Seed 20
    // with tolerance 20 covers 0 to 40, and K's seed 5 covers 0 to 25; both ends are reached over
    // 2000 rounds.
    RandomColorSettings seeded; // 20, 20, 20, 5 with tolerance 20
    int lowCmy = 100, highCmy = 0, lowK = 100, highK = 0;
    for (int i = 0; i < 2000; ++i) {
        for (int seed : {seeded.C, seeded.M, seeded.Y}) {
            const int v = RandomChannel(seed, seeded);
            lowCmy = std::min(lowCmy, v), highCmy = std::max(highCmy, v);
        }
        const int k = RandomChannel(seeded.K, seeded);
        lowK = std::min(lowK, k), highK = std::max(highK, k);
    }
    EXPECT_EQ(lowCmy, 0);
    EXPECT_EQ(highCmy, 40);
    EXPECT_EQ(lowK, 0);
    EXPECT_EQ(highK, 25);

    RandomColorSettings free;
    // Without the seed, a channel ignores the value it is given and spans the full 0 to 100.
    free.UseSeed = false;
    int low = 100, high = 0;
    for (int i = 0; i < 5000; ++i) {
        const int v = RandomChannel(50, free);
        low = std::min(low, v), high = std::max(high, v);
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);
}

using RandomOperations = DrawDocumentFixture;

TEST_F(RandomOperations, ColoursDifferFromShapeToShapeAndChannelToChannel) {
    // Drawn from one generator seeded once: neighbours in the loop are not alike.
    Randomize(11);
    draw::ShapeRange work;
    for (int i = 0; i < 50; ++i)
        work.Add(rect(u"r%1"_s.arg(i), i * 3.0, 0, i * 3.0 + 2, 2));
    // The open line is part of the range but has no fill to colour.
    work.Add(line(u"open"_s, 0, 10, 10, 10));
    RandomColorSettings free;
    free.UseSeed = false;
    RandomizeColors(work, free);
    QSet<QString> colours;
    int channelsAlike = 0;
    for (const draw::Shape& s : work.items()) {
        if (s.Name() == u"open") {
            EXPECT_EQ(s.Fill().Type(), 0); // cannot have a fill: left alone
            continue;
        }
        const draw::Color c = s.Fill().UniformColor();
        ASSERT_TRUE(c.IsCMYK());
        colours.insert(c.ToString());
        // Counts shapes whose cyan, magenta and yellow all came out equal, which separate draws
        // per channel should seldom give.
        channelsAlike += c.CMYKCyan() == c.CMYKMagenta() && c.CMYKMagenta() == c.CMYKYellow();
    }
    EXPECT_GT(colours.size(), 45);
    EXPECT_LT(channelsAlike, 3);
}

TEST_F(RandomOperations, SizesKeepTheCentre) {
    Randomize(5);
    const draw::Shape r = rect(u"r"_s, 0, 0, 40, 20);
    RandomizeSizes(draw::ShapeRange({r}));
    // A single factor scales both sides: the width ratio against 40 is f, the height must be 20f,
    // and the centre stays at (20, 10).
    const double f = r.SizeWidth() / 40;
    EXPECT_GE(f, 0.5);
    EXPECT_LE(f, 1.5);
    EXPECT_NEAR(r.SizeHeight(), 20 * f, 1e-9);
    EXPECT_NEAR(r.CenterX(), 20, 1e-9);
    EXPECT_NEAR(r.CenterY(), 10, 1e-9);
}

TEST(BatchOperationTexts, NamesNumbersAndConversions) {
    // Operation numbers are 1-based positions among the 23 names, with 0 for an unknown name.
    // TextToWhole trims spaces, rounds halves to the even neighbour and throws out_of_range for
    // 1e12.
    EXPECT_EQ(BatchOperationNames().size(), 23);
    EXPECT_EQ(BatchOperationNumber(u"删除裁剪框内容"_s), 1);
    EXPECT_EQ(BatchOperationNumber(u"解锁辅助线"_s), 23);
    EXPECT_EQ(BatchOperationNumber(u"转CMYK"_s), 14);
    EXPECT_EQ(BatchOperationNumber(u"x"_s), 0);
    EXPECT_EQ(TextToWhole(u" 12 "_s), 12);
    EXPECT_EQ(TextToWhole(u"2.5"_s), 2); // ties to even
    EXPECT_EQ(TextToWhole(u"3.5"_s), 4);
    EXPECT_THROW(TextToWhole(u"abc"_s), std::invalid_argument);
    EXPECT_THROW(TextToNumber(QString()), std::invalid_argument);
    EXPECT_THROW(TextToWhole(u"1e12"_s), std::out_of_range);
    const struct {
        QString text;
        int type;
    } modes[] = {{u"RGB"_s, 4}, {u"CMYK"_s, 5}, {u"灰度"_s, 2}, {u"黑白"_s, 0},
                 {u"16色"_s, 1}, {u"调色板"_s, 3}, {u"其它"_s, 5}};
    // Each colour-mode caption maps to an image type, and a caption outside the list falls back to
    // 5, the same as CMYK.
    for (const auto& m : modes)
        EXPECT_EQ(ImageTypeOfColorMode(m.text), m.type) << m.text.toStdString();
}

} // namespace
