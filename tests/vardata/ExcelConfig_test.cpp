// The data-source window and its sheet tools, against the in-memory office and LibreOffice.
#include "support/DrawDocumentFixture.h"
#include "support/OfficeBackends.h"
#include "support/TypedBoxes.h"

#include "automation/draw/Layer.h"
#include "automation/office/OfficeSuite.h"
#include "automation/office/memory/MemorySuite.h"
#include "host/A_CheckAppRun.h"
#include "vardata/ExcelConfig.h"
#include "vardata/PictureMatching.h"
#include "vardata/clsExcelSySConn.h"
#include "vardata/SheetNumbering.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace qv;
using namespace qv::test;
using namespace qv::vardata;

namespace {

class ExcelConfigTest : public DrawDocumentFixture, public ::testing::WithParamInterface<OfficeBackend> {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        suite = m_backend.Install(GetParam());
        ASSERT_NE(suite, nullptr);
        excel = suite->AttachExcel();
        book = excel->AddWorkbook();
        sheet = book->ActiveSheet();
        cfg = std::make_unique<ExcelConfig>();
    }
    void TearDown() override {
        cfg.reset();
        sheet.reset();
        book.reset();
        excel.reset();
        m_backend.Remove();
        DrawDocumentFixture::TearDown();
    }
    // Attaches through "刷新" and chooses the test's workbook and its first sheet.
    void link() {
        cfg->CommandRefreshExcel_Click();
        ASSERT_TRUE(cfg->ExcelApp);
        const QList<QListWidgetItem*> items = cfg->ExcelFileList->findItems(book->Name(), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        cfg->ExcelFileList->setCurrentItem(items.front());
        cfg->ExcelFileList_Click();
        ASSERT_GT(cfg->ExcelSheetlist->count(), 0);
        cfg->ExcelSheetlist_Change();
    }
    QString cell(int r, int c) const {
        const QVariant v = sheet->Cells(r, c)->Value();
        return v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString();
    }

    office::OfficeSuite* suite = nullptr;
    office::ExcelAppPtr excel;
    office::WorkbookPtr book;
    office::WorksheetPtr sheet;
    std::unique_ptr<ExcelConfig> cfg;

private:
    InstalledOfficeBackend m_backend;
};

} // namespace

TEST(SheetNumbering, SkipRulesLengthsAndLetters) {
    auto numbers = [](NumberingChoices s) { return NumberingTexts(s); };
    NumberingChoices base;
    base.Start = 1;
    base.End = 20;
    base.SkipItems = {"4"};
    QStringList no4;
    for (int i = 1; i <= 20; ++i)
        if (i != 4 && i != 14)
            no4 << QString::number(i);
    EXPECT_EQ(numbers(base), no4);

    NumberingChoices seven = base;
    seven.SkipItems << "7";
    QStringList no47 = no4;
    no47.removeAll("7");
    no47.removeAll("17");
    EXPECT_EQ(numbers(seven), no47);

    NumberingChoices tail = base;
    tail.End = 14;
    tail.EmitMiddle = false;
    EXPECT_EQ(numbers(tail).last(), "15");
    EXPECT_EQ(numbers(tail).size(), 13);

    NumberingChoices middle;
    middle.Start = 38;
    middle.End = 42;
    middle.SkipItems = {"4"};
    middle.EmitLast = false;
    EXPECT_EQ(numbers(middle), QStringList({"38", "39", "50"}));

    NumberingChoices padded;
    padded.End = 3;
    padded.Length = 3;
    padded.Prefix = "N-";
    padded.Suffix = "#";
    EXPECT_EQ(numbers(padded), QStringList({"N-001#", "N-002#", "N-003#"}));

    NumberingChoices letters;
    letters.Start = 25;
    letters.End = 28;
    letters.AZNum = true;
    EXPECT_EQ(numbers(letters), QStringList({"Y", "Z", "AA", "AB"}));
}

