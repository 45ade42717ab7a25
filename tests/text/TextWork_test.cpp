// The text window offscreen: load state and layout per source, the basic-operation
// dispatch by (button, source) with recording engines, history, sums, the group grid's
// ticks, the font and colour settings, the text-object panel and the builder link.
#include "automation/draw/Color.h"
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "common/FlexGrid.h"
#include "support/DrawDocumentFixture.h"
#include "text/C_StringWork_Grid.h"
#include "text/TextWork.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each test gets a fresh window whose six engine hooks are replaced by recorders. A test can then
// tell from the recorded prefix which engine a button reached, and for the text-box, grid and
// drawing engines it can read the parameters the window handed over.
class TextWindow : public test::DrawDocumentFixture {
protected:
    void SetUp() override {
        test::DrawDocumentFixture::SetUp();
        w = std::make_unique<TextWork>();
        // The text-box engine records "box:" plus the operation and copies the parameters. It also
        // wraps the text in angle brackets, so the box contents show how often it ran: two runs
        // turn "a" into "<<a>>".
        w->Engines.OnString = [this](const QString& n, QString& t, StringWorkParams& p) {
            calls << u"box:"_s + n;
            seen = p;
            t = u"<"_s + t + u">"_s;
        };
        // Sets Sum to 6.5 so that a sum run through the table source has a recognisable total to
        // show in the frame title.
        w->Engines.InGrid = [this](FlexGrid&, const QString& n, StringWorkParams& p) {
            calls << u"grid:"_s + n;
            seen = p;
            p.Sum = 6.5;
        };
        // Returns cdrAnswer, which a test sets to false to stand for a drawing run that did not
        // finish.
        w->Engines.InCDR = [this](const QString& n, StringWorkParams& p) {
            calls << u"cdr:"_s + n;
            seen = p;
            return cdrAnswer;
        };
        // One hook serves both sheet sources. The wps flag picks the recorded prefix, so the Excel
        // and WPS sheet sources stay apart in calls. Sum is set to 3 for the sum message.
        w->Engines.InExcel = [this](const QString& n, StringWorkParams& p, bool wps) {
            calls << (wps ? u"wpssheet:"_s : u"sheet:"_s) + n;
            p.Sum = 3;
        };
        // The Photoshop and Word hooks only record their call. They copy no parameters, so seen
        // keeps what an earlier engine left.
        w->Engines.InPhotoshop = [this](const QString& n, StringWorkParams&) { calls << u"ps:"_s + n; };
        w->Engines.InWord = [this](const QString& n, StringWorkParams&, bool wps) {
            calls << (wps ? u"wpsword:"_s : u"word:"_s) + n;
        };
    }
    // The window is reset first, so it is destroyed before the base fixture's own teardown runs.
    void TearDown() override {
        w.reset();
        test::DrawDocumentFixture::TearDown();
    }
    // Acts like a user's click: the source's radio button is checked, then the window's handler
    // for that source runs and sets up the frames and width the tests check.
    void choose(int source) {
        w->OptionTextSource[source]->setChecked(true);
        w->OptionTextSource_Click(source);
    }
    std::unique_ptr<TextWork> w;
    // calls holds every engine call in order, as prefix plus operation name; seen holds the
    // parameters last passed to the box, grid or drawing engine.
    QStringList calls;
    StringWorkParams seen;
    // True makes the drawing engine report a completed run.
    bool cdrAnswer = true;
};

