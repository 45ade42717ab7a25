// The colour replacer's runs on small documents: one replacement over each scope and
// option, the pair list and its batch, the exchange of two colours, and failures.
#include "ColorReplacerFixture.h"

#include "automation/draw/internal/Slots.h"
#include "colour/C_ColorReplacer.h"
#include "host/A_CheckAppRun.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTableWidgetSelectionRange>
#include <map>
#include <set>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Color;
using draw::ColorValue;
using draw::Shape;
using draw::ShapeRange;

namespace {

// Three pages, every named shape red:
//   page 1: "p1", "sel", "grouped" (inside a group), "clipped" (inside a top-level
//           PowerClip of a gray container), "text" (an artistic text)
//   page 2: "p2"; page 3: "p3"
class ColorReplacerRuns : public ColorReplacerFixture {
protected:
    // Page 1 gets five tracked red shapes and pages 2 and 3 one each. Only shapes stored in
    // `shapes` are judged by changed().
    void SetUp() override {
        ColorReplacerFixture::SetUp();
        shapes[u"p1"_s] = filled(u"p1"_s, 0, 0, 10, 10, kRed);
        shapes[u"sel"_s] = filled(u"sel"_s, 20, 0, 30, 10, kRed);
        shapes[u"grouped"_s] = filled(u"grouped"_s, 40, 0, 50, 10, kRed);
        // The yellow "other" member is not stored in the map, so a run that changes it does not
        // show in changed().
        ShapeRange({shapes[u"grouped"_s], filled(u"other"_s, 40, 20, 50, 30, kYellow)}).Group();
        const Shape container = filled(u"container"_s, 60, 0, 90, 30, kGray);
        shapes[u"clipped"_s] = filled(u"clipped"_s, 65, 5, 75, 15, kRed);
        // "clipped" goes inside the gray container's PowerClip; the gray container itself is never
        // red, so it never matches.
        shapes[u"clipped"_s].AddToPowerClip(container);
        shapes[u"text"_s] = layer.CreateArtisticText(0, 50, u"abc"_s);
        // The text's colour is on its story fill, which is where colourOf reads shapes of type 6.
        shapes[u"text"_s].Text().Story().Fill().ApplyUniformFill(Color(kRed));
        for (int page = 2; page <= 3; ++page) {
            // Each new page is activated and `layer` is reassigned to its active layer before the
            // page's shape is made.
            doc.AddPages(1).Activate();
            layer = doc.ActiveLayer();
            const QString name = u"p%1"_s.arg(page);
            shapes[name] = filled(name, 0, 0, 10, 10, kRed);
        }
        // Page 1 is made active again and every run starts from the slots red to blue.
        doc.Pages().Item(1).Activate();
        layer = doc.ActiveLayer();
        setSlots(kRed, kBlue);
    }

    void setSlots(const ColorValue& find, const ColorValue& replacement, bool findNone = false,
                  bool replacementNone = false) {
        // New Color objects are assigned rather than written into the existing ones, so Color
        // copies taken earlier in a test keep their values.
        form->FindColor = Color(find);
        form->ReplacementColor = Color(replacement);
        form->FindIsNone = findNone;
        form->ReplacementIsNone = replacementNone;
    }
    static ColorValue colourOf(const Shape& s) {
        // Shapes of type 6 are read through their text story's fill; every other shape is read
        // through its uniform fill.
        return s.Type() == 6 ? s.Text().Story().Fill().UniformColor().value() : fillOf(s);
    }
    // The named shapes that are not red any more.
    std::set<QString> changed() const {
        std::set<QString> out;
        for (const auto& [name, s] : shapes)
            if (colourOf(s) != kRed) out.insert(name);
        return out;
    }