TEST(PictureMatching, PreciseAndSimilar) {
    const QStringList files = {"/p/Apple.jpg", "/p/apple.png", "/p/banana.v2.jpg", "/p/cherry"};
    EXPECT_EQ(PictureBaseName("/p/banana.v2.jpg"), "banana.v2");
    EXPECT_EQ(PictureBaseName("/p/cherry"), "cherry");
    // Case counts; a file is used once; an empty key takes nothing.
    EXPECT_EQ(MatchPictureFiles({"apple", "Apple", "", "APPLE", "cherry"}, files, true),
              QStringList({"/p/apple.png", "/p/Apple.jpg", "", "", "/p/cherry"}));
    EXPECT_EQ(MatchPictureFiles({"banana", "cheery", "appl"}, files, false),
              QStringList({"/p/banana.v2.jpg", "/p/cherry", "/p/apple.png"}));
    // Once every file is used nothing more is written.
    EXPECT_EQ(MatchPictureFiles({"x", "y"}, {"/q/only.png"}, false), QStringList({"/q/only.png", ""}));
}

TEST_P(ExcelConfigTest, LoadPagesAndNumberBoxes) {
    EXPECT_EQ(cfg->windowTitle(), "Excel/Wps文件选择");
    EXPECT_FALSE(cfg->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(cfg->InsCol->count(), 100);
    EXPECT_EQ(cfg->InsCol->itemText(99), "CV");
    EXPECT_EQ(cfg->InsCol->currentIndex(), -1);
    EXPECT_FALSE(cfg->FrameExcel[0]->isHidden());
    EXPECT_TRUE(cfg->FrameExcel[1]->isHidden());
    cfg->TableDataDeal->trigger();
    EXPECT_TRUE(cfg->FrameExcel[0]->isHidden());
    EXPECT_FALSE(cfg->TableDataDeal->isEnabled());
    EXPECT_TRUE(cfg->DataSource->isEnabled());
    EXPECT_EQ(cfg->ScalePara->text(), "5");
    EXPECT_EQ(cfg->TextBefore->text(), "前缀");
    EXPECT_TRUE(cfg->EmitLast->isChecked());

    cfg->TextColNum->setText("abc");
    cfg->TextColNum_Validate();
    EXPECT_EQ(cfg->TextColNum->text(), "1");
    cfg->ScalePara->setText("0");
    cfg->ScalePara_Change();
    EXPECT_EQ(cfg->ScalePara->text(), "5");
    cfg->ScalePara->setText("-1.5.2x");
    cfg->ScalePara_Change();
    EXPECT_EQ(cfg->ScalePara->text(), "1.52");
}

TEST_P(ExcelConfigTest, SheetChoiceSetsTheInsertionRange) {
    sheet->Range(QStringLiteral("A1"))->SetValue(QStringLiteral("only"));
    link();
    EXPECT_EQ(cfg->ExcelFileName->text(), cfg->ExcelFileList->item(0)->text());
    EXPECT_EQ(cfg->InsRngAddr->text(), "A1:A2");

    sheet->Range(QStringLiteral("A2:C5"))->SetValue(1.0);
    cfg->ExcelSheetlist_Change();
    EXPECT_EQ(cfg->InsCol->currentText(), "D");
    EXPECT_EQ(cfg->InsRngAddr->text(), "D1:D5");

    // With matching on, the chosen column spans the match range's rows.
    cfg->CheckMatch->setChecked(true);
    cfg->InsCol->setCurrentIndex(5);
    cfg->InsCol_Click();
    EXPECT_EQ(ui->messages(), QStringList({"请先设置匹配列"}));
    cfg->SrcCol->setCurrentIndex(1);
    cfg->SrcCol_Click();
    EXPECT_EQ(cfg->SrcRngAddr->text(), "B1:B5");
    cfg->InsCol_Click();
    EXPECT_EQ(cfg->InsRngAddr->text(), "F1:F5");
}

TEST_P(ExcelConfigTest, NumberingWritesDownFromTheInsertionCell) {
    link();
    cfg->InsRngAddr->setText("B2:B9");
    cfg->TextBefore->setText("");
    cfg->TextAfter->setText("");
    cfg->TextLong->setText("3");
    cfg->TextStart->setText("3");
    cfg->TextEnd->setText("6");
    cfg->Emit[0]->setChecked(true);
    cfg->Emit[1]->setChecked(true);
    cfg->TextEmit->setText("");
    cfg->CommandNumering_Click();
    EXPECT_EQ(QStringList({cell(2, 2), cell(3, 2), cell(4, 2), cell(5, 2)}), QStringList({"003", "005", "006", ""}));
}

TEST_P(ExcelConfigTest, MatchingWritesPathsIntoTheRows) {
    link();
    sheet->Range(QStringLiteral("A1:A3"))->SetValues({{QStringLiteral("cat")}, {QVariant()}, {QStringLiteral("Dog")}});
    cfg->InsRngAddr->setText("B1:B3");
    cfg->MatchPictureFilesToSheet({"/pics/single.png"});
    EXPECT_EQ(cell(1, 2), "/pics/single.png");

    cfg->CheckMatch->setChecked(true);
    cfg->PreciseMatch->setChecked(true);
    cfg->SrcRngAddr->setText("A1:A3");
    cfg->InsRngAddr->setText("C1:C3");
    cfg->MatchPictureFilesToSheet({"/pics/dog.png", "/pics/cat.jpg", "/pics/Dog.jpg"});
    EXPECT_EQ(QStringList({cell(1, 3), cell(2, 3), cell(3, 3)}), QStringList({"/pics/cat.jpg", "", "/pics/Dog.jpg"}));
}

TEST_P(ExcelConfigTest, DrawingTextsGoBelowAWideUsedRange) {
    link();
    sheet->Range(QStringLiteral("A1:E3"))->SetValue(QStringLiteral("x"));
    const draw::Shape a = layer.CreateArtisticText(0, 50, QStringLiteral("a1"));
    const draw::Shape b = layer.CreateArtisticText(40, 50, QStringLiteral("b1"));
    const draw::Shape c = layer.CreateArtisticText(0, 20, QStringLiteral("a2"));
    doc.ClearSelection();
    for (const draw::Shape& s : {a, b, c})
        s.AddToSelection();
    cfg->CommandCDRToExcel_Click();
    EXPECT_EQ(QStringList({cell(4, 1), cell(4, 2), cell(5, 1)}), QStringList({"a1", "b1", "a2"}));
    // The command group of the reading is closed again.
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_FALSE(CDRApp.Optimization());

    doc.ClearSelection();
    cfg->CommandCDRToExcel_Click();
    EXPECT_EQ(ui->messages(), QStringList({"没有选中任何文本"}));
}

TEST_P(ExcelConfigTest, ExportWritesPicturesNamedFromTheirRow) {
    link();
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::green);
    const QString png = pathOf("green.png");
    ASSERT_TRUE(img.save(png));
    sheet->AddPicture(png, 2, 1, 30, 15);
    sheet->AddPicture(png, 5, 1, 30, 15);
    sheet->AddPicture(png, 6, 3, 30, 15); // another column: left alone
    sheet->Cells(2, 2)->SetValue(QStringLiteral("a/b?c"));
    const QString out = pathOf("out");
    QDir().mkpath(out);
    cfg->ExportPicCol->setCurrentText("A");
    cfg->NameCol->setCurrentText("B");
    ui->answer(out);
    cfg->CommandExportJPG_Click();
    EXPECT_EQ(ui->messages(), QStringList({"共成功导出图片数量:2个"}));
    const QImage abc(out + "/abc.jpg");
    ASSERT_FALSE(abc.isNull());
    EXPECT_EQ(abc.size(), QSize(200, 100)); // 30 x 15 pt at 96 dpi, times 5
    EXPECT_TRUE(QFileInfo::exists(out + "/5_2.jpg"));
    EXPECT_EQ(cell(5, 1), out + "/5_2.jpg");
    auto pictures = sheet->Pictures();
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_NEAR(pictures[0]->Width(), 30, 0.1);

    // Again with the same names and deleting: new names, the pictures of column A gone.
    cfg->CheckDel->setChecked(true);
    ui->calls.clear();
    ui->answer(out);
    cfg->CommandExportJPG_Click();
    EXPECT_EQ(ui->messages(), QStringList({"共成功导出图片数量:2个"}));
    EXPECT_EQ(sheet->Pictures().size(), 1u);

    // Without a name column nothing is exported.
    cfg->NameCol->setCurrentIndex(-1);
    ui->calls.clear();
    ui->answer(out);
    cfg->CommandExportJPG_Click();
    EXPECT_EQ(ui->messages(), QStringList({"共成功导出图片数量:0个"}));
}

