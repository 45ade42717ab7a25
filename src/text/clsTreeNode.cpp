/*
 * Keeps the node counts of the tree consistent as nodes are added, removed, moved, expanded and
 * collapsed. clsTreeNodes links each new child into its sibling chain, then its counted step
 * raises the owner's descendant count on every ancestor and, when the owner is expanded, the shown
 * rows up the expanded chain; Take and Clear undo the same amounts. The node-side moves never
 * relink a node: they insert a fresh copy through the collection, copy the subtree into it and
 * then Take the original, so `this` is gone when they return. FindNode and RowIndex use only the
 * descendant counts, so their row numbers cover collapsed parts too.
 */
#include "text/clsTreeNode.h"

namespace qv {

clsTreeNode::clsTreeNode() = default;
clsTreeNode::~clsTreeNode() = default;

clsTreeNodes* clsTreeNode::Nodes() {
    // Made with this node as owner, so the children get this level plus one and their count
    // updates reach this node.
    if (!m_Nodes)
        m_Nodes = std::make_unique<clsTreeNodes>(this);
    return m_Nodes.get();
}

bool clsTreeNode::Visible() const {
    if (!m_ParentNode)
        return false;
    for (const clsTreeNode* a = m_ParentNode; a; a = a->m_ParentNode) {
        if (!a->m_Expanded)
            return false;
    }
    return true;
}

void clsTreeNode::AddDescendantCount(qint32 N) {
    for (clsTreeNode* node = this; node; node = node->m_ParentNode)
        node->m_ChildrenCount += N;
}

void clsTreeNode::AddVisibleRows(qint32 N) {
    clsTreeNode* node = this;
    node->m_VisibleRows += N;
    // Climbing stops below the first collapsed ancestor, which shows one row whatever its subtree
    // holds; that ancestor and those above it are not changed.
    while (node->m_ParentNode && node->m_ParentNode->m_Expanded) {
        node = node->m_ParentNode;
        node->m_VisibleRows += N;
    }
}

void clsTreeNode::Expand() {
    if (m_Expanded)
        return;
    m_Expanded = true;
    // A node without a collection only flips the flag: its VisibleRows stays 1.
    if (!m_Nodes)
        return;
    // Each child adds the rows it already shows; e.g. children showing 1 and 3 rows raise this
    // node from 1 to 5 and each ancestor reached while expanded by 4.
    for (clsTreeNode* c = m_Nodes->FirstNode(); c; c = c->m_NextNode)
        AddVisibleRows(c->m_VisibleRows);
}

void clsTreeNode::Collapse() {
    // A root stays expanded.
    if (!m_Expanded || m_Level == 0)
        return;
    m_Expanded = false;
    // Drops back to one row: e.g. VisibleRows 5 adds -4 here and on the expanded ancestors above.
    // The children keep their own counts for a later Expand.
    AddVisibleRows(1 - m_VisibleRows);
}

void clsTreeNode::ExpandAll() {
    // Iterative: a long pattern makes deep trees.
    std::vector<clsTreeNode*> pending{this};
    while (!pending.empty()) {
        clsTreeNode* node = pending.back();
        pending.pop_back();
        // Each node is expanded before its children are pushed, so a child's later growth climbs
        // through a parent that is already expanded.
        node->Expand();
        if (node->m_Nodes) {
            for (clsTreeNode* c = node->m_Nodes->FirstNode(); c; c = c->m_NextNode)
                pending.push_back(c);
        }
    }
}

clsTreeNode* clsTreeNode::FindNode(qint32 Index) {
    if (Index < 1)
        return nullptr;
    // The recursion of the definition, walked: into the first child or on to the next
    // sibling.
    clsTreeNode* node = this;
    while (node) {
        if (Index == 1)
            return node;
        // The target lies in this subtree when Index - 1 is at most the descendant count. E.g. a
        // node with leaf children B and C (count 2) and next sibling D: FindNode(3) steps to B
        // with 2, skips B's one row to C with 1; FindNode(4) skips 3 rows straight to D.
        if (Index - 1 <= node->m_ChildrenCount) {
            --Index;
            node = node->m_Nodes ? node->m_Nodes->FirstNode() : nullptr;
        } else {
            Index -= node->m_ChildrenCount + 1;
            node = node->m_NextNode;
        }
    }
    return nullptr;
}

void clsTreeNode::CopySubTree(clsTreeNode* Source, clsTreeNode* Target) {
    // Collapsing the target before its children are copied in means counted adds no shown rows to
    // it; a level-0 target stays expanded because Collapse ignores it.
    if (!Source->m_Expanded)
        Target->Collapse();
    if (!Source->m_Nodes)
        return;
    for (clsTreeNode* c = Source->m_Nodes->FirstNode(); c; c = c->m_NextNode) {
        // Add gives each copy a fresh key from Target's counter and raises the counts of Target
        // and its ancestors; only the text and the expanded state are copied.
        clsTreeNode* t = Target->Nodes()->Add(c->m_Text);
        if (!c->m_Expanded)
            t->Collapse();
        CopySubTree(c, t);
    }
}

void clsTreeNode::MoveUp() {
    clsTreeNode* previous = m_PrevNode;
    if (!previous || !m_ParentNode)
        return;
    clsTreeNodes* siblings = m_ParentNode->Nodes();
    // The copy goes before the previous sibling, so the node moves up one place; inserting,
    // copying and taking together leave every ancestor's counts as they were.
    clsTreeNode* copy = siblings->InsertBefore(previous->m_key, m_Text);
    CopySubTree(this, copy);
    // Holding the taken node in `self` ends this object when the function returns, so no step may
    // follow this line.
    const std::unique_ptr<clsTreeNode> self = siblings->Take(m_key); // destroyed on return
}

void clsTreeNode::MoveDown() {
    clsTreeNode* next = m_NextNode;
    if (!next || !m_ParentNode)
        return;
    clsTreeNodes* siblings = m_ParentNode->Nodes();
    clsTreeNode* copy = siblings->InsertAfter(next->m_key, m_Text);
    CopySubTree(this, copy);
    const std::unique_ptr<clsTreeNode> self = siblings->Take(m_key);
}

void clsTreeNode::LevelDown() {
    clsTreeNode* previous = m_PrevNode;
    if (!previous || !m_ParentNode)
        return;
    // The copy becomes the last child of the previous sibling, one level deeper; under a collapsed
    // sibling it is hidden.
    clsTreeNode* copy = previous->Nodes()->Add(m_Text);
    CopySubTree(this, copy);
    const std::unique_ptr<clsTreeNode> self = m_ParentNode->Nodes()->Take(m_key);
}

void clsTreeNode::LevelUp() {
    clsTreeNode* parent = m_ParentNode;
    // Not under a header row (level 1) nor under a root.
    if (!parent || parent->m_Level == 1 || !parent->m_ParentNode)
        return;
    // The copy follows the former parent among the grandparent's children, one level higher.
    clsTreeNode* copy = parent->m_ParentNode->Nodes()->InsertAfter(parent->m_key, m_Text);
    CopySubTree(this, copy);
    const std::unique_ptr<clsTreeNode> self = parent->Nodes()->Take(m_key);
}

clsTreeNode* clsTreeNode::RootNode() {
    clsTreeNode* node = this;
    while (node->m_ParentNode)
        node = node->m_ParentNode;
    return node;
}

qint32 clsTreeNode::RowIndex() const {
    qint32 index = 1;
    // Each level adds one row for the parent plus the full subtree of every earlier sibling; e.g.
    // the second child of a root whose first child is a leaf gets 1 + 1 + 1 = 3, the index
    // FindNode(3) reaches from the root.
    for (const clsTreeNode* node = this; node->m_ParentNode; node = node->m_ParentNode) {
        ++index;
        for (const clsTreeNode* p = node->m_PrevNode; p; p = p->m_PrevNode)
            index += p->m_ChildrenCount + 1;
    }
    return index;
}

clsTreeNode* clsTreeNode::shownStand() {
    clsTreeNode* stand = this;
    // The climb overwrites stand at each collapsed ancestor, so the highest one wins.
    for (clsTreeNode* a = m_ParentNode; a; a = a->m_ParentNode) {
        if (!a->m_Expanded)
            stand = a;
    }
    return stand;
}

clsTreeNode* clsTreeNode::NextVisibleNode(bool SkipChildren) {
    clsTreeNode* node = shownStand();
    // A hidden node goes on from its shown stand's row, and that stand's children are hidden with
    // it.
    if (node != this)
        SkipChildren = true;
    if (!SkipChildren && node->m_Expanded && node->m_Nodes && node->m_Nodes->FirstNode())
        return node->m_Nodes->FirstNode();
    // The root itself is no row: climbing to it ends the walk.
    while (node && node->m_ParentNode) {
        if (node->m_NextNode)
            return node->m_NextNode;
        node = node->m_ParentNode;
    }
    return nullptr;
}

clsTreeNode* clsTreeNode::PrevVisibleNode() {
    clsTreeNode* node = shownStand();
    if (node->m_PrevNode)
        return node->m_PrevNode->LastVisibleNode();
    clsTreeNode* parent = node->m_ParentNode;
    // The parent is the previous row unless it is the root, which is no row.
    return parent && parent->m_ParentNode ? parent : nullptr;
}

clsTreeNode* clsTreeNode::LastVisibleNode() {
    clsTreeNode* node = this;
    while (node->m_Expanded && node->m_Nodes && node->m_Nodes->LastNode())
        node = node->m_Nodes->LastNode();
    return node;
}

// ---- clsTreeNodes ----

clsTreeNode* clsTreeNodes::Item(qint32 Number) const {
    // Number follows the order of addition, which inserts and moves make differ from the sibling
    // order.
    if (Number < 1 || Number > qint32(m_children.size()))
        return nullptr;
    return m_children[size_t(Number - 1)].get();
}

clsTreeNode* clsTreeNodes::newChild(const QString& Text) {
    // The counter never goes down, not even in Take or Clear, so a key is not handed out twice by
    // one collection.
    ++m_counter;
    auto node = std::make_unique<clsTreeNode>();
    node->SetKey(QStringLiteral("N") + QString::number(m_counter));
    node->SetText(Text);
    // Children of a collection without an owner are level 1.
    node->SetLevel(m_Owner ? m_Owner->Level() + 1 : 1);
    node->SetParentNode(m_Owner);
    clsTreeNode* raw = node.get();
    m_byKey.insert(raw->key(), raw);
    // The vector owns the child, but it is not linked yet: the caller sets PrevNode and NextNode.
    m_children.push_back(std::move(node));
    return raw;
}

void clsTreeNodes::counted(qint32 N) {
    if (!m_Owner)
        return;
    m_Owner->AddDescendantCount(N);
    // Shown rows change only under an expanded owner; above it, AddVisibleRows stops at the first
    // collapsed ancestor.
    if (m_Owner->Expanded())
        m_Owner->AddVisibleRows(N);
}

clsTreeNode* clsTreeNodes::Add(const QString& Text) {
    clsTreeNode* node = newChild(Text);
    node->SetPrevNode(m_LastNode);
    if (m_LastNode)
        m_LastNode->SetNextNode(node);
    else
        m_FirstNode = node;
    m_LastNode = node;
    counted(1);
    return node;
}

void clsTreeNodes::AddChildNodes(qint32 Count) {
    for (qint32 k = 0; k < Count; ++k)
        Add(QString());
}

clsTreeNode* clsTreeNodes::InsertBefore(const QString& Key, const QString& Text) {
    clsTreeNode* at = Item(Key);
    if (!at)
        return nullptr;
    clsTreeNode* node = newChild(Text);
    clsTreeNode* before = at->PrevNode();
    node->SetPrevNode(before);
    node->SetNextNode(at);
    at->SetPrevNode(node);
    if (before)
        before->SetNextNode(node);
    else
        m_FirstNode = node;
    counted(1);
    return node;
}

clsTreeNode* clsTreeNodes::InsertAfter(const QString& Key, const QString& Text) {
    clsTreeNode* at = Item(Key);
    if (!at)
        return nullptr;
    clsTreeNode* node = newChild(Text);
    clsTreeNode* after = at->NextNode();
    node->SetPrevNode(at);
    node->SetNextNode(after);
    at->SetNextNode(node);
    if (after)
        after->SetPrevNode(node);
    else
        m_LastNode = node;
    counted(1);
    return node;
}

std::unique_ptr<clsTreeNode> clsTreeNodes::Take(const QString& Key) {
    clsTreeNode* node = Item(Key);
    if (!node)
        return nullptr;
    clsTreeNode* before = node->PrevNode();
    clsTreeNode* after = node->NextNode();
    if (before)
        before->SetNextNode(after);
    else
        m_FirstNode = after;
    if (after)
        after->SetPrevNode(before);
    else
        m_LastNode = before;
    node->SetPrevNode(nullptr);
    node->SetNextNode(nullptr);
    // Cleared while still linked to its parent: the counts of every ancestor go down by
    // the whole subtree.
    if (clsTreeNodes* children = node->ExistingNodes())
        children->Clear();
    std::unique_ptr<clsTreeNode> taken;
    // Linear search, since m_children is kept in order of addition, not by key.
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() == node) {
            taken = std::move(*it);
            m_children.erase(it);
            break;
        }
    }
    m_byKey.remove(Key);
    taken->SetParentNode(nullptr);
    // The node is a single row by now, so one descendant comes off the owner and every ancestor.
    counted(-1);
    return taken;
}

void clsTreeNodes::Remove(const QString& Key) { Take(Key); }

void clsTreeNodes::Clear() {
    if (m_children.empty())
        return;
    // Only the direct children are subtracted here; each grandchildren Clear below subtracts its
    // own level by climbing through the child's still-set parent link, so the whole subtree comes
    // off.
    counted(-qint32(m_children.size()));
    m_FirstNode = nullptr;
    m_LastNode = nullptr;
    while (!m_children.empty()) {
        clsTreeNode* child = m_children.back().get();
        if (clsTreeNodes* grandchildren = child->ExistingNodes())
            grandchildren->Clear();
        m_byKey.remove(child->key());
        m_children.pop_back();
    }
}

} // namespace qv