// Checks the defaults a new window comes up with, then, for every source, which frames show and
// which of two widths the window takes.
TEST_F(TextWindow, LoadStateAndLayoutBySource) {
    EXPECT_EQ(w->windowTitle(), u"文本处理"_s);
    EXPECT_EQ(w->ChosenSource(), int(TextWork::SrcCDR));
    EXPECT_TRUE(w->OptionH->isChecked());
    EXPECT_TRUE(w->OptionBasic->isChecked());
    EXPECT_TRUE(w->OptionRegExpAll->isChecked());
    EXPECT_EQ(w->TextAddRow->text(), u"10"_s);
    EXPECT_EQ(w->TextAddCol->text(), u"10"_s);
    EXPECT_EQ(w->TextColNum->text(), u"3"_s);
    EXPECT_EQ(w->Expression->text(), u"x+1"_s);
    EXPECT_EQ(w->TextPunctuation->text(), u"，,.。、？?！!:;：；"_s);
    EXPECT_EQ(w->GridRst->Rows(), 30);
    EXPECT_EQ(w->GridRst->Cols(), 5);
    EXPECT_EQ(w->GridSubMatch->CellText(0, 2), u"表达式范围"_s);
    EXPECT_EQ(w->HistoryIndex, -1);
    EXPECT_EQ(w->GetMethod(), QString());
    // 4035 and 11100 twips as drawn, or wider where the left column's captions need it:
    // the narrow window shows the left column, the wide one the frames beside it too.
    const int narrow = w->width(), wide = w->FrameTable->x() + 473 + 11;
    EXPECT_GE(narrow, 4035 / 15);
    // The narrow width is the left column's width plus 15 pixels, so it tracks the column rather
    // than a fixed number.
    EXPECT_EQ(narrow, w->findChild<QWidget*>(u"LeftColumn"_s)->width() + 15);
    EXPECT_GE(wide, 11100 / 15);

    // For one source: whether the text-input, table and load frames show, and which width the
    // window should take.
    struct Case {
        int source;
        bool text, table, load;
        int width;
    };
    const Case cases[] = {
        {TextWork::SrcTextBox, true, false, true, wide},  {TextWork::SrcTable, false, true, true, wide},
        {TextWork::SrcPs, false, false, false, wide},     {TextWork::SrcCDR, false, false, false, narrow},
        {TextWork::SrcExcel, false, false, false, narrow},  {TextWork::SrcWord, false, false, false, narrow},
        {TextWork::SrcWpsSheet, false, false, false, narrow}, {TextWork::SrcWpsWriter, false, false, false, narrow},
    };
    // The font box is filled again before every switch. That way each narrow source's reset to
    // "未设置" is seen on its own and is not carried over from an earlier case.
    for (const Case& c : cases) {
        w->TextFont->setText(u"宋体"_s);
        choose(c.source);
        EXPECT_EQ(w->FrameTextInput->isVisibleTo(w.get()), c.text) << c.source;
        EXPECT_EQ(w->FrameTable->isVisibleTo(w.get()), c.table) << c.source;
        EXPECT_EQ(w->FrameLoadCDRText->isVisibleTo(w.get()), c.load) << c.source;
        EXPECT_EQ(w->width(), c.width) << c.source;
        // Only the narrow sources are checked for the reset; the font box of a wide source is not
        // asserted either way.
        if (c.width == narrow) {
            EXPECT_EQ(w->TextFont->text(), u"未设置"_s) << c.source;
        }
    }
    // Switching to regular-expression mode swaps the frames: the basic-operation frame hides, and
    // the regex frame and its action label show.
    w->OptionRegExp->setChecked(true);
    EXPECT_FALSE(w->FrameBasic->isVisibleTo(w.get()));
    EXPECT_TRUE(w->FrameRegExp->isVisibleTo(w.get()));
    EXPECT_TRUE(w->LabelDoaction->isVisibleTo(w.get()));
}

