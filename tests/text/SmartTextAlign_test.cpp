// The text-alignment picker: its grid and choice, and a click applied to tables and
// texts of the selection.
#include "text/SmartTextAlign.h"

#include "automation/draw/Table.h"
#include "automation/draw/Text.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "text/Registration.h"
#include "text/TextShapeWork.h"
#include "support/DrawDocumentFixture.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Shape;
using draw::ShapeRange;

namespace {

// Fixture that builds a fresh SmartTextAlign over the drawing document before each test, and reads
// the picker's grid and table cells back as short strings.
class SmartTextAlignWindow : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        // Empties the open-form list before the form is built, so each test sees only the entries
        // its own forms add.
        OpenFormList.clear();
        form = new SmartTextAlign;
    }
    void TearDown() override {
        // form is a QPointer, so it becomes null once a test has already deleted the picker;
        // deleting that null pointer does nothing.
        delete form.data();
        DrawDocumentFixture::TearDown();
    }
    // The squares' colours row by row: G green, B blue, . none.
    QString colours() const {
        // Reads rows and columns 1 to 3 only, since row 0 and column 0 have zero size. The start
        // state "BBB|G..|G.." is row 1 all blue and column 1 green below it.
        QString out;
        for (int r = 1; r <= 3; ++r) {
            if (r > 1)
                out += u'|';
            for (int c = 1; c <= 3; ++c) {
                const QColor k = form->GridAlign->CellBackColor(r, c);
                out += k == SmartTextAlign::ColumnColor ? u'G' : k == SmartTextAlign::RowColor ? u'B' : u'.';
            }
        }
        return out;
    }
    void click(int row, int col) {
        // Sets the active cell and then calls the click handler directly, with no mouse event.
        form->GridAlign->SetActiveCell(row, col);
        form->GridAlign_Click();
    }
    static QString alignments(const Shape& table) {
        // One "horizontal/vertical" pair per cell, in the table's own cell order, joined by
        // spaces.
        QStringList out;
        for (const draw::Cell& c : table.Custom().Cells()) {
            const draw::Text t = c.TextShape().Text();
            out << u"%1/%2"_s.arg(t.Story().Alignment()).arg(t.Frame().VerticalAlignment());
        }
        return out.join(u' ');
    }

    QPointer<SmartTextAlign> form;
};

TEST_F(SmartTextAlignWindow, LoadsWithTheTopLeftChoiceAndRegisters) {
    EXPECT_EQ(form->windowTitle(), u"文本对齐-支持表格"_s);
    // 4035 × 1500 twips as drawn, higher where the two notes need more lines.
    EXPECT_EQ(form->width(), 269);
    EXPECT_GE(form->height(), 100);
    // The window is at least tall enough to hold the second note's bottom edge.
    EXPECT_GE(form->height(), form->Label18->geometry().bottom());
    EXPECT_EQ(form->GridAlign->Rows(), 4);
    EXPECT_EQ(form->GridAlign->Cols(), 4);
    EXPECT_EQ(form->GridAlign->RowHeight(0), 0);
    EXPECT_EQ(form->GridAlign->ColWidth(0), 0);
    EXPECT_EQ(form->GridAlign->RowHeight(2), 30);
    EXPECT_EQ(form->GridAlign->ColWidth(3), 30);
    EXPECT_EQ(form->HAlign->text(), u"水平左对齐"_s);
    EXPECT_EQ(form->VAlign->text(), u"垂直顶对齐"_s);
    EXPECT_EQ(form->Label16->text(), u"文本对齐"_s);
    EXPECT_EQ(form->Label17->text(), u"1、可选中部分单元格设置文本对齐方式；"_s);
    EXPECT_EQ(form->Label18->text(), u"2、可以同时对多个表格进行设置。"_s);
    EXPECT_EQ(colours(), u"BBB|G..|G.."_s);
    // Each open form adds its name, its handle and a count, separated by NUL characters.
    EXPECT_EQ(OpenFormList, u"SmartTextAlign"_s + QChar(0) + QString::number(FormHandle(form)) + QChar(0) + u"1"_s);

    // Selecting a square changes the choice without touching the document.
    form->GridAlign_SelChange(3, 2);
    EXPECT_EQ(form->HAlign->text(), u"水平中对齐"_s);
    EXPECT_EQ(form->VAlign->text(), u"垂直底对齐"_s);
    EXPECT_EQ(colours(), u".G.|.G.|BBB"_s);
    // Row 0 changes only the horizontal choice. The vertical text stays at bottom and row 3 stays
    // blue.
    form->GridAlign_SelChange(0, 3);
    EXPECT_EQ(form->HAlign->text(), u"水平右对齐"_s);
    EXPECT_EQ(form->VAlign->text(), u"垂直底对齐"_s);
    EXPECT_EQ(colours(), u"..G|..G|BBB"_s);

    // A second picker is an instance of its own in the list.
    auto* second = new SmartTextAlign;
    second->setWindowTitle(u"智能段落文本对齐设置"_s);
    // Two pickers give two entries of three fields, so six parts.
    EXPECT_EQ(OpenFormList.split(QChar(0)).size(), 6);
    EXPECT_EQ(second->HAlign->text(), u"水平左对齐"_s);
    delete second;
    delete form.data();
    // Deleting both pickers removes both entries and leaves the list empty.
    EXPECT_TRUE(OpenFormList.isEmpty());
}

