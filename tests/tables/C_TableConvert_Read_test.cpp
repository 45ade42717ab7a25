// Standard tables read back into the editable grid and into a new workbook.
#include "tables/C_TableConvert.h"

#include "automation/draw/Table.h"
#include "automation/office/OfficeError.h"
#include "common/B_ColorFunctions.h"
#include "common/FlexGrid.h"
#include "support/DrawDocumentFixture.h"
#include "support/OfficeBackends.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Sizes whose grid units lie exactly half-way: 10.5 → 10, 25.5 → 26, 26.5 → 26.
constexpr double Half10 = 4.133858267716535;
constexpr double Half25 = 10.039370078740157;
constexpr double Half26 = 10.433070866141732;

// The workbook's sheet refuses to be written from the k-th cell on: a failure half-way.
class FailingSheet final : public office::Worksheet {
public:
    FailingSheet(office::WorksheetPtr sheet, int cells) : m_sheet(std::move(sheet)), m_left(cells) {}
    QString Name() const override { return m_sheet->Name(); }
    void SetName(const QString& name) override { m_sheet->SetName(name); }
    int Index() const override { return m_sheet->Index(); }
    void Activate() override { m_sheet->Activate(); }
    office::RangePtr Cells(int row, int column) const override {
        if (--m_left < 0)
            throw office::OfficeError(u"磁盘已满"_s);
        return m_sheet->Cells(row, column);
    }
    office::RangePtr Range(const QString& reference) const override { return m_sheet->Range(reference); }
    office::RangePtr Range(int row, int column, int lastRow, int lastColumn) const override {
        return m_sheet->Range(row, column, lastRow, lastColumn);
    }
    office::RangePtr UsedRange() const override { return m_sheet->UsedRange(); }
    office::WorkbookPtr Parent() const override { return m_sheet->Parent(); }
    double RowHeight(int row) const override { return m_sheet->RowHeight(row); }
    double ColumnWidth(int column) const override { return m_sheet->ColumnWidth(column); }
    void SetRowHeight(int row, double points) override { m_sheet->SetRowHeight(row, points); }
    void SetColumnWidth(int column, double points) override { m_sheet->SetColumnWidth(column, points); }
    void SetRowHidden(int row, bool hidden) override { m_sheet->SetRowHidden(row, hidden); }
    void SetColumnHidden(int column, bool hidden) override { m_sheet->SetColumnHidden(column, hidden); }
    void DeleteShapes() override { m_sheet->DeleteShapes(); }
    office::SheetPageSetup PageSetup() const override { return m_sheet->PageSetup(); }
    void SetPageSetup(const office::SheetPageSetup& setup) override { m_sheet->SetPageSetup(setup); }
    QString PrintArea() const override { return m_sheet->PrintArea(); }
    void SetPrintArea(const QString& address) override { m_sheet->SetPrintArea(address); }
    int PagesCount() const override { return m_sheet->PagesCount(); }
    std::vector<office::SheetPicturePtr> Pictures() const override { return m_sheet->Pictures(); }
    office::SheetPicturePtr AddPicture(const QString& file, int row, int column, double width,
                                       double height) override {
        return m_sheet->AddPicture(file, row, column, width, height);
    }

private:
    office::WorksheetPtr m_sheet;
    mutable int m_left;
};

class FailingBook final : public office::Workbook {
public:
    FailingBook(office::WorkbookPtr book, int cells) : m_book(std::move(book)), m_cells(cells) {}
    QString Name() const override { return m_book->Name(); }
    QString Path() const override { return m_book->Path(); }
    QString Caption() const override { return m_book->Caption(); }
    void SetCaption(const QString& caption) override { m_book->SetCaption(caption); }
    std::vector<office::WorksheetPtr> Worksheets() const override { return m_book->Worksheets(); }
    office::WorksheetPtr Worksheets(int index) const override {
        return std::make_shared<FailingSheet>(m_book->Worksheets(index), m_cells);
    }
    office::WorksheetPtr Worksheets(const QString& name) const override { return m_book->Worksheets(name); }
    office::WorksheetPtr ActiveSheet() const override { return m_book->ActiveSheet(); }
    void SaveAs(const QString& path) override { m_book->SaveAs(path); }
    void Close() override { m_book->Close(); }
    void ExportPdf(const QString& pdf) override { m_book->ExportPdf(pdf); }

private:
    office::WorkbookPtr m_book;
    int m_cells;
};