// Runs each of the 13 basic operations under each of the 8 sources. Each run must record exactly
// the one expected engine call, or none at all.
TEST_F(TextWindow, BasicOperationsDispatchBySource) {
    const QString ops[] = {u"自定义替换"_s, u"数字自变"_s, u"数字空隔"_s, u"阿数->中数"_s, u"中数->阿数"_s,
                           u"繁体转简体"_s, u"简体转繁体"_s, u"累加"_s,     u"计算"_s,
                           u"删除头尾及重复空格"_s, u"标点符号->空格"_s, u"删除空行"_s, u"折叠"_s};
    // Per source, the operations that run (the others are dashes): CDR, box, grid, sheet,
    // PS, Word, and the WPS ones as their office counterparts.
    const QString yes[] = {u"111111"_s, u"111111"_s, u"111111"_s, u"111111"_s, u"111111"_s, u"111111"_s,
                           u"111111"_s, u"111101"_s, u"111101"_s, u"111110"_s, u"111110"_s, u"110110"_s,
                           u"001100"_s};
    // column picks the character of each yes string for a source. The WPS sources share the column
    // of their office counterpart but record their own prefix.
    const struct {
        int source, column;
        QString prefix;
    } sources[] = {{TextWork::SrcCDR, 0, u"cdr:"_s},     {TextWork::SrcTextBox, 1, u"box:"_s},
                   {TextWork::SrcTable, 2, u"grid:"_s},  {TextWork::SrcExcel, 3, u"sheet:"_s},
                   {TextWork::SrcPs, 4, u"ps:"_s},       {TextWork::SrcWord, 5, u"word:"_s},
                   {TextWork::SrcWpsSheet, 3, u"wpssheet:"_s}, {TextWork::SrcWpsWriter, 5, u"wpsword:"_s}};
    // One gap box is ticked so that "数字空隔" has work to do; with neither ticked it runs no engine
    // at all.
    w->CheckNumGap[0]->setChecked(true);
    // Answers any message box on its own, so operations that report something, such as sums, do
    // not wait for a click.
    ui->autoOk = true;
    for (const auto& s : sources) {
        choose(s.source);
        for (int i = 0; i < 13; ++i) {
            // Cleared for each operation, so the comparison covers only that operation's calls.
            calls.clear();
            w->RunBasicOperation(ops[i]);
            // Example: for SrcWord (column 5) and "累加" (row "111101"), character 5 is '1', so the
            // expected list is {"word:累加"}. For SrcPs (column 4) the character is '0', so nothing
            // may be recorded.
            const QStringList expected = yes[i][s.column] == u'1' ? QStringList{s.prefix + ops[i]} : QStringList{};
            EXPECT_EQ(calls, expected) << s.prefix.toStdString() << ops[i].toStdString();
        }
    }
}

// Checks that the window copies its fields into the parameters before it calls the engine, and how
// line breaks and bad numbers are treated on the way.
TEST_F(TextWindow, FieldsWrittenBeforeTheEngineRuns) {
    choose(TextWork::SrcCDR);
    // The find text holds a CRLF and a vertical tab; each reaches the engine as a single "\r", so
    // "a\r\nb\vc" becomes "a\rb\rc".
    w->REPA->setText(u"a\r\nb\u000Bc"_s);
    w->REPB->setText(u"x\r\ny"_s);
    w->RunBasicOperation(u"自定义替换"_s);
    EXPECT_EQ(seen.FindText, u"a\rb\rc"_s);
    EXPECT_EQ(seen.ReplaceText, u"x\ry"_s);
    // GapFlags has one character per gap checkbox, in order. Box 0 is left unticked in this test
    // and box 1 is ticked, so the flags read "01".
    w->CheckNumGap[1]->setChecked(true);
    w->RunBasicOperation(u"数字空隔"_s);
    EXPECT_EQ(seen.GapFlags, u"01"_s);
    w->CheckSimpleChn->setChecked(true);
    w->CheckRMB->setChecked(true);
    w->RunBasicOperation(u"阿数->中数"_s);
    EXPECT_TRUE(seen.SimpleDigits);
    EXPECT_TRUE(seen.MoneyMode);

    choose(TextWork::SrcTable);
    // A column count that is not a number falls back to 3, both in the parameters and in the box
    // itself.
    w->TextColNum->setText(u"abc"_s);
    w->RunBasicOperation(u"折叠"_s);
    EXPECT_EQ(seen.Count, 3);
    EXPECT_EQ(w->TextColNum->text(), u"3"_s);
    w->TextColNum->setText(u"4"_s);
    w->RunBasicOperation(u"折叠"_s);
    EXPECT_EQ(seen.Count, 4);

    // A drawing run that stopped half-way is told.
    choose(TextWork::SrcCDR);
    // The false return from the drawing engine is what makes the window report a stop. autoOk lets
    // that message through without blocking.
    cdrAnswer = false;
    ui->autoOk = true;
    w->RunBasicOperation(u"计算"_s);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].contains(u"停止"_s));
}

