#include "common/FlexGrid.h"

#include <QBrush>
#include <QComboBox>
#include <QImage>
#include <QDateTimeEdit>
#include <QStyleOptionViewItem>
#include <memory>

#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// What the view reads of a cell, and what the editor or a tick click writes.
QVariant shown(const FlexGrid& g, int row, int col, int role) { return g.model()->index(row, col).data(role); }
Qt::ItemFlags flagsOf(const FlexGrid& g, int row, int col) { return g.model()->index(row, col).flags(); }
void userSets(FlexGrid& g, int row, int col, const QVariant& value, int role = Qt::EditRole) {
    g.model()->setData(g.model()->index(row, col), value, role);
}

struct GridFixture : ::testing::Test {
    FlexGrid grid;
    void SetUp() override {
        grid.resize(400, 300);
        grid.SetCols(4);
        grid.SetRows(1);
        grid.SetCellText(0, 1, "Name");
        grid.SetCellText(0, 2, "Value");
        grid.SetCellText(0, 3, "On");
    }
};

TEST_F(GridFixture, ShapeCountsHeaderRowAndColumn) {
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Cols(), 4);
    const int r = grid.AddItem("a\tb\tc\textra ignored");
    EXPECT_EQ(r, 1);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.CellText(1, 0), "") << "AddItem fills from column 1";
    EXPECT_EQ(grid.CellText(1, 1), "a");
    EXPECT_EQ(grid.CellText(1, 3), "c");
    grid.AddItem("x");
    grid.AddItem("y");
    grid.RemoveItem(2);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.CellText(2, 1), "y");
    grid.RemoveItem(99); // out of range: nothing
    EXPECT_EQ(grid.Rows(), 3);
    grid.ClearRows();
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.CellText(0, 2), "Value") << "the header row stays";
}

TEST_F(GridFixture, SizeZeroHides) {
    struct { bool row; int index; int size; int expected; bool hidden; } cases[] = {
        {false, 0, 0, 0, true}, {false, 2, 75, 75, false}, {false, 2, 0, 0, true},
        {true, 0, 0, 0, true},  {true, 0, 20, 20, false},
    };
    for (const auto& c : cases) {
        if (c.row) {
            grid.SetRowHeight(c.index, c.size);
            EXPECT_EQ(grid.RowHeight(c.index), c.expected);
            EXPECT_EQ(grid.isRowHidden(c.index), c.hidden);
        } else {
            grid.SetColWidth(c.index, c.size);
            EXPECT_EQ(grid.ColWidth(c.index), c.expected);
            EXPECT_EQ(grid.isColumnHidden(c.index), c.hidden);
        }
    }
}

