// The page tools window: its page boxes, and the four commands on fixture documents
// (blank pages, page frames, page contents moved out in a grid, shapes put onto pages).
#include "shapes/PageManagement.h"

#include "automation/draw/Layer.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/internal/Core.h"
#include "host/A_CheckAppRun.h"
#include "host/OpenForms.h"
#include "support/DrawDocumentFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Shape;
using draw::ShapeRange;

namespace {

// Each test builds a fresh PageManagement window over the fixture document; the QPointer turns
// null if the window is destroyed elsewhere, and deleting a null pointer in TearDown does nothing.
class PageManagementWindow : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        OpenFormList.clear();
        form = new PageManagement;
    }
    void TearDown() override {
        // Tests set probes that capture their locals by reference, so the probe is cleared here.
        // This keeps it from outliving the test that set it, even when an assertion ended that
        // test early.
        draw::internal::ChangeProbe = {};
        delete form.data();
        DrawDocumentFixture::TearDown();
    }

    // Pages 1..n; the pages listed in `withContent` get a square named after the page.
    void makePages(int n, const QList<int>& withContent) {
        // The document already holds one page, so n − 1 are added; n = 1 adds none.
        if (n > 1) doc.AddPages(n - 1);
        for (int p = 1; p <= n; ++p) {
            doc.Pages().Item(p).SetName(u"p%1"_s.arg(p));
            if (withContent.contains(p)) {
                // Arguments go left, top, right, bottom: a 20 × 20 square from (10, 10) to (30,
                // 30), centred at (20, 20). Its size sets the 20-unit grid cell in
                // NoCountPerRowLaysOutFive.
                Shape s = doc.Pages().Item(p).ActiveLayer().CreateRectangle(10, 30, 30, 10);
                s.SetName(u"s%1"_s.arg(p));
            }
        }
        doc.Pages().Item(1).Activate();
    }
    QStringList pageNames() const {
        QStringList out;
        for (const draw::Page& p : doc.Pages()) out << p.Name();
        return out;
    }
    // Ticks the range box and calls its click handler directly, so both boxes are enabled and
    // filled with 1..page count before the two texts are typed.
    void setRange(const QString& first, const QString& last) {
        form->AllPage->setChecked(true);
        form->AllPage_Click();
        form->ComboPage[0]->setEditText(first);
        form->ComboPage[1]->setEditText(last);
    }

    QPointer<PageManagement> form;
};

TEST_F(PageManagementWindow, PageBoxesFollowTheRangeBox) {
    EXPECT_EQ(form->windowTitle(), u"页面操作"_s);
    EXPECT_TRUE(OpenFormList.contains(u"PageManagement"_s));
    for (QComboBox* box : form->ComboPage) {
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->currentText(), u"1"_s);
    }
    EXPECT_TRUE(form->OptionPageSize[1]->isChecked());

    makePages(4, {});
    form->AllPage->setChecked(true);
    form->AllPage_Click();
    EXPECT_TRUE(form->ComboPage[0]->isEnabled());
    EXPECT_EQ(form->ComboPage[1]->count(), 4);
    EXPECT_EQ(form->ComboPage[0]->currentText(), u"1"_s);
    EXPECT_EQ(form->ComboPage[1]->currentText(), u"4"_s);

    // Only the digits of "-3.5" remain, giving 35. That exceeds the last box's 4, so the last box
    // takes "35" as well.
    form->ComboPage[0]->setEditText(u"-3.5"_s);
    EXPECT_EQ(form->ComboPage[0]->currentText(), u"35"_s);
    EXPECT_EQ(form->ComboPage[1]->currentText(), u"35"_s); // below the first: takes its text
    form->ComboPage[0]->setEditText(u"2"_s);
    EXPECT_EQ(form->PageRange(4), std::make_pair(2, 4)); // beyond the count: cut to it
    form->ComboPage[0]->setEditText(u"0"_s);
    form->ComboPage[1]->setEditText(u"0"_s);
    EXPECT_EQ(form->PageRange(4), std::make_pair(1, 4));

    form->AllPage->setChecked(false);
    form->AllPage_Click();
    EXPECT_FALSE(form->ComboPage[1]->isEnabled());
    EXPECT_EQ(form->ComboPage[1]->currentText(), u"1"_s);
}

