/*
 * Tests the window that lists the templates stored in a saved document's properties.
 * ShowDocModlList opens it in pick mode (true) or manage mode (false), and the static OnShown hook
 * runs each test's checks and clicks while the modal window is up. Afterwards the results are read
 * back from modl's lists and grids and from the document properties. storeTwo stores two templates
 * with another program's property between them, so the tests can check both the listing order and
 * that foreign properties are skipped.
 */
#include "TemplateFixture.h"

#include "common/FlexGrid.h"
#include "common/Rnd.h"
#include "vardata/EasyCopyDocModl.h"
#include "vardata/ModlInfoStr.h"

#include <QPushButton>
#include <QTimer>
#include <QWidget>

using namespace qv;
using namespace qv::test;
using namespace qv::vardata;

namespace {

// Two stored templates (A, then B) and a foreign property in between.
struct TwoTemplates {
    // Serial number and info string of each template, taken right after it was stored.
    QString snA, snB, infoA, infoB;
};

class DocModlTest : public TemplateFixture {
protected:
    TwoTemplates storeTwo() {
        TwoTemplates t;
        draw::Shape a = rect("A", 0, 0, 10, 10);
        draw::Shape b = rect("B", 20, 0, 30, 10);
        saveDoc();
        select({a});
        modl->CreateModlElements(true);
        modl->SaveModlInfoStrToCDRDOC();
        t.snA = modl->CurModlSN;
        t.infoA = modl->BuildModlInfoStr();
        // The foreign property sits between A and B, so the list has to skip it while keeping A
        // before B.
        doc.Properties().SetItem("OtherProgram", 1, "x");
        Randomize(11);
        saveDoc();
        select({b});
        modl->CreateModlElements(true);
        modl->SaveModlInfoStrToCDRDOC();
        t.snB = modl->CurModlSN;
        t.infoB = modl->BuildModlInfoStr();
        saveDoc();
        return t;
    }
    void TearDown() override {
        // OnShown is static; a lambda capturing a finished test's locals would otherwise fire in
        // the next test.
        EasyCopyDocModl::OnShown = nullptr;
        TemplateFixture::TearDown();
    }
};

} // namespace

TEST_F(DocModlTest, PickModeListsTemplatesAndLoadsTheTickedOne) {
    const TwoTemplates t = storeTwo();
    // The pick must add exactly one entry on top of whatever storeTwo already loaded.
    const int loadedBefore = int(modl->ModlInfoList.size());
    QWidget owner;
    owner.setGeometry(120, 140, 300, 300);
    QStringList sns;
    EasyCopyDocModl::OnShown = [&](EasyCopyDocModl& w) {
        EXPECT_TRUE(w.isModal());
        EXPECT_TRUE(w.CommandOK->isVisibleTo(&w));
        EXPECT_FALSE(w.CommandDel->isVisibleTo(&w));
        // The window opens at the owner's top-left corner, (120, 140).
        EXPECT_EQ(w.pos(), QPoint(120, 140));
        FlexGrid* g = w.GridDocModl;
        // The header row is 25 high and each data row 40; columns 0 and 4 are hidden by a zero
        // width.
        EXPECT_EQ(g->RowHeight(0), 25);
        EXPECT_EQ(g->ColWidth(0), 0);
        EXPECT_EQ(g->ColWidth(4), 0);
        EXPECT_EQ(g->CellText(0, 1), "模板编号");
        for (int r = 1; r < g->Rows(); ++r) {
            sns << g->CellText(r, 1);
            EXPECT_EQ(g->RowHeight(r), 40);
            EXPECT_FALSE(g->CellImage(r, 2).isEmpty());
        }
        // B by a double-click, which ticks it and closes the window.
        w.GridDocModl_DblClick(2);
    };
    // The call returns only after the modal window closes, so sns is filled by then.
    modl->ShowDocModlList(true, &owner);
    EXPECT_EQ(sns, (QStringList{t.snA, t.snB}));
    ASSERT_EQ(modl->ModlInfoList.size(), loadedBefore + 1);
    EXPECT_EQ(modl->ModlInfoList.last(), t.infoB);
    const int row = modl->GridMultiModl->Rows() - 1;
    EXPECT_EQ(modl->GridMultiModl->CellText(row, 1), t.snB);
    // Switching to it shows its element.
    modl->SwitchToTemplate(row);
    EXPECT_EQ(modl->CurModlSN, t.snB);
    EXPECT_EQ(modl->GridModl->CellText(1, 3), "B");
}