TEST_F(GridFixture, CellsCarryTextColourAndHiddenTag) {
    grid.AddItem("shown");
    grid.SetCellTag(1, 1, "carried value");
    grid.SetCellBackColor(1, 2, QColor(255, 0, 0));
    EXPECT_EQ(grid.CellText(1, 1), "shown");
    EXPECT_EQ(grid.CellTag(1, 1), "carried value");
    EXPECT_EQ(grid.CellBackColor(1, 2), QColor(255, 0, 0));
    EXPECT_EQ(shown(grid, 1, 1, Qt::DisplayRole).toString(), "shown") << "the tag is never displayed";
    EXPECT_EQ(shown(grid, 1, 2, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_EQ(grid.CellText(5, 5), "") << "outside the grid: empty";
    grid.SetCellText(5, 5, "ignored");
    EXPECT_EQ(grid.Rows(), 2);
}

TEST_F(GridFixture, LockedColumnsAndCellsAreNotEditable) {
    grid.AddItem("a\tb");
    grid.SetColumnLocked(2, true);
    EXPECT_TRUE(flagsOf(grid, 1, 1) & Qt::ItemIsEditable);
    EXPECT_FALSE(flagsOf(grid, 1, 2) & Qt::ItemIsEditable);
    EXPECT_FALSE(flagsOf(grid, 0, 1) & Qt::ItemIsEditable) << "header cells are fixed";
    grid.AddItem("c\td");
    EXPECT_FALSE(flagsOf(grid, 2, 2) & Qt::ItemIsEditable) << "new rows honour the lock";
    grid.SetCellLocked(1, 1, true);
    EXPECT_TRUE(grid.CellLocked(1, 1));
    EXPECT_FALSE(flagsOf(grid, 1, 1) & Qt::ItemIsEditable);
    grid.SetColumnLocked(2, false);
    EXPECT_TRUE(flagsOf(grid, 2, 2) & Qt::ItemIsEditable);
}

TEST_F(GridFixture, CheckBoxColumnReadsOneOrZero) {
    grid.SetColumnKind(3, FlexGrid::CellKind::CheckBox);
    grid.AddItem("a\tb\t1");
    grid.AddItem("a\tb\t0");
    EXPECT_EQ(grid.CellText(1, 3), "1");
    EXPECT_EQ(grid.CellText(2, 3), "0");
    EXPECT_TRUE(grid.CellChecked(1, 3));
    grid.SetCellLocked(2, 3, true);
    EXPECT_FALSE(flagsOf(grid, 2, 3) & Qt::ItemIsUserCheckable);
}

TEST_F(GridFixture, CellChangeOnlyForUserEdits) {
    QSignalSpy spy(&grid, &FlexGrid::CellChange);
    grid.AddItem("a\tb");
    grid.SetCellText(1, 1, "programmatic");
    EXPECT_EQ(spy.count(), 0);
    grid.BeginLoad();
    userSets(grid, 1, 2, "while loading"); // the owner filling cells directly
    grid.EndLoad();
    EXPECT_EQ(spy.count(), 0);
    userSets(grid, 1, 2, "edited"); // what the editor does when the user commits
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    EXPECT_EQ(spy.at(0).at(1).toInt(), 2);
}

TEST_F(GridFixture, PicturesByKeyFollowTheirKey) {
    QPixmap red(8, 8), blue(8, 8);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    grid.AddItem("a");
    grid.SetCellImage(1, 1, "k1"); // before the picture exists
    grid.AddImage("k1", red);
    EXPECT_TRUE(grid.HasImage("k1"));
    EXPECT_EQ(grid.CellImage(1, 1), "k1");
    EXPECT_EQ(shown(grid, 1, 1, Qt::DecorationRole).value<QPixmap>().toImage().pixelColor(0, 0), QColor(Qt::red));
    grid.AddImage("k1", blue);
    EXPECT_EQ(shown(grid, 1, 1, Qt::DecorationRole).value<QPixmap>().toImage().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(GridFixture, ActiveCellHitTestAndEvents) {
    grid.SetColWidth(0, 20);
    grid.SetColWidth(1, 100);
    grid.SetColWidth(2, 100);
    grid.SetColWidth(3, 50);
    grid.SetRowHeight(0, 20);
    for (int i = 0; i < 3; ++i)
        grid.AddItem("r");
    grid.SetDefaultRowHeight(20);
    QSignalSpy selected(&grid, &FlexGrid::CellSelected);
    grid.SetActiveCell(2, 1);
    EXPECT_EQ(grid.ActiveRow(), 2);
    EXPECT_EQ(grid.ActiveCol(), 1);
    EXPECT_EQ(selected.count(), 1);

    const auto hit = grid.HitTest(QPoint(20 + 100 + 5, 20 + 20 + 5));
    EXPECT_EQ(hit.row, 2);
    EXPECT_EQ(hit.col, 2);
    EXPECT_FALSE(grid.HitTest(QPoint(390, 290)).valid()) << "below and right of the cells";

    QSignalSpy down(&grid, &FlexGrid::GridMouseDown);
    QSignalSpy right(&grid, &FlexGrid::RightClick);
    grid.show();
    QTest::mouseClick(grid.viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(25, 45));
    ASSERT_EQ(right.count(), 1);
    EXPECT_EQ(right.at(0).at(0).toInt(), 2);
    EXPECT_EQ(right.at(0).at(1).toInt(), 1);
    // The press reports the viewport's point, which HitTest takes: a cell's first pixel
    // is that cell.
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.at(0).at(2).toInt(), 25);
    EXPECT_EQ(down.at(0).at(3).toInt(), 45);
    const QPoint corner = grid.CellRect(1, 2).topLeft();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, corner);
    ASSERT_EQ(down.count(), 2);
    const auto pressed = grid.HitTest(QPoint(down.at(1).at(2).toInt(), down.at(1).at(3).toInt()));
    EXPECT_EQ(pressed.row, 1);
    EXPECT_EQ(pressed.col, 2);
}

TEST_F(GridFixture, DroppedLocalFilesAreReported) {
    QSignalSpy dropped(&grid, &FlexGrid::FilesDropped);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a.png"), QUrl("https://example.org/x.png"),
                  QUrl::fromLocalFile("/tmp/b.pdf")});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.viewport(), &enter);
    QCoreApplication::sendEvent(grid.viewport(), &drop);
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0).at(0).toStringList(), QStringList({"/tmp/a.png", "/tmp/b.pdf"}));
}

TEST_F(GridFixture, RedrawOffAndOn) {
    grid.SetAutoRedraw(false);
    EXPECT_FALSE(grid.updatesEnabled());
    grid.AddItem("while frozen");
    grid.SetAutoRedraw(true);
    EXPECT_TRUE(grid.updatesEnabled());
    EXPECT_EQ(grid.CellText(1, 1), "while frozen");
}

