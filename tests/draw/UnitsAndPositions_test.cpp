// Units convert at the API boundary; every size and position member without a point of
// its own anchors at the document's reference point (0 acting as 9).
#include "DrawTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

class UnitsAndPositions : public DrawTest {};

TEST_F(UnitsAndPositions, NewDocumentsStartInMillimetresAboutTheCentre) {
    EXPECT_EQ(doc.Unit(), 3);
    EXPECT_EQ(doc.ReferencePoint(), 9);
}

TEST_F(UnitsAndPositions, UnitConvertsEveryLength) {
    // Arguments run left, top, right, bottom with y growing upwards: 50.8 mm wide is 2 inches and
    // a top of 25.4 mm is 1 inch, which the inch readings below expect.
    Shape s = layer.CreateRectangle(0, 25.4, 50.8, 0);
    doc.SetUnit(UnitInch);
    EXPECT_DOUBLE_EQ(s.SizeWidth(), 2);
    EXPECT_DOUBLE_EQ(s.TopY(), 1);
    // Set in inches, so it reads back as 25.4 once the unit is millimetres again.
    s.SetLeftX(1);
    doc.SetUnit(UnitMillimeter);
    EXPECT_DOUBLE_EQ(s.LeftX(), 25.4);
    EXPECT_DOUBLE_EQ(doc.ActivePage().SizeWidth(), 210);
    EXPECT_DOUBLE_EQ(doc.FromUnits(1, UnitInch), 25.4);
    EXPECT_DOUBLE_EQ(doc.FromUnits(10000, 0), 1); // the internal unit
    EXPECT_THROW(doc.SetUnit(99), HostError);
    // The unit set on the application shows up in the document's unit.
    app.SetUnit(UnitCentimeter);
    EXPECT_EQ(doc.Unit(), UnitCentimeter);
}

// One expected result per reference point, 0 to 9.
struct AnchorCase {
    int ref;
    double left, bottom; // of a 10 × 10 square at (0, 0) after SetSize(20, 20)
};

class Anchors : public DrawTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(Anchors, SetSizeKeepsTheReferencePointInPlace) {
    const AnchorCase c = GetParam();
    // A square spanning 0..10 on both axes, with top 10 above bottom 0.
    Shape s = layer.CreateRectangle(0, 10, 10, 0);
    doc.SetReferencePoint(c.ref);
    s.SetSize(20, 20);
    EXPECT_DOUBLE_EQ(s.LeftX(), c.left);
    EXPECT_DOUBLE_EQ(s.BottomY(), c.bottom);
    EXPECT_DOUBLE_EQ(s.SizeWidth(), 20);
}

// One factor stretches both ways alike, about the same point SetSize keeps.
TEST_P(Anchors, StretchWithOneFactorScalesEvenlyAboutTheReferencePoint) {
    const AnchorCase c = GetParam();
    Shape s = layer.CreateRectangle(0, 10, 10, 0);
    doc.SetReferencePoint(c.ref);
    s.Stretch(2);
    EXPECT_DOUBLE_EQ(s.LeftX(), c.left);
    EXPECT_DOUBLE_EQ(s.BottomY(), c.bottom);
    EXPECT_DOUBLE_EQ(s.SizeWidth(), 20);
    EXPECT_DOUBLE_EQ(s.SizeHeight(), 20);
}

// Each row keeps one point of the square still as it doubles: 9 and 0 keep the centre (5,5), so
// the square becomes -5..15; 3 keeps the top-left (0,10), so left stays 0 and bottom drops to -10;
// 5 keeps the bottom-left, so both stay 0.
INSTANTIATE_TEST_SUITE_P(AllPoints, Anchors,
                         ::testing::Values(AnchorCase{1, -10, -10}, AnchorCase{2, -5, -10}, AnchorCase{3, 0, -10},
                                           AnchorCase{4, 0, -5}, AnchorCase{5, 0, 0}, AnchorCase{6, -5, 0},
                                           AnchorCase{7, -10, 0}, AnchorCase{8, -10, -5}, AnchorCase{9, -5, -5},
                                           AnchorCase{0, -5, -5}));

TEST_F(UnitsAndPositions, ReferencePointZeroReadsBackAndActsAsCentre) {
    doc.SetReferencePoint(0);
    EXPECT_EQ(doc.ReferencePoint(), 0);
    Shape s = layer.CreateRectangle(0, 10, 10, 0);
    // The position reads the centre of the 0..10 square, because 0 acts as 9.
    EXPECT_DOUBLE_EQ(s.PositionX(), 5);
    // Only 0 to 9 are accepted.
    EXPECT_THROW(doc.SetReferencePoint(10), HostError);
}

