// The builder window, offscreen: its load, the tree grid filled from the analyser as the
// user types, the collapse box and the menu's row work (each row checked against the
// tree's pre-order), the pattern selections and edits, the pick lists, the favourites in
// the settings database, and the text window it serves.
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "support/ProgramFolderFixture.h"
#include "support/QtPrinters.h"
#include "text/B_RegExp.h"
#include "text/RegExpDialog.h"
#include "text/clsTreeNode.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::StringLiterals;

namespace {

const QChar kNul(u'\0');

// The text window's stand-in: records every pattern handed to it.
class TextWindowStandIn : public QWidget, public RegExpPatternTarget {
public:
    void SetRegExpPattern(const QString& Pattern) override { received << Pattern; }
    QStringList received;
};

class RegExpBuilder : public test::ProgramFolderFixture {
protected:
    void SetUp() override {
        ProgramFolderFixture::SetUp();
        OpenFormList.clear();
        dialog = new RegExpDialog;
        dialog->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        if (dialog)
            dialog->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OpenFormList.clear();
        ProgramFolderFixture::TearDown();
    }

    void type(const QString& pattern) {
        dialog->TextRegExp->setPlainText(pattern);
        QApplication::processEvents();
    }
    FlexGrid* grid() const { return dialog->Grid1; }

    // Row r's identity: its element, start and end. After a rebuild each node's text is
    // set to it, so that rows and nodes can be matched after they move.
    QString rowId(int r) const {
        return grid()->CellText(r, 1) + u'@' + grid()->CellText(r, 6) + u'-' + grid()->CellText(r, 7);
    }
    void nameNodes() {
        for (int r = 1; r < grid()->Rows(); ++r)
            dialog->RowNode(r)->SetText(rowId(r));
    }
    // Every data row shows the node of its pre-order index, and is hidden exactly when
    // that node is.
    void expectRowsFollowTree() {
        clsTreeNode* root = dialog->TreeRoot();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(grid()->Rows() - 1, root->ChildrenCount());
        for (int r = 1; r < grid()->Rows(); ++r) {
            clsTreeNode* n = dialog->RowNode(r);
            ASSERT_NE(n, nullptr) << "row " << r;
            EXPECT_EQ(n->Text(), rowId(r)) << "row " << r;
            EXPECT_EQ(grid()->RowHeight(r) > 0, n->Visible()) << "row " << r;
        }
    }
    // A point inside the collapse box of a data row.
    QPoint boxPoint(int row) const {
        const int level = dialog->RowNode(row)->Level();
        const int indent = dialog->Check1->isChecked() ? 20 : 10;
        const QRect cell = grid()->visualRect(grid()->model()->index(row, 1));
        return {cell.left() + indent * (level - 1) + 2 + 4, cell.top() + cell.height() / 2};
    }
    void click(int row) {
        grid()->setFocus(); // a press gives the grid the focus first
        dialog->Grid1_Click(boxPoint(row));
    }
    void runMenu(int row, void (RegExpDialog::*command)()) {
        grid()->SetActiveCell(row, 1);
        (dialog->*command)();
    }

