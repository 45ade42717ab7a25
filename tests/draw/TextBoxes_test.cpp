// An artistic text's box follows every change of what lays it out, whether the text was
// read before, copied, changed in place or brought back by undo.
#include "DrawTestSupport.h"
#include "automation/draw/internal/TextLayout.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

struct Edit {
    const char* name;
    std::function<void(TextRange)> apply;
};

const Edit kEdits[] = {
    {"characters", [](TextRange s) { s.SetText(u"Wide WWW text"_s); }},
    {"same length", [](TextRange s) { s.SetText(u"Illl"_s); }},
    {"a run's characters", [](TextRange s) { s.Range(1, 2).SetText(u"MM"_s); }},
    {"size", [](TextRange s) { s.SetSize(31); }},
    {"one run's size", [](TextRange s) { s.Range(0, 2).SetSize(40); }},
    {"bold", [](TextRange s) { s.SetBold(true); }},
    {"italic", [](TextRange s) { s.SetItalic(true); }},
    {"font", [](TextRange s) { s.SetFont(u"DejaVu Serif"_s); }},
    {"alignment", [](TextRange s) { s.SetAlignment(3); }},
    {"right alignment", [](TextRange s) { s.SetAlignment(2); }},
    {"spacing", [](TextRange s) { s.SetCharSpacing(25); }},
    {"line break", [](TextRange s) { s.SetText(u"two\rlines"_s); }},
};

class TextBoxes : public DrawTest {
protected:
    Shape text(const QString& chars = u"Abcd"_s) {
        return layer.CreateArtisticText(10, 50, chars, 0, 0, u"DejaVu Sans"_s, 24);
    }
    static void expectBox(const Shape& s, const Shape& like, const char* what) {
        EXPECT_EQ(s.LeftX(), like.LeftX()) << what;
        EXPECT_EQ(s.RightX(), like.RightX()) << what;
        EXPECT_EQ(s.TopY(), like.TopY()) << what;
        EXPECT_EQ(s.BottomY(), like.BottomY()) << what;
    }
};

// A text whose box was read, then changed, has the box of a text made with the change
// and never read before; a copy made before the change keeps the old box, and undo brings
// the old box back.
TEST_F(TextBoxes, ABoxReadBeforeAChangeIsLaidOutAgain) {
    for (const Edit& e : kEdits) {
        const Shape changed = text();
        const double left = changed.LeftX(), right = changed.RightX(), top = changed.TopY(),
                     bottom = changed.BottomY();
        const Shape copy = changed.Duplicate();
        e.apply(changed.Text().Story());

        const Shape fresh = text();
        e.apply(fresh.Text().Story());
        expectBox(changed, fresh, e.name);
        EXPECT_EQ(copy.LeftX(), left) << e.name;
        EXPECT_EQ(copy.RightX(), right) << e.name;

        doc.Undo(3); // the fresh text's edit and creation, then the change
        EXPECT_EQ(changed.LeftX(), left) << e.name;
        EXPECT_EQ(changed.RightX(), right) << e.name;
        EXPECT_EQ(changed.TopY(), top) << e.name;
        EXPECT_EQ(changed.BottomY(), bottom) << e.name;
    }
}

// Moving a text moves its box by as much, and a change after the move still counts.
TEST_F(TextBoxes, AMovedTextKeepsItsSizeAndFollowsChanges) {
    const Shape s = text();
    const double width = s.SizeWidth(), height = s.SizeHeight();
    s.Move(12.5, -3);
    EXPECT_EQ(s.SizeWidth(), width);
    EXPECT_EQ(s.SizeHeight(), height);
    s.Text().Story().SetText(u"Abcdefgh"_s);
    const Shape fresh = text(u"Abcdefgh"_s);
    fresh.Move(12.5, -3);
    expectBox(s, fresh, "after a move");
}

// Texts of digits and Han ideographs are measured from their characters and neighbouring
// pairs: each measures what the font system gives shaping it whole, in families with and
// without these characters (fallbacks), bold and italic, first time and again.
TEST_F(TextBoxes, DigitsAndHanMeasureAsShapedWhole) {
    const QString texts[] = {u"前缀1后缀"_s, u"1234567890"_s, u"11"_s, u"价8元"_s, u"前缀0012345后缀"_s,
                             u"中华人民共和国"_s, u"7元"_s, u"9876543210123456789"_s, u"一二三四五六七八九十"_s};
    const QString families[] = {u"黑体"_s, u"DejaVu Sans"_s, u"DejaVu Serif"_s, u"Noto Sans CJK SC"_s, u"Arial"_s};
    for (const QString& family : families)
        for (int style = 0; style < 4; ++style) {
            internal::CharFormat f;
            f.font = family;
            f.bold = style & 1;
            f.italic = style & 2;
            for (int round = 0; round < 2; ++round)
                for (const QString& t : texts)
                    EXPECT_EQ(internal::designAdvance(f, t), internal::shapedDesignAdvance(f, t))
                        << family.toStdString() << " " << style << " " << t.toStdString();
            // Every pair of digits, as a numbering and price tags make them.
            for (int n = 0; n < 1000; n += 7)
                for (const QString& t : {u"前缀%1后缀"_s.arg(n, 3, 10, QChar(u'0')), u"%1元"_s.arg(n * 13)})
                    EXPECT_EQ(internal::designAdvance(f, t), internal::shapedDesignAdvance(f, t))
                        << family.toStdString() << " " << style << " " << t.toStdString();
        }
    // Texts made of other characters too are shaped whole.
    internal::CharFormat f;
    f.font = u"DejaVu Sans"_s;
    for (const QString& t : {u"AVA 12"_s, u"office"_s, u"12.50"_s})
        EXPECT_EQ(internal::designAdvance(f, t), internal::shapedDesignAdvance(f, t)) << t.toStdString();
}

} // namespace
} // namespace qv::draw::test
