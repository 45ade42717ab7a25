// The whole drawing turned into simplified Chinese, run by run.
#include "common/B_StrFunctions_Document.h"

#include "automation/draw/Text.h"
#include "host/A_CheckAppRun.h"
#include "support/DrawDocumentFixture.h"

using namespace qv;
using namespace qv::draw;

namespace {
// Fixture providing the open drawing `doc`, its first-page `layer` and the notice log read by
// takeNotices; each test below builds shapes and then runs the whole-document conversion.
class DocumentToSimplified : public test::DrawDocumentFixture {};
} // namespace

// Page one holds one artistic text whose first two characters are bold. An added page holds a
// paragraph text grouped with a rectangle. Passing shows that conversion reaches later pages and
// the inside of groups, and that bold stays on characters 0–2 and off on 2–4.
TEST_F(DocumentToSimplified, EveryPageAndGroupKeepingEachRunsFormat) {
    Shape first = layer.CreateArtisticText(10, 100, u"漢語繁體"_qs, 0, 0, u"Noto Sans CJK SC"_qs, 24);
    first.Text().Story().Range(0, 2).SetBold(true);
    doc.AddPages(1);
    Layer second = doc.Pages(2).ActiveLayer();
    Shape para = second.CreateParagraphText(10, 80, 100, 40, u"電腦ABC"_qs);
    Shape loose = second.CreateRectangle(0, 0, 5, 5);
    ShapeRange pair = qv::CDRApp.CreateShapeRange();
    pair.Add(para);
    pair.Add(loose);
    pair.Group();

    ConvertDocumentToSimplified();

    EXPECT_EQ(first.Text().Story().Text(), u"汉语繁体"_qs);
    EXPECT_TRUE(first.Text().Story().Range(0, 2).Bold());
    EXPECT_FALSE(first.Text().Story().Range(2, 4).Bold());
    EXPECT_EQ(para.Text().Story().Text(), u"电脑ABC"_qs);
}

// With the drawing closed, the call must return without raising a single notice.
TEST_F(DocumentToSimplified, WithoutADocumentNothingHappens) {
    doc.Close();
    ConvertDocumentToSimplified();
    EXPECT_TRUE(takeNotices().isEmpty());
}
