// The grouping window: its controls and filters, the master-page question, the three
// commands on one page and over every page, and the locked shapes of box grouping.
#include "shapes/EasyGroup.h"

#include "automation/draw/Application.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "shapes/Registration.h"
#include "support/DrawDocumentFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Shape;
using draw::ShapeRange;

namespace {

// Each test gets a fresh window, held in a QPointer so a window already deleted inside a test is
// not deleted again in TearDown.
class EasyGroupWindow : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        OpenFormList.clear();
        form = new EasyGroup;
    }
    void TearDown() override {
        delete form.data();
        DrawDocumentFixture::TearDown();
    }

    Shape rectOn(int page, const QString& name, double left, double bottom, double right, double top) {
        // The host call takes (left, top, right, bottom), so this helper's bottom and top are
        // swapped into that order. The shape goes on the page's first layer.
        Shape s = doc.Pages(page).Layers().Item(1).CreateRectangle(left, top, right, bottom);
        s.SetName(name);
        return s;
    }
    // Two overlapping squares at x: one group by any intersection.
    void pairOn(int page, double x) {
        // The squares span x..x+10 and x+5..x+15 and overlap, so they make one group. The group is
        // named from its members joined by "+", as in "p0a+p0b".
        rectOn(page, u"p%1a"_s.arg(x), x, 0, x + 10, 10);
        rectOn(page, u"p%1b"_s.arg(x), x + 5, 5, x + 15, 15);
    }
    // The active page's top-level shapes by name, sorted.
    QStringList topLevel() const {
        // Sorted, so the comparisons don't depend on the order of the shapes on the page.
        QStringList names = namesOf(doc.ActivePage().Shapes().All());
        names.sort();
        return names;
    }

    QPointer<EasyGroup> form;
};

TEST_F(EasyGroupWindow, LoadsWithItsDefaultsAndAsksNothing) {
    EXPECT_EQ(form->windowTitle(), u"EasyGroup"_s);
    const struct {
        QAbstractButton* control;
        const char16_t* caption;
        bool checked;
    } buttons[] = {
        {form->UnlockedShp, u"排除锁定对象", false},
        {form->ExcludeMasterPage, u"排除主页面(主页对象可在其它页面看到)", false},
        {form->AllPage, u"所有页面", false},
        {form->AddPageRect, u"群组前页面加框", false},
        {form->OptionRect, u"矩形相交", true},
        {form->OptionVisual, u"视觉相交", false},
        {form->Multiple, u"包含未搭接", false},
        {form->Touch, u"与框选线接触即被群组", true},
        {form->OptionScanH, u"横向扫描", true},
        {form->OptionScanV, u"纵向扫描", false},
        {form->GroupByDrawRectCMD, u"自由框选群组", false},
        {form->GroupIntersectCMD, u"相交群组", false},
        {form->GroupIncludeCMD, u"包含群组", false},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.control->text(), QString::fromUtf16(b.caption));
        EXPECT_EQ(b.control->isChecked(), b.checked) << QString::fromUtf16(b.caption).toStdString();
    }
    for (QLineEdit* box : form->Tolerances())
        EXPECT_EQ(box->text(), u"0"_s);
    EXPECT_TRUE(form->RstLabel->text().isEmpty());
    EXPECT_TRUE(form->ImageMultiple->isHidden());
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The entry is the name, a NUL, the window's handle, a NUL and "1".
    EXPECT_EQ(OpenFormList, u"EasyGroup"_s + QChar(0) + QString::number(FormHandle(form)) + QChar(0) + u"1"_s);
    EXPECT_TRUE(ui->calls.empty());

    // The Multiple box shows ImageMultiple while it is checked and hides it again when cleared.
    form->Multiple->click();
    EXPECT_FALSE(form->ImageMultiple->isHidden());
    form->Multiple->click();
    EXPECT_TRUE(form->ImageMultiple->isHidden());
    // Hot key 24's call reaches the window by name.
    EXPECT_TRUE(QMetaObject::invokeMethod(form, "ShowEasyGroupTop"));

    // Destroying the window removes its entry from the list.
    delete form.data();
    EXPECT_TRUE(OpenFormList.isEmpty());
}