// Covers the text-box history (one entry for each operation that ran, shortened labels, restore by
// double click), clearing, and how sums are reported for the table and sheet sources.
TEST_F(TextWindow, TextBoxHistoryAndSums) {
    choose(TextWork::SrcTextBox);
    w->InputTXT->setPlainText(u"first\nline"_s);
    w->RunBasicOperation(u"数字空隔"_s); // neither gap ticked: nothing, no history
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(w->HistoryIndex, -1);
    // Each operation that ran first stores the text as it was, with line breaks as CRLF, so
    // History.last() is the text before the run: "first\nline" is stored as "first\r\nline".
    for (const QString& op : {u"删除空行"_s, u"计算"_s}) {
        const QString before = w->InputTXT->toPlainText();
        w->RunBasicOperation(op);
        EXPECT_EQ(w->History.last(), QString(before).replace(u"\n"_s, u"\r\n"_s)) << op.toStdString();
    }
    // Two runs of the recording box engine wrapped the text twice.
    EXPECT_EQ(w->InputTXT->toPlainText(), u"<<first\nline>>"_s);
    EXPECT_EQ(w->ListHistory->count(), 2);

    // A text of 150 characters gets a list label of only its first 100. Restoring it brings back
    // all 150, so the label is for display only and the history keeps the whole text.
    const QString longText = QString(150, u'长');
    w->HistoryBackup(longText);
    EXPECT_EQ(w->ListHistory->item(2)->text(), QString(100, u'长'));
    // A double click loads entry 2 into the box and makes it the current history index.
    w->ListHistory_DblClick(2);
    EXPECT_EQ(w->InputTXT->toPlainText(), longText);
    EXPECT_EQ(w->HistoryIndex, 2);

    // Clearing under the text-box source empties the box, the history list and the index, which
    // goes back to -1.
    w->CommandClearTxtInput_Click();
    EXPECT_EQ(w->HistoryIndex, -1);
    EXPECT_EQ(w->ListHistory->count(), 0);
    EXPECT_TRUE(w->InputTXT->toPlainText().isEmpty());

    choose(TextWork::SrcTable);
    // The table source shows the grid engine's 6.5 in its frame title. The sheet source reports
    // its 3 as a message box instead.
    w->RunBasicOperation(u"累加"_s);
    EXPECT_EQ(w->FrameTable->title(), u"选区合计：6.5"_s);
    choose(TextWork::SrcExcel);
    ui->autoOk = true;
    w->RunBasicOperation(u"累加"_s);
    EXPECT_EQ(ui->messages(), QStringList{u"选区合计：3"_s});
    // Clearing under the table source shrinks the grid to 1×1 instead of emptying the text box.
    choose(TextWork::SrcTable);
    w->CommandClearTxtInput_Click();
    EXPECT_EQ(w->GridRst->Rows(), 1);
    EXPECT_EQ(w->GridRst->Cols(), 1);
}

// A sum whose engine had nothing to sum (a grid of one data row, no sheet) shows no total:
// not the value an earlier operation left in the settings.
TEST_F(TextWindow, ASumThatDidNotRunShowsNoTotal) {
    // These engines record their call but never write Sum. They stand for engines that found
    // nothing to sum.
    w->Engines.InGrid = [this](FlexGrid&, const QString& n, StringWorkParams&) { calls << u"grid:"_s + n; };
    w->Engines.InExcel = [this](const QString& n, StringWorkParams&, bool) { calls << u"sheet:"_s + n; };
    w->Params.Sum = 42; // left by "数字自变"
    choose(TextWork::SrcTable);
    // The title is kept so that an unchanged title proves no total was written.
    const QString title = w->FrameTable->title();
    w->RunBasicOperation(u"累加"_s);
    EXPECT_EQ(w->FrameTable->title(), title);
    choose(TextWork::SrcExcel);
    w->RunBasicOperation(u"累加"_s);
    EXPECT_TRUE(ui->messages().isEmpty());
    // Both engines were reached, so the missing total comes from Sum being left unset, not from
    // the call being skipped.
    EXPECT_EQ(calls, (QStringList{u"grid:累加"_s, u"sheet:累加"_s}));
    EXPECT_EQ(w->Params.Sum, 42) << "the settings keep what they held";
    // A sum that ran shows its total, a zero included.
    w->Engines.InGrid = [](FlexGrid&, const QString&, StringWorkParams& p) { p.Sum = 0; };
    choose(TextWork::SrcTable);
    w->RunBasicOperation(u"累加"_s);
    EXPECT_EQ(w->FrameTable->title(), u"选区合计：0"_s);
}

