// The table grid read from loose shapes on the host: the lines in the gaps between the
// cells, every cell's lines, numbers and texts.
#include "tables/C_Table.h"

#include "automation/draw/Application.h"
#include "automation/draw/Text.h"
#include "host/A_CheckAppRun.h"
#include "support/DrawDocumentFixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// One expected cell: its four lines, its numbers and its text.
struct ExpectedCell {
    double left, right, top, bottom;
    int startRow, endRow, startColumn, endColumn;
    QString text;
};

struct Tolerances {
    double left = 0, right = 0, top = 0, bottom = 0;
};

class ReadGrid : public DrawDocumentFixture {
protected:
    draw::Shape text(const QString& story, double left, double bottom, double right, double top) {
        return layer.CreateParagraphText(left, top, right, bottom, story);
    }
    bool read(Tolerances tol = {}, const QString& sortMode = u"ShellSort"_s) {
        draw::ShapeRange shapes = layer.Shapes().All();
        shapes.AddRange(extra);
        const bool ok = ReadGridFromShapes(shapes, cells, rows, cols, sortMode, 1, tol.left, tol.right, tol.top,
                                           tol.bottom);
        left = shapes.Count();
        return ok;
    }
    static void expectLines(const QVector<double>& got, const std::vector<double>& want, const char* what) {
        ASSERT_EQ(got.size(), qsizetype(want.size())) << what;
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(got[qsizetype(i)], want[i], 1e-6) << what << " " << i;
    }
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

    draw::ShapeRange extra; // shapes of other layers (guidelines) read with the page's
    QVector<CellBox> cells;
    RowLines rows;
    ColumnLines cols;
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
             rect(u"a"_s, 0, 0, 10, 10);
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
        layer.Shapes().All().Delete();
        extra.RemoveAll();
        c.draw();
        ASSERT_TRUE(read(c.tol));
        EXPECT_EQ(left, 0) << "the range is consumed";
        expectLines(rows, c.rows, "rows");
        expectLines(cols, c.cols, "columns");
        expectCells(c.cells);
        EXPECT_EQ(app.Unit(), 3);
    }
}

TEST_F(ReadGrid, UnevenBottomsLeaveABottomLineWithoutEndRow) {
    // Edge lists taken as they come (no sort): the bottom gap of the middle cell meets no
    // row line, so its bottom stays 0 and its last row unknown.
    rect(u"a"_s, 12, 8, 22, 12);
    rect(u"b"_s, 24, 5, 34, 8);
    rect(u"c"_s, 0, 2, 10, 3);
    ASSERT_TRUE(read({}, u"none"_s));
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[1].BottomLine, 0);
    EXPECT_EQ(cells[1].EndRow, 0);
    EXPECT_GT(cells[1].StartRow, 0) << "its top still has its line";
}

TEST_F(ReadGrid, NothingUsableIsFalseAndChangesNothing) {
    app.SetUnit(1);
    // Nothing selected, then only lines and a guideline.
    ASSERT_FALSE(read());
    line(u"flat"_s, 0, 5, 30, 5);
    line(u"upright"_s, 15, 0, 15, 30);
    extra.Add(layer.CreateGuideAngle(0, 50, 0));
    const int before = pageShapes().Count();
    ASSERT_FALSE(read());
    EXPECT_TRUE(cells.isEmpty());
    EXPECT_EQ(pageShapes().Count(), before);
    EXPECT_EQ(app.Unit(), 1) << "the unit is set only when there is something to read";
    EXPECT_TRUE(takeNotices().isEmpty());
}

} // namespace