// The picture export's scale key by key: what is typed stays until the box is left, then
// digits and one point, 0 as 5; the export then scales by the typed 0.5.
TEST_P(ExcelConfigTest, ExportScaleTypedKeyByKey) {
    if (GetParam() != OfficeBackend::Memory)
        GTEST_SKIP() << "the box is the same on every backend";
    link();
    cfg->TableDataDeal->trigger();
    ASSERT_TRUE(ShowActive(cfg.get()));
    ASSERT_TRUE(cfg->ScalePara->isVisible());
    struct Case {
        Typing typing;
        Leave leave;
        QString typed, left;
    } cases[] = {
        {{0, true, "0.5"}, Leave::Stay, "0.5", "0.5"},
        {{0, true, "0.5"}, Leave::Tab, "0.5", "0.5"},
        {{1, false, "3"}, Leave::Tab, "3", "3"},
        {{1, false, {}}, Leave::Tab, "", "5"},
        {{0, true, "0"}, Leave::Tab, "0", "5"},
        {{0, true, "-1.5.2x"}, Leave::Tab, "-1.5.2x", "1.52"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        cfg->ScalePara->setText("5");
        TypeInto(cfg->ScalePara, c.typing);
        EXPECT_EQ(cfg->ScalePara->text(), c.typed);
        LeaveBox(cfg->ScalePara, c.leave);
        EXPECT_EQ(cfg->ScalePara->text(), c.left);
    }

    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::green);
    const QString png = pathOf("green.png");
    ASSERT_TRUE(img.save(png));
    sheet->AddPicture(png, 2, 1, 30, 15);
    sheet->Cells(2, 2)->SetValue(QStringLiteral("half"));
    const QString out = pathOf("out");
    QDir().mkpath(out);
    cfg->ExportPicCol->setCurrentText("A");
    cfg->NameCol->setCurrentText("B");
    ui->answer(out);
    cfg->ScalePara->setText("5");
    TypeInto(cfg->ScalePara, {0, true, "0.5"});
    ClickOn(cfg->CommandExportJPG);
    EXPECT_EQ(ui->messages(), QStringList({"共成功导出图片数量:1个"}));
    EXPECT_EQ(QImage(out + "/half.jpg").size(), QSize(20, 10)); // 30 x 15 pt at 96 dpi, halved
}

