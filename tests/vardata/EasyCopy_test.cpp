// The variable-data window offscreen on host fixtures: its load state, boxes, frames and
// the commands of its two grids.
#include "WindowFixture.h"
#include "support/TypedBoxes.h"

#include "automation/draw/Layer.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "platform/core/ProgramFolder.h"
#include "vardata/EasyCopyRun.h"
#include "vardata/ModlInfoStr.h"
#include "vardata/Registration.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

using namespace qv;
using namespace qv::test;
using namespace qv::vardata;

namespace {
enum { kPreview = 1, kID, kName, kCopy, kMarked, kBase64, kSize };
enum { kOrder0 = 0, kNames = 1, kAction = 2, kSortKey = 3 };

QStringList menuTexts(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}
} // namespace

TEST_F(WindowFixture, LoadStateAndUnload) {
    EXPECT_EQ(w->windowTitle(), "可变数据排版");
    EXPECT_EQ(w->HNums->text(), "5");
    EXPECT_EQ(w->VNums->text(), "20");
    EXPECT_EQ(w->Gap[0]->text(), "5");
    EXPECT_EQ(w->Gap[1]->text(), "5");
    EXPECT_TRUE(w->OptionHV[0]->isChecked());
    EXPECT_EQ(w->ComboDataAction->currentText(), "NXM排列");
    EXPECT_EQ(w->ComboDataAction->count(), 4);
    EXPECT_EQ(w->ComboDoc->count(), 101);
    EXPECT_EQ(w->ComboDoc->itemText(0), "无");
    EXPECT_EQ(w->ComboPage->itemText(100), "CV");
    EXPECT_FALSE(w->EasyCopySequence->isEnabled());
    EXPECT_FALSE(w->RedoAction->isVisible());
    EXPECT_TRUE(m().Frame1->isHidden());
    EXPECT_FALSE(m().EasycopyFrame->isHidden());
    EXPECT_FALSE(w->FrameNM->isHidden());
    EXPECT_TRUE(m().FramePath->isHidden());
    EXPECT_TRUE(w->LabelPro->isHidden());
    EXPECT_EQ(menuTexts(w->InstallModl),
              QStringList({"从选中对象新建模板", "从CDR文档检索模板", "模板数据库……", "-", "切换模板",
                           "管理当前文档中的模板", "-", "保存模板到当前CDR文档", "保存模板到数据库"}));
    EXPECT_EQ(menuTexts(w->CommandExcelData), QStringList({"关联Excel数据", "关联WPS数据"}));
    EXPECT_EQ(m().GridModl->ColWidth(kPreview), 60);
    for (int c : {0, int(kID), int(kName), int(kBase64), int(kSize)})
        EXPECT_EQ(m().GridModl->ColWidth(c), 0) << c;
    EXPECT_EQ(m().GridAction->ColWidth(kNames), 0);
    EXPECT_EQ(m().GridAction->ColWidth(kSortKey), 0);
    EXPECT_EQ(m().GridMultiModl->Cols(), 4);
    EXPECT_TRUE(OpenFormList.contains(QStringLiteral("EasyCopy")));
    const QSize size = w->sizeHint();
    EXPECT_LE(size.width(), 1366);
    EXPECT_LE(size.height(), 768);

    // Unloading deletes the work folder's pictures, nothing else, and leaves the list.
    const QString folder = EasyCopyTemplate::WorkFolder();
    QFile(folder + "/a.jpg").open(QIODevice::WriteOnly);
    QFile(folder + "/keep.qvd").open(QIODevice::WriteOnly);
    w.reset();
    EXPECT_FALSE(QFile::exists(folder + "/a.jpg"));
    EXPECT_TRUE(QFile::exists(folder + "/keep.qvd"));
    EXPECT_FALSE(OpenFormList.contains(QStringLiteral("EasyCopy")));
}

TEST_F(WindowFixture, NumberBoxesFallBackWhenNotANumber) {
    struct Case {
        QLineEdit* box;
        QString typed, expected;
    };
    const std::vector<Case> cases = {
        {w->HNums, "", "3"},   {w->HNums, "x", "3"},    {w->HNums, "7", "7"},  {w->VNums, "", "100"},
        {w->VNums, "1.5", "1.5"}, {w->Gap[0], "", "5"}, {w->Gap[1], "mm", "5"}, {w->Gap[1], "-2", "-2"},
    };
    for (const Case& c : cases) {
        c.box->setText(c.typed);
        EXPECT_EQ(c.box->text(), c.expected) << c.box->objectName().toStdString() << " " << c.typed.toStdString();
    }
}