TEST_F(GridFixture, SortRowsKeepsTheHeaderAndMovesWholeRowsStably) {
    grid.SetCellTag(0, 1, "NameKey");
    grid.SetRowHeight(0, 31);
    for (const char* row : {"b\t0", "a\t1", "c\t0", "d\t1", "e\t0"})
        grid.AddItem(row);
    grid.SetCellBackColor(3, 1, QColor(220, 255, 220)); // "c"
    grid.SetRowHeight(3, 45);
    grid.SetActiveCell(3, 2);
    QSignalSpy edits(&grid, &FlexGrid::CellChange);

    grid.SortRows(2, true);
    QStringList names;
    for (int r = 1; r < grid.Rows(); ++r)
        names << grid.CellText(r, 1) + grid.CellText(r, 2);
    EXPECT_EQ(names, QStringList({"a1", "d1", "b0", "c0", "e0"})) << "equal marks keep their order";
    EXPECT_EQ(grid.CellText(0, 1), "Name");
    EXPECT_EQ(grid.CellTag(0, 1), "NameKey");
    EXPECT_EQ(grid.RowHeight(0), 31);
    EXPECT_FALSE(flagsOf(grid, 0, 1) & Qt::ItemIsEditable) << "the header row stays fixed";
    EXPECT_EQ(grid.CellBackColor(4, 1), QColor(220, 255, 220)) << "the colour moved with its row";
    EXPECT_EQ(grid.RowHeight(4), 45) << "so did its height";
    EXPECT_EQ(grid.ActiveRow(), 4) << "and the active cell";
    EXPECT_EQ(edits.count(), 0);

    grid.SortRows(1, false);
    names.clear();
    for (int r = 1; r < grid.Rows(); ++r)
        names << grid.CellText(r, 1);
    EXPECT_EQ(names, QStringList({"a", "b", "c", "d", "e"}));
    grid.SortRows(9, false); // no such column: nothing
    EXPECT_EQ(grid.CellText(1, 1), "a");
}

