// The table window's fill and gap commands: "应用填充", "填充" / "无色" and "应用间隙".
#include "tables/TableDeal.h"

#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Table.h"
#include "automation/draw/Text.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "support/DrawDocumentFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The question shown when the selection holds no standard table. Tests answer it from the queue
// with OK or Cancel.
const QString kAskLoose = u"没有找到标准CDR表格,是否尝试检测矩形框或线条表格？"_s;

// Each test starts with a shown table window. Tests build and select their own shapes.
class Beautify : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        form = new TableDeal;
        form->show();
        form->ShowBeautifyTable_Click();
    }
    void TearDown() override {
        delete form.data();
        DrawDocumentFixture::TearDown();
    }
    void select(const QList<draw::Shape>& shapes) {
        doc.ClearSelection();
        for (const draw::Shape& s : shapes)
            s.AddToSelection();
    }
    // The cyan and yellow inks of a uniform fill as "c/y", "-" for none.
    static QString inks(const draw::Fill& f) {
        // A fill of type 0 reads "-". Otherwise only cyan and yellow are printed, the two inks in
        // which the start colours differ.
        if (f.Type() == 0)
            return u"-"_s;
        const draw::Color c = f.UniformColor();
        return QString::number(c.CMYKCyan()) + u'/' + QString::number(c.CMYKYellow());
    }
    QPointer<TableDeal> form;
};

TEST_F(Beautify, ApplyFillOnStandardTablesAndLooseShapes) {
    // The start lists: head CMYK 20,0,0,0; body 5,0,0,0 and 0,0,8,0.
    const draw::Shape tb = layer.CreateCustomShape(u"Table"_s, 0, 20, 20, 0, 1, 4);
    select({tb});
    // The undo count is kept to check that the apply adds exactly one step.
    const qsizetype steps = doc.UndoList().size();
    form->CommandApplyFill->click();
    const draw::Table t = tb.Custom();
    QStringList rows;
    for (int r = 1; r <= 4; ++r)
        rows << inks(t.Cell(1, r).Fill());
    // Row 1 takes the head colour. Rows 2 to 4 alternate the two body colours: 5/0, 0/8, 5/0.
    EXPECT_EQ(rows, (QStringList{u"20/0"_s, u"5/0"_s, u"0/8"_s, u"5/0"_s}));
    ASSERT_EQ(doc.UndoList().size(), steps + 1);
    EXPECT_EQ(doc.UndoList().last(), u"BeautifyTable"_s);
    // A standard table is filled without any message.
    EXPECT_TRUE(ui->calls.empty());

    // Loose rectangles: asked; Cancel leaves their fills, OK fills them by rows.
    tb.Delete();
    draw::ShapeRange cells;
    // Three 10 × 5 mm rectangles are stacked. r = 0 lies at y 10 to 15 and r = 2 at y 0 to 5, so
    // creation order runs from top to bottom.
    for (int r = 0; r < 3; ++r)
        cells.Add(rect(QString::number(r), 0, 10 - 5 * r, 10, 15 - 5 * r));
    // The rectangles are filled first, so a Cancel can be seen to leave their fills alone.
    cells.ApplyUniformFill(draw::Color());
    select(cells.items());
    ui->answer(platform::vbCancel);
    form->CommandApplyFill->click();
    // On Cancel, only the question appears.
    EXPECT_EQ(ui->messages(), QStringList{kAskLoose});
    // Recorded calls are cleared so the next message check starts empty.
    ui->calls.clear();
    ui->answer(platform::vbOK);
    form->CommandApplyFill->click();
    ui->expectDrained();
    QStringList bands;
    for (const draw::Shape& s : cells.items())
        bands << inks(s.Fill());
    // From top to bottom, the bands take the head colour and then the two body colours.
    EXPECT_EQ(bands, (QStringList{u"20/0"_s, u"5/0"_s, u"0/8"_s}));
    EXPECT_EQ(takeNotices(), QStringList{u"当前选中为着色部分，已被群组置于底层！"_s});

    doc.ClearSelection();
    ui->calls.clear();
    // With nothing selected, the command shows a message.
    form->CommandApplyFill->click();
    EXPECT_EQ(ui->messages(), QStringList{u"没有选中任何对象"_s});
}

