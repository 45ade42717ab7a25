// The table window's conversions of standard tables, the grid, spreadsheets, Word tables
// and the clipboard, driven through its buttons with a scripted Ui.
#include "tables/TableDeal.h"

#include "automation/draw/Table.h"
#include "automation/office/OfficeSuite.h"
#include "common/FlexGrid.h"
#include "platform/Twips.h"
#include "support/DrawDocumentFixture.h"
#include "support/OfficeBackends.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Clipboard HTML: a first row with one cell spanning two columns, then a row of two cells, with
// background colours on two cells.
const QString CopiedRange = uR"(<table><tr><td colspan="2" bgcolor="#FFFF00">合并</td></tr>
<tr><td>甲</td><td bgcolor="#00FF00">乙</td></tr></table>)"_s;

class TableTransfers : public DrawDocumentFixture {
protected:
    // The in-memory office backend is installed and Excel and Word are attached before the form
    // exists, so the form finds them.
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        suite = backend.Install(OfficeBackend::Memory);
        excel = suite->AttachExcel();
        word = suite->AttachWord();
        form = new TableDeal;
        form->show();
    }
    void TearDown() override {
        delete form.data();
        backend.Remove();
        DrawDocumentFixture::TearDown();
    }
    // A 2 × 2 standard table with a text, selected.
    draw::Shape selectedTable() {
        const draw::Shape shape = layer.CreateCustomShape(u"Table"_s, 0, 20, 40, 0, 2, 2);
        shape.Custom().Cell(2, 1).TextShape().Text().Story().SetText(u"表"_s);
        shape.CreateSelection();
        return shape;
    }
    // A 3 × 3 grid with texts at (1, 1) and (2, 2), so a test can tell whether a read replaced the
    // grid or left it.
    void fillGrid() {
        form->FlexTable->SetRows(3);
        form->FlexTable->SetCols(3);
        form->FlexTable->SetCellText(1, 1, u"甲"_s);
        form->FlexTable->SetCellText(2, 2, u"乙"_s);
    }
    // Picks the source radio button by index; index 0 is used with Excel and index 3 with the Word
    // processor.
    void chooseSource(int index) { form->OptionExcelWPS[size_t(index)]->setChecked(true); }
    // Checking LineRectTable makes the output loose lines and/or rectangles instead of a native
    // table.
    void lineKind(bool lines, bool rects) {
        form->LineRectTable->setChecked(true);
        form->TableLine->setChecked(lines);
        form->TableRect->setChecked(rects);
    }
    // Name of the most recent undo step, or empty when there is none.
    QString lastStep() const { return doc.UndoList().isEmpty() ? QString() : doc.UndoList().last(); }

    InstalledOfficeBackend backend;
    office::OfficeSuite* suite = nullptr;
    office::ExcelAppPtr excel;
    office::WordAppPtr word;
    QPointer<TableDeal> form;
};

// A 2 × 2 table gives a 3 × 3 grid, one more row and column than the table. The table's Cell takes
// column then row, so the text in Cell(2, 1) lands at grid row 1, column 2. The width is the
// larger of 10000 twips in pixels and twice the tool frame's width.
TEST_F(TableTransfers, ReadingAStandardTableFillsTheGridInTheWideView) {
    selectedTable();
    form->CDRtoFlex->click();
    EXPECT_EQ(form->FlexTable->Rows(), 3);
    EXPECT_EQ(form->FlexTable->Cols(), 3);
    EXPECT_EQ(form->FlexTable->CellText(1, 2), u"表"_s);
    EXPECT_TRUE(form->FlexTable->isVisible());
    EXPECT_EQ(form->width(), std::max(platform::TwipsToPixels(10000), form->FrameTools->width() * 2));
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_TRUE(ui->messages().isEmpty());
}

// With only a rectangle selected the grid keeps its contents but is still shown in the wide view,
// and the Cols box reads 2 for its three columns.
TEST_F(TableTransfers, ReadingWithoutATableShowsTheGridAsItWas) {
    fillGrid();
    layer.CreateRectangle(0, 10, 10, 0).CreateSelection();
    form->CDRtoFlex->click();
    EXPECT_EQ(form->FlexTable->Rows(), 3);
    EXPECT_EQ(form->FlexTable->CellText(2, 2), u"乙"_s);
    EXPECT_TRUE(form->FlexTable->isVisible());
    EXPECT_EQ(form->width(), std::max(platform::TwipsToPixels(10000), form->FrameTools->width() * 2));
    EXPECT_EQ(form->Cols->text(), u"2"_s);
}