TEST_F(EasyGroupWindow, ToleranceBoxesKeepNumbers) {
    const struct {
        const char16_t* typed;
        const char16_t* kept;
    } rows[] = {{u"-", u"-0"}, {u".", u"0."}, {u"", u"0"}, {u"-.", u"-0."}, {u"1a.5", u"1.5"},
                {u"-2.5", u"-2.5"}, {u"3-", u"3"}, {u"1.2.3", u"1.23"}};
    for (int i = 0; i < 4; ++i) {
        QLineEdit* box = form->Tolerances()[size_t(i)];
        for (const auto& r : rows) {
            box->setText(QString::fromUtf16(r.typed));
            EXPECT_EQ(box->text(), QString::fromUtf16(r.kept)) << i << " " << QString::fromUtf16(r.typed).toStdString();
            EXPECT_EQ(box->cursorPosition(), box->text().size());
        }
    }
}

TEST_F(EasyGroupWindow, ClearingTheMasterPageBoxAsksFirst) {
    // Checking the box asks nothing. Clearing it asks first: "No" keeps it checked, and "Yes"
    // clears it.
    form->ExcludeMasterPage->click();
    EXPECT_TRUE(form->ExcludeMasterPage->isChecked());
    EXPECT_TRUE(ui->calls.empty());

    ui->answer(platform::vbNo);
    form->ExcludeMasterPage->click();
    ASSERT_EQ(ui->messages(), QStringList{u"包含主页面群组会导致后续页面丢失主页面信息，是否继续"_s});
    EXPECT_TRUE(form->ExcludeMasterPage->isChecked());

    ui->answer(platform::vbYes);
    form->ExcludeMasterPage->click();
    EXPECT_EQ(ui->messages().size(), 2);
    EXPECT_FALSE(form->ExcludeMasterPage->isChecked());
    // All queued answers must have been used.
    ui->expectDrained();
}

TEST_F(EasyGroupWindow, ChainAndUnionIntersectionDiffer) {
    // a and b overlap; c touches only the box around both, not either one's.
    rect(u"a"_s, 0, 0, 10, 10);
    rect(u"b"_s, 8, 8, 20, 20);
    rect(u"c"_s, 12, 0, 18, 5);
    form->GroupIntersectCMD->click();
    EXPECT_EQ(form->RstLabel->text(), u"外框相交群组：\r\n共1页，生成2个群组对象"_s);
    EXPECT_EQ(topLevel(), (QStringList{u"a+b"_s, u"c"_s}));
    // The results are left selected, and the run is one undo step named "相交群组".
    EXPECT_EQ(doc.SelectionRange().Count(), 2);
    EXPECT_EQ(doc.UndoList().last(), u"相交群组"_s);

    doc.Undo();
    doc.ClearSelection();
    form->Multiple->click();
    form->GroupIntersectCMD->click();
    EXPECT_EQ(form->RstLabel->text(), u"外框相交群组：\r\n共1页，生成1个群组对象"_s);
    EXPECT_EQ(topLevel(), QStringList{u"a+b+c"_s});
    EXPECT_TRUE(ui->calls.empty());
}

TEST_F(EasyGroupWindow, TolerancesGrowTheBoxes) {
    rect(u"a"_s, 0, 0, 10, 10);
    rect(u"b"_s, 12, 0, 20, 10);
    // a and b are 2 mm apart. A tolerance of 3 grows their boxes until they meet, giving one
    // group. Typing "-" leaves "-0", and with that the two stay apart.
    form->GRPRCR->setText(u"3"_s);
    form->GroupIntersectCMD->click();
    EXPECT_EQ(topLevel(), QStringList{u"a+b"_s});

    doc.Undo();
    doc.ClearSelection();
    form->GRPRCR->setText(u"-"_s);
    form->GroupIntersectCMD->click();
    EXPECT_EQ(form->RstLabel->text(), u"外框相交群组：\r\n共1页，生成2个群组对象"_s);
}

