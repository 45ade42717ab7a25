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