class FailingApp final : public office::ExcelApp {
public:
    FailingApp(office::ExcelAppPtr app, int cells) : m_app(std::move(app)), m_cells(cells) {}
    bool Visible() const override { return m_app->Visible(); }
    void SetVisible(bool visible) override { m_app->SetVisible(visible); }
    std::vector<office::WorkbookPtr> Workbooks() const override { return m_app->Workbooks(); }
    office::WorkbookPtr OpenWorkbook(const QString& path) override { return m_app->OpenWorkbook(path); }
    office::WorkbookPtr OpenWorkbookReadOnly(const QString& path) override { return m_app->OpenWorkbookReadOnly(path); }
    office::WorkbookPtr AddWorkbook() override { return std::make_shared<FailingBook>(m_app->AddWorkbook(), m_cells); }
    office::WorkbookPtr OpenDocumentTables(const office::WordDocument& source) override {
        return m_app->OpenDocumentTables(source);
    }
    office::WorkbookPtr ActiveWorkbook() const override { return m_app->ActiveWorkbook(); }
    office::RangePtr Selection() const override { return m_app->Selection(); }
    bool ScreenUpdating() const override { return m_app->ScreenUpdating(); }
    void SetScreenUpdating(bool on) override { m_app->SetScreenUpdating(on); }

private:
    office::ExcelAppPtr m_app;
    int m_cells;
};

class TableReaders : public DrawDocumentFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        doc.SetUnit(3);
        spacing = GetParam() ? 2 : 0;
        // 3 × 3: a 2 × 2 merge at the top left, one over the first two cells of the last row.
        const draw::Shape shape = layer.CreateCustomShape(u"Table"_s, 10, 50, 40, 20, 3, 3);
        table = shape.Custom();
        table.Rows().Item(1).SetHeight(Half10);
        table.Rows().Item(2).SetHeight(Half25);
        table.Rows().Item(3).SetHeight(Half26);
        table.Columns().Item(1).SetWidth(Half26);
        table.Columns().Item(2).SetWidth(Half10);
        table.Columns().Item(3).SetWidth(20);
        if (spacing > 0) {
            table.SetSeparatedBorders(true);
            table.SetCellSpacingX(spacing);
            table.SetCellSpacingY(spacing);
        }
        table.CellRange(1, 1, 2, 2).Merge();
        table.CellRange(1, 3, 2, 3).Merge();
        write(table.Cell(1, 1), u"左上"_s, u"SimHei"_s, 0, 0, 255, 255, 255, 0);
        write(table.Cell(3, 3), u"右下"_s, u"Arial"_s, 255, 0, 0, 0, 0, 255);
        write(table.Cell(1, 3), u"底行"_s, u"KaiTi"_s, 0, 255, 0, 0, 0, 0);
        table.Cell(3, 1).Fill().ApplyUniformFill(rgb(0, 0, 255));
    }
    static draw::Color rgb(int r, int g, int b) {
        draw::Color c;
        c.RGBAssign(r, g, b);
        return c;
    }
    static void write(draw::Cell cell, const QString& text, const QString& font, int br, int bg, int bb, int fr,
                      int fg, int fb) {
        cell.Fill().ApplyUniformFill(rgb(br, bg, bb));
        const draw::Shape shape = cell.TextShape();
        shape.Text().Story().SetText(text);
        shape.Text().Story().SetFont(font);
        shape.ApplyUniformFill(rgb(fr, fg, fb));
    }

    double spacing = 0;
    draw::Table table;
};