    QPointer<RegExpDialog> dialog;
};

TEST_F(RegExpBuilder, Loads) {
    EXPECT_EQ(dialog->windowTitle(), u"正则构造与分析"_s);
    EXPECT_EQ(dialog->size(), QSize(334, 714));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::Tool)) << "not in the task bar";
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(OpenFormList, QStringList({u"RegExpDialog"_s, QString::number(FormHandle(dialog)), u"1"_s}).join(kNul));
    EXPECT_EQ(dialog->TextRegExp->geometry(), QRect(0, 352, 289, 49));
    EXPECT_EQ(dialog->Grid1->geometry(), QRect(0, 400, 329, 305));
    EXPECT_GE(dialog->Check1->x(), dialog->width()) << "outside the visible area";
    EXPECT_TRUE(dialog->Check1->isChecked());

    EXPECT_TRUE(dialog->OptionBasicRegExp->isChecked());
    ASSERT_EQ(dialog->List1->Rows(), 18);
    EXPECT_EQ(dialog->List1->CellText(1, 1), u"句首检测"_s);
    EXPECT_EQ(dialog->List1->CellText(17, 2), u"(?!)"_s);
    EXPECT_EQ(dialog->List1->RowHeight(0), 0) << "header row hidden";
    ASSERT_EQ(dialog->List2->Rows(), 9);
    EXPECT_EQ(dialog->List2->CellText(8, 1), u"尽肯能的少出现,但至少一次"_s);

    // Column widths: integer parts of the width less 20.
    const int w = 329 - 20;
    EXPECT_EQ(dialog->List1->ColWidth(1), w * 3 / 5);
    EXPECT_EQ(dialog->Grid1->ColWidth(0), 0);
    EXPECT_EQ(dialog->Grid1->ColWidth(1), int(w * 2.0 / 7));
    EXPECT_EQ(dialog->Grid1->ColWidth(2), int(w * 2.3 / 7));
    EXPECT_EQ(dialog->Grid1->ColWidth(3), int(w * 0.7 / 7));
    for (int c = 5; c <= 8; ++c)
        EXPECT_EQ(dialog->Grid1->ColWidth(c), 0);
    EXPECT_EQ(dialog->Grid1->CellText(0, 8), u"频"_s);
    EXPECT_EQ(dialog->GridRef->CellText(0, 3), u"取返回值"_s);
    EXPECT_EQ(dialog->GridRef->ColWidth(1), (145 - 20) * 2 / 4);

    // Ten icons of our own, one per kind.
    for (const QPixmap& icon : dialog->ImgIcon)
        EXPECT_EQ(icon.size(), QSize(16, 16));
    // The menu's eight items and three separators.
    EXPECT_EQ(dialog->mnuTree->actions().size(), 11);
    EXPECT_EQ(dialog->mnuMoveDown->text(), u"下移"_s);
}

