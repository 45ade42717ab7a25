#pragma once
// The shared set behind ShapeRange handles.
//
// Order is a vector of positions; a shape that leaves empties its position (compacted away
// once the empty ones outnumber the held ones), so removing costs O(1) and the ranks of the
// others come from a Fenwick tree over the positions. Membership (address → position) is a
// flat table built on first need: a range made by a search costs one vector append a hit.
// Deleted shapes leave every range: each range follows the change logs of its documents
// (ChangeLog) and catches up when next used, change by change.
#include "automation/draw/internal/Nodes.h"
#include "automation/draw/internal/PtrSlots.h"

#include <QRectF>
#include <memory>

namespace qv::draw::internal {

class RangeIndex;

struct RangeData {
    RangeData();
    ~RangeData();

    // A shape's place from its rank (0-based, among the held ones). REQUIRES i < count().
    const ShapePtr& at(size_t i);
    size_t count() {
        sync();
        return m_live;
    }
    // The position (in positions(), not the rank) of a held shape; -1 when not held.
    int positionOf(const ShapeNode* n);
    // The rank of a held shape's position.
    size_t rankOf(size_t position);
    // False when it was held already.
    bool add(const ShapePtr& n);
    // Appends shapes known to be alive, distinct and not held (a search's answer), of doc
    // (null: read each shape's own).
    void adopt(ShapeList&& nodes, DocNode* doc);
    bool remove(const ShapeNode* n);
    void removeRank(size_t i);
    void clear();
    // The held shapes in order (a copy), and the vector of positions itself, where a
    // shape that left is null (valid until the range changes).
    ShapeList liveItems();
    const ShapeList& positions() {
        sync();
        return m_items;
    }
    // The first held shape's document; null when it holds none.
    DocNode* firstDoc();
    // Grows whenever the membership or a member's box changes.
    quint64 version() {
        sync();
        return m_version;
    }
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
        quint64 at; // first serial not applied yet
    };

    ShapeList m_items;
    size_t m_live = 0;
    quint64 m_version = 0;
    std::vector<Follow> m_follows;
    PtrSlots m_slots; // address → position; built on first need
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
