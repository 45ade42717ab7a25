// The table window's conversions of loose texts and of the grid, driven on the window.
#include "tables/TableDeal.h"

#include "automation/draw/Application.h"
#include "automation/draw/Table.h"
#include "automation/office/Spreadsheet.h"
#include "automation/office/ZipReader.h"
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "platform/ShellOpen.h"
#include "platform/Twips.h"
#include "support/DrawDocumentFixture.h"
#include "support/OfficeBackends.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each test has a shown table window, a shell-open hook that records URLs, and a fixed clock, so
// export file names and opened folders can be checked.
class TableConversions : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        // URLs go into opened and are not handed to the shell. Returning true reports success.
        platform::SetShellOpenHook([this](const QUrl& url) {
            opened << url;
            return true;
        });
        // A fixed time makes the workbook name the same in every run.
        SetClock([] { return QDateTime(QDate(2026, 12, 13), QTime(6, 30, 0)); });
        form = new TableDeal;
        form->show();
    }
    void TearDown() override {
        delete form.data();
        // The hooks are reset so later tests see the default behaviour.
        platform::SetShellOpenHook({});
        SetClock({});
        DrawDocumentFixture::TearDown();
    }
    // Four 10 mm squares in two rows and two columns, 2 mm apart, selected.
    void selectFourSquares() {
        // The squares cover x 0 to 22 and y 0 to 22, with a 2 mm gap between them in each
        // direction.
        rect(u"tl"_s, 0, 12, 10, 22);
        rect(u"tr"_s, 12, 12, 22, 22);
        rect(u"bl"_s, 0, 0, 10, 10);
        rect(u"br"_s, 12, 0, 22, 10);
        layer.Shapes().All().CreateSelection();
    }
    // Two texts under one rectangle (one merged cell) and two loose ones, selected.
    void selectMergedLayout() {
        // The texts use the layout of the four squares. The rectangle at -1 to 23 by 11 to 23
        // covers both top texts, so they read as one merged cell.
        layer.CreateParagraphText(12, 22, 22, 12, u"乙"_s);
        layer.CreateParagraphText(0, 22, 10, 12, u"甲"_s);
        layer.CreateParagraphText(0, 10, 10, 0, u"丙"_s);
        layer.CreateParagraphText(12, 10, 22, 0, u"丁"_s);
        rect(u"merge"_s, -1, 11, 23, 23);
        layer.Shapes().All().CreateSelection();
    }
    // Chooses the line-or-rectangle table kind, with the two boxes saying what is kept.
    void lineTableKind(bool lines, bool rects) {
        form->LineRectTable->setChecked(true);
        form->TableLine->setChecked(lines);
        form->TableRect->setChecked(rects);
    }
    QString tableFolder() const { return pathOf(u"Table"_s); }

    QPointer<TableDeal> form;
    QList<QUrl> opened;
};

TEST_F(TableConversions, LooseTextsToAStandardTableBehindThem) {
    selectFourSquares();
    form->StandardTable->setChecked(true);
    form->CDRShapeToCDRTable->click();
    EXPECT_EQ(takeNotices(), QStringList{u"离散文本转CDR表格完成"_s});
    const draw::ShapeRange page = layer.Shapes().All();
    // The page holds the four squares plus one new table.
    ASSERT_EQ(page.Count(), 5);
    // Item 5 is the last in the list, the shape at the back.
    const draw::Shape table = page.Item(5);
    EXPECT_EQ(table.Type(), 21) << "the table lies at the back";
    EXPECT_EQ(table.Custom().RowCount(), 2);
    EXPECT_EQ(table.Custom().ColumnCount(), 2);
    // The table reaches 1 mm past the squares' 0 to 22 bounds on the left and the top.
    EXPECT_NEAR(table.LeftX(), -1, 1e-6);
    EXPECT_NEAR(table.TopY(), 23, 1e-6);
    const draw::ShapeRange selection = doc.SelectionRange();
    ASSERT_EQ(selection.Count(), 1);
    EXPECT_TRUE(selection.Item(1) == table);
    EXPECT_FALSE(form->ProgressBar->isVisible());
    // One undo step takes the whole command back.
    EXPECT_EQ(doc.UndoList().last(), u"ShapeToTable"_s);
    // One Undo removes the table and leaves the four squares.
    doc.Undo();
    EXPECT_EQ(layer.Shapes().Count(), 4);
    EXPECT_EQ(layer.Shapes().All().FindShapes({.Query = u"@type='plugin:Table'"_s}).Count(), 0);
}

