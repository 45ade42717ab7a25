// The table window: its start values, the two views, the editable grid and its boxes, the
// options, the colour lists and the two embedded panels, with and without a host.
#include "tables/TableDeal.h"

#include "automation/draw/Application.h"
#include "common/B_ColorFunctions.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "platform/core/ProgramFolder.h"
#include "shapes/EasyAlign.h"
#include "support/DrawDocumentFixture.h"
#include "support/TypedBoxes.h"
#include "tables/Registration.h"
#include "text/SmartTextAlign.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

class TableWindow : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        OpenFormList.clear();
    }
    void TearDown() override {
        delete form.data();
        ColorRandomSource = nullptr;
        DrawDocumentFixture::TearDown();
    }
    void open() {
        form = new TableDeal;
        form->show();
    }
    // Without a running host: CheckAppRun tells the user (the scripted Ui answers) and
    // fails. The version name stays: without one CheckAppRun would ask for a version in a
    // modal chooser.
    void quitHost() {
        ui->autoOk = true;
        for (draw::Application a : draw::Application::Instances())
            a.Quit();
    }
    // The five border swatches were never painted.
    void expectBareSwatches() const {
        for (QLabel* swatch : {form->Cor2DInside, form->Cor2DBorder, form->Cor3DTL})
            EXPECT_FALSE(swatch->styleSheet().contains(u"background"_s)) << swatch->objectName().toStdString();
    }
    // The beautify view is shown and the lists are left as they were: empty.
    void expectBeautifyViewWithEmptyLists() const {
        EXPECT_FALSE(form->CreateMode);
        EXPECT_TRUE(form->FrameTablePreset->isVisible());
        EXPECT_FALSE(form->FrameCreateTable->isVisible());
        EXPECT_TRUE(form->ShowCreateTable->isEnabled());
        EXPECT_FALSE(form->ShowBeautifyTable->isEnabled());
        EXPECT_TRUE(filledTexts(form->GridHead).isEmpty());
        EXPECT_TRUE(filledTexts(form->GridBody).isEmpty());
    }
    // The entries of a colour list: the texts of column 1 (by rows) or row 1 (by columns).
    static QStringList entries(const FlexGrid* list, bool byRows) {
        QStringList out;
        if (byRows) {
            for (int r = 1; r < list->Rows(); ++r) out << list->CellText(r, 1);
        } else {
            for (int c = 1; c < list->Cols(); ++c) out << list->CellText(1, c);
        }
        return out;
    }
    // Every non-empty text of a colour list, whatever its layout.
    static QStringList filledTexts(const FlexGrid* list) {
        QStringList out;
        for (int r = 0; r < list->Rows(); ++r)
            for (int c = 0; c < list->Cols(); ++c)
                if (!list->CellText(r, c).isEmpty()) out << list->CellText(r, c);
        return out;
    }
    // The window with this handle is in OpenFormList.
    static bool registered(qint32 handle) {
        const QStringList parts = OpenFormList.split(QChar(0));
        for (int i = 1; i < parts.size(); i += 3)
            if (parts[i] == QString::number(handle)) return true;
        return false;
    }
    QPointer<TableDeal> form;
};

