// The table grid read from loose shapes on the host: the lines in the gaps between the
// cells, every cell's lines, numbers and texts.
#include "tables/C_Table.h"

#include "automation/draw/Application.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"
#include "host/A_CheckAppRun.h"
#include "support/DrawDocumentFixture.h"

#include "TableReference.h"

#include <QRandomGenerator>
#include <bit>

#include <functional>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// One expected cell: its four lines, its numbers and its text.
struct ExpectedCell {
    // Where the reader puts the cell's left, right, top and bottom lines; expectCells compares
    // these to within 1e-6.
    double left, right, top, bottom;
    // Row and column numbers as the reader gives them. The layouts here number from 1, and a span
    // such as columns 1 to 2 marks a merged cell.
    int startRow, endRow, startColumn, endColumn;
    QString text;
};

// Compares the raw bits, which is stricter than ==. 0.0 and -0.0 count as different here, and a
// rounding in the last place shows up as a mismatch.
bool sameBits(double a, double b) { return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b); }

// Passed in this order as the last four arguments of the reader. In the cases below, a left
// tolerance of 1 moves every left edge 1 mm further left.
struct Tolerances {
    double left = 0, right = 0, top = 0, bottom = 0;
};

class ReadGrid : public DrawDocumentFixture {
protected:
    // Takes the corners in the same order (left, bottom, right, top) as the rect calls in this
    // file, and hands them to the layer in the order its call takes.
    draw::Shape text(const QString& story, double left, double bottom, double right, double top) {
        return layer.CreateParagraphText(left, top, right, bottom, story);
    }
    // Reads every shape on the layer plus extra, in order 1. Afterwards it records in left how
    // many shapes remain in the range; the reader is expected to empty it.
    bool read(Tolerances tol = {}, const QString& sortMode = u"ShellSort"_s) {
        draw::ShapeRange shapes = layer.Shapes().All();
        shapes.AddRange(extra);
        const bool ok = ReadGridFromShapes(shapes, cells, rows, cols, sortMode, 1, tol.left, tol.right, tol.top,
                                           tol.bottom);
        left = shapes.Count();
        return ok;
    }
    // The number of lines must match exactly, and each position within 1e-6, in the order the
    // reader returns them.
    static void expectLines(const QVector<double>& got, const std::vector<double>& want, const char* what) {
        ASSERT_EQ(got.size(), qsizetype(want.size())) << what;
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(got[qsizetype(i)], want[i], 1e-6) << what << " " << i;
    }
    // Cells are compared in the reader's order, so a change in that order fails here as well as a
    // change in a value.
    void expectCells(const std::vector<ExpectedCell>& want) {
        ASSERT_EQ(cells.size(), qsizetype(want.size()));
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "cell " << i);
            const CellBox& c = cells[qsizetype(i)];
            const ExpectedCell& w = want[i];
            EXPECT_NEAR(c.LeftLine, w.left, 1e-6);
            EXPECT_NEAR(c.RightLine, w.right, 1e-6);
            EXPECT_NEAR(c.TopLine, w.top, 1e-6);
            EXPECT_NEAR(c.BottomLine, w.bottom, 1e-6);
            EXPECT_EQ(c.StartRow, w.startRow);
            EXPECT_EQ(c.EndRow, w.endRow);
            EXPECT_EQ(c.StartColumn, w.startColumn);
            EXPECT_EQ(c.EndColumn, w.endColumn);
            EXPECT_EQ(c.CellText, w.text);
        }
    }
    // Four 10 mm squares in two rows and two columns, `gap` apart.
    void fourSquares(double gap) {
        const double a = 10 + gap;
        rect(u"tl"_s, 0, a, 10, a + 10);
        rect(u"tr"_s, a, a, a + 10, a + 10);
        rect(u"bl"_s, 0, 0, 10, 10);
        rect(u"br"_s, a, 0, a + 10, 10);
    }

    // The page's shapes read by the reader and by the reference (the queries of old), each
    // from its own copy: the same result, cells, lines and texts, bit for bit.
    void expectAsTheQueries(const QString& sort, qint32 order, Tolerances tol) {
        // Both readers consume the range they are given, so each gets its own clone. The counts
        // left over are compared afterwards too.
        const draw::ShapeRange all = layer.Shapes().All();
        draw::ShapeRange plain = all.Clone(), fast = all.Clone();
        QVector<CellBox> wantCells;
        RowLines wantRows;
        ColumnLines wantCols;
        const bool want = referenceReadGrid(plain, wantCells, wantRows, wantCols, sort, order, tol.left, tol.right,
                                            tol.top, tol.bottom);
        const bool got = ReadGridFromShapes(fast, cells, rows, cols, sort, order, tol.left, tol.right, tol.top,
                                            tol.bottom);
        ASSERT_EQ(got, want);
        ASSERT_EQ(fast.Count(), plain.Count());
        ASSERT_EQ(cells.size(), wantCells.size());
        for (qsizetype i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "cell " << i);
            const CellBox &a = cells[i], &b = wantCells[i];
            // Pointers to members walk all eight positions, including the X and Y edges that
            // expectCells does not look at.
            for (const auto side : {&CellBox::LeftX, &CellBox::RightX, &CellBox::TopY, &CellBox::BottomY,
                                    &CellBox::LeftLine, &CellBox::RightLine, &CellBox::TopLine, &CellBox::BottomLine})
                ASSERT_TRUE(sameBits(a.*side, b.*side)) << a.*side << " want " << b.*side;
            ASSERT_EQ(a.StartRow, b.StartRow);
            ASSERT_EQ(a.EndRow, b.EndRow);
            ASSERT_EQ(a.StartColumn, b.StartColumn);
            ASSERT_EQ(a.EndColumn, b.EndColumn);
            ASSERT_EQ(a.CellText, b.CellText);
        }
        // Row lines and column lines are checked the same way, each bit for bit against the
        // reference.
        for (const auto& [lines, wanted] : {std::pair{&rows, &wantRows}, std::pair{&cols, &wantCols}}) {
            ASSERT_EQ(lines->size(), wanted->size());
            for (qsizetype i = 0; i < lines->size(); ++i)
                ASSERT_TRUE(sameBits((*lines)[i], (*wanted)[i])) << i;
        }
    }

    // Is cleared before every case in the first test so that guidelines do not carry over.
    draw::ShapeRange extra; // shapes of other layers (guidelines) read with the page's
    QVector<CellBox> cells;
    RowLines rows;
    ColumnLines cols;
    // Stays -1 until read has run.
    int left = -1;
};

