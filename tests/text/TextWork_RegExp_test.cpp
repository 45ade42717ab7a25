// The text window's regular-expression command on each source: the texts it builds from
// the window's controls, the text box and its history, the grid, the drawing in one undo
// step, the office sources through the in-memory office, and the status lines.
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "automation/office/Spreadsheet.h"
#include "automation/office/WordProcessor.h"
#include "common/FlexGrid.h"
#include "support/DrawDocumentFixture.h"
#include "support/OfficeBackends.h"
#include "support/ScriptedUi.h"
#include "text/TextWork.h"
#include "TextWindowUser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

class RegExpCommand : public test::DrawDocumentFixture {
protected:
    // Each test gets a ScriptedUi installed as the platform UI, with autoOk set, an in-memory
    // office backend and a fresh TextWork in regular-expression mode.
    void SetUp() override {
        test::DrawDocumentFixture::SetUp();
        ui = new test::ScriptedUi;
        ui->autoOk = true;
        // The raw pointer is kept for reading messages while SetUi takes ownership. The UI it
        // returns is kept and handed back in TearDown.
        previousUi = platform::SetUi(std::unique_ptr<platform::Ui>(ui));
        office = backend.Install(test::OfficeBackend::Memory);
        w = std::make_unique<TextWork>();
        w->OptionRegExp->setChecked(true);
    }
    void TearDown() override {
        // The window goes first, while the office backend and the scripted UI it may use are still
        // installed.
        w.reset();
        backend.Remove();
        platform::SetUi(std::move(previousUi));
        test::DrawDocumentFixture::TearDown();
    }
    void choose(int source) {
        w->OptionTextSource[source]->setChecked(true);
        // setChecked alone does not run the window's source switch, so the click handler is called
        // for the chosen source as well.
        w->OptionTextSource_Click(source);
    }
    // click() emits the button's signals, so the window reacts to the choice of action, unlike
    // setChecked.
    void method(int index) { w->OptionMethod[index]->click(); }
    void tick(int row) {
        // The tick is set through the model, with no mouse or key event; row n stands for group n.
        w->GridSubMatch->model()->setData(w->GridSubMatch->model()->index(row, 3), Qt::Checked, Qt::CheckStateRole);
    }

    test::ScriptedUi* ui = nullptr;
    std::unique_ptr<platform::Ui> previousUi;
    test::InstalledOfficeBackend backend;
    office::OfficeSuite* office = nullptr;
    std::unique_ptr<TextWork> w;
};

TEST_F(RegExpCommand, TextBoxAndTheGroupsTicked) {
    choose(TextWork::SrcTextBox);
    w->CommandDoRegExp_Click();
    EXPECT_EQ(ui->messages().last(), u"请先设置正则表达式！"_s);

    // Groups 2 and 3 of "(\w)(\d)(\d)" are ticked, and GroupChoiceText joins their numbers with a
    // NUL. On "a12 b34" the matches a12 and b34 give the lines "1\t2" and "3\t4": one line per
    // match, groups separated by tabs.
    w->TextRegExp->setText(u"(\\w)(\\d)(\\d)"_s);
    method(0); // 提取: any number of groups
    tick(2);
    tick(3);
    EXPECT_EQ(w->GroupChoiceText(), u"2"_s + QChar(0) + u"3"_s);
    w->InputTXT->setPlainText(u"a12 b34"_s);
    w->CommandDoRegExp_Click();
    EXPECT_EQ(w->InputTXT->toPlainText(), u"1\t2\n3\t4"_s);
    // Without a match the box stays, but its text still went to the history.
    const int before = w->ListHistory->count();
    w->InputTXT->setPlainText(u"nothing"_s);
    w->CommandDoRegExp_Click();
    EXPECT_EQ(w->InputTXT->toPlainText(), u"nothing"_s);
    EXPECT_EQ(w->ListHistory->count(), before + 1);

    // The box uses the first ticked group only.
    method(1);
    // tick sets, not toggles, so groups 2 and 3 stay ticked. Replacing the first one, "1" in
    // "a12", gives "a#2".
    tick(2);
    w->TextInsertOrReplace->setPlainText(u"#"_s);
    w->InputTXT->setPlainText(u"a12"_s);
    w->CommandDoRegExp_Click();
    EXPECT_EQ(w->InputTXT->toPlainText(), u"a#2"_s);

    method(5);
    w->TextQianZ->setText(u"第"_s);
    w->TextHouZ->setText(u"条"_s);
    w->InputTXT->setPlainText(u"a12 b34"_s);
    w->CommandDoRegExp_Click();
    // The number sits between 第 and 条 in front of "12" and "34", counting 1 and 2 over the
    // matches.
    EXPECT_EQ(w->InputTXT->toPlainText(), u"a第1条12 b第2条34"_s);
}