TEST_F(UnitsAndPositions, PositionMembers) {
    Shape s = layer.CreateRectangle(0, 10, 10, 0);
    // The explicit point overrides the document's reference point for this call only.
    s.SetPositionEx(RefTopLeft, 100, 100);
    EXPECT_DOUBLE_EQ(s.LeftX(), 100);
    EXPECT_DOUBLE_EQ(s.TopY(), 100);
    // The right edge goes to x 0 and the middle to y 0, so the square spans -10..0 across and
    // -5..5 up.
    s.SetPositionEx(RefMiddleRight, 0, 0);
    EXPECT_DOUBLE_EQ(s.RightX(), 0);
    EXPECT_DOUBLE_EQ(s.CenterY(), 0);
    doc.SetReferencePoint(RefBottomLeft);
    // This now anchors at the bottom-left, since the document's point changed just above.
    s.SetPosition(1, 2);
    EXPECT_DOUBLE_EQ(s.LeftX(), 1);
    EXPECT_DOUBLE_EQ(s.BottomY(), 2);
    s.SetCenterX(50);
    EXPECT_DOUBLE_EQ(s.CenterX(), 50);
}

TEST_F(UnitsAndPositions, RangeBoxIsTheJointBoxAndMovesTogether) {
    ShapeRange r;
    r.Add(layer.CreateRectangle(0, 10, 10, 0));
    // Left 20, top 30, right 40, bottom 20, so the joint box is 0..40 across and 0..30 up.
    r.Add(layer.CreateEllipse(20, 30, 40, 20));
    EXPECT_DOUBLE_EQ(r.LeftX(), 0);
    EXPECT_DOUBLE_EQ(r.RightX(), 40);
    EXPECT_DOUBLE_EQ(r.TopY(), 30);
    // The whole range moves by -50: the box's left goes from 0 to -50, and the ellipse's left from
    // 20 to -30.
    r.SetRightX(-10);
    EXPECT_DOUBLE_EQ(r.LeftX(), -50);
    // The index counts from 1, so 2 is the ellipse added second.
    EXPECT_DOUBLE_EQ(r.Shapes(2).LeftX(), -30);
    double x, y, w, h;
    // Passing true asks for the box with the outline included.
    r.GetBoundingBox(x, y, w, h, true);
    EXPECT_DOUBLE_EQ(w, 40.2); // the outline adds half its width on each side
}

TEST_F(UnitsAndPositions, RotationIsCounterClockwiseAndBoxesStayAxisAligned) {
    // 20 wide and 10 high about the centre (10,5); a quarter turn swaps the sizes and keeps the
    // centre.
    Shape s = layer.CreateRectangle(0, 10, 20, 0);
    s.Rotate(90);
    EXPECT_DOUBLE_EQ(s.RotationAngle(), 90);
    EXPECT_NEAR(s.SizeWidth(), 10, 1e-9);
    EXPECT_NEAR(s.SizeHeight(), 20, 1e-9);
    EXPECT_NEAR(s.CenterX(), 10, 1e-9);
    // A point right of the centre ends up above it.
    Shape dot = layer.CreateRectangle(19, 6, 20, 5);
    dot.RotateEx(90, 10, 5);
    EXPECT_NEAR(dot.CenterX(), 9.5, 1e-9);
    EXPECT_NEAR(dot.CenterY(), 14.5, 1e-9);
}

// Pie angles run clockwise from 3 o'clock, rotation counter-clockwise; a rotated ellipse
// keeps its radii (its box grows, its half axes do not).
TEST_F(UnitsAndPositions, PieAnglesRunClockwiseAndRotatedEllipsesKeepTheirRadii) {
    // Centre (0,0), radii 10 and 6, from 0 to 90 degrees, closed as a pie.
    Shape pie = layer.CreateEllipse2(0, 0, 10, 6, 0, 90, true);
    EXPECT_EQ(pie.IsOnShape(3, -3), 2);
    EXPECT_EQ(pie.IsOnShape(3, 3), 0);
    // A clockwise quarter turn moves the lower-right slice to the lower-left.
    pie.RotateEx(-90, 0, 0);
    EXPECT_EQ(pie.IsOnShape(-3, -3), 2);
    EXPECT_EQ(pie.IsOnShape(3, -3), 0);
    pie.RotateEx(-45, 0, 0);
    // A total of -135 degrees reads back as 225.
    EXPECT_DOUBLE_EQ(pie.RotationAngle(), 225);
    EXPECT_NEAR(pie.EllipseHRadius(), 10, 1e-9);
    EXPECT_NEAR(pie.EllipseVRadius(), 6, 1e-9);
    // Stretching only across changes the radius itself, unlike rotation.
    pie.Stretch(2, 1);
    EXPECT_GT(pie.EllipseHRadius(), 10);
}

TEST_F(UnitsAndPositions, ResizingWithoutExtentFails) {
    Shape line = layer.CreateLineSegment(0, 0, 10, 0);
    // A horizontal line has no height to scale.
    EXPECT_THROW(line.SetSizeHeight(5), HostError);
}

} // namespace
} // namespace qv::draw::test
