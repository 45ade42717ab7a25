// "从单元格提取文本": cells' texts out of standard tables and rectangle tables into free
// paragraph texts of the cells' boxes, with their formats.
#include "tables/TableDeal.h"

#include "automation/draw/Document.h"
#include "automation/draw/Table.h"
#include "automation/draw/Text.h"
#include "host/A_CheckAppRun.h"
#include "tables/CellTextExtraction.h"
#include "support/DrawDocumentFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each test gets a new TableDeal form, shown, on top of the drawing document fixture. Tests either
// click its GetTextFromTable button or call GetTextFromStandardTable directly.
class Extraction : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        // The form is held in a QPointer, so if something else deletes it first, form.data() turns
        // null and the delete in TearDown does nothing.
        form = new TableDeal;
        form->show();
    }
    void TearDown() override {
        delete form.data();
        DrawDocumentFixture::TearDown();
    }
    void select(const QList<draw::Shape>& shapes) {
        // Clearing first makes the selection exactly the shapes given, not those added to what was
        // already selected.
        doc.ClearSelection();
        for (const draw::Shape& s : shapes)
            s.AddToSelection();
    }
    // The paragraph texts on the page, by story text.
    QMap<QString, draw::Shape> looseTexts() const {
        // Keyed by story text, so two texts with the same story would collapse into one entry.
        // Each test uses distinct stories, so size() counts the texts made. Artistic texts are
        // included, so a text left artistic is found too.
        QMap<QString, draw::Shape> out;
        for (const draw::Shape& s :
             pageShapes().FindShapes({.Query = u"@type='text:paragraph' or @type='text:artistic'"_s}).items())
            out.insert(s.Text().Story().Text(), s);
        return out;
    }
    // Arguments come in left, top, right, bottom order. The document's y grows upward, so top is
    // the larger value, as in (0, 20, 20, 10) for the top-left 20 × 10 cell.
    static void expectBox(const draw::Shape& s, double left, double top, double right, double bottom) {
        EXPECT_NEAR(s.LeftX(), left, 1e-6);
        EXPECT_NEAR(s.TopY(), top, 1e-6);
        EXPECT_NEAR(s.RightX(), right, 1e-6);
        EXPECT_NEAR(s.BottomY(), bottom, 1e-6);
    }
    static draw::TextRange story(const draw::Table& t, int c, int r) {
        return t.Cell(c, r).TextShape().Text().Story();
    }
    QPointer<TableDeal> form;
};

TEST_F(Extraction, StandardTableCellsBecomeTextsOfTheirBoxes) {
    // 2 × 2 cells of 20 × 10 mm, top-left (0, 20); the bottom-right cell empty.
    const draw::Shape tb = layer.CreateCustomShape(u"Table"_s, 0, 20, 40, 0, 2, 2);
    const draw::Table t = tb.Custom();
    story(t, 1, 1).SetText(u"粗细"_s);
    story(t, 1, 1).Range(0, 1).SetBold(true);
    story(t, 1, 1).SetAlignment(2);
    t.Cell(1, 1).TextShape().Text().Frame().SetVerticalAlignment(2);
    story(t, 2, 1).SetText(u"乙"_s);
    story(t, 1, 2).SetText(u"丙"_s);
    // A value of the user's on the clipboard, so the test can tell the extraction leaves it as it
    // found it.
    QGuiApplication::clipboard()->setText(u"用户的"_s);
    select({tb});
    // Recorded so the whole extraction can be checked to add exactly one undo step.
    const qsizetype steps = doc.UndoList().size();
    form->GetTextFromTable->click();
    const auto texts = looseTexts();
    // Three, not four: the empty bottom-right cell yields no text.
    ASSERT_EQ(texts.size(), 3);
    expectBox(texts.value(u"粗细"_s), 0, 20, 20, 10);
    expectBox(texts.value(u"乙"_s), 20, 20, 40, 10);
    expectBox(texts.value(u"丙"_s), 0, 10, 20, 0);
    const draw::TextRange first = texts.value(u"粗细"_s).Text().Story();
    EXPECT_TRUE(first.Range(0, 1).Bold());
    EXPECT_FALSE(first.Range(1, 2).Bold());
    EXPECT_EQ(first.Alignment(), 2);
    EXPECT_EQ(texts.value(u"粗细"_s).Text().Frame().VerticalAlignment(), 2);
    // Every cell is emptied once its text has moved out.
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 2; ++r)
            EXPECT_TRUE(story(t, c, r).Text().isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"用户的"_s);
    EXPECT_EQ(doc.UndoList().size(), steps + 1);
    EXPECT_EQ(doc.SelectionRange().Count(), 0);
}

TEST_F(Extraction, SelectedCellsOnlyAndMergedCellsAtTheEdges) {
    const draw::Shape tb = layer.CreateCustomShape(u"Table"_s, 0, 30, 30, 0, 3, 3);
    draw::Table t = tb.Custom();
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            story(t, c, r).SetText(QString::number(c) + QString::number(r));
    // Only column 1, rows 1 to 3, is selected, so three texts come out and the other six cells
    // keep theirs.
    t.SetSelection(t.CellRange(1, 1, 1, 3));
    GetTextFromStandardTable(tb);
    EXPECT_EQ(looseTexts().size(), 3);
    EXPECT_EQ(story(t, 2, 1).Text(), u"21"_s) << "unselected cells keep their texts";
    for (draw::Shape s : looseTexts().values())
        s.Delete();

    // A block merged down the last column and one merged along the last row.
    t.SetSelection({});
    // The block over column 3, rows 1–2, should give a box from x 20 to 30 and y 30 to 10. The
    // block along row 3, columns 1–2, should give x 0 to 20 and y 10 to 0.
    t.CellRange(3, 1, 3, 2).Merge();
    t.CellRange(1, 3, 2, 3).Merge();
    story(t, 3, 1).SetText(u"右"_s);
    story(t, 1, 3).SetText(u"底"_s);
    GetTextFromStandardTable(tb);
    const auto texts = looseTexts();
    expectBox(texts.value(u"右"_s), 20, 30, 30, 10);
    expectBox(texts.value(u"底"_s), 0, 10, 20, 0);
}

// Three 20 × 10 rectangles side by side. ta is placed inside a, tb is placed inside b and then
// emptied, and c holds no text.
TEST_F(Extraction, RectangleTableTextsTakeTheRectanglesBoxes) {
    const draw::Shape a = rect(u"甲"_s, 0, 0, 20, 10), b = rect(u"乙"_s, 20, 0, 40, 10), c = rect(u"丙"_s, 40, 0, 60, 10);
    const draw::Shape ta = layer.CreateArtisticText(5, 5, u"一"_s);
    ta.Text().PlaceTextInside(a);
    const draw::Shape tb = layer.CreateArtisticText(25, 5, u"二"_s);
    tb.Text().PlaceTextInside(b);
    tb.Text().Story().SetText(QString()); // an empty story is passed over
    select({a, b, c, ta, tb});
    form->GetTextFromTable->click();
    // ta is consumed into a free text, while the empty tb is left where it was.
    EXPECT_FALSE(ta.IsAlive());
    EXPECT_TRUE(tb.IsAlive());
    const auto texts = looseTexts();
    ASSERT_TRUE(texts.contains(u"一"_s));
    expectBox(texts.value(u"一"_s), 0, 10, 20, 0);
    // The new text has the rectangle's box but is no longer fitted inside it as a container.
    EXPECT_FALSE(texts.value(u"一"_s).Text().Frame().IsInsideContainer());
}

} // namespace