TEST_F(RegExpCommand, GridNumbersEachCellFromTheStart) {
    choose(TextWork::SrcTable);
    w->TextRegExp->setText(u"x"_s);
    method(5);
    w->GridRst->SetCellText(1, 1, u"x x"_s);
    w->GridRst->SetCellText(2, 1, u"x"_s);
    w->GridRst->SetActiveCell(1, 1);
    w->GridRst->setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 1), true);
    // Numbering starts again in each selected cell: (1,1) "x x" becomes "1x 2x", and (2,1) "x"
    // becomes "1x", not "3x".
    w->CommandDoRegExp_Click();
    EXPECT_EQ(w->GridRst->CellText(1, 1), u"1x 2x"_s);
    EXPECT_EQ(w->GridRst->CellText(2, 1), u"1x"_s);
}

TEST_F(RegExpCommand, DrawingTextsInOneUndoStepWithTheirStatus) {
    choose(TextWork::SrcCDR);
    w->TextRegExp->setText(u"\\d+"_s);
    method(1);
    w->TextInsertOrReplace->setPlainText(u"N"_s);
    w->CommandDoRegExp_Click();
    EXPECT_EQ(ui->messages().last(), u"没有选中任何文本"_s);

    const draw::Shape s = layer.CreateArtisticText(20, 100, u"a1 b22"_s, 0, 0, u"DejaVu Sans"_s, 12);
    s.CreateSelection();
    // The undo list is measured first, so the replacement must add exactly one step.
    const int steps = int(doc.UndoList().size());
    w->CommandDoRegExp_Click();
    EXPECT_EQ(s.Text().Story().Text(), u"aN bN"_s);
    EXPECT_EQ(w->LabelDoaction->text(), u"CDR文本替换正则处理完成"_s);
    EXPECT_EQ(int(doc.UndoList().size()), steps + 1);
    doc.Undo();
    EXPECT_EQ(s.Text().Story().Text(), u"a1 b22"_s);

    choose(TextWork::SrcPs);
    w->CommandDoRegExp_Click();
    EXPECT_EQ(ui->messages().last(), u"哎呀,PS正则功能还未编写，写不写看心情哦！"_s);
}

TEST_F(RegExpCommand, SheetsGetLineFeedsAndTheStatusSaysHowTheRunEnded) {
    office::ExcelAppPtr excel = office->AttachExcel();
    const office::WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    // The WPS sheet source acts here on the workbook attached through AttachExcel, and the status
    // line names Excel. The replacement's "\n" reaches the cell: "a1" becomes "ax\ny".
    sheet->Range(1, 1, 2, 1)->SetValues({{u"a1"_s}, {u"b2"_s}});
    sheet->Range(1, 1, 2, 1)->Select();
    choose(TextWork::SrcWpsSheet);
    w->TextRegExp->setText(u"\\d"_s);
    method(1);
    w->TextInsertOrReplace->setPlainText(u"x\ny"_s);
    w->CommandDoRegExp_Click();
    EXPECT_EQ(sheet->Cells(1, 1)->Text(), u"ax\ny"_s);
    EXPECT_EQ(w->LabelDoaction->text(), u"Excel文本替换正则处理完成"_s);

    // A colour the office refuses stops the run; the status says so, with the reason.
    method(4);
    w->TextRegExp->setText(u"a"_s);
    w->CommandPickColor->setText(u"-7"_s);
    w->CommandDoRegExp_Click();
    EXPECT_TRUE(w->LabelDoaction->text().startsWith(u"Excel文本字体设置正则处理中途出错，已停止："_s))
        << w->LabelDoaction->text().toStdString();
    EXPECT_TRUE(excel->ScreenUpdating());
}

TEST_F(RegExpCommand, WordDocumentsAndTheBasicOperations) {
    office::WordAppPtr word = office->AttachWord();
    const office::WordDocumentPtr doc = word->AddDocument();
    doc->Range(0, 0)->SetText(u"x1 x2 x3"_s);
    doc->Content()->Select();
    choose(TextWork::SrcWord);
    w->TextRegExp->setText(u"x"_s);
    method(5);
    w->TextHouZ->setText(u"."_s);
    // With an empty prefix and "." as suffix, "x1 x2 x3" becomes "1.x1 2.x2 3.x3".
    w->CommandDoRegExp_Click();
    EXPECT_EQ(doc->Paragraphs(1), u"1.x1 2.x2 3.x3"_s);
    EXPECT_EQ(w->LabelDoaction->text(), u"Word文本编号正则处理完成"_s);

    // The basic operations reach the document too.
    doc->Content()->Select();
    w->OptionBasic->setChecked(true);
    w->CheckNumGap[0]->setChecked(true);
    w->CheckNumGap[1]->setChecked(false);
    // With only the first CheckNumGap ticked, a blank goes in front of each digit: "1.x1 2.x2
    // 3.x3" becomes " 1.x 1  2.x 2  3.x 3".
    w->RunBasicOperation(u"数字空隔"_s);
    EXPECT_EQ(doc->Paragraphs(1), u" 1.x 1  2.x 2  3.x 3"_s);
}

