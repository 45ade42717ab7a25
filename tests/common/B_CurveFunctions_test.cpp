// The text-to-curves command: selection or every page, groups and nested PowerClips,
// one undo step, the active page kept, the notice.
#include "common/B_CurveFunctions.h"

#include "host/A_CheckAppRun.h"
#include "host/WindowRegistry.h"
#include "support/DrawDocumentFixture.h"

using namespace qv;
using namespace qv::draw;

namespace {

// Fixture for the text-to-curves command; the tests read a shape type of 6 as text and 3 as
// curves, because converted texts are expected to report 3.
class TextToCurves : public test::DrawDocumentFixture {
protected:
    // Builds artistic text that mixes CJK and Latin glyphs and gives it a name. The const layer is
    // copied so the non-const create call can be made on it.
    Shape text(const Layer& l, const QString& name, double x, double y) {
        Shape t = Layer(l).CreateArtisticText(x, y, u"文字Ab"_qs, 0, 0, u"Noto Sans CJK SC"_qs, 24);
        t.SetName(name);
        return t;
    }
    // The search is recursive, so shapes inside groups and PowerClips are counted as well as
    // top-level ones.
    static int countType(const ShapeRange& r, int type) {
        return r.FindShapes({.Type = type, .Recursive = true}).Count();
    }
};

} // namespace

// With nothing selected, the command converts all three pages and then reactivates page 2. Each
// page has one artistic and one paragraph text, so six texts change.
TEST_F(TextToCurves, WithoutSelectionEveryPageIsConvertedAndTheActivePageComesBack) {
    doc.AddPages(2);
    std::vector<qint32> ids;
    for (int p = 1; p <= 3; ++p) {
        Layer l = doc.Pages(p).ActiveLayer();
        ids.push_back(text(l, u"t%1"_qs.arg(p), 10, 100).StaticID());
        Shape para = l.CreateParagraphText(10, 80, 100, 40, u"段落"_qs);
        ids.push_back(para.StaticID());
    }
    doc.Pages(2).Activate();
    // The undo count is taken first so that "plus one" shows all six conversions on three pages
    // share a single undo step.
    const int undoBefore = doc.UndoList().size();
    ConvertTextToCurves();
    EXPECT_EQ(doc.ActivePage().Index(), 2);
    for (int p = 1; p <= 3; ++p) {
        const ShapeRange all = doc.Pages(p).Shapes().All();
        EXPECT_EQ(countType(all, 6), 0) << "page " << p;
        // Two curves per page means the artistic and the paragraph text both converted; none stay
        // as text.
        EXPECT_EQ(countType(all, 3), 2) << "page " << p;
    }
    // Converted in place: the static ids stay, and the curves hold real glyph outlines
    // (many sub-paths, not a box).
    const Shape first = doc.Pages(1).Shapes().All().FindShape({.StaticID = ids[0]});
    ASSERT_FALSE(first.IsNull());
    EXPECT_GT(first.Curve().SubPathCount(), 4);
    EXPECT_EQ(doc.UndoList().size(), undoBefore + 1);
    EXPECT_EQ(doc.UndoList().last(), u"转曲"_qs);
    EXPECT_EQ(takeNotices(), QStringList{u"转曲完成！"_qs});
    // Undoing the one step restores texts on page 3 too, which is not the active page, so the step
    // spans pages.
    doc.Undo();
    EXPECT_EQ(countType(doc.Pages(3).Shapes().All(), 6), 2);
}

// The selection holds a group and a PowerClip container. The "free" text is not selected and must
// stay text.
TEST_F(TextToCurves, SelectionReachesGroupsAndNestedPowerClipsAndLeavesTheRest) {
    Shape inGroup = text(layer, u"g"_qs, 10, 200);
    Shape partner = rect(u"p"_qs, 0, 0, 5, 5);
    Shape group = ShapeRange(QList<Shape>{inGroup, partner}).Group();
    Shape outer = rect(u"outer"_qs, 0, 0, 100, 100);
    Shape inner = rect(u"inner"_qs, 10, 10, 90, 90);
    Shape deep = text(layer, u"deep"_qs, 20, 50);
    // The order gives two levels: deep goes into inner, then inner goes into outer, so deep is
    // reached only through nested PowerClips.
    deep.AddToPowerClip(inner);
    inner.AddToPowerClip(outer);
    Shape untouched = text(layer, u"free"_qs, 10, 250);
    ShapeRange(QList<Shape>{group, outer}).CreateSelection();
    ConvertTextToCurves();
    EXPECT_EQ(inGroup.Type(), 3);
    EXPECT_EQ(deep.Type(), 3) << "text two PowerClips deep";
    EXPECT_EQ(untouched.Type(), 6) << "not selected";
    EXPECT_EQ(takeNotices(), QStringList{u"转曲完成！"_qs});
}

// With no text to convert, the notice still appears and no command group is left open (depth 0).
TEST_F(TextToCurves, NoTextsStillEndsWithTheNotice) {
    rect(u"r"_qs, 0, 0, 10, 10);
    ConvertTextToCurves();
    EXPECT_EQ(takeNotices(), QStringList{u"转曲完成！"_qs});
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
}

// After the document is closed, the command returns without a notice.
TEST_F(TextToCurves, WithoutADocumentNothingHappens) {
    doc.Close();
    ConvertTextToCurves();
    EXPECT_TRUE(takeNotices().isEmpty());
}

// The shell finds the command by its registered name. RunDoorCommand returns true when it ran
// something.
TEST_F(TextToCurves, TheShellReachesTheCommandByName) {
    RegisterDoorCommand(u"ConvertTextToCurves"_qs, [] { ConvertTextToCurves(); });
    text(layer, u"t"_qs, 10, 100);
    EXPECT_TRUE(RunDoorCommand(u"ConvertTextToCurves"_qs));
    EXPECT_EQ(countType(doc.ActivePage().Shapes().All(), 6), 0);
}

// The value is read as 32 bits: "FFFFFFFF" wraps to -1, and text that is not hex gives 0.
TEST(HexTextToLong, ReadsHexAsA32BitValue) {
    EXPECT_EQ(HexTextToLong(u"FF"_qs), 255);
    EXPECT_EQ(HexTextToLong(u"FFFFFFFF"_qs), -1);
    EXPECT_EQ(HexTextToLong(u"zz"_qs), 0);
}

// A listener throws on the first change, so the conversion fails after it has started. The command
// must still restore page 1, end its group and show one notice that is not the success text.
TEST_F(TextToCurves, AFailurePartWayStillClosesButDoesNotClaimSuccess) {
    text(layer, u"t"_qs, 10, 100);
    doc.AddPages(1);
    doc.Pages(1).Activate();
    // A listener that fails on the first change makes the conversion fail part-way.
    bool thrown = false;
    const int id = doc.AddListener([&](const DocumentEvent& e) {
        // The flag lets it throw only once, so later changes, such as restoring the page, go
        // through.
        if (e.kind == DocumentEvent::Changed && !thrown) {
            thrown = true;
            throw std::runtime_error("refused");
        }
    });
    ConvertTextToCurves();
    // The listener is removed before the test ends, because it captures the local flag by
    // reference.
    doc.RemoveListener(id);
    EXPECT_TRUE(thrown);
    EXPECT_EQ(doc.ActivePage().Index(), 1) << "the page is active again";
    EXPECT_EQ(doc.CommandGroupDepth(), 0) << "the group is ended";
    const QStringList notices = takeNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_NE(notices.first(), u"转曲完成！"_qs);
}
