// The align-and-distribute window: defaults, the count boxes and steppers against the
// selection, the picker, live adjustment, the three commands end to end, and a failing
// host in the middle of a run.
#include "shapes/EasyAlignDistribute.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "shapes/Registration.h"
#include "support/DrawDocumentFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Shape;
using draw::ShapeRange;

namespace {

class AlignDistributeWindow : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        OpenFormList.clear();
        form = new EasyAlignDistribute;
    }
    void TearDown() override {
        draw::internal::ChangeProbe = {};
        delete form.data();
        DrawDocumentFixture::TearDown();
    }

    ShapeRange squares(int n) {
        ShapeRange r;
        for (int i = 0; i < n; ++i)
            r.Add(rect(u"s%1"_s.arg(i), 20.0 * i, 0, 20.0 * i + 10, 10));
        return r;
    }
    int undoSteps() const { return int(doc.UndoList().size()); }
    void type(QLineEdit* box, const QString& text) {
        box->setText(text);
    }

    QPointer<EasyAlignDistribute> form;
};

TEST_F(AlignDistributeWindow, LoadsWithItsDefaultsAndRegisters) {
    EXPECT_EQ(form->windowTitle(), u"智能对齐分布"_s);
    EXPECT_EQ(form->RowNum->text(), u"2"_s);
    EXPECT_EQ(form->ColNum->text(), u"2"_s);
    EXPECT_TRUE(form->AccordingRow->isChecked());
    EXPECT_FALSE(form->RTime->isChecked());
    EXPECT_TRUE(form->OptionRecognizeAsTable->isChecked());
    EXPECT_TRUE(form->OptionTableRec[1]->isChecked());
    EXPECT_TRUE(form->OptionRowSet[0]->isChecked());
    EXPECT_TRUE(form->OptionColSet[0]->isChecked());
    EXPECT_EQ(form->RowSetValue->text(), u"20"_s);
    EXPECT_EQ(form->ColSetValue->text(), u"20"_s);
    EXPECT_EQ(form->FirstAlign->text(), u"行先顶对齐"_s);
    EXPECT_EQ(form->SecondAlign->text(), u"列后左对齐"_s);
    EXPECT_FALSE(form->Reverse->isChecked());
    EXPECT_FALSE(form->Busy());
    EXPECT_EQ(form->GridAlign->CellBackColor(1, 3), EasyAlignDistribute::FirstColor);
    EXPECT_EQ(form->GridAlign->CellBackColor(3, 1), EasyAlignDistribute::SecondColor);
    EXPECT_EQ(form->GridAlign->CellBackColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(form->GridAlign->RowHeight(0), 0);
    EXPECT_EQ(form->GridAlign->ColWidth(0), 0);
    EXPECT_TRUE(OpenFormList.startsWith(u"EasyAlignDistribute\0"_s));
    // Icon 15 opens it by this name.
    ClearFormRegistry();
    RegisterShapesTools();
    QWidget* opened = LoadForm(u"EasyAlignDistribute"_s);
    EXPECT_NE(qobject_cast<EasyAlignDistribute*>(opened), nullptr);
    UnloadForm(u"EasyAlignDistribute"_s);
    ClearFormRegistry();
}

TEST_F(AlignDistributeWindow, CaptionsGiveTheAlignmentCodes) {
    const struct {
        const char16_t* first;
        const char16_t* second;
        qint32 row, col;
    } cases[] = {
        {u"行先顶对齐", u"列后左对齐", 0, 0}, {u"行先中对齐", u"列后中对齐", 1, 1}, {u"行先底对齐", u"列后右对齐", 2, 2},
        {u"列先右对齐", u"行后中对齐", 1, 2}, {u"列先中对齐", u"行后底对齐", 2, 1}, {u"列先左对齐", u"行后顶对齐", 0, 0},
        {u"其他", u"列后右对齐", 0, 2},       {u"", u"", 0, 0},
    };
    for (const auto& c : cases) {
        qint32 row = 9, col = 9;
        EasyAlignDistribute::AlignCodesFromCaptions(QString::fromUtf16(c.first), QString::fromUtf16(c.second), row,
                                                    col);
        EXPECT_EQ(row, c.row) << QString::fromUtf16(c.first).toStdString();
        EXPECT_EQ(col, c.col) << QString::fromUtf16(c.second).toStdString();
    }
}

TEST_F(AlignDistributeWindow, CountsFollowTheSelection) {
    squares(10).CreateSelection();
    const int steps = undoSteps();
    // Typing keeps the count the order option names and recomputes the other.
    type(form->ColNum, u"4"_s);
    EXPECT_EQ(form->RowNum->text(), u"2"_s);
    EXPECT_EQ(form->ColNum->text(), u"5"_s);
    // A count of 0 cannot be divided by: both boxes keep what they show.
    type(form->RowNum, u"0"_s);
    EXPECT_EQ(form->RowNum->text(), u"0"_s);
    EXPECT_EQ(form->ColNum->text(), u"5"_s);
    // Only digits stay.
    type(form->RowNum, u"-3.x"_s);
    EXPECT_EQ(form->RowNum->text(), u"3"_s);
    EXPECT_EQ(form->ColNum->text(), u"4"_s);
    EXPECT_EQ(undoSteps(), steps); // counting is no change of the document

    pageShapes().Delete();
    squares(7).CreateSelection();
    const int before = undoSteps();
    form->RowNum->setText(u"2"_s); // 7 shapes: columns ⌈7 / 2⌉
    form->LayoutNumberAdjust_Click(0);
    EXPECT_EQ(form->RowNum->text(), u"3"_s);
    EXPECT_EQ(form->ColNum->text(), u"3"_s);
    form->RowNum->setText(u"1"_s);
    form->LayoutNumberAdjust_Click(1);
    EXPECT_EQ(form->RowNum->text(), u"1"_s);
    EXPECT_EQ(form->ColNum->text(), u"7"_s);
    // A column stepper keeps the columns and recomputes the rows.
    form->LayoutNumberAdjust_Click(3);
    EXPECT_EQ(form->ColNum->text(), u"6"_s);
    EXPECT_EQ(form->RowNum->text(), u"2"_s);
    EXPECT_EQ(undoSteps(), before);

    // Nothing selected: the typed values stay.
    doc.ClearSelection();
    type(form->ColNum, u"9"_s);
    EXPECT_EQ(form->ColNum->text(), u"9"_s);
    EXPECT_EQ(form->RowNum->text(), u"2"_s);
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(AlignDistributeWindow, PickerPaintsTheChoiceAndResetsWithTheOrder) {
    form->GridAlign_SelChange(2, 2);
    EXPECT_EQ(form->FirstAlign->text(), u"行先中对齐"_s);
    EXPECT_EQ(form->SecondAlign->text(), u"列后中对齐"_s);
    const QColor blue = EasyAlignDistribute::FirstColor, green = EasyAlignDistribute::SecondColor;
    const QColor white(Qt::white);
    const QColor rowsFirst[3][3] = {{white, green, white}, {blue, blue, blue}, {white, green, white}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(form->GridAlign->CellBackColor(r, c), rowsFirst[r - 1][c - 1]) << r << c;

    form->AccordingCol->click();
    EXPECT_EQ(form->FirstAlign->text(), u"列先左对齐"_s);
    EXPECT_EQ(form->SecondAlign->text(), u"行后顶对齐"_s);
    const QColor reset[3][3] = {{blue, green, green}, {blue, white, white}, {blue, white, white}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(form->GridAlign->CellBackColor(r, c), reset[r - 1][c - 1]) << r << c;

    form->GridAlign_SelChange(3, 3);
    EXPECT_EQ(form->FirstAlign->text(), u"列先右对齐"_s);
    EXPECT_EQ(form->SecondAlign->text(), u"行后底对齐"_s);
    EXPECT_EQ(form->GridAlign->CellBackColor(3, 3), blue);
    EXPECT_EQ(form->GridAlign->CellBackColor(3, 1), green);
    EXPECT_EQ(form->GridAlign->CellBackColor(1, 1), white);
    // A header cell changes only the other direction.
    form->GridAlign_SelChange(0, 1);
    EXPECT_EQ(form->FirstAlign->text(), u"列先左对齐"_s);
    EXPECT_EQ(form->SecondAlign->text(), u"行后底对齐"_s);
}

TEST_F(AlignDistributeWindow, LiveAdjustmentRunsAgainAsANewStepButNotForItsOwnWrites) {
    const Shape a = rect(u"a"_s, 0, 0, 10, 10), b = rect(u"b"_s, 30, 0, 40, 10), c = rect(u"c"_s, 0, -30, 10, -20);
    ShapeRange({a, b, c}).CreateSelection();
    form->OptionRecognizeAsRC->click();
    form->RTime->setChecked(true);
    const int steps = undoSteps();
    type(form->RowSetValue, u"25"_s);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_NEAR(b.LeftX(), 30, 1e-9); // neighbours 20 apart (the column value)
    EXPECT_NEAR(c.TopY(), -25, 1e-9); // rows 25 apart
    // The filter's own write does not run the command a second time.
    type(form->RowSetValue, u"-12x"_s);
    EXPECT_EQ(form->RowSetValue->text(), u"12"_s);
    EXPECT_EQ(undoSteps(), steps + 2);
    EXPECT_NEAR(c.TopY(), -12, 1e-9);
    EXPECT_EQ(doc.UndoList().last(), u"智能对齐分布"_s);
    // The picker runs it too.
    form->GridAlign_SelChange(1, 3);
    EXPECT_EQ(undoSteps(), steps + 3);
    EXPECT_NEAR(b.RightX(), 40, 1e-9);
    doc.Undo();
    EXPECT_NEAR(b.LeftX(), 30, 1e-9);
    EXPECT_NEAR(c.TopY(), -12, 1e-9);
    // Switching the order only resets the picker.
    form->AccordingCol->click();
    EXPECT_EQ(undoSteps(), steps + 2);
}

TEST_F(AlignDistributeWindow, CommandsOnTheSelection) {
    // A transposed run: two rows of three become three rows of two; "转置" clears.
    ShapeRange grid;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            grid.Add(rect(u"%1%2"_s.arg(row).arg(col), 20.0 * col, 20 - 20.0 * row, 20.0 * col + 10, 30 - 20.0 * row));
    grid.CreateSelection();
    form->OptionRecognizeAsRC->click();
    form->RowSetValue->setText(u"5"_s);
    form->ColSetValue->setText(u"5"_s);
    form->Reverse->setChecked(true);
    form->CommandSmartAlign->click();
    EXPECT_FALSE(form->Reverse->isChecked());
    EXPECT_NEAR(grid.FindShape(u"10"_s).LeftX(), 15, 1e-9);
    EXPECT_NEAR(grid.FindShape(u"10"_s).TopY(), 30, 1e-9);
    EXPECT_NEAR(grid.FindShape(u"01"_s).LeftX(), 0, 1e-9);
    EXPECT_NEAR(grid.FindShape(u"01"_s).TopY(), 15, 1e-9);
    EXPECT_EQ(doc.SelectionRange().Count(), 6);
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    pageShapes().Delete();

    // Rows first, "单列" on a vertical column: a horizontal line spaced by the column value.
    const Shape top = rect(u"t"_s, 0, 40, 10, 50), mid = rect(u"m"_s, 2, 20, 12, 30), low = rect(u"l"_s, 1, 0, 11, 10);
    ShapeRange({low, mid, top}).CreateSelection();
    form->ColSetValue->setText(u"7"_s);
    form->CommandOneCol->click();
    EXPECT_NEAR(mid.LeftX(), 17, 1e-9);
    EXPECT_NEAR(low.LeftX(), 34, 1e-9);
    EXPECT_NEAR(mid.TopY(), 50, 1e-9);
    EXPECT_NEAR(low.TopY(), 50, 1e-9);
    pageShapes().Delete();

    // Table mode with "单行": aligned, not spaced.
    const Shape p = rect(u"p"_s, 0, 0, 10, 10), q = rect(u"q"_s, 30, 3, 40, 13);
    ShapeRange({q, p}).CreateSelection();
    form->OptionRecognizeAsTable->click();
    form->CommandOneRow->click();
    EXPECT_NEAR(q.LeftX(), 30, 1e-9);
    EXPECT_NEAR(q.TopY(), 10, 1e-9);

    // "排列": rows first 2 × 2 over 3 shapes, the row value spacing within a row.
    pageShapes().Delete();
    ShapeRange three = squares(3);
    three.CreateSelection();
    form->RowSetValue->setText(u"4"_s);
    form->ColSetValue->setText(u"6"_s);
    form->CmdReMatrix->click();
    EXPECT_NEAR(three.FindShape(u"s1"_s).LeftX(), 14, 1e-9);
    EXPECT_NEAR(three.FindShape(u"s2"_s).LeftX(), 0, 1e-9);
    EXPECT_NEAR(three.FindShape(u"s2"_s).TopY(), -6, 1e-9);

    // Nothing selected: silent, no step.
    doc.ClearSelection();
    const int steps = undoSteps();
    form->CommandSmartAlign->click();
    form->CmdReMatrix->click();
    form->CommandOneRow->click();
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(AlignDistributeWindow, RearrangeWithAZeroCountMovesNothingAndClosesTheGroup) {
    ShapeRange all = squares(5);
    all.CreateSelection();
    form->RowNum->setText(u"0"_s); // rows first: the columns are the fixed count
    form->ColNum->setText(u"0"_s);
    form->CmdReMatrix->click();
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_NEAR(all.FindShape(u"s4"_s).LeftX(), 80, 1e-9);
    EXPECT_EQ(form->ColNum->text(), u"0"_s);
}

TEST_F(AlignDistributeWindow, RearrangeWithTheFreeCountEmptiedByKeysRaisesIt) {
    // Five squares 20 mm apart; the gaps are the window's own "20". The count box the order
    // leaves free is emptied with the keyboard (it stays empty while the user is in it, and
    // "排列" reads it as 0) and "排列" clicked: the free count grows to hold the shapes, as
    // any grid too small does.
    const struct {
        QRadioButton* EasyAlignDistribute::*order;
        QLineEdit* EasyAlignDistribute::*emptied;
        double s1left, s1top, s4left, s4top;
    } cases[] = {
        // rows first: two columns fixed, three rows
        {&EasyAlignDistribute::AccordingRow, &EasyAlignDistribute::RowNum, 30, 10, 0, -50},
        // columns first: two rows fixed, three columns
        {&EasyAlignDistribute::AccordingCol, &EasyAlignDistribute::ColNum, 0, -20, 60, 10},
    };
    form->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.emptied == &EasyAlignDistribute::RowNum ? "rows first" : "columns first");
        pageShapes().Delete();
        QTest::mouseClick(form->*c.order, Qt::LeftButton);
        // The counts as the user set them before choosing the shapes.
        doc.ClearSelection();
        QLineEdit* box = form->*c.emptied;
        QLineEdit* other = box == form->RowNum ? form->ColNum : form->RowNum;
        box->setText(u"2"_s);
        other->setText(u"2"_s);
        ShapeRange five = squares(5);
        five.CreateSelection();
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Backspace);
        ASSERT_EQ(box->text(), QString());
        ASSERT_EQ(other->text(), u"2"_s);
        const int steps = undoSteps();
        QTest::mouseClick(form->CmdReMatrix, Qt::LeftButton);
        EXPECT_EQ(box->text(), u"0"_s);
        EXPECT_EQ(undoSteps(), steps + 1);
        EXPECT_EQ(doc.CommandGroupDepth(), 0);
        EXPECT_NEAR(five.FindShape(u"s1"_s).LeftX(), c.s1left, 1e-9);
        EXPECT_NEAR(five.FindShape(u"s1"_s).TopY(), c.s1top, 1e-9);
        EXPECT_NEAR(five.FindShape(u"s4"_s).LeftX(), c.s4left, 1e-9);
        EXPECT_NEAR(five.FindShape(u"s4"_s).TopY(), c.s4top, 1e-9);

        // Typed again: the grid the user typed (2 × 3 either way) lays them out alike.
        pageShapes().Delete();
        ShapeRange again = squares(5);
        again.CreateSelection();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, u"3"_s);
        ASSERT_EQ(box->text(), u"3"_s);
        QTest::mouseClick(form->CmdReMatrix, Qt::LeftButton);
        EXPECT_NEAR(again.FindShape(u"s1"_s).LeftX(), c.s1left, 1e-9);
        EXPECT_NEAR(again.FindShape(u"s4"_s).TopY(), c.s4top, 1e-9);
    }
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(AlignDistributeWindow, RearrangeOfOneRowAndOneColumnLeavesSeveralShapes) {
    // The counts are set while nothing is selected (so they are not adjusted to a
    // selection); then three shapes are chosen and "排列" clicked.
    doc.ClearSelection();
    form->RowNum->setText(u"1"_s);
    form->ColNum->setText(u"1"_s);
    ASSERT_EQ(form->RowNum->text(), u"1"_s);
    ASSERT_EQ(form->ColNum->text(), u"1"_s);
    const Shape a = rect(u"a"_s, 0, 0, 10, 10), b = rect(u"b"_s, 40, -30, 55, -20), c = rect(u"c"_s, 5, 30, 12, 50);
    ShapeRange({a, b, c}).CreateSelection();
    for (QRadioButton* order : {form->AccordingRow, form->AccordingCol}) {
        order->click();
        form->CmdReMatrix->click();
        EXPECT_NEAR(a.LeftX(), 0, 1e-9);
        EXPECT_NEAR(a.TopY(), 10, 1e-9);
        EXPECT_NEAR(b.LeftX(), 40, 1e-9);
        EXPECT_NEAR(b.TopY(), -20, 1e-9);
        EXPECT_NEAR(c.LeftX(), 5, 1e-9);
        EXPECT_NEAR(c.TopY(), 50, 1e-9);
        EXPECT_EQ(doc.CommandGroupDepth(), 0);
    }
    EXPECT_EQ(form->RowNum->text(), u"1"_s);
    EXPECT_EQ(form->ColNum->text(), u"1"_s);
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(AlignDistributeWindow, AHostFailureLeavesWhatMovedAndClosesTheGroup) {
    // One row of four, unevenly spaced, and a second row below.
    const Shape a = rect(u"a"_s, 0, 0, 10, 10), b = rect(u"b"_s, 13, 0, 23, 10), c = rect(u"c"_s, 40, 0, 50, 10);
    const Shape d = rect(u"d"_s, 70, 0, 80, 10), e = rect(u"e"_s, 0, -40, 10, -30);
    ShapeRange({e, d, c, b, a}).CreateSelection();
    form->OptionRecognizeAsRC->click();
    int moves = 0;
    draw::internal::ChangeProbe = [&moves](const QString& change) {
        if (change == u"Move" && ++moves == 3)
            throw draw::HostError(u"移动失败"_s);
    };
    EXPECT_NO_THROW(form->CommandSmartAlign->click());
    draw::internal::ChangeProbe = {};
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_NEAR(a.LeftX(), 0, 1e-9);
    EXPECT_NEAR(b.LeftX(), 30, 1e-9); // moved before the failure
    EXPECT_NEAR(c.LeftX(), 60, 1e-9);
    EXPECT_NEAR(d.LeftX(), 70, 1e-9); // the rest where they were
    EXPECT_NEAR(e.TopY(), -30, 1e-9);
    EXPECT_TRUE(ui->messages().isEmpty());
    doc.Undo();
    EXPECT_NEAR(b.LeftX(), 13, 1e-9);
    EXPECT_NEAR(c.LeftX(), 40, 1e-9);
}

} // namespace
