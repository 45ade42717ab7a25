/*
 * Tests two layout helpers. GetGridCellOffset turns a cell number into an x, y offset.
 * ArrangeShapesInRect lays a range of shapes out in rows or columns with gaps, optionally centring
 * the block in a target rectangle and the lines on one another. The Arrange fixture makes named
 * squares on a drawing document. Each arrange test clones the range before the call, because the
 * call leaves the passed range empty, and then looks shapes up by name in the clone.
 */
#include "common/C_LayOutFunctions.h"

#include "support/DrawDocumentFixture.h"

#include <limits>
#include <stdexcept>

using namespace qv;
using draw::Shape;
using draw::ShapeRange;

TEST(GridCellOffset, RowFirstAndColumnFirst) {
    const struct {
        qint32 n, perLine;
        bool rowFirst;
        double x, y;
    } cases[] = {
        {1, 3, true, 10, 0},  {3, 3, true, 30, 0},   {4, 3, true, 10, -5},  {0, 3, true, 30, 5},
        {7, 3, true, 10, -10}, {6, 3, false, 10, -15}, {1, 3, false, 0, -5},  {4, 3, false, 10, -5},
        {-1, 3, true, -10, 0}, {5, 1, true, 10, -20},  {5, 1, false, 40, -5},
    };
    for (const auto& c : cases) {
        double x = 99, y = 99;
        // Step across is width 8 + gap 2 = 10 and step down is height 3 + gap 2 = 5, with y
        // growing downward as negative. Both outputs start at 99 so that a value left unwritten
        // would fail.
        GetGridCellOffset(c.n, 8, 3, x, y, c.perLine, 2, 2, c.rowFirst); // cells 10 × 5 with the gaps
        EXPECT_DOUBLE_EQ(x, c.x) << c.n << " per line " << c.perLine << " row first " << c.rowFirst;
        EXPECT_DOUBLE_EQ(y, c.y) << c.n << " per line " << c.perLine << " row first " << c.rowFirst;
    }
}

// Cell 2 of 5 per row gives x = 2 × (10 + 0.1f). The gap is widened from float, so the result is
// not 2 × 10.1 in double. perLine 0 throws domain_error. The minimum qint32 with perLine -1 throws
// overflow_error, since that division has no qint32 result.
TEST(GridCellOffset, GapsAreSinglePrecisionAndPerLineZeroFails) {
    double x = 0, y = 0;
    GetGridCellOffset(2, 10, 10, x, y, 5, 0.1f, 0.1f, true);
    EXPECT_EQ(x, 2 * (10 + double(0.1f)));
    EXPECT_THROW(GetGridCellOffset(2, 10, 10, x, y, 0, 0, 0, true), std::domain_error);
    EXPECT_THROW(GetGridCellOffset(std::numeric_limits<qint32>::min(), 10, 10, x, y, -1, 0, 0, true),
                 std::overflow_error);
}

namespace {

class Arrange : public test::DrawDocumentFixture {
protected:
    // Six 10 × 10 squares scattered, named in the reading order they are read by rows.
    ShapeRange six() {
        ShapeRange r;
        // Each pair is a square's left x and top y. Square 3 sits 1 unit above its neighbours yet
        // the other tests still read it in the first row, so row reading allows a small vertical
        // offset.
        const double at[][2] = {{0, 100}, {30, 100}, {60, 101}, {90, 100}, {0, 70}, {30, 70}};
        for (int i = 0; i < 6; ++i)
            r.Add(rect(QString::number(i + 1), at[i][0], at[i][1] - 10, at[i][0] + 10, at[i][1]));
        return r;
    }
    // Passed with both centring flags false, so the tests using it do not depend on a target
    // rectangle.
    static const DoubleRect kNoRect;
};
const DoubleRect Arrange::kNoRect{};

// Linear search by name. Returns a null Shape when no shape in the range has that name.
Shape named(const ShapeRange& placed, const QString& name) {
    for (const Shape& s : placed.items())
        if (s.Name() == name) return s;
    return {};
}

} // namespace

// Each step across is 10 + gap 2 = 12 and each step down is 10 + gap 3 = 13, measured from the old
// range's left and top. So square 4 lands at x0 + 36, and squares 5 and 6 start the second row at
// y0 - 13.
TEST_F(Arrange, RowsOfFourWithGaps) {
    ShapeRange r = six();
    const ShapeRange all = r.Clone();
    const double x0 = r.LeftX(), y0 = r.TopY();
    ArrangeShapesInRect(r, kNoRect, true, 4, false, false, 2, 3, false);
    EXPECT_EQ(r.Count(), 0) << "the range ends empty";
    for (int i = 0; i < 4; ++i) {
        const Shape s = named(all, QString::number(i + 1));
        EXPECT_DOUBLE_EQ(s.LeftX(), x0 + 12 * i) << i;
        EXPECT_DOUBLE_EQ(s.TopY(), y0) << i;
    }
    EXPECT_DOUBLE_EQ(named(all, QStringLiteral("5")).LeftX(), x0);
    EXPECT_DOUBLE_EQ(named(all, QStringLiteral("5")).TopY(), y0 - 13);
    EXPECT_DOUBLE_EQ(named(all, QStringLiteral("6")).LeftX(), x0 + 12);
}

