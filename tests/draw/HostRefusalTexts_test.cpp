// The host's refusals are told to the user as they are (the doors show an automation
// error's message): each one, provoked as a command would, reads in Chinese and keeps the
// numbers and names the user needs.
#include "DrawTestSupport.h"

#include "automation/draw/Color.h"
#include "automation/draw/Query.h"
#include "automation/draw/Text.h"
#include "support/EnglishCheck.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

// Takes the shared drawing fixture; `doc`, `layer` and `rect` below come from it.
class HostRefusalTexts : public DrawTest {};

TEST_F(HostRefusalTexts, EachRefusalReadsInChineseWithItsNumbersAndNames) {
    // A plain rectangle and an artistic text serve as targets for the cases that use a shape as a
    // kind it is not.
    const Shape square = rect(u"square"_s, 0, 0, 10, 10);
    const Shape text = layer.CreateArtisticText(0, 0, u"字"_s);
    // Each case has a label for the trace, a lambda that makes one call the host must refuse with
    // HostError, and a fragment its message must contain: a number, a name or a method name the
    // user gave.
    const struct {
        const char* what;
        std::function<void()> provoke;
        QString says; // a part the message must hold
    } cases[] = {
        {"a page past the last", [&] { doc.Pages(9); }, u"第9页不存在"_s},
        {"no pages added", [&] { doc.AddPages(0); }, u"AddPages"_s},
        {"the last page deleted", [&] { doc.Pages(1).Delete(); }, u"最后一页"_s},
        {"an unknown unit", [&] { doc.SetUnit(77); }, u"77"_s},
        {"a reference point out of range", [&] { doc.SetReferencePoint(12); }, u"12"_s},
        {"a shape past the range's end", [&] { doc.ActivePage().Shapes().Item(40); }, u"40"_s},
        {"a null shape", [] { Shape().LeftX(); }, u"对象"_s},
        {"a rectangle as a bitmap", [&] { square.Bitmap().Mode(); }, u"对象"_s},
        {"a rectangle as a text", [&] { square.Text().Story(); }, u"对象"_s},
        {"a rectangle as an ellipse", [&] { square.EllipseType(); }, u"椭圆"_s},
        {"a font size of 0", [&] { text.Text().Story().SetSize(0); }, u"字号"_s},
        {"a shape welded with itself", [&] { square.Weld(square); }, u"合并"_s},
        {"a polygon of two sides", [&] { layer.CreatePolygon(0, 10, 10, 0, 2); }, u"3"_s},
        {"a guideline through one point", [&] { layer.CreateGuide(1, 1, 1, 1); }, u"辅助线"_s},
        {"an unknown symbol", [&] { layer.CreateSymbol(0, 0, u"星星"_s); }, u"星星"_s},
        {"a colour text that is none", [] { Color().StringAssign(u"no colour"_s); }, u"no colour"_s},
        {"a query that stops in a text", [] { Query::Compile(u"@name = 'abc"_s); }, u"位置"_s},
        {"a query with an unknown property", [] { Query::Compile(u"@nosuchthing = 1"_s); }, u"@nosuchthing"_s},
    };
    // A case that returns normally fails by ADD_FAILURE; an exception that is not a HostError is
    // not caught here and gtest reports it as a failure of the test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.provoke();
            ADD_FAILURE() << "the host did not refuse";
        } catch (const HostError& e) {
            EXPECT_TRUE(e.message().contains(c.says)) << qPrintable(e.message());
            // EnglishSentences must find nothing in the message, so the refusal does not mix
            // English sentences into the Chinese text.
            EXPECT_TRUE(qv::test::EnglishSentences(e.message()).isEmpty()) << qPrintable(e.message());
            bool chinese = false;
            // At least one character must fall in the CJK Unified Ideographs block, U+4E00 to
            // U+9FFF.
            for (const QChar ch : e.message()) chinese = chinese || (ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF);
            EXPECT_TRUE(chinese) << qPrintable(e.message());
        }
    }
}

} // namespace
} // namespace qv::draw::test
