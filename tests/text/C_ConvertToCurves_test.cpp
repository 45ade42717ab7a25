// Texts of the active page or of every page to curves, PowerClip contents and locked
// texts included, with the count told.
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Page.h"
#include "automation/draw/ShapeRange.h"
#include "support/DrawDocumentFixture.h"
#include "text/C_ConvertToCurves.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

class ConvertPagesToCurves : public test::DrawDocumentFixture {
protected:
    // Page 1: a loose text, a locked one and one inside a PowerClip; page 2: one text.
    void SetUp() override {
        test::DrawDocumentFixture::SetUp();
        loose = layer.CreateArtisticText(10, 10, u"a"_s);
        locked = layer.CreateArtisticText(10, 30, u"b"_s);
        locked.SetLocked(true);
        clipped = layer.CreateArtisticText(60, 60, u"c"_s);
        clipped.AddToPowerClip(rect(u"frame"_s, 50, 50, 90, 90));
        const draw::Page second = doc.AddPages(1);
        other = second.ActiveLayer().CreateArtisticText(10, 10, u"d"_s);
        doc.Pages(1).Activate();
    }
    draw::Shape loose, locked, clipped, other;
};

TEST_F(ConvertPagesToCurves, TheActivePage) {
    EXPECT_EQ(ConvertTextsToCurves(false), 3);
    EXPECT_EQ(loose.Type(), 3);
    EXPECT_EQ(locked.Type(), 3);
    EXPECT_EQ(clipped.Type(), 3);
    EXPECT_EQ(other.Type(), 6);
    EXPECT_EQ(takeNotices(), QStringList{u"共有3 个文本对象,并转曲"_s});
    doc.Undo();
    EXPECT_EQ(loose.Type(), 6);
    EXPECT_EQ(clipped.Type(), 6);
}

TEST_F(ConvertPagesToCurves, EveryPageThenNothingLeft) {
    EXPECT_EQ(ConvertTextsToCurves(true), 4);
    EXPECT_EQ(other.Type(), 3);
    EXPECT_EQ(doc.ActivePage().Index(), 1);
    takeNotices();
    EXPECT_EQ(ConvertTextsToCurves(true), 0);
    EXPECT_EQ(takeNotices(), QStringList{u"没有找到文本！"_s});
}

} // namespace
