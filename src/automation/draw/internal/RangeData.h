#pragma once
// The shared set behind ShapeRange handles.
//
// Order is a vector of positions holding shape keys (NodeKeys); a shape that leaves
// empties its position (compacted away once the empty ones outnumber the held ones), so
// removing costs O(1) and the ranks of the others come from a Fenwick tree over the
// positions. Membership (key → position) is a flat table built on first need: a range
// made by a search costs one plain store a hit, holds no shape in memory and frees
// nothing per shape when it goes. Deleted shapes leave every range: each range follows
// the change logs of its documents (ChangeLog) and catches up when next used, change by
// change; a key whose node no longer exists finds nothing, so catching up never reads a
// freed node.
#include "automation/draw/internal/KeySlots.h"
#include "automation/draw/internal/Nodes.h"

#include <QRectF>
#include <memory>
#include <utility>
#include <vector>

namespace qv::draw::internal {

class RangeIndex;

struct RangeData {
    RangeData();
    ~RangeData();

    // A shape's node from its rank (0-based, among the held ones). REQUIRES i < count().
    ShapeNode* at(size_t i);
    size_t count() {
        sync();
        return m_live;
    }
    // The position (in positions(), not the rank) of a held shape; -1 when not held.
    int positionOf(ShapeKey key);
    int positionOf(const ShapeNode* n) { return n ? positionOf(n->key) : -1; }
    // The rank of a held shape's position.
    size_t rankOf(size_t position);
    // False when it was held already. REQUIRES: n alive.
    bool add(ShapeNode& n);
    bool add(const ShapePtr& n) { return add(*n); }
    // Appends the shapes of keys known to be alive, distinct and not held (a search's
    // answer), of doc (null: read each shape's own).
    void adopt(KeyList&& keys, DocNode* doc);
    bool remove(ShapeKey key);
    bool remove(const ShapeNode* n) { return n && remove(n->key); }
    void removeRank(size_t i);
    void clear();
    // The held shapes in order (handles, for edits that keep them), their keys, and the
    // vector of positions itself, where a shape that left is 0 (valid until the range
    // changes).
    ShapeList liveItems();
    KeyList liveKeys();
    const KeyList& positions() {
        sync();
        return m_items;
    }
    // The first held shape's document; null when it holds none.
    DocNode* firstDoc();
    // The one document whose shapes it has held; null when it has held none or several.
    DocNode* soleDoc();
    // Grows whenever the membership or a member's box changes: by one a change, by one
    // for each shape that leaves.
    quint64 version() {
        sync();
        return m_version;
    }
    // The shapes that have left (removed, deleted, the range emptied), one each.
    quint64 losses() {
        sync();
        return m_losses;
    }
    // The held shapes in a new order: the one of rank ranks[i] comes i-th. False (and
    // nothing changed) unless ranks holds every rank once.
    bool reorder(const std::vector<int>& ranks);
    // A joint box counted at the present version, kept until the next change.
    bool keptBox(QRectF& box) {
        sync();
        if (m_boxVersion != m_version) return false;
        box = m_box;
        return true;
    }
    void keepBox(const QRectF& box) {
        m_box = box;
        m_boxVersion = m_version;
    }
    // The grid beside a large range of one document; built when asked and allowed.
    RangeIndex* index(bool mayBuild);
    // Applies the changes its documents logged since it last looked.
    void sync();

private:
    struct Follow {
        std::shared_ptr<ChangeLog> log;
        quint64 at = 0; // first serial not applied yet
    };
    // Nearly every range holds one document's shapes: its log is followed without a heap
    // block of its own (ranges are made by the thousand, one for each group's members).
    class Follows {
    public:
        Follow* begin() { return m_many.empty() ? &m_one : m_many.data(); }
        Follow* end() { return m_many.empty() ? &m_one + (m_one.log ? 1 : 0) : m_many.data() + m_many.size(); }
        size_t size() const { return m_many.empty() ? (m_one.log ? 1 : 0) : m_many.size(); }
        Follow& front() { return *begin(); }
        // REQUIRES: f.log is not null.
        void push_back(Follow f) {
            if (m_many.empty() && !m_one.log) {
                m_one = std::move(f);
                return;
            }
            if (m_many.empty()) m_many.push_back(std::exchange(m_one, Follow{}));
            m_many.push_back(std::move(f));
        }

    private:
        Follow m_one;
        std::vector<Follow> m_many;
    };

    KeyList m_items;
    size_t m_live = 0;
    quint64 m_version = 0;
    quint64 m_losses = 0;
    Follows m_follows;
    KeySlots m_slots; // key → position; built on first need
    bool m_slotsBuilt = false;
    Fenwick m_ranks; // held positions; built when ranks are asked with holes about
    std::unique_ptr<RangeIndex> m_index;
    QRectF m_box;
    quint64 m_boxVersion = ~quint64(0);

    void follow(DocNode* doc);
    void buildSlots();
    void dropAt(size_t position);
    void checkAll(const Follow& f);
    void compactIfSparse();
};

} // namespace qv::draw::internal
