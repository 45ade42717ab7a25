#pragma once
// A small tree model for a grid whose rows are the tree's nodes in pre-order (a node,
// then its children's subtrees in sibling order). Every node keeps what the grid needs at
// once: its depth, the number of all its descendants (the rows that follow it and belong
// to it) and the rows it takes while shown (itself plus, when expanded, its children's
// shown rows). A row number leads straight to its node (FindNode), and collapsing or
// expanding a node tells which rows to hide or show. The classes know nothing of grids.
//
// Ownership: a node is owned by its parent's child collection, a root by whoever made
// it. ParentNode, PrevNode and NextNode do not own. A removed node is destroyed with its
// subtree; the moves (MoveUp, MoveDown, LevelUp, LevelDown) copy the node's subtree under
// new keys and remove the node itself, which is destroyed when the move returns: callers
// find the copy by its row (FindNode).
#include <QHash>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace qv {

class clsTreeNodes;

class clsTreeNode {
public:
    clsTreeNode();
    ~clsTreeNode();
    clsTreeNode(const clsTreeNode&) = delete;
    clsTreeNode& operator=(const clsTreeNode&) = delete;

    qint32 Level() const { return m_Level; }
    void SetLevel(qint32 Level) { m_Level = Level; }
    // "N" and a number in the parent's collection; "" for a root.
    QString key() const { return m_key; }
    void SetKey(const QString& Key) { m_key = Key; }
    QString Text() const { return m_Text; }
    void SetText(const QString& Text) { m_Text = Text; }
    // True once the child collection exists, also when it is empty.
    bool HasChildren() const { return m_Nodes != nullptr; }
    // The child collection, made on first use.
    clsTreeNodes* Nodes();
    bool Expanded() const { return m_Expanded; }
    // False for a root; otherwise true when every ancestor is expanded.
    bool Visible() const;
    // All descendants, not only the children.
    qint32 ChildrenCount() const { return m_ChildrenCount; }
    void Collapse();
    void Expand();
    void ExpandAll();
    void LevelUp();
    void LevelDown();
    void MoveUp();
    void MoveDown();
    // Index 1 is this node, 2 … ChildrenCount + 1 its descendants in pre-order, then the
    // count goes on with the next sibling; null past the end.
    clsTreeNode* FindNode(qint32 Index);

    // ---- For the classes' own use ----
    clsTreeNode* ParentNode() const { return m_ParentNode; }
    void SetParentNode(clsTreeNode* Node) { m_ParentNode = Node; }
    clsTreeNode* PrevNode() const { return m_PrevNode; }
    void SetPrevNode(clsTreeNode* Node) { m_PrevNode = Node; }
    clsTreeNode* NextNode() const { return m_NextNode; }
    void SetNextNode(clsTreeNode* Node) { m_NextNode = Node; }
    // 1 + (when expanded) the children's VisibleRows.
    qint32 VisibleRows() const { return m_VisibleRows; }
    // ChildrenCount += N here and on every ancestor.
    void AddDescendantCount(qint32 N);
    // VisibleRows += N here, then on each parent while the parent is expanded.
    void AddVisibleRows(qint32 N);
    // Target gets copies of Source's children (new keys), with the collapsed states.
    static void CopySubTree(clsTreeNode* Source, clsTreeNode* Target);
    // Nothing in the system calls these.
    clsTreeNode* RootNode();
    qint32 RowIndex() const;
    clsTreeNode* NextVisibleNode(bool SkipChildren = false);
    clsTreeNode* PrevVisibleNode();
    clsTreeNode* LastVisibleNode();

    // The child collection when it exists (not made).
    clsTreeNodes* ExistingNodes() const { return m_Nodes.get(); }

private:
    QString m_key;
    QString m_Text;
    bool m_Expanded = true;
    qint32 m_ChildrenCount = 0;
    qint32 m_VisibleRows = 1;
    qint32 m_Level = 0;
    std::unique_ptr<clsTreeNodes> m_Nodes;
    clsTreeNode* m_ParentNode = nullptr;
    clsTreeNode* m_PrevNode = nullptr;
    clsTreeNode* m_NextNode = nullptr;

    // The topmost collapsed ancestor of a hidden node, else the node itself.
    clsTreeNode* shownStand();
};

class clsTreeNodes {
public:
    explicit clsTreeNodes(clsTreeNode* Owner = nullptr) : m_Owner(Owner) {}
    // The children go with the collection; the owner is going too, so no counts change.
    ~clsTreeNodes() = default;
    clsTreeNodes(const clsTreeNodes&) = delete;
    clsTreeNodes& operator=(const clsTreeNodes&) = delete;

    clsTreeNode* FirstNode() const { return m_FirstNode; }
    clsTreeNode* LastNode() const { return m_LastNode; }
    // By key, or the n-th child in order of addition (from 1); null when there is none.
    clsTreeNode* Item(const QString& Key) const { return m_byKey.value(Key, nullptr); }
    clsTreeNode* Item(qint32 Number) const;
    void SetOwner(clsTreeNode* Owner) { m_Owner = Owner; }
    clsTreeNode* Owner() const { return m_Owner; }
    // A new last child with the next key.
    clsTreeNode* Add(const QString& Text);
    // Count children with empty text. Nothing calls it.
    void AddChildNodes(qint32 Count);
    // Takes every child out (the key counter stays).
    void Clear();
    qint32 Count() const { return qint32(m_children.size()); }
    // A new child linked directly before or after the child with Key (added at the end of
    // the order of addition); null, and nothing done, when there is no such child.
    clsTreeNode* InsertBefore(const QString& Key, const QString& Text);
    clsTreeNode* InsertAfter(const QString& Key, const QString& Text);
    // Takes the child with Key and its subtree out; nothing when there is no such child.
    void Remove(const QString& Key);
    // Remove, handing the node to the caller instead of destroying it.
    std::unique_ptr<clsTreeNode> Take(const QString& Key);

private:
    clsTreeNode* newChild(const QString& Text);
    void counted(qint32 N); // the owner's counts after N children came (or went)

    std::vector<std::unique_ptr<clsTreeNode>> m_children; // in order of addition
    QHash<QString, clsTreeNode*> m_byKey;
    clsTreeNode* m_Owner = nullptr;
    clsTreeNode* m_FirstNode = nullptr;
    clsTreeNode* m_LastNode = nullptr;
    qint32 m_counter = 0;
};

} // namespace qv