TEST_F(TableWindow, LoadsWithItsStartValues) {
    open();
    EXPECT_EQ(form->windowTitle(), u"表格绘制与转换"_s);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // 4560 × 9960 twips as drawn, or more where the views' captions need it.
    EXPECT_GE(form->width(), 4560 / 15);
    EXPECT_GE(form->height(), 9960 / 15);
    EXPECT_EQ(form->width(), form->FrameCreateTable->width() + 240 / 15);
    EXPECT_GE(form->FrameCreateTable->width(), form->FrameCreateTable->minimumSizeHint().width());
    EXPECT_GE(form->FrameTablePreset->width(), form->FrameTablePreset->minimumSizeHint().width());
    EXPECT_FALSE(form->Busy);
    EXPECT_TRUE(form->CreateMode);
    EXPECT_EQ(form->GetTableKind(), 1);
    EXPECT_TRUE(form->OptionSelection->isChecked());
    EXPECT_TRUE(form->ToArtistic->isChecked());
    EXPECT_TRUE(form->TableRect->isChecked());
    EXPECT_FALSE(form->TableLine->isChecked());
    EXPECT_TRUE(form->OptionExcelWPS[0]->isChecked());
    EXPECT_EQ(form->Rows->text(), u"2"_s);
    EXPECT_EQ(form->Cols->text(), u"2"_s);
    EXPECT_EQ(form->FlexTable->Rows(), 5);
    EXPECT_EQ(form->FlexTable->Cols(), 5);
    EXPECT_FALSE(form->FlexTable->isVisible());
    EXPECT_FALSE(form->FrameCustomDraw->isVisible());
    EXPECT_TRUE(form->TextJson->isVisible());
    EXPECT_TRUE(form->FrameCreateTable->isVisible());
    EXPECT_FALSE(form->FrameTablePreset->isVisible());
    EXPECT_FALSE(form->ShowCreateTable->isEnabled());
    EXPECT_TRUE(form->ShowBeautifyTable->isEnabled());
    EXPECT_FALSE(form->ProgressBar->isVisible());
    EXPECT_EQ(form->LineWidth2DInside->text(), u"0.1"_s);
    EXPECT_EQ(form->LineWidth2DBorder->text(), u"0.2"_s);
    EXPECT_EQ(form->LineWidth3DTL->text(), u"0.2"_s);
    EXPECT_EQ(form->LineWidth3DBR->text(), u"0.4"_s);
    const std::array<QString, 5> colours = {u"CMYK:0,0,0,100"_s, u"CMYK:0,0,0,100"_s, u"CMYK:0,0,0,50"_s,
                                            u"CMYK:0,0,0,100"_s, u"CMYK:0,0,0,0"_s};
    EXPECT_EQ(form->LineColorTexts, colours);
    for (QCheckBox* box : {form->Check3DTL, form->Check3DBR, form->Check3DBG, form->Check3DBorder,
                           form->Check2DInside, form->Check2DBorder, form->MarginChangeSame})
        EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
    for (QCheckBox* box : {form->CheckFontSize, form->CheckFontName, form->CheckFontColor})
        EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
    EXPECT_TRUE(form->OptionLine[0]->isChecked());
    EXPECT_FALSE(form->Frame2D->isHidden());
    EXPECT_TRUE(form->Frame3D->isHidden());
    EXPECT_EQ(form->SelCor->text(), u"CMYK:0,0,0,0"_s);
    EXPECT_EQ(form->LabelTextCor->text(), u"CMYK:0,0,0,100"_s);
    for (QWidget* w : std::initializer_list<QWidget*>{form->TextFontSize, form->CommandFont, form->Picture2,
                                                      form->LabelTextCor})
        EXPECT_TRUE(w->isHidden());
    for (QLineEdit* box : {form->TParaMargin, form->LParaMargin, form->RParaMargin, form->BParaMargin})
        EXPECT_EQ(box->text(), u"0.5"_s);
    EXPECT_EQ(form->CommandModifyAlign->text(), u"启动文本对齐"_s);
    EXPECT_EQ(form->CommandAlignCeter[0]->text(), u"启动智能居中"_s);
    EXPECT_EQ(form->TableFolder, platform::WorkFolderPath(u"Table"_s));
    // With a host: the lists hold their default entries, coloured; the colour objects exist.
    EXPECT_EQ(entries(form->GridHead, true), QStringList{u"CMYK:20,0,0,0"_s});
    EXPECT_EQ(entries(form->GridBody, true), (QStringList{u"CMYK:5,0,0,0"_s, u"CMYK:0,0,8,0"_s}));
    EXPECT_EQ(form->GridHead->RowHeight(0), 0);
    EXPECT_EQ(form->GridHead->ColWidth(0), 0);
    const qint32 rgb = CdrColorToRgb(TextToCdrColor(u"CMYK:0,0,8,0"_s));
    EXPECT_EQ(form->GridBody->CellBackColor(2, 1), QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    EXPECT_EQ(form->CellFillColor.CMYKBlack(), 0);
    EXPECT_EQ(form->TextFillColor.CMYKBlack(), 100);
    EXPECT_TRUE(form->Cor3DTL->styleSheet().contains(u"background"_s));
    // Registered, and gone from the list when it closes.
    const qint32 handle = FormHandle(form);
    EXPECT_TRUE(registered(handle));
    delete form.data();
    EXPECT_FALSE(registered(handle));
}

TEST_F(TableWindow, WithoutAHostDocumentTheListsStayEmptyAndNothingIsSaid) {
    doc.Close();
    open();
    EXPECT_TRUE(filledTexts(form->GridHead).isEmpty());
    EXPECT_TRUE(filledTexts(form->GridBody).isEmpty());
    expectBareSwatches();
    // The rest of the load happened all the same.
    EXPECT_EQ(form->Rows->text(), u"2"_s);
    EXPECT_TRUE(registered(FormHandle(form)));

    form->ShowBeautifyTable->trigger();
    expectBeautifyViewWithEmptyLists();
    expectBareSwatches();
    // Adding a tint or switching the layout does nothing either.
    form->TableAddReduce_Click(0);
    form->TableAddReduce_Click(2);
    form->OptionFill[1]->click();
    EXPECT_TRUE(filledTexts(form->GridHead).isEmpty());
    EXPECT_TRUE(filledTexts(form->GridBody).isEmpty());
    EXPECT_TRUE(ui->messages().isEmpty()) << "a missing document is not told";
}

TEST_F(TableWindow, WithoutARunningHostItSaysSoAndBeautifyLeavesTheSwatches) {
    quitHost();
    open();
    const QStringList atLoad = ui->messages();
    ASSERT_FALSE(atLoad.isEmpty());
    for (const QString& m : atLoad)
        EXPECT_TRUE(m.startsWith(u"没有检测到"_s)) << m.toStdString();
    EXPECT_TRUE(filledTexts(form->GridHead).isEmpty());
    EXPECT_TRUE(filledTexts(form->GridBody).isEmpty());
    EXPECT_TRUE(registered(FormHandle(form)));

    form->ShowBeautifyTable->trigger();
    expectBeautifyViewWithEmptyLists();
    expectBareSwatches();
    EXPECT_EQ(ui->messages().size(), atLoad.size() + 1) << "the host is looked for once more";

    // Back to the create view works without a host.
    form->ShowCreateTable->trigger();
    EXPECT_TRUE(form->CreateMode);
    EXPECT_TRUE(form->FrameCreateTable->isVisible());
}

TEST_F(TableWindow, OpensByNameAsOneInstance) {
    RegisterTablesTools();
    QWidget* first = OpenForm(u"TableDeal"_s);
    ASSERT_NE(qobject_cast<TableDeal*>(first), nullptr);
    EXPECT_EQ(OpenForm(u"TableDeal"_s), first);
    form = qobject_cast<TableDeal*>(first);
}

TEST_F(TableWindow, GridBoxesAndButtons) {
    open();
    // "-" down to no data column: the box shows 0, its handler makes it 1.
    form->ClearAllRowCol_Click();
    EXPECT_EQ(form->FlexTable->Rows(), 1);
    EXPECT_EQ(form->FlexTable->Cols(), 1);
    EXPECT_EQ(form->Rows->text(), u"1"_s);
    EXPECT_EQ(form->Cols->text(), u"1"_s);
    form->AddCol_Click();
    EXPECT_EQ(form->FlexTable->Cols(), 2);
    EXPECT_EQ(form->Cols->text(), u"1"_s);
    form->DelCol_Click();
    EXPECT_EQ(form->FlexTable->Cols(), 1);
    EXPECT_EQ(form->Cols->text(), u"1"_s);
    form->DelCol_Click();
    EXPECT_EQ(form->FlexTable->Cols(), 1) << "the header column stays";
    form->AddRow_Click();
    form->AddRow_Click();
    EXPECT_EQ(form->Rows->text(), u"2"_s);
    form->DelRow_Click();
    EXPECT_EQ(form->Rows->text(), u"1"_s);

    // "清空" then "生成": a 1 x 1 grid, shown, the window twice the tools' width.
    form->ClearAllRowCol_Click();
    form->ShowBeautifyTable_Click();
    form->ShowCreateTable_Click();
    form->CommandCreateFlexcell_Click();
    EXPECT_EQ(form->FlexTable->Rows(), 2);
    EXPECT_EQ(form->FlexTable->Cols(), 2);
    EXPECT_TRUE(form->FlexTable->isVisible());
    EXPECT_FALSE(form->FrameTablePreset->isVisible());
    EXPECT_GE(form->width(), form->FrameTools->width() * 2);
    EXPECT_GE(form->FrameCustomDraw->width(), form->FrameCustomDraw->minimumSizeHint().width());

    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {{"2.5", "2"}, {"3.5", "4"}, {"abc", "1"}, {"-3", "1"}, {"0.4", "1"}, {"7", "7"},
                          {"", "1"}};
    for (const Case& c : cases) {
        form->Rows->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(form->Rows->text(), QString::fromUtf8(c.shown)) << c.typed;
        form->Cols->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(form->Cols->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
    form->Busy = true;
    form->Rows->setText(u"abc"_s);
    EXPECT_EQ(form->Rows->text(), u"abc"_s) << "nothing while the busy flag is set";
    form->Busy = false;

    form->Rows->setText(u"3"_s);
    form->Cols->setText(u"2"_s);
    form->CommandCreateFlexcell_Click();
    EXPECT_EQ(form->FlexTable->Rows(), 4);
    EXPECT_EQ(form->FlexTable->Cols(), 3);

    // "←": narrow again with the text box.
    form->Command2_Click();
    EXPECT_EQ(form->width(), form->FrameCreateTable->width() + 180 / 15);
    EXPECT_TRUE(form->TextJson->isVisible());
    EXPECT_FALSE(form->FlexTable->isVisible());
}

// The grid's row and column boxes key by key: what is typed stays until the box is left,
// then a whole number above 0 (halves to even) or 1. 生成 makes the grid the user typed.
TEST_F(TableWindow, RowsAndColumnsTypedKeyByKeyMakeTheTypedGrid) {
    open();
    ASSERT_TRUE(ShowActive(form));
    form->ShowBeautifyTable->trigger();
    form->ShowCreateTable->trigger();
    ASSERT_TRUE(form->Rows->isVisible());
    struct Case {
        Typing typing;
        Leave leave;
        QString typed, left;
    } cases[] = {
        {{1, false, u"5"_s}, Leave::Stay, u"5"_s, u"5"_s},
        {{1, false, u"5"_s}, Leave::Tab, u"5"_s, u"5"_s},
        {{1, false, {}}, Leave::Tab, QString(), u"1"_s},
        {{1, false, {}}, Leave::Stay, QString(), QString()},
        {{0, true, u"0"_s}, Leave::Click, u"0"_s, u"1"_s},
        {{0, true, u"2.5"_s}, Leave::Tab, u"2.5"_s, u"2"_s},
        {{0, true, u"12"_s}, Leave::Click, u"12"_s, u"12"_s},
        {{0, true, u"abc"_s}, Leave::Tab, u"abc"_s, u"1"_s},
    };
    for (QLineEdit* box : {form->Rows, form->Cols}) {
        QLineEdit* other = box == form->Rows ? form->Cols : form->Rows;
        for (const Case& c : cases) {
            SCOPED_TRACE(box->objectName().toStdString() + " " + c.typed.toStdString());
            box->setText(u"2"_s);
            TypeInto(box, c.typing);
            EXPECT_EQ(box->text(), c.typed);
            LeaveBox(box, c.leave, other);
            EXPECT_EQ(box->text(), c.left);
        }
    }
    // Backspace on "2" and 7 rows, select-all and 3 columns, then the click on 生成.
    form->Rows->setText(u"2"_s);
    form->Cols->setText(u"2"_s);
    TypeInto(form->Rows, {1, false, u"7"_s});
    TypeInto(form->Cols, {0, true, u"3"_s});
    ClickOn(form->CommandCreateFlexcell);
    EXPECT_EQ(form->FlexTable->Rows(), 8);
    EXPECT_EQ(form->FlexTable->Cols(), 4);
    // An emptied box left by that click makes one row.
    TypeInto(form->Rows, {1, false, {}});
    ClickOn(form->CommandCreateFlexcell);
    EXPECT_EQ(form->Rows->text(), u"1"_s);
    EXPECT_EQ(form->FlexTable->Rows(), 2);
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
}

// The window's other number boxes (tolerances, spacing, line limit, margins) keep what is
// typed and are filtered when left: digits and one point (a minus sign too for the
// tolerances), an emptied box "0". The margins follow each other when 四边相同 is ticked.
TEST_F(TableWindow, OtherNumberBoxesTypedKeyByKeyAreFilteredWhenLeft) {
    open();
    ASSERT_TRUE(ShowActive(form));
    struct Case {
        const char* box;
        Typing typing;
        QString typed, left;
    };
    const auto check = [&](QLineEdit* box, const std::vector<Case>& cases) {
        ASSERT_TRUE(box->isVisible()) << cases.front().box;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.box) + " " + c.typed.toStdString());
            box->setText(u"2"_s);
            TypeInto(box, c.typing);
            EXPECT_EQ(box->text(), c.typed);
            LeaveBox(box, Leave::Tab);
            EXPECT_EQ(box->text(), c.left);
        }
    };
    form->ShowBeautifyTable->trigger();
    form->ShowCreateTable->trigger();
    check(form->MatrixRC[0], {{"MatrixRC", {1, false, u"5"_s}, u"5"_s, u"5"_s},
                              {"MatrixRC", {1, false, {}}, QString(), u"0"_s},
                              {"MatrixRC", {0, true, u"-"_s}, u"-"_s, u"-0"_s},
                              {"MatrixRC", {0, true, u"1.2.3"_s}, u"1.2.3"_s, u"1.23"_s}});
    form->ShowBeautifyTable->trigger();
    form->OptionLine[1]->click(); // 3D borders show the spacing
    for (QLineEdit* box : {form->XSpace, form->TableLineW})
        check(box, {{"spacing or limit", {1, false, u"5"_s}, u"5"_s, u"5"_s},
                    {"spacing or limit", {1, false, {}}, QString(), u"0"_s},
                    {"spacing or limit", {0, true, u"-1.5"_s}, u"-1.5"_s, u"1.5"_s}});
    form->MarginChangeSame->setChecked(true);
    check(form->LParaMargin, {{"LParaMargin", {1, false, u"7"_s}, u"7"_s, u"7"_s},
                              {"LParaMargin", {1, false, {}}, QString(), u"0"_s}});
    TypeInto(form->LParaMargin, {1, false, u"4"_s});
    EXPECT_EQ(form->TParaMargin->text(), u"4"_s) << "the other margins follow what is typed";
    EXPECT_EQ(form->BParaMargin->text(), u"4"_s);
}