// N, M and the gaps key by key: what is typed stays until the box is left, then a text
// that is no number falls back (N "3", M "100", a gap "5").
TEST_F(WindowFixture, NumberBoxesTypedKeyByKeyFallBackWhenLeft) {
    ASSERT_TRUE(ShowActive(w.get()));
    struct Case {
        QLineEdit* box;
        Typing typing;
        Leave leave;
        QString typed, left;
    } cases[] = {
        {w->HNums, {1, false, "4"}, Leave::Stay, "4", "4"},
        {w->HNums, {1, false, "4"}, Leave::Tab, "4", "4"},
        {w->HNums, {1, false, {}}, Leave::Tab, "", "3"},
        {w->HNums, {0, true, "x"}, Leave::Click, "x", "3"},
        {w->VNums, {2, false, "20"}, Leave::Stay, "20", "20"},
        {w->VNums, {2, false, {}}, Leave::Click, "", "100"},
        {w->VNums, {0, true, "1.5"}, Leave::Tab, "1.5", "1.5"},
        {w->Gap[0], {1, false, "3"}, Leave::Tab, "3", "3"},
        {w->Gap[0], {1, false, {}}, Leave::Tab, "", "5"},
        {w->Gap[1], {0, true, "-2"}, Leave::Tab, "-2", "-2"},
        {w->Gap[1], {0, true, "mm"}, Leave::Click, "mm", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString() + " " + c.typed.toStdString());
        c.box->setText(c.box == w->VNums ? "10" : "2");
        TypeInto(c.box, c.typing);
        EXPECT_EQ(c.box->text(), c.typed);
        LeaveBox(c.box, c.leave, c.box == w->HNums ? w->VNums : w->HNums);
        EXPECT_EQ(c.box->text(), c.left);
    }
}

TEST_F(WindowFixture, ModeBoxShowsItsFrameAndSetsTheFlags) {
    struct Case {
        QString mode;
        bool nm, path, noLayout, search;
    };
    const std::vector<Case> cases = {
        {kModePath, false, true, false, false},
        {kModeSearch, false, false, false, true},
        {kModeNXM, true, false, false, false},
        {kModeInPlace, false, false, true, false},
    };
    for (const Case& c : cases) {
        w->NoLayout = false;
        w->ComboDataAction->setCurrentText(c.mode);
        w->ComboDataAction_Click();
        EXPECT_EQ(!w->FrameNM->isHidden(), c.nm) << c.mode.toStdString();
        EXPECT_EQ(!m().FramePath->isHidden(), c.path) << c.mode.toStdString();
        EXPECT_EQ(w->NoLayout, c.noLayout) << c.mode.toStdString();
        EXPECT_EQ(w->TemplateSearch, c.search) << c.mode.toStdString();
    }
}