TEST_F(RegExpBuilder, TypingFillsTheTreeAsTheTokensSay) {
    const QString pattern = u"(\\d+)-(?:[a-z]+|x)\\1|^ab*"_s;
    type(pattern);
    std::vector<B_RegExp::RegExpToken> tokens;
    B_RegExp::AnalyseRegExp(pattern, tokens);
    ASSERT_EQ(grid()->Rows() - 1, int(tokens.size()));
    for (int r = 1; r < grid()->Rows(); ++r) {
        const B_RegExp::RegExpToken& t = tokens[size_t(r - 1)];
        EXPECT_EQ(grid()->CellText(r, 1), t.Text);
        EXPECT_EQ(grid()->CellText(r, 2), t.Description);
        EXPECT_EQ(grid()->CellText(r, 3), t.Quantifier);
        EXPECT_EQ(grid()->CellText(r, 4), t.QuantifierDescription);
        EXPECT_EQ(grid()->CellText(r, 5), QString::number(t.Kind));
        EXPECT_EQ(grid()->CellText(r, 6), QString::number(t.StartPos));
        EXPECT_EQ(grid()->CellText(r, 8), QString::number(t.QuantifierEndPos));
        EXPECT_EQ(dialog->RowNode(r)->Level(), t.Level + 1) << "row " << r;
        EXPECT_TRUE(dialog->RowNode(r)->Text().isEmpty());
    }
    EXPECT_EQ(dialog->LabelInfo->text(), QString());
    ASSERT_EQ(dialog->GridRef->Rows(), 2);
    EXPECT_EQ(dialog->GridRef->CellText(1, 1), u"引用组1"_s);
    EXPECT_EQ(dialog->GridRef->CellText(1, 2), u"\\1"_s);

    // A verdict in red; the tree holds the tokens read before the fault.
    type(u"(a)(b"_s);
    EXPECT_EQ(dialog->LabelInfo->text(), u"未找到匹配的结束圆括号 ) "_s);
    EXPECT_EQ(dialog->LabelInfo->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(grid()->Rows(), 4); // header, (a), a
    // No group: GridRef keeps its header row only.
    type(u"abc"_s);
    EXPECT_EQ(dialog->GridRef->Rows(), 1);
    type(u"(x"_s);
    const QString verdict = dialog->LabelInfo->text();
    // An empty pattern leaves the verdict and the group list as they were.
    type(u"(a)"_s);
    type(QString());
    EXPECT_EQ(grid()->Rows(), 1);
    EXPECT_EQ(dialog->GridRef->Rows(), 2);
    EXPECT_EQ(dialog->LabelInfo->text(), QString());
    type(u"(x"_s);
    type(QString());
    EXPECT_EQ(dialog->LabelInfo->text(), verdict);
}

TEST_F(RegExpBuilder, CollapseBoxAndMenuKeepRowsInPreOrder) {
    // Header; a; (b(c)d) with b, (c) with c, d; e; header 2; f.
    type(u"a(b(c)d)e|f"_s);
    nameNodes();
    expectRowsFollowTree();
    ASSERT_EQ(grid()->CellText(3, 1), u"(b(c)d)"_s);

    // The box of row 3 collapses exactly its four rows, and opens them again.
    click(3);
    EXPECT_FALSE(dialog->RowNode(3)->Expanded());
    for (int r = 4; r <= 7; ++r)
        EXPECT_EQ(grid()->RowHeight(r), 0) << r;
    EXPECT_GT(grid()->RowHeight(8), 0);
    expectRowsFollowTree();
    // A click beside the box does nothing.
    grid()->setFocus();
    dialog->Grid1_Click(boxPoint(3) + QPoint(14, 0));
    EXPECT_FALSE(dialog->RowNode(3)->Expanded());
    // Inner (c) collapsed while its parent is collapsed stays hidden when the parent opens.
    dialog->RowNode(5)->Collapse();
    click(3);
    expectRowsFollowTree();
    EXPECT_EQ(grid()->RowHeight(6), 0);
    dialog->RowNode(5)->Expand();
    grid()->SetRowHeight(6, grid()->verticalHeader()->defaultSectionSize());

    // Menu enabling.
    struct Row {
        int row;
        bool expand, collapse, remove, levelUp, levelDown, moveUp, moveDown;
    };
    const Row enabling[] = {
        {1, false, true, false, false, false, false, false},  // header 1
        {2, false, false, true, false, false, false, true},   // a
        {3, false, true, true, false, true, true, true},      // (b(c)d)
        {5, false, true, true, true, true, true, true},       // (c), level 3
        {6, false, false, true, true, false, false, false},   // c, level 4
        {9, false, true, false, false, false, false, false},  // header 2
    };
    for (const Row& e : enabling) {
        dialog->EnableTreeMenu(e.row);
        EXPECT_EQ(dialog->mnuExpand->isEnabled(), e.expand) << e.row;
        EXPECT_EQ(dialog->mnuCollapse->isEnabled(), e.collapse) << e.row;
        EXPECT_TRUE(dialog->mnuAdd->isEnabled());
        EXPECT_EQ(dialog->mnuRemove->isEnabled(), e.remove) << e.row;
        EXPECT_EQ(dialog->mnuLevelUp->isEnabled(), e.levelUp) << e.row;
        EXPECT_EQ(dialog->mnuLevelDown->isEnabled(), e.levelDown) << e.row;
        EXPECT_EQ(dialog->mnuMoveUp->isEnabled(), e.moveUp) << e.row;
        EXPECT_EQ(dialog->mnuMoveDown->isEnabled(), e.moveDown) << e.row;
    }
    runMenu(3, &RegExpDialog::mnuCollapse_Click);
    dialog->EnableTreeMenu(3);
    EXPECT_TRUE(dialog->mnuExpand->isEnabled());
    EXPECT_FALSE(dialog->mnuCollapse->isEnabled());
    runMenu(3, &RegExpDialog::mnuExpand_Click);
    expectRowsFollowTree();

    // The right button selects the tree cell and pops the menu up.
    grid()->setFocus();
    dialog->Grid1_MouseDown(Qt::RightButton, boxPoint(2) + QPoint(30, 0));
    EXPECT_EQ(grid()->ActiveRow(), 2);
    dialog->Grid1_MouseUp(Qt::RightButton, boxPoint(2) + QPoint(30, 0));
    EXPECT_TRUE(dialog->mnuTree->isVisible());
    dialog->mnuTree->hide();

    // Moves, level changes and removal: rows stay in the tree's pre-order.
    runMenu(3, &RegExpDialog::mnuMoveUp_Click); // (b(c)d) above a
    expectRowsFollowTree();
    EXPECT_TRUE(dialog->RowNode(2)->Text().startsWith(u"(b(c)d)"_s));
    runMenu(2, &RegExpDialog::mnuMoveDown_Click); // and back below a
    expectRowsFollowTree();
    EXPECT_TRUE(dialog->RowNode(3)->Text().startsWith(u"(b(c)d)"_s));
    runMenu(5, &RegExpDialog::mnuLevelUp_Click); // (c) out of its group, after d
    expectRowsFollowTree();
    EXPECT_TRUE(dialog->RowNode(6)->Text().startsWith(u"(c)"_s));
    EXPECT_EQ(dialog->RowNode(6)->Level(), 2);
    runMenu(6, &RegExpDialog::mnuLevelUp_Click); // level 2: nothing
    expectRowsFollowTree();
    EXPECT_EQ(dialog->RowNode(6)->Level(), 2);
    runMenu(8, &RegExpDialog::mnuLevelDown_Click); // e under (c), after c
    expectRowsFollowTree();
    EXPECT_EQ(dialog->RowNode(8)->Level(), 3);

    // Under a collapsed node, level-down hides the moved rows and selects the next row.
    runMenu(6, &RegExpDialog::mnuCollapse_Click);
    expectRowsFollowTree();
    runMenu(3, &RegExpDialog::mnuLevelDown_Click); // (b…) under a: a is expanded
    expectRowsFollowTree();
    runMenu(2, &RegExpDialog::mnuCollapse_Click); // a collapsed
    expectRowsFollowTree();
    const int rowsBefore = grid()->Rows();
    runMenu(6, &RegExpDialog::mnuLevelDown_Click); // (c) goes under the collapsed a
    expectRowsFollowTree();
    EXPECT_EQ(grid()->Rows(), rowsBefore);
    EXPECT_EQ(grid()->ActiveRow(), 9);

    // "添加节点" under a collapsed node whose subtree ends the grid appends a hidden row.
    const int last = grid()->Rows() - 1;
    ASSERT_EQ(dialog->RowNode(last)->Text(), u"f@10-11"_s);
    runMenu(last, &RegExpDialog::mnuAdd_Click); // f gets a child: a new last row, shown
    dialog->RowNode(last + 1)->SetText(rowId(last + 1));
    expectRowsFollowTree();
    EXPECT_GT(grid()->RowHeight(last + 1), 0);
    runMenu(last, &RegExpDialog::mnuCollapse_Click);
    runMenu(last, &RegExpDialog::mnuAdd_Click);
    dialog->RowNode(last + 2)->SetText(rowId(last + 2));
    EXPECT_EQ(grid()->Rows(), last + 3);
    EXPECT_EQ(grid()->RowHeight(last + 2), 0);
    expectRowsFollowTree();
    runMenu(last, &RegExpDialog::mnuExpand_Click);
    EXPECT_GT(grid()->RowHeight(last + 2), 0);
    expectRowsFollowTree();
    // Added inside the grid: a row inserted.
    runMenu(1, &RegExpDialog::mnuAdd_Click);
    const int inserted = 1 + dialog->RowNode(1)->ChildrenCount();
    dialog->RowNode(inserted)->SetText(rowId(inserted));
    expectRowsFollowTree();

    // Removing a node takes its rows.
    runMenu(2, &RegExpDialog::mnuRemove_Click);
    expectRowsFollowTree();
    EXPECT_EQ(dialog->RowNode(2)->Level(), 2);
}

TEST_F(RegExpBuilder, RealClicksOnTheTreeGrid) {
    type(u"a(b(c)d)e|f"_s);
    QApplication::setActiveWindow(dialog);
    // A row selected first: the pattern box has the focus when the next press comes.
    grid()->SetActiveCell(2, 1);
    ASSERT_TRUE(dialog->IsTextBoxFocused());
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, boxPoint(3));
    EXPECT_FALSE(dialog->RowNode(3)->Expanded());
    EXPECT_EQ(grid()->RowHeight(4), 0);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, boxPoint(3));
    EXPECT_TRUE(dialog->RowNode(3)->Expanded());
    EXPECT_GT(grid()->RowHeight(4), 0);

    QTest::mouseClick(grid()->viewport(), Qt::RightButton, Qt::NoModifier, boxPoint(5) + QPoint(30, 0));
    EXPECT_EQ(grid()->ActiveRow(), 5);
    EXPECT_TRUE(dialog->mnuTree->isVisible());
    EXPECT_TRUE(dialog->mnuLevelUp->isEnabled());
    dialog->mnuTree->hide();
}

