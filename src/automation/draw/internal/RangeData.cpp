#include "automation/draw/internal/RangeData.h"
#include "automation/draw/internal/ReadAhead.h"

#include "automation/draw/internal/RangeIndex.h"

namespace qv::draw::internal {

RangeData::RangeData() = default;
RangeData::~RangeData() = default;

void RangeData::follow(DocNode* doc) {
    if (!doc) return;
    for (const Follow& f : m_follows)
        if (f.log == doc->changes) return;
    // Changes before it held a shape of the document are none of its business.
    m_follows.push_back({doc->changes, doc->changes->end()});
}

void RangeData::sync() {
    for (Follow& f : m_follows) {
        const ChangeLog& log = *f.log;
        const quint64 end = log.end();
        if (f.at == end) continue;
        // Fallen behind what the log keeps, or more changes than members: look at each
        // member (with its membership table or without): a small range kept while a long
        // run of changes goes by (one page's shapes while all the others move) costs its
        // few members, not every change since.
        if (f.at < log.base || end - f.at >= m_live) {
            checkAll(f);
            f.at = end;
            continue;
        }
        buildSlots();
        for (quint64 s = f.at; s < end; ++s) {
            const quint64 e = log.entries[size_t(s - log.base)];
            const ShapeKey key = ChangeLog::keyOf(e);
            const uint32_t pos = m_slots.find(key);
            if (pos == KeySlots::kAbsent) continue;
            if (ChangeLog::isDeath(e)) {
                dropAt(pos);
                continue;
            }
            ++m_version;
            if (!m_index) continue;
            // Moved and since gone (its death comes later in the log): it leaves now.
            if (const ShapeNode* n = NodeKeys::find(key)) m_index->moved(pos, *n);
            else dropAt(pos);
        }
        f.at = end;
    }
    compactIfSparse();
}

void RangeData::checkAll(const Follow& f) {
    ++m_version;
    for (size_t pos = 0; pos < m_items.size(); ++pos) {
        if (!m_items[pos]) continue;
        const ShapeNode* n = NodeKeys::find(m_items[pos]);
        if (!n) { // freed since: it died long ago
            dropAt(pos);
            continue;
        }
        // A shape that died since the range last looked leaves it, even if an undo has
        // brought it back since: as if the range had looked at every change.
        const bool ofThis = n->doc && n->doc->changes == f.log;
        if (!n->alive || (ofThis && n->diedAt >= f.at)) dropAt(pos);
        else if (m_index) m_index->moved(pos, *n);
    }
}

void RangeData::buildSlots() {
    if (m_slotsBuilt) return;
    m_slots.clear();
    m_slots.reserve(m_live);
    for (size_t pos = 0; pos < m_items.size(); ++pos)
        if (m_items[pos]) m_slots.insert(m_items[pos], uint32_t(pos));
    m_slotsBuilt = true;
}

void RangeData::dropAt(size_t pos) {
    if (m_slotsBuilt) m_slots.erase(m_items[pos]);
    m_items[pos] = 0;
    --m_live;
    ++m_version;
    ++m_losses;
    if (!m_ranks.empty()) m_ranks.add(pos, -1);
    if (m_index) m_index->removed(pos);
}

void RangeData::compactIfSparse() {
    const size_t holes = m_items.size() - m_live;
    if (holes <= 32 || holes <= m_live) return;
    // In place: the memory stays for the range's next compaction.
    size_t kept = 0;
    for (ShapeKey k : m_items)
        if (k) m_items[kept++] = k;
    m_items.resize(kept);
    m_slotsBuilt = false;
    m_slots.clear();
    m_ranks.clear();
    m_index.reset();
}

ShapeNode* RangeData::at(size_t i) {
    sync();
    if (m_live == m_items.size()) return NodeKeys::find(m_items[i]);
    if (m_ranks.empty()) {
        std::vector<uint8_t> held(m_items.size());
        for (size_t p = 0; p < m_items.size(); ++p) held[p] = m_items[p] != 0;
        m_ranks.assign(held);
    }
    return NodeKeys::find(m_items[m_ranks.kth(int(i))]);
}

size_t RangeData::rankOf(size_t position) {
    if (m_live == m_items.size()) return position;
    at(0); // builds the ranks
    return size_t(m_ranks.prefix(position));
}

int RangeData::positionOf(ShapeKey key) {
    sync();
    if (!key || m_live == 0) return -1;
    buildSlots();
    const uint32_t pos = m_slots.find(key);
    return pos == KeySlots::kAbsent ? -1 : int(pos);
}

bool RangeData::add(ShapeNode& n) {
    sync();
    buildSlots();
    if (m_slots.find(n.key) != KeySlots::kAbsent) return false;
    follow(n.doc);
    const size_t pos = m_items.size();
    m_items.push_back(n.key);
    m_slots.insert(n.key, uint32_t(pos));
    if (!m_ranks.empty()) m_ranks.push(1);
    ++m_live;
    ++m_version;
    if (m_index && !m_index->added(pos, n)) m_index.reset();
    return true;
}

void RangeData::adopt(KeyList&& keys, DocNode* doc) {
    sync();
    if (doc) follow(doc);
    const size_t from = m_items.size();
    if (m_items.empty()) m_items = std::move(keys);
    else m_items.insert(m_items.end(), keys.begin(), keys.end());
    // The common case, a search's answer into a new range, touches no shape.
    if (!doc || m_slotsBuilt || !m_ranks.empty() || m_index) {
        DocNode* last = nullptr;
        for (size_t pos = from; pos < m_items.size(); ++pos) {
            if (m_slotsBuilt) m_slots.insert(m_items[pos], uint32_t(pos));
            if (!m_ranks.empty()) m_ranks.push(1);
            if (doc && !m_index) continue;
            const ShapeNode* n = NodeKeys::find(m_items[pos]);
            if (!doc && n->doc != last) follow(last = n->doc);
            if (m_index && !m_index->added(pos, *n)) m_index.reset();
        }
    }
    m_live += m_items.size() - from;
    ++m_version;
}

bool RangeData::remove(ShapeKey key) {
    const int pos = positionOf(key);
    if (pos < 0) return false;
    dropAt(size_t(pos));
    compactIfSparse();
    return true;
}

void RangeData::removeRank(size_t i) {
    at(i); // builds the ranks
    const size_t pos = m_live == m_items.size() ? i : m_ranks.kth(int(i));
    dropAt(pos);
    compactIfSparse();
}

void RangeData::clear() {
    sync();
    // Each shape that leaves is a change and a loss, as when removed one by one.
    m_version += m_live;
    m_losses += m_live;
    m_items.clear();
    m_live = 0;
    m_slots.clear();
    m_slotsBuilt = false;
    m_ranks.clear();
    m_index.reset();
}

bool RangeData::reorder(const std::vector<int>& ranks) {
    sync();
    if (ranks.size() != m_live) return false;
    std::vector<uint8_t> seen(m_live);
    for (int r : ranks) {
        if (r < 0 || size_t(r) >= m_live || seen[size_t(r)]) return false;
        seen[size_t(r)] = 1;
    }
    const KeyList held = liveKeys();
    KeyList items(m_live);
    for (size_t i = 0; i < m_live; ++i) items[i] = held[size_t(ranks[i])];
    // The same shapes of the same documents: only the places move.
    m_items = std::move(items);
    m_slotsBuilt = false;
    m_slots.clear();
    m_ranks.clear();
    m_index.reset();
    ++m_version;
    return true;
}

ShapeList RangeData::liveItems() {
    sync();
    ShapeList out;
    out.reserve(m_live);
    for (size_t i = 0; i < m_items.size(); ++i) {
        BoxReadAhead::handles(i, m_items);
        if (ShapeNode* n = NodeKeys::find(m_items[i])) out.push_back(n->shared_from_this());
    }
    return out;
}

KeyList RangeData::liveKeys() {
    sync();
    KeyList out;
    out.reserve(m_live);
    for (ShapeKey k : m_items)
        if (k) out.push_back(k);
    return out;
}

DocNode* RangeData::firstDoc() {
    sync();
    if (m_index) return m_index->document();
    for (ShapeKey k : m_items)
        if (const ShapeNode* n = NodeKeys::find(k)) return n->doc;
    return nullptr;
}

DocNode* RangeData::soleDoc() {
    if (m_follows.size() != 1) return nullptr;
    DocNode* doc = firstDoc();
    return doc && doc->changes == m_follows.front().log ? doc : nullptr;
}

RangeIndex* RangeData::index(bool mayBuild) {
    sync();
    if (m_index || !mayBuild || m_live < RangeIndex::kFrom) return m_index.get();
    // One document's shapes only: the grid reads one unit.
    DocNode* doc = nullptr;
    for (ShapeKey k : m_items) {
        const ShapeNode* n = NodeKeys::find(k);
        if (!n) continue;
        if (!doc) doc = n->doc;
        if (n->doc != doc) return nullptr;
    }
    m_index = std::make_unique<RangeIndex>(m_items, doc);
    return m_index.get();
}

} // namespace qv::draw::internal