TEST_F(WindowFixture, CopyFlagUntickedAndTickedAgain) {
    const draw::Shape box = rect("Box", 0, 0, 20, 10);
    const draw::Shape label = text("Label", "XXX", 30, 0);
    makeTemplate({box, label});
    ASSERT_EQ(elements(kName), QStringList({"Box", "Label"}));
    FlexGrid* g = m().GridModl;
    const QString base64 = g->CellText(1, kBase64);
    ASSERT_FALSE(base64.trimmed().isEmpty());
    auto userTicks = [&](int row, bool on) {
        g->model()->setData(g->model()->index(row, kCopy), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    };

    userTicks(1, false);
    for (int c : {kCopy, kMarked, kBase64})
        EXPECT_EQ(g->CellBackColor(1, c), QColor(125, 125, 125)) << c;
    EXPECT_TRUE(g->CellText(1, kBase64).isEmpty());
    EXPECT_TRUE(g->CellLocked(1, kMarked));
    EXPECT_TRUE(g->CellLocked(1, kBase64));
    EXPECT_TRUE(w->NoLayout);
    EXPECT_TRUE(w->FrameDocPage->isHidden());
    EXPECT_TRUE(w->FrameNM->isHidden());
    EXPECT_TRUE(m().FramePath->isHidden());
    EXPECT_EQ(SplitElementRow(SectionRows(SplitModlInfoStr(currentEntry()).Elements)[0]).Copy, "0");

    userTicks(1, true);
    EXPECT_FALSE(w->NoLayout);
    EXPECT_FALSE(w->FrameDocPage->isHidden());
    EXPECT_FALSE(w->FrameNM->isHidden());
    EXPECT_FALSE(m().FramePath->isHidden());
    EXPECT_EQ(g->CellBackColor(1, kBase64), QColor(255, 255, 255));
    EXPECT_FALSE(g->CellLocked(1, kBase64));
    // The thumbnail comes back from the element's picture.
    const QString restored = g->CellText(1, kBase64);
    ASSERT_FALSE(restored.trimmed().isEmpty());
    const QImage picture = QImage::fromData(QByteArray::fromBase64(restored.toLatin1()));
    EXPECT_EQ(std::max(picture.width(), picture.height()), 65);
    const ModlElementRow stored = SplitElementRow(SectionRows(SplitModlInfoStr(currentEntry()).Elements)[0]);
    EXPECT_EQ(stored.Copy, "1");
    EXPECT_EQ(stored.Base64, restored);
    // A text has no picture: its Base64 cell comes back as a blank.
    userTicks(2, false);
    userTicks(2, true);
    EXPECT_EQ(g->CellText(2, kBase64), " ");
}

TEST_F(WindowFixture, MarksFollowTheActionRowAndTicksBindIt) {
    makeTemplate({rect("A", 0, 0, 10, 10), rect("B", 20, 0, 30, 10), rect("C", 40, 0, 50, 10)});
    m().SetActionRows({{"A,C", "改变角度,1"}, {"B", "改变角度,2"}});
    w->GridAction_Click(1);
    EXPECT_EQ(elements(kMarked), QStringList({"1", "0", "1"}));
    EXPECT_EQ(m().GridModl->CellBackColor(1, kMarked), QColor(0, 255, 0));
    EXPECT_EQ(m().GridModl->CellBackColor(2, kMarked), QColor(255, 255, 255));
    // Ticking B binds the current row to A, B and C.
    FlexGrid* g = m().GridModl;
    g->model()->setData(g->model()->index(2, kMarked), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(actions(kNames), QStringList({"A,B,C", "B"}));
    EXPECT_TRUE(currentEntry().contains(QStringLiteral("A,B,C\t改变角度,1")));
}

TEST_F(WindowFixture, LastOfFiveActionRowsMovedUpTwice) {
    makeTemplate({rect("Box", 0, 0, 20, 10)});
    QList<QPair<QString, QString>> rows;
    for (int i = 1; i <= 5; ++i)
        rows.append({"Box", QStringLiteral("改变角度,%1").arg(i)});
    m().SetActionRows(rows);
    w->GridAction_Click(5);
    selectRows(m().GridAction, 5, 5);
    w->UpRow_Click();
    w->UpRow_Click();
    EXPECT_EQ(actions(kOrder0), QStringList({"1", "2", "5", "3", "4"}));
    EXPECT_EQ(actions(kAction), QStringList({"改变角度,1", "改变角度,2", "改变角度,5", "改变角度,3", "改变角度,4"}));
    EXPECT_EQ(actions(kSortKey), QStringList({"001", "002", "003", "004", "005"}));
    EXPECT_EQ(w->CurActionRow, 3);
    const QStringList stored = SectionRows(SplitModlInfoStr(currentEntry()).Actions);
    ASSERT_EQ(stored.size(), 5);
    EXPECT_EQ(SplitActionRow(stored[2]).Action, "改变角度,5");
    // Down again by one; the top row never moves up, the bottom row never down.
    w->DownRow_Click();
    EXPECT_EQ(actions(kOrder0), QStringList({"1", "2", "3", "5", "4"}));
    selectRows(m().GridAction, 1, 1);
    w->UpRow_Click();
    selectRows(m().GridAction, 5, 5);
    w->DownRow_Click();
    EXPECT_EQ(actions(kOrder0), QStringList({"1", "2", "3", "5", "4"}));
}

TEST_F(WindowFixture, AddedAndDeletedActionRows) {
    makeTemplate({rect("A", 0, 0, 10, 10), rect("B", 20, 0, 30, 10)});
    m().SetActionRows({{"A", "改变角度,1"}, {"B", "改变角度,2"}, {"A,B", "改变角度,3"}});
    w->GridAction_Click(1);
    w->AddElementToModl_Click(0);
    EXPECT_EQ(actions(kSortKey), QStringList({"001", "002", "003", "004"}));
    EXPECT_EQ(w->CurActionRow, 4);
    EXPECT_EQ(elements(kMarked), QStringList({"0", "0"}));
    // Deleting rows 1 and 2: the last row becomes current, its own marks show, and no row
    // is bound to other elements.
    selectRows(m().GridAction, 1, 2);
    w->DelRow_Click(0);
    EXPECT_EQ(actions(kNames), QStringList({"A,B", ""}));
    EXPECT_EQ(actions(kSortKey), QStringList({"001", "002"}));
    EXPECT_EQ(w->CurActionRow, 2);
    EXPECT_EQ(elements(kMarked), QStringList({"0", "0"}));
    EXPECT_EQ(SectionRows(SplitModlInfoStr(currentEntry()).Actions).size(), 2);
}

TEST_F(WindowFixture, DeletedElementLeavesEveryElementList) {
    makeTemplate({rect("a", 0, 0, 10, 10), rect("X", 20, 0, 30, 10), rect("b", 40, 0, 50, 10)});
    m().SetActionRows({{"X,a,b", "改变角度,1"}, {"a,X,b", "改变角度,2"}, {"a,b,X", "改变角度,3"}, {"X", "改变角度,4"},
                       {"a,XX,b", "改变角度,5"}});
    selectRows(m().GridModl, 2, 2);
    w->DelRow_Click(1);
    EXPECT_EQ(elements(kName), QStringList({"a", "b"}));
    EXPECT_FALSE(m().GridModl->HasImage("X"));
    EXPECT_EQ(actions(kNames), QStringList({"a,b", "a,b", "a,b", "", "a,XX,b"}));
    EXPECT_EQ(SectionRows(SplitModlInfoStr(currentEntry()).Elements).size(), 2);
}

TEST_F(WindowFixture, ElementClickFindsByStaticIdThenByName) {
    const draw::Shape a = rect("A", 0, 0, 10, 10);
    makeTemplate({a, rect("B", 20, 0, 30, 10)});
    takeNotices();
    // Known: selected, nothing said.
    doc.ClearSelection();
    w->GridModl_Click(1);
    EXPECT_EQ(doc.SelectionRange().Count(), 1);
    EXPECT_EQ(doc.SelectionRange().FirstShape(), a);
    EXPECT_TRUE(takeNotices().isEmpty());
    EXPECT_EQ(w->CurElementRow, 1);

    // Lost, a shape of the same name: that one stands in and its StaticID is taken over.
    a.Delete();
    const draw::Shape again = rect("A", 0, 0, 12, 12);
    w->GridModl_Click(1);
    EXPECT_EQ(takeNotices(), QStringList({"原始模板元素丢失，已使用当前选中同名元素替代！"}));
    EXPECT_EQ(m().GridModl->CellText(1, kID), QString::number(again.StaticID()));
    EXPECT_EQ(doc.SelectionRange().FirstShape(), again);
    EXPECT_EQ(SplitElementRow(SectionRows(SplitModlInfoStr(currentEntry()).Elements)[0]).StaticID,
              QString::number(again.StaticID()));

    // Lost without a stand-in.
    again.Delete();
    w->GridModl_Click(1);
    EXPECT_EQ(takeNotices(), QStringList({"模板元素丢失！"}));
}

TEST_F(WindowFixture, PreviewDoubleClickSelectsEverySameNamedShape) {
    makeTemplate({rect("It's", 0, 0, 10, 10)});
    const draw::Shape twin = rect("it's", 30, 0, 40, 10);
    const draw::Shape other = rect("Other", 60, 0, 70, 10);
    doc.ClearSelection();
    w->GridModl_DblClick(1, kPreview);
    const draw::ShapeRange selected = doc.SelectionRange();
    EXPECT_EQ(selected.Count(), 2);
    EXPECT_TRUE(selected.Contains(twin));
    EXPECT_FALSE(selected.Contains(other));
}

TEST_F(WindowFixture, RefreshRowReplacesTheCurrentElement) {
    const draw::Shape a = rect("A", 0, 0, 10, 10);
    makeTemplate({a, text("T", "Hello", 30, 0)});
    const QString before = currentEntry();
    struct Case {
        const char* what;
        std::function<draw::Shape()> shape; // null: nothing selected
        int row;
        QStringList messages;
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"no selection", {}, 1, {"没有选中对象！"}, false},
        {"no current row", [&] { return rect("N", 100, 0, 110, 10); }, 0, {"请先选中元素！"}, false},
        {"a known element", [&] { return a; }, 1, {}, false},
        {"no area", [&] { return line("L", 0, 50, 20, 50); }, 1, {}, false},
        {"an empty artistic text (no area)", [&] { return layer.CreateArtisticText(0, 80, QString()); }, 1, {}, false},
        {"an empty text", [&] { return layer.CreateParagraphText(0, 120, 40, 100, QString()); }, 1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui->calls.clear();
        doc.ClearSelection();
        draw::Shape s;
        if (c.shape) {
            s = c.shape();
            s.CreateSelection();
        }
        w->CurElementRow = c.row;
        const bool emptyText = QString::fromUtf8(c.what) == "an empty text";
        const qsizetype steps = doc.UndoList().size();
        w->RefreshRow_Click();
        EXPECT_EQ(ui->messages(), c.messages);
        EXPECT_EQ(elements(kID)[0], QString::number(a.StaticID()));
        EXPECT_EQ(currentEntry(), before);
        // Only the empty text changes the document: it is deleted.
        if (emptyText) {
            EXPECT_FALSE(s.IsAlive());
        }
        EXPECT_EQ(doc.UndoList().size(), steps + (emptyText ? 1 : 0));
    }

    // A rectangle: the row becomes it, in one undo step.
    const draw::Shape r = rect("New", 200, 0, 240, 20);
    r.CreateSelection();
    w->CurElementRow = 1;
    const qsizetype steps = doc.UndoList().size();
    w->RefreshRow_Click();
    EXPECT_EQ(elements(kID)[0], QString::number(r.StaticID()));
    EXPECT_EQ(elements(kName)[0], "A");
    EXPECT_EQ(r.Name(), "A");
    EXPECT_EQ(elements(kCopy)[0], "1");
    EXPECT_EQ(elements(kSize)[0], "40\r\n20");
    const QImage thumb = QImage::fromData(QByteArray::fromBase64(elements(kBase64)[0].toLatin1()));
    EXPECT_EQ(thumb.width(), 65);
    EXPECT_EQ(doc.UndoList().size(), steps + 1);
    EXPECT_EQ(doc.UndoList().last(), "替换模板元素");
    EXPECT_NE(currentEntry(), before);
    doc.Undo();
    EXPECT_EQ(r.Name(), "New");
}

TEST_F(WindowFixture, SaveToDocumentSaysWhichAndNothingWithoutElements) {
    w->SaveModlToCDR_Click();
    EXPECT_TRUE(takeNotices().isEmpty());
    makeTemplate({rect("A", 0, 0, 10, 10)});
    takeNotices();
    w->SaveModlToCDR_Click();
    EXPECT_EQ(takeNotices(), QStringList({"模板信息已经保存到当前CDR文档中!"}));
    w->SaveModlToCDR_Click();
    EXPECT_EQ(takeNotices(), QStringList({"当前CDR文档中模板已经存在，信息刷新完成!"}));
}

TEST_F(WindowFixture, SwitchAndDocumentTemplatesShowTheLoadedView) {
    makeTemplate({rect("A", 0, 0, 10, 10)});
    w->SwitchModl_Click();
    EXPECT_FALSE(m().Frame1->isHidden());
    EXPECT_TRUE(m().EasycopyFrame->isHidden());
    EXPECT_EQ(w->CurModlSNBox->text(), m().CurModlSN);
    EXPECT_EQ(w->CDRPathBox->text(), doc.FullFileName());
    m().SwitchToTemplate(1);
    EXPECT_TRUE(m().Frame1->isHidden());
}

class EasyCopyRegistry : public ProgramFolderFixture {};

TEST_F(EasyCopyRegistry, IconAndHotKeyOpenOneWindowByName) {
    ClearFormRegistry();
    RegisterVardataTools();
    ASSERT_TRUE(HasFormFactory("EasyCopy"));
    QWidget* first = OpenForm("EasyCopy");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(qobject_cast<EasyCopy*>(first), nullptr);
    EXPECT_EQ(OpenForm("EasyCopy"), first);
    UnloadForm("EasyCopy");
    ClearFormRegistry();
}