// The user's order: the action, then "匹配()中子项" to see the groups, a tick, 执行. The
// match mode and the action are separate choices, so the action is still chosen.
TEST_F(RegExpCommand, AGroupIsReplacedAfterTheMatchModeIsChosen) {
    // The window is shown so that the clicks and typing reach its widgets as a user's would.
    w->show();
    test::userClick(w->OptionTextSource[TextWork::SrcTextBox]);
    test::userClick(w->OptionRegExp);
    ASSERT_TRUE(w->FrameRegExp->isVisible());
    w->InputTXT->setPlainText(u"a1b2"_s);
    QTest::keyClicks(w->TextRegExp, u"(\\d)"_s);
    test::userClick(w->OptionMethod[1]); // 替换
    test::userClick(w->OptionRegExpSubMatch);
    EXPECT_TRUE(w->OptionRegExpSubMatch->isChecked());
    EXPECT_TRUE(w->OptionMethod[1]->isChecked()) << "choosing the match mode cleared the action";
    ASSERT_TRUE(w->GridSubMatch->isVisible());
    // The one group of "(\d)" appears as row 1, which is ticked by a click and the space bar. On
    // "a1b2", replacing it with "#" gives "a#b#", with no message shown.
    ASSERT_EQ(w->GridSubMatch->Rows(), 2);
    test::userToggleTick(w->GridSubMatch, 1, 3);
    ASSERT_TRUE(w->GridSubMatch->CellChecked(1, 3));
    QTest::keyClicks(w->TextInsertOrReplace, u"#"_s);
    test::userClick(w->CommandDoRegExp);
    EXPECT_EQ(w->InputTXT->toPlainText(), u"a#b#"_s);
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();

    // And the other way round: an action chosen after the mode keeps the mode.
    test::userClick(w->OptionMethod[2]); // 前插
    EXPECT_TRUE(w->OptionRegExpSubMatch->isChecked());
    test::userClick(w->OptionRegExpAll);
    EXPECT_TRUE(w->OptionMethod[2]->isChecked());
}

// 执行 without an action runs nothing on any source and says so; no status line reads
// done. A drawing text, a sheet cell and a Word text stay as they were.
TEST_F(RegExpCommand, WithoutAnActionNothingRunsAndNothingIsReportedDone) {
    // A drawing text, a sheet cell and a Word text, each "a1", are selected before any action is
    // chosen.
    const draw::Shape text = layer.CreateArtisticText(20, 100, u"a1"_s, 0, 0, u"DejaVu Sans"_s, 12);
    text.CreateSelection();
    office::ExcelAppPtr excel = office->AttachExcel();
    const office::WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    sheet->Range(1, 1, 1, 1)->SetValues({{u"a1"_s}});
    sheet->Range(1, 1, 1, 1)->Select();
    office::WordAppPtr word = office->AttachWord();
    const office::WordDocumentPtr document = word->AddDocument();
    document->Range(0, 0)->SetText(u"a1"_s);
    document->Content()->Select();
    const int steps = int(doc.UndoList().size());

    w->show();
    test::userClick(w->OptionRegExp);
    QTest::keyClicks(w->TextRegExp, u"\\d"_s);
    w->TextInsertOrReplace->setPlainText(u"#"_s);
    w->InputTXT->setPlainText(u"a1"_s);
    const int sources[] = {TextWork::SrcTextBox, TextWork::SrcTable,   TextWork::SrcCDR,      TextWork::SrcExcel,
                           TextWork::SrcWord,    TextWork::SrcWpsSheet, TextWork::SrcWpsWriter};
    for (int source : sources) {
        // Calls are cleared for each source, so exactly one message is counted per 执行.
        ui->calls.clear();
        test::userClick(w->OptionTextSource[source]);
        // The status is preset to a text without "处理完成", so any source that wrote a done status
        // would be caught.
        w->LabelDoaction->setText(u"对正则表达式整体所匹配的每一个结果进行处理"_s);
        test::userClick(w->CommandDoRegExp);
        ASSERT_EQ(ui->messages().size(), 1) << source;
        EXPECT_TRUE(ui->messages()[0].startsWith(u"请先选择处理方式"_s)) << source;
        EXPECT_FALSE(w->LabelDoaction->text().contains(u"处理完成"_s)) << source;
    }
    // Afterwards nothing has changed: the box text, an empty history, the drawing text, the undo
    // list, the cell and the Word paragraph.
    EXPECT_EQ(w->InputTXT->toPlainText(), u"a1"_s);
    EXPECT_EQ(w->ListHistory->count(), 0);
    EXPECT_EQ(text.Text().Story().Text(), u"a1"_s);
    EXPECT_EQ(int(doc.UndoList().size()), steps);
    EXPECT_EQ(sheet->Cells(1, 1)->Text(), u"a1"_s);
    EXPECT_EQ(document->Paragraphs(1), u"a1"_s);
}

} // namespace
