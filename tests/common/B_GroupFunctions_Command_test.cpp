// Grouping by a dragged sample box and the group commands of hot keys 22 and 23.
#include "common/B_GroupFunctions.h"

#include "host/A_CheckAppRun.h"
#include "support/DrawDocumentFixture.h"

using namespace qv;
using draw::Shape;
using draw::ShapeRange;
using test::namesOf;

namespace {

// Fixture that lays out the page of business cards and gives the names under which a grouped card
// or a full sheet of cards is expected.
class BoxPattern : public test::DrawDocumentFixture {
protected:
    // A page of 3 × 4 business cards of 90 × 54 with gaps of 10, each of four shapes at the
    // same offsets; card (row, column) names its shapes "bg", "name", "logo", "foot" + rc.
    ShapeRange cards(draw::Layer on) {
        ShapeRange all;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col) {
                // Worked example: card (0, 0) has its background at x 10..100 and y 226..280, and
                // card (3, 2) has it at x 210..300 and y 34..88, so the cards fill x 10..300 and y
                // 34..280.
                const double left = 10 + col * 100, top = 280 - row * 64;
                const QString rc = QString::number(row) + QString::number(col);
                // The lambda takes left, bottom, right, top, but CreateRectangle is given left,
                // top, right, bottom, so the arguments are swapped on the way through.
                const auto add = [&](const QString& name, double l, double b, double r, double t) {
                    Shape s = on.CreateRectangle(l, t, r, b);
                    s.SetName(name + rc);
                    all.Add(s);
                };
                add(QStringLiteral("bg"), left, top - 54, left + 90, top);
                add(QStringLiteral("name"), left + 5, top - 15, left + 50, top - 5);
                add(QStringLiteral("logo"), left + 65, top - 25, left + 85, top - 5);
                add(QStringLiteral("foot"), left + 5, top - 46, left + 85, top - 44);
            }
        return all;
    }
    static QString card(int row, int col) {
        const QString rc = QString::number(row) + QString::number(col);
        // These are the card's four shape names in alphabetical order joined by '+', which is the
        // form the expectations use for a group.
        return QStringLiteral("bg%1+foot%1+logo%1+name%1").arg(rc);
    }
    static QStringList cardsByRows() {
        QStringList out;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col) out << card(row, col);
        return out;
    }
};

} // namespace

TEST_F(BoxPattern, ASampleAroundTheTopLeftCardGroupsEveryCardInReadingOrder) {
    ShapeRange shapes = cards(layer);
    doc.SetUnit(1);
    // The drawn box spans x 8..102 and y 224..282. That is card (0, 0)'s background of 10..100 by
    // 226..280 with a margin of 2 on each side.
    input->area(8, 282, 102, 224);
    const auto groups = GroupByBoxPattern(shapes, true, false);
    ASSERT_TRUE(groups);
    EXPECT_EQ(namesOf(*groups), cardsByRows());
    // The engine uses up the range it is given, so the caller's range is left empty.
    EXPECT_EQ(shapes.Count(), 0);

    ASSERT_EQ(input->requests.size(), 1u);
    EXPECT_EQ(input->requests[0].kind, draw::UserInputRequest::Area);
    EXPECT_EQ(input->requests[0].timeoutSeconds, 10);
    EXPECT_TRUE(input->requests[0].snap);
    EXPECT_EQ(input->requests[0].cursorShape, 396);
    // The unit was set to 1 before the call, so this check shows that the call itself leaves the
    // document's unit as it is checked here.
    EXPECT_EQ(doc.Unit(), 3) << "millimetres";
    // After the run the application and document state must be back as before: optimization off,
    // events enabled and no open command group.
    EXPECT_FALSE(app.Optimization());
    EXPECT_TRUE(app.EventsEnabled());
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_EQ(doc.UndoList().last(), QStringLiteral("框选区域群组"));
    doc.Undo(1);
    // Twelve cards of four shapes make 48 loose shapes, so one undo must take back every group at
    // once.
    EXPECT_EQ(pageShapes().Count(), 48) << "one undo step";
}

