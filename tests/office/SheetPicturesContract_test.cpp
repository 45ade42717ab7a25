// Pictures on a sheet and a column read in one call, run against every backend.
#include "support/OfficeBackends.h"

#include "automation/office/OfficeError.h"

#include <QImage>

using namespace qv;
using namespace qv::office;
using qv::test::OfficeContract;

using SheetPicturesContract = OfficeContract;

TEST_P(SheetPicturesContract, PicturesKeepTheirCellSizeAndImageAndCanBeDeleted) {
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString png = pathOf(QStringLiteral("blue.png"));
    ASSERT_TRUE(img.save(png));
    const WorkbookPtr book = excel->AddWorkbook();
    const WorksheetPtr sheet = book->ActiveSheet();
    EXPECT_TRUE(sheet->Pictures().empty());
    sheet->AddPicture(png, 3, 2, 60, 30);
    sheet->AddPicture(png, 5, 4, 30, 15);

    auto pictures = sheet->Pictures();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->TopLeftRow(), 3);
    EXPECT_EQ(pictures[0]->TopLeftColumn(), 2);
    EXPECT_NEAR(pictures[0]->Width(), 60, 0.1);
    EXPECT_NEAR(pictures[0]->Height(), 30, 0.1);
    EXPECT_EQ(pictures[1]->TopLeftRow(), 5);
    EXPECT_EQ(pictures[1]->TopLeftColumn(), 4);
    const QImage back = QImage::fromData(pictures[1]->ImageData());
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(40, 20));
    EXPECT_EQ(back.pixelColor(10, 10), QColor(Qt::blue));

    // A deleted picture's handle throws; the list has to be fetched again, and the remaining
    // picture is the one anchored at row 5.
    pictures[0]->Delete();
    EXPECT_THROW(pictures[0]->Width(), OfficeError);
    pictures = sheet->Pictures();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->TopLeftRow(), 5);

    // Adding a picture from a file that does not exist throws.
    EXPECT_THROW(sheet->AddPicture(pathOf(QStringLiteral("none.png")), 1, 1, 10, 10), OfficeError);
}

// Range(2, 3, 4, 3) takes row and column of two corners, here C2:C4, read back as three one-cell
// rows.
TEST_P(SheetPicturesContract, AColumnComesBackInOneCall) {
    const WorkbookPtr book = excel->AddWorkbook();
    const WorksheetPtr sheet = book->ActiveSheet();
    sheet->Range(QStringLiteral("C2:C4"))->SetValues({{1.5}, {QStringLiteral("x")}, {QVariant()}});
    const CellRows column = sheet->Range(2, 3, 4, 3)->Values();
    ASSERT_EQ(column.size(), 3u);
    EXPECT_EQ(column[0][0], QVariant(1.5));
    EXPECT_EQ(column[1][0], QVariant(QStringLiteral("x")));
    // An empty cell may come back as an invalid variant or as a valid one whose text is empty;
    // only a non-empty value fails.
    EXPECT_FALSE(column[2][0].isValid() && !column[2][0].toString().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, SheetPicturesContract, ::testing::ValuesIn(qv::test::OfficeBackends()),
                         qv::test::OfficeBackendName);