// A block format sets what it names on every cell of the block and keeps the rest; the
// single-cell setters, the model's own writes and a cell font of its own agree with it.
TEST_F(GridFixture, BlockFormatsMergeWithEachCellsOwnSettings) {
    grid.SetRows(4);
    const QColor red(255, 0, 0), green(0, 128, 0), grey(200, 200, 200);
    grid.SetCellForeColor(2, 2, green);
    grid.SetCellBold(3, 3, true);
    grid.SetRangeFormat(1, 1, 3, 3, {.BackColor = grey, .Alignment = Qt::AlignCenter});
    grid.SetRangeFormat(-5, 2, 99, 2, {.ForeColor = red}); // clipped to the grid
    struct {
        int row, col;
        QColor back, fore;
        bool bold;
        Qt::Alignment alignment;
    } cells[] = {
        {1, 1, grey, grid.palette().color(QPalette::Text), false, Qt::AlignCenter},
        {2, 2, grey, red, false, Qt::AlignCenter},
        {3, 3, grey, grid.palette().color(QPalette::Text), true, Qt::AlignCenter},
        {0, 2, grid.palette().color(QPalette::Button), red, false, {}},
        {1, 0, grid.palette().color(QPalette::Button), grid.palette().color(QPalette::Text), false, {}},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        EXPECT_EQ(grid.CellBackColor(c.row, c.col), c.back);
        EXPECT_EQ(grid.CellForeColor(c.row, c.col), c.fore);
        EXPECT_EQ(grid.CellFont(c.row, c.col).bold(), c.bold);
        EXPECT_EQ(grid.CellAlignment(c.row, c.col), c.alignment);
        EXPECT_EQ(shown(grid, c.row, c.col, Qt::BackgroundRole).value<QBrush>().color(), c.back);
        EXPECT_EQ(shown(grid, c.row, c.col, Qt::TextAlignmentRole).toInt(), int(c.alignment));
    }
    EXPECT_TRUE(shown(grid, 3, 3, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(shown(grid, 1, 1, Qt::FontRole).isValid()) << "no emphasis set: the grid's font";

    // A font of the cell's own decides its weight until the emphasis is set again.
    QFont big(grid.font());
    big.setPointSize(30);
    grid.SetCellFont(3, 3, big);
    EXPECT_FALSE(grid.CellFont(3, 3).bold());
    EXPECT_EQ(grid.CellFont(3, 3).pointSize(), 30);
    grid.SetCellBold(3, 3, true);
    EXPECT_TRUE(grid.CellFont(3, 3).bold());
    EXPECT_EQ(grid.CellFont(3, 3).pointSize(), 30);
    EXPECT_EQ(grid.CellBackColor(3, 3), grey) << "the font keeps the colours";

    // What the model is told (a delegate, a drop) lands in the same place.
    userSets(grid, 2, 1, QBrush(green), Qt::ForegroundRole);
    userSets(grid, 2, 1, int(Qt::AlignRight), Qt::TextAlignmentRole);
    EXPECT_EQ(grid.CellForeColor(2, 1), green);
    EXPECT_EQ(grid.CellAlignment(2, 1), Qt::AlignRight);
    EXPECT_EQ(grid.CellBackColor(2, 1), grey);

    // Formats move with their rows and are emptied with the cells.
    grid.SetCellText(1, 1, "b");
    grid.SetCellText(2, 1, "a");
    grid.SetCellText(3, 1, "c");
    grid.SortRows(1, false);
    EXPECT_EQ(grid.CellForeColor(1, 1), green);
    EXPECT_EQ(grid.CellAlignment(1, 1), Qt::AlignRight);
    grid.clearContents();
    EXPECT_EQ(grid.CellBackColor(1, 1), grid.palette().color(QPalette::Base));
    EXPECT_EQ(grid.CellAlignment(1, 1), Qt::Alignment());
}

// A colour list: a colour of its own in every row, coloured again and again. Formats no
// cell uses any more are dropped on the way, and every cell keeps its own.
TEST(FlexGridFormats, ManyDistinctColoursStayRight) {
    FlexGrid grid;
    grid.SetCols(2);
    grid.SetRows(3001);
    for (int pass = 0; pass < 3; ++pass)
        for (int r = 1; r <= 3000; ++r)
            grid.SetCellBackColor(r, 1, QColor::fromRgb(QRgb(r * 7 + pass * 100000)));
    grid.SetRangeFormat(1, 1, 3000, 1, {.Bold = true});
    for (int r = 1; r <= 3000; r += 299) {
        EXPECT_EQ(grid.CellBackColor(r, 1), QColor::fromRgb(QRgb(r * 7 + 200000))) << r;
        EXPECT_TRUE(grid.CellFont(r, 1).bold()) << r;
    }
}

// A held format replaces a block's format whole, and stays right on another grid and
// after the table of formats was compacted (its numbers changed).
TEST(FlexGridFormats, HeldFormatsReplaceWholeOnAnyGridAndAfterCompaction) {
    const FlexGrid::HeldFormat red({.ForeColor = QColor(Qt::red), .Bold = true, .Alignment = Qt::AlignCenter});
    auto check = [](const FlexGrid& g, int row, int col) {
        EXPECT_EQ(g.CellForeColor(row, col), QColor(Qt::red));
        EXPECT_TRUE(g.CellFont(row, col).bold());
        EXPECT_EQ(g.CellAlignment(row, col), Qt::AlignCenter);
        EXPECT_EQ(g.CellBackColor(row, col), g.palette().color(QPalette::Base)) << "the grid's own back colour";
    };
    FlexGrid first;
    first.SetRows(4);
    first.SetCols(4);
    first.SetRangeFormat(1, 1, 3, 3, {.BackColor = QColor(Qt::yellow)});
    first.SetCellText(2, 2, "kept");
    first.SetRangeFormat(1, 1, 3, 2, red);
    check(first, 2, 2);
    EXPECT_EQ(first.CellText(2, 2), "kept");
    EXPECT_EQ(first.CellBackColor(2, 3), QColor(Qt::yellow)) << "outside the block";
    // The same number means another format on a grid whose table was filled otherwise.
    FlexGrid second;
    second.SetRows(3);
    second.SetCols(3);
    for (int c = 0; c < 3; ++c)
        second.SetCellBackColor(0, c, QColor::fromRgb(QRgb(c + 1)));
    second.SetRangeFormat(1, 1, 1, 1, red);
    check(second, 1, 1);
    first.SetRangeFormat(3, 3, 3, 3, red);
    check(first, 3, 3);
    // Compaction renumbers the formats in use.
    FlexGrid many;
    many.SetCols(3);
    many.SetRows(1501);
    many.SetRangeFormat(1500, 2, 1500, 2, red); // the grid's first format, last in cell order
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 1; r <= 1500; ++r)
            many.SetCellBackColor(r, 1, QColor::fromRgb(QRgb(r * 7 + pass * 100000)));
    many.SetRangeFormat(1, 2, 1, 2, red);
    check(many, 1, 2);
    check(many, 1500, 2);
    EXPECT_EQ(many.CellBackColor(1499, 1), QColor::fromRgb(QRgb(1499 * 7 + 100000)));
}

// The grid's own colours: fixed cells, the fixed cells of the active row and column, and
// the frame around the selection.
TEST_F(GridFixture, FixedAndSelectionColours) {
    grid.SetRows(4);
    const QColor fixed(192, 192, 255), selected(0, 0, 255), own(10, 20, 30);
    grid.SetFixedBackColor(fixed);
    grid.SetFixedSelectedBackColor(selected);
    grid.SetSelectionBorderColor(selected);
    grid.SetCellBackColor(3, 0, own);
    grid.SetActiveCell(2, 3);
    struct {
        int row, col;
        QColor back;
    } cells[] = {{0, 1, fixed}, {0, 3, selected}, {2, 0, selected}, {1, 0, fixed}, {3, 0, own}};
    for (const auto& c : cells) {
        EXPECT_EQ(grid.CellBackColor(c.row, c.col), c.back) << c.row << "," << c.col;
        EXPECT_EQ(shown(grid, c.row, c.col, Qt::BackgroundRole).value<QBrush>().color(), c.back)
            << c.row << "," << c.col;
    }
    EXPECT_EQ(grid.CellBackColor(2, 3), grid.palette().color(QPalette::Base)) << "data cells keep theirs";
    grid.SetActiveCell(1, 1);
    EXPECT_EQ(grid.CellBackColor(0, 3), fixed);
    EXPECT_EQ(grid.CellBackColor(0, 1), selected);

    // The frame is drawn on the active cell's edge.
    grid.SetColWidth(1, 60);
    grid.SetRowHeight(1, 30);
    grid.show();
    const QImage picture = grid.viewport()->grab().toImage();
    const QRect cell = grid.CellRect(1, 1);
    EXPECT_EQ(picture.pixelColor(cell.center().x(), cell.top() + 1), selected);
    EXPECT_EQ(picture.pixelColor(cell.left() + 1, cell.center().y()), selected);
    grid.SetSelectionBorderColor(QColor());
    const QImage plain = grid.viewport()->grab().toImage();
    EXPECT_NE(plain.pixelColor(cell.left() + 1, cell.center().y()), selected);
}

// Writes through the API are not the user's, but the view still hears of them: once per
// block, on the next turn of the event loop.
TEST_F(GridFixture, ApiWritesReachTheViewOnceAsABlock) {
    grid.SetRows(4);
    QCoreApplication::processEvents(); // the fixture's header texts
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    grid.SetCellText(1, 1, "a");
    grid.SetRowTexts(3, 2, {"b", "c", "dropped past the last column"});
    grid.SetCellBackColor(2, 3, Qt::yellow);
    EXPECT_EQ(changed.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(changed.count(), 1);
    const auto from = changed.at(0).at(0).value<QModelIndex>(), to = changed.at(0).at(1).value<QModelIndex>();
    EXPECT_EQ(QRect(QPoint(from.column(), from.row()), QPoint(to.column(), to.row())), QRect(QPoint(1, 1), QPoint(3, 3)));
    EXPECT_EQ(grid.CellText(3, 3), "c");
    EXPECT_EQ(grid.Cols(), 4);
}

// Rows and columns put in or taken out carry every cell's text and settings with them.
TEST_F(GridFixture, ShapeChangesKeepCellsInTheirPlaces) {
    grid.SetColumnKind(3, FlexGrid::CellKind::CheckBox);
    grid.AddItem("a1\tb1\t1");
    grid.AddItem("a2\tb2\t0");
    grid.AddItem("a3\tb3\t1");
    grid.SetCellTag(2, 1, "tag2");
    grid.SetCellLocked(3, 2, true);
    grid.InsertCols(2, 2);
    EXPECT_EQ(grid.Cols(), 6);
    EXPECT_EQ(grid.CellText(2, 1), "a2");
    EXPECT_EQ(grid.CellText(2, 2), "");
    EXPECT_EQ(grid.CellText(2, 4), "b2");
    EXPECT_EQ(grid.CellText(1, 5), "1") << "the tick column moved with its kind";
    EXPECT_TRUE(grid.CellLocked(3, 4));
    grid.InsertRows(2, 1);
    EXPECT_EQ(grid.CellText(3, 1), "a2");
    EXPECT_EQ(grid.CellTag(3, 1), "tag2");
    EXPECT_EQ(grid.CellText(2, 1), "");
    grid.RemoveCols(2, 3);
    EXPECT_EQ(grid.CellText(4, 2), "b3");
    EXPECT_EQ(grid.CellText(4, 3), "1");
    EXPECT_TRUE(grid.CellLocked(4, 2));
    grid.MoveRow(4, 1);
    QStringList firsts;
    for (int r = 1; r < grid.Rows(); ++r)
        firsts << grid.CellText(r, 1);
    EXPECT_EQ(firsts, QStringList({"a3", "a1", "", "a2"}));
    EXPECT_TRUE(grid.CellLocked(1, 2));
    grid.SetRowHeight(2, 33);
    grid.clearContents();
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(grid.CellText(2, 1), "");
    EXPECT_EQ(grid.CellText(0, 1), "") << "the header row is emptied too";
    EXPECT_EQ(grid.RowHeight(2), 33) << "sizes stay";
}

// ResetShape on a grid of the same shape keeps its rows and columns, and must leave what
// taking them out and making them again leaves: the same cells, sizes, hidden rows and
// columns, merged blocks, active cell, selection and scrolling.
TEST(FlexGridResetShape, SameShapeLeavesWhatTheFourShapeChangesLeave) {
    auto dress = [](FlexGrid& g) {
        g.resize(160, 120);
        g.SetRows(6);
        g.SetCols(5);
        g.setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 5; ++c)
                g.SetCellText(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
        g.SetRangeFormat(0, 0, 5, 4, {.BackColor = QColor(Qt::yellow), .Bold = true});
        g.SetCellForeColor(0, 0, Qt::red);
        g.SetCellTag(0, 0, "corner");
        g.SetCellTag(3, 2, "tag");
        g.SetColumnKind(4, FlexGrid::CellKind::CheckBox);
        g.SetCellChecked(2, 4, true);
        g.SetCellLocked(2, 3, true);
        g.SetDefaultRowHeight(30);
        g.SetDefaultColWidth(70);
        g.SetRowHeight(0, 22);
        g.SetColWidth(0, 25);
        g.SetRowHeight(2, 45);
        g.SetRowHeight(3, 0);
        g.SetColWidth(2, 90);
        g.SetColWidth(3, 0);
        g.setSpan(1, 1, 2, 2);
        g.setSpan(0, 0, 1, 3);
        g.show();
        g.SetActiveCell(4, 2);
        g.setRangeSelected(QTableWidgetSelectionRange(4, 1, 5, 2), true);
        g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
        g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
    };
    auto state = [](const FlexGrid& g) {
        QStringList out;
        for (int r = 0; r < g.Rows(); ++r) {
            out << QStringLiteral("row %1: %2").arg(r).arg(g.RowHeight(r));
            for (int c = 0; c < g.Cols(); ++c)
                out << QStringLiteral("%1,%2 %3 %4 %5 %6 %7 %8 %9 %10")
                           .arg(r)
                           .arg(c)
                           .arg(g.CellText(r, c), g.CellBackColor(r, c).name(), g.CellForeColor(r, c).name(),
                                g.CellFont(r, c).bold() ? "bold" : "regular", g.CellTag(r, c))
                           .arg(g.CellLocked(r, c))
                           .arg(g.rowSpan(r, c))
                           .arg(g.columnSpan(r, c));
        }
        for (int c = 0; c < g.Cols(); ++c)
            out << QStringLiteral("col %1: %2").arg(c).arg(g.ColWidth(c));
        out << QStringLiteral("active %1,%2 selected %3").arg(g.ActiveRow()).arg(g.ActiveCol()).arg(g.selectedRanges().size());
        out << QStringLiteral("scrolled %1,%2").arg(g.horizontalScrollBar()->value()).arg(g.verticalScrollBar()->value());
        return out.join(u'\n').toStdString();
    };
    FlexGrid reset;
    FlexGrid rebuilt;
    dress(reset);
    dress(rebuilt);
    ASSERT_GT(reset.horizontalScrollBar()->value(), 0) << "the grid must be scrolled for the check to mean much";
    ASSERT_EQ(state(reset), state(rebuilt));
    reset.ResetShape(6, 5);
    rebuilt.SetRows(1);
    rebuilt.SetCols(1);
    rebuilt.SetRows(6);
    rebuilt.SetCols(5);
    EXPECT_EQ(state(reset), state(rebuilt));
    EXPECT_EQ(reset.CellText(0, 0), "0,0") << "the corner keeps its own";
    EXPECT_EQ(reset.CellText(2, 4), "0") << "ticks go with the rest";
    // Another shape goes through the shape changes themselves.
    reset.ResetShape(3, 7);
    EXPECT_EQ(reset.Rows(), 3);
    EXPECT_EQ(reset.Cols(), 7);
    EXPECT_EQ(reset.CellText(1, 6), "");
    EXPECT_EQ(reset.ColWidth(6), 70);
}

// A reset that keeps the cell the caller makes active next ends as ResetShape then
// SetActiveCell do: the same active cell, selection and scrolling, for each selection mode,
// whether the caller goes back to that cell or to another, with sizes changed between.
TEST(FlexGridResetShape, KeptActiveCellEndsAsResetShapeThenSetActiveCell) {
    struct Case {
        QAbstractItemView::SelectionMode mode;
        int kept[2];   // active before the reset, and kept through it
        int next[2];   // the cell made active after the fill
        bool shown;
        bool selectedAlone = false; // only the active cell selected before the reset
    };
    const Case cases[] = {
        {QAbstractItemView::SingleSelection, {9, 7}, {9, 7}, true},
        {QAbstractItemView::SingleSelection, {9, 7}, {9, 7}, false},
        {QAbstractItemView::ExtendedSelection, {9, 7}, {9, 7}, true},
        {QAbstractItemView::MultiSelection, {9, 7}, {9, 7}, true},
        {QAbstractItemView::SingleSelection, {9, 7}, {2, 3}, true},  // another cell than the kept one
        {QAbstractItemView::SingleSelection, {9, 7}, {0, 0}, true},  // the corner
        // The corner kept: a month without today, after such a month.
        {QAbstractItemView::SingleSelection, {0, 0}, {0, 0}, true, true},
        {QAbstractItemView::SingleSelection, {0, 0}, {0, 0}, false, true},
        {QAbstractItemView::ExtendedSelection, {0, 0}, {0, 0}, true},
        {QAbstractItemView::MultiSelection, {0, 0}, {0, 0}, true, true},
        {QAbstractItemView::SingleSelection, {0, 0}, {2, 3}, true, true},
    };
    auto dress = [](FlexGrid& g, const Case& c) {
        g.resize(160, 120);
        g.SetRows(10);
        g.SetCols(8);
        g.SetDefaultRowHeight(30);
        g.SetDefaultColWidth(60);
        g.setSelectionMode(c.mode);
        if (c.shown)
            g.show();
        g.SetActiveCell(c.kept[0], c.kept[1]);
        if (!c.selectedAlone)
            g.setRangeSelected(QTableWidgetSelectionRange(8, 6, 9, 7), true);
    };
    auto fillAndReturn = [](FlexGrid& g, const Case& c) {
        g.SetRowHeight(1, 12); // sizes change between the reset and the active cell
        g.SetColWidth(0, 15);
        g.SetCellText(9, 7, "x");
        g.SetActiveCell(c.next[0], c.next[1]);
    };
    auto state = [](const FlexGrid& g) {
        QStringList out;
        out << QStringLiteral("active %1,%2").arg(g.ActiveRow()).arg(g.ActiveCol());
        for (const QTableWidgetSelectionRange& r : g.selectedRanges())
            out << QStringLiteral("selected %1,%2-%3,%4").arg(r.topRow()).arg(r.leftColumn()).arg(r.bottomRow()).arg(r.rightColumn());
        out << QStringLiteral("scrolled %1,%2").arg(g.horizontalScrollBar()->value()).arg(g.verticalScrollBar()->value());
        return out.join(u'\n').toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " kept " << c.kept[0] << "," << c.kept[1] << " next "
                                        << c.next[0] << "," << c.next[1] << " shown " << c.shown);
        FlexGrid kept;
        FlexGrid plain;
        dress(kept, c);
        dress(plain, c);
        kept.horizontalScrollBar()->setValue(0);
        plain.horizontalScrollBar()->setValue(0);
        QSignalSpy moves(&kept, &FlexGrid::currentCellChanged);
        kept.ResetShape(10, 8, c.kept[0], c.kept[1]);
        fillAndReturn(kept, c);
        plain.ResetShape(10, 8);
        fillAndReturn(plain, c);
        EXPECT_EQ(state(kept), state(plain));
        if (c.next[0] == c.kept[0] && c.next[1] == c.kept[1]) {
            EXPECT_EQ(moves.count(), 0) << "the kept cell is not left and made again";
        }
        if (c.shown && c.next[0] == 9) {
            EXPECT_GT(kept.verticalScrollBar()->value(), 0) << "the cell is scrolled into view";
        }
        if (!c.shown) {
            kept.show();
            plain.show();
            EXPECT_EQ(state(kept), state(plain)) << "scrolled to the cell when shown";
        }
    }
    // Another shape, or a cell that is not the active one, takes the plain road.
    FlexGrid g;
    g.SetRows(4);
    g.SetCols(4);
    g.SetActiveCell(2, 2);
    QSignalSpy moves(&g, &FlexGrid::currentCellChanged);
    g.ResetShape(4, 4, 3, 3);
    EXPECT_EQ(g.ActiveRow(), 0);
    g.SetActiveCell(3, 3);
    EXPECT_EQ(g.ActiveRow(), 3);
    EXPECT_EQ(moves.count(), 2);
    g.ResetShape(5, 4, 3, 3);
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.ActiveRow(), 0);
}