// The first click makes a native table (type 21). With lines only, two shapes come out, the lines
// and the texts. Either way a single Undo removes everything, so each drawing is one step.
TEST_F(TableTransfers, DrawingTheGridIsOneUndoStepOfEitherKind) {
    fillGrid();
    form->FlexcellToCDR->click();
    ASSERT_EQ(layer.Shapes().Count(), 1);
    EXPECT_EQ(layer.Shapes().All().Item(1).Type(), 21);
    EXPECT_EQ(lastStep(), u"ShapeToTable"_s);
    doc.Undo();
    EXPECT_EQ(layer.Shapes().Count(), 0);

    lineKind(true, false);
    form->FlexcellToCDR->click();
    EXPECT_EQ(layer.Shapes().Count(), 2) << "the lines and the texts";
    doc.Undo();
    EXPECT_EQ(layer.Shapes().Count(), 0);
}

// With only one row there are no data rows; the failure message is shown, the step is closed and
// nothing is left on the layer.
TEST_F(TableTransfers, AFailingDrawingIsToldAndClosesItsStep) {
    form->FlexTable->SetRows(1); // no data rows: the host makes no table
    form->FlexcellToCDR->click();
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].startsWith(u"创建CDR表格 执行失败："_s)) << ui->messages()[0].toStdString();
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_EQ(layer.Shapes().Count(), 0);
}

// Three stages: with nothing selected, a message; with no office suite, another message; then a
// hidden Excel gets the workbook and is made visible. The table text again lands in row 1, column
// 2.
TEST_F(TableTransfers, SavingAsAWorkbookNeedsATableAndAnOffice) {
    form->CDRtoExcel->click();
    EXPECT_EQ(ui->messages(), QStringList{u"此按钮只能将标准表格另存为Excel"_s});
    ui->calls.clear();

    selectedTable();
    std::unique_ptr<office::OfficeSuite> kept = office::SetSuite(std::make_unique<AbsentOfficeSuite>());
    form->CDRtoExcel->click();
    EXPECT_EQ(ui->messages(), QStringList{u"没有安装Excel！"_s});
    office::SetSuite(std::move(kept));
    ui->calls.clear();

    excel->SetVisible(false);
    form->CDRtoExcel->click();
    ASSERT_EQ(excel->Workbooks().size(), 1u);
    const office::WorkbookPtr book = excel->Workbooks()[0];
    EXPECT_EQ(ui->messages(), QStringList{u"Excel文件名：\r\n"_s + book->Name()});
    EXPECT_EQ(book->Worksheets(1)->Cells(1, 2)->Text(), u"表"_s);
    EXPECT_TRUE(excel->Visible());
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
}

// A selected cell outside the used range converts nothing and gives no notice. A selected 2 × 2
// range gives a two-column table, a notice and one undo step. With every column hidden the
// conversion fails with a message and no notice.
TEST_F(TableTransfers, ASpreadsheetRangeBecomesATableWithTheNoticeAfterSuccessOnly) {
    const office::WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    sheet->Range(u"B2:C3"_s)->SetValues({{u"a"_s, u"b"_s}, {u"c"_s, u"d"_s}});
    sheet->Cells(9, 9)->Select(); // outside the used range: nothing to convert
    chooseSource(0);
    form->LoadFromExcel->click();
    EXPECT_EQ(layer.Shapes().Count(), 0);
    EXPECT_TRUE(takeNotices().isEmpty());

    sheet->Range(u"B2:C3"_s)->Select();
    form->LoadFromExcel->click();
    ASSERT_EQ(layer.Shapes().Count(), 1);
    EXPECT_EQ(layer.Shapes().All().Item(1).Custom().ColumnCount(), 2);
    EXPECT_EQ(takeNotices(), QStringList{u"表格转CDR完成"_s});
    EXPECT_EQ(lastStep(), u"加载表格"_s);
    doc.Undo();
    EXPECT_EQ(layer.Shapes().Count(), 0);

    // A range the host cannot draw (every column hidden) is told as the failure it is.
    sheet->SetColumnHidden(2, true);
    sheet->SetColumnHidden(3, true);
    form->LoadFromExcel->click();
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].startsWith(u"转为CDR文档表格 执行失败："_s));
    EXPECT_TRUE(takeNotices().isEmpty());
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
}