TEST_F(BoxPattern, ScanningVerticallyFromTheBottomRight) {
    ShapeRange shapes = cards(layer);
    // The box x 208..302 by y 32..90 frames card (3, 2)'s background of 210..300 by 34..88, with
    // the same margin of 2 as in the top-left case.
    input->area(208, 90, 302, 32); // around card (3, 2)
    // The third argument set to true reverses and transposes the scan; the expected order is built
    // to match below.
    const auto groups = GroupByBoxPattern(shapes, false, true);
    ASSERT_TRUE(groups);
    QStringList expected; // order 6: columns from the right, each from the bottom
    for (int col = 2; col >= 0; --col)
        for (int row = 3; row >= 0; --row) expected << card(row, col);
    EXPECT_EQ(namesOf(*groups), expected);
}

TEST_F(BoxPattern, CancelledTimedOutOrEmptyDragsGroupNothing) {
    ShapeRange shapes = cards(layer);
    input->cancel();
    auto groups = GroupByBoxPattern(shapes, true, false);
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->Count(), 0);
    // The queue is empty now: the next request times out.
    ShapeRange again = pageShapes();
    groups = GroupByBoxPattern(again, true, false);
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->Count(), 0);
    // A rectangle over empty paper.
    ShapeRange third = pageShapes();
    // The box x 400..420 by y 380..400 lies beyond every card, which all end at x 300 and y 280.
    input->area(400, 400, 420, 380);
    groups = GroupByBoxPattern(third, true, false);
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->Count(), 0);

    EXPECT_EQ(pageShapes().Count(), 48) << "nothing grouped";
    // A run that groups nothing leaves no undo step under the command's name.
    EXPECT_FALSE(doc.UndoList().contains(QStringLiteral("框选区域群组")));
    EXPECT_FALSE(app.Optimization());
    EXPECT_TRUE(app.EventsEnabled());
}

TEST_F(BoxPattern, AnEmptyRangeAsksNothing) {
    ShapeRange none;
    // An empty range returns no value and makes no drag request at all.
    EXPECT_FALSE(GroupByBoxPattern(none, true, false).has_value());
    EXPECT_TRUE(input->requests.empty());
}

TEST_F(BoxPattern, InsideModeLeavesShapesTooLargeForTheBox) {
    ShapeRange shapes = cards(layer);
    // The sheet covers every card. Because it is larger than the sampled box, the inside mode used
    // here leaves it out.
    const Shape sheet = rect("sheet", 0, 0, 320, 290);
    shapes.Add(sheet);
    input->area(8, 282, 102, 224);
    const auto groups = GroupByBoxPattern(shapes, false, false);
    ASSERT_TRUE(groups);
    EXPECT_EQ(namesOf(*groups), cardsByRows());
    EXPECT_TRUE(sheet.ParentGroup().IsNull()) << "larger than the box: left loose";
}

namespace {

class GroupCommand : public BoxPattern {
protected:
    // Two overlapping rectangles and a lone one on a page's first layer.
    void loosePage(int page, double shift) {
        // Layers are counted from 1, so Item(1) is the page's first layer.
        draw::Layer l = doc.Pages(page).Layers().Item(1);
        // a spans shift..shift+10 by 20..30 and b spans shift+5..shift+15 by 15..25, so they
        // overlap. c lies 40 to the right of b and is apart from both.
        l.CreateRectangle(shift, 30, shift + 10, 20).SetName(QStringLiteral("a%1").arg(page));
        l.CreateRectangle(shift + 5, 25, shift + 15, 15).SetName(QStringLiteral("b%1").arg(page));
        l.CreateRectangle(shift + 50, 10, shift + 60, 0).SetName(QStringLiteral("c%1").arg(page));
    }
};

} // namespace

