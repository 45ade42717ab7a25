// The builder's tree grid: the drawn tree column, the box that collapses and expands a
// node, the right-button menu and its commands. Grid row r (from 1) shows the node at
// pre-order index r + 1 of the tree's root; rows of hidden nodes have height 0.
#include "common/FlexGrid.h"
#include "text/RegExpDialog.h"
#include "text/clsTreeNode.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <cmath>

namespace qv {

namespace {

// Draws the data rows of the tree column through the window; the grid's own drawing of
// those cells gives only their background.
class TreeColumnDelegate : public QStyledItemDelegate {
public:
    // The dialog is the delegate's Qt parent and owns it.
    explicit TreeColumnDelegate(RegExpDialog* dialog) : QStyledItemDelegate(dialog), m_dialog(dialog) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The header row keeps the default drawing.
        if (index.row() < 1) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The style draws the cell's background and selection with the text removed. PaintTreeCell
        // then draws lines, box, icon and text, clipped to the cell, and the painter state is
        // restored afterwards.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, view);
        painter->save();
        painter->setClipRect(option.rect);
        m_dialog->PaintTreeCell(painter, option.rect, index.row());
        painter->restore();
    }

private:
    RegExpDialog* m_dialog;
};

// The node's subtree below it, in pre-order with grid rows (the node's own row is Row).
template <class Visit>
void forEachDescendantRow(clsTreeNode* node, int Row, Visit&& visit) {
    // An explicit stack: children are pushed last to first, so they pop first to last, giving
    // pre-order with rows counting up from Row + 1. Nodes under collapsed children are visited
    // too, since each still has a grid row. For example, a node at row 4 with children A (child
    // A1) and B visits A at 5, A1 at 6 and B at 7.
    std::vector<clsTreeNode*> pending;
    auto pushChildren = [&pending](clsTreeNode* n) {
        if (clsTreeNodes* c = n->ExistingNodes())
            for (clsTreeNode* child = c->LastNode(); child; child = child->PrevNode())
                pending.push_back(child);
    };
    pushChildren(node);
    int row = Row;
    while (!pending.empty()) {
        clsTreeNode* n = pending.back();
        pending.pop_back();
        visit(++row, n);
        pushChildren(n);
    }
}

} // namespace

void RegExpDialog::InstallTreeDelegate() {
    // The window draws only the tree column's data cells.
    Grid1->setItemDelegateForColumn(ColTree, new TreeColumnDelegate(this));
}

// Icons widen each level's indent from 10 to 20 pixels and move the vertical lines from 6 to 26
// pixels into it.
int RegExpDialog::TreeIndent() const { return Check1->isChecked() ? 20 : 10; }
int RegExpDialog::TreeLineOffset() const { return Check1->isChecked() ? 26 : 6; }

QRect RegExpDialog::TreeBox(const QRect& Cell, int Level) const {
    // A 9-by-9 box at the start of the node's level, centred vertically with rounding: a cell with
    // top 100 and height 20 puts it at y 106, since 5.5 rounds to 6.
    return {Cell.left() + TreeIndent() * (Level - 1) + 2, Cell.top() + int(std::lround((Cell.height() - 9) / 2.0)), 9,
            9};
}

int RegExpDialog::DefaultRowHeight() const { return Grid1->verticalHeader()->defaultSectionSize(); }

// Hidden rows keep their data at height 0. Shown rows return to the grid's default height,
// whatever height they had before.
void RegExpDialog::ShowRow(int Row, bool Shown) { Grid1->SetRowHeight(Row, Shown ? DefaultRowHeight() : 0); }

