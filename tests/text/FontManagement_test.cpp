// The font window's life as the shell's resident window, its size and style boxes, and
// the double-click: applying a font to the document's texts or handing it to the window
// that opened this one as a picker. The list holds whatever fonts this machine has; the
// tests of the listing itself run over a font set of their own (FontSet_test.cpp).
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "support/DrawDocumentFixture.h"
#include "support/QtPrinters.h"
#include "text/FontManagement.h"
#include "text/FontPicker.h"
#include "text/Registration.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;
using namespace qv::draw;

namespace {

const QString kFonts = QStringLiteral("FontManagement");

// Returns a point 3 pixels inside the cell's top-left corner, in the grid's viewport coordinates.
// Both Grid1_DblClick and mouse events sent to viewport() take points in those coordinates. The
// offset keeps the point inside the cell rather than on its border line.
QPoint cellPoint(const FlexGrid* grid, int row, int col) {
    return {grid->columnViewportPosition(col) + 3, grid->rowViewportPosition(row) + 3};
}

// A window that opens the font window as a picker, standing in for the table window: it
// keeps the default style hand-off, which takes nothing.
class SizeOnlyStandIn : public QWidget, public FontPickerTarget {
public:
    // Every hand-off appends one line to calls, so a test can compare the whole sequence and its
    // order with a single QStringList. The size line carries the flag as 0 or 1, then the text as
    // given: SetSize true with "18.5" gives "size 1 18.5".
    void SetPickedFont(const QString& FontName) override { calls << QStringLiteral("font ") + FontName; }
    void SetPickedFontSize(bool SetSize, const QString& SizeText) override {
        calls << QStringLiteral("size %1 %2").arg(int(SetSize)).arg(SizeText);
    }
    // Tests clear this between steps so that each check sees only what one double-click handed
    // over.
    QStringList calls;
};

// The same with style boxes, as the text window has.
class PickerStandIn : public SizeOnlyStandIn {
public:
    // The three flags become digits in the order bold, italic, underline, so bold and underline
    // ticked give "styles 101".
    void SetPickedFontStyles(bool Bold, bool Italic, bool Underline) override {
        calls << QStringLiteral("styles %1%2%3").arg(int(Bold)).arg(int(Italic)).arg(int(Underline));
    }
};

class FontWindow : public test::DrawDocumentFixture {
protected:
    // The registry and OpenFormList are emptied before RegisterTextTools, so only the text tools'
    // factories are present when kFonts is loaded. Row 0 is the header, so at least two rows are
    // needed for a first font; on a machine with none, the test stops at the ASSERT before reading
    // row 1.
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        ClearFormRegistry();
        OpenFormList.clear();
        RegisterTextTools();
        fonts = qobject_cast<FontManagement*>(LoadForm(kFonts));
        ASSERT_NE(fonts, nullptr);
        ASSERT_GT(fonts->Grid1->Rows(), 1) << "this machine lists no font";
        first = fonts->Grid1->CellText(1, FontManagement::ColName);
    }
    // Unloads only if the form is still loaded, since ResidentLifeAsTheShellLeadsIt unloads it
    // itself and leaves fonts dangling. QuitQuorvilla is set first because, as that test shows,
    // the window is destroyed by an unload once the flag is on, while a close without it only
    // hides it.
    void TearDown() override {
        if (LoadedForm(kFonts)) {
            fonts->QuitQuorvilla = true;
            UnloadForm(kFonts);
        }
        ClearFormRegistry();
        OpenFormList.clear();
        DrawDocumentFixture::TearDown();
    }