TEST_F(TableWindow, HeaderClicksSortAlternatelyAndPastesFillCells) {
    open();
    form->Rows->setText(u"3"_s);
    form->Cols->setText(u"2"_s);
    form->CommandCreateFlexcell_Click();
    form->FlexTable->SetActiveCell(1, 1);
    form->FlexTable_Paste(u"b\tx\r\nc\ty\r\na\tz\textra\r\nbeyond\r\n"_s);
    EXPECT_EQ(form->FlexTable->CellText(3, 2), u"z"_s);
    EXPECT_EQ(form->FlexTable->Cols(), 3) << "fields beyond the grid are dropped";
    form->FlexTable_HeadClick(1);
    EXPECT_EQ(form->FlexTable->CellText(1, 1), u"a"_s);
    EXPECT_EQ(form->FlexTable->CellText(1, 2), u"z"_s) << "rows move whole";
    form->FlexTable_HeadClick(1);
    EXPECT_EQ(form->FlexTable->CellText(1, 1), u"c"_s);
    form->FlexTable_HeadClick(1);
    EXPECT_EQ(form->FlexTable->CellText(1, 1), u"a"_s);
}

TEST_F(TableWindow, OptionsAndToleranceBoxes) {
    open();
    form->LineRectTable->setChecked(true);
    form->LineRectTable_Click();
    EXPECT_EQ(form->GetTableKind(), 2);
    EXPECT_TRUE(form->FrameStandard->isHidden());
    EXPECT_FALSE(form->FrameCellRect->isHidden());
    EXPECT_FALSE(form->FrameCellText->isHidden());
    form->StandardTable->setChecked(true);
    form->StandardTable_Click();
    EXPECT_FALSE(form->FrameStandard->isHidden());
    EXPECT_TRUE(form->FrameCellRect->isHidden());
    const bool shown[4] = {true, true, false, false};
    for (int i : {2, 0, 3, 1}) {
        form->OptionExcelWPS_Click(i);
        EXPECT_EQ(!form->Frame8->isHidden(), shown[i]) << i;
    }
    form->MatrixRC[0]->setText(u"-1.5a"_s);
    EXPECT_EQ(form->MatrixRC[0]->text(), u"-1.5"_s);
    form->MatrixRC[3]->setText(u"2.x5"_s);
    EXPECT_EQ(form->MatrixRC[3]->text(), u"2.5"_s);
    form->CommandZero_Click();
    for (QLineEdit* box : form->MatrixRC) EXPECT_EQ(box->text(), u"0"_s);

    form->XSpace->setText(u"1"_s);
    form->Check3DTL->setChecked(false);
    form->OptionLine_Click(1);
    EXPECT_TRUE(form->Frame2D->isHidden());
    EXPECT_FALSE(form->Frame3D->isHidden());
    EXPECT_TRUE(form->Check3DTL->isChecked());
    EXPECT_EQ(form->XSpace->text(), u"1"_s);
    EXPECT_EQ(form->YSpace->text(), u"0.5"_s);
    form->OptionLine_Click(2);
    EXPECT_TRUE(form->Frame2D->isHidden());
    EXPECT_TRUE(form->Frame3D->isHidden());
}