TEST_F(Beautify, CellColourFillAndNoFill) {
    const draw::Shape tb = layer.CreateCustomShape(u"Table"_s, 0, 20, 20, 0, 2, 2);
    draw::Table t = tb.Custom();
    const draw::Shape box = ellipse(u"圆"_s, 30, 0, 40, 10);
    box.Fill().ApplyNoFill();
    // A default Color counts as unset. The command shows a message and fills nothing, not even the
    // ellipse.
    form->CellFillColor = draw::Color();
    select({tb, box});
    form->CommandCellColor[0]->click();
    EXPECT_EQ(ui->messages(), QStringList{u"请先设置颜色"_s});
    EXPECT_EQ(box.Fill().Type(), 0);
    ui->calls.clear();

    form->CellFillColor.CMYKAssign(0, 0, 8, 0);
    // Cells (2, 1) and (2, 2), the second column, are selected.
    t.SetSelection(t.CellRange(2, 1, 2, 2));
    form->CommandCellColor[0]->click();
    EXPECT_EQ(inks(t.Cell(2, 1).Fill()), u"0/8"_s);
    EXPECT_EQ(inks(t.Cell(2, 2).Fill()), u"0/8"_s);
    EXPECT_NE(inks(t.Cell(1, 1).Fill()), u"0/8"_s) << "only the selected cells";
    // The loose ellipse in the selection is filled with the same colour.
    EXPECT_EQ(inks(box.Fill()), u"0/8"_s);
    EXPECT_EQ(doc.UndoList().last(), u"TableTextColorChange"_s);

    // With no cells selected, the no-fill command clears every cell and the ellipse, and shows no
    // message.
    t.SetSelection({});
    form->CommandCellColor[1]->click();
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 2; ++r)
            EXPECT_EQ(t.Cell(c, r).Fill().Type(), 0);
    EXPECT_EQ(box.Fill().Type(), 0);
    EXPECT_TRUE(ui->calls.empty());
}

TEST_F(Beautify, GapsFitTextsIntoTheirShapesOrShrinkThem) {
    const draw::Shape frame = rect(u"框"_s, 0, 0, 20, 10);
    const draw::Shape inner = layer.CreateParagraphText(2, 8, 15, 3, u"字"_s);
    const draw::Shape lone = layer.CreateParagraphText(50, 20, 70, 10, u"独"_s);
    const draw::Shape blank = layer.CreateParagraphText(80, 20, 100, 10, u"  "_s);
    const draw::Shape tb = layer.CreateCustomShape(u"Table"_s, 0, 60, 20, 40, 2, 2);
    select({frame, inner, lone, blank, tb});
    form->CommandParaSpace->click();
    // The inner text is fitted to its 20 × 10 frame less the default 0.5 margin on each side: 19 ×
    // 9 with its top-left corner at (0.5, 9.5).
    EXPECT_NEAR(inner.SizeWidth(), 19, 1e-6);
    EXPECT_NEAR(inner.SizeHeight(), 9, 1e-6);
    EXPECT_NEAR(inner.LeftX(), 0.5, 1e-6);
    EXPECT_NEAR(inner.TopY(), 9.5, 1e-6);
    // A text in no shape is shrunk by 0.5 on each side, from 20 × 10 to 19 × 9.
    EXPECT_NEAR(lone.SizeWidth(), 19, 1e-6);
    EXPECT_NEAR(lone.SizeHeight(), 9, 1e-6);
    EXPECT_NEAR(blank.SizeWidth(), 20, 1e-6) << "blank texts are left alone";
    EXPECT_EQ(doc.UndoList().last(), u"TableXYSpace"_s);
    // Every table cell takes margin 0.5 on all four sides.
    for (int side = 0; side < 4; ++side)
        EXPECT_NEAR(tb.Custom().Cell(2, 2).Margin(side), 0.5, 1e-9);

    // With the same-margins box unchecked, the four boxes can differ: left 1, top 0, right 0,
    // bottom 2.
    form->MarginChangeSame->setChecked(false);
    form->LParaMargin->setText(u"1"_s);
    form->TParaMargin->setText(u"0"_s);
    form->RParaMargin->setText(u"0"_s);
    form->BParaMargin->setText(u"2"_s);
    tb.Custom().SetSelection(tb.Custom().CellRange(1, 1, 1, 1));
    select({lone, tb});
    form->CommandParaSpace->click();
    // The loose text shrinks again from 19 × 9: the width loses 1 + 0 to give 18, the height loses
    // 0 + 2 to give 7.
    EXPECT_NEAR(lone.SizeWidth(), 18, 1e-6) << "shrunk again at every press";
    EXPECT_NEAR(lone.SizeHeight(), 7, 1e-6);
    // Index 0 takes the left value 1 and index 3 the bottom value 2, and only in the selected cell
    // (1, 1).
    EXPECT_NEAR(tb.Custom().Cell(1, 1).Margin(0), 1, 1e-9);
    EXPECT_NEAR(tb.Custom().Cell(1, 1).Margin(3), 2, 1e-9);
    EXPECT_NEAR(tb.Custom().Cell(2, 2).Margin(0), 0.5, 1e-9) << "only the selected cells";
}

