// Placing the lines of an OCR answer with positions as texts in a rectangle.
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "host/A_CheckAppRun.h"
#include "support/DrawDocumentFixture.h"
#include "text/OcrPositionText.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {
// Turns a UTF-8 literal into a QString, so that the Chinese font name and texts keep their
// characters.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// One line of an OCR answer: its words and its box in picture pixels.
struct Line {
    const char* words;
    int left, top, width, height;
};

// Builds an answer shaped like the OCR service's JSON, with one item per line in the given order.
// A count of -1 writes the true number of lines as words_result_num; any other count is written as
// given, so an answer can list lines while claiming none.
QString answer(std::initializer_list<Line> lines, int count = -1) {
    QString items;
    for (const Line& l : lines) {
        // Commas go only between items, never before the first.
        if (!items.isEmpty())
            items += u',';
        items += QStringLiteral(R"({"words":"%1","location":{"top":%2,"left":%3,"width":%4,"height":%5}})")
                     .arg(S(l.words))
                     .arg(l.top)
                     .arg(l.left)
                     .arg(l.width)
                     .arg(l.height);
    }
    return QStringLiteral(R"({"log_id":1,"words_result_num":%1,"words_result":[%2]})")
        .arg(count < 0 ? int(lines.size()) : count)
        .arg(items);
}

class OcrPositionText : public test::DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        // Every size and position the tests compare is read in the unit set here.
        doc.SetUnit(3);
    }
    // A text made as the placing makes it, before any fitting.
    draw::Shape reference(const QString& words) {
        // The same arguments as the text created in StretchFillsEachLinesBoxAnchoredAtItsTopLeft,
        // so its size is the size a line has before it is fitted.
        draw::Shape t = layer.CreateArtisticText(0, 0, words, 0, -1, S("黑体"), 8, -2, -2, 0, 1);
        draw::TextRange story = t.Text().Story();
        // A spacing of 20 is what the placed texts keep when they are not spaced out, as the later
        // tests expect.
        story.SetCharSpacing(20);
        return t;
    }
};
} // namespace

TEST_F(OcrPositionText, StretchFillsEachLinesBoxAnchoredAtItsTopLeft) {
    // A 12-pixel line of a 1200-pixel picture in a 100 mm rectangle is 1 mm high.
    const auto range = CreateOCRPositionText(answer({{"AB", 120, 240, 600, 12}}), 1200, 1200, 10, 110, 200, 100, true);
    ASSERT_TRUE(range.has_value());
    ASSERT_EQ(range->Count(), 1);
    const draw::Shape t = range->Shapes(1);
    EXPECT_EQ(t.Text().Story().Text(), S("AB"));
    // The rectangle runs from 10 to 110 across, with its top at 200 and its bottom at 100. A width
    // of 600 out of 1200 pixels is half of the 100 units: 50. A height of 12 out of 1200 is 1.
    EXPECT_NEAR(t.SizeWidth(), 50.0, 1e-6);
    EXPECT_NEAR(t.SizeHeight(), 1.0, 1e-6);
    // Created with its left at x = 20 and its baseline at y = 180; the fit keeps the
    // top-left corner of what was created there.
    const draw::Shape created = layer.CreateArtisticText(20, 180, S("AB"), 0, -1, S("黑体"), 8, -2, -2, 0, 1);
    // x = 10 + 120/1200·100 = 20 and y = 200 − 240/1200·100 = 180, because picture rows grow
    // downwards while the rectangle's y falls from its top.
    draw::TextRange story = created.Text().Story();
    story.SetCharSpacing(20);
    EXPECT_NEAR(t.LeftX(), created.LeftX(), 1e-6);
    EXPECT_NEAR(t.TopY(), created.TopY(), 1e-6);
    EXPECT_EQ(t.Text().Story().Font(), S("黑体"));
}

