// Spreadsheet ranges drawn as standard tables and tables of curves, against both office
// backends.
#include "tables/C_TableConvert.h"

#include "automation/draw/Table.h"
#include "automation/office/memory/MemorySpreadsheet.h"
#include "common/B_ColorFunctions.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "support/DrawDocumentFixture.h"
#include "support/OfficeBackends.h"
#include "tables/ShapesSelectedApp.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double Pt = 2.54;       // points per millimetre, as the conversions take them
constexpr double Near = 0.03 / Pt; // LibreOffice keeps lengths in hundredths of a millimetre

// Fixture run once per office backend; each test gets a fresh draw document from
// DrawDocumentFixture and the backend's spreadsheet application in excel, which every conversion
// helper below reads from.
class SheetTables : public DrawDocumentFixture, public ::testing::WithParamInterface<OfficeBackend> {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        // The backend has to be installed before AttachExcel can be called on it; the ASSERT_NE
        // ends SetUp, so no test body runs against a null suite.
        suite = backend.Install(GetParam());
        ASSERT_NE(suite, nullptr);
        excel = suite->AttachExcel();
    }
    void TearDown() override {
        // Teardown goes in the reverse order of SetUp: the backend is removed before the draw
        // document fixture is torn down.
        backend.Remove();
        DrawDocumentFixture::TearDown();
    }
    // Lets tests skip the cases that only the in-memory spreadsheet can set up, such as mixed
    // fonts and list objects.
    bool memory() const { return GetParam() == OfficeBackend::Memory; }

    // B2:D4 of a new sheet: B2:B3 merged and coloured, a text with a line break, rows of
    // 30, 8 and 20 points, columns of 60, 90 and 45.
    office::WorksheetPtr priceSheet() {
        const office::WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
        sheet->Range(u"B2:D4"_s)->SetValues({{u"合并"_s, u"一\n二"_s, u"右"_s},
                                               {QVariant(), QVariant(), u"数"_s},
                                               {u"x"_s, u"y"_s, u"z"_s}});
        const office::RangePtr merged = sheet->Range(u"B2:B3"_s);
        // The formatting below is applied to the merged range as a whole, so both B2 and B3 carry
        // it.
        merged->Merge();
        merged->SetInteriorColor(0x00FFFF);
        merged->SetFontName(u"SimHei"_s);
        merged->SetFontSize(12);
        merged->SetFontColor(0x0000FF);
        merged->SetHorizontalAlignment(office::xl::Right);
        merged->SetVerticalAlignment(office::xl::Center);
        sheet->SetRowHeight(2, 30);
        // The 8-point row is below the 4 mm minimum that the standard table enforces; the line
        // table keeps its true size.
        sheet->SetRowHeight(3, 8);
        sheet->SetRowHeight(4, 20);
        sheet->SetColumnWidth(2, 60);
        sheet->SetColumnWidth(3, 90);
        sheet->SetColumnWidth(4, 45);
        // Unless usedRange is set, the conversions read the current selection, so B2:D4 is
        // selected last.
        sheet->Range(u"B2:D4"_s)->Select();
        return sheet;
    }
    draw::Shape standard(const office::WorksheetPtr& sheet, bool usedRange = false) {
        // The group stays alive for the whole conversion call and ends when the helper returns.
        CDRCommandGroup group(u"加载表格"_s);
        // progress is the fixture's QLabel; each test checks that it is hidden again once the
        // conversion has finished.
        return ExcelRangeToStandardTable(excel, sheet, CDRApp, usedRange, false, nullptr, &progress);
    }
    // artistic picks artistic texts over paragraph texts; keepLines and keepRects decide whether
    // the line group and the rectangle group are kept.
    bool lines(const office::WorksheetPtr& sheet, bool artistic, bool keepLines, bool keepRects) {
        CDRCommandGroup group(u"加载表格"_s);
        return ExcelRangeToLineTable(excel, sheet, CDRApp, artistic, keepLines, keepRects, false, nullptr, &progress);
    }
    // Column first, then row, both counted from 1, as Table::Cell takes them.
    static QString storyOf(const draw::Table& t, int column, int row) {
        return t.Cell(column, row).TextShape().Text().Story().Text();
    }

    InstalledOfficeBackend backend;
    office::OfficeSuite* suite = nullptr;
    office::ExcelAppPtr excel;
    QLabel progress;
};

