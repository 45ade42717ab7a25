// Table borders: "应用边框" in its three looks on standard tables and on tables drawn as
// loose shapes, the table's own frame and fill kept in the native file and drawn, and "应用".
#include "tables/TableDeal.h"

#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Table.h"
#include "automation/draw/render/ShapeRenderer.h"
#include "support/DrawDocumentFixture.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// "w/K" of an outline: its width and black ink, "-" without a line.
QString lineOf(const draw::Outline& o) {
    // An outline of type 0, or one whose width is zero or less, reads "-", so a removed line and a
    // zero-width line compare alike. Otherwise the width and black ink are printed as
    // QString::number gives them: width 0.2 with K60 reads "0.2/60".
    if (o.Type() == 0 || o.Width() <= 0)
        return u"-"_s;
    return QString::number(o.Width()) + u'/' + QString::number(o.Color().CMYKBlack());
}

// Each test starts with a shown table window and one 3 × 3 table that is the whole selection.
// Tests drive the window's controls and read the table back through table(), cellLine and
// frameLine.
class Borders : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        // The fixture owns the window and deletes it in TearDown. Deleting through QPointer reads
        // null if the window is already gone, and deleting null does nothing.
        form = new TableDeal;
        form->show();
        form->ShowBeautifyTable_Click();
        // 3 × 3 cells of 10 × 10 mm, top-left (0, 30).
        tb = layer.CreateCustomShape(u"Table"_s, 0, 30, 30, 0, 3, 3);
        // Only the table is selected, so the border commands work on the table and not on loose
        // shapes.
        select({tb});
    }
    void TearDown() override {
        // The window is removed before the base fixture tears down, the reverse of the order in
        // SetUp.
        delete form.data();
        DrawDocumentFixture::TearDown();
    }
    void select(const QList<draw::Shape>& shapes) {
        // The selection is cleared first, so the given shapes become the whole selection and are
        // not added to an older one.
        doc.ClearSelection();
        for (const draw::Shape& s : shapes)
            s.AddToSelection();
    }
    // The table is fetched anew on each call, so assertions see its state after the last command.
    draw::Table table() const { return tb.Custom(); }
    // The border side (1 top, 2 left, 4 bottom, 8 right) of a cell.
    QString cellLine(int c, int r, int side) const { return lineOf(table().Cell(c, r).Border(side)); }
    // The frame uses the same side codes as a cell: 1, 2, 4 and 8.
    QString frameLine(int side) const { return lineOf(table().Border(side)); }
    QPointer<TableDeal> form;
    draw::Shape tb;
};

TEST_F(Borders, FlatInnerLinesAndFrame) {
    // The start values: inner 0.1 K100, frame 0.2 K100; the inner width made 0.
    form->OptionLine[0]->click();
    // With an inner width of 0, every line between cells reads "-" after the apply.
    form->LineWidth2DInside->setText(u"0"_s);
    // This colour text reaches the frame. The frame keeps the start width 0.2 but takes black 60,
    // which gives "0.2/60".
    form->LineColorTexts[1] = u"CMYK:0,0,0,60"_s;
    form->CommandApplyOutline->click();
    // Side 1 of cell (2, 2) is the top of the middle cell, an inner line, so the zero width
    // removes it.
    EXPECT_EQ(cellLine(2, 2, 1), u"-"_s);
    EXPECT_EQ(cellLine(2, 2, 8), u"-"_s);
    for (int side : {1, 2, 4, 8})
        EXPECT_EQ(frameLine(side), u"0.2/60"_s) << side;
    EXPECT_FALSE(table().SeparatedBorders());
    // The whole apply is recorded as one undo step under this name.
    EXPECT_EQ(doc.UndoList().last(), u"BeautifyTable"_s);

    // Three selected cells: only their inner lines; the whole frame.
    form->LineWidth2DInside->setText(u"0.3"_s);
    form->LineWidth2DBorder->setText(u"0.5"_s);
    draw::Table t = table();
    // This selects columns 1 to 3 of row 1, the top row of cells.
    t.SetSelection(t.CellRange(1, 1, 3, 1));
    form->CommandApplyOutline->click();
    // The right side of cell (1, 1) lies between selected cells (1, 1) and (2, 1), so it takes the
    // new inner width 0.3 with black 100.
    EXPECT_EQ(cellLine(1, 1, 8), u"0.3/100"_s) << "between selected cells";
    EXPECT_EQ(cellLine(1, 2, 8), u"-"_s) << "an unselected row keeps its lines";
    // The whole frame takes the new width 0.5, although only one row is selected. It keeps black
    // 60 from the colour text set earlier.
    for (int side : {1, 2, 4, 8})
        EXPECT_EQ(frameLine(side), u"0.5/60"_s) << side;
}