// Virtual cells: a list of many rows holds no cell objects; texts and colours are asked
// for when a cell is shown or read, and a cell's own text or colour still wins.
TEST(FlexGridVirtual, CellsAreAskedForAndOwnValuesWin) {
    FlexGrid grid;
    grid.resize(300, 200);
    int asked = 0;
    grid.SetVirtualCells([&](int row, int col) {
        ++asked;
        return QStringLiteral("r%1c%2").arg(row).arg(col);
    });
    grid.SetCols(3);
    grid.SetColumnKind(1, FlexGrid::CellKind::CheckBox);
    grid.SetRows(10001);
    EXPECT_EQ(shown(grid, 5000, 1, Qt::CheckStateRole).toInt(), Qt::Unchecked) << "tick columns show their box";
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(grid.CellText(5000, 2), "r5000c2");
    EXPECT_EQ(grid.CellText(5000, 1), "0");
    EXPECT_EQ(grid.CellText(0, 2), "") << "the header row is the grid's own";
    grid.SetCellBackColor(7, 2, Qt::red); // an item without text still reads the source
    EXPECT_EQ(grid.CellText(7, 2), "r7c2");
    grid.SetCellText(8, 2, "own");
    EXPECT_EQ(grid.CellText(8, 2), "own");

    grid.SetVirtualBackColors([](int row, int) { return row % 2 ? QColor(Qt::green) : QColor(); });
    EXPECT_EQ(grid.CellBackColor(3, 2), QColor(Qt::green));
    EXPECT_EQ(grid.CellBackColor(4, 2), grid.palette().color(QPalette::Base));
    EXPECT_EQ(grid.CellBackColor(7, 2), QColor(Qt::red));
    grid.SetVirtualCells({});
    EXPECT_EQ(grid.CellText(5000, 2), "");
}

} // namespace

