// The variable-data window's data source and batch: "关联Excel数据" enables "批量" only with
// a workbook and a sheet; "批量" runs the batch with the window's state; the element grid
// to and from a workbook.
#include "WindowFixture.h"

#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"
#include "automation/office/OfficeSuite.h"
#include "common/FlexGrid.h"
#include "vardata/ExcelConfig.h"
#include "vardata/ModalDialogs.h"
#include "support/OfficeBackends.h"
#include "support/TypedBoxes.h"
#include "automation/draw/ShapeRange.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace qv;
using namespace qv::test;
using namespace qv::vardata;

namespace {
// On every office backend: the in-memory model and LibreOffice headless.
class SourceFixture : public WindowFixture, public ::testing::WithParamInterface<OfficeBackend> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        suite = m_backend.Install(GetParam());
        ASSERT_NE(suite, nullptr);
    }
    void TearDown() override {
        WindowFixture::TearDown();
        m_backend.Remove();
    }
    office::OfficeSuite* suite = nullptr;

private:
    InstalledOfficeBackend m_backend;
};
} // namespace

TEST_P(SourceFixture, ClosedWithoutASheetLeavesTheBatchDisabled) {
    int shown = 0;
    ModalHook = [&](QDialog& d) {
        ++shown;
        EXPECT_NE(dynamic_cast<ExcelConfig*>(&d), nullptr);
        d.hide();
    };
    w->LinkDataSource(false);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(w->EasyCopySequence->isEnabled());
    EXPECT_FALSE(w->DataSource->ISConnectingWPS);
    w->LinkDataSource(true);
    EXPECT_TRUE(w->DataSource->ISConnectingWPS);
    EXPECT_FALSE(w->EasyCopySequence->isEnabled());
}

TEST_P(SourceFixture, AWorkbookAndASheetEnableTheBatchWhichRunsWithTheWindowsState) {
    const office::ExcelAppPtr excel = suite->AttachExcel();
    const office::WorkbookPtr book = excel->AddWorkbook();
    book->ActiveSheet()->Range(QStringLiteral("A1:A3"))->SetValues({{"Ann"}, {"Bob"}, {"Cy"}});
    draw::Shape label = text("Label", "XXX", 0, 0);
    makeTemplate({label});
    m().SetActionRows({{"Label", "可变文本,XXX,A | 0,0,0"}});
    doc.Save();

    ModalHook = [](QDialog& d) {
        auto& source = dynamic_cast<ExcelConfig&>(d);
        ASSERT_GE(source.ExcelFileList->count(), 1);
        source.ExcelFileList->setCurrentRow(0);
        source.ExcelFileList_Click();
        source.ExcelSheetlist->setCurrentIndex(0);
        source.CommandOK->click();
    };
    w->LinkDataSource(false);
    ASSERT_TRUE(w->EasyCopySequence->isEnabled());

    // Linking again disables it until the window reports a sheet.
    ModalHook = [](QDialog& d) {
        auto& source = dynamic_cast<ExcelConfig&>(d);
        EXPECT_FALSE(source.ExcelFileName->text().isEmpty());
        source.CommandOK->click();
    };
    w->LinkDataSource(false);
    EXPECT_TRUE(w->EasyCopySequence->isEnabled());

    w->HNums->setText("3");
    w->EasyCopySequence->trigger();
    QStringList groups;
    for (const draw::Shape& s : doc.ActivePage().Shapes().FindShapes(QString(), 0, true).items())
        if (s.Name().startsWith("QV_Group_"))
            groups << s.Name();
    groups.sort();
    EXPECT_EQ(groups, QStringList({"QV_Group_1", "QV_Group_2", "QV_Group_3"}));
    EXPECT_EQ(takeNotices(), QStringList({"可变数据排版结束！"}));
}

// The batch lays out the N × M the user typed: N emptied and 2, M selected and 3 (the
// mode menu leaves the box without the box being left: the batch reads it by its rule).
TEST_P(SourceFixture, TheBatchLaysOutTheTypedNTimesM) {
    if (GetParam() != OfficeBackend::Memory)
        GTEST_SKIP() << "the layout is the same on every backend";
    const office::ExcelAppPtr excel = suite->AttachExcel();
    const office::WorkbookPtr book = excel->AddWorkbook();
    office::CellRows records;
    for (int r = 1; r <= 6; ++r)
        records.push_back({QString::number(r)});
    book->ActiveSheet()->Range(QStringLiteral("A1:A6"))->SetValues(records);
    draw::Shape box = rect("Box", 0, 0, 20, 10);
    draw::Shape label = text("Label", "XXX", 2, 2);
    makeTemplate({box, label});
    m().SetActionRows({{"Label", "可变文本,XXX,A | 0,0,0"}});
    doc.Save();
    const double width = draw::ShapeRange({box, label}).SizeWidth();
    const double height = draw::ShapeRange({box, label}).SizeHeight();
    ModalHook = [](QDialog& d) {
        auto& source = dynamic_cast<ExcelConfig&>(d);
        source.ExcelFileList->setCurrentRow(0);
        source.ExcelFileList_Click();
        source.ExcelSheetlist->setCurrentIndex(0);
        source.CommandOK->click();
    };
    w->LinkDataSource(false);
    ASSERT_TRUE(w->EasyCopySequence->isEnabled());

    ASSERT_TRUE(ShowActive(w.get()));
    TypeInto(w->HNums, {1, false, "2"});
    TypeInto(w->VNums, {0, true, "3"});
    w->EasyCopySequence->trigger();
    EXPECT_EQ(w->HNums->text(), "2");
    EXPECT_EQ(w->VNums->text(), "3");
    const draw::Page page = doc.ActivePage();
    EXPECT_NEAR(page.SizeWidth(), 2 * width + 1 * 5, 1e-4) << "two across, 5 mm apart";
    EXPECT_NEAR(page.SizeHeight(), 3 * height + 2 * 5, 1e-4) << "three down";
    EXPECT_EQ(takeNotices(), QStringList({"可变数据排版结束！"}));
}

TEST_P(SourceFixture, ElementGridThroughAWorkbook) {
    makeTemplate({rect("A", 0, 0, 20, 10), text("T", "Hi", 30, 0)});
    const QString file = w->SaveModlGridToExcel();
    ASSERT_TRUE(file.endsWith("modl.xls")) << file.toStdString();
    const QStringList names = elements(3), ids = elements(2), base64 = elements(6);
    m().GridModl->SetRows(1);
    EXPECT_EQ(w->LoadModlGridFromExcel(file), 2);
    EXPECT_EQ(elements(3), names);
    EXPECT_EQ(elements(2), ids);
    EXPECT_EQ(elements(6), base64);
    EXPECT_TRUE(m().GridModl->HasImage("A"));
    EXPECT_EQ(w->LoadModlGridFromExcel(pathOf("missing.xls")), -1);
}

INSTANTIATE_TEST_SUITE_P(Backends, SourceFixture, ::testing::ValuesIn(qv::test::OfficeBackends()),
                         qv::test::OfficeBackendName);
