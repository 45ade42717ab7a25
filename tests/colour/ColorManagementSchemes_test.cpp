// The scheme page of the colour-management window on host documents: colours taken into
// the lists, rows moved and deleted, the selection recoloured row by row, and a scheme
// saved and picked again.
#include "ColorManagementFixture.h"


#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidgetSelectionRange>
#include <QSet>
#include <QToolButton>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Color;
using draw::ColorValue;
using draw::Shape;
using draw::ShapeRange;

namespace {

// Scheme-page fixture. SetUp switches the window to the scheme page, so CurrentTable is ColorGroup
// in each test.
class ColorManagementSchemes : public ColorManagementFixture {
protected:
    void SetUp() override {
        ColorManagementFixture::SetUp();
        form->ShowColorManage->trigger();
    }
    // One column's texts from row 1 down, skipping the header row.
    static QStringList column(const FlexGrid* list, int col) {
        QStringList out;
        for (int row = 1; row < list->Rows(); ++row) out << list->CellText(row, col);
        return out;
    }
    // A list's rows as the scheme text has them.
    static void fillList(FlexGrid* list, const QStringList& colours) {
        // Reset to the header row alone, then one row per colour. Column 3 gets sections 2-4 of an
        // RGB255 text, so "RGB255,USER,1,2,3,0" gives "1,2,3"; any other text is copied whole.
        // Column 2 and the swatch colour are left unset.
        list->SetRows(1);
        for (const QString& c : colours) {
            const int row = list->Rows();
            list->SetRows(row + 1);
            list->SetCellText(row, 1, c);
            list->SetCellText(row, 3, c.startsWith(u"RGB255"_s) ? c.section(u',', 2, 4) : c);
        }
    }
};

// Colours taken from four filled rectangles of widths 40, 30, 10 and 10. The sample list gets the
// colours, their shares and rgb triples, and the document must look untouched afterwards.
TEST_F(ColorManagementSchemes, VectorShapesGiveTheirOwnColoursWithShares) {
    const ColorValue colours[] = {kRed, kBlue, kYellow, ColorValue::rgb(20, 160, 40)};
    ShapeRange shapes;
    // Red covers the most, then blue; the small ones may share a palette colour.
    shapes.Add(filled(u"r"_s, 0, 0, 40, 40, colours[0]));
    shapes.Add(filled(u"b"_s, 40, 0, 70, 40, colours[1]));
    shapes.Add(filled(u"y"_s, 70, 0, 80, 40, colours[2]));
    shapes.Add(filled(u"g"_s, 80, 0, 90, 40, colours[3]));
    shapes.CreateSelection();
    // Cleared so the check further down can show that taking colours leaves the dirty flag as it
    // was.
    doc.SetDirty(false); // as just saved
    const QStringList undoBefore = doc.UndoList();
    const int shapesBefore = pageShapes().Count();

    form->CommandGetColorGroup[0]->click();
    // Five rows: the header plus one per distinct fill colour.
    ASSERT_EQ(form->Grid3->Rows(), 5);
    QStringList expected;
    for (const ColorValue& c : colours) expected << Color(c).ToString();
    QStringList got = column(form->Grid3, 1);
    // Compared as sets, since only the first row's place is fixed by the shares.
    EXPECT_EQ(QSet<QString>(got.begin(), got.end()), QSet<QString>(expected.begin(), expected.end()));
    EXPECT_EQ(got.first(), Color(kRed).ToString()) << "largest share first";
    EXPECT_TRUE(form->Grid3->CellText(1, 2).endsWith(u'%'));
    EXPECT_EQ(form->Grid3->CellBackColor(1, 1), QColor(255, 0, 0));
    // Column 3 holds a plain r,g,b triple for each row.
    EXPECT_EQ(form->Grid3->CellText(4, 3).split(u',').size(), 3);
    // The scheme text of the sample list, colour, rgb, share per row.
    EXPECT_EQ(form->CurrentPara.split(u'*').size(), 4);
    // Red's row begins the text and its share is a fraction below one, written as "0.".
    EXPECT_TRUE(form->CurrentPara.startsWith(Color(kRed).ToString() + u"|255,0,0|0."_s));

    // The user's document as it was: shapes ungrouped, undo list, selection, and no change
    // to save.
    EXPECT_EQ(pageShapes().Count(), shapesBefore);
    EXPECT_EQ(doc.UndoList(), undoBefore);
    EXPECT_FALSE(doc.Dirty()) << "the colours taken marked the document changed";
    EXPECT_EQ(doc.SelectionRange().Count(), 4);
    EXPECT_FALSE(form->ExtractColorPicture.isNull());
    EXPECT_EQ(form->ExtractColorPicture.pixelColor(1, 1), QColor(255, 0, 0)) << "the largest bar on top";

    // The target list: the sample list and CurrentPara stay.
    const QString sample = form->CurrentPara;
    // Index 1 fills the target list Grid2 from the same selection.
    form->CommandGetColorGroup_Click(1);
    EXPECT_EQ(form->Grid2->Rows(), 5);
    EXPECT_EQ(form->CurrentPara, sample);
}

// A single simple shape is read from a picture of it. The list holds between one and five RGB255
// colours, the count set in ComboCorNum, and the first row carries the whole share.
TEST_F(ColorManagementSchemes, ASimpleShapeIsReadFromItsPicture) {
    const Shape s = filled(u"s"_s, 0, 0, 40, 40, kBlue);
    s.CreateSelection();
    form->ComboCorNum->setCurrentText(u"5"_s);
    form->CommandGetColorGroup_Click(0);
    ASSERT_GE(form->Grid3->Rows(), 2);
    EXPECT_LE(form->Grid3->Rows(), 6);
    for (const QString& c : column(form->Grid3, 1)) {
        EXPECT_TRUE(c.startsWith(u"RGB255,USER,"_s)) << qPrintable(c);
        EXPECT_TRUE(c.endsWith(u",0"_s));
    }
    EXPECT_EQ(form->Grid3->CellText(1, 2), u"100.000%"_s);

    // With no selection the command only reports that no picture is selected.
    doc.ClearSelection();
    form->CommandGetColorGroup_Click(0);
    EXPECT_EQ(ui->messages(), QStringList{u"未选中图片"_s});
}

TEST_F(ColorManagementSchemes, APictureGivesAtMostTheCountOfPaletteRows) {
    filled(u"r"_s, 0, 0, 30, 40, kRed);
    filled(u"b"_s, 30, 0, 40, 40, kBlue);
    // Turns the page's shapes into one bitmap shape. The test then checks its type before using it
    // as the source.
    const Shape picture = pageShapes().ConvertToBitmapEx(4);
    ASSERT_EQ(picture.Type(), 5) << "a bitmap";
    picture.CreateSelection();
    form->ComboCorNum->setCurrentText(u"5"_s);
    form->CommandGetColorGroup_Click(0);
    // At least the two drawn colours and at most the five asked for.
    ASSERT_GE(form->Grid3->Rows(), 3);
    EXPECT_LE(form->Grid3->Rows(), 6);
    for (const QString& c : column(form->Grid3, 1)) {
        EXPECT_TRUE(c.startsWith(u"RGB255,USER,"_s)) << qPrintable(c);
        EXPECT_TRUE(c.endsWith(u",0"_s));
    }
    EXPECT_EQ(form->Grid3->CellBackColor(1, 1), QColor(255, 0, 0)) << "the larger colour first";
    const QStringList shares = column(form->Grid3, 2);
    // Shares are parsed after dropping the trailing '%' and must not rise down the list.
    for (int i = 1; i < shares.size(); ++i)
        EXPECT_GE(shares[i - 1].chopped(1).toDouble(), shares[i].chopped(1).toDouble()) << i;
}

TEST_F(ColorManagementSchemes, RowsMoveWithTheirSwatchesAndDeleteBottomUp) {
    fillList(form->Grid2, {u"RGB255,USER,1,1,1,0"_s, u"RGB255,USER,2,2,2,0"_s, u"RGB255,USER,3,3,3,0"_s});
    form->Grid2->SetCellBackColor(1, 1, QColor(1, 1, 1));
    form->CurrentPara = u"kept"_s;
    // With row 1 active, moving up has no row to swap with, so nothing changes.
    form->Grid2->SetActiveCell(1, 1);
    form->ColorMove_Click(0); // up from the first row
    EXPECT_EQ(form->Grid2->CellText(1, 1), u"RGB255,USER,1,1,1,0"_s);
    form->ColorMove_Click(1); // down
    EXPECT_EQ(form->Grid2->CellText(2, 1), u"RGB255,USER,1,1,1,0"_s);
    EXPECT_EQ(form->Grid2->CellText(1, 1), u"RGB255,USER,2,2,2,0"_s);
    EXPECT_EQ(form->Grid2->CellBackColor(2, 1), QColor(1, 1, 1)) << "the swatch moves along";
    // The active row follows the moved row.
    EXPECT_EQ(form->Grid2->ActiveRow(), 2);
    form->Grid2->SetActiveCell(3, 1);
    form->ColorMove_Click(1); // down from the last row
    EXPECT_EQ(form->Grid2->CellText(3, 1), u"RGB255,USER,3,3,3,0"_s);
    // Moving rows does not rebuild CurrentPara.
    EXPECT_EQ(form->CurrentPara, u"kept"_s);

    // After the moves the rows are 2, 1, 3, so deleting the selected rows 2-3 leaves only the
    // "2,2,2" row.
    form->Grid2->setCurrentCell(2, 1);
    form->Grid2->setRangeSelected(QTableWidgetSelectionRange(2, 1, 3, 1), true);
    form->DelRow_Click(1);
    EXPECT_EQ(column(form->Grid2, 1), QStringList{u"RGB255,USER,2,2,2,0"_s});
}

// Each shape whose fill matches sample row i (Grid3) gets target row i (Grid2). A sample row
// without a target row is left alone.
TEST_F(ColorManagementSchemes, RecolouringReplacesRowByRowAsFarAsTheTargetsGo) {
    const Shape a = filled(u"a"_s, 0, 0, 10, 10, kRed);
    const Shape b = filled(u"b"_s, 20, 0, 30, 10, kBlue);
    const Shape c = filled(u"c"_s, 40, 0, 50, 10, kYellow);
    ShapeRange({a, b, c}).CreateSelection();
    fillList(form->Grid3, {Color(kRed).ToString(), Color(kBlue).ToString(), Color(kYellow).ToString()});
    // Row 1 by its colour text, row 2 a plain triple in both columns; no row 3.
    fillList(form->Grid2, {Color(ColorValue::rgb(1, 2, 3)).ToString(), u"10,20,30"_s});
    // Row 2's plain triple "10,20,30" is expected to become the RGB255 text with a trailing 0.
    form->CommandColorMatch->click();
    EXPECT_EQ(a.Fill().UniformColor().ToString(), u"RGB255,USER,1,2,3,0"_s);
    EXPECT_EQ(b.Fill().UniformColor().ToString(), u"RGB255,USER,10,20,30,0"_s);
    EXPECT_EQ(c.Fill().UniformColor().ToString(), Color(kYellow).ToString()) << "no target row 3";
    EXPECT_EQ(doc.UndoList().last(), u"应用配色"_s);
    // One undo restores both a and b, so the recolouring was a single step.
    doc.Undo();
    EXPECT_EQ(a.Fill().UniformColor().ToString(), Color(kRed).ToString());
    EXPECT_EQ(b.Fill().UniformColor().ToString(), Color(kBlue).ToString());

    // With ForceCMYK checked, the replacement colour is expected to come out as CMYK.
    form->ForceCMYK->setChecked(true);
    form->CommandColorMatch_Click();
    EXPECT_TRUE(b.Fill().UniformColor().IsCMYK());

    doc.ClearSelection();
    ui->calls.clear();
    form->CommandColorMatch_Click();
    // With nothing selected the command neither changes anything nor shows any dialog.
    EXPECT_TRUE(ui->calls.empty()) << "nothing selected: nothing said";
}

// Sample row 3 holds text that is not a colour. Rows 1 and 2 are applied before it fails; the
// failure is reported once and the command group is closed, so one undo reverts everything done.
TEST_F(ColorManagementSchemes, AFailingRowEndsTheRecolouringInsideItsUndoStep) {
    const Shape a = filled(u"a"_s, 0, 0, 10, 10, kRed);
    const Shape b = filled(u"b"_s, 20, 0, 30, 10, kBlue);
    const Shape c = filled(u"c"_s, 40, 0, 50, 10, kYellow);
    ShapeRange({a, b, c}).CreateSelection();
    fillList(form->Grid3, {Color(kRed).ToString(), Color(kBlue).ToString(), u"NO COLOUR"_s});
    fillList(form->Grid2, {u"10,20,30"_s, u"40,50,60"_s, u"70,80,90"_s});
    form->CommandColorMatch->click();
    EXPECT_EQ(a.Fill().UniformColor().ToString(), u"RGB255,USER,10,20,30,0"_s);
    EXPECT_EQ(b.Fill().UniformColor().ToString(), u"RGB255,USER,40,50,60,0"_s) << "rows done stay";
    EXPECT_EQ(c.Fill().UniformColor().ToString(), Color(kYellow).ToString());
    EXPECT_EQ(doc.CommandGroupDepth(), 0) << "the group is closed";
    EXPECT_EQ(ui->messages().size(), 1) << "the failure is told";
    doc.Undo();
    EXPECT_EQ(a.Fill().UniformColor().ToString(), Color(kRed).ToString()) << "one undo step";
}

// A scheme taken from two shapes and saved with a description can be picked again from the
// library.
TEST_F(ColorManagementSchemes, ASavedSchemeComesBackInTheTargetList) {
    ShapeRange({filled(u"r"_s, 0, 0, 40, 40, kRed), filled(u"b"_s, 40, 0, 60, 40, kBlue)}).CreateSelection();
    form->CommandGetColorGroup_Click(0);
    const QString sample = form->CurrentPara;
    ui->answer(u"两色"_s);
    form->CommandSave[1]->click();
    ASSERT_EQ(rowCount(u"ColorGroup"_s), 1);
    // Pressing the saved entry restores CurrentPara and fills Grid2 with the same colours, shares
    // and swatches as the sample list Grid3.
    pressLibrary(1, 1);
    EXPECT_EQ(form->CurrentPara, sample);
    EXPECT_EQ(column(form->Grid2, 1), column(form->Grid3, 1));
    EXPECT_EQ(column(form->Grid2, 2), column(form->Grid3, 2));
    for (int row = 1; row < form->Grid2->Rows(); ++row)
        EXPECT_EQ(form->Grid2->CellBackColor(row, 1), form->Grid3->CellBackColor(row, 1));
}

} // namespace