TEST_F(TableWindow, ColourListsAddRemoveAndRelayout) {
    open();
    // Injected numbers: the header tint is lighter than the body tint from the same draw.
    ColorRandomSource = [] { return 0.9f; };
    form->TableAddReduce_Click(0);
    form->TableAddReduce_Click(2);
    ASSERT_EQ(form->GridHead->Rows(), 3);
    ASSERT_EQ(form->GridBody->Rows(), 4);
    const draw::Color head = TextToCdrColor(form->GridHead->CellText(2, 1));
    const draw::Color body = TextToCdrColor(form->GridBody->CellText(3, 1));
    const int headInk = head.CMYKCyan() + head.CMYKMagenta() + head.CMYKYellow() + head.CMYKBlack();
    const int bodyInk = body.CMYKCyan() + body.CMYKMagenta() + body.CMYKYellow() + body.CMYKBlack();
    EXPECT_LT(headInk, bodyInk);
    EXPECT_GT(bodyInk, 0);
    EXPECT_TRUE(form->GridHead->CellText(2, 1).startsWith(u"CMYK:"_s));

    // Removing: down to empty, then nothing more.
    form->TableAddReduce_Click(1);
    form->TableAddReduce_Click(1);
    EXPECT_EQ(form->GridHead->Rows(), 1);
    form->TableAddReduce_Click(1);
    EXPECT_EQ(form->GridHead->Rows(), 1);
    EXPECT_EQ(form->GridHead->RowHeight(0), 0);

    // Switching the layout discards what was added.
    form->OptionFill[1]->setChecked(true);
    form->OptionFill_Click(1);
    EXPECT_EQ(entries(form->GridBody, false), (QStringList{u"CMYK:5,0,0,0"_s, u"CMYK:0,0,8,0"_s}));
    EXPECT_EQ(entries(form->GridHead, false), QStringList{u"CMYK:20,0,0,0"_s});
    EXPECT_EQ(form->GridBody->ColWidth(1), 25);
    form->TableAddReduce_Click(2);
    EXPECT_EQ(form->GridBody->Cols(), 4);
    EXPECT_EQ(form->GridBody->ColWidth(3), 25);
    form->TableAddReduce_Click(3);
    form->TableAddReduce_Click(3);
    form->TableAddReduce_Click(3);
    form->TableAddReduce_Click(3);
    EXPECT_EQ(form->GridBody->Cols(), 1);
    form->OptionFill[0]->setChecked(true);
    form->OptionFill_Click(0);
    EXPECT_EQ(entries(form->GridBody, true), (QStringList{u"CMYK:5,0,0,0"_s, u"CMYK:0,0,8,0"_s}));
}