TEST_F(Borders, RaisedLookWithAndWithoutFrame) {
    form->OptionLine[1]->click();
    // Choosing this look fills the spacing box with 0.5.
    EXPECT_EQ(form->XSpace->text(), u"0.5"_s);
    form->CommandApplyOutline->click();
    const draw::Table t = table();
    EXPECT_TRUE(t.SeparatedBorders());
    EXPECT_NEAR(t.CellSpacingX(), 0.5, 1e-9);
    for (int c = 1; c <= 3; ++c) {
        // Row 2 is checked in each of the 3 columns: top and left are 0.2 K50, bottom and right
        // are 0.4 K100.
        EXPECT_EQ(cellLine(c, 2, 1), u"0.2/50"_s) << "light top-left of every cell";
        EXPECT_EQ(cellLine(c, 2, 2), u"0.2/50"_s);
        EXPECT_EQ(cellLine(c, 2, 4), u"0.4/100"_s) << "dark bottom-right";
        EXPECT_EQ(cellLine(c, 2, 8), u"0.4/100"_s);
    }
    EXPECT_EQ(frameLine(1), u"0.4/100"_s) << "the frame the other way round";
    EXPECT_EQ(frameLine(2), u"0.4/100"_s);
    EXPECT_EQ(frameLine(4), u"0.2/50"_s);
    EXPECT_EQ(frameLine(8), u"0.2/50"_s);
    // Fill type 1 shows that the apply gave the table a background.
    EXPECT_EQ(t.Fill().Type(), 1) << "the background";

    // With both boxes unchecked, the next apply removes the frame and the background. The spacing
    // of 1.2 is still applied.
    form->Check3DBorder->setChecked(false);
    form->Check3DBG->setChecked(false);
    form->XSpace->setText(u"1.2"_s);
    form->CommandApplyOutline->click();
    for (int side : {1, 2, 4, 8})
        EXPECT_EQ(frameLine(side), u"-"_s);
    EXPECT_EQ(table().Fill().Type(), 0);
    EXPECT_NEAR(table().CellSpacingX(), 1.2, 1e-9);
    // Switching to another look and back does not reset the spacing box to 0.5.
    form->OptionLine[0]->click();
    form->OptionLine[1]->click();
    EXPECT_EQ(form->XSpace->text(), u"1.2"_s) << "a spacing given stays";
}