// The group grid is rebuilt from the pattern, with a header row plus one row per group. The error
// label follows the pattern, and the check column follows the chosen method.
TEST_F(TextWindow, GroupGridFollowsThePatternAndTicksOneRow) {
    w->OptionRegExp->setChecked(true);
    // An unbalanced pattern puts an error text in place of the dashes; a balanced one brings the
    // dashes back.
    w->TextRegExp->setText(u"(a)(b)(c"_s);
    EXPECT_NE(w->RegInfo->text(), u"注意错误提示：--------------"_s);
    w->TextRegExp->setText(u"(a)(b)(c)"_s);
    EXPECT_EQ(w->RegInfo->text(), u"注意错误提示：--------------"_s);
    // Three groups plus the header give 4 rows. Row 2 holds group number 2 and its text "(b)" in
    // columns 1 and 2.
    ASSERT_EQ(w->GridSubMatch->Rows(), 4);
    EXPECT_EQ(w->GridSubMatch->CellText(2, 1), u"2"_s);
    EXPECT_EQ(w->GridSubMatch->CellText(2, 2), u"(b)"_s);

    // Sets the check state through the model, as an edit in the view would, so the grid's own
    // rules for edits apply.
    auto tick = [&](int row) {
        w->GridSubMatch->model()->setData(w->GridSubMatch->model()->index(row, 3), Qt::Checked,
                                          Qt::CheckStateRole); // a user's edit
    };
    // In replace mode only one row stays ticked: ticking row 3 after row 1 leaves row 3 alone.
    w->OptionMethod[1]->click(); // 替换
    tick(1);
    tick(3);
    EXPECT_FALSE(w->GridSubMatch->CellChecked(1, 3));
    EXPECT_TRUE(w->GridSubMatch->CellChecked(3, 3));
    // Extract mode keeps every tick. Row 3 is still ticked from replace mode, and rows 1 and 2
    // join it.
    w->OptionMethod[0]->click(); // 提取: any number
    tick(1);
    tick(2);
    EXPECT_TRUE(w->GridSubMatch->CellChecked(1, 3));
    EXPECT_TRUE(w->GridSubMatch->CellChecked(2, 3));
    EXPECT_TRUE(w->GridSubMatch->CellChecked(3, 3));

    // An empty pattern leaves only the header row.
    w->TextRegExp->clear();
    EXPECT_EQ(w->GridSubMatch->Rows(), 1);

    // Snippets and the visibility toggles.
    w->CommandInputRegexp_Click(4);
    EXPECT_EQ(w->TextRegExp->text(), u"\\."_s);
    // The first two characters are selected, and the sub-match button wraps that selection in
    // parentheses.
    w->TextRegExp->setSelection(0, 2);
    w->CommandSetSubMatch_Click();
    EXPECT_EQ(w->TextRegExp->text(), u"(\\.)"_s);
    // The sub-match option shows the group grid and hides Frame1.
    w->OptionRegExpSubMatch_Click();
    EXPECT_TRUE(w->GridSubMatch->isVisibleTo(w.get()));
    EXPECT_FALSE(w->Frame1->isVisibleTo(w.get()));
    // Method option 5 is "编号". Only that method's parameter frame shows; frame 1 stays hidden.
    w->OptionMethod[5]->click();
    EXPECT_EQ(w->GetMethod(), u"编号"_s);
    EXPECT_TRUE(w->FrameRegActionPara[5]->isVisibleTo(w.get()));
    EXPECT_FALSE(w->FrameRegActionPara[1]->isVisibleTo(w.get()));
    // The start-number box filters what is typed: "-1.5a" keeps "1.5", so the minus sign and the
    // letter are dropped.
    w->StartNum->setText(u"-1.5a"_s);
    EXPECT_EQ(w->StartNum->text(), u"1.5"_s);
}