TEST_F(Arrange, ColumnsOfFourWithGaps) {
    ShapeRange r = six();
    const ShapeRange all = r.Clone();
    const double x0 = r.LeftX(), y0 = r.TopY();
    // With four per column, squares 3 and 4 form the second column at x0 + 12, square 4 one step
    // of 13 below square 3.
    ArrangeShapesInRect(r, kNoRect, false, 4, false, false, 2, 3, false);
    // Read by columns: 1, 5, 2, 6 | 3, 4.
    const char* firstColumn[] = {"1", "5", "2", "6"};
    for (int i = 0; i < 4; ++i) {
        const Shape s = named(all, QString::fromLatin1(firstColumn[i]));
        EXPECT_DOUBLE_EQ(s.LeftX(), x0) << i;
        EXPECT_DOUBLE_EQ(s.TopY(), y0 - 13 * i) << i;
    }
    EXPECT_DOUBLE_EQ(named(all, QStringLiteral("3")).LeftX(), x0 + 12);
    EXPECT_DOUBLE_EQ(named(all, QStringLiteral("3")).TopY(), y0);
    EXPECT_DOUBLE_EQ(named(all, QStringLiteral("4")).TopY(), y0 - 13);
}

TEST_F(Arrange, CentredLinesPutAShortLastRowInTheMiddle) {
    ShapeRange r = six();
    const ShapeRange all = r.Clone();
    const double cx = r.CenterX();
    ArrangeShapesInRect(r, kNoRect, true, 4, false, false, 2, 3, true);
    const ShapeRange lastRow({named(all, QStringLiteral("5")), named(all, QStringLiteral("6"))});
    // Squares 1 and 4 are the ends of the full first row, so their joint centre is that row's
    // centre.
    const ShapeRange firstRow({named(all, QStringLiteral("1")), named(all, QStringLiteral("4"))});
    EXPECT_NEAR(lastRow.CenterX(), cx, 1e-9);
    EXPECT_NEAR(firstRow.CenterX(), cx, 1e-9);
}

TEST_F(Arrange, LinesAlignOnTheCentreOfTheirLastShapeAndTheBlockIsCentred) {
    ShapeRange r({rect("tall", 0, 0, 10, 30), rect("short", 20, 20, 30, 30), rect("mid", 40, 10, 50, 30)});
    const ShapeRange all = r.Clone();
    ArrangeShapesInRect(r, DoubleRect{100, 200, 300, 100}, true, 0, true, true, 5, 5, false);
    EXPECT_DOUBLE_EQ(named(all, QStringLiteral("tall")).CenterY(), named(all, QStringLiteral("mid")).CenterY());
    EXPECT_DOUBLE_EQ(named(all, QStringLiteral("short")).CenterY(), named(all, QStringLiteral("mid")).CenterY());
    EXPECT_NEAR(all.CenterX(), 200, 1e-9);
    EXPECT_NEAR(all.CenterY(), 150, 1e-9);
    EXPECT_NEAR(named(all, QStringLiteral("short")).LeftX() - named(all, QStringLiteral("tall")).RightX(), 5, 1e-9)
        << "per line 0: one line";
}

// A single shape is not laid out at all, only moved toward the target centre (50, 40). The cv flag
// decides whether its centre y moves and the ch flag whether its centre x moves. A flag that is
// off leaves that coordinate at the reset value of 8 or 14.
TEST_F(Arrange, OneShapeIsOnlyCentred) {
    Shape s = rect("s", 0, 0, 10, 20);
    const struct {
        bool cv, ch;
        double x, y;
    } cases[] = {{true, true, 50, 40}, {false, true, 50, 40}, {true, false, 50, 40}, {false, false, 50, 40}};
    const DoubleRect target{0, 100, 100, -20}; // centre (50, 40)
    for (const auto& c : cases) {
        s.SetPositionEx(5, 3, 4); // bottom left at (3, 4): centre (8, 14)
        ShapeRange r({s});
        ArrangeShapesInRect(r, target, true, 3, c.cv, c.ch, 1, 1, true);
        EXPECT_DOUBLE_EQ(s.CenterX(), c.ch ? c.x : 8) << c.cv << c.ch;
        EXPECT_DOUBLE_EQ(s.CenterY(), c.cv ? c.y : 14) << c.cv << c.ch;
        EXPECT_EQ(r.Count(), 0);
    }
}