void RegExpDialog::PaintTreeCell(QPainter* Painter, const QRect& Cell, int Row) const {
    // Nothing is drawn after close or for a row without a node.
    if (m_busy)
        return;
    const clsTreeNode* node = RowNode(Row);
    if (!node)
        return;
    const int level = node->Level();
    const int g = TreeIndent();
    const int m = TreeLineOffset();
    const bool icons = Check1->isChecked();
    const int x0 = Cell.left() + g * (level - 1);
    const int top = Cell.top();
    const int bottom = Cell.bottom() + 1; // one pixel below the cell
    const int mid = Cell.top() + Cell.height() / 2;

    Painter->setPen(QPen(QColor(128, 128, 128), 1, Qt::SolidLine));
    // One pass per indent column i. Left of the parent's column, a full-height rail is drawn when
    // the ancestor at level i + 2 has a later sibling. In the parent's column, the elbow runs to
    // the bottom if the node has a later sibling and stops at the middle otherwise. In the node's
    // own column, a line goes down from the middle when VisibleRows() exceeds 1.
    for (int i = 0; i < level; ++i) {
        const int x = Cell.left() + g * i + m;
        if (i < level - 2) {
            const clsTreeNode* ancestor = node;
            while (ancestor && ancestor->Level() > i + 2)
                ancestor = ancestor->ParentNode();
            if (ancestor && ancestor->NextNode())
                Painter->drawLine(x, top - 1, x, bottom);
        } else if (i == level - 2) {
            Painter->drawLine(x, top - 1, x, node->NextNode() ? bottom : mid);
        } else if (node->VisibleRows() > 1) {
            Painter->drawLine(x, mid, x, bottom);
        }
    }
    // Example, level 3 with icons: possible rails at left+26 and left+46, a stub from left+46 to
    // left+56, the box at left+42 centred on left+46, the icon at left+58 and the text from
    // left+77.
    if (level >= 2) {
        const int x = Cell.left() + g * (level - 2) + m;
        Painter->drawLine(x, mid, x + 10, mid);
    }

    if (node->ChildrenCount() > 0) {
        const QRect box = TreeBox(Cell, level);
        Painter->setPen(QPen(Qt::black, 1));
        Painter->setBrush(Qt::white);
        Painter->drawRect(box.left(), box.top(), 8, 8);
        Painter->drawLine(box.left() + 2, box.top() + 4, box.left() + 6, box.top() + 4);
        // A minus sign when expanded; the vertical stroke turns it into a plus when collapsed.
        if (!node->Expanded())
            Painter->drawLine(box.left() + 4, box.top() + 2, box.left() + 4, box.top() + 6);
    }

    if (icons) {
        // The row's kind cell picks the icon; a kind outside 0 to 9 draws none.
        const int kind = Grid1->CellText(Row, ColKind).toInt();
        if (kind >= 0 && kind < int(ImgIcon.size()))
            Painter->drawPixmap(x0 + 18, top + int(std::lround((Cell.height() - 16) / 2.0)), 16, 16,
                                ImgIcon[size_t(kind)]);
    }

    const QRect textRect(QPoint(x0 + (icons ? 37 : 14), Cell.top()), QPoint(Cell.right(), Cell.bottom()));
    Painter->setPen(Grid1->palette().color(QPalette::Text));
    Painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      Grid1->CellText(Row, ColTree));
}

void RegExpDialog::Grid1_Click(const QPoint& ViewportPos) {
    // Ignored while a text editor holds focus. Only a press inside the box of a node with children
    // acts.
    if (m_busy || IsTextBoxFocused())
        return;
    const FlexGrid::Hit hit = Grid1->HitTest(ViewportPos);
    if (hit.col != ColTree || hit.row < 1)
        return;
    clsTreeNode* node = RowNode(hit.row);
    if (!node || node->ChildrenCount() == 0)
        return;
    // The cell as the delegate is given it (without the grid line).
    const QRect cell = Grid1->visualRect(Grid1->model()->index(hit.row, ColTree));
    const QRect box = TreeBox(cell, node->Level());
    // Both edges of the box count.
    if (ViewportPos.x() < box.left() || ViewportPos.x() > box.left() + 9 || ViewportPos.y() < box.top() ||
        ViewportPos.y() > box.top() + 9)
        return;
    Grid1->SetAutoRedraw(false);
    // Collapsing hides the rows below the node, taking ChildrenCount() as the rows its subtree
    // spans. Expanding restores each descendant by its own Visible(), so the children of collapsed
    // children stay hidden.
    if (node->Expanded()) {
        node->Collapse();
        for (int r = hit.row + 1; r <= hit.row + node->ChildrenCount(); ++r)
            ShowRow(r, false);
    } else {
        node->Expand();
        forEachDescendantRow(node, hit.row, [this](int r, clsTreeNode* n) { ShowRow(r, n->Visible()); });
    }
    Grid1->SetAutoRedraw(true);
    Grid1->Refresh();
}

void RegExpDialog::Grid1_MouseDown(Qt::MouseButton Button, const QPoint& ViewportPos) {
    // Cleared on every press, so only a right press on a tree cell lets the next release open the
    // menu.
    m_rightPressAccepted = false;
    if (m_busy || IsTextBoxFocused())
        return;
    if (Button == Qt::LeftButton) {
        Grid1_Click(ViewportPos);
    } else if (Button == Qt::RightButton) {
        const FlexGrid::Hit hit = Grid1->HitTest(ViewportPos);
        if (hit.col == ColTree && hit.row >= 1) {
            Grid1->SetActiveCell(hit.row, ColTree);
            m_rightPressAccepted = true;
        }
    }
}