TEST_F(DocModlTest, ManageModeDeletesOnlyTickedAndSelectedRows) {
    const TwoTemplates t = storeTwo();
    EasyCopyDocModl::OnShown = [&](EasyCopyDocModl& w) {
        EXPECT_TRUE(w.CommandDel->isVisibleTo(&w));
        EXPECT_FALSE(w.CommandOK->isVisibleTo(&w));
        FlexGrid* g = w.GridDocModl;
        // Header plus the two stored templates.
        ASSERT_EQ(g->Rows(), 3);
        // Row 1 ticked but not selected, row 2 ticked and selected.
        g->SetCellChecked(1, 3, true);
        g->SetCellChecked(2, 3, true);
        g->clearSelection();
        g->selectRow(2);
        // Only row 2 is both ticked and selected, so only B goes, and the window stays open.
        w.CommandDel_Click();
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(g->Rows(), 2);
        EXPECT_EQ(g->CellText(1, 1), t.snA);
        // A selected row that is not ticked stays.
        g->SetCellChecked(1, 3, false);
        g->clearSelection();
        g->selectRow(1);
        w.CommandDel_Click();
        EXPECT_EQ(g->Rows(), 2);
        w.hide();
    };
    const int loaded = int(modl->ModlInfoList.size());
    modl->ShowDocModlList(false);
    draw::DocumentProperties props = doc.Properties();
    QStringList left;
    for (int i = 1; i <= props.Count(); ++i)
        left << props.Item(i).Name + ":" + ModlSNOf(props.Item(i).Value);
    // B's property is gone; A and the foreign one remain in their old order.
    EXPECT_EQ(left, (QStringList{"QuorvillaModlInfo:" + t.snA, "OtherProgram:x"}));
    EXPECT_EQ(modl->ModlInfoList.size(), loaded);
}

TEST_F(DocModlTest, DocumentWithoutTemplates) {
    saveDoc();
    bool shown = false;
    EasyCopyDocModl::OnShown = [&](EasyCopyDocModl& w) {
        shown = true;
        // One row means the header alone.
        EXPECT_EQ(w.GridDocModl->Rows(), 1);
        // The window waits modally until the user presses OK.
        QTimer::singleShot(0, &w, [&w] { w.CommandOK_Click(); });
    };
    modl->ShowDocModlList(true);
    // With no property at all, no window opens; a notice is shown instead.
    EXPECT_FALSE(shown);
    EXPECT_EQ(takeNotices(), QStringList{"当前文档中没有存储模板！"});

    // Only another program's property: an empty list and no notice.
    doc.Properties().SetItem("OtherProgram", 1, "x");
    saveDoc();
    modl->ShowDocModlList(true);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(takeNotices().isEmpty());
    EXPECT_TRUE(modl->ModlInfoList.isEmpty());
}

TEST_F(DocModlTest, UnsavedDocumentIsRefused) {
    rect("A", 0, 0, 10, 10);
    // ModlCDRDOC is set without saveDoc, so the document has no file.
    modl->ModlCDRDOC = doc;
    bool shown = false;
    EasyCopyDocModl::OnShown = [&](EasyCopyDocModl&) { shown = true; };
    modl->ShowDocModlList(true);
    EXPECT_FALSE(shown);
    EXPECT_EQ(ui->messages(), QStringList{"请先保存CDR文档！"});
}
