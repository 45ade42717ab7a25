// The table engine's spreadsheet helpers against both office backends.
#include "tables/C_Table.h"

#include "automation/office/Spreadsheet.h"
#include "support/OfficeBackends.h"
#include "support/ScriptedUi.h"
#include "tables/ShapesSelectedApp.h"

#include <gtest/gtest.h>

using namespace qv;
using qv::test::ShapesSelected;

namespace {

class TableSheets : public test::OfficeContract {
protected:
    void SetUp() override {
        test::OfficeContract::SetUp();
        ui = new test::ScriptedUi;
        ui->autoOk = true;
        previousUi = platform::SetUi(std::unique_ptr<platform::Ui>(ui));
    }
    void TearDown() override {
        platform::SetUi(std::move(previousUi));
        test::OfficeContract::TearDown();
    }
    // A list of the numbers 1 .. count in column A from row 1, selected.
    office::WorksheetPtr listSheet(int count) {
        const office::WorksheetPtr sheet = freshSheet();
        office::CellRows rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back({double(i)});
        sheet->Range(1, 1, count, 1)->SetValues(rows);
        sheet->Range(1, 1, count, 1)->Select();
        return sheet;
    }
    static office::CellRows column(double from, double to) {
        office::CellRows rows;
        for (double v = from; v <= to; ++v)
            rows.push_back({v});
        return rows;
    }
    test::ScriptedUi* ui = nullptr;
    std::unique_ptr<platform::Ui> previousUi;