TEST_F(Borders, NoBordersAndLooseShapes) {
    form->OptionLine[0]->click();
    form->CommandApplyOutline->click();
    // The apply here follows an earlier apply that set lines, so the test shows that this look
    // removes every inner and frame line.
    form->OptionLine[2]->click();
    form->CommandApplyOutline->click();
    for (int side : {1, 2, 4, 8}) {
        EXPECT_EQ(cellLine(2, 2, side), u"-"_s);
        EXPECT_EQ(frameLine(side), u"-"_s);
    }

    // With the table deleted, the selection holds only a loose rectangle and a line, and the
    // command asks before it acts.
    tb.Delete();
    const draw::Shape r = rect(u"格"_s, 0, 0, 10, 10), l = line(u"线"_s, 0, 5, 10, 5);
    select({r, l});
    form->OptionLine[1]->click();
    form->LineWidth2DInside->setText(u"0.3"_s);
    // OK is queued for the question the command asks about loose shapes.
    ui->answer(platform::vbOK);
    form->CommandApplyOutline->click();
    // On loose shapes this look uses the inner width and colour, 0.3 with black 100.
    EXPECT_EQ(lineOf(r.Outline()), u"0.3/100"_s) << "the inner width and colour also for 3D";
    EXPECT_EQ(lineOf(l.Outline()), u"0.3/100"_s);
    form->OptionLine[2]->click();
    ui->answer(platform::vbOK);
    form->CommandApplyOutline->click();
    EXPECT_EQ(lineOf(r.Outline()), u"-"_s);
    // The Cancel answer stops the next apply, so the rectangle keeps no outline.
    ui->answer(platform::vbCancel);
    form->OptionLine[0]->click();
    form->CommandApplyOutline->click();
    EXPECT_EQ(lineOf(r.Outline()), u"-"_s) << "Cancel changes nothing";
    // Every queued answer must have been used.
    ui->expectDrained();
}

TEST_F(Borders, SpacingFrameAndFillAreKeptAndDrawn) {
    form->XSpace->setText(u"2"_s);
    form->YSpace->setText(u"2"_s);
    // The gap command turns on separated borders and sets spacing 2 on both axes, as one undo step
    // named TableXYSpace.
    form->CommandXYSpace->click();
    EXPECT_TRUE(table().SeparatedBorders());
    EXPECT_NEAR(table().CellSpacingY(), 2, 1e-9);
    EXPECT_EQ(doc.UndoList().last(), u"TableXYSpace"_s);

    draw::Table t = table();
    draw::Outline thick = doc.CreateOutline();
    thick.SetWidth(1);
    thick.Color().CMYKAssign(0, 0, 0, 100);
    // Side mask 15 is 1 + 2 + 4 + 8, all four frame sides, each 1 mm wide with black 100.
    t.SetBorders(15, thick);
    draw::Color red;
    red.RGBAssign(255, 0, 0);
    t.ApplyUniformFill(red);
    // The cells get no fill, so the table's red fill shows wherever cells do not cover it.
    t.CellRange(1, 1, 3, 3).ApplyNoFill();

    const QString file = dir->filePath(u"frame.cdr"_s);
    doc.SaveAs(file);
    const draw::Document again = app.OpenDocument(file);
    // The table in the reopened file is found by its type query. Border, fill and spacing are then
    // read back from that copy.
    const draw::Table back = again.Pages(1).Shapes().FindShape({.Query = u"@type='plugin:table'"_s}).Custom();
    EXPECT_EQ(lineOf(back.Border(4)), u"1/100"_s);
    EXPECT_EQ(back.Fill().UniformColor().RGBRed(), 255);
    EXPECT_NEAR(back.CellSpacingX(), 2, 1e-9);

    // 10 pixels a millimetre: the frame dark at the table's edge, the fill showing in the
    // spacing between two cells, a cell's inside white-less fill (none) showing it too.
    constexpr double px = 10;
    QImage img(320, 320, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        draw::ShapeRange one;
        one.Add(tb);
        // The transform gives 10 px per mm and turns y upward. Pixel (10, 310) is the origin, so
        // the table's 0 to 30 mm span covers pixels 10 to 310 on both axes.
        draw::ShapeRenderer(QTransform(px, 0, 0, -px, 10, 310)).paintShapes(p, one, false);
    }
    // at(0, 15) maps to pixel (10, 160) on the left edge. at(10, 15) maps to pixel (110, 160),
    // between the first two columns.
    const auto at = [&](double x, double y) { return img.pixelColor(int(10 + x * px), int(310 - y * px)); };
    EXPECT_LT(qGray(at(0, 15).rgb()), 60) << "the frame on the left edge";
    const QColor gap = at(10, 15);
    EXPECT_GT(gap.red(), 200);
    EXPECT_LT(gap.green(), 60) << "the table's fill in the spacing";
}

} // namespace