    // Creates artistic text at x 10 in the face "Serif", with the styles as 0 or 1 and a default
    // size of 24. That default is why SettingsInTheirOrder expects 24 wherever the size is kept.
    // The shape is named so that selections can be compared by name through namesOf.
    Shape text(const QString& name, double y, const QString& content, int bold = 0, int italic = 0,
               int underline = 0, double size = 24) {
        Shape s = layer.CreateArtisticText(10, y, content, 0, 0, QStringLiteral("Serif"), size, bold, italic,
                                           underline);
        s.SetName(name);
        return s;
    }
    // Row 1 is the first font below the header, the row whose name is held in first.
    void doubleClickFirstFont() { fonts->Grid1_DblClick(cellPoint(fonts->Grid1, 1, FontManagement::ColName)); }

    FontManagement* fonts = nullptr;
    QString first;
};

TEST_F(FontWindow, ResidentLifeAsTheShellLeadsIt) {
    // Loaded hidden, unregistered and not on top; the shell enters it with state "0".
    EXPECT_FALSE(fonts->isVisible());
    EXPECT_FALSE(fonts->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(OpenFormList.isEmpty());
    EXPECT_FALSE(fonts->QuitQuorvilla);
    EXPECT_EQ(fonts->windowTitle(), "字体管理");
    EXPECT_TRUE(fonts->windowFlags().testFlag(Qt::Tool)) << "not in the task bar";
    EXPECT_FALSE(fonts->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(fonts->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // The shell's entry for a window is its name, handle and state joined by NUL characters; the
    // test writes the hidden entry, state "0", as the shell would on load.
    const QString handle = QString::number(FormHandle(fonts));
    OpenFormList = QStringList({kFonts, handle, "0"}).join(QChar(0));

    // Icon 2: shown, on top, marked "1".
    ASSERT_EQ(OpenForm(kFonts), fonts);
    // OpenForm only shows the window; the test marks it "1" itself, as the shell does after
    // opening it.
    UpdateOpenFormList(kFonts, FormHandle(fonts), "1");
    EXPECT_TRUE(fonts->isVisible());
    EXPECT_TRUE(fonts->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const int rows = fonts->Grid1->Rows();

    // The close box only hides it.
    fonts->ParentForm = "TextWork";
    // close() returns false because the close is refused: the window is hidden but stays loaded.
    // The same step empties ParentForm, which ends any picking, and puts the entry back to state
    // "0".
    EXPECT_FALSE(fonts->close());
    EXPECT_FALSE(fonts->isVisible());
    EXPECT_EQ(LoadedForm(kFonts), fonts);
    EXPECT_EQ(fonts->ParentForm, "");
    EXPECT_EQ(OpenFormList, QStringList({kFonts, handle, "0"}).join(QChar(0)));
    EXPECT_EQ(fonts->Grid1->Rows(), rows) << "the list is kept";

    // Hot key 1 hides it too, and that also ends a picking.
    OpenForm(kFonts);
    UpdateOpenFormList(kFonts, FormHandle(fonts), "1");
    fonts->ParentForm = "TableDeal";
    // CloseAllOpenForms hides the window rather than unloading it, and clears a table picker's
    // ParentForm just as the close box clears the text window's.
    CloseAllOpenForms();
    EXPECT_FALSE(fonts->isVisible());
    EXPECT_EQ(fonts->ParentForm, "");
    EXPECT_EQ(LoadedForm(kFonts), fonts);

    // Activate puts the controls back and the list at the left edge.
    fonts->Grid1->move(40, fonts->Grid1->y());
    fonts->RefreshFonts->hide();
    fonts->Form_Activate();
    EXPECT_EQ(fonts->Grid1->x(), 0);
    EXPECT_FALSE(fonts->RefreshFonts->isHidden());
    EXPECT_GE(fonts->CheckLabel->x(), fonts->width()) << "beyond the right edge";

    // Exit: the shell sets QuitQuorvilla by name, then unloads.
    QPointer<QWidget> alive(fonts);
    // The flag is set through setProperty by name, as the shell does, not through the member.
    LoadedForm(kFonts)->setProperty("QuitQuorvilla", true);
    UnloadForm(kFonts);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(LoadedForm(kFonts), nullptr);
}

TEST_F(FontWindow, ControlsAsTheWindowShowsThem) {
    EXPECT_TRUE(fonts->OptionCNEN[0]->isChecked());
    EXPECT_EQ(fonts->OptionCNEN[1]->text(), "英");
    // The size box starts at "12" but stays hidden, together with its unit label, until
    // CheckSetFontSize is ticked.
    EXPECT_EQ(fonts->TextFontSize->text(), "12");
    EXPECT_TRUE(fonts->TextFontSize->isHidden());
    EXPECT_TRUE(fonts->findChild<QLabel*>("LabelPt")->isHidden());
    EXPECT_EQ(fonts->CheckSetFontSize->parentWidget(), fonts->FrameFont);
    EXPECT_EQ(fonts->CheckFontItalic->parentWidget(), fonts->FrameFont);
    const FlexGrid* list = fonts->Grid1;
    // Widths of 0 hide column 0 and the label, description and mark columns, so the name column at
    // 280 is the only one seen; the hidden columns still hold data that the search uses.
    EXPECT_EQ(list->ColWidth(0), 0);
    EXPECT_EQ(list->ColWidth(FontManagement::ColName), 280);
    for (int c : {FontManagement::ColLabel, FontManagement::ColDescription, FontManagement::ColMark})
        EXPECT_EQ(list->ColWidth(c), 0) << c;
    EXPECT_EQ(list->CellText(0, 1), "字体名称");
    EXPECT_EQ(list->CellTag(0, 2), "FontLabel");
    EXPECT_EQ(list->ColumnComboList(FontManagement::ColLabel),
              QStringList({"卡通", "正式", "毛笔", "手写", "艺术"}));
    // This size 16 is the same one the FontSet tests find on each name cell's own face.
    EXPECT_EQ(list->font().pointSize(), 16);
}

TEST_F(FontWindow, SizeBoxReadsTheSelectedTextAndKeepsANumber) {
    // The selected text is bold, not italic, underlined, at size 10.5.
    text("t", 0, "字体", 1, 0, 1, 10.5).CreateSelection();
    // Italic is ticked before the size box to show that ticking CheckSetFontSize reloads all three
    // style boxes from the selection, so italic comes back unticked.
    fonts->CheckFontItalic->setChecked(true);
    fonts->CheckSetFontSize->setChecked(true);
    EXPECT_FALSE(fonts->TextFontSize->isHidden());
    EXPECT_FALSE(fonts->findChild<QLabel*>("LabelPt")->isHidden());
    EXPECT_EQ(fonts->TextFontSize->text(), "10.5");
    EXPECT_TRUE(fonts->CheckFontBold->isChecked());
    EXPECT_FALSE(fonts->CheckFontItalic->isChecked());
    EXPECT_TRUE(fonts->CheckFontUnderline->isChecked());

    fonts->CheckSetFontSize->setChecked(false);
    EXPECT_TRUE(fonts->TextFontSize->isHidden());

    // Nothing selected: the boxes keep what they hold.
    doc.ClearSelection();
    fonts->TextFontSize->setText("30");
    fonts->CheckSetFontSize->setChecked(true);
    EXPECT_EQ(fonts->TextFontSize->text(), "30");
    EXPECT_TRUE(fonts->CheckFontBold->isChecked());

    const struct {
        const char* typed;
        const char* kept;
    } typed[] = {{"-1a2.3.4", "12.34"}, {"８pt", "0"}, {"", "0"}, {"7.", "7."}};
    for (const auto& t : typed) {
        fonts->TextFontSize->setText(QString::fromUtf8(t.typed));
        EXPECT_EQ(fonts->TextFontSize->text(), t.kept) << t.typed;
    }
}

TEST_F(FontWindow, ApplyToAWordBeingEditedChangesOnlyThatWord) {
    Shape s = text("t", 0, "Hello World");
    s.CreateSelection();
    // The edit selection starts at 6 and spans 5 characters, "World", so only the range 6 to 11
    // gets the new font and the charset.
    s.Text().SetEditing(true, 6, 5);
    doubleClickFirstFont();
    EXPECT_EQ(fonts->CurSelectFont, first);
    const TextRange story = s.Text().Story();
    EXPECT_EQ(story.Range(0, 6).Font(), "Serif");
    EXPECT_EQ(story.Range(6, 11).Font(), first);
    EXPECT_EQ(story.Range(6, 11).CharSet(), 136);

    // Editing without a text selection: the whole story.
    s.Text().SetEditing(true, 3, 0);
    fonts->Grid1_DblClick(cellPoint(fonts->Grid1, 2, FontManagement::ColName));
    const QString second = fonts->Grid1->CellText(2, FontManagement::ColName);
    EXPECT_EQ(story.Range(0, 6).Font(), second);
    EXPECT_EQ(story.Range(6, 11).Font(), second);
}

TEST_F(FontWindow, ApplyToSeveralTextsSelectsOnlyTheTextsAndReachesIntoGroups) {
    Shape a = text("a", 0, "一");
    Shape b = text("b", 20, "二");
    Shape box = rect("box", 0, 40, 10, 50);
    Shape inner = text("inner", 60, "三");
    Shape other = rect("other", 0, 80, 10, 90);
    Shape group = ShapeRange(QList<Shape>{inner, other}).Group();
    // Several shapes are selected, one of them a rectangle with no text; after the apply, the
    // selection is narrowed to the texts a and b.
    ShapeRange(QList<Shape>{a, b, box}).CreateSelection();
    doubleClickFirstFont();
    EXPECT_EQ(a.Text().Story().Font(), first);
    EXPECT_EQ(b.Text().Story().Font(), first);
    EXPECT_EQ(test::namesOf(doc.SelectionRange()), QStringList({"a", "b"}));
    EXPECT_EQ(inner.Text().Story().Font(), "Serif") << "not selected";

    // Selecting the group reaches its inner text. With only one text found, the selection is left
    // on the group, which namesOf reports as "inner+other".
    group.CreateSelection();
    doubleClickFirstFont();
    EXPECT_EQ(inner.Text().Story().Font(), first);
    EXPECT_EQ(test::namesOf(doc.SelectionRange()), QStringList({"inner+other"})) << "one text: the selection stays";

    // No text selected: nothing changes, the selection stays.
    box.CreateSelection();
    doubleClickFirstFont();
    EXPECT_EQ(test::namesOf(doc.SelectionRange()), QStringList({"box"}));
}

TEST_F(FontWindow, SettingsInTheirOrder) {
    struct Case {
        const char* name;
        bool setSize;
        const char* size;
        bool bold, italic, underline; // ticks
        int wasBold, wasItalic, wasUnderline;
        double expectSize;
        bool expectBold, expectItalic;
        int expectUnderline;
    } cases[] = {
        {"size applied", true, "36", false, false, false, 0, 0, 0, 36, false, false, 0},
        {"size 0 kept", true, "0", false, false, false, 0, 0, 0, 24, false, false, 0},
        {"size 5000 kept", true, "5000", false, false, false, 0, 0, 0, 24, false, false, 0},
        {"size no number kept", true, "abc", false, false, false, 0, 0, 0, 24, false, false, 0},
        {"size unticked kept", false, "36", false, false, false, 0, 0, 0, 24, false, false, 0},
        {"bold unticked keeps bold", false, "12", false, false, false, 1, 0, 0, 24, true, false, 0},
        {"bold ticked on bold stays bold", false, "12", true, false, false, 1, 0, 0, 24, true, false, 0},
        {"bold ticked makes bold", false, "12", true, false, false, 0, 0, 0, 24, true, false, 0},
        {"italic unticked removes italic", false, "12", false, false, false, 0, 1, 0, 24, false, false, 0},
        {"italic ticked", false, "12", false, true, false, 0, 0, 0, 24, false, true, 0},
        {"underline unticked removes it", false, "12", false, false, false, 0, 0, 1, 24, false, false, 0},
        {"underline ticked is single", false, "12", false, false, true, 0, 0, 0, 24, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape s = text(QString::fromUtf8(c.name), 0, "字", c.wasBold, c.wasItalic, c.wasUnderline, 24);
        s.CreateSelection();
        // CheckSetFontSize is set first because ticking it reloads the size and style boxes from
        // the selected text. The four boxes set after it then overwrite what it loaded.
        fonts->CheckSetFontSize->setChecked(c.setSize);
        fonts->TextFontSize->setText(QString::fromUtf8(c.size));
        fonts->CheckFontBold->setChecked(c.bold);
        fonts->CheckFontItalic->setChecked(c.italic);
        fonts->CheckFontUnderline->setChecked(c.underline);
        doubleClickFirstFont();
        const TextRange story = s.Text().Story();
        EXPECT_EQ(story.Font(), first);
        EXPECT_EQ(story.CharSet(), 136);
        EXPECT_DOUBLE_EQ(story.Size(), c.expectSize);
        EXPECT_EQ(story.Bold(), c.expectBold);
        EXPECT_EQ(story.Italic(), c.expectItalic);
        EXPECT_EQ(story.Underline(), c.expectUnderline);
        // Each case builds and deletes its own text, so it starts from its own was* styles and
        // names.
        s.Delete();
    }
}

TEST_F(FontWindow, ApplyIsOneUndoStep) {
    Shape a = text("a", 0, "一", 0, 1);
    Shape b = text("b", 20, "二");
    ShapeRange(QList<Shape>{a, b}).CreateSelection();
    fonts->CheckFontBold->setChecked(true);
    const qsizetype steps = doc.UndoList().size();
    doubleClickFirstFont();
    // Both texts and all their styles change in one undo entry. A command group depth of 0
    // afterwards shows that the apply closed the group it opened.
    ASSERT_EQ(doc.UndoList().size(), steps + 1);
    EXPECT_EQ(doc.UndoList().last(), "更改文本");
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    doc.Undo();
    EXPECT_EQ(a.Text().Story().Font(), "Serif");
    EXPECT_TRUE(a.Text().Story().Italic());
    EXPECT_FALSE(b.Text().Story().Bold());
}

TEST_F(FontWindow, DoubleClicksThatChangeNothing) {
    Shape s = text("t", 0, "字");
    s.CreateSelection();
    const quint64 before = doc.Generation();

    // Below the last row, however many fonts the machine has.
    const int last = fonts->Grid1->Rows() - 1;
    // A point 5 pixels below the last row's bottom edge is on no row, whatever the number of
    // fonts; CurSelectFont stays empty.
    fonts->Grid1_DblClick(QPoint(5, fonts->Grid1->rowViewportPosition(last) + fonts->Grid1->RowHeight(last) + 5));
    EXPECT_EQ(fonts->CurSelectFont, "");
    fonts->Grid1_DblClick(cellPoint(fonts->Grid1, 0, FontManagement::ColName)); // the header row
    // FontListBusy makes a double-click on a real font do nothing. Together with the two clicks
    // above, the document's generation counter is left unchanged.
    fonts->FontListBusy = true;
    doubleClickFirstFont();
    fonts->FontListBusy = false;
    EXPECT_EQ(doc.Generation(), before);

    // Without a document: nothing, and nothing said (a missing document is not told).
    doc.Close();
    doubleClickFirstFont();
    EXPECT_TRUE(ui->messages().isEmpty());

    // Without the drawing host: the user is told.
    for (Application a : Application::Instances())
        a.Quit();
    doubleClickFirstFont();
    EXPECT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().value(0).startsWith("没有检测到")) << ui->messages().value(0).toStdString();
}

TEST_F(FontWindow, ADoubleClickOfTheMouseOnTheListAppliesTheFont) {
    Shape s = text("t", 0, "字");
    s.CreateSelection();
    fonts->show();
    // A real double-click on the viewport runs the same apply path as Grid1_DblClick, and leaves
    // the name cell unchanged instead of opening an editor on it.
    QTest::mouseDClick(fonts->Grid1->viewport(), Qt::LeftButton, Qt::NoModifier,
                       cellPoint(fonts->Grid1, 1, FontManagement::ColName));
    EXPECT_EQ(s.Text().Story().Font(), first);
    EXPECT_EQ(fonts->Grid1->CellText(1, FontManagement::ColName), first) << "not edited in place";
}

TEST_F(FontWindow, PickerHandsTheFontToTheTextWindow) {
    auto* textWindow = new PickerStandIn;
    RegisterFormFactory("TextWork", [textWindow] { return textWindow; });
    LoadForm("TextWork");
    Shape s = text("t", 0, "字");
    s.CreateSelection();
    const quint64 before = doc.Generation();

    // OpenFontPicker shows the font window and records the caller's name in ParentForm. A
    // double-click then goes to that window instead of the document.
    ASSERT_EQ(OpenFontPicker("TextWork"), fonts);
    EXPECT_TRUE(fonts->isVisible());
    EXPECT_EQ(fonts->ParentForm, "TextWork");
    fonts->CheckSetFontSize->setChecked(true);
    fonts->TextFontSize->setText("18.5");
    fonts->CheckFontBold->setChecked(true);
    fonts->CheckFontUnderline->setChecked(true);
    doubleClickFirstFont();
    // The hand-off order is font, then size, then styles. The size flag and text come straight
    // from the box, so "18.5" reaches the text window with no range check.
    EXPECT_EQ(textWindow->calls, QStringList({"font " + first, "size 1 18.5", "styles 101"}));
    EXPECT_EQ(fonts->CurSelectFont, first);
    EXPECT_EQ(doc.Generation(), before) << "the document is not touched";
    EXPECT_TRUE(fonts->isVisible()) << "the font window stays open";

    // The header row is no font.
    textWindow->calls.clear();
    fonts->Grid1_DblClick(cellPoint(fonts->Grid1, 0, FontManagement::ColName));
    EXPECT_TRUE(textWindow->calls.isEmpty());

    // Closed, the window serves nobody: a double-click applies to the document.
    fonts->close();
    EXPECT_EQ(fonts->ParentForm, "");
    doubleClickFirstFont();
    EXPECT_TRUE(textWindow->calls.isEmpty());
    EXPECT_EQ(s.Text().Story().Font(), first);
    UnloadForm("TextWork");
}

TEST_F(FontWindow, PickerHandsTheTableWindowNoStyles) {
    auto* table = new PickerStandIn;
    RegisterFormFactory("TableDeal", [table] { return table; });
    LoadForm("TableDeal");
    auto* sizeOnly = new SizeOnlyStandIn;
    RegisterFormFactory("TextWork", [sizeOnly] { return sizeOnly; });
    LoadForm("TextWork");

    OpenFontPicker("TableDeal");
    fonts->CheckFontBold->setChecked(true);
    fonts->CheckFontItalic->setChecked(true);
    doubleClickFirstFont();
    // The size box was not ticked in this test, so the flag is 0 and the text is the default "12".
    EXPECT_EQ(table->calls, QStringList({"font " + first, "size 0 12"}));

    // A window keeping the default takes no styles; an unknown caller gets nothing.
    OpenFontPicker("TextWork");
    doubleClickFirstFont();
    EXPECT_EQ(sizeOnly->calls, QStringList({"font " + first, "size 0 12"}));
    table->calls.clear();
    // A caller name without a loaded window gets no call, and the table's window, though still
    // loaded, is not called in its place.
    OpenFontPicker("Favorites");
    doubleClickFirstFont();
    EXPECT_TRUE(table->calls.isEmpty());
    UnloadForm("TableDeal");
    UnloadForm("TextWork");
}

} // namespace