// The font spec is six fields joined by NUL: font, size, bold, italic, underline and colour. Unset
// fields show "未设置", "SN", "BN", "IN", "UN" and "0".
TEST_F(TextWindow, FontSpecText) {
    const QChar nul(0);
    EXPECT_EQ(w->GetFontSpecText(), QStringList({u"未设置"_s, u"SN"_s, u"BN"_s, u"IN"_s, u"UN"_s, u"0"_s}).join(nul));
    choose(TextWork::SrcCDR);
    w->SetPickedFont(u"黑体"_s);
    w->SetPickedFontSize(true, u"12"_s);
    // The three flags are bold, italic and underline in that order; a set flag turns "N" into "Y",
    // giving BY, IN, UY.
    w->SetPickedFontStyles(true, false, true);
    w->OptionRegExp->setChecked(true);
    // Each font test puts the window in regex mode with method 4 before it uses the font and
    // colour controls.
    w->OptionMethod[4]->click();

    // A drawing colour picked by a click on a red rectangle.
    const draw::Shape r = layer.CreateRectangle(0, 50, 50, 0);
    draw::Color red = app.CreateColor();
    red.RGBAssign(255, 0, 0);
    r.ApplyUniformFill(red);
    // The click at (25,25) falls inside the 0..50 rectangle, so the handler reads its red fill as
    // "RGB:255,0,0".
    input->click(25, 25);
    w->CommandPickColor_MouseDown(Qt::LeftButton);
    EXPECT_EQ(w->GetFontSpecText(),
              QStringList({u"黑体"_s, u"12"_s, u"BY"_s, u"IN"_s, u"UY"_s, u"RGB:255,0,0"_s}).join(nul));
    // The button's background takes the picked colour as well as its text.
    EXPECT_EQ(w->CommandPickColor->palette().color(QPalette::Window), QColor(255, 0, 0));
    // A cancelled click changes nothing.
    input->cancel();
    // After a cancelled click the label keeps the colour picked before.
    w->CommandPickColor_MouseDown(Qt::LeftButton);
    EXPECT_EQ(w->CommandPickColor->text(), u"RGB:255,0,0"_s);
    // Cleared: "0".
    w->CommandUnSetCor_Click();
    EXPECT_TRUE(w->GetFontSpecText().endsWith(QString(nul) + u"0"_s));

    // Office sources: the OLE value of the chosen colour.
    choose(TextWork::SrcWord);
    // Office sources take their colour from the queued dialog answer and store it as R + G·256 +
    // B·65536: (1,2,3) gives 1 + 512 + 196608 = 197121.
    ui->answer(QColor(1, 2, 3));
    w->CommandPickColor_MouseDown(Qt::LeftButton);
    EXPECT_EQ(w->CommandPickColor->text(), QString::number(1 + 2 * 256 + 3 * 65536));
    EXPECT_TRUE(w->GetFontSpecText().endsWith(QString(nul) + QString::number(1 + 2 * 256 + 3 * 65536)));
}

// A click where the drawing has no colour (no shape, or a shape without fill) changes
// neither the label nor its colour: the unset label stays unset, a picked colour stays.
TEST_F(TextWindow, AColourClickOnAnEmptySpotChangesNothing) {
    choose(TextWork::SrcCDR);
    w->OptionRegExp->setChecked(true);
    w->OptionMethod[4]->click();
    // An unfilled rectangle at 100..150: a click at (125,125) hits a shape without fill, and one
    // at (25,25) hits nothing yet.
    layer.CreateRectangle(100, 150, 150, 100).ApplyNoFill();
    // The unset background and the font spec are saved so the loop can show that neither changes.
    const QColor unsetBack = w->CommandPickColor->palette().color(QPalette::Window);
    const QString fontText = w->GetFontSpecText();
    for (const QPoint at : {QPoint(25, 25), QPoint(125, 125)}) {
        input->click(at.x(), at.y());
        w->CommandPickColor_MouseDown(Qt::LeftButton);
        EXPECT_EQ(w->CommandPickColor->text(), QString::fromUtf16(TextWork::UnsetColor)) << at.x();
        EXPECT_EQ(w->CommandPickColor->palette().color(QPalette::Window), unsetBack) << at.x();
        EXPECT_EQ(w->GetFontSpecText(), fontText) << at.x();
    }

    const draw::Shape blue = layer.CreateRectangle(0, 50, 50, 0);
    draw::Color c = app.CreateColor();
    c.RGBAssign(0, 0, 255);
    blue.ApplyUniformFill(c);
    input->click(25, 25);
    w->CommandPickColor_MouseDown(Qt::LeftButton);
    ASSERT_EQ(w->CommandPickColor->text(), u"RGB:0,0,255"_s);
    // (75,75) lies outside both rectangles and (125,125) is on the unfilled one; neither click
    // displaces the blue.
    for (const QPoint at : {QPoint(75, 75), QPoint(125, 125)}) {
        input->click(at.x(), at.y());
        w->CommandPickColor_MouseDown(Qt::LeftButton);
        EXPECT_EQ(w->CommandPickColor->text(), u"RGB:0,0,255"_s) << at.x();
        EXPECT_EQ(w->CommandPickColor->palette().color(QPalette::Window), QColor(0, 0, 255)) << at.x();
    }
}