TEST_F(GroupCommand, IntersectionOverEveryPageWithTheSecondActive) {
    doc.AddPages(2);
    // Page 1 stays empty: it counts nothing and the later pages are still grouped.
    loosePage(2, 0);
    loosePage(3, -40);
    // The locked rectangle spans -35..-20 by 18..28, overlapping both a3 and b3, yet it must stay
    // out of their group.
    Shape locked = doc.Pages(3).Layers().Item(1).CreateRectangle(-35, 28, -20, 18);
    locked.SetLocked(true);
    doc.Pages(2).Activate();

    RunGroupCommand(QStringLiteral("相交群组"));
    // The notice counts three pages, and four results: the a+b group and c on each of pages 2 and
    // 3.
    EXPECT_EQ(takeNotices(), QStringList({QStringLiteral("相交群组完成！\r\n共3页，群组对象：4个")}));
    // The command walks every page but leaves the page that was active before it ran as the active
    // one.
    EXPECT_EQ(doc.ActivePage().Index(), 2);
    EXPECT_EQ(doc.SelectionInfo().Count, 0);
    for (int page : {2, 3}) {
        QStringList names = namesOf(doc.Pages(page).Layers().Item(1).Shapes().All());
        names.sort();
        const QString p = QString::number(page);
        QStringList expected({QStringLiteral("a%1+b%1").arg(p), QStringLiteral("c%1").arg(p)});
        // The locked rectangle has no name, so its empty name sorts first on page 3.
        if (page == 3) expected.prepend(QString());
        EXPECT_EQ(names, expected) << page;
    }
    EXPECT_TRUE(locked.ParentGroup().IsNull());
    EXPECT_EQ(doc.UndoList().last(), QStringLiteral("相交群组"));
}

TEST_F(GroupCommand, IntersectionOfTheSelectionSelectsTheGroups) {
    doc.AddPages(1);
    loosePage(1, 0);
    // extra spans 8..30 by 22..28 and overlaps a1. b1 also overlaps a1, but only the selected
    // shapes are grouped, which gives a single group.
    const Shape extra = rect("extra", 8, 22, 30, 28);
    ShapeRange({doc.ActivePage().Shapes().FindShape(QStringLiteral("a1")), extra}).CreateSelection();

    RunGroupCommand(QStringLiteral("相交群组"));
    EXPECT_EQ(takeNotices(), QStringList({QStringLiteral("相交群组完成！\r\n共1页，群组对象：1个")}));
    EXPECT_EQ(namesOf(doc.SelectionRange()), QStringList({"a1+extra"}));
    // With a selection, only that selection is grouped, so the second page gets no shapes.
    EXPECT_TRUE(doc.Pages(2).Layers().Item(1).Shapes().Count() == 0);
}

TEST_F(GroupCommand, DrawnBoxGroupsThePageAndSelectsTheGroups) {
    cards(layer);
    // The locked rectangle lies inside card (0, 0)'s background. Locked shapes are kept out of the
    // working shapes, so it stays loose.
    Shape locked = rect("locked", 12, 230, 20, 240);
    locked.SetLocked(true);
    // The guide sits across the page; guides are not among the shapes that get grouped.
    doc.ActivePage().GuidesLayer().CreateGuide(0, 100, 300, 100);
    input->area(8, 282, 102, 224);

    RunGroupCommand(QStringLiteral("框选群组"));
    EXPECT_EQ(takeNotices(), QStringList({QStringLiteral("框选群组完成！\r\n群组对象：12个")}));
    QStringList selected = namesOf(doc.SelectionRange()), expected = cardsByRows();
    selected.sort();
    expected.sort();
    EXPECT_EQ(selected, expected);
    EXPECT_TRUE(locked.ParentGroup().IsNull());
    EXPECT_EQ(doc.UndoList().last(), QStringLiteral("框选区域群组"));
}

TEST_F(GroupCommand, DrawnBoxOnAnEmptyPageEndsWithoutANotice) {
    // A page holding only a guide has no shapes to work on, so the command ends before asking for
    // a box and gives no notice.
    doc.ActivePage().GuidesLayer().CreateGuide(0, 100, 300, 100);
    RunGroupCommand(QStringLiteral("框选群组"));
    EXPECT_TRUE(takeNotices().isEmpty());
    EXPECT_TRUE(input->requests.empty());
}

TEST_F(GroupCommand, DrawnBoxCancelledTellsThatNothingWasGrouped) {
    cards(layer);
    input->cancel();
    RunGroupCommand(QStringLiteral("框选群组"));
    // A cancelled drag still reports, with a count of zero, and all 48 shapes stay loose.
    EXPECT_EQ(takeNotices(), QStringList({QStringLiteral("框选群组完成！\r\n群组对象：0个")}));
    EXPECT_EQ(pageShapes().Count(), 48);
}
