// The table engine's spreadsheet helpers against both office backends.
#include "tables/C_Table.h"

#include "automation/office/Spreadsheet.h"
#include "support/OfficeBackends.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class TableSheets : public test::OfficeContract {
protected:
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

INSTANTIATE_TEST_SUITE_P(Backends, TableSheets, ::testing::ValuesIn(test::OfficeBackends()),
                         test::OfficeBackendName);

} // namespace