// Ticking the font size shows its box, filled with the size of the first selected text (18). Text
// that is not a number falls back to 10.
TEST_F(TextWindow, FontSizeOfTheFirstSelectedText) {
    choose(TextWork::SrcCDR);
    w->OptionRegExp->setChecked(true);
    w->OptionMethod[4]->click();
    const draw::Shape t = layer.CreateArtisticText(10, 10, u"abc"_s, 0, 0, u"DejaVu Sans"_s, 18);
    t.CreateSelection();
    w->CheckFontSize->setChecked(true);
    w->CheckFontSize_Click();
    EXPECT_TRUE(w->TextFontSize->isVisibleTo(w.get()));
    EXPECT_EQ(w->TextFontSize->text(), u"18"_s);
    w->TextFontSize->setText(u"x"_s);
    EXPECT_EQ(w->TextFontSize->text(), u"10"_s);
}

// Each click of the text-shape button makes a new panel as a child of the window, and
// LastTextShapePanel returns the newest one.
TEST_F(TextWindow, PanelsAndBuilder) {
    QWidget* first = w->CommandCDRTextShape_Click();
    QWidget* second = w->CommandCDRTextShape_Click();
    EXPECT_NE(first, second);
    EXPECT_EQ(w->LastTextShapePanel(), second);
    EXPECT_EQ(second->parentWidget(), w.get());

    w->TextRegExp->setText(u"(x)"_s);
    // Edits in the builder dialog reach the window at once: the pattern box takes "(x)(y)", and
    // the group grid grows to 3 rows.
    RegExpDialog* builder = w->EditRegExp_Click();
    ASSERT_NE(builder, nullptr);
    builder->TextRegExp->setPlainText(u"(x)(y)"_s);
    EXPECT_EQ(w->TextRegExp->text(), u"(x)(y)"_s);
    EXPECT_EQ(w->GridSubMatch->Rows(), 3);
    // The test owns the returned dialog and deletes it itself.
    delete builder;
}

// Loads the selected drawing texts into the box and the grid, then writes the grid back into the
// drawing as a group.
TEST_F(TextWindow, LoadsDrawingTextsIntoBoxAndGrid) {
    choose(TextWork::SrcTextBox);
    // With nothing selected, the load only shows its message.
    doc.ClearSelection();
    ui->autoOk = true;
    w->CommandTextFromCDR_Click();
    EXPECT_EQ(ui->messages(), QStringList{u"没有选中任何文本"_s});
    draw::ShapeRange texts;
    // Three columns of two texts.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
            texts.Add(layer.CreateArtisticText(20 + 40 * c, 200 - 30 * r, u"t%1%2"_s.arg(r).arg(c), 0, 0,
                                               u"DejaVu Sans"_s, 12));
    texts.CreateSelection();
    w->CommandTextFromCDR_Click();
    EXPECT_TRUE(w->InputTXT->toPlainText().contains(u"t00"_s));
    // The load into the box makes history entry 0 and leaves no command group open in the
    // document.
    EXPECT_EQ(w->HistoryIndex, 0);
    EXPECT_EQ(doc.CommandGroupDepth(), 0);

    choose(TextWork::SrcTable);
    // Vertical reading makes each drawing column a grid row after the header, top text first. So
    // row c+1 holds t0c then t1c: row 3, column 2 is "t12".
    w->OptionV->setChecked(true);
    texts.CreateSelection();
    w->CommandTextFromCDR_Click();
    EXPECT_EQ(w->GridRst->Rows(), 4); // three column bands
    EXPECT_EQ(w->GridRst->CellText(1, 1), u"t00"_s);
    EXPECT_EQ(w->GridRst->CellText(1, 2), u"t10"_s);
    EXPECT_EQ(w->GridRst->CellText(3, 2), u"t12"_s);

    // And back: one text per column, side by side, grouped, one undo step.
    const int before = pageShapes().Count();
    // The page gains exactly one top-level shape. The front shape, Item(1), holds two shapes.
    w->CommandCDRText_Click();
    const draw::ShapeRange after = pageShapes();
    ASSERT_EQ(after.Count(), before + 1);
    EXPECT_EQ(after.Item(1).Shapes().Count(), 2);
}

} // namespace