TEST_F(RegExpBuilder, RandomMenuCommandsKeepRowsInPreOrder) {
    type(u"a(b(c)(d|e)+[f-h]x)y|(?:z(w))v|q"_s);
    nameNodes();
    QRandomGenerator rng(34);
    using Command = void (RegExpDialog::*)();
    const std::pair<QAction* RegExpDialog::*, Command> commands[] = {
        {&RegExpDialog::mnuExpand, &RegExpDialog::mnuExpand_Click},
        {&RegExpDialog::mnuCollapse, &RegExpDialog::mnuCollapse_Click},
        {&RegExpDialog::mnuAdd, &RegExpDialog::mnuAdd_Click},
        {&RegExpDialog::mnuRemove, &RegExpDialog::mnuRemove_Click},
        {&RegExpDialog::mnuLevelUp, &RegExpDialog::mnuLevelUp_Click},
        {&RegExpDialog::mnuLevelDown, &RegExpDialog::mnuLevelDown_Click},
        {&RegExpDialog::mnuMoveUp, &RegExpDialog::mnuMoveUp_Click},
        {&RegExpDialog::mnuMoveDown, &RegExpDialog::mnuMoveDown_Click},
    };
    int ran = 0;
    for (int step = 0; step < 400; ++step) {
        std::vector<int> shown;
        for (int r = 1; r < grid()->Rows(); ++r)
            if (grid()->RowHeight(r) > 0)
                shown.push_back(r);
        const int row = shown[size_t(rng.bounded(int(shown.size())))];
        dialog->EnableTreeMenu(row);
        const auto& [action, command] = commands[rng.bounded(8)];
        if (!(dialog->*action)->isEnabled() || (command == &RegExpDialog::mnuRemove_Click && grid()->Rows() < 12))
            continue;
        runMenu(row, command);
        ++ran;
        if (command == &RegExpDialog::mnuAdd_Click) {
            const int added = row + dialog->RowNode(row)->ChildrenCount();
            dialog->RowNode(added)->SetText(rowId(added));
        }
        expectRowsFollowTree();
        if (HasFailure()) {
            ADD_FAILURE() << "after step " << step;
            return;
        }
    }
    EXPECT_GT(ran, 100);
}