TEST_P(TableReaders, IntoTheGrid) {
    FlexGrid grid;
    grid.SetRows(8);
    grid.SetCols(8);
    grid.setSpan(5, 5, 2, 2);
    grid.SetCellText(6, 1, u"旧"_s);
    StandardTableToGrid(table.Shape(), &grid);
    ASSERT_EQ(grid.Rows(), 4);
    ASSERT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.RowHeight(1), 10);
    EXPECT_EQ(grid.RowHeight(2), 26);
    EXPECT_EQ(grid.RowHeight(3), 26);
    EXPECT_EQ(grid.ColWidth(1), 26);
    EXPECT_EQ(grid.ColWidth(2), 10);
    EXPECT_EQ(grid.ColWidth(3), 51);
    const QVector<FlexGrid::Block> spans = grid.MergedRanges();
    ASSERT_EQ(spans.size(), 2);
    EXPECT_EQ(spans[0].row1, 1);
    EXPECT_EQ(spans[0].col1, 1);
    EXPECT_EQ(spans[0].row2, 2);
    EXPECT_EQ(spans[0].col2, 2);
    EXPECT_EQ(spans[1].row1, 3) << "the last row's merge finds its end at the bottom boundary";
    EXPECT_EQ(spans[1].row2, 3);
    EXPECT_EQ(spans[1].col2, 2);
    EXPECT_EQ(grid.CellText(1, 1), u"左上"_s);
    EXPECT_EQ(grid.CellFontName(1, 1), u"SimHei"_s);
    EXPECT_EQ(grid.CellBackColor(1, 1), QColor(0, 0, 255));
    EXPECT_EQ(grid.CellForeColor(1, 1), QColor(255, 255, 0));
    EXPECT_EQ(grid.CellText(3, 3), u"右下"_s);
    EXPECT_EQ(grid.CellBackColor(3, 3), QColor(255, 0, 0));
    EXPECT_EQ(grid.CellForeColor(3, 3), QColor(0, 0, 255));
    EXPECT_EQ(grid.CellFontName(3, 1), u"KaiTi"_s);
    EXPECT_EQ(grid.CellBackColor(1, 3), QColor(0, 0, 255));
}

TEST_P(TableReaders, IntoAWorkbookWithoutSizes) {
    for (const OfficeBackend backend : OfficeBackends()) {
        InstalledOfficeBackend installed;
        office::OfficeSuite* suite = installed.Install(backend);
        const office::ExcelAppPtr excel = suite->AttachExcel();
        const QString name = StandardTableToExcel(table.Shape(), excel);
        ASSERT_FALSE(name.isEmpty());
        EXPECT_TRUE(excel->ScreenUpdating());
        const office::WorkbookPtr book = excel->Workbooks(name);
        const office::WorksheetPtr sheet = book->Worksheets(1);
        EXPECT_EQ(sheet->Cells(1, 2)->MergeArea()->Address(), u"$A$1:$B$2"_s);
        EXPECT_EQ(sheet->Cells(3, 2)->MergeArea()->Address(), u"$A$3:$B$3"_s);
        EXPECT_EQ(sheet->Cells(3, 3)->MergeArea()->Address(), u"$C$3"_s);
        const office::CellFormat corner = sheet->Cells(1, 1)->Format();
        EXPECT_EQ(corner.text, u"左上"_s);
        EXPECT_EQ(corner.fontName, u"SimHei"_s);
        EXPECT_EQ(corner.interiorColor, 0xFF0000) << "blue, red in the low byte";
        EXPECT_EQ(corner.fontColor, 0x00FFFF);
        EXPECT_EQ(sheet->Cells(3, 3)->Format().fontColor, 0xFF0000);
        EXPECT_EQ(sheet->Cells(1, 3)->InteriorColor(), 0xFF0000);
        EXPECT_TRUE(sheet->Cells(2, 3)->Text().isEmpty());
        // The sheet's own sizes: the table's are not carried.
        EXPECT_NEAR(sheet->RowHeight(1), sheet->RowHeight(5), 1e-9);
        EXPECT_NEAR(sheet->ColumnWidth(3), sheet->ColumnWidth(5), 1e-9);
        installed.Remove();
    }
}

TEST_P(TableReaders, AFailureHalfWayAnswersNothingWithTheScreenOnAgain) {
    InstalledOfficeBackend installed;
    office::OfficeSuite* suite = installed.Install(OfficeBackend::Memory);
    const office::ExcelAppPtr excel = suite->AttachExcel();
    std::exception_ptr failure;
    EXPECT_EQ(StandardTableToExcel(table.Shape(), std::make_shared<FailingApp>(excel, 3), &failure), QString());
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), office::OfficeError);
    EXPECT_TRUE(excel->ScreenUpdating());
    ASSERT_EQ(excel->Workbooks().size(), 1u) << "the new workbook stays open with what was written";
    EXPECT_EQ(excel->Workbooks()[0]->Worksheets(1)->Cells(1, 1)->Text(), u"左上"_s);
    installed.Remove();
}

INSTANTIATE_TEST_SUITE_P(Spacing, TableReaders, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Separated2mm" : "Joined"; });

} // namespace