namespace {

// "添加行" and "添加列" with counts from their boxes, through the real grid engine: a
// count beyond what a grid holds is refused whole with the bounds named, before any
// memory is asked for, and the window goes on.
TEST_F(TextWindow, AddingRowsOrColumnsBeyondWhatAGridHoldsIsRefused) {
    // The real grid operation replaces the recorder, so the refusal comes from the grid code
    // itself.
    w->Engines.InGrid = [](FlexGrid& g, const QString& n, StringWorkParams& p) { DoTableOpInGrid(g, n, p); };
    choose(TextWork::SrcTable);
    // Finds a button in the table frame by its caption and returns null if there is none; the
    // ASSERT below checks that before any click.
    const auto button = [this](const QString& caption) {
        for (QPushButton* b : w->FrameTable->findChildren<QPushButton*>())
            if (b->text() == caption)
                return b;
        return static_cast<QPushButton*>(nullptr);
    };
    ASSERT_NE(button(u"添加行"_s), nullptr);
    // An active cell gives the add-row and add-column buttons a place to insert.
    w->GridRst->SetActiveCell(1, 1);
    // The expected text comes from FlexGrid itself, and the same text is expected for all four
    // refused cases, rows and columns alike. The non-empty check keeps the message comparison from
    // matching an empty list.
    const QString refusal = FlexGrid::SizeRefusal(FlexGrid::MaxRows + 1, 1);
    ASSERT_FALSE(refusal.isEmpty());
    struct Case {
        const char* caption;
        QLineEdit* box;
        const char* count;
        int rows, cols;
        bool refused;
    } cases[] = {
        {"添加行", w->TextAddRow, "2000000000", 30, 5, true},
        {"添加列", w->TextAddCol, "2000000000", 30, 5, true},
        {"添加行", w->TextAddRow, "1048577", 30, 5, true},   // past a worksheet's rows
        {"添加列", w->TextAddCol, "800000", 30, 5, true},    // columns past the cell bound
        {"添加行", w->TextAddRow, "10", 40, 5, false},
        {"添加列", w->TextAddCol, "3", 40, 8, false},
    };
    // Cases run in order on one grid: the refused ones leave it at 30×5, then adding 10 rows gives
    // 40×5 and adding 3 columns gives 40×8.
    for (const Case& c : cases) {
        // Cleared so that messages() shows only this click's output.
        ui->calls.clear();
        c.box->setText(QString::fromUtf8(c.count));
        button(QString::fromUtf8(c.caption))->click();
        EXPECT_EQ(w->GridRst->Rows(), c.rows) << c.caption << " " << c.count;
        EXPECT_EQ(w->GridRst->Cols(), c.cols) << c.caption << " " << c.count;
        EXPECT_EQ(ui->messages(), c.refused ? QStringList{refusal} : QStringList()) << c.caption << " " << c.count;
    }
}

// A handler of the window that lets an exception out, on a real click: the program's
// guard tells it under the window's title and the window answers the next click.
TEST_F(TextWindow, AThrowingHandlerIsToldAndTheWindowLivesOn) {
    // Counts engine runs: the first run throws, the second returns normally.
    int runs = 0;
    w->Engines.InGrid = [&runs](FlexGrid&, const QString&, StringWorkParams&) {
        if (++runs == 1)
            throw std::runtime_error("表格引擎失败");
    };
    // The window is shown so that QTest's mouse clicks reach the button.
    w->show();
    choose(TextWork::SrcTable);
    w->GridRst->SetActiveCell(1, 1);
    QPushButton* addRow = nullptr;
    for (QPushButton* b : w->FrameTable->findChildren<QPushButton*>())
        if (b->text() == u"添加行"_s)
            addRow = b;
    ASSERT_NE(addRow, nullptr);
    QTest::mouseClick(addRow, Qt::LeftButton);
    // The message is the window title, then "执行失败：", then the exception's text.
    EXPECT_EQ(ui->messages(), QStringList{u"文本处理 执行失败：表格引擎失败"_s});
    // The second click reaches the engine again (runs becomes 2) and adds no message, so the
    // window goes on working after the throw.
    QTest::mouseClick(addRow, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(ui->messages().size(), 1);
}

} // namespace