// Neither a missing workbook nor a missing suite shows a message or a notice.
TEST_F(TableTransfers, WithoutAnOfficeOrASheetNothingHappens) {
    chooseSource(1);
    form->LoadFromExcel->click(); // no workbook open
    std::unique_ptr<office::OfficeSuite> kept = office::SetSuite(std::make_unique<AbsentOfficeSuite>());
    form->LoadFromExcel->click();
    office::SetSuite(std::move(kept));
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_TRUE(takeNotices().isEmpty());
    EXPECT_EQ(layer.Shapes().Count(), 0);
}

// Index 3 reaches the same Word application as the Word option. Selecting only one cell's text is
// not a table selection, so it gets a message and no notice.
TEST_F(TableTransfers, TheWpsWriterOptionReachesTheSameWordProcessor) {
    const office::WordTablePtr table = word->AddDocument()->AddTable(2, 2);
    table->SetCellText(1, 1, u"文"_s);
    table->Select();
    chooseSource(3);
    form->LoadFromExcel->click();
    ASSERT_EQ(layer.Shapes().Count(), 1);
    EXPECT_EQ(layer.Shapes().All().Item(1).Custom().Cell(1, 1).TextShape().Text().Story().Text(), u"文"_s);
    EXPECT_EQ(takeNotices(), QStringList{u"表格转CDR完成"_s});
    EXPECT_EQ(lastStep(), u"Word表格转CDR"_s);

    table->SelectCellText(1, 1);
    form->LoadFromExcel->click();
    EXPECT_EQ(ui->messages(), QStringList{u"未选中Word表格！"_s});
    EXPECT_TRUE(takeNotices().isEmpty());
}

// The first paste keeps the merged first row as a cell spanning two columns. The loose paste is
// fully ungrouped: one rectangle per coloured cell, one text per cell, and all the resulting
// shapes are selected.
TEST_F(TableTransfers, PastingTheClipboardsTableAsATableOrAsLooseShapes) {
    auto* data = new QMimeData;
    data->setHtml(CopiedRange);
    QGuiApplication::clipboard()->setMimeData(data);
    form->PasteTable->click();
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(layer.Shapes().Count(), 1);
    const draw::Shape table = layer.Shapes().All().Item(1);
    EXPECT_EQ(table.Type(), 21);
    EXPECT_EQ(table.Custom().Cell(1, 1).ColumnSpan(), 2);
    EXPECT_EQ(lastStep(), u"PasteTable"_s);
    doc.Undo();
    EXPECT_EQ(layer.Shapes().Count(), 0);

    lineKind(true, true);
    form->PasteTable->click();
    const draw::ShapeRange loose = layer.Shapes().All();
    EXPECT_EQ(loose.FindShapes({.Query = u"@type='group'"_s}).Count(), 0) << "ungrouped completely";
    EXPECT_EQ(loose.FindShapes({.Query = u"@type='rectangle'"_s}).Count(), 2);
    EXPECT_EQ(loose.FindShapes({.Query = u"@type='text:artistic'"_s}).Count(), 3);
    EXPECT_EQ(loose.FindShapes({.Query = u"@type='curve'"_s}).Count(), 2 * 3 + 2);
    EXPECT_EQ(doc.SelectionRange().Count(), loose.Count());
}

// A plain-text clipboard gets a message only: the existing rectangle stays, the window comes back
// and no undo group is left open.
TEST_F(TableTransfers, APlainTextClipboardPastesNothingAndSaysSo) {
    layer.CreateRectangle(0, 10, 10, 0).CreateSelection();
    QGuiApplication::clipboard()->setText(u"只是文字"_s);
    form->PasteTable->click();
    EXPECT_EQ(ui->messages(), QStringList{u"剪贴板中没有表格，没有粘贴任何内容"_s});
    EXPECT_EQ(layer.Shapes().Count(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
}

} // namespace
