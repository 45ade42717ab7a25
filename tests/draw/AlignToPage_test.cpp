// Centring shapes and ranges on their page.
#include "automation/draw/Layer.h"
#include "automation/draw/Page.h"
#include "support/DrawDocumentFixture.h"

using namespace qv;
using namespace qv::test;

TEST_F(DrawDocumentFixture, AlignToPageCenterMovesTheBoxOnly) {
    const draw::Page page = doc.ActivePage();
    page.SetSize(200, 100);
    const draw::Shape a = rect("a", 0, 0, 20, 10);
    const draw::Shape b = rect("b", 30, 0, 40, 30);
    a.AlignToPageCenter(15);
    EXPECT_NEAR(a.CenterX(), 100, 1e-9);
    EXPECT_NEAR(a.CenterY(), 50, 1e-9);
    EXPECT_NEAR(a.SizeWidth(), 20, 1e-9);

    const draw::ShapeRange both({a, b});
    both.AlignToPageCenter(15, 2);
    EXPECT_NEAR(both.CenterX(), 100, 1e-9);
    EXPECT_NEAR(both.CenterY(), 50, 1e-9);
    // One direction only: left edge, vertical centre untouched.
    both.AlignToPageCenter(1);
    EXPECT_NEAR(both.LeftX(), 0, 1e-9);
    EXPECT_NEAR(both.CenterY(), 50, 1e-9);
    // A shape on the desktop layer is centred on the active page.
    const draw::Shape d = rect("d", -50, -50, -40, -40);
    d.MoveToLayer(page.DesktopLayer());
    d.AlignToPageCenter(15);
    EXPECT_NEAR(d.CenterX(), 100, 1e-9);
    EXPECT_NEAR(d.CenterY(), 50, 1e-9);
}

TEST_F(DrawDocumentFixture, AlignToShapeLinesUpEdgesOrCentresWithTheTarget) {
    // Target box: left 10, right 30, bottom 20, top 40 (centre 20, 30).
    const struct {
        int type;
        double left, bottom; // where the 4 × 6 shape ends
    } cases[] = {
        {0, 100, 100}, {1, 10, 100},  {2, 26, 100},  {3, 18, 100},  {4, 100, 34},
        {8, 100, 20},  {12, 100, 27}, {5, 10, 34},   {15, 18, 27},
    };
    const draw::Shape target = rect("t", 10, 20, 30, 40);
    for (const auto& c : cases) {
        const draw::Shape s = rect("s", 100, 100, 104, 106);
        s.AlignToShape(c.type, target);
        EXPECT_NEAR(s.LeftX(), c.left, 1e-9) << c.type;
        EXPECT_NEAR(s.BottomY(), c.bottom, 1e-9) << c.type;
        EXPECT_NEAR(s.SizeWidth(), 4, 1e-9);
        s.Delete();
    }
    EXPECT_NEAR(target.LeftX(), 10, 1e-9);
    EXPECT_THROW(rect("x", 0, 0, 1, 1).AlignToShape(1, draw::Shape()), draw::HostError);
}

TEST_F(DrawDocumentFixture, RangeAlignToShapeMovesEachMemberButTheTarget) {
    const draw::Shape a = rect("a", 0, 0, 10, 10);
    const draw::Shape b = rect("b", 20, 5, 24, 30);
    const draw::Shape c = rect("c", 40, -10, 50, 0);
    const draw::ShapeRange r({b, a, c});
    r.AlignToShape(4, b); // tops to b's top (30)
    EXPECT_NEAR(a.TopY(), 30, 1e-9);
    EXPECT_NEAR(c.TopY(), 30, 1e-9);
    EXPECT_NEAR(b.BottomY(), 5, 1e-9);
    EXPECT_NEAR(a.LeftX(), 0, 1e-9); // only the direction asked
    r.AlignToShape(3, a);            // horizontal centres on a's (5)
    for (const draw::Shape& s : {a, b, c})
        EXPECT_NEAR(s.CenterX(), 5, 1e-9);
}

TEST_F(DrawDocumentFixture, AlignRangeToPointMovesTheRangeAsAWhole) {
    const draw::Shape a = rect("a", 0, 0, 10, 10);
    const draw::Shape b = rect("b", 20, 20, 40, 30);
    const struct {
        int type;
        double left, bottom; // the joint box (0..40 × 0..30) afterwards
    } cases[] = {{1, 100, 0}, {2, 60, 0}, {3, 80, 0}, {4, 0, 170}, {8, 0, 200}, {12, 0, 185}, {9, 100, 200}};
    const draw::ShapeRange r({a, b});
    for (const auto& c : cases) {
        r.AlignRangeToPoint(c.type, 100, 200);
        EXPECT_NEAR(r.LeftX(), c.left, 1e-9) << c.type;
        EXPECT_NEAR(r.BottomY(), c.bottom, 1e-9) << c.type;
        EXPECT_NEAR(b.LeftX() - a.LeftX(), 20, 1e-9) << c.type;
        r.SetPositionEx(5, 0, 0); // back to the bottom-left corner at the origin
    }
    draw::ShapeRange().AlignRangeToPoint(1, 5, 5); // nothing to move
}