TEST_P(SheetTables, StandardTableKeepsSizesMergesLooksAndTexts) {
    const office::WorksheetPtr sheet = priceSheet();
    // Column A and row 1 lie before B2, so their sizes, converted, give the table's offset from
    // the sheet origin.
    const double left = sheet->ColumnWidth(1), top = sheet->RowHeight(1);
    const draw::Shape shape = standard(sheet);
    ASSERT_FALSE(shape.IsNull());
    const draw::Table table = shape.Custom();
    ASSERT_EQ(table.RowCount(), 3) << "the extra row is gone";
    ASSERT_EQ(table.ColumnCount(), 3);
    EXPECT_NEAR(shape.LeftX(), left / Pt, Near);
    EXPECT_NEAR(shape.TopY(), top / Pt, Near);
    EXPECT_NEAR(table.Rows().Item(1).Height(), 30 / Pt, Near);
    // 8 / 2.54 ≈ 3.15 mm, which is under 4, so the row is held at exactly 4 mm.
    EXPECT_NEAR(table.Rows().Item(2).Height(), 4, 1e-9) << "8 points is less than 4 mm";
    EXPECT_NEAR(table.Columns().Item(2).Width(), 90 / Pt, Near);

    // The area merged over two rows is met again in row 3 and written once more: once.
    const draw::Cell merged = table.Cell(1, 1);
    // The merged cell starts in row 1 and covers row 2, which is the row of 8 points.
    EXPECT_EQ(merged.RowSpan(), 2);
    const draw::Text text = merged.TextShape().Text();
    EXPECT_EQ(text.Story().Text(), u"合并"_s);
    EXPECT_EQ(text.Story().Font(), u"SimHei"_s);
    EXPECT_NEAR(text.Story().Size(), 12, 0.01);
    // In these tests story alignment 1 is left and 2 is right; frame vertical alignment 1 is
    // centre and 2 is bottom.
    EXPECT_EQ(text.Story().Alignment(), 2) << "right";
    EXPECT_EQ(text.Frame().VerticalAlignment(), 1) << "centre";
    EXPECT_EQ(CdrColorToRgb(merged.Fill().UniformColor()), 0x00FFFF);
    EXPECT_EQ(CdrColorToRgb(text.Story().Fill().UniformColor()), 0x0000FF);
    // The margin read at index 3 is expected to be 0.2.
    EXPECT_DOUBLE_EQ(merged.Margin(3), 0.2);

    EXPECT_EQ(storyOf(table, 2, 1), u"一\r二"_s) << "LF becomes CR";
    EXPECT_TRUE(storyOf(table, 2, 2).isEmpty());
    EXPECT_EQ(CdrColorToRgb(table.Cell(2, 2).Fill().UniformColor()), 0xFFFFFF) << "no interior is white";
    const draw::Text plain = table.Cell(1, 3).TextShape().Text();
    EXPECT_EQ(plain.Story().Text(), u"x"_s);
    EXPECT_EQ(CdrColorToRgb(plain.Story().Fill().UniformColor()), 0) << "no font colour is black";
    EXPECT_EQ(plain.Story().Alignment(), 1) << "general is left";
    EXPECT_EQ(plain.Frame().VerticalAlignment(), 2) << "bottom";
    // The progress label is hidden again when the conversion ends.
    EXPECT_FALSE(progress.isVisible());
    // A plain range raises no message.
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_P(SheetTables, HiddenRowsAndColumnsKeepTheDefaultSizeAndAreNotVisited) {
    const office::WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    sheet->Range(u"A1:C3"_s)->SetValues({{u"a"_s, u"藏"_s, u"c"_s}, {u"藏"_s, u"藏"_s, u"藏"_s}, {u"g"_s, u"藏"_s, u"i"_s}});
    sheet->SetRowHidden(2, true);
    // Each of the "藏" cells lies in row 2 or column 2, so each of them is hidden.
    sheet->SetColumnHidden(2, true);
    sheet->Range(u"A1:C3"_s)->Select();
    const draw::Shape shape = standard(sheet);
    const draw::Table table = shape.Custom();
    ASSERT_EQ(table.RowCount(), 3);
    // Only rows 1 and 3 count toward the visible height, in millimetres.
    const double visible = (sheet->RowHeight(1) + sheet->RowHeight(3)) / Pt;
    // The table was made for four rows over the visible height; the hidden row keeps that.
    EXPECT_NEAR(table.Rows().Item(2).Height(), visible / 4, Near);
    EXPECT_EQ(storyOf(table, 1, 1), u"a"_s);
    EXPECT_EQ(storyOf(table, 3, 3), u"i"_s);
    // No cell may show the hidden text, which proves that hidden cells are never written.
    for (const draw::Cell& cell : table.Cells())
        EXPECT_NE(cell.TextShape().Text().Story().Text(), u"藏"_s) << cell.ColumnIndex() << "," << cell.RowIndex();
}

TEST_P(SheetTables, NoRangeSelectedSaysSoAndDrawsNothing) {
    const office::WorksheetPtr sheet = priceSheet();
    // A ShapesSelected is passed in place of excel, so the conversions see a selection that is not
    // a cell range.
    const auto shapes = std::make_shared<ShapesSelected>(excel);
    {
        CDRCommandGroup group(u"加载表格"_s);
        EXPECT_TRUE(ExcelRangeToStandardTable(shapes, sheet, CDRApp, false, false).IsNull());
        EXPECT_FALSE(ExcelRangeToLineTable(shapes, sheet, CDRApp, false, true, true, false));
    }
    // Each of the two conversions reports the missing range once, which gives two identical
    // messages.
    EXPECT_EQ(ui->messages(), (QStringList{u"没有选中单元格区域！"_s, u"没有选中单元格区域！"_s}));
    EXPECT_EQ(layer.Shapes().Count(), 0);
}

TEST_P(SheetTables, TheUsedRangeWhateverIsSelected) {
    const office::WorksheetPtr sheet = priceSheet();
    // F6 lies outside the data, so only usedRange = true can still find B2:D4.
    sheet->Cells(6, 6)->Select();
    const draw::Table table = standard(sheet, true).Custom();
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.ColumnCount(), 3);
    EXPECT_EQ(storyOf(table, 3, 3), u"z"_s);
}