// The range is walked from its last page to its first, so deleting a page never shifts the index
// of a page still waiting to be checked.
TEST_F(PageManagementWindow, BlankPagesGoLastToFirst) {
    makePages(1, {});
    form->CommandDeleteWhitepage_Click();
    EXPECT_EQ(doc.PageCount(), 1); // the only page stays

    draw::Document other = app.CreateDocument();
    doc = other;
    ASSERT_TRUE(CheckAppRun(true));
    makePages(6, {1, 2, 6});
    // Pages 3 to 5 show this master-page square, yet they are still deleted: only a page's own
    // content keeps it.
    doc.MasterPage().DesktopLayer().CreateRectangle(0, 10, 10, 0); // shows on every page
    QList<int> deleted;
    // Records the active page at each page deletion, which shows that each page is activated
    // before it goes and that the order is 5, 4, 3.
    draw::internal::ChangeProbe = [&](const QString& change) {
        if (change.contains(u"Page"_s) && change.contains(u"Delete"_s)) deleted << doc.ActivePage().Index();
    };
    setRange(u"3"_s, u"5"_s);
    form->CommandDeleteWhitepage_Click();
    EXPECT_EQ(pageNames(), QStringList({u"p1"_s, u"p2"_s, u"p6"_s}));
    EXPECT_EQ(deleted, QList<int>({5, 4, 3}));
    EXPECT_EQ(doc.UndoList().last(), u"删空白页"_s);
}

// Page 2 gets a second layer, yet the frame must still land on each page's bottom layer as that
// layer's last shape, sized exactly to the page with neither fill nor outline.
TEST_F(PageManagementWindow, PagesGetInvisibleFramesAtTheBack) {
    makePages(3, {2});
    doc.Pages().Item(2).CreateLayer(u"上层"_s);
    form->CommandAddRect_Click();
    for (const draw::Page& page : doc.Pages()) {
        const ShapeRange bottom = page.Layers().Bottom().Shapes().All();
        ASSERT_GE(bottom.Count(), 1);
        const Shape frame = bottom.LastShape();
        EXPECT_EQ(frame.Type(), 1);
        EXPECT_EQ(frame.Fill().Type(), 0);
        EXPECT_EQ(frame.Outline().Type(), 0);
        EXPECT_DOUBLE_EQ(frame.SizeWidth(), page.SizeWidth());
        EXPECT_DOUBLE_EQ(frame.SizeHeight(), page.SizeHeight());
    }
    EXPECT_EQ(doc.UndoList().last(), u"页面加框"_s);
}

TEST_F(PageManagementWindow, ContentsMoveOutInRows) {
    makePages(7, {1, 2, 3, 4, 5, 6, 7});
    doc.Pages().Item(2).ActiveLayer().CreateRectangle(0, 40, 50, 0); // page 2 is the widest: 50 × 40
    const draw::Page active = doc.Pages().Item(1);
    const double right = active.RightX(), top = active.TopY();
    ui->answer(u"5"_s);
    form->MoveShapeOutPage_Click();
    EXPECT_EQ(ui->calls.back().text, u"设置每行页数:"_s);
    EXPECT_EQ(doc.ActivePage().Index(), 1);
    const ShapeRange desktop = doc.MasterPage().DesktopLayer().Shapes().All();
    EXPECT_EQ(desktop.Count(), 8);
    for (int p = 1; p <= 7; ++p) {
        SCOPED_TRACE(p);
        const Shape s = desktop.FindShape(u"s%1"_s.arg(p));
        ASSERT_FALSE(s.IsNull());
        if (p == 2) continue; // its page held two shapes: their joint box is centred
        // Page 2's joint box, 50 × 40, is the largest, so each cell is 50 wide and 40 high. With
        // five per row, page 7 is column 2 of row 1, centred at right + 100, top − 40 of page 1.
        const int column = (p - 1) % 5 + 1, row = (p - 1) / 5;
        EXPECT_NEAR(s.CenterX(), right + column * 50, 1e-6);
        EXPECT_NEAR(s.CenterY(), top - row * 40, 1e-6);
    }
    EXPECT_EQ(doc.UndoList().last(), u"移到主页面"_s);
}

// An answer of 0 falls back to five per row. With only 20 × 20 squares, the sixth page is column 1
// of row 1, centred at right + 20, top − 20.
TEST_F(PageManagementWindow, NoCountPerRowLaysOutFive) {
    makePages(6, {1, 2, 3, 4, 5, 6});
    const double right = doc.Pages().Item(1).RightX(), top = doc.Pages().Item(1).TopY();
    ui->answer(u"0"_s);
    form->MoveShapeOutPage_Click();
    const Shape sixth = doc.MasterPage().DesktopLayer().Shapes().All().FindShape(u"s6"_s);
    EXPECT_NEAR(sixth.CenterX(), right + 20, 1e-6);
    EXPECT_NEAR(sixth.CenterY(), top - 20, 1e-6);
}

// The master-layer square shows on all three pages but is moved once, with page 1, where it is the
// only content. As the widest content it makes the cell 100 wide, so its centre lands at right +
// 100.
TEST_F(PageManagementWindow, AMasterShapeMovesOnceWithTheFirstPage) {
    makePages(3, {2, 3});
    const draw::Layer master = doc.MasterPage().CreateLayer(u"母版"_s);
    Shape shared = master.CreateRectangle(0, 100, 100, 0);
    shared.SetName(u"shared"_s);
    ui->answer(u"5"_s);
    form->MoveShapeOutPage_Click();
    const double right = doc.Pages().Item(1).RightX();
    EXPECT_EQ(shared.Layer(), doc.MasterPage().DesktopLayer());
    EXPECT_NEAR(shared.CenterX(), right + 100, 1e-6); // entry 1: page 1 showed only it
}