TEST_F(ReadGrid, LinesCellsAndTextsOfSmallLayouts) {
    struct Case {
        const char* name;
        std::function<void()> draw;
        Tolerances tol;
        std::vector<double> rows, cols;
        std::vector<ExpectedCell> cells;
    };
    const Case cases[] = {
        {"four squares 2 mm apart: inner lines in the gaps, outer lines half a gap out",
         [this] { fourSquares(2); },
         {},
         {-1, 11, 23},
         {-1, 11, 23},
         {{-1, 11, 23, 11, 1, 1, 1, 1, {}},
          {11, 23, 23, 11, 1, 1, 2, 2, {}},
          {-1, 11, 11, -1, 2, 2, 1, 1, {}},
          {11, 23, 11, -1, 2, 2, 2, 2, {}}}},
        {"two touching squares: the shared edge is the line, the outer bands whole",
         [this] {
             rect(u"a"_s, 0, 0, 10, 10);
             rect(u"b"_s, 10, 0, 20, 10);
         },
         {},
         {-2.5, 12.5},
         {-10, 10, 30},
         {{-10, 10, 12.5, -2.5, 1, 1, 1, 1, {}}, {10, 30, 12.5, -2.5, 1, 1, 2, 2, {}}}},
        {"four touching squares shrunk by -0.5 mm: the lines on their edges",
         [this] { fourSquares(0); },
         {-0.5, -0.5, -0.5, -0.5},
         {0, 10, 20},
         {0, 10, 20},
         {{0, 10, 20, 10, 1, 1, 1, 1, {}},
          {10, 20, 20, 10, 1, 1, 2, 2, {}},
          {0, 10, 10, 0, 2, 2, 1, 1, {}},
          {10, 20, 10, 0, 2, 2, 2, 2, {}}}},
        {"a single shape: outer lines a quarter of its height and width outside",
         [this] { rect(u"a"_s, 0, 0, 20, 8); },
         {},
         {-2, 10},
         {-5, 25},
         {{-5, 25, 10, -2, 1, 1, 1, 1, {}}}},
        {"a left tolerance of 1 mm moves every left edge and the gap midpoints",
         [this] { fourSquares(2); },
         {1, 0, 0, 0},
         {-1, 11, 23},
         {-1.5, 10.5, 22.5},
         {{-1.5, 10.5, 23, 11, 1, 1, 1, 1, {}},
          {10.5, 22.5, 23, 11, 1, 1, 2, 2, {}},
          {-1.5, 10.5, 11, -1, 2, 2, 1, 1, {}},
          {10.5, 22.5, 11, -1, 2, 2, 2, 2, {}}}},
        {"a rectangle over two text places is one merged cell, the loose texts cells of their own",
         [this] {
             // 乙 is made before 甲, yet the merged cell's text comes out as 甲 then 乙. The merge
             // rectangle from -1 to 23 across and 11 to 23 up covers both top places, so they
             // become one cell over columns 1 and 2.
             text(u"乙"_s, 12, 12, 22, 22);
             text(u"甲"_s, 0, 12, 10, 22);
             text(u"丙"_s, 0, 0, 10, 10);
             text(u"丁"_s, 12, 0, 22, 10);
             rect(u"merge"_s, -1, 11, 23, 23);
         },
         {},
         {-0.5, 10.5, 23.5},
         {-2, 11, 24},
         {{-2, 24, 23.5, 10.5, 1, 1, 1, 2, u"甲\r\n乙"_s},
          {-2, 11, 10.5, -0.5, 2, 2, 1, 1, u"丙"_s},
          {11, 24, 10.5, -0.5, 2, 2, 2, 2, u"丁"_s}}},
        {"texts inside a rectangle belong to its cell, joined in reading order",
         [this] {
             // 下 is made before the frame and 上 after it. The cell's text still puts 上 first,
             // because the order follows the positions and not the creation.
             text(u"下"_s, 5, 2, 15, 4);
             rect(u"frame"_s, 0, 0, 20, 10);
             text(u"上"_s, 5, 6, 15, 8);
         },
         {},
         {-2.5, 12.5},
         {-5, 25},
         {{-5, 25, 12.5, -2.5, 1, 1, 1, 1, u"上\r\n下"_s}}},
        {"lines without height or width and guidelines take no part; a thin rectangle is a cell",
         [this] {
             // The square alone gives the row lines -2.5 and 12.5, a quarter of its 10 mm height
             // outside. The thin rectangle starting at 12 puts the column line at 11, in the gap.
             rect(u"a"_s, 0, 0, 10, 10);
             // Has no height, so it takes no part, and the upright line below has no width.
             line(u"flat"_s, -5, 5, 30, 5);
             line(u"upright"_s, 15, -5, 15, 30);
             extra.Add(layer.CreateGuideAngle(0, 50, 0));
             rect(u"thin"_s, 12, 0, 22, 0.1);
         },
         {},
         {-2.5, 12.5},
         {-1, 11, 23},
         {{-1, 11, 12.5, -2.5, 1, 1, 1, 1, {}}, {11, 23, 12.5, -2.5, 1, 1, 2, 2, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts on an empty layer, so shapes from earlier cases cannot add cells.
        layer.Shapes().All().Delete();
        extra.RemoveAll();
        c.draw();
        ASSERT_TRUE(read(c.tol));
        EXPECT_EQ(left, 0) << "the range is consumed";
        expectLines(rows, c.rows, "rows");
        expectLines(cols, c.cols, "columns");
        expectCells(c.cells);
        // The reader leaves the application's unit at 3. The next test sets it to 1 first to show
        // that a read with nothing to use leaves it alone.
        EXPECT_EQ(app.Unit(), 3);
    }
}

TEST_F(ReadGrid, UnevenBottomsLeaveABottomLineWithoutEndRow) {
    // Edge lists taken as they come (no sort): the bottom gap of the middle cell meets no
    // row line, so its bottom stays 0 and its last row unknown.
    rect(u"a"_s, 12, 8, 22, 12);
    rect(u"b"_s, 24, 5, 34, 8);
    rect(u"c"_s, 0, 2, 10, 3);
    // "none" keeps the edge lists in the order the shapes give them, which is what leaves the
    // middle cell's bottom without a row line.
    ASSERT_TRUE(read({}, u"none"_s));
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[1].BottomLine, 0);
    EXPECT_EQ(cells[1].EndRow, 0);
    EXPECT_GT(cells[1].StartRow, 0) << "its top still has its line";
}

TEST_F(ReadGrid, NothingUsableIsFalseAndChangesNothing) {
    // A unit other than the reader's, so that an unchanged value shows the failed read did not set
    // it.
    app.SetUnit(1);
    // Nothing selected, then only lines and a guideline.
    ASSERT_FALSE(read());
    line(u"flat"_s, 0, 5, 30, 5);
    line(u"upright"_s, 15, 0, 15, 30);
    extra.Add(layer.CreateGuideAngle(0, 50, 0));
    // Counted before the read, to show that the failed read neither adds nor deletes shapes on the
    // page.
    const int before = pageShapes().Count();
    ASSERT_FALSE(read());
    EXPECT_TRUE(cells.isEmpty());
    EXPECT_EQ(pageShapes().Count(), before);
    EXPECT_EQ(app.Unit(), 1) << "the unit is set only when there is something to read";
    // A failed read also shows no notice to the user.
    EXPECT_TRUE(takeNotices().isEmpty());
}

// ---- The reader against the plain form that asks the host a query for every cell ----

class Layouts {
public:
    // A fixed seed makes every run build the same layouts, so a failing round repeats.
    explicit Layouts(quint32 seed) : m_rng(seed) {}
    int below(int n) { return int(m_rng.bounded(n)); }
    bool chance(int percent) { return below(100) < percent; }
    // A nudge of a shared edge: nothing, rounding noise, or around the queries' fuzzy
    // margin (1e-9) and the engine's line tolerance (1e-7).
    double nudge() {
        // Zero appears three times out of twelve, so about a quarter of the shared edges stay
        // exact. Each value is then negated half the time.
        static const double nudges[] = {0, 0, 0, 1e-13, 4e-10, 1e-9, 1.0000001e-9, 3e-9, 5e-8, 1e-7, 3e-7, 1e-6};
        const double v = nudges[below(int(std::size(nudges)))];
        return chance(50) ? v : -v;
    }

private:
    QRandomGenerator m_rng;
};


TEST_F(ReadGrid, TheSameTablesAsTheQueriesGiveOnGeneratedLayouts) {
    Layouts g(20261213);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        layer.Shapes().All().Delete();
        // Picks one of three kinds of layout: texts in places, rectangles sharing edges, or shapes
        // anywhere.
        const int kind = g.below(3);
        const int places = 1 + g.below(7), across = 1 + g.below(7);
        const double w = 6 + g.below(10), h = 4 + g.below(6);
        QList<draw::Shape> made;
        for (int r = 0; r < places; ++r)
            for (int c = 0; c < across; ++c) {
                // About one place in ten is left empty, which leaves gaps in the rows and columns.
                if (g.chance(10))
                    continue;
                // y is the top of the place and y - h its bottom, so row 0 is the highest and rows
                // go down as r grows.
                const double x = c * w, y = (places - r) * h;
                if (kind == 0) {
                    // Texts inside their places, uneven; now and then a frame around one,
                    // or across two places.
                    const double in = 0.25 * (1 + g.below(4));
                    made << text(QStringLiteral("t%1-%2").arg(r).arg(c), x + in, y - h + in + g.nudge(),
                                 x + w - in - 0.25 * g.below(3), y - in + g.nudge());
                    // About 15% of the texts get a frame. Of those, about 30% reach across two
                    // places.
                    if (g.chance(15))
                        made << rect(u"frame"_s, x, y - h, x + w * (g.chance(30) ? 2 : 1) + g.nudge(), y);
                } else if (kind == 1) {
                    // Rectangles that share their edges, some nudged across them.
                    made << rect(u"cell"_s, x + g.nudge(), y - h + g.nudge(), x + w + g.nudge(), y + g.nudge());
                } else {
                    // Anything anywhere: rectangles, ellipses and texts overlapping.
                    const double x0 = g.below(40) * 0.5, y0 = g.below(40) * 0.5;
                    const double x1 = x0 + 0.5 + g.below(12) * 0.5, y1 = y0 + 0.5 + g.below(8) * 0.5;
                    switch (g.below(3)) {
                    case 0: made << rect(u"r"_s, x0, y0, x1 + g.nudge(), y1); break;
                    case 1: made << ellipse(u"e"_s, x0, y0, x1, y1 + g.nudge()); break;
                    default: made << text(QStringLiteral("s%1").arg(made.size()), x0, y0, x1, y1); break;
                    }
                }
            }
        // Now and then the first two shapes are grouped, so grouped shapes are read against the
        // reference too.
        if (made.size() >= 2 && g.chance(15))
            draw::ShapeRange({made[0], made[1]}).Group();
        // Zero is listed three times, so most sides have no tolerance. -0.1 tries a tolerance that
        // shrinks the side.
        const double tols[] = {0, 0, 0, 0.5, 1.25, -0.1};
        const double tl = tols[g.below(6)], tr = tols[g.below(6)], tt = tols[g.below(6)], tb = tols[g.below(6)];
        const QString sort = g.chance(85) ? u"ShellSort"_s : u"none"_s;
        // Order 1 is taken about 70% of the time; otherwise any value from 0 to 7, which can again
        // be 1.
        const qint32 order = g.chance(70) ? 1 : g.below(8);

        // Wrapping the call stops the loop at the first round that differs, with its round number
        // traced.
        ASSERT_NO_FATAL_FAILURE(expectAsTheQueries(sort, order, {tl, tr, tt, tb}));
    }
}

// Larger tables whose edges take few values, as pasted price lists give them: whole rows
// and columns shifted, now and then a text missing, a frame over two places, one text
// nudged off its row or texts close along a row.
TEST_F(ReadGrid, TheSameTablesAsTheQueriesGiveOnLargerGrids) {
    Layouts g(20261214);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        layer.Shapes().All().Delete();
        const int places = 8 + g.below(12), across = 8 + g.below(12);
        const double w = 10 + g.below(10), h = 5 + g.below(4);
        std::vector<double> rowShift(static_cast<size_t>(places)), columnShift(static_cast<size_t>(across));
        // About one row in five is shifted up by 0, 0.25 or 0.5 mm, and the columns below
        // likewise, so the edges take only a few values.
        for (double& v : rowShift)
            v = g.chance(20) ? g.below(3) * 0.25 : 0;
        for (double& v : columnShift)
            v = g.chance(20) ? g.below(3) * 0.25 : 0;
        // The same percentage decides both the nudged texts and the frames over two places.
        const int oddOnes = g.chance(50) ? 0 : 1 + g.below(3); // in percent
        // Texts along a row now and then close to the next: apart by more than the
        // reader's test of clearly apart, by less, or touching.
        const double closeGaps[] = {0.002, 0.0011, 0.001, 0.0005, 0};
        // -1 means that no texts along a row are close, which happens about 60% of the time.
        const double close = g.chance(40) ? closeGaps[g.below(5)] : -1;
        for (int r = 0; r < places; ++r)
            for (int c = 0; c < across; ++c) {
                if (g.chance(8))
                    continue;
                const double x = c * w + columnShift[size_t(c)], y = (places - r) * h + rowShift[size_t(r)];
                // When texts are close, a text runs from x + 1 to x + w + 1 - close, and the next
                // one starts at x + w + 1. With close 0.001 the gap is 0.001, before any column
                // shift. Otherwise the width is half a place plus 0, 0.5 or 1 by column.
                const double width = close >= 0 ? w + 1 - close : w * 0.5 + (c % 3) * 0.5;
                const double nudge = g.chance(oddOnes) ? 0.3 : 0;
                // Texts in odd columns sit 0.5 mm higher, so the bottoms along a row differ.
                text(QStringLiteral("%1-%2").arg(r).arg(c), x + 1, y - h + 1 + nudge + (c % 2) * 0.5, x + width,
                     y - 1 + nudge);
                if (g.chance(oddOnes))
                    rect(u"frame"_s, x, y - h, x + 2 * w, y);
            }
        // The tolerances are drawn separately for each of the four sides.
        const double tols[] = {0, 0, 0.5, 1.25};
        const QString sort = g.chance(85) ? u"ShellSort"_s : u"none"_s;
        const qint32 order = g.chance(70) ? 1 : g.below(8);
        ASSERT_NO_FATAL_FAILURE(expectAsTheQueries(sort, order, {tols[g.below(4)], tols[g.below(4)],
                                                                 tols[g.below(4)], tols[g.below(4)]}));
    }
}

} // namespace
