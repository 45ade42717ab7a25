// What the user reads when a command fails is Chinese: the drawing host's refusals, the
// chart engine's and a door's notice, provoked through the windows as a user meets them
// (the program's own registrations, the buttons clicked, the guard around every event).
#include "app/ProgramParts.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Page.h"
#include "automation/draw/Properties.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/internal/Core.h"
#include "colour/C_ChartAPI.h"
#include "colour/CDRLuckyWheel.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "shapes/ActionPrameters.h"
#include "shapes/SelectSame.h"
#include "support/DrawDocumentFixture.h"
#include "support/EnglishCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::StringLiterals;

namespace {

class EnglishNotices : public test::DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        ClearFormRegistry();
        OpenFormList.clear();
        RegisterProgramParts();
    }
    void TearDown() override {
        // The windows these cases opened go with them, so that no later test finds them
        // loaded and listed.
        for (const QString& name : RegisteredFormNames())
            UnloadForm(name);
        ActionPrameters::ModalHook = {};
        draw::internal::ChangeProbe = {};
        ClearFormRegistry();
        OpenFormList.clear();
        DrawDocumentFixture::TearDown();
    }

    // Every message box and timed notice shown since the last call; each must be Chinese.
    QStringList toldAndChecked() {
        QStringList told = ui->messages() + takeNotices();
        ui->calls.clear();
        for (const QString& text : told) {
            EXPECT_TRUE(test::EnglishSentences(text).isEmpty())
                << "English in a notice: " << text.toStdString() << " ("
                << test::EnglishSentences(text).join(u" | "_s).toStdString() << ")";
        }
        return told;
    }

};

TEST(EnglishCheck, FlagsSentencesButNotNamesNumbersOrUnits) {
    const struct {
        const char* text;
        bool english;
    } cases[] = {
        {"Page 9 does not exist", true},
        {"从CDR饼图加载 执行失败：The chart string does not divide into sector records", true},
        {"MoveSector: sector index out of range", true},
        {"第9页不存在", false},
        {"高斯模糊需要GaussianBlurRadius", false},
        {"无法创建文件夹PieChart", false},
        {"Photoshop图片为100 × 200像素，需要超过1 GB内存，未读取", false},
        {"无法写入“/tmp/My Pictures/a.png”", false},
        {"LibreOffice 拒绝了操作", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!test::EnglishSentences(QString::fromUtf8(c.text)).isEmpty(), c.english) << c.text;
}

// The batch of the select-same window, on a page range that runs past the document's
// three pages: the host refuses page 9, and the notice says so in Chinese.
TEST_F(EnglishNotices, ABatchPastTheLastPage) {
    doc.AddPages(2);
    doc.Pages(1).Activate();
    auto* form = qobject_cast<SelectSame*>(OpenForm(QString::fromUtf16(SelectSame::FormName)));
    ASSERT_NE(form, nullptr);
    form->DoRepeat_Click();
    form->AllPage->click();
    form->ComboPage[0]->setEditText(u"1"_s);
    form->ComboPage[1]->setEditText(u"9"_s);
    int row = -1;
    for (int r = 1; r < form->Grid2->Rows(); ++r)
        if (form->Grid2->CellText(r, 1) == u"解锁辅助线"_s)
            row = r;
    ASSERT_GT(row, 0);
    ActionPrameters::ModalHook = [](ActionPrameters& p) { p.CommandFinish_Click(); };
    form->Grid2->setCurrentCell(row, 1);
    form->CommandDoAction->click();
    EXPECT_EQ(toldAndChecked(), QStringList{u"第9页不存在"_s});
}

class ChartNotices : public EnglishNotices {
protected:
    void SetUp() override {
        EnglishNotices::SetUp();
        w = qobject_cast<CDRLuckyWheel*>(OpenForm(QString::fromUtf16(CDRLuckyWheel::FormName)));
        ASSERT_NE(w, nullptr);
        for (const auto& [text, weight] : {std::pair{u"甲"_s, u"1"_s}, std::pair{u"乙"_s, u"3"_s}}) {
            w->AddSector->click();
            const int r = w->UserPieChartData->Rows() - 1;
            auto* model = w->UserPieChartData->model();
            model->setData(model->index(r, CDRLuckyWheel::ColText), text, Qt::EditRole);
            model->setData(model->index(r, CDRLuckyWheel::ColWeight), weight, Qt::EditRole);
        }
        toldAndChecked();
    }
    CDRLuckyWheel* w = nullptr;
};

// A chart whose string was damaged (an edit by hand, a file of another version): loading
// it is refused in Chinese.
TEST_F(ChartNotices, LoadingADamagedChart) {
    w->CreateWheel->click();
    ASSERT_TRUE(toldAndChecked().isEmpty());
    ASSERT_TRUE(w->Sectors.has_value());
    const draw::Shape pie = doc.ActivePage().Shapes().FindShape({.StaticID = w->Sectors->at(0).Id.toInt(), .Recursive = true});
    ASSERT_FALSE(pie.IsNull());
    QString damaged = pie.Properties().Item(QString::fromUtf16(ChartPropertyName), 1).toString();
    damaged += QChar(0) + u"多出的字段"_s; // one field more than whole sector records
    pie.Properties().SetItem(QString::fromUtf16(ChartPropertyName), 1, damaged);
    pie.CreateSelection();
    w->LoadFromCDR->click();
    EXPECT_EQ(toldAndChecked(), QStringList{u"从CDR饼图加载 执行失败：饼图文本无法分成扇区记录"_s});
}

// The host refuses a step of the chart's making, in the words it had before its refusals
// were Chinese: the notice of the chart that could not be made whole never shows them.
TEST_F(ChartNotices, ChartCreationRefusedByTheHost) {
    int changes = 0;
    draw::internal::ChangeProbe = [&changes](const QString&) {
        if (++changes == 3) throw draw::HostError(u"The shape is not a text"_s);
    };
    w->CreateWheel->click();
    draw::internal::ChangeProbe = {};
    EXPECT_EQ(toldAndChecked(), QStringList{u"饼图未能完整创建：程序内部错误"_s});
}

// A sector moved to a place the chart does not have, in a handler the program's guard
// catches: the engine's refusal reaches the notice in Chinese, under the window's title.
TEST_F(ChartNotices, ASectorMovedOutOfRangeUnderTheGuard) {
    QWidget window;
    window.setWindowTitle(u"饼图"_s);
    auto* button = new QPushButton(u"移动"_s, &window);
    (new QVBoxLayout(&window))->addWidget(button);
    window.show();
    ASSERT_TRUE(w->Sectors.has_value());
    SectorList list = *w->Sectors;
    ASSERT_EQ(list.size(), 2);
    QObject::connect(button, &QPushButton::clicked, &window, [&list] { MoveSector(list, 0, 5, true); });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(toldAndChecked(), QStringList{u"饼图 执行失败：移动扇区：扇区序号超出范围"_s});
}

} // namespace