    office::WorksheetPtr freshSheet() {
        book = excel->AddWorkbook();
        return book->ActiveSheet();
    }
    office::WorkbookPtr book;
};

TEST_P(TableSheets, SelectedUsedRange) {
    const office::WorksheetPtr sheet = freshSheet();
    // Used range only A1: nothing, whatever is selected.
    sheet->Cells(1, 1)->SetValue(QStringLiteral("x"));
    sheet->Range(QStringLiteral("A1:C5"))->Select();
    EXPECT_EQ(GetSelectedUsedRange(excel, sheet), nullptr);

    // Used B2:D6; the selection overlaps it on C4:D6.
    sheet->Cells(1, 1)->SetValue(QVariant());
    sheet->Range(QStringLiteral("B2:D6"))->SetValue(1.0);
    struct Case {
        const char* selected;
        const char* answer; // "" for none
    };
    const Case cases[] = {{"C4:F9", "$C$4:$D$6"}, {"A1:Z99", "$B$2:$D$6"}, {"C3", "$C$3"}, {"F8:G9", ""}};
    for (const Case& c : cases) {
        sheet->Range(QString::fromLatin1(c.selected))->Select();
        const office::RangePtr r = GetSelectedUsedRange(excel, sheet);
        if (*c.answer == 0) {
            EXPECT_EQ(r, nullptr) << c.selected;
        } else {
            ASSERT_NE(r, nullptr) << c.selected;
            EXPECT_EQ(r->Address(), QString::fromLatin1(c.answer)) << c.selected;
        }
    }
    EXPECT_EQ(GetSelectedUsedRange(nullptr, sheet), nullptr);
}

TEST_P(TableSheets, WrapColumnIntoColumnsFoldsRunsOfNRows) {
    const office::WorksheetPtr sheet = listSheet(7);
    sheet->Cells(1, 2)->SetValue(QStringLiteral("右边"));
    qint32 n = 3;
    WrapColumnIntoColumns(excel, n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(sheet->Range(QStringLiteral("B1:D3"))->Values(),
              (office::CellRows{{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}, {7.0, QVariant(), QVariant()}}));
    EXPECT_EQ(sheet->Range(QStringLiteral("A1:A7"))->Values(), column(1, 7)) << "the list stays";
    EXPECT_EQ(sheet->Cells(1, 5)->Value(), QVariant(QStringLiteral("右边"))) << "three columns went in before B";
    EXPECT_EQ(sheet->Cells(4, 2)->Value(), QVariant());
    EXPECT_TRUE(excel->ScreenUpdating());
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_P(TableSheets, WrapColumnIntoColumnsTakesCountsBelowOneAsOne) {
    for (const qint32 given : {0, -2}) {
        const office::WorksheetPtr sheet = listSheet(4);
        qint32 n = given;
        WrapColumnIntoColumns(excel, n);
        EXPECT_EQ(n, 1) << "written back for " << given;
        EXPECT_EQ(sheet->Range(QStringLiteral("B1:B4"))->Values(), column(1, 4)) << given;
        EXPECT_EQ(sheet->Range(QStringLiteral("C1:C5"))->Values(), office::CellRows(5, {QVariant()})) << given;
        EXPECT_TRUE(excel->ScreenUpdating());
        book->Close();
    }
}

TEST_P(TableSheets, WrapColumnIntoColumnsWorksOnTheSelectedPartOfTheList) {
    // Rows 3 to 5 of the list, and a selection reaching below the list: only the used part.
    const office::WorksheetPtr sheet = listSheet(5);
    sheet->Range(QStringLiteral("A3:A20"))->Select();
    qint32 n = 2;
    WrapColumnIntoColumns(excel, n);
    EXPECT_EQ(sheet->Range(QStringLiteral("B1:C4"))->Values(),
              (office::CellRows{{QVariant(), QVariant()}, {QVariant(), QVariant()}, {3.0, 4.0}, {5.0, QVariant()}}));

    // A selection beside the used range, or a count the sheet has no room for: nothing moves.
    const office::CellRows before = sheet->Range(QStringLiteral("A1:E6"))->Values();
    sheet->Range(QStringLiteral("H8:H9"))->Select();
    WrapColumnIntoColumns(excel, n);
    sheet->Range(QStringLiteral("A1:A5"))->Select();
    n = 20000;
    WrapColumnIntoColumns(excel, n);
    EXPECT_EQ(sheet->Range(QStringLiteral("A1:E6"))->Values(), before);
    EXPECT_TRUE(excel->ScreenUpdating());
    EXPECT_TRUE(ui->messages().isEmpty());

    // No application or no workbook: nothing, and nothing said.
    WrapColumnIntoColumns(nullptr, n);
    book->Close();
    WrapColumnIntoColumns(excel, n);
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_P(TableSheets, WrapColumnIntoColumnsWithoutACellSelectionSaysSo) {
    const office::WorksheetPtr sheet = listSheet(3);
    qint32 n = 2;
    WrapColumnIntoColumns(std::make_shared<ShapesSelected>(excel), n);
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("没有选中单元格")});
    EXPECT_EQ(sheet->UsedRange()->Address(), QStringLiteral("$A$1:$A$3"));
    EXPECT_TRUE(excel->ScreenUpdating());
}

TEST_P(TableSheets, FindColorRunEndDownAndAcross) {
    const office::WorksheetPtr sheet = freshSheet();
    constexpr int Red = 255, Blue = 16711680;
    // B2:B4 red down, B2:D2 red across; B6 red again after a blue B5; F5 alone.
    sheet->Range(QStringLiteral("B2:B4"))->SetInteriorColor(Red);
    sheet->Range(QStringLiteral("C2:D2"))->SetInteriorColor(Red);
    sheet->Cells(5, 2)->SetInteriorColor(Blue);
    sheet->Cells(6, 2)->SetInteriorColor(Red);
    sheet->Cells(5, 6)->SetInteriorColor(Blue);
    struct Case {
        int color, row, column, lastRow, lastColumn, runRow, runColumn;
    };
    const Case cases[] = {
        {Red, 2, 2, 9, 9, 4, 4},   // both runs; the red B6 after blue B5 does not count
        {Red, 2, 2, 3, 3, 3, 3},   // stopped by the last row and column
        {Blue, 5, 6, 9, 9, 5, 6},  // a run of one cell: the caller's values stay
        {Red, 3, 2, 9, 9, 4, 2},   // from inside the run: down to B4, nothing to the right
        {16777215, 7, 7, 9, 8, 9, 8}, // cells without fill count as white
    };
    for (const Case& c : cases) {
        qint32 runRow = c.row, runColumn = c.column;
        FindColorRunEnd(sheet, c.color, c.row, c.column, c.lastRow, c.lastColumn, runRow, runColumn);
        EXPECT_EQ(runRow, c.runRow) << "from " << c.row << "," << c.column;
        EXPECT_EQ(runColumn, c.runColumn) << "from " << c.row << "," << c.column;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, TableSheets, ::testing::ValuesIn(test::OfficeBackends()),
                         test::OfficeBackendName);

} // namespace
