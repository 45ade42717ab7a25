// The colour replacer's pickers: the selection's fill or outline, the eyedroppers with
// scripted clicks, the colour dialog, copying and exchanging the slots.
#include "ColorReplacerFixture.h"

#include "host/A_CheckAppRun.h"

#include <QToolButton>

#include <functional>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Color;
using draw::ColorValue;
using draw::Shape;
using draw::ShapeRange;

namespace {

// Adds no members: each test gets the fresh, shown window that ColorReplacerFixture::SetUp makes
// and TearDown deletes.
class ColorReplacerPickers : public ColorReplacerFixture {};

// What a picker leaves in its slot: a colour, or no colour (CMYK 0,0,0,0 and the flag).
struct SlotWant {
    // When true, the picker is expected to set the slot's IsNone flag, and the cases then expect
    // the colour white CMYK 0,0,0,0 in the slot.
    bool none;
    ColorValue colour;
};

// Each case runs twice, first through the find slot's picker and then through the replacement
// slot's, with both slots reset to black before each pass.
TEST_F(ColorReplacerPickers, TheSelectionsFillOrOutline) {
    struct Case {
        const char* name;
        // Called once per pass, so the second pass builds a second copy of the shapes. Only the
        // freshly built copy is selected, because the selection is cleared first.
        std::function<QList<Shape>()> build; // what to select
        bool outline;
        // std::nullopt falls back at the value_or call to black with the flag clear, which is
        // exactly the reset value, so "unchanged" is checked the same way as a written colour.
        std::optional<SlotWant> want; // nothing: the slot stays as it was
    };
    const Case cases[] = {
        {"NothingSelected", [] { return QList<Shape>{}; }, false, std::nullopt},
        {"ABitmapOnlyGivesWhiteNotNoColour",
         [this] {
             QImage img(2, 2, QImage::Format_RGB32);
             img.fill(Qt::red);
             return QList<Shape>{layer.CreateBitmap(img, 0, 10, 10, 0)};
         },
         false, SlotWant{false, kWhite}},
        {"APatternGivesItsBackColour",
         [this] {
             Shape s = rect(u"p"_s, 0, 0, 10, 10);
             // The pattern's first colour is red and its second is blue; the selection picker is
             // expected to give the second one, blue.
             s.Fill().ApplyPatternFill(Color(kRed), Color(kBlue));
             return QList<Shape>{s};
         },
         false, SlotWant{false, kBlue}},
        {"NoFillWithARedOutlineGivesRedToTheOutlinePicker",
         [this] {
             Shape s = rect(u"o"_s, 0, 0, 10, 10);
             s.ApplyNoFill();
             // The outline picker case sets a width before colouring the outline; the fill picker
             // case below colours the outline without a width and still expects no colour.
             s.Outline().SetWidth(0.5);
             s.Outline().Color().CopyAssign(Color(kRed));
             return QList<Shape>{s};
         },
         true, SlotWant{false, kRed}},
        {"NoFillWithARedOutlineGivesNoColourToTheFillPicker",
         [this] {
             Shape s = rect(u"o"_s, 0, 0, 10, 10);
             s.ApplyNoFill();
             s.Outline().Color().CopyAssign(Color(kRed));
             return QList<Shape>{s};
         },
         false, SlotWant{true, kWhite}},
        {"NoOutlineIsNoColour",
         [this] { return QList<Shape>{filled(u"f"_s, 0, 0, 10, 10, kRed)}; }, true,
         SlotWant{true, kWhite}},
        {"AFountainGivesItsStartColour",
         [this] {
             Shape s = rect(u"f"_s, 0, 0, 10, 10);
             s.Fill().ApplyFountainFill(Color(kYellow), Color(kRed));
             return QList<Shape>{s};
         },
         false, SlotWant{false, kYellow}},
        {"AGroupIsLookedInto",
         [this] {
             // The selected shape is the group itself, so green can only come from the picker
             // reading the group's member.
             return QList<Shape>{ShapeRange({filled(u"g"_s, 0, 0, 10, 10, kGreen)}).Group()};
         },
         false, SlotWant{false, kGreen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shapes left by the previous case are deleted once per case, not once per pass.
        for (const Shape& s : pageShapes().items()) s.Delete();
        for (const bool toFind : {true, false}) {
            // Both slots are reset before each pass, so a picker that writes nothing leaves black
            // with the flag clear.
            form->FindColor.CMYKAssign(0, 0, 0, 100);
            form->ReplacementColor.CMYKAssign(0, 0, 0, 100);
            form->FindIsNone = form->ReplacementIsNone = false;
            const QList<Shape> selected = c.build();
            // The selection is cleared even when nothing will be selected, so "NothingSelected"
            // really reaches the picker with an empty selection.
            doc.ClearSelection();
            if (!selected.isEmpty()) ShapeRange(selected).CreateSelection();
            // Index 0 picks the fill and 1 the outline; the exchange test below also passes 2.
            if (toFind) form->fCurShape_Click(c.outline ? 1 : 0);
            else form->rCurShape_Click(c.outline ? 1 : 0);
            const Color& slot = toFind ? form->FindColor : form->ReplacementColor;
            const bool none = toFind ? form->FindIsNone : form->ReplacementIsNone;
            const SlotWant want = c.want.value_or(SlotWant{false, kBlack});
            EXPECT_EQ(none, want.none) << toFind;
            // Colours are compared through ColorToString, so a failing case prints readable
            // colours instead of raw values.
            EXPECT_EQ(draw::ColorToString(slot.value()), draw::ColorToString(want.colour)) << toFind;
            // The label is checked only when the picker wrote the slot: it reads "No Color" for a
            // none result, or otherwise the slot's Name(true).
            if (c.want) {
                EXPECT_EQ((toFind ? form->lblFind : form->lblReplace)->text(),
                          want.none ? u"No Color"_s : slot.Name(true));
            }
        }
    }
}

TEST_F(ColorReplacerPickers, MembersSelectedInsideTheirGroupsAreTheSelection) {
    // What select-same leaves: shapes inside groups selected, no top-level shape.
    const Shape red = filled(u"red"_s, 0, 0, 10, 10, kRed);
    red.Outline().SetWidth(0.5);
    red.Outline().Color().CopyAssign(Color(kGreen));
    const Shape group = ShapeRange({filled(u"yellow"_s, 20, 0, 30, 10, kYellow), red}).Group();
    // The query runs over the group's own shapes, so only the inner "red" member is selected and
    // no top-level shape is.
    group.Shapes().FindShapes(draw::FindArgs{.Query = u"@name='red'"_s}).CreateSelection();
    // These two assertions pin the precondition: the host's top-level count is 0 while the range
    // holds 1, so the pickers must read the range to find red.
    ASSERT_EQ(doc.SelectionInfo().Count, 0) << "the host counts top-level shapes only";
    ASSERT_EQ(doc.SelectionRange().Count(), 1);

    // Button 0 of fCurShape reads the fill (red); button 1 of rCurShape reads the outline, which
    // was coloured green above.
    form->fCurShape[0]->click();
    EXPECT_TRUE(form->FindColor.value() == kRed);
    EXPECT_FALSE(form->FindIsNone);
    EXPECT_EQ(form->lblFind->text(), u"Red (C:0 M:100 Y:100 K:0)"_s);
    form->rCurShape[1]->click();
    EXPECT_TRUE(form->ReplacementColor.value() == kGreen);
    EXPECT_FALSE(form->ReplacementIsNone);
}

TEST_F(ColorReplacerPickers, TheEyedropperWithScriptedClicks) {
    Shape pattern = rect(u"pattern"_s, 10, 10, 30, 30);
    pattern.Fill().ApplyPatternFill(Color(kRed), Color(kBlue));
    // The returned shape is not kept; it only has to sit on the page under the click at (50, 20).
    filled(u"green"_s, 40, 10, 60, 30, kGreen);
    struct Case {
        const char* name;
        std::function<void(draw::ScriptedUserInput&)> click;
        std::optional<SlotWant> want;
    };
    const Case cases[] = {
        // The click gives a pattern's front colour, the selection picker its back colour.
        {"OnAPattern", [](draw::ScriptedUserInput& in) { in.click(20, 20); }, SlotWant{false, kRed}},
        {"OnAFilledShape", [](draw::ScriptedUserInput& in) { in.click(50, 20); }, SlotWant{false, kGreen}},
        {"BesideEveryShape", [](draw::ScriptedUserInput& in) { in.click(100, 100); }, SlotWant{true, kWhite}},
        {"Cancelled", [](draw::ScriptedUserInput& in) { in.cancel(); }, std::nullopt},
        {"TimedOut", [](draw::ScriptedUserInput& in) { in.timeOut(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool toFind : {true, false}) {
            // Taken by reference, so the CMYKAssign at the end of each pass writes into the form's
            // slot itself.
            Color& slot = toFind ? form->FindColor : form->ReplacementColor;
            slot.CMYKAssign(0, 0, 0, 100);
            (toFind ? form->FindIsNone : form->ReplacementIsNone) = false;
            // The scripted answer is queued before the eyedropper runs, and the eyedropper's
            // single request consumes it.
            c.click(*input);
            toFind ? form->fEyedropper_Click() : form->rEyedropper_Click();
            const SlotWant want = c.want.value_or(SlotWant{false, kBlack});
            EXPECT_TRUE(slot.value() == want.colour);
            EXPECT_EQ(toFind ? form->FindIsNone : form->ReplacementIsNone, want.none);
            // The window is expected to be visible again after every outcome, including a cancel
            // or a time-out.
            EXPECT_TRUE(form->isVisible()) << "the window is shown again";
            // The slot holds a copy: the shape keeps its colour when the slot changes.
            slot.CMYKAssign(1, 1, 1, 1);
        }
    }
    // Every pass changed the slot to 1,1,1,1 after reading, yet the pattern keeps its red front
    // colour, so the slot never held the shape's colour object.
    EXPECT_TRUE(pattern.Fill().Pattern().FrontColor().value() == kRed);
    // Only the last request is checked: a 100-second time-out, snapping on, and cursor shape 326.
    ASSERT_FALSE(input->requests.empty());
    const draw::UserInputRequest& asked = input->requests.back();
    EXPECT_EQ(asked.timeoutSeconds, 100);
    EXPECT_TRUE(asked.snap);
    EXPECT_EQ(asked.cursorShape, 326);

    // On a page without shapes there is nothing to read: the slot stays.
    for (const Shape& s : pageShapes().items()) s.Delete();
    // After the page is emptied, a click at (20, 20) hits nothing, and black with the flag clear
    // must survive.
    form->FindColor.CMYKAssign(0, 0, 0, 100);
    input->click(20, 20);
    form->fEyedropper_Click();
    EXPECT_TRUE(form->FindColor.value() == kBlack);
    EXPECT_FALSE(form->FindIsNone);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ColorReplacerPickers, TheColourDialogAssignsRgbAndACancelChangesNothing) {
    form->FindColor.CMYKAssign(0, 100, 100, 0);
    form->FindIsNone = true;
    // The scripted dialog returns pure blue. The slot is then expected to hold RGB 0,0,255 with
    // the flag cleared that was set just above, and the button background shows the same blue.
    ui->answer(QColor(0, 0, 255));
    form->cmFind_Click();
    EXPECT_EQ(ui->calls.back().kind, u"Color"_s);
    EXPECT_TRUE(form->FindColor.value() == ColorValue::rgb(0, 0, 255));
    EXPECT_FALSE(form->FindIsNone);
    EXPECT_EQ(background(form->cmFind), QColor(0, 0, 255));

    // An empty QVariant is the dialog's cancel; the slot keeps the blue from the first call.
    ui->answer(QVariant());
    form->cmFind_Click();
    EXPECT_TRUE(form->FindColor.value() == ColorValue::rgb(0, 0, 255));
}

TEST_F(ColorReplacerPickers, ExchangingAndCopyingTheSlots) {
    // No colour against red: the find slot turns red, the replacement slot no colour.
    form->fCurShape_Click(2);
    form->ReplacementColor.CMYKAssign(0, 100, 100, 0);
    form->ReplacementIsNone = false;
    form->CMSwap_Click();
    EXPECT_TRUE(form->FindColor.value() == kRed);
    EXPECT_FALSE(form->FindIsNone);
    EXPECT_TRUE(form->ReplacementIsNone);
    EXPECT_TRUE(form->ReplacementColor.value() == kWhite);
    // A slot holding no colour shows "无" as its button text.
    EXPECT_EQ(form->cmReplace->text(), u"无"_s);
    EXPECT_EQ(form->lblFind->text(), u"Red (C:0 M:100 Y:100 K:0)"_s);

    // A spot colour keeps its model and name through both.
    Color spot;
    spot.FixedAssign(draw::KnownFixedPalette, 5);
    form->FindColor.CopyAssign(spot);
    form->FindIsNone = false;
    // Before this swap, find holds the spot colour and replacement still holds no colour from the
    // first swap, so afterwards the flags are reversed as checked.
    form->CMSwap_Click();
    EXPECT_TRUE(form->ReplacementColor.IsSame(spot));
    EXPECT_TRUE(form->FindIsNone);
    // Swapping back puts the spot colour into find again. The copy then fills the replacement slot
    // from find and clears its flag.
    form->CMSwap_Click();
    form->cmCopyColor_Click();
    EXPECT_TRUE(form->FindColor.IsSame(spot));
    EXPECT_TRUE(form->ReplacementColor.IsSame(spot));
    // The copy keeps the Pantone colour model rather than converting it.
    EXPECT_EQ(form->ReplacementColor.Type(), draw::ColorPantone);
    EXPECT_FALSE(form->ReplacementIsNone);
    // Copies, not the same object: the slots change apart.
    form->ReplacementColor.CMYKAssign(1, 2, 3, 4);
    EXPECT_TRUE(form->FindColor.IsSame(spot));
}

} // namespace