    // An ordered map, so *begin() on a case's name set gives the alphabetically first changed
    // name.
    std::map<QString, Shape> shapes;
};

// scope is the cbScope row (0 document, 1 page, 2 selection), startPage is the page made active
// before the run, and changed lists the names expected to leave red.
struct RunCase {
    const char* name;
    int scope;
    int startPage;
    bool inGroup;
    bool text;
    std::set<QString> changed;
};

TEST_F(ColorReplacerRuns, ReplaceOnceOverEachScopeAndOption) {
    const RunCase cases[] = {
        {"EveryPageLeavesTheActivePageActive", 0, 2, false, false, {u"p1"_s, u"sel"_s, u"clipped"_s, u"p2"_s, u"p3"_s}},
        {"EveryPageWithGroupsAndTexts", 0, 3, true, true,
         {u"p1"_s, u"sel"_s, u"grouped"_s, u"clipped"_s, u"text"_s, u"p2"_s, u"p3"_s}},
        {"ThePageWithoutGroupsStillReachesPowerClips", 1, 1, false, false, {u"p1"_s, u"sel"_s, u"clipped"_s}},
        {"ThePageWithGroups", 1, 1, true, false, {u"p1"_s, u"sel"_s, u"grouped"_s, u"clipped"_s}},
        {"ThePageWithTexts", 1, 1, false, true, {u"p1"_s, u"sel"_s, u"clipped"_s, u"text"_s}},
        {"AnotherPage", 1, 3, false, false, {u"p3"_s}},
        {"TheSelection", 2, 1, true, true, {u"sel"_s}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Pages().Item(c.startPage).Activate();
        // Only the selection scope needs a selection; the other scopes run with whatever is
        // selected.
        if (c.scope == 2) ShapeRange({shapes[u"sel"_s]}).CreateSelection();
        form->cbScope->setCurrentRow(c.scope);
        form->InGroup->setChecked(c.inGroup);
        form->ReplaceInsideText->setChecked(c.text);
        // The row count and undo length are taken just before the run, so each check is relative
        // to the previous cases.
        const int rows = form->Grid3->Rows();
        const qsizetype steps = doc.UndoList().size();

        form->cmOK_Click();
        EXPECT_EQ(changed(), c.changed);
        // Checks that a changed shape became blue rather than some other non-red colour.
        EXPECT_EQ(colourOf(shapes[*c.changed.begin()]), kBlue);
        // The run has to leave the page that was active before it, even when it walked every page.
        EXPECT_EQ(doc.ActivePage().Index(), c.startPage);
        EXPECT_EQ(form->Grid3->Rows(), rows + 1);
        EXPECT_EQ(form->ReplaceScope, c.scope);
        EXPECT_EQ(form->Info->text(), u"支持单元格颜色、无色替换"_s);
        // A single undo step named "替换颜色" covers the whole run. Undoing it restores every shape to
        // red, so the next case starts clean.
        ASSERT_EQ(doc.UndoList().size(), steps + 1);
        EXPECT_EQ(doc.UndoList().last(), u"替换颜色"_s);
        doc.Undo();
        EXPECT_TRUE(changed().empty()) << "one undo step";
    }
    // None of the seven runs may show a message or post a notice.
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_TRUE(takeNotices().isEmpty());
}

TEST_F(ColorReplacerRuns, EveryReplaceIsRecordedAlsoWhenNothingMatchedOrNoDocumentIsOpen) {
    // Cyan matches nothing, and the replacement is flagged as no colour; the run is still recorded
    // as a pair.
    setSlots(kCyan, kBlue, false, true);
    form->cmOK_Click();
    EXPECT_TRUE(changed().empty());
    ASSERT_EQ(form->Grid3->Rows(), 2);
    // A pair row stores "N|" or "Y|" for the none flag followed by the colour string. A none side
    // shows "无" as text, the other side shows empty text and its RGB as background.
    EXPECT_EQ(form->Grid3->CellTag(1, 1), u"N|"_s + Color(kCyan).ToString());
    EXPECT_EQ(form->Grid3->CellTag(1, 2), u"Y|"_s + Color(kBlue).ToString());
    EXPECT_EQ(form->Grid3->CellText(1, 2), u"无"_s);
    EXPECT_EQ(form->Grid3->CellText(1, 1), QString());
    Color cyan(kCyan);
    cyan.ConvertToRGB();
    EXPECT_EQ(form->Grid3->CellBackColor(1, 1), QColor(cyan.RGBRed(), cyan.RGBGreen(), cyan.RGBBlue()));

    // With no document open the run still adds a row (3 rows) and says nothing.
    doc.Close();
    form->cmOK_Click();
    EXPECT_EQ(form->Grid3->Rows(), 3);
    EXPECT_TRUE(ui->messages().isEmpty()) << "a missing document is not told";
}

TEST_F(ColorReplacerRuns, ABatchRunsEveryPairInListOrderAsOneStep) {
    form->cbScope->setCurrentRow(0);
    // An empty list changes nothing.
    form->CommandReplaceList_Click();
    EXPECT_TRUE(changed().empty());

    // "blue" is not in the map, so its fill is checked on its own.
    const Shape blue = filled(u"blue"_s, 0, 100, 10, 110, kBlue);
    setSlots(kRed, kBlue);
    // The pairs red→blue and then blue→green run in list order, so red shapes pass through blue
    // and end green, and the original blue shape also ends green.
    form->CommandAdd_Click();
    setSlots(kBlue, kGreen);
    form->CommandAdd_Click();
    // The slots are set to a third pair that is never added, to show the batch restores the slots
    // rather than leaving a listed pair in them.
    setSlots(kWhite, kMagenta, true, false);
    // These copies share the slots' colour objects, which the assertion after CMYKAssign below
    // relies on.
    const Color find = form->FindColor, replacement = form->ReplacementColor;
    const qsizetype steps = doc.UndoList().size();

    form->CommandReplaceList_Click();
    for (const QString& name : {u"p1"_s, u"p2"_s, u"p3"_s, u"clipped"_s}) EXPECT_EQ(colourOf(shapes[name]), kGreen);
    EXPECT_EQ(fillOf(blue), kGreen);
    // InGroup is unchecked in this test, so the group member keeps red through both pairs.
    EXPECT_EQ(colourOf(shapes[u"grouped"_s]), kRed) << "groups left alone";
    // The slots are the objects and flags they were.
    EXPECT_TRUE(form->FindIsNone);
    EXPECT_FALSE(form->ReplacementIsNone);
    form->FindColor.CMYKAssign(1, 1, 1, 1);
    EXPECT_TRUE(find.value() == ColorValue::cmyk(1, 1, 1, 1)) << "the same colour object";
    EXPECT_TRUE(form->ReplacementColor.IsSame(replacement));
    EXPECT_EQ(form->Info->text(), u"支持单元格颜色、无色替换"_s);
    // Header plus the two added pairs: the batch itself adds no row.
    EXPECT_EQ(form->Grid3->Rows(), 3) << "a batch records no pair";
    // Both pairs together make one undo step, and undoing it restores the red shapes and the blue
    // shape alike.
    ASSERT_EQ(doc.UndoList().size(), steps + 1);
    doc.Undo();
    EXPECT_TRUE(changed().empty());
    EXPECT_EQ(fillOf(blue), kBlue);
}

TEST_F(ColorReplacerRuns, DeletingRowsAndLoadingAPair) {
    form->CommandDel_Click();
    // With only the header row there is nothing to delete and no message is shown.
    EXPECT_TRUE(ui->messages().isEmpty()) << "an empty list asks nothing";
    setSlots(kRed, kBlue);
    form->CommandAdd_Click();
    setSlots(kWhite, kRed, true, false);
    form->CommandAdd_Click();
    setSlots(kGreen, kCyan, false, true);
    form->CommandAdd_Click();
    setSlots(kMagenta, kBlack);
    form->CommandAdd_Click();
    // Header plus four pairs, magenta→black being the last.
    ASSERT_EQ(form->Grid3->Rows(), 5);

    // With no current cell and no selected range, deleting shows "未选中任何行！" and removes nothing.
    form->Grid3->setCurrentCell(-1, -1);
    form->Grid3->clearSelection();
    form->CommandDel_Click();
    EXPECT_EQ(ui->messages(), QStringList{u"未选中任何行！"_s});
    EXPECT_EQ(form->Grid3->Rows(), 5);

    // A press on a row loads both sides, flags included, as new colour objects.
    const Color oldFind = form->FindColor;
    // Row 2 is the white-none→red pair; pressing its column 2 still loads both sides.
    pressPair(2, 2);
    EXPECT_TRUE(form->FindIsNone);
    EXPECT_TRUE(form->FindColor.value() == kWhite);
    EXPECT_FALSE(form->ReplacementIsNone);
    EXPECT_TRUE(form->ReplacementColor.value() == kRed);
    EXPECT_EQ(form->lblFind->text(), u"No Color"_s);
    EXPECT_EQ(form->lblReplace->text(), u"Red (C:0 M:100 Y:100 K:0)"_s);
    EXPECT_TRUE(oldFind.value() == kMagenta);

    // Rows 1 to 3 selected: all three go, the fourth stays.
    form->Grid3->setCurrentCell(1, 1);
    // Rows 1 to 3 across both colour columns are selected. Deleting them leaves only the magenta
    // pair, and no new message is shown.
    form->Grid3->setRangeSelected(QTableWidgetSelectionRange(1, 1, 3, 2), true);
    form->CommandDel_Click();
    ASSERT_EQ(form->Grid3->Rows(), 2);
    EXPECT_EQ(form->Grid3->CellTag(1, 1), u"N|"_s + Color(kMagenta).ToString());
    EXPECT_EQ(ui->messages().size(), 1);
}

// A replacement colour the host refuses to read while the second page is active.
struct RefusedOnPageTwo : draw::internal::ColorSlot {
    ColorValue value = kBlue;
    ColorValue get() const override {
        // Throwing HostError here makes the page-2 pass fail inside the run while pages 1 and 3
        // read blue.
        if (CDRActiveDoc.ActivePage().Index() == 2) throw draw::HostError(u"refused"_s);
        return value;
    }
    void set(const ColorValue& v) override { value = v; }
};

TEST_F(ColorReplacerRuns, AReplacementThatStopsOnOnePageIsToldAndTheOthersStillRun) {
    form->cbScope->setCurrentRow(0);
    // The Color is built around the custom slot, so every read of the replacement colour goes
    // through get().
    form->ReplacementColor = Color(std::make_shared<RefusedOnPageTwo>());
    const qsizetype steps = doc.UndoList().size();
    form->cmOK_Click();
    EXPECT_EQ(colourOf(shapes[u"p1"_s]), kBlue);
    EXPECT_EQ(colourOf(shapes[u"p2"_s]), kRed);
    EXPECT_EQ(colourOf(shapes[u"p3"_s]), kBlue) << "the third page still runs";
    // After the failure, page 1 is active again, host optimisation is off, and there is still
    // exactly one undo step.
    EXPECT_EQ(doc.ActivePage().Index(), 1);
    EXPECT_FALSE(app.Optimization()) << "the command group is closed";
    EXPECT_EQ(doc.UndoList().size(), steps + 1);
    EXPECT_EQ(form->Info->text(), u"支持单元格颜色、无色替换"_s);
    // The failure is reported as a notice naming page 2, not as a message box.
    EXPECT_EQ(takeNotices(), QStringList{u"颜色替换未能完成：第2页"_s});
}

TEST_F(ColorReplacerRuns, AnErrorOutsideTheEngineIsToldAsAnError) {
    // Selection scope with CDRActiveDoc cleared makes DoReplace fail outside the per-page runs.
    // Exactly one call is shown, with text starting "错误: " and the vbCritical style bits set.
    form->ReplaceScope = 2;
    CDRActiveDoc = {};
    form->DoReplace();
    ASSERT_EQ(ui->calls.size(), 1u);
    EXPECT_TRUE(ui->calls[0].text.startsWith(u"错误: "_s));
    EXPECT_EQ(ui->calls[0].style & platform::vbCritical, platform::vbCritical);
}

TEST_F(ColorReplacerRuns, ExchangingTwoColoursPassesThroughAColourTheScopeDoesNotUse) {
    // Current-page scope with texts on; InGroup stays unchecked, so the grouped red shape must
    // keep red.
    form->cbScope->setCurrentRow(1);
    form->ReplaceInsideText->setChecked(true);
    const Shape blue = filled(u"blue"_s, 0, 100, 10, 110, kBlue);
    const Shape blueText = layer.CreateArtisticText(0, 120, u"xyz"_s);
    // Only characters 1 to 2 of the second text are blue, and only that range is checked after the
    // exchange.
    blueText.Text().Story().Range(1, 2).Fill().ApplyUniformFill(Color(kBlue));
    // Shapes already in the first temporary colours keep them.
    Color temp5, temp6, temp7;
    // Fixed-palette colours 5, 6 and 7. Shapes already in 5 (as fill) and 6 (as outline) must keep
    // them, and none may be left in 7 afterwards.
    temp5.FixedAssign(draw::KnownFixedPalette, 5);
    temp6.FixedAssign(draw::KnownFixedPalette, 6);
    temp7.FixedAssign(draw::KnownFixedPalette, 7);
    const Shape in5 = filled(u"t5"_s, 20, 100, 30, 110, temp5.value());
    const Shape in6 = rect(u"t6"_s, 40, 100, 50, 110);
    in6.Outline().Color().CopyAssign(temp6);
    const qsizetype steps = doc.UndoList().size();

    // Red and blue trade places on page 1: red shapes turn blue and the blue shapes turn red.
    form->cmInvert_Click();
    for (const QString& name : {u"p1"_s, u"sel"_s, u"clipped"_s, u"text"_s}) EXPECT_EQ(colourOf(shapes[name]), kBlue);
    EXPECT_EQ(colourOf(shapes[u"grouped"_s]), kRed);
    EXPECT_EQ(fillOf(blue), kRed);
    EXPECT_EQ(blueText.Text().Story().Range(1, 2).Fill().UniformColor().value(), kRed);
    EXPECT_TRUE(in5.Fill().UniformColor().IsSame(temp5));
    EXPECT_TRUE(in6.Outline().Color().IsSame(temp6));
    // Nothing is left in the colour the passes went through.
    EXPECT_EQ(pageShapes().FindShapes(draw::FindArgs{.Recursive = true, .Query = BuildColorQuery(temp7, u"Uniform"_s)})
                  .Count(),
              0);
    // The exchange leaves the slots as they were, records one pair row, and adds one undo step
    // named "交换颜色".
    EXPECT_TRUE(form->FindColor.value() == kRed);
    EXPECT_TRUE(form->ReplacementColor.value() == kBlue);
    EXPECT_EQ(form->Grid3->Rows(), 2) << "the pair is recorded";
    ASSERT_EQ(doc.UndoList().size(), steps + 1);
    EXPECT_EQ(doc.UndoList().last(), u"交换颜色"_s);
    doc.Undo();
    EXPECT_TRUE(changed().empty());
    EXPECT_EQ(fillOf(blue), kBlue);
    EXPECT_TRUE(ui->messages().isEmpty());
}

} // namespace