TEST_F(Beautify, TextStyleOnCellsAndLooseTexts) {
    const draw::Shape tb = layer.CreateCustomShape(u"Table"_s, 0, 20, 20, 0, 1, 2);
    tb.Custom().Cell(1, 1).TextShape().Text().Story().SetText(u"格"_s);
    const draw::Shape loose = layer.CreateArtisticText(40, 0, u"字"_s);
    const draw::Shape blank = layer.CreateArtisticText(60, 0, u" "_s);
    const double blankSize = blank.Text().Story().Size();
    select({tb, loose, blank});

    form->CheckFontSize->setChecked(true);
    // Checking each option shows its control.
    EXPECT_FALSE(form->TextFontSize->isHidden());
    form->CheckFontName->setChecked(true);
    EXPECT_FALSE(form->CommandFont->isHidden());
    form->SetPickedFont(u"Noto Sans"_s);
    EXPECT_EQ(form->CommandFont->text(), u"Noto Sans"_s);
    EXPECT_EQ(form->CommandFont->font().family(), u"Noto Sans"_s);
    form->SetPickedFontSize(true, u"12"_s);
    EXPECT_EQ(form->TextFontSize->text(), u"12"_s);

    struct Case {
        const char* size;
        double expected;
    };
    // A size above 2999.5 is capped at 2999.5: "3000" gives 2999.5. Sizes at or below the cap are
    // kept as typed.
    for (const Case& k : {Case{"2999.5", 2999.5}, Case{"3000", 2999.5}, Case{"14", 14}}) {
        SCOPED_TRACE(k.size);
        form->TextFontSize->setText(QString::fromLatin1(k.size));
        form->CommandTextColor->click();
        EXPECT_NEAR(loose.Text().Story().Size(), k.expected, 1e-6);
        // The size also reaches the table's cell (1, 2), not only the loose text.
        EXPECT_NEAR(tb.Custom().Cell(1, 2).TextShape().Text().Story().Size(), k.expected, 1e-6);
    }
    const draw::TextRange story = loose.Text().Story();
    EXPECT_EQ(story.Font(), u"Noto Sans"_s);
    EXPECT_EQ(story.CharSet(), 136);
    EXPECT_EQ(story.LanguageID(), 2052);
    EXPECT_NEAR(blank.Text().Story().Size(), blankSize, 1e-6) << "blank texts are skipped";
    EXPECT_EQ(doc.UndoList().last(), u"TableTextColorChange"_s);

    // The text colour, and a colour never set ending the command.
    form->CheckFontColor->setChecked(true);
    EXPECT_FALSE(form->LabelTextCor->isHidden());
    form->TextFillColor.CMYKAssign(0, 0, 8, 0);
    form->CommandTextColor->click();
    EXPECT_EQ(loose.Fill().UniformColor().CMYKYellow(), 8);
    // With the colour back to an unset Color, the command stops before restyling anything, so size
    // 20 is not applied and no message appears.
    form->TextFillColor = draw::Color();
    form->TextFontSize->setText(u"20"_s);
    form->CommandTextColor->click();
    EXPECT_NEAR(loose.Text().Story().Size(), 14, 1e-6) << "nothing restyled";
    EXPECT_TRUE(ui->calls.empty());
}

TEST_F(Beautify, NumberBoxesAreFilteredAndGapsCopied) {
    form->LParaMargin->setText(u"-1.2.5a"_s);
    // The filter drops the minus sign, the second dot and the letter: "-1.2.5a" becomes "1.25".
    EXPECT_EQ(form->LParaMargin->text(), u"1.25"_s);
    // While same-margins is checked, the left value is copied to the other three boxes.
    for (QLineEdit* other : {form->TParaMargin, form->RParaMargin, form->BParaMargin})
        EXPECT_EQ(other->text(), u"1.25"_s);
    form->MarginChangeSame->setChecked(false);
    form->TParaMargin->setText(u"2"_s);
    // Once unchecked, changing one box leaves the others alone.
    EXPECT_EQ(form->LParaMargin->text(), u"1.25"_s);
    form->TableLineW->setText(u"-0.5"_s);
    EXPECT_EQ(form->TableLineW->text(), u"0.5"_s);
    // Letters are dropped from the size box as well: "1x2" becomes "12".
    form->TextFontSize->setText(u"1x2"_s);
    EXPECT_EQ(form->TextFontSize->text(), u"12"_s);
}

} // namespace
