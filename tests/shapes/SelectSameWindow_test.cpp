// The select-same window: its doors (icon 18, hot keys 12 and 13), what loading and
// unloading do, the layout the handlers rely on, and the attribute page's controls.
#include "SelectSameFixture.h"

#include "automation/draw/Shapes.h"
#include "host/OpenForms.h"
#include "shell/C_HotKey.h"
#include "shell/QVIconTable.h"

#include "automation/draw/Color.h"

#include <QAction>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

class Window : public SelectSameFixture {
protected:
    // OpenFormList holds entries separated by NUL; a window is listed when the decimal form of its
    // handle is one of them.
    bool listed(const QWidget* w) const {
        return OpenFormList.split(QChar(0)).contains(QString::number(FormHandle(w)));
    }
    // Page 0 holds the condition grid (the condition list is placed in FrameSelect[0]). The menu
    // item leading to the page shown is disabled, and on page 1 LabelPro is hidden but has its
    // background filled.
    void expectPage(SelectSame* w, int page) {
        EXPECT_EQ(w->FrameSelect[0]->isHidden(), page != 0);
        EXPECT_EQ(w->FrameSelect[1]->isHidden(), page != 1);
        EXPECT_EQ(w->EnhancedSelection->isEnabled(), page != 0);
        EXPECT_EQ(w->DoRepeat->isEnabled(), page != 1);
        EXPECT_EQ(w->LabelPro->isHidden(), page == 1);
        EXPECT_EQ(w->LabelPro->autoFillBackground(), page == 1);
        EXPECT_TRUE(w->LabelPro->text().isEmpty());
    }
};

// The fixture's form is deleted first, so hot key 13 must load a new window by name.
TEST_F(Window, HotKeysAndTheIconOpenItByName) {
    EXPECT_EQ(QVIconWindow(18), u"SelectSame"_s);
    delete form.data();
    EXPECT_EQ(LoadedForm(u"SelectSame"_s), nullptr);

    DoHotKeyCommand(13);
    auto* w = qobject_cast<SelectSame*>(LoadedForm(u"SelectSame"_s));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    expectPage(w, 1);
    EXPECT_EQ(w->Grid2->Rows(), 24); // the header and the 23 operations
    EXPECT_EQ(w->Grid2->CellText(0, 1), u"操作"_s);

    // Hot key 12 switches the same window to page 0; it does not open a second one.
    DoHotKeyCommand(12);
    EXPECT_EQ(LoadedForm(u"SelectSame"_s), w);
    expectPage(w, 0);
    // The menu items call the same handlers.
    w->DoRepeat->trigger();
    expectPage(w, 1);
    w->EnhancedSelection->trigger();
    expectPage(w, 0);
    // The window is unloaded by name, so the form loaded here does not outlive the test.
    UnloadForm(u"SelectSame"_s);
}

TEST_F(Window, LoadingAndUnloadingEnterAndLeaveTheList) {
    // The form is listed from construction, as the first entry, followed by a NUL.
    EXPECT_TRUE(listed(form));
    EXPECT_TRUE(OpenFormList.startsWith(u"SelectSame"_s + QChar(0)));
    // close defers the deletion. Sending the posted DeferredDelete events makes the QPointer null
    // and removes the name from the list.
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_FALSE(OpenFormList.contains(u"SelectSame"_s));
}

