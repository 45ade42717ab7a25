// "文本置入单元格" of the table window: selected texts into standard tables, selected or
// lying under them, else (when the user agrees) into closed shapes standing for cells.
#include "tables/TableDeal.h"

#include "automation/draw/Document.h"
#include "automation/draw/Table.h"
#include "automation/draw/Text.h"
#include "host/A_CheckAppRun.h"
#include "support/DrawDocumentFixture.h"

#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kAskRects = u"没有检测到表格,是否检测矩形框或其它封闭形状置入文本"_s;

class CellTexts : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        form = new TableDeal;
        form->show();
    }
    void TearDown() override {
        delete form.data();
        DrawDocumentFixture::TearDown();
    }
    // An artistic text centred on (x, y).
    draw::Shape textAt(const QString& s, double x, double y) {
        draw::Shape t = layer.CreateArtisticText(0, 0, s);
        t.SetCenterX(x);
        t.SetCenterY(y);
        return t;
    }
    // A table of 2 × 2 cells of 20 × 10 mm with its top-left corner at (0, 20).
    draw::Shape table2x2() { return layer.CreateCustomShape(u"Table"_s, 0, 20, 40, 0, 2, 2); }
    static QString cellStory(const draw::Shape& tb, int col, int row) {
        return tb.Custom().Cell(col, row).TextShape().Text().Story().Text();
    }
    void select(const QList<draw::Shape>& shapes) {
        doc.ClearSelection();
        for (const draw::Shape& s : shapes)
            s.AddToSelection();
    }
    void click() { form->PutTextIntoTable->click(); }

    QPointer<TableDeal> form;
};

TEST_F(CellTexts, IntoASelectedTableOrOneTheTextsLieOn) {
    for (const bool tableSelected : {true, false}) {
        SCOPED_TRACE(tableSelected ? "table selected" : "texts only");
        for (draw::Shape s : pageShapes().items())
            s.Delete();
        const draw::Shape tb = table2x2();
        const draw::Shape a = textAt(u"甲"_s, 10, 15), b = textAt(u"乙"_s, 30, 5);
        const draw::Shape away = textAt(u"远"_s, 90, 90);
        select(tableSelected ? QList<draw::Shape>{tb, a, b} : QList<draw::Shape>{a, b});
        const qsizetype steps = doc.UndoList().size();
        click();
        EXPECT_EQ(cellStory(tb, 1, 1), u"甲"_s);
        EXPECT_EQ(cellStory(tb, 2, 2), u"乙"_s);
        EXPECT_FALSE(a.IsAlive());
        EXPECT_FALSE(b.IsAlive());
        EXPECT_TRUE(away.IsAlive());
        ASSERT_EQ(doc.UndoList().size(), steps + 1);
        EXPECT_EQ(doc.UndoList().last(), u"TextPutInTable"_s);
        EXPECT_TRUE(ui->calls.empty());
    }
}

TEST_F(CellTexts, WithoutTextsOrTablesTheUserIsToldOrAsked) {
    const draw::Shape r = rect(u"框"_s, 0, 0, 10, 10);
    select({r});
    ui->autoOk = true;
    click();
    EXPECT_EQ(ui->messages(), QStringList{u"请选中文本"_s});

    // Texts near nothing but lines: asked, then told that lines hold no texts.
    r.Delete();
    const draw::Shape l = line(u"线"_s, 0, 5, 40, 5);
    const draw::Shape t = textAt(u"字"_s, 10, 5);
    select({t});
    ui->calls.clear();
    click();
    EXPECT_EQ(ui->messages(), (QStringList{kAskRects, u"没有检测到矩形表格和标准表格，线条构成的表格不可以置入文本！"_s}));
    EXPECT_TRUE(l.IsAlive());

    // Cancel changes nothing.
    ui->autoOk = false;
    ui->calls.clear();
    const draw::Shape box = rect(u"格"_s, 0, 0, 20, 10);
    select({t, box});
    const qsizetype steps = doc.UndoList().size();
    ui->answer(platform::vbCancel);
    click();
    EXPECT_EQ(ui->messages(), QStringList{kAskRects});
    EXPECT_FALSE(t.Text().Frame().IsInsideContainer());
    EXPECT_EQ(t.Text().Story().Text(), u"字"_s);
    EXPECT_EQ(doc.UndoList().size(), steps);
    ui->expectDrained();
}

TEST_F(CellTexts, IntoRectanglesStandingForCells) {
    const draw::Shape left = rect(u"左"_s, 0, 0, 30, 20), right = rect(u"右"_s, 30, 0, 60, 20);
    // Three selected texts lie in the left rectangle, one above the other; the middle one
    // already sits in it.
    const draw::Shape inside = textAt(u"已在"_s, 15, 10);
    inside.Text().PlaceTextInside(left);
    const draw::Shape lower = textAt(u"下"_s, 10, 4), upper = textAt(u"上"_s, 20, 16);
    // A text placed in the right rectangle whose centre lies in the left one stays.
    const draw::Shape stray = textAt(u"邻"_s, 45, 10);
    stray.Text().PlaceTextInside(right);
    stray.SetCenterX(28);
    ASSERT_TRUE(stray.Text().Frame().Container() == right);
    ASSERT_LT(stray.CenterX(), 30);
    const draw::Shape loose = textAt(u"右字"_s, 50, 10);
    select({left, right, lower, inside, upper, loose, stray});
    ui->answer(platform::vbOK);
    click();
    ui->expectDrained();
    EXPECT_EQ(inside.Text().Story().Text(), u"已在\r\n上\r\n下"_s);
    EXPECT_FALSE(lower.IsAlive());
    EXPECT_FALSE(upper.IsAlive());
    EXPECT_TRUE(loose.Text().Frame().IsInsideContainer());
    EXPECT_TRUE(loose.Text().Frame().Container() == right);
    EXPECT_TRUE(stray.IsAlive());
    EXPECT_TRUE(stray.Text().Frame().Container() == right);
    EXPECT_EQ(stray.Text().Story().Text(), u"邻"_s);
}

TEST_F(CellTexts, LooseTextsJoinTheFirstInReadingOrder) {
    // No text sits in a shape yet: the upper left one takes the others after CR LF and is
    // placed in its rectangle; a rectangle without texts stays empty.
    const draw::Shape cell = rect(u"格"_s, 0, 0, 40, 20), empty = rect(u"空"_s, 40, 0, 80, 20);
    const draw::Shape right = textAt(u"右"_s, 30, 15), low = textAt(u"下"_s, 10, 4), first = textAt(u"首"_s, 8, 15);
    select({cell, empty, low, right, first});
    ui->answer(platform::vbOK);
    click();
    ui->expectDrained();
    ASSERT_TRUE(first.IsAlive());
    EXPECT_EQ(first.Text().Story().Text(), u"首\r\n右\r\n下"_s);
    EXPECT_TRUE(first.Text().Frame().Container() == cell);
    EXPECT_FALSE(right.IsAlive());
    EXPECT_FALSE(low.IsAlive());
    EXPECT_EQ(pageShapes().FindShapes({.Query = u"@com.Text.Frame.IsInsideContainer = true"_s}).Count(), 1);
}

} // namespace