void RegExpDialog::Grid1_MouseUp(Qt::MouseButton Button, const QPoint& ViewportPos) {
    // Selecting the cell on the press has given the pattern box the focus: the press
    // decided.
    const bool accepted = m_rightPressAccepted;
    m_rightPressAccepted = false;
    if (m_busy || Button != Qt::RightButton || !accepted)
        return;
    const int row = Grid1->ActiveRow();
    // The menu needs the active cell still in the tree column, on a row with a node, and it opens
    // at the release point.
    if (Grid1->ActiveCol() != ColTree || row < 1 || !RowNode(row))
        return;
    EnableTreeMenu(row);
    mnuTree->popup(Grid1->viewport()->mapToGlobal(ViewportPos));
}

void RegExpDialog::EnableTreeMenu(int Row) {
    const clsTreeNode* n = RowNode(Row);
    if (!n)
        return;
    // Add is always enabled. A level 1 node cannot be removed, moved or demoted. Promotion needs
    // level 3 or deeper, and demotion needs a previous sibling.
    const bool hasDescendants = n->ChildrenCount() > 0;
    mnuExpand->setEnabled(hasDescendants && !n->Expanded());
    mnuCollapse->setEnabled(hasDescendants && n->Expanded());
    mnuAdd->setEnabled(true);
    mnuRemove->setEnabled(n->Level() != 1);
    mnuLevelUp->setEnabled(n->Level() > 2);
    mnuLevelDown->setEnabled(n->Level() != 1 && n->PrevNode());
    mnuMoveUp->setEnabled(n->PrevNode() && n->Level() > 1);
    mnuMoveDown->setEnabled(n->NextNode() && n->Level() > 1);
}

// ---- Rows ----

void RegExpDialog::MoveGridRow(int From, int To) {
    // Header, out-of-range and same-row moves do nothing. The hidden state travels with the row:
    // its height is read before the move and reapplied at To.
    if (From == To || From < 1 || To < 1 || From >= Grid1->Rows() || To >= Grid1->Rows())
        return;
    Grid1->BeginLoad();
    const int height = Grid1->RowHeight(From);
    Grid1->MoveRow(From, To);
    ShowRow(To, height > 0);
    Grid1->EndLoad();
}

void RegExpDialog::InsertGridRow(int Row) {
    Grid1->BeginLoad();
    Grid1->insertRow(Row);
    // The new row's cells are emptied, so no column holds stale text.
    for (int c = 0; c < Grid1->Cols(); ++c)
        Grid1->SetCellText(Row, c, QString());
    Grid1->EndLoad();
}

// ---- Menu commands ----

namespace {
// Redrawing off while rows are hidden, shown, added or moved; one refresh after.
struct RedrawOff {
    // Scope guard: auto redraw is off for the command's row work and comes back on with one
    // refresh when the command returns.
    explicit RedrawOff(FlexGrid* grid) : grid(grid) { grid->SetAutoRedraw(false); }
    ~RedrawOff() {
        grid->SetAutoRedraw(true);
        grid->Refresh();
    }
    FlexGrid* grid;
};
} // namespace

void RegExpDialog::mnuExpand_Click() {
    const int r = Grid1->ActiveRow();
    clsTreeNode* n = RowNode(r);
    if (!n)
        return;
    RedrawOff off(Grid1);
    // Like the box click, but on the active row and without a hit test.
    n->Expand();
    forEachDescendantRow(n, r, [this](int row, clsTreeNode* d) { ShowRow(row, d->Visible()); });
}

void RegExpDialog::mnuCollapse_Click() {
    const int r = Grid1->ActiveRow();
    clsTreeNode* n = RowNode(r);
    if (!n)
        return;
    RedrawOff off(Grid1);
    n->Collapse();
    for (int row = r + 1; row <= r + n->ChildrenCount(); ++row)
        ShowRow(row, false);
}