TEST_F(TableWindow, PanelsOpenAsChildren) {
    open();
    form->ShowBeautifyTable_Click();
    form->CommandModifyAlign_Click();
    QPointer<SmartTextAlign> first = form->AlignPanel.data();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parentWidget(), form.data());
    EXPECT_EQ(first->windowTitle(), u"智能为本对齐"_s);
    EXPECT_EQ(first->x(), 0);
    EXPECT_EQ(first->y(), form->Frame5->mapTo(form.data(), QPoint(0, 0)).y());
    EXPECT_EQ(form->CommandModifyAlign->text(), u"关闭文本对齐"_s);
    const qint32 handle = FormHandle(first);
    EXPECT_TRUE(registered(handle));
    form->CommandModifyAlign_Click();
    EXPECT_FALSE(first) << "the second click closes it";
    EXPECT_EQ(form->CommandModifyAlign->text(), u"启动文本对齐"_s);
    form->CommandModifyAlign_Click();
    ASSERT_TRUE(form->AlignPanel);
    EXPECT_NE(FormHandle(form->AlignPanel), handle) << "a third opens a new one";

    form->CommandAlignCeter_Click(0);
    QPointer<EasyAlign> one = form->CenterPanel.data();
    form->CommandAlignCeter_Click(0);
    ASSERT_TRUE(one);
    EXPECT_NE(form->CenterPanel.data(), one.data()) << "each click a further panel";
    EXPECT_EQ(one->parentWidget(), form.data());
    EXPECT_EQ(one->windowTitle(), u"智能居中"_s);

    // "居中": the stand-alone window, not a panel.
    RegisterFormFactory(u"EasyAlign"_s, [] { return new EasyAlign; });
    form->CommandAlignCeter_Click(1);
    QWidget* standalone = OpenForm(u"EasyAlign"_s);
    ASSERT_NE(standalone, nullptr);
    EXPECT_EQ(standalone->parentWidget(), nullptr);
    EXPECT_TRUE(standalone->isVisible());
    delete standalone;
}

} // namespace