TEST_F(TableConversions, LineTableWithNothingKeptStillSaysDone) {
    selectFourSquares();
    lineTableKind(false, false);
    form->CDRShapeToCDRTable->click();
    // The done notice appears even though neither lines nor rectangles were kept and no shape was
    // added.
    EXPECT_EQ(takeNotices(), QStringList{u"离散文本转CDR表格完成"_s});
    EXPECT_EQ(layer.Shapes().Count(), 4);
}

TEST_F(TableConversions, LineTableKeepsTheChosenGroupsAtTheBack) {
    selectFourSquares();
    lineTableKind(true, true);
    form->CDRShapeToCDRTable->click();
    EXPECT_EQ(takeNotices(), QStringList{u"离散文本转CDR表格完成"_s});
    const draw::ShapeRange page = layer.Shapes().All();
    ASSERT_EQ(page.Count(), 6);
    // Items 5 and 6, the two rearmost shapes, are groups, and both are left selected.
    EXPECT_EQ(page.Item(5).Type(), 7) << "two groups behind the squares";
    EXPECT_EQ(page.Item(6).Type(), 7);
    EXPECT_EQ(doc.SelectionRange().Count(), 2);
}

TEST_F(TableConversions, TheHostRefusingTheTableIsReported) {
    // A 10 mm square read with left and right tolerances of -5 mm leaves no width.
    rect(u"a"_s, 0, 0, 10, 10);
    layer.Shapes().All().CreateSelection();
    // The square's 10 mm width minus 5 mm on each side leaves 0 mm, so no table is made.
    form->MatrixRC[0]->setText(u"-5"_s);
    form->MatrixRC[1]->setText(u"-5"_s);
    form->StandardTable->setChecked(true);
    form->CDRShapeToCDRTable->click();
    EXPECT_EQ(takeNotices(), QStringList{u"转为表格失败！"_s});
    EXPECT_EQ(layer.Shapes().Count(), 1);
}

TEST_F(TableConversions, NothingToReadGivesNoNotice) {
    line(u"flat"_s, 0, 5, 30, 5);
    layer.Shapes().All().CreateSelection();
    // The grid's row count and the window width are kept so the test can show that neither button
    // changed them.
    const int gridRows = form->FlexTable->Rows(), width = form->width();
    form->CDRShapeToCDRTable->click();
    form->CommandTxtToTable->click();
    EXPECT_TRUE(takeNotices().isEmpty());
    EXPECT_EQ(layer.Shapes().Count(), 1);
    EXPECT_EQ(form->FlexTable->Rows(), gridRows) << "the grid is as it was";
    EXPECT_EQ(form->width(), width);
    EXPECT_TRUE(ui->calls.empty());
}

TEST_F(TableConversions, ReadingTextsFillsTheGridAndWidensTheWindow) {
    selectMergedLayout();
    form->CommandTxtToTable->click();
    const FlexGrid* grid = form->FlexTable;
    ASSERT_EQ(grid->Rows(), 3);
    ASSERT_EQ(grid->Cols(), 3);
    EXPECT_EQ(grid->columnSpan(1, 1), 2);
    // The merged top cell spans 2 columns and joins the two texts with CR LF in left-to-right
    // order.
    EXPECT_EQ(grid->CellText(1, 1), u"甲\r\n乙"_s);
    EXPECT_EQ(grid->CellText(2, 1), u"丙"_s);
    EXPECT_EQ(grid->CellText(2, 2), u"丁"_s);
    EXPECT_EQ(form->Rows->text(), u"2"_s);
    EXPECT_EQ(form->Cols->text(), u"2"_s);
    // Integer division gives 10000 / 15 = 666, so the window is at least 666 wide, or twice the
    // tool frame if that is wider.
    EXPECT_EQ(form->width(), std::max(10000 / 15, form->FrameTools->width() * 2));
    // 40 / 15 is 2 in integer division.
    EXPECT_EQ(form->FrameCreateTable->width(), form->width() - 40 / 15);
    EXPECT_FALSE(form->FrameTablePreset->isVisible());
    EXPECT_TRUE(grid->isVisible());
    EXPECT_GT(grid->width(), 200) << "the grid takes the room the window gained";
    EXPECT_EQ(layer.Shapes().Count(), 5) << "the shapes stay in the document";
    EXPECT_TRUE(takeNotices().isEmpty());
}