TEST_F(RegExpBuilder, DrawsTheTreeColumn) {
    type(u"(ab)c"_s); // header, (ab), ab, c
    auto boxAt = [this](int row) {
        const int level = dialog->RowNode(row)->Level();
        const int indent = dialog->Check1->isChecked() ? 20 : 10;
        const QRect cell = grid()->visualRect(grid()->model()->index(row, 1));
        return QPoint(cell.left() + indent * (level - 1) + 2, cell.top() + int(std::lround((cell.height() - 9) / 2.0)));
    };
    auto pixel = [this](QPoint p) { return grid()->viewport()->grab().toImage().pixelColor(p); };
    for (const bool icons : {true, false}) {
        dialog->Check1->setChecked(icons);
        dialog->Check1_Click();
        const QPoint box = boxAt(2); // the group has a box; its element has none
        EXPECT_EQ(pixel(box), QColor(Qt::black)) << icons;
        EXPECT_EQ(pixel(box + QPoint(8, 8)), QColor(Qt::black));
        EXPECT_EQ(pixel(box + QPoint(1, 1)), QColor(Qt::white));
        EXPECT_EQ(pixel(box + QPoint(3, 4)), QColor(Qt::black)) << "minus";
        EXPECT_EQ(pixel(box + QPoint(4, 3)), QColor(Qt::white)) << "no plus while expanded";
        EXPECT_NE(pixel(boxAt(3)), QColor(Qt::black)) << "a leaf has no box";
        // A click counts inside the box, both edges included.
        grid()->setFocus();
        dialog->Grid1_Click(box + QPoint(10, 4));
        EXPECT_TRUE(dialog->RowNode(2)->Expanded());
        dialog->Grid1_Click(box + QPoint(9, 9));
        EXPECT_FALSE(dialog->RowNode(2)->Expanded());
        EXPECT_EQ(pixel(box + QPoint(4, 3)), QColor(Qt::black)) << "plus";
        dialog->Grid1_Click(box);
        EXPECT_TRUE(dialog->RowNode(2)->Expanded());
    }
}