TEST_F(EasyGroupWindow, ContainmentGroupsWhatAFrameHolds) {
    // The frame holds in1 and in2, which join it in one group. "out" stays on its own, so 2
    // top-level shapes remain.
    rect(u"frame"_s, 0, 0, 50, 50);
    rect(u"in1"_s, 5, 5, 15, 15);
    rect(u"in2"_s, 20, 20, 30, 30);
    rect(u"out"_s, 80, 0, 90, 10);
    form->GroupIncludeCMD->click();
    EXPECT_EQ(form->RstLabel->text(), u"包含群组：\r\n共1页，生成2个群组对象"_s);
    EXPECT_EQ(topLevel().size(), 2);
    EXPECT_TRUE(topLevel().contains(u"frame+in1+in2"_s));
    EXPECT_EQ(doc.UndoList().last(), u"包含群组"_s);
    EXPECT_FALSE(form->AllPage->isChecked());
}

TEST_F(EasyGroupWindow, EveryPageStartingOnTheSecond) {
    // Page 1 has one pair, page 2 two pairs, and page 3 a pair plus a lone square. That gives 1 +
    // 2 + 2 = 5 results. The walk starts on page 2 and returns there afterwards.
    doc.AddPages(2);
    pairOn(1, 0);
    pairOn(2, 0);
    pairOn(2, 50);
    pairOn(3, 0);
    rectOn(3, u"alone"_s, 100, 100, 110, 110);
    doc.Pages(2).Activate();
    form->AllPage->click();
    const int steps = int(doc.UndoList().size());
    form->GroupIntersectCMD->click();
    EXPECT_EQ(form->RstLabel->text(), u"外框相交群组：\r\n共3页，生成5个群组对象"_s);
    EXPECT_EQ(doc.ActivePage().Index(), 2);
    EXPECT_FALSE(form->AllPage->isChecked());
    // All three pages are one undo step, and the command group is closed afterwards. The "所有页面"
    // box is cleared after the run.
    EXPECT_EQ(int(doc.UndoList().size()), steps + 1);
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    // The page the walk started on was worked on too, each page once.
    EXPECT_EQ(namesOf(doc.Pages(1).Shapes().All()), QStringList{u"p0a+p0b"_s});
    EXPECT_EQ(namesOf(doc.Pages(2).Shapes().All()).size(), 2);
    EXPECT_TRUE(namesOf(doc.Pages(2).Shapes().All()).contains(u"p50a+p50b"_s));
    EXPECT_EQ(namesOf(doc.Pages(3).Shapes().All()).size(), 2);
}

TEST_F(EasyGroupWindow, AFailureOnTheSecondPageEndsTheWalk) {
    doc.AddPages(2);
    pairOn(1, 0);
    pairOn(2, 0);
    pairOn(3, 0);
    doc.Pages(1).Activate();
    // The listener throws when page 2 becomes active. Only page 1's pair has been grouped by then,
    // so the label reports 1 result out of 3 pages. Page 3 is left with its two squares.
    const int id = doc.AddListener([](const draw::DocumentEvent& e) {
        if (e.kind == draw::DocumentEvent::ActivePageChanged && e.document->ActivePage().Index() == 2)
            throw draw::HostError(u"refused"_s);
    });
    form->AllPage->click();
    form->GroupIntersectCMD->click();
    doc.RemoveListener(id);
    EXPECT_EQ(form->RstLabel->text(), u"外框相交群组：\r\n共3页，生成1个群组对象"_s);
    // After the failure the first page is active again, the command group is closed and the host's
    // optimization is off.
    EXPECT_EQ(doc.ActivePage().Index(), 1);
    EXPECT_FALSE(form->AllPage->isChecked());
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_FALSE(app.Optimization());
    EXPECT_EQ(namesOf(doc.Pages(3).Shapes().All()).size(), 2);
}