TEST_F(TableConversions, WithoutAHostOnlyItsMessage) {
    selectFourSquares();
    // This version name is one the test host reports as not running. ui->autoOk answers both host
    // messages.
    CDRVersionName = u"CorelDRAW X4"_s; // not running
    ui->autoOk = true;
    const int gridRows = form->FlexTable->Rows();
    form->CDRShapeToCDRTable->click();
    form->CommandTxtToTable->click();
    EXPECT_EQ(ui->messages().size(), 2);
    for (const QString& m : ui->messages())
        EXPECT_TRUE(m.startsWith(u"没有检测到"_s)) << m.toStdString();
    EXPECT_TRUE(takeNotices().isEmpty());
    EXPECT_EQ(layer.Shapes().Count(), 4);
    EXPECT_EQ(form->FlexTable->Rows(), gridRows);
}

// ---- The grid saved as a workbook ----

TEST_F(TableConversions, TwoExportsInOneSecondGiveTwoFiles) {
    // A 3 × 3 grid with a text in cell (1, 1).
    form->FlexTable->SetRows(3);
    form->FlexTable->SetCols(3);
    form->FlexTable->SetCellText(1, 1, u"甲"_s);
    form->CommandSaveAsExcel->click();
    form->FlexTable->SetCellText(1, 1, u"乙"_s);
    // Both exports fall in the same clock second, so the second file gets a "-2" suffix.
    form->CommandSaveAsExcel->click();
    const QStringList files = QDir(tableFolder()).entryList(QDir::Files, QDir::Name);
    // The file names are sorted by name, and "-" sorts before ".", so the suffixed file comes
    // first.
    EXPECT_EQ(files, (QStringList{u"20261213063000-2.xlsx"_s, u"20261213063000.xlsx"_s}));
    ASSERT_EQ(opened.size(), 2);
    // Each export opens the folder.
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(tableFolder()));
    EXPECT_TRUE(ui->calls.empty());
    // The first file was not replaced by the second export.
    const auto first = office::ReadZipEntry(tableFolder() + u"/20261213063000.xlsx"_s, u"xl/worksheets/sheet1.xml"_s);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(QString::fromUtf8(*first).contains(u"甲"_s));
}

TEST_F(TableConversions, AFolderThatCannotBeMadeIsReportedAndNothingOpens) {
    // A plain file stands where the export folder must be created, so the folder cannot be made.
    QFile blocker(tableFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    form->CommandSaveAsExcel->click();
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].startsWith(u"另存Excel失败："_s));
    // The error message names the file that could not be written.
    EXPECT_TRUE(ui->messages()[0].contains(u"20261213063000.xlsx"_s));
    EXPECT_TRUE(opened.isEmpty());
}

#ifdef QV_HAVE_LIBREOFFICE
TEST_F(TableConversions, TheWorkbookOpensInTheOfficeWithTextsAndMerges) {
    selectMergedLayout();
    form->CommandTxtToTable->click();
    // The CR LF in the grid reaches the sheet as a single line feed.
    form->FlexTable->SetCellText(2, 2, u"丁\r\n第二行"_s);
    form->CommandSaveAsExcel->click();
    const QString book = tableFolder() + u"/20261213063000.xlsx"_s;
    ASSERT_TRUE(QFile::exists(book));

    office::OfficeSuite& office = TestLibreOffice();
    const office::WorkbookPtr workbook = office.AttachExcel()->OpenWorkbook(book);
    ASSERT_NE(workbook, nullptr);
    const office::WorksheetPtr sheet = workbook->ActiveSheet();
    EXPECT_EQ(sheet->Cells(1, 1)->Text(), u"甲\n乙"_s);
    EXPECT_EQ(sheet->Cells(2, 1)->Text(), u"丙"_s);
    EXPECT_EQ(sheet->Cells(2, 2)->Text(), u"丁\n第二行"_s);
    // What the office read it as: its own copy keeps the merged range.
    const QString copy = dir->path() + u"/copy.xlsx"_s;
    // The office's own copy is saved and read back, to show the merge as the office read it.
    workbook->SaveAs(copy);
    workbook->Close();
    CloseAllDocuments(office);
    const auto xml = office::ReadZipEntry(copy, u"xl/worksheets/sheet1.xml"_s);
    ASSERT_TRUE(xml.has_value());
    // A1:B1 is the merged top cell, spanning 2 columns in the grid.
    EXPECT_TRUE(xml->contains("<mergeCell ref=\"A1:B1\"")) << xml->toStdString();
}
#endif

} // namespace
