// The tree model: one scripted sequence of edits, each step checked against the tree
// recounted from scratch (descendants, shown rows, visibility, levels, and FindNode of
// every pre-order index).
#include "support/QtPrinters.h"
#include "text/clsTreeNode.h"

#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::StringLiterals;

namespace {

// Pre-order list of the subtree of `node`, by the sibling chains.
void preOrder(clsTreeNode* node, std::vector<clsTreeNode*>& out) {
    out.push_back(node);
    if (clsTreeNodes* c = node->ExistingNodes())
        for (clsTreeNode* child = c->FirstNode(); child; child = child->NextNode())
            preOrder(child, out);
}

struct Recount {
    int descendants = 0;
    int visibleRows = 1;
};

Recount recount(clsTreeNode* node, bool allAncestorsExpanded, bool isRoot) {
    Recount r;
    int shownBelow = 0;
    int childCount = 0;
    clsTreeNode* previous = nullptr;
    if (clsTreeNodes* c = node->ExistingNodes()) {
        for (clsTreeNode* child = c->FirstNode(); child; child = child->NextNode()) {
            ++childCount;
            EXPECT_EQ(child->ParentNode(), node);
            EXPECT_EQ(child->PrevNode(), previous);
            EXPECT_EQ(child->Level(), node->Level() + 1);
            const Recount cr = recount(child, allAncestorsExpanded && node->Expanded(), false);
            r.descendants += cr.descendants + 1;
            shownBelow += cr.visibleRows;
            previous = child;
        }
        EXPECT_EQ(c->LastNode(), previous);
        EXPECT_EQ(c->Count(), childCount);
    }
    r.visibleRows = 1 + (node->Expanded() ? shownBelow : 0);
    EXPECT_EQ(node->ChildrenCount(), r.descendants);
    EXPECT_EQ(node->VisibleRows(), r.visibleRows);
    EXPECT_EQ(node->Visible(), !isRoot && allAncestorsExpanded);
    return r;
}

// Checks the whole tree and answers its rows' texts in pre-order (the root left out).
QStringList check(clsTreeNode* root) {
    recount(root, true, true);
    std::vector<clsTreeNode*> order;
    preOrder(root, order);
    QStringList texts;
    for (size_t k = 0; k < order.size(); ++k) {
        EXPECT_EQ(root->FindNode(qint32(k + 1)), order[k]) << "index " << k + 1;
        EXPECT_EQ(order[k]->RowIndex(), qint32(k + 1));
        if (k > 0)
            texts << order[k]->Text() + (order[k]->Expanded() ? QString() : u"-"_s);
    }
    EXPECT_EQ(root->FindNode(qint32(order.size() + 1)), nullptr);
    EXPECT_EQ(root->FindNode(0), nullptr);
    return texts;
}

TEST(clsTreeNode, NewNode) {
    clsTreeNode node;
    EXPECT_EQ(node.Level(), 0);
    EXPECT_TRUE(node.Expanded());
    EXPECT_EQ(node.ChildrenCount(), 0);
    EXPECT_EQ(node.VisibleRows(), 1);
    EXPECT_EQ(node.key(), QString());
    EXPECT_FALSE(node.HasChildren());
    EXPECT_FALSE(node.Visible());
    node.Nodes();
    EXPECT_TRUE(node.HasChildren()); // an empty collection counts
    EXPECT_EQ(node.FindNode(1), &node);
    EXPECT_EQ(node.FindNode(2), nullptr);
}

TEST(clsTreeNode, ScriptedEdits) {
    clsTreeNode root;
    // Two header rows, as the builder makes them: H1 (a, b (b1, b2, b3), c), H2 (d).
    clsTreeNode* h1 = root.Nodes()->Add(u"H1"_s);
    clsTreeNode* h2 = root.Nodes()->Add(u"H2"_s);
    h1->Nodes()->Add(u"a"_s);
    clsTreeNode* b = h1->Nodes()->Add(u"b"_s);
    for (const QString& t : {u"b1"_s, u"b2"_s, u"b3"_s})
        b->Nodes()->Add(t);
    h1->Nodes()->Add(u"c"_s);
    h2->Nodes()->Add(u"d"_s);
    EXPECT_EQ(check(&root), (QStringList{u"H1"_s, u"a"_s, u"b"_s, u"b1"_s, u"b2"_s, u"b3"_s, u"c"_s, u"H2"_s, u"d"_s}));
    EXPECT_EQ(b->Nodes()->Item(2)->key(), u"N2"_s);
    EXPECT_EQ(b->Nodes()->Item(u"N3"_s)->Text(), u"b3"_s);

    // Collapsing b hides its three rows: b's shown rows become 1, H1's and the root's
    // go down by 3.
    b->Collapse();
    EXPECT_EQ(b->VisibleRows(), 1);
    EXPECT_EQ(h1->VisibleRows(), 4);
    EXPECT_EQ(root.VisibleRows(), 7);
    check(&root);
    // A child added to a collapsed node counts as a descendant but not as a shown row.
    b->Nodes()->Add(u"b4"_s);
    EXPECT_EQ(b->ChildrenCount(), 4);
    EXPECT_EQ(b->VisibleRows(), 1);
    EXPECT_FALSE(b->Nodes()->LastNode()->Visible());
    check(&root);
    b->Expand();
    EXPECT_EQ(b->VisibleRows(), 5);
    check(&root);
    b->Collapse();

    // A root is never collapsed.
    root.Collapse();
    EXPECT_TRUE(root.Expanded());

    // Keys are never reused after a removal.
    b->Nodes()->Remove(u"N2"_s);
    EXPECT_EQ(b->Nodes()->Add(u"b5"_s)->key(), u"N5"_s);
    EXPECT_EQ(check(&root), (QStringList{u"H1"_s, u"a"_s, u"b-"_s, u"b1"_s, u"b3"_s, u"b4"_s, u"b5"_s, u"c"_s,
                                         u"H2"_s, u"d"_s}));

    // Moves keep subtrees and collapsed states, under new keys. b is at index 4.
    h1->FindNode(3)->MoveUp(); // b above a
    EXPECT_EQ(check(&root), (QStringList{u"H1"_s, u"b-"_s, u"b1"_s, u"b3"_s, u"b4"_s, u"b5"_s, u"a"_s, u"c"_s,
                                         u"H2"_s, u"d"_s}));
    EXPECT_EQ(h1->Nodes()->FirstNode()->key(), u"N4"_s);
    // Inserted before, but added at the end of the order of addition.
    EXPECT_EQ(h1->Nodes()->Item(3)->Text(), u"b"_s);
    clsTreeNode* movedB = h1->Nodes()->FirstNode();
    movedB->Nodes()->FirstNode()->MoveDown(); // b1 below b3, inside the collapsed b
    movedB->Expand();
    EXPECT_EQ(check(&root), (QStringList{u"H1"_s, u"b"_s, u"b3"_s, u"b1"_s, u"b4"_s, u"b5"_s, u"a"_s, u"c"_s,
                                         u"H2"_s, u"d"_s}));
    // A subtree copied later keeps that order.
    movedB->MoveDown();
    EXPECT_EQ(check(&root), (QStringList{u"H1"_s, u"a"_s, u"b"_s, u"b3"_s, u"b1"_s, u"b4"_s, u"b5"_s, u"c"_s,
                                         u"H2"_s, u"d"_s}));

    // Level changes: c goes under b (the same index), then b1 comes up beside b.
    clsTreeNode* c = root.FindNode(9);
    ASSERT_EQ(c->Text(), u"c"_s);
    c->LevelDown();
    EXPECT_EQ(root.FindNode(9)->Text(), u"c"_s);
    EXPECT_EQ(root.FindNode(9)->Level(), 3);
    EXPECT_EQ(check(&root), (QStringList{u"H1"_s, u"a"_s, u"b"_s, u"b3"_s, u"b1"_s, u"b4"_s, u"b5"_s, u"c"_s,
                                         u"H2"_s, u"d"_s}));
    root.FindNode(6)->LevelUp(); // b1 after b, with the rows of b's later children before it
    EXPECT_EQ(check(&root), (QStringList{u"H1"_s, u"a"_s, u"b"_s, u"b3"_s, u"b4"_s, u"b5"_s, u"c"_s, u"b1"_s,
                                         u"H2"_s, u"d"_s}));
    // Under a header row (level 1) nothing comes up, and nothing without a previous sibling
    // goes down or up.
    root.FindNode(3)->LevelUp();
    h2->Nodes()->FirstNode()->LevelDown();
    h2->Nodes()->FirstNode()->MoveUp();
    h2->Nodes()->FirstNode()->MoveDown();
    EXPECT_EQ(root.FindNode(11)->Text(), u"d"_s);
    EXPECT_EQ(root.FindNode(11)->Level(), 2);

    // Collapse b with a collapsed child under H1, then collapse H1 too.
    clsTreeNode* newB = root.FindNode(4);
    newB->Nodes()->FirstNode()->Nodes()->Add(u"b3x"_s);
    newB->Nodes()->FirstNode()->Collapse();
    newB->Collapse();
    h1->Collapse();
    check(&root);
    EXPECT_EQ(root.VisibleRows(), 4);
    h1->Expand();
    newB->Expand();
    EXPECT_EQ(check(&root), (QStringList{u"H1"_s, u"a"_s, u"b"_s, u"b3-"_s, u"b3x"_s, u"b4"_s, u"b5"_s, u"c"_s,
                                         u"b1"_s, u"H2"_s, u"d"_s}));

    // The unused walkers agree with the shown rows.
    clsTreeNode* b3 = root.FindNode(5);
    clsTreeNode* b3x = root.FindNode(6);
    EXPECT_EQ(b3->NextVisibleNode(), root.FindNode(7));  // b4: b3's child is hidden
    EXPECT_EQ(b3x->NextVisibleNode(), root.FindNode(7)); // a hidden node steps from b3
    EXPECT_EQ(root.FindNode(7)->PrevVisibleNode(), b3);
    EXPECT_EQ(root.FindNode(11)->NextVisibleNode(), root.FindNode(12));
    EXPECT_EQ(root.FindNode(12)->NextVisibleNode(), nullptr);
    EXPECT_EQ(root.FindNode(2)->PrevVisibleNode(), nullptr);
    EXPECT_EQ(newB->LastVisibleNode()->Text(), u"c"_s);
    EXPECT_EQ(b3x->RootNode(), &root);

    // Removing b takes its subtree's rows away from every ancestor; Clear empties H1.
    h1->Nodes()->Remove(newB->key());
    EXPECT_EQ(check(&root), (QStringList{u"H1"_s, u"a"_s, u"b1"_s, u"H2"_s, u"d"_s}));
    h1->Nodes()->Clear();
    EXPECT_EQ(check(&root), (QStringList{u"H1"_s, u"H2"_s, u"d"_s}));
    EXPECT_EQ(h1->Nodes()->Add(u"e"_s)->key(), u"N7"_s);
    h1->Nodes()->AddChildNodes(2);
    EXPECT_EQ(check(&root), (QStringList{u"H1"_s, u"e"_s, QString(), QString(), u"H2"_s, u"d"_s}));
    root.ExpandAll();
    check(&root);
}

TEST(clsTreeNode, RandomEditsKeepTheCounts) {
    // Every operation at random places, the whole tree recounted after each.
    QRandomGenerator rng(34);
    clsTreeNode root;
    int made = 0;
    for (int h = 0; h < 3; ++h)
        root.Nodes()->Add(QString::number(++made));
    for (int step = 0; step < 1500; ++step) {
        std::vector<clsTreeNode*> order;
        preOrder(&root, order);
        clsTreeNode* n = order[size_t(1 + rng.bounded(int(order.size()) - 1))];
        switch (rng.bounded(10)) {
        case 0:
        case 1:
            n->Nodes()->Add(QString::number(++made));
            break;
        case 2:
            if (n->ParentNode())
                n->ParentNode()->Nodes()->InsertBefore(n->key(), QString::number(++made));
            break;
        case 3:
            if (n->ParentNode())
                n->ParentNode()->Nodes()->InsertAfter(n->key(), QString::number(++made));
            break;
        case 4:
            if (n->Level() > 1 && order.size() > 20)
                n->ParentNode()->Nodes()->Remove(n->key());
            break;
        case 5:
            n->Expanded() ? n->Collapse() : n->Expand();
            break;
        case 6:
            n->MoveUp();
            break;
        case 7:
            n->MoveDown();
            break;
        case 8:
            n->LevelDown();
            break;
        default:
            n->LevelUp();
        }
        check(&root);
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "after step " << step;
            return;
        }
    }
}