TEST_F(Window, LoadLaysOutTheWindow) {
    EXPECT_EQ(form->windowTitle(), u"选择相同"_s);
    EXPECT_EQ(form->size(), QSize(340, 588));
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->windowType(), Qt::Tool); // not in the taskbar
    EXPECT_EQ(form->LabelPro->width(), 305);
    EXPECT_EQ(form->LabelPro->palette().color(QPalette::Window), QColor(128, 128, 255));
    EXPECT_EQ(form->FrameSelect[0]->geometry(), form->FrameSelect[1]->geometry());

    FlexGrid* g = form->Grid1;
    EXPECT_EQ(g->Cols(), 7);
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_GE(g->RowHeight(0), 20) << "rows grow to their texts";
    // Columns 1 to 4 share the width less 20 in the ratio 2:5:3:2, with integer division per
    // column, and columns 0, 5 and 6 have width 0. For example, a grid 320 wide gives 50, 125, 75
    // and 50.
    const int usable = g->width() - 20;
    const int widths[] = {0, usable * 2 / 12, usable * 5 / 12, usable * 3 / 12, usable * 2 / 12, 0, 0};
    for (int col = 0; col < 7; ++col)
        EXPECT_EQ(g->ColWidth(col), widths[col]) << col;
    EXPECT_EQ((QStringList{g->CellText(0, 1), g->CellText(0, 2), g->CellText(0, 3), g->CellText(0, 4)}),
              (QStringList{u"属性"_s, u"值"_s, u"条件"_s, u"参数"_s}));
    // The condition list is as wide as the condition column it opens over.
    EXPECT_EQ(form->ConditionList->width(), g->ColWidth(3));
    EXPECT_TRUE(form->ConditionList->isHidden());
    EXPECT_EQ(form->CommandGet->text(), u"取所选对象属性"_s);
    EXPECT_EQ(form->CommandSel->text(), u"选择相似对象"_s);
    EXPECT_EQ(form->CheckGroup[1]->text(), u"检查群组"_s);
    EXPECT_TRUE(form->CheckGroup[1]->isChecked());
    EXPECT_FALSE(form->CheckSelFather->isHidden());
    EXPECT_FALSE(form->CheckSelFather->isChecked());
    EXPECT_EQ(form->Grid2->ColWidth(0), 0);
    EXPECT_EQ(form->Grid2->ColWidth(1), form->Grid2->width() - 20);
    EXPECT_EQ(form->EnhancedSelection->text(), u"增强选择"_s);
    EXPECT_EQ(form->DoRepeat->text(), u"批量操作"_s);
    expectPage(form, 0);

    // Unticking 检查群组 hides CheckSelFather, and ticking it again shows it.
    form->CheckGroup[1]->click();
    EXPECT_TRUE(form->CheckSelFather->isHidden());
    form->CheckGroup[1]->click();
    EXPECT_FALSE(form->CheckSelFather->isHidden());
}

TEST_F(Window, TakingTheSampleFillsTheGridWithoutChangingAnythingElse) {
    // Nothing selected: nothing changes.
    form->Grid1->AddItem(u"x\ty"_s);
    // With nothing selected, CommandGet leaves the grid as it was, shown by the row added
    // beforehand.
    form->CommandGet->click();
    EXPECT_EQ(form->Grid1->Rows(), 2);
    EXPECT_EQ(form->Grid1->CellText(1, 1), u"x"_s);

    draw::Shape r = rect(u"r"_s, 0, 0, 10, 10);
    r.CreateSelection();
    const QStringList undo = doc.UndoList();
    form->CommandGet->click();
    FlexGrid* g = form->Grid1;
    // Catalogue rows are separated by NUL. Each grid row after the header carries the first tab
    // field of its catalogue row, in the same order.
    const QStringList rows = SelectSame::GetShpInfoList(r).split(QChar(0));
    ASSERT_EQ(g->Rows(), rows.size() + 1);
    int separator = -1;
    for (int i = 1; i < g->Rows(); ++i) {
        EXPECT_EQ(g->CellText(i, 1), rows[i - 1].section(u'\t', 0, 0));
        if (g->CellText(i, 1) == u"QuorvillaSeperater")
            separator = i;
    }
    ASSERT_GT(separator, 1);
    // The separator row has height 0. Rows above it get one tint, and rows from it onward get
    // another.
    EXPECT_EQ(g->RowHeight(separator), 0);
    EXPECT_NE(g->RowHeight(separator - 1), 0);
    EXPECT_EQ(g->CellBackColor(1, 1), QColor(255, 245, 245));
    EXPECT_EQ(g->CellBackColor(separator - 1, 4), QColor(255, 245, 245));
    EXPECT_EQ(g->CellBackColor(separator, 1), QColor(245, 245, 255));
    EXPECT_EQ(g->CellBackColor(g->Rows() - 1, 4), QColor(245, 245, 255));
    // Row 2 starts with the condition --- and the choices ---|相同|不同.
    EXPECT_EQ(g->CellText(2, 3), u"---"_s);
    EXPECT_EQ(g->CellText(2, 5), u"---|相同|不同"_s);
    EXPECT_EQ(doc.SelectionRange().Count(), 1);
    // Reading and selecting change nothing that could be undone.
    doc.ClearSelection();
    form->CommandSel->click();
    EXPECT_EQ(doc.SelectionRange().Count(), 1);
    EXPECT_EQ(doc.UndoList(), undo);
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
}