TEST_F(RegExpBuilder, SelectionsAndEditsWorkOnThePattern) {
    type(u"ab(c)+d"_s);
    // Rows: header, ab, (c)+, c, d.
    auto selection = [this] {
        const QTextCursor c = dialog->TextRegExp->textCursor();
        return std::pair<int, int>(c.selectionStart(), c.selectionEnd());
    };
    grid()->SetActiveCell(3, 1);
    EXPECT_EQ(selection(), (std::pair<int, int>(2, 5)));
    grid()->SetActiveCell(3, 4);
    EXPECT_EQ(selection(), (std::pair<int, int>(5, 6)));
    // An element without a quantifier: nothing selected, at the element's end.
    grid()->SetActiveCell(5, 3);
    EXPECT_EQ(selection(), (std::pair<int, int>(7, 7)));

    // Editing the quantifier cell rewrites it in the pattern and rebuilds the tree.
    TextWindowStandIn textWindow;
    dialog->ParentForm = &textWindow;
    grid()->SetCellText(3, 3, u"{2}"_s);
    dialog->Grid1_CellEdit(3, 3);
    EXPECT_EQ(dialog->Pattern(), u"ab(c){2}d"_s);
    EXPECT_EQ(grid()->CellText(3, 4), u"严格出现2次"_s);
    EXPECT_EQ(textWindow.received.last(), u"ab(c){2}d"_s);
    grid()->SetCellText(2, 1, u"xy"_s);
    dialog->Grid1_CellEdit(2, 1);
    EXPECT_EQ(dialog->Pattern(), u"xy(c){2}d"_s);
    dialog->ParentForm = nullptr;

    // A double-click on a pick list puts its pattern over the selection.
    SCOPED_TRACE("pick lists");
    dialog->OptionSpecialRegExp->click();
    EXPECT_EQ(dialog->List1->Rows(), 22);
    dialog->List1->SetActiveCell(6, 1); // "英左括号(" "\("
    QTextCursor c = dialog->TextRegExp->textCursor();
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    dialog->TextRegExp->setTextCursor(c);
    dialog->List1_DblClick();
    EXPECT_EQ(dialog->Pattern(), u"\\((c){2}d"_s);
    dialog->List2->SetActiveCell(2, 1); // "+"
    c.setPosition(dialog->Pattern().size());
    dialog->TextRegExp->setTextCursor(c);
    dialog->List2_DblClick();
    EXPECT_EQ(dialog->Pattern(), u"\\((c){2}d+"_s);
    dialog->GridRef->SetActiveCell(1, 1);
    dialog->GridRef_DblClick();
    EXPECT_EQ(dialog->Pattern(), u"\\((c){2}d+\\1"_s);

    // Ticking a back-reference colours its group's tree cell.
    type(u"(a)(b)"_s);
    dialog->GridRef->SetCellChecked(2, 3, true);
    dialog->GridRef_Click(2, 3);
    EXPECT_EQ(grid()->CellBackColor(4, 1), QColor(128, 255, 128)); // header, (a), a, (b)
    dialog->GridRef->SetCellChecked(2, 3, false);
    dialog->GridRef_Click(2, 3);
    EXPECT_EQ(grid()->CellBackColor(4, 1), QColor(255, 255, 255));
}