TEST(clsTreeNode, MissingKeysDoNothing) {
    clsTreeNode root;
    clsTreeNode* a = root.Nodes()->Add(u"a"_s);
    EXPECT_EQ(root.Nodes()->InsertBefore(u"N9"_s, u"x"_s), nullptr);
    EXPECT_EQ(root.Nodes()->InsertAfter(u"N9"_s, u"x"_s), nullptr);
    root.Nodes()->Remove(u"N9"_s);
    EXPECT_EQ(root.Nodes()->Count(), 1);
    EXPECT_EQ(root.Nodes()->Add(u"b"_s)->key(), u"N2"_s); // nothing raised the counter
    EXPECT_EQ(root.Nodes()->Item(0), nullptr);
    EXPECT_EQ(root.Nodes()->Item(3), nullptr);
    EXPECT_EQ(a->RowIndex(), 2);
    check(&root);
}

TEST(clsTreeNode, ThousandsOfSiblingsAndDeepNesting) {
    clsTreeNode root;
    clsTreeNode* header = root.Nodes()->Add(QString());
    for (int k = 0; k < 20000; ++k)
        header->Nodes()->Add(QString());
    EXPECT_EQ(root.FindNode(20002)->key(), u"N20000"_s);
    clsTreeNode* deep = header;
    for (int k = 0; k < 3000; ++k)
        deep = deep->Nodes()->Add(QString());
    EXPECT_EQ(root.FindNode(20002 + 3000), deep);
    EXPECT_EQ(root.ChildrenCount(), 23001);
}

} // namespace
