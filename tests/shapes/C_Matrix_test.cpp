// The matrix engine on small fixture pages: one line, bands and tables, transposition,
// which value spaces what, and the N×M rearrangement.
#include "shapes/C_Matrix.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"
#include "support/DrawDocumentFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Shape;
using draw::ShapeRange;

namespace {

class Matrix : public DrawDocumentFixture {
protected:
    void clearPage() { pageShapes().Delete(); }
    // A square of side 10 with its top-left corner at (left, top).
    Shape square(const QString& name, double left, double top) { return rect(name, left, top - 10, left + 10, top); }
};

TEST_F(Matrix, AlignSingleLineSpacesFromTheFirstShapeAndAlignsToIt) {
    // a 10 × 10 at the origin, b 6 wide, c 8 wide and 20 tall: one row in reading order
    // 1 and one column-by-column sequence a, b, c in reading order 0.
    const struct {
        qint32 order;
        bool transpose;
        qint32 rowMode, colMode, rowAlign, colAlign;
        bool table;
        double d;
        double left[3], top[3]; // a, b, c afterwards
    } cases[] = {
        // Horizontal lines (order 1, or order 0 transposed): rightwards by the row mode,
        // then aligned by the row alignment.
        {1, false, 0, 1, 0, 2, false, 5, {0, 15, 26}, {10, 10, 10}},
        {0, true, 0, 1, 0, 2, false, 5, {0, 15, 26}, {10, 10, 10}},
        {1, false, 1, 0, 1, 0, false, 20, {0, 22, 41}, {10, 10, 15}},
        {1, false, 0, 0, 2, 0, true, 5, {0, 30, 50}, {10, 10, 20}},
        // Vertical lines (order 0, or order 1 transposed): downwards by the column mode,
        // then aligned by the column alignment.
        {0, false, 1, 0, 2, 0, false, 5, {0, 0, 0}, {10, -5, -20}},
        {1, true, 1, 0, 2, 0, false, 5, {0, 0, 0}, {10, -5, -20}},
        {0, false, 0, 1, 0, 2, false, 20, {0, 4, 2}, {10, -10, -25}},
        {0, false, 0, 0, 0, 1, true, 5, {0, 2, 1}, {10, 12, 16}},
    };
    for (const auto& c : cases) {
        clearPage();
        const Shape a = rect(u"a"_s, 0, 0, 10, 10);
        const Shape b = rect(u"b"_s, 30, 2, 36, 12);
        const Shape cc = rect(u"c"_s, 50, -4, 58, 16);
        ShapeRange r({cc, b, a}); // the range's own order runs against the reading order
        AlignSingleLine(r, c.d, c.order, c.rowMode, c.colMode, c.rowAlign, c.colAlign, c.transpose, c.table);
        const Shape shapes[] = {a, b, cc};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(shapes[i].LeftX(), c.left[i], 1e-9) << c.order << c.transpose << c.table << " shape " << i;
            EXPECT_NEAR(shapes[i].TopY(), c.top[i], 1e-9) << c.order << c.transpose << c.table << " shape " << i;
        }
        EXPECT_EQ(namesOf(r), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    }
}

TEST_F(Matrix, AlignSingleLineKeepsItsShapesWhenTheHostFails) {
    const Shape a = square(u"a"_s, 0, 10), b = square(u"b"_s, 30, 10), c = square(u"c"_s, 60, 10);
    ShapeRange r({a, b, c});
    int moves = 0;
    draw::internal::ChangeProbe = [&moves](const QString& change) {
        if (change == u"Move" && ++moves == 2)
            throw draw::HostError(u"移动失败"_s);
    };
    EXPECT_NO_THROW(AlignSingleLine(r, 5, 1, 0, 0, 0, 0, false, false));
    draw::internal::ChangeProbe = {};
    EXPECT_NEAR(b.LeftX(), 15, 1e-9); // moved before the failure
    EXPECT_NEAR(c.LeftX(), 60, 1e-9);
    EXPECT_EQ(r.Count(), 3);
}

// Three shapes of different heights with level tops, side by side.
TEST_F(Matrix, ARowOfLevelTopsStaysTopAlignedAndIsSpacedByTheColumnValue) {
    const struct {
        bool table, byPosition;
        qint32 colAlign;
        double left[3];
    } cases[] = {
        {false, false, 0, {0, 15, 30}},  {false, false, 1, {5, 20, 35}}, {false, false, 2, {10, 25, 40}},
        {true, true, 2, {0, 15, 30}},    {true, false, 2, {0, 15, 30}},
    };
    for (const auto& c : cases) {
        clearPage();
        const Shape p = rect(u"p"_s, 0, 10, 10, 20), q = rect(u"q"_s, 20, 5, 30, 20), r = rect(u"r"_s, 40, 0, 50, 20);
        AlignAsMatrix(ShapeRange({r, q, p}), 99, 5, 1, 0, 0, 0, c.colAlign, false, c.table, c.byPosition);
        const Shape shapes[] = {p, q, r};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(shapes[i].LeftX(), c.left[i], 1e-9) << c.table << c.colAlign << " shape " << i;
            EXPECT_NEAR(shapes[i].TopY(), 20, 1e-9) << c.table << c.colAlign << " shape " << i;
        }
    }
}