TEST_F(OcrPositionText, UniformScaleAndSpacingWithoutStretch) {
    const draw::Shape ref = reference(S("ABCD"));
    const double tw = ref.SizeWidth(), th = ref.SizeHeight();
    ref.Delete();
    struct Case {
        const char* name;
        const char* words;
        double w, h; // the box in mm (picture and rectangle 100 units each)
    } cases[] = {
        {"taller box: scaled to its width", "ABCD", 20, 40},
        {"lower box: scaled to its height, spaced out", "ABCD", 60, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 100 by 100 picture in the rectangle from 0 to 100, with its top at 100, makes one
        // pixel one unit, so the box is c.w by c.h.
        const auto range = CreateOCRPositionText(answer({{c.words, 0, 0, int(c.w), int(c.h)}}), 100, 100, 0, 100,
                                                 100, 0, false);
        ASSERT_TRUE(range && range->Count() == 1);
        const draw::Shape t = range->Shapes(1);
        // rw and rh are the scales that would make the natural text fill the box's width or its
        // height. When rh > rw, the width limits: the text keeps its proportions and its spacing
        // of 20. Otherwise it is scaled to the height, giving a width of tw·rh, and what is left
        // of the box, d, is shared over the three gaps of four characters. Each gap is measured
        // against the mean character width, width/4.
        const double rw = c.w / tw, rh = c.h / th;
        if (rh > rw) {
            EXPECT_NEAR(t.SizeHeight() / t.SizeWidth(), th / tw, 1e-6);
            EXPECT_NEAR(t.Text().Story().CharSpacing(), 20.0, 1e-9);
        } else {
            const double width = tw * rh;
            const double d = c.w - width;
            EXPECT_NEAR(t.Text().Story().CharSpacing(), (d / 3.0) / (width / 4.0), 1e-6);
        }
    }
    // One character is never spaced.
    const auto one = CreateOCRPositionText(answer({{"A", 0, 0, 60, 2}}), 100, 100, 0, 100, 100, 0, false);
    ASSERT_TRUE(one && one->Count() == 1);
    EXPECT_NEAR(one->Shapes(1).Text().Story().CharSpacing(), 20.0, 1e-9);
}

TEST_F(OcrPositionText, AnswersWithoutLinesGiveNothing) {
    struct Case {
        const char* name;
        QString json;
        int texts; // -1: nothing
    } cases[] = {
        {"no lines counted", answer({{"AB", 0, 0, 10, 10}}, 0), -1},
        {"a list, not an object", S(R"([{"words_result_num":1}])"), -1},
        {"not JSON", S("error"), -1},
        {"empty words skipped", answer({{"", 0, 0, 10, 10}, {"CD", 0, 20, 10, 10}}), 1},
        // A line of blanks has no size to fit: it stays as made, and the next one follows.
        {"blank line placed unscaled", answer({{"   ", 0, 0, 10, 10}, {"EF", 0, 20, 10, 10}}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case of -1 expects no range at all, which is not the same as a range with no texts.
        const auto range = CreateOCRPositionText(c.json, 100, 100, 0, 100, 100, 0, false);
        if (c.texts < 0)
            EXPECT_FALSE(range.has_value());
        else if (range)
            EXPECT_EQ(range->Count(), c.texts);
        else
            ADD_FAILURE() << "no range";
    }
}

TEST(OcrErrorAnswer, ErrorMessageWithinTheFirst39Characters) {
    const QString at20 = QString(19, u' ') + S("error_msg");
    const QString at40 = QString(39, u' ') + S("error_msg");
    EXPECT_TRUE(IsOcrErrorAnswer(at20));
    // A start at index 38, the 39th character, is the last one still accepted; the at40 case
    // starts at 39.
    EXPECT_TRUE(IsOcrErrorAnswer(QString(38, u' ') + S("error_msg")));
    EXPECT_FALSE(IsOcrErrorAnswer(at40));
    // An answer that reports no lines is not an error answer unless it holds error_msg.
    EXPECT_FALSE(IsOcrErrorAnswer(S(R"({"words_result_num":0})")));
}