namespace {

// "生成" with counts the drawing's table cannot hold (100000 × 100000 asked for 10^10
// cells) says what it holds and changes nothing; at the bounds it makes the grid; "+"
// stops at them too.
TEST_F(TableWindow, GeneratingBeyondTheTablesBoundsIsRefusedWithItsBounds) {
    open();
    const QString refusal = u"自绘表格最多%1行、%2列"_s.arg(TableDeal::MaxTableRows).arg(TableDeal::MaxTableCols);
    struct Case {
        int rows, cols;
        bool refused;
    } cases[] = {
        {100000, 100000, true},
        {TableDeal::MaxTableRows + 1, 2, true},
        {2, TableDeal::MaxTableCols + 1, true},
        {TableDeal::MaxTableRows, TableDeal::MaxTableCols, false},
    };
    for (const Case& c : cases) {
        ui->calls.clear();
        form->ClearAllRowCol_Click();
        form->Rows->setText(QString::number(c.rows));
        form->Cols->setText(QString::number(c.cols));
        form->CommandCreateFlexcell->click();
        EXPECT_EQ(ui->messages(), c.refused ? QStringList{refusal} : QStringList()) << c.rows << "×" << c.cols;
        EXPECT_EQ(form->FlexTable->Rows(), c.refused ? 1 : c.rows + 1) << c.rows << "×" << c.cols;
        EXPECT_EQ(form->FlexTable->Cols(), c.refused ? 1 : c.cols + 1) << c.rows << "×" << c.cols;
    }
    // At the bounds, "+" says so instead of growing.
    ui->calls.clear();
    form->AddRow_Click();
    form->AddCol_Click();
    EXPECT_EQ(ui->messages(), (QStringList{refusal, refusal}));
    EXPECT_EQ(form->FlexTable->Rows(), TableDeal::MaxTableRows + 1);
    EXPECT_EQ(form->FlexTable->Cols(), TableDeal::MaxTableCols + 1);
}

} // namespace