TEST_P(ExcelConfigTest, CollapseFoldsTheSelectedColumn) {
    link();
    office::CellRows rows;
    for (int i = 1; i <= 6; ++i)
        rows.push_back({QVariant(double(i))});
    sheet->Range(1, 1, 6, 1)->SetValues(rows);
    sheet->Range(QStringLiteral("A1:A6"))->Select();
    cfg->TextColNum->setText("3");
    cfg->CommandCollapse_Click();
    EXPECT_EQ(QStringList({cell(1, 2), cell(1, 3), cell(1, 4), cell(2, 2), cell(2, 4)}),
              QStringList({"1", "2", "3", "4", "6"}));
}

TEST_P(ExcelConfigTest, OrderWorkbookIsTheOneWhoseFirstSheetIsData) {
    clsExcelSySConn conn;
    EXPECT_FALSE(conn.GetExcelFlag("ORDER"));
    conn.ExcelApp = excel;
    EXPECT_FALSE(conn.GetExcelFlag("ORDER"));
    const office::WorkbookPtr orders = excel->AddWorkbook();
    orders->Worksheets(1)->SetName("Data");
    EXPECT_FALSE(conn.GetExcelFlag("OTHER"));
    ASSERT_TRUE(conn.GetExcelFlag("ORDER"));
    EXPECT_EQ(conn.SysEXCELBook->Name(), orders->Name());
}

INSTANTIATE_TEST_SUITE_P(Backends, ExcelConfigTest, ::testing::ValuesIn(qv::test::OfficeBackends()),
                         qv::test::OfficeBackendName);