TEST_F(RegExpBuilder, FavouritesAreStoredOnceAndListed) {
    const QString pattern = u"name='(\\w+)'"_s;
    type(pattern);
    ui->answer(u"引号中的名字"_s);
    dialog->CommandSave_Click();
    dialog->CommandSave_Click(); // already there: nothing asked, nothing stored
    ui->expectDrained();
    EXPECT_EQ(queryValue(u"select count(*) from RegExp"_s).toInt(), 1);
    EXPECT_EQ(queryValue(u"select Description from RegExp where RegExp = ?"_s, {pattern}).toString(),
              u"引号中的名字"_s);
    EXPECT_TRUE(ui->messages().isEmpty());

    // A cancelled description is stored empty.
    type(u"x+"_s);
    ui->answer(QVariant());
    dialog->CommandSave_Click();
    EXPECT_EQ(queryValue(u"select count(*) from RegExp"_s).toInt(), 2);

    dialog->OptionCustomRegExp->click();
    ASSERT_EQ(dialog->List1->Rows(), 1 + 16 + 2);
    EXPECT_EQ(dialog->List1->CellText(17, 1), u"引号中的名字"_s);
    EXPECT_EQ(dialog->List1->CellText(17, 2), pattern);

    // Without the database: the list stays quiet, saving says so.
    removeDatabase();
    dialog->OptionCustomRegExp->click();
    EXPECT_EQ(dialog->List1->Rows(), 17);
    dialog->CommandSave_Click();
    EXPECT_EQ(ui->messages().size(), 1);
}

TEST_F(RegExpBuilder, ServesTheTextWindowWhileItLives) {
    auto* textWindow = new TextWindowStandIn;
    QPointer<RegExpDialog> builder = OpenRegExpBuilder(textWindow, u"\\d+"_s);
    QPointer<RegExpDialog> second = OpenRegExpBuilder(textWindow, u"x"_s);
    EXPECT_NE(builder, second) << "a new builder per press";
    EXPECT_TRUE(builder->isVisible());
    EXPECT_EQ(builder->Pattern(), u"\\d+"_s);
    EXPECT_EQ(builder->Grid1->Rows(), 3);
    EXPECT_TRUE(textWindow->received.isEmpty()) << "the pattern came from the text window";
    EXPECT_EQ(OpenFormList.split(kNul).count(u"RegExpDialog"_s), 3); // with the fixture's own

    builder->TextRegExp->setPlainText(u"\\d+a"_s);
    builder->TextRegExp->moveCursor(QTextCursor::End);
    builder->TextRegExp->insertPlainText(u"b"_s);
    EXPECT_EQ(textWindow->received, (QStringList{u"\\d+a"_s, u"\\d+ab"_s}));

    // A closed text window receives nothing.
    delete textWindow;
    builder->TextRegExp->setPlainText(u"after"_s);
    EXPECT_EQ(builder->Grid1->Rows(), 3);

    // Unload: ParentForm cleared, the entry gone.
    auto* another = new TextWindowStandIn;
    second->ParentForm = another;
    second->CommandOk_Click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(another->received.isEmpty());
    EXPECT_EQ(OpenFormList.split(kNul).count(u"RegExpDialog"_s), 2);
    builder->close();
    delete another;
}

} // namespace
