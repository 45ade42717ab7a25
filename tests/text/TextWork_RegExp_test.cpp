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

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

class RegExpCommand : public test::DrawDocumentFixture {
protected:
    void SetUp() override {
        test::DrawDocumentFixture::SetUp();
        ui = new test::ScriptedUi;
        ui->autoOk = true;
        previousUi = platform::SetUi(std::unique_ptr<platform::Ui>(ui));
        office = backend.Install(test::OfficeBackend::Memory);
        w = std::make_unique<TextWork>();
        w->OptionRegExp->setChecked(true);
    }
    void TearDown() override {
        w.reset();
        backend.Remove();
        platform::SetUi(std::move(previousUi));
        test::DrawDocumentFixture::TearDown();
    }
    void choose(int source) {
        w->OptionTextSource[source]->setChecked(true);
        w->OptionTextSource_Click(source);
    }
    void method(int index) { w->OptionMethod[index]->click(); }
    void tick(int row) {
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
    w->CommandDoRegExp_Click();
    EXPECT_EQ(doc->Paragraphs(1), u"1.x1 2.x2 3.x3"_s);
    EXPECT_EQ(w->LabelDoaction->text(), u"Word文本编号正则处理完成"_s);

    // The basic operations reach the document too.
    doc->Content()->Select();
    w->OptionBasic->setChecked(true);
    w->CheckNumGap[0]->setChecked(true);
    w->CheckNumGap[1]->setChecked(false);
    w->RunBasicOperation(u"数字空隔"_s);
    EXPECT_EQ(doc->Paragraphs(1), u" 1.x 1  2.x 2  3.x 3"_s);
}

} // namespace