TEST_P(SheetTables, AMixedFontIsBlackBodyOf8Points) {
    if (!memory())
        GTEST_SKIP() << "a LibreOffice cell always names its font";
    const office::WorksheetPtr sheet = priceSheet();
    // Marks the cell at row 3, column 4 (D3) as having mixed fonts; it is table cell (3, 2).
    office::memory::MixCellFonts(*sheet, 3, 4);
    const draw::Table table = standard(sheet).Custom();
    const draw::TextRange story = table.Cell(3, 2).TextShape().Text().Story();
    // A font that cannot be read from the cell falls back to this name at 8 points.
    EXPECT_EQ(story.Font(), u"黑体"_s);
    EXPECT_DOUBLE_EQ(story.Size(), 8);
}

TEST_P(SheetTables, AListObjectIsMadeANormalRangeOnlyWhenTheUserAgrees) {
    if (!memory())
        GTEST_SKIP() << "LibreOffice has no list objects";
    // Each answer gets a new sheet and list object, so the two rounds do not affect each other.
    for (const auto answer : {platform::vbYes, platform::vbNo}) {
        const office::WorksheetPtr sheet = priceSheet();
        office::memory::AddListObject(*sheet, u"B2:D4"_s);
        // Queues the answer for the single yes/no prompt that the conversion raises.
        ui->answer(answer);
        const draw::Shape shape = standard(sheet);
        ASSERT_EQ(ui->calls.size(), 1u);
        EXPECT_TRUE(ui->calls[0].text.startsWith(u"Worksheet中检测到数据表，是否转换为普通区域？\r\n不转换"_s));
        EXPECT_EQ(ui->calls[0].style, platform::vbYesNo);
        // Yes turns the list object into a normal range, so a list object is left only after No.
        EXPECT_EQ(sheet->Cells(3, 3)->HasListObject(), answer == platform::vbNo);
        EXPECT_FALSE(shape.IsNull()) << "the conversion goes on either way";
        // Clears the recorded prompts so the next round's size check sees only its own call.
        ui->calls.clear();
    }
}

