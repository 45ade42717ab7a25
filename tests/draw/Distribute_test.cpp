// Even spacing of a range along a line.
#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "support/DrawDocumentFixture.h"

using namespace qv;
using namespace qv::test;

namespace {

using Distribute = DrawDocumentFixture;

TEST_F(Distribute, SpacesTheInnerShapesEvenlyBetweenTheOuterOnes) {
    // Widths 10, 20, 5, 10 in a range whose order is not the order along the line.
    const draw::Shape far = rect("far", 100, 0, 110, 10);
    const draw::Shape a = rect("a", 0, 0, 10, 10);
    const draw::Shape wide = rect("wide", 12, 5, 32, 30);
    const draw::Shape narrow = rect("narrow", 40, -3, 45, 4);
    const int steps = int(doc.UndoList().size());
    draw::ShapeRange({far, wide, a, narrow}).Distribute(3);
    // The ends stay; 90 free between them less 25 taken leaves three gaps of 65 / 3.
    const double gap = (100 - 10 - 25) / 3.0;
    EXPECT_DOUBLE_EQ(a.LeftX(), 0);
    EXPECT_DOUBLE_EQ(far.LeftX(), 100);
    EXPECT_NEAR(wide.LeftX(), 10 + gap, 1e-9);
    EXPECT_NEAR(narrow.LeftX(), 30 + 2 * gap, 1e-9);
    // Across only: the heights and heights' places stay.
    EXPECT_DOUBLE_EQ(wide.BottomY(), 5);
    EXPECT_DOUBLE_EQ(narrow.BottomY(), -3);
    EXPECT_EQ(int(doc.UndoList().size()), steps + 1);

    // Down: top to bottom by centres, shapes overlapping the line's room get a negative gap.
    const draw::Shape top = rect("top", 0, 90, 10, 100);
    const draw::Shape mid = rect("mid", 50, 70, 60, 95);
    const draw::Shape low = rect("low", 20, 60, 30, 80);
    const draw::Shape bottom = rect("bottom", 0, 50, 10, 60);
    draw::ShapeRange({bottom, low, top, mid}).Distribute(24);
    const double down = (90 - 60 - 25 - 20) / 3.0;
    EXPECT_DOUBLE_EQ(top.TopY(), 100);
    EXPECT_DOUBLE_EQ(bottom.BottomY(), 50);
    EXPECT_NEAR(mid.TopY(), 90 - down, 1e-9);
    EXPECT_NEAR(low.TopY(), 90 - down - 25 - down, 1e-9);
    EXPECT_DOUBLE_EQ(mid.LeftX(), 50);
}

TEST_F(Distribute, TwoShapesStayAndOtherTypesAreRefused) {
    const draw::Shape a = rect("a", 0, 0, 10, 10);
    const draw::Shape b = rect("b", 50, 0, 60, 10);
    const draw::Shape c = rect("c", 52, 0, 55, 10);
    draw::ShapeRange({a, b}).Distribute(3);
    EXPECT_DOUBLE_EQ(b.LeftX(), 50);
    for (const int type : {0, 1, 2, 4, 8, 16, 32, 64, -3})
        EXPECT_THROW(draw::ShapeRange({a, b, c}).Distribute(type), draw::HostError) << type;
    EXPECT_DOUBLE_EQ(c.LeftX(), 52);
    // Both directions at once: the ends of each line stay where they were.
    const draw::Shape d = rect("d", 20, 20, 30, 30);
    draw::ShapeRange({a, b, c, d}).Distribute(27);
    EXPECT_DOUBLE_EQ(a.LeftX(), 0);
    EXPECT_DOUBLE_EQ(b.RightX(), 60);
}

} // namespace