TEST_F(Matrix, TableColumnsFormBySequenceOrByPosition) {
    for (const bool byPosition : {false, true}) {
        clearPage();
        ShapeRange all;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                if (row != 1 || col != 1)
                    all.Add(square(u"r%1c%2"_s.arg(row).arg(col), 20.0 * col, 60 - 20.0 * row));
        AlignAsMatrix(all, 10, 10, 1, 0, 0, 0, 0, false, true, byPosition);
        const Shape lonely = all.FindShape(u"r1c2"_s);
        EXPECT_NEAR(lonely.LeftX(), byPosition ? 40 : 20, 1e-9) << byPosition;
        EXPECT_NEAR(lonely.TopY(), 40, 1e-9) << byPosition;
        EXPECT_NEAR(all.FindShape(u"r2c2"_s).LeftX(), 40, 1e-9) << byPosition;
        EXPECT_NEAR(all.FindShape(u"r2c1"_s).LeftX(), 20, 1e-9) << byPosition;
    }
}

TEST_F(Matrix, TransposeTurnsTwoRowsOfThreeIntoThreeRowsOfTwo) {
    ShapeRange all;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            all.Add(square(u"%1%2"_s.arg(QChar(u'a' + row)).arg(col + 1), 20.0 * col, 30 - 20.0 * row));
    AlignAsMatrix(all, 5, 5, 1, 0, 0, 0, 0, true, false, false);
    const struct {
        const char16_t* name;
        double left, top;
    } expected[] = {{u"a1", 0, 30}, {u"b1", 15, 30}, {u"a2", 0, 15}, {u"b2", 15, 15}, {u"a3", 0, 0}, {u"b3", 15, 0}};
    for (const auto& e : expected) {
        const Shape s = all.FindShape(QString::fromUtf16(e.name));
        EXPECT_NEAR(s.LeftX(), e.left, 1e-9) << QString::fromUtf16(e.name).toStdString();
        EXPECT_NEAR(s.TopY(), e.top, 1e-9) << QString::fromUtf16(e.name).toStdString();
    }
}

TEST_F(Matrix, BandsFormFromTheStripThroughTheirFirstShape) {
    // Row/column mode, rows 10 apart, neighbours 5 apart, every band then to the left.
    const auto run = [](const ShapeRange& r) { AlignAsMatrix(r, 10, 5, 1, 0, 0, 0, 0, false, false, false); };
    {
        // A line of no height in a row joins it; alone it forms a band of its own.
        const Shape a = rect(u"a"_s, 0, 20, 10, 30), joins = line(u"L"_s, 20, 25, 30, 25);
        const Shape b = rect(u"b"_s, 0, 0, 10, 10), alone = line(u"M"_s, 0, -20, 10, -20);
        run(ShapeRange({alone, b, joins, a}));
        EXPECT_NEAR(joins.LeftX(), 15, 1e-9);
        EXPECT_NEAR(joins.TopY(), 30, 1e-9);
        EXPECT_NEAR(b.TopY(), 10, 1e-9);
        EXPECT_NEAR(alone.LeftX(), 0, 1e-9);
        EXPECT_NEAR(alone.TopY(), -10, 1e-9);
        clearPage();
    }
    {
        // A shape over both rows' strips belongs to the upper row only.
        const Shape a = rect(u"a"_s, 0, 20, 10, 30), b = rect(u"b"_s, 20, 20, 30, 30);
        const Shape c = rect(u"c"_s, 0, 0, 10, 10), d = rect(u"d"_s, 20, 0, 30, 10);
        const Shape tall = rect(u"e"_s, 40, 5, 50, 25);
        run(ShapeRange({d, c, tall, b, a}));
        EXPECT_NEAR(tall.LeftX(), 30, 1e-9);
        EXPECT_NEAR(tall.TopY(), 30, 1e-9);
        EXPECT_NEAR(c.TopY(), 0, 1e-9);
        EXPECT_NEAR(d.LeftX(), 15, 1e-9);
        clearPage();
    }
    {
        // A shape that only touches the strip's edge is not in that band.
        const Shape a = rect(u"a"_s, 0, 20, 10, 30), touching = rect(u"g"_s, 20, 10, 30, 20);
        run(ShapeRange({touching, a}));
        EXPECT_NEAR(a.TopY(), 30, 1e-9);
        EXPECT_NEAR(touching.LeftX(), 0, 1e-9);
        EXPECT_NEAR(touching.TopY(), 10, 1e-9);
    }
}