TEST_P(SheetTables, LineTableBelowTheOriginWithATextForEveryCell) {
    const office::WorksheetPtr sheet = priceSheet();
    const double left = sheet->ColumnWidth(1), top = sheet->RowHeight(1);
    // Paragraph texts with both lines and rectangles kept give three groups.
    ASSERT_TRUE(lines(sheet, false, true, true));
    const draw::ShapeRange groups = layer.Shapes().All();
    ASSERT_EQ(groups.Count(), 3);
    draw::ShapeRange texts;
    // The text group is the one that holds paragraph texts; texts ends up as its shapes.
    for (const draw::Shape& g : groups.items())
        if (g.Shapes().All().FindShapes({.Query = u"@type='text:paragraph'"_s}).Count() > 0)
            texts = g.Shapes().All();
    // One per merge area, and the area merged over two rows once more from its second row,
    // in the same place.
    ASSERT_EQ(texts.Count(), 9);
    // An empty cell is drawn with a single-space text.
    EXPECT_EQ(texts.FindShapes({.Query = u"@com.text.story.text = ' '"_s}).Count(), 1) << "C3, empty";
    const draw::ShapeRange twice = texts.FindShapes({.Query = u"@com.text.story.text = '合并'"_s});
    ASSERT_EQ(twice.Count(), 2);
    const draw::Shape merged = twice.Item(1);
    EXPECT_DOUBLE_EQ(twice.Item(2).TopY(), merged.TopY());
    EXPECT_DOUBLE_EQ(twice.Item(2).SizeHeight(), merged.SizeHeight());
    EXPECT_NEAR(merged.LeftX(), left / Pt, Near);
    // The document's y axis grows upward, so a table placed below the origin has negative tops.
    EXPECT_NEAR(merged.TopY(), -top / Pt, Near) << "the line table lies below the origin";
    // 38 = 30 + 8 points, the two rows that the merge covers, with the 8-point row not raised.
    EXPECT_NEAR(merged.SizeHeight(), 38 / Pt, Near);
    EXPECT_EQ(merged.Text().Story().Alignment(), 2);
    EXPECT_EQ(merged.Text().Frame().VerticalAlignment(), 1);
    EXPECT_NEAR(merged.Text().Story().Size(), 12, 0.01);
    EXPECT_FALSE(texts.FindShape({.Query = u"@com.text.story.text = '一\r二'"_s}).IsNull());
    // The row of 8 points keeps its size in a table of curves.
    const draw::Shape x = texts.FindShape({.Query = u"@com.text.story.text = 'x'"_s});
    // Row 4 starts after row 1 (top), row 2 (30) and row 3 (8), which gives −(top + 38) / 2.54.
    EXPECT_NEAR(x.TopY(), -(top + 38) / Pt, Near);
    EXPECT_FALSE(progress.isVisible());
}

TEST_P(SheetTables, LineTableGroupsFollowTheFlagsAndArtisticTexts) {
    const struct {
        bool lines, rects;
        int groups;
    } cases[] = {{false, false, 1}, {true, false, 2}, {false, true, 2}};
    for (const auto& c : cases) {
        // The layer is cleared each round so that the counts cover only that round's drawing.
        layer.Shapes().All().Delete();
        const office::WorksheetPtr sheet = priceSheet();
        ASSERT_TRUE(lines(sheet, true, c.lines, c.rects));
        EXPECT_EQ(layer.Shapes().Count(), c.groups);
        const draw::ShapeRange artistic =
            layer.Shapes().All().FindShapes({.Recursive = true, .Query = u"@type='text:artistic'"_s});
        // Each of the 9 texts is artistic, whichever groups are kept.
        EXPECT_EQ(artistic.Count(), 9);
    }
}

// Every test runs once per backend listed by OfficeBackends(), with OfficeBackendName naming each
// run.
INSTANTIATE_TEST_SUITE_P(Backends, SheetTables, ::testing::ValuesIn(OfficeBackends()), OfficeBackendName);

} // namespace