namespace {

// A shape beyond a grid's bounds, by any road (shape, inserted rows or columns, rows
// added through the model), throws a length_error that names the bounds, before
// anything changes: the grid keeps its cells, its column settings and its use.
TEST_F(GridFixture, ShapesBeyondTheBoundsAreRefusedWithTheGridUnchanged) {
    grid.AddItem("a\tb\tc");
    grid.SetColumnLocked(2, true);
    const QString refusal = FlexGrid::SizeRefusal(FlexGrid::MaxRows + 1, 1);
    EXPECT_TRUE(refusal.contains(QString::number(FlexGrid::MaxCells))) << refusal.toStdString();
    const std::function<void()> roads[] = {
        [&] { grid.SetRows(2'000'000'000); },
        [&] { grid.SetCols(int(FlexGrid::MaxCols) + 1); },
        [&] { grid.InsertRows(1, int(FlexGrid::MaxCells)); },
        [&] { grid.InsertCols(1, int(FlexGrid::MaxCells / 2)); },
        [&] { grid.model()->insertRows(1, 2'000'000'000); },
    };
    for (const auto& road : roads) {
        try {
            road();
            ADD_FAILURE() << "not refused";
        } catch (const std::length_error& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), refusal);
        }
        EXPECT_EQ(grid.Rows(), 2);
        EXPECT_EQ(grid.Cols(), 4);
        EXPECT_EQ(grid.CellText(1, 2), "b");
        EXPECT_TRUE(grid.ColumnLocked(2));
        EXPECT_FALSE(grid.ColumnLocked(3));
    }
    // Up to the bounds a grid is made.
    EXPECT_EQ(FlexGrid::SizeRefusal(FlexGrid::MaxRows, 3), QString());
    EXPECT_EQ(FlexGrid::SizeRefusal(200, FlexGrid::MaxCols), QString());
    grid.SetRows(1000);
    grid.SetCols(1000);
    EXPECT_EQ(grid.Rows() * grid.Cols(), 1'000'000);
}

} // namespace

namespace {

// A date-and-time column edits through a date-time editor that reads and writes the
// column's text form; a drop-down column keeps its combo box.
TEST_F(GridFixture, DateTimeColumnsEditThroughADateTimeEditor) {
    grid.SetRows(2);
    grid.SetColumnKind(2, FlexGrid::CellKind::DateTime);
    grid.SetColumnKind(3, FlexGrid::CellKind::ComboBox);
    grid.SetColumnComboList(3, {"a", "b"});
    grid.SetCellText(1, 2, "2024/5/12 10:01:30");
    const QModelIndex index = grid.model()->index(1, 2);
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> editor(grid.itemDelegate()->createEditor(grid.viewport(), option, index));
    auto* edit = qobject_cast<QDateTimeEdit*>(editor.get());
    ASSERT_NE(edit, nullptr);
    grid.itemDelegate()->setEditorData(edit, index);
    EXPECT_EQ(edit->dateTime(), QDateTime(QDate(2024, 5, 12), QTime(10, 1, 30)));
    edit->setDateTime(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    grid.itemDelegate()->setModelData(edit, grid.model(), index);
    EXPECT_EQ(grid.CellText(1, 2), "2025/1/2 3:04:05");
    EXPECT_EQ(FlexGrid::ParseDateTimeText(grid.CellText(1, 2)), QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    EXPECT_FALSE(FlexGrid::ParseDateTimeText("2025-01-02 03:04:05").isValid());
    std::unique_ptr<QWidget> combo(grid.itemDelegate()->createEditor(grid.viewport(), option, grid.model()->index(1, 3)));
    EXPECT_NE(qobject_cast<QComboBox*>(combo.get()), nullptr);
}

} // namespace