TEST_F(SmartTextAlignWindow, TheMiddleSquareCentresTextsBothWaysInPlace) {
    const Shape para = layer.CreateParagraphText(10, 80, 60, 40, u"段落文本"_s);
    const Shape art = layer.CreateArtisticText(100, 50, u"美术字"_s, 0, 0, {}, 24);
    const Shape inGroup = layer.CreateArtisticText(100, 150, u"组内"_s, 0, 0, {}, 24);
    const Shape mate = rect(u"mate"_s, 150, 150, 160, 160);
    // The third text sits inside a group, so the click must reach texts nested in selected groups.
    const Shape group = ShapeRange({inGroup, mate}).Group();
    ShapeRange({para, art, group}).CreateSelection();
    const draw::Rect paraBox = para.BoundingBox(), artBox = art.BoundingBox(), inGroupBox = inGroup.BoundingBox();
    // Undo list length before the click, to check that the whole change adds exactly one step.
    const int before = int(doc.UndoList().size());

    // The middle square must give every text the same horizontal and vertical values checked
    // below.
    click(2, 2);
    EXPECT_EQ(colours(), u".G.|BBB|.G."_s);
    for (const Shape& t : {para, art, inGroup}) {
        EXPECT_EQ(t.Text().Story().Alignment(), 3);
        EXPECT_EQ(t.Text().Frame().VerticalAlignment(), 1);
    }
    // The centres stay within 1e-9 of the old boxes, so changing the alignment does not move any
    // shape.
    EXPECT_NEAR(para.CenterX(), paraBox.CenterX(), 1e-9);
    EXPECT_NEAR(para.CenterY(), paraBox.CenterY(), 1e-9);
    EXPECT_NEAR(art.CenterX(), artBox.CenterX(), 1e-9);
    EXPECT_NEAR(art.CenterY(), artBox.CenterY(), 1e-9);
    EXPECT_NEAR(inGroup.CenterX(), inGroupBox.CenterX(), 1e-9);
    // All three texts change under one undo entry, named TableTextAlign.
    EXPECT_EQ(int(doc.UndoList().size()), before + 1);
    EXPECT_EQ(doc.UndoList().last(), u"TableTextAlign"_s);
}

TEST_F(SmartTextAlignWindow, TablesChangeTheirSelectedCellsElseAll) {
    const Shape first = layer.CreateCustomShape(u"Table"_s, 0, 30, 30, 0, 3, 3);
    const Shape second = layer.CreateCustomShape(u"Table"_s, 50, 30, 80, 0, 2, 2);
    // The second table gets no cell selection of its own.
    first.Custom().SetSelection(first.Custom().CellRange(1, 2, 3, 2));
    ShapeRange({first, second}).CreateSelection();
    click(3, 3);
    EXPECT_EQ(form->HAlign->text(), u"水平右对齐"_s);
    EXPECT_EQ(form->VAlign->text(), u"垂直底对齐"_s);
    // Only the three cells in the range, fourth to sixth in cell order, get the new values. The
    // rest keep 1/0.
    EXPECT_EQ(alignments(first), u"1/0 1/0 1/0 2/2 2/2 2/2 1/0 1/0 1/0"_s);
    // A table with no selected cells has every cell changed.
    EXPECT_EQ(alignments(second), u"2/2 2/2 2/2 2/2"_s);
    EXPECT_NEAR(first.LeftX(), 0, 1e-9);
    EXPECT_NEAR(second.LeftX(), 50, 1e-9);
}

TEST_F(SmartTextAlignWindow, AnEmptySelectionIsToldAndChangesNothing) {
    const Shape t = layer.CreateArtisticText(0, 0, u"文本"_s);
    // Answers the message box by itself, so the empty-selection notice is recorded instead of
    // blocking.
    ui->autoOk = true;
    const int before = int(doc.UndoList().size());
    const int alignment = t.Text().Story().Alignment();
    // A real click on the top-right square.
    form->show();
    // Uses the view's geometry for row 1, column 3 and clicks its centre, so the handler runs
    // through the real view.
    const QRect square = form->GridAlign->visualRect(form->GridAlign->model()->index(1, 3));
    QTest::mouseClick(form->GridAlign->viewport(), Qt::LeftButton, {}, square.center());
    EXPECT_EQ(form->HAlign->text(), u"水平右对齐"_s);
    EXPECT_EQ(form->VAlign->text(), u"垂直顶对齐"_s);
    EXPECT_EQ(colours(), u"BBB|..G|..G"_s);
    // The text exists but is not selected, so the click only reports this. The alignment and undo
    // list stay unchanged.
    EXPECT_EQ(ui->messages(), QStringList{u"没有选中任何对象"_s});
    EXPECT_EQ(t.Text().Story().Alignment(), alignment);
    EXPECT_EQ(int(doc.UndoList().size()), before);
}

TEST_F(SmartTextAlignWindow, TheTextObjectPanelOpensANewPickerOnEveryClick) {
    // Registration comes before the panel is created, so the panel's button can build pickers.
    RegisterTextTools();
    auto panel = std::make_unique<TextShapeWork>();
    QPointer<QWidget> first = panel->CommandTextAlign_Click();
    QPointer<QWidget> second = panel->CommandTextAlign_Click();
    ASSERT_NE(qobject_cast<SmartTextAlign*>(first), nullptr);
    ASSERT_NE(qobject_cast<SmartTextAlign*>(second), nullptr);
    // Each click gives a separate picker rather than reusing the first.
    EXPECT_NE(first, second);
    // The panel's picker carries a different title from the one a plain SmartTextAlign loads with.
    EXPECT_EQ(first->windowTitle(), u"智能段落文本对齐设置"_s);
    EXPECT_TRUE(first->isVisible());
    delete first.data();
    delete second.data();
    NewTextAlignPicker = nullptr;
}

} // namespace