// Two rows of three 10 mm squares; the row value 7 and the column value 3 tell which one
// spaced what: a gap of v puts centres v + 10 apart, a centre distance v puts them v apart.
TEST_F(Matrix, WhichValueSpacesWhatFollowsOrderTransposeAndModes) {
    const struct {
        qint32 order;
        bool transpose;
        qint32 rowMode, colMode;
        double rcDx, rcDy;       // row/column mode: along the lines and between them
        double tableDx, tableDy; // table mode
    } cases[] = {
        // horizontal lines: inside a band the column value and the bands the row value,
        // both by the row mode; table columns by the column value and column mode
        {1, false, 0, 0, 13, 17, 13, 17},
        {1, false, 1, 0, 3, 7, 13, 7},
        {1, false, 0, 1, 13, 17, 3, 17},
        {1, false, 1, 1, 3, 7, 3, 7},
        {0, true, 0, 0, 13, 17, 13, 17},
        {0, true, 1, 0, 3, 7, 13, 7},
        {0, true, 0, 1, 13, 17, 3, 17},
        {0, true, 1, 1, 3, 7, 3, 7},
        // vertical lines: inside a band the row value and the bands the column value,
        // both by the column mode; table rows by the row value and row mode
        {0, false, 0, 0, 13, 17, 13, 17},
        {0, false, 1, 0, 13, 17, 13, 7},
        {0, false, 0, 1, 3, 7, 3, 17},
        {0, false, 1, 1, 3, 7, 3, 7},
        {1, true, 0, 0, 13, 17, 13, 17},
        {1, true, 1, 0, 13, 17, 13, 7},
        {1, true, 0, 1, 3, 7, 3, 17},
        {1, true, 1, 1, 3, 7, 3, 7},
    };
    for (const auto& c : cases) {
        for (const bool table : {false, true}) {
            clearPage();
            ShapeRange all;
            for (int row = 0; row < 2; ++row)
                for (int col = 0; col < 3; ++col)
                    all.Add(square(u"s%1%2"_s.arg(row).arg(col), 25.0 * col, 50 - 25.0 * row));
            AlignAsMatrix(all, 7, 3, c.order, c.rowMode, c.colMode, 0, 0, c.transpose, table, true);
            const Shape s00 = all.FindShape(u"s00"_s);
            // Transposed, the first row becomes the first column.
            const Shape across = all.FindShape(c.transpose ? u"s10"_s : u"s01"_s);
            const Shape below = all.FindShape(c.transpose ? u"s01"_s : u"s10"_s);
            const QString what = u"order %1 transpose %2 modes %3%4 table %5"_s.arg(c.order)
                                     .arg(c.transpose)
                                     .arg(c.rowMode)
                                     .arg(c.colMode)
                                     .arg(table);
            EXPECT_NEAR(across.CenterX() - s00.CenterX(), table ? c.tableDx : c.rcDx, 1e-9) << what.toStdString();
            EXPECT_NEAR(s00.CenterY() - below.CenterY(), table ? c.tableDy : c.rcDy, 1e-9) << what.toStdString();
            EXPECT_NEAR(across.CenterY(), s00.CenterY(), 1e-9) << what.toStdString();
            EXPECT_NEAR(below.CenterX(), s00.CenterX(), 1e-9) << what.toStdString();
        }
    }
}