TEST_F(PageManagementWindow, ShapesGoOntoNewPages) {
    makePages(1, {});
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical);
        doc.Pages().Item(1).Activate();
        while (doc.PageCount() > 1) doc.Pages().Item(2).Delete();
        // In rows from the top: c (top), then a, b left to right; in columns: a, c, b.
        QList<Shape> shapes;
        // rect takes left, bottom, right, top. c's bottom at 100 lies above the tops of a (20) and
        // b (10), and by x a (0) precedes c (20), which precedes b (50); this fixes both expected
        // orders.
        shapes << rect(u"a"_s, 0, 0, 10, 20) << rect(u"b"_s, 50, 0, 80, 10) << rect(u"c"_s, 20, 100, 30, 130);
        ShapeRange(shapes).CreateSelection();
        form->OptionPageSize[0]->setChecked(vertical); // fit the page to each shape
        form->CheckScanVertical->setChecked(vertical);
        form->MoveShapeInPage_Click();
        ASSERT_EQ(doc.PageCount(), 4);
        const QStringList order = vertical ? QStringList{u"a"_s, u"c"_s, u"b"_s} : QStringList{u"c"_s, u"a"_s, u"b"_s};
        for (int i = 0; i < 3; ++i) {
            const draw::Page page = doc.Pages().Item(i + 2);
            const Shape s = page.ActiveLayer().Shapes().All().FirstShape();
            ASSERT_FALSE(s.IsNull());
            EXPECT_EQ(s.Name(), order[i]);
            EXPECT_NEAR(s.CenterX(), page.CenterX(), 1e-6);
            EXPECT_NEAR(s.CenterY(), page.CenterY(), 1e-6);
            // The page takes the shape's width only when OptionPageSize[0] is ticked; otherwise it
            // keeps page 1's width.
            EXPECT_DOUBLE_EQ(page.SizeWidth(), vertical ? s.SizeWidth() : doc.Pages().Item(1).SizeWidth());
        }
        EXPECT_EQ(doc.UndoList().last(), u"移到页面"_s);
    }
}

// 101 squares are made and item 1 is left out of the selection, so exactly 100 are moved without a
// question, one page each: 101 pages.
TEST_F(PageManagementWindow, MoreThanAHundredShapesAskFirst) {
    makePages(1, {});
    for (int i = 0; i < 101; ++i) rect(u"r%1"_s.arg(i), i * 2, 0, i * 2 + 1, 1);
    ShapeRange hundred = pageShapes();
    hundred.Remove(1);
    hundred.CreateSelection();
    form->MoveShapeInPage_Click();
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_EQ(doc.PageCount(), 101);

    while (doc.PageCount() > 1) doc.Pages().Item(2).Delete();
    // Deleting the new pages removes the moved squares, but the one left out still sits on page 1.
    // With 101 more, the selection holds 102, which brings the question; answering vbNo adds no
    // page.
    for (int i = 0; i < 101; ++i) rect(u"q%1"_s.arg(i), i * 2, 0, i * 2 + 1, 1);
    pageShapes().CreateSelection();
    ui->answer(int(platform::vbNo));
    form->MoveShapeInPage_Click();
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_EQ(ui->messages().front(), u"选定对象102个(超过100个)，是否继续!\n请注意先群组对象！"_s);
    EXPECT_EQ(doc.PageCount(), 1);
}

// The probe throws on the third layer change, so only two of the five squares reach their pages.
// All six pages still exist, so pages are made before the moves and none is removed after the
// error; the undo step is still recorded.
TEST_F(PageManagementWindow, AnErrorEndsThePutInWithThePagesKept) {
    makePages(1, {});
    for (int i = 0; i < 5; ++i) rect(u"r%1"_s.arg(i), i * 20, 0, i * 20 + 10, 10);
    pageShapes().CreateSelection();
    int moves = 0;
    draw::internal::ChangeProbe = [&](const QString& change) {
        if (change.contains(u"Layer"_s) && ++moves == 3) throw draw::HostError(u"refused"_s);
    };
    form->MoveShapeInPage_Click();
    draw::internal::ChangeProbe = {};
    EXPECT_EQ(doc.PageCount(), 6);
    EXPECT_EQ(doc.Pages().Item(2).ActiveLayer().Shapes().Count(), 1);
    EXPECT_EQ(doc.Pages().Item(3).ActiveLayer().Shapes().Count(), 1);
    EXPECT_EQ(doc.Pages().Item(4).ActiveLayer().Shapes().Count(), 0);
    EXPECT_EQ(doc.UndoList().last(), u"移到页面"_s);
}

} // namespace