void RegExpDialog::mnuAdd_Click() {
    const int r = Grid1->ActiveRow();
    clsTreeNode* n = RowNode(r);
    if (!n)
        return;
    RedrawOff off(Grid1);
    clsTreeNode* added = n->Nodes()->Add(QString());
    // The new node is the last child, so its row follows the whole subtree: a node at row 3 with 2
    // descendants gets row 6, since ChildrenCount is now 3. A row past the end grows the grid;
    // otherwise an empty row is inserted there.
    const int row = r + n->ChildrenCount();
    if (row > Grid1->Rows() - 1)
        Grid1->SetRows(row + 1);
    else
        InsertGridRow(row);
    // Shown exactly when the new node is: its parent expanded and itself shown.
    ShowRow(row, added->Visible());
}

void RegExpDialog::mnuRemove_Click() {
    const int r = Grid1->ActiveRow();
    clsTreeNode* n = RowNode(r);
    if (!n || n->Level() == 1 || !n->ParentNode())
        return;
    RedrawOff off(Grid1);
    // The subtree's last row is taken before the removal changes ChildrenCount. Rows are removed
    // bottom-up so that lower indices stay valid; for example, row 4 with 2 descendants removes
    // rows 6, 5 and 4.
    const int last = r + n->ChildrenCount();
    n->ParentNode()->Nodes()->Remove(n->key());
    for (int row = std::min(last, Grid1->Rows() - 1); row >= r; --row)
        Grid1->RemoveItem(row);
}

void RegExpDialog::mnuLevelUp_Click() {
    const int r = Grid1->ActiveRow();
    clsTreeNode* n = RowNode(r);
    if (!n || n->Level() <= 2)
        return;
    RedrawOff off(Grid1);
    // end is the last row of the node's subtree and of all its later siblings' subtrees. Moving
    // row r to end, once per row, carries the block past them in order. For example, a node at row
    // 5 with one child and a later leaf sibling gives end 7; two moves leave the sibling at 5, the
    // node at 6 and its child at 7.
    int end = r + n->ChildrenCount();
    for (const clsTreeNode* s = n->NextNode(); s; s = s->NextNode())
        end += s->ChildrenCount() + 1;
    const bool hadNext = n->NextNode() != nullptr;
    const int rows = n->ChildrenCount() + 1;
    n->LevelUp();
    if (hadNext)
        for (int k = 0; k < rows; ++k)
            MoveGridRow(r, end);
}

void RegExpDialog::mnuLevelDown_Click() {
    const int r = Grid1->ActiveRow();
    clsTreeNode* n = RowNode(r);
    if (!n || n->Level() == 1 || !n->PrevNode())
        return;
    RedrawOff off(Grid1);
    n->LevelDown();
    const clsTreeNode* moved = RowNode(r); // the copy, at the same row
    // Rows do not move. If the node is now hidden, its rows are hidden and the active cell steps
    // to the next row, when one exists.
    if (moved && !moved->Visible()) {
        const int last = r + moved->ChildrenCount();
        for (int row = r; row <= last; ++row)
            ShowRow(row, false);
        if (last + 1 < Grid1->Rows())
            Grid1->SetActiveCell(last + 1, ColTree);
    }
}

void RegExpDialog::mnuMoveUp_Click() {
    const int r = Grid1->ActiveRow();
    clsTreeNode* n = RowNode(r);
    if (!n || !n->PrevNode() || n->Level() <= 1)
        return;
    RedrawOff off(Grid1);
    // The previous sibling's block spans rows r - p - 1 to r - 1, and the node's rows are moved
    // above it in order. For example, a sibling at row 3 with a child and the node at row 5 with a
    // child: 5 goes to 3, then 6 goes to 4, so the old rows now read 5, 6, 3, 4.
    const int p = n->PrevNode()->ChildrenCount();
    const int c = n->ChildrenCount();
    n->MoveUp();
    for (int i = r; i <= r + c; ++i)
        MoveGridRow(i, i - p - 1);
}

void RegExpDialog::mnuMoveDown_Click() {
    const int r = Grid1->ActiveRow();
    clsTreeNode* n = RowNode(r);
    if (!n || !n->NextNode() || n->Level() <= 1)
        return;
    RedrawOff off(Grid1);
    const int c = n->ChildrenCount();
    const int x = n->NextNode()->ChildrenCount();
    n->MoveDown();
    // The next sibling's block, rows r + c + 1 to r + c + x + 1, moves above the node's rows. For
    // example, with the node at row 3 having one child and a leaf next sibling at row 5, row 5
    // moves to 3.
    for (int i = r + c + 1; i <= r + c + x + 1; ++i)
        MoveGridRow(i, i - c - 1);
}

} // namespace qv