class BoxGrouping : public EasyGroupWindow {
protected:
    // Three items of a square and a dot; the second item's square is locked.
    void SetUp() override {
        EasyGroupWindow::SetUp();
        for (int i = 0; i < 3; ++i) {
            // The items sit at x = 0, 30 and 60. Each is a 20 mm square with a 5 mm ellipse inside
            // it.
            squares << rect(u"s%1"_s.arg(i), 30.0 * i, 0, 30.0 * i + 20, 20);
            ellipse(u"d%1"_s.arg(i), 30.0 * i + 5, 5, 30.0 * i + 10, 10);
        }
        squares[1].SetLocked(true);
        // The undo count is taken after setup, so the tests can check that a run adds exactly one
        // step.
        steps = int(doc.UndoList().size());
    }
    QList<Shape> squares;
    int steps = 0;
};

TEST_F(BoxGrouping, LockedShapesLeftOutWhenAsked) {
    form->UnlockedShp->click();
    // The drawn box answered is −2..22 on both axes, around the first item.
    input->area(-2, 22, 22, -2);
    form->GroupByDrawRectCMD->click();
    EXPECT_EQ(form->RstLabel->text(), u"框选区域群组：\r\n共生成3个群组对象"_s);
    // When asked, the locked square stays locked and outside every group.
    EXPECT_TRUE(squares[1].Locked());
    EXPECT_TRUE(squares[1].ParentGroup().IsNull());
}

TEST_F(BoxGrouping, LockedShapesUnlockedAndGroupedInTheSameStep) {
    // The locked square is unlocked and grouped within the run's one undo step. Undo restores both
    // its lock and its place outside any group.
    input->area(-2, 22, 22, -2);
    form->GroupByDrawRectCMD->click();
    EXPECT_EQ(form->RstLabel->text(), u"框选区域群组：\r\n共生成3个群组对象"_s);
    EXPECT_FALSE(squares[1].Locked());
    EXPECT_FALSE(squares[1].ParentGroup().IsNull());
    EXPECT_EQ(int(doc.UndoList().size()), steps + 1);
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    doc.Undo();
    EXPECT_TRUE(squares[1].Locked());
    EXPECT_TRUE(squares[1].ParentGroup().IsNull());
}

TEST_F(BoxGrouping, ACancelledBoxLocksThemAgain) {
    // A cancelled box reports "您未选择对象", locks the square again and groups nothing, so all 6 shapes
    // stay top-level. The command group is closed and optimization is off.
    input->cancel();
    form->GroupByDrawRectCMD->click();
    EXPECT_EQ(form->RstLabel->text(), u"您未选择对象"_s);
    EXPECT_TRUE(squares[1].Locked());
    EXPECT_EQ(topLevel().size(), 6);
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_FALSE(app.Optimization());
}

TEST_F(EasyGroupWindow, NothingOnThePageEndsWithoutAResult) {
    // On an empty page no box is asked for and the label stays empty.
    form->GroupByDrawRectCMD->click();
    EXPECT_TRUE(form->RstLabel->text().isEmpty());
    EXPECT_TRUE(input->requests.empty());
}

TEST_F(EasyGroupWindow, TheShellOpensTheSortAndGroupWindowsOnceByName) {
    // The registry is emptied at both ends, so other tests see none of these windows. A second
    // OpenForm of the same name returns the same widget.
    ClearFormRegistry();
    RegisterShapesTools();
    for (const QString& name : {u"EasySort"_s, u"EasyGroup"_s}) {
        QWidget* w = OpenForm(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        EXPECT_EQ(QString::fromLatin1(w->metaObject()->className()), u"qv::"_s + name);
        EXPECT_EQ(OpenForm(name), w);
        UnloadForm(name);
    }
    ClearFormRegistry();
}

} // namespace