TEST_F(Matrix, ArrangeAsMatrixRaisesTheFreeCountAndFillsRowsOrColumns) {
    // Ten 10 mm squares in a row, the second 16 tall: one row in reading order 1, one
    // shape a column in reading order 0.
    const auto lay = [this] {
        ShapeRange all;
        for (int i = 9; i >= 0; --i)
            all.Add(rect(u"s%1"_s.arg(i), 15.0 * i, 0, 15.0 * i + 10, i == 1 ? 16 : 10));
        return all;
    };
    // Order, the counts the engine leaves, and where some shapes end (index, left, top).
    struct Place {
        int i;
        double left, top;
    };
    // A free count of 0 (a count box emptied in the window) is raised like any other.
    const struct {
        qint32 order, givenCols, givenRows, cols, rows;
        std::vector<Place> places;
    } cases[] = {
        {1, 3, 3, 3, 4, {{0, 0, 16}, {1, 12, 16}, {2, 24, 16}, {3, 0, -3}, {5, 24, -3}, {8, 24, -16}, {9, 0, -29}}},
        {1, 3, 0, 3, 4, {{0, 0, 16}, {2, 24, 16}, {3, 0, -3}, {9, 0, -29}}},
        {1, 2, 0, 2, 5, {{0, 0, 16}, {1, 12, 16}, {2, 0, -3}, {3, 12, -3}, {9, 12, -42}}},
        {0, 3, 3, 4, 3, {{0, 0, 16}, {1, 0, 3}, {2, 0, -16}, {3, 12, 16}, {9, 36, 16}}},
        {0, 0, 3, 4, 3, {{0, 0, 16}, {1, 0, 3}, {2, 0, -16}, {3, 12, 16}, {9, 36, 16}}},
        {0, 0, 5, 2, 5, {{0, 0, 16}, {4, 0, -42}, {5, 12, 16}, {9, 12, -36}}},
    };
    for (const auto& c : cases) {
        ShapeRange all = lay();
        qint32 cols = c.givenCols, rows = c.givenRows;
        const std::string what = std::to_string(c.order) + ": " + std::to_string(cols) + " x " + std::to_string(rows);
        ArrangeAsMatrix(all, cols, rows, 2, 3, c.order);
        EXPECT_EQ(cols, c.cols) << what;
        EXPECT_EQ(rows, c.rows) << what;
        EXPECT_EQ(all.Count(), 10);
        for (const Place& e : c.places) {
            const Shape s = all.FindShape(u"s%1"_s.arg(e.i));
            EXPECT_NEAR(s.LeftX(), e.left, 1e-9) << what << " shape " << e.i;
            EXPECT_NEAR(s.TopY(), e.top, 1e-9) << what << " shape " << e.i;
        }
        clearPage();
    }
    {
        // A fixed count of 0 cannot hold the shapes: nothing moves, the counts stay.
        ShapeRange all = lay();
        for (const qint32 order : {1, 0}) {
            qint32 cols = order == 1 ? 0 : 5, rows = order == 1 ? 5 : 0;
            EXPECT_THROW(ArrangeAsMatrix(all, cols, rows, 2, 3, order), std::domain_error);
            EXPECT_EQ(cols + rows, 5);
        }
        EXPECT_NEAR(all.FindShape(u"s9"_s).LeftX(), 135, 1e-9);
        EXPECT_EQ(all.Count(), 10);
    }
}

TEST_F(Matrix, ArrangeAsMatrixOfOneCellMovesNothing) {
    const Shape a = square(u"a"_s, 40, 40);
    ShapeRange one({a});
    qint32 cols = 1, rows = 1;
    ArrangeAsMatrix(one, cols, rows, 5, 5, 1);
    EXPECT_EQ(cols * rows, 1);
    EXPECT_NEAR(a.LeftX(), 40, 1e-9);
    // Three shapes scattered over the page: a 1 × 1 grid leaves them, and its counts, as
    // they are in either order (it is not raised to 1 × 3 and stacked).
    const double places[3][2] = {{0, 0}, {50, -30}, {-20, 60}};
    for (const qint32 order : {1, 0}) {
        clearPage();
        ShapeRange three;
        for (int i = 0; i < 3; ++i)
            three.Add(square(u"s%1"_s.arg(i), places[i][0], places[i][1]));
        qint32 c = 1, r = 1;
        ArrangeAsMatrix(three, c, r, 5, 5, order);
        EXPECT_EQ(c, 1) << order;
        EXPECT_EQ(r, 1) << order;
        EXPECT_EQ(three.Count(), 3);
        for (int i = 0; i < 3; ++i) {
            const Shape s = three.FindShape(u"s%1"_s.arg(i));
            EXPECT_NEAR(s.LeftX(), places[i][0], 1e-9) << order << " s" << i;
            EXPECT_NEAR(s.TopY(), places[i][1], 1e-9) << order << " s" << i;
        }
    }
    // A grid of no cells with no shape to hold moves nothing either.
    ShapeRange none;
    cols = 0;
    rows = 0;
    EXPECT_NO_THROW(ArrangeAsMatrix(none, cols, rows, 5, 5, 1));
}

} // namespace
