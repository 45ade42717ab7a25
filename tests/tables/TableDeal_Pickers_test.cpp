// The table window's colour pickers: a click in the document or the colour dialog, the
// colour's label, and the entry under a press in the colour lists.
#include "tables/TableDeal.h"

#include "automation/draw/Color.h"
#include "automation/draw/ColorValue.h"
#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Palette.h"
#include "automation/draw/UserInput.h"
#include "common/FlexGrid.h"
#include "support/DrawDocumentFixture.h"

#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

class Pickers : public DrawDocumentFixture {
protected:
    // The window is shown so each test can check it is visible again after a pick. The 20 × 20
    // square at the origin gets CMYK 10,20,30,40, so a click at (10, 10) reads a known colour.
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        form = new TableDeal;
        form->show();
        form->ShowBeautifyTable_Click();
        filled = rect(u"填"_s, 0, 0, 20, 20);
        draw::Color c;
        c.CMYKAssign(10, 20, 30, 40);
        filled.Fill().ApplyUniformFill(c);
    }
    void TearDown() override {
        draw::SetColorDialog({});
        delete form.data();
        DrawDocumentFixture::TearDown();
    }
    QPointer<TableDeal> form;
    draw::Shape filled;
};

// Each case drives two pickers in turn: line colour 2 and the cell fill shown in SelCor. A left
// button picks from the document, a right button opens the colour dialog, and a middle button does
// nothing.
TEST_F(Pickers, ClickDialogCancelAndLabels) {
    struct Case {
        const char* name;
        std::function<void(draw::ScriptedUserInput&)> script;
        Qt::MouseButton button;
        QString expected; // empty: nothing changes
    };
    const Case cases[] = {
        {"click on a filled shape", [](draw::ScriptedUserInput& in) { in.click(10, 10); }, Qt::LeftButton,
         u"CMYK:10,20,30,40"_s},
        {"click on nothing", [](draw::ScriptedUserInput& in) { in.click(90, 90); }, Qt::LeftButton, {}},
        {"cancelled click", [](draw::ScriptedUserInput& in) { in.cancel(); }, Qt::LeftButton, {}},
        {"timed-out click", [](draw::ScriptedUserInput& in) { in.timeOut(); }, Qt::LeftButton, {}},
        {"dialog OK", [](draw::ScriptedUserInput&) { draw::SetColorDialog([](const QColor&) { return std::optional(QColor(1, 2, 3)); }); },
         Qt::RightButton, u"RGB:1,2,3"_s},
        {"dialog Cancel", [](draw::ScriptedUserInput&) { draw::SetColorDialog([](const QColor&) { return std::optional<QColor>(); }); },
         Qt::RightButton, {}},
        {"middle button", [](draw::ScriptedUserInput&) {}, Qt::MiddleButton, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Reset before each case, so "old" and a cyan of 1 reveal any write the picker makes.
        form->LineColorTexts[2] = u"old"_s;
        form->SelCor->setText(u"old"_s);
        form->CellFillColor.CMYKAssign(1, 1, 1, 1);
        // The script runs once per picker, since each pick uses up its own scripted click or
        // dialog.
        k.script(*input);
        form->PickLineColor(2, k.button);
        k.script(*input);
        form->Picture3_MouseDown(k.button);
        EXPECT_TRUE(form->isVisible()) << "the window comes back";
        const QString want = k.expected.isEmpty() ? u"old"_s : k.expected;
        EXPECT_EQ(form->LineColorTexts[2], want);
        EXPECT_EQ(form->SelCor->text(), want);
        // A pick that gives no colour must leave CellFillColor as the user set it.
        if (k.expected.isEmpty())
            EXPECT_EQ(form->CellFillColor.CMYKCyan(), 1) << "the user's colour stays";
        else
            EXPECT_NE(form->CellFillColor.CMYKCyan(), 1);
    }
}

// A fixed-palette colour on the clicked shape is read as CMYK text and stored as CMYK; the
// conversion is not written back to the shape's fill.
TEST_F(Pickers, SpotColourReadsAsCmykAndTheShapeKeepsIt) {
    draw::Color spot;
    spot.FixedAssign(draw::KnownFixedPalette, 5);
    filled.Fill().ApplyUniformFill(spot);
    input->click(10, 10);
    form->Picture2_MouseDown(Qt::LeftButton);
    EXPECT_TRUE(form->LabelTextCor->text().startsWith(u"CMYK:"_s)) << form->LabelTextCor->text().toStdString();
    EXPECT_TRUE(form->TextFillColor.IsCMYK());
    EXPECT_EQ(filled.Fill().UniformColor().Type(), spot.Type()) << "the clicked shape keeps its spot colour";
}

// An unassigned colour reads as CMYK zeros and is itself stored as CMYK, so the label and the
// stored value agree.
TEST_F(Pickers, LabelsKeepRgbAndGreyAndNoColourIsWhite) {
    draw::Color rgb, grey, none;
    rgb.RGBAssign(4, 5, 6);
    grey.GrayAssign(128);
    EXPECT_EQ(TableDeal::PickedColourText(rgb), u"RGB:4,5,6"_s);
    EXPECT_EQ(TableDeal::PickedColourText(grey), u"Gray:128"_s);
    EXPECT_EQ(TableDeal::PickedColourText(none), u"CMYK:0,0,0,0"_s);
    EXPECT_TRUE(none.IsCMYK()) << "stored as the white it reads";
}

// A press 3 px inside the first entry's corner writes the dialog colour to row 1 only. A press
// just below the top edge past the last row hits no entry, so no cell gets the second colour.
TEST_F(Pickers, PressOnAListEntryWritesThatEntry) {
    FlexGrid* list = form->GridBody;
    const QString before = list->CellText(2, 1);
    draw::SetColorDialog([](const QColor&) { return std::optional(QColor(7, 8, 9)); });
    const QPoint inEntry(list->CellLeft(1) + 3, list->CellTop(1) + 3);
    form->ColourList_MouseDown(list, Qt::RightButton, inEntry);
    EXPECT_EQ(list->CellText(1, 1), u"RGB:7,8,9"_s);
    EXPECT_EQ(list->CellText(2, 1), before);
    draw::SetColorDialog([](const QColor&) { return std::optional(QColor(10, 11, 12)); });
    form->ColourList_MouseDown(list, Qt::RightButton, QPoint(2, list->CellTop(list->Rows()) + 2));
    for (int r = 0; r < list->Rows(); ++r)
        for (int c = 0; c < list->Cols(); ++c)
            EXPECT_NE(list->CellText(r, c), u"RGB:10,11,12"_s) << "a press below the entries picks nothing";
    EXPECT_EQ(list->CellText(2, 1), before);
}

} // namespace