TEST_F(Window, TheConditionListOpensOnConditionCellsOnly) {
    draw::Shape r = rect(u"r"_s, 0, 0, 10, 10);
    takeSample(r);
    form->show();
    FlexGrid* g = form->Grid1;
    const int row = gridRow(u"宽"_s);
    // A point 2 pixels inside the condition cell of the 宽 row, in viewport coordinates.
    const QPoint onCondition(g->columnViewportPosition(3) + 2, g->rowViewportPosition(row) + 2);
    form->Grid1_Click(onCondition);
    ASSERT_FALSE(form->ConditionList->isHidden());
    EXPECT_EQ(form->ConditionRow, row);
    QStringList items;
    for (int i = 0; i < form->ConditionList->count(); ++i)
        items << form->ConditionList->item(i)->text();
    EXPECT_EQ(items, (QStringList{u"---"_s, u"="_s, u"<>"_s, u">"_s, u">="_s, u"<"_s, u"<="_s, u"容差"_s}));
    // The list's top-left corner sits on the clicked cell's top-left corner, mapped from the
    // viewport into FrameSelect[0].
    EXPECT_EQ(form->ConditionList->pos(), g->viewport()->mapTo(form->FrameSelect[0], onCondition - QPoint(2, 2)));
    // Index 7 is 容差. Choosing it hides the list and writes 010, the width 10 in the grid's
    // three-digit form.
    form->ConditionList_Click(7);
    EXPECT_TRUE(form->ConditionList->isHidden());
    EXPECT_EQ(g->CellText(row, 3), u"容差"_s);
    EXPECT_EQ(g->CellText(row, 4), u"010"_s);

    // The value column, the header row and an information row hide it.
    form->Grid1_Click(onCondition);
    form->Grid1_Click(QPoint(g->columnViewportPosition(2) + 2, g->rowViewportPosition(row) + 2));
    EXPECT_TRUE(form->ConditionList->isHidden());
    form->Grid1_Click(onCondition);
    form->Grid1_Click(QPoint(g->columnViewportPosition(3) + 2, g->rowViewportPosition(0) + 2));
    EXPECT_TRUE(form->ConditionList->isHidden());
    // 所有颜色 is an information row, so its condition cell opens nothing.
    form->Grid1_Click(QPoint(g->columnViewportPosition(3) + 2, g->rowViewportPosition(gridRow(u"所有颜色"_s)) + 2));
    EXPECT_TRUE(form->ConditionList->isHidden());
}

TEST_F(Window, TheConditionListShowsEveryChoiceWhole) {
    draw::Shape r = rect(u"r"_s, 0, 0, 10, 10);
    draw::Color red;
    red.CMYKAssign(0, 100, 100, 0);
    r.ApplyUniformFill(red);
    takeSample(r);
    form->show();
    FlexGrid* g = form->Grid1;
    QListWidget* list = form->ConditionList;
    // An item counts as whole when its text advance plus the focus margin on both sides fits its
    // rect, and its rect ends inside the viewport.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    // The colour row holds the longest choice ("包含该色的渐变"); 宽 more choices than the
    // list's height shows at once.
    for (const QString& label : {u"均匀填充色"_s, u"宽"_s}) {
        SCOPED_TRACE(label.toStdString());
        const int row = gridRow(label);
        ASSERT_GE(row, 0);
        form->Grid1_Click(QPoint(g->columnViewportPosition(3) + 2, g->rowViewportPosition(row) + 2));
        ASSERT_FALSE(list->isHidden());
        // Lets the list lay out its items before their rects are measured.
        QCoreApplication::processEvents();
        const QFontMetrics metrics(list->font());
        QStringList items;
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem* item = list->item(i);
            items << item->text();
            const QRect shown = list->visualItemRect(item);
            EXPECT_LE(metrics.horizontalAdvance(item->text()) + 2 * margin, shown.width()) << item->text().toStdString();
            EXPECT_LE(shown.right(), list->viewport()->width() - 1) << item->text().toStdString();
        }
        if (label == u"均匀填充色") {
            EXPECT_TRUE(items.contains(u"包含该色的渐变"_s));
        }
        // The list stays on the page, its top on the clicked cell.
        EXPECT_GE(list->x(), 0);
        EXPECT_LE(list->geometry().right(), list->parentWidget()->width() - 1);
        EXPECT_EQ(list->y(), g->viewport()->mapTo(form->FrameSelect[0], QPoint(0, g->rowViewportPosition(row))).y());
        list->hide();
    }
}

} // namespace
