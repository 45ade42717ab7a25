#include "automation/draw/internal/ShapeSeq.h"

#include "automation/draw/internal/Nodes.h"

#include <algorithm>

namespace qv::draw::internal {

ShapeSeq::ShapeSeq(ShapeSeq&& o) noexcept
    : m_chunks(std::move(o.m_chunks)), m_starts(std::move(o.m_starts)), m_size(std::exchange(o.m_size, 0)) {
    o.m_chunks.clear();
    o.m_starts.clear();
    o.forgetCursor();
}

ShapeSeq& ShapeSeq::operator=(ShapeSeq&& o) noexcept {
    if (this == &o) return *this;
    clear();
    m_chunks = std::move(o.m_chunks);
    m_starts = std::move(o.m_starts);
    o.m_chunks.clear();
    o.m_starts.clear();
    m_size = std::exchange(o.m_size, 0);
    o.forgetCursor();
    forgetCursor();
    return *this;
}

ShapeSeq::~ShapeSeq() { clear(); }

void ShapeSeq::detach(ShapeNode& n) { n.seqChunk = nullptr; }

// The elements of c from index from on learn their chunk.
void ShapeSeq::adopt(SeqChunk* c, size_t from) {
    for (size_t i = from; i < c->items.size(); ++i) c->items[i]->seqChunk = c;
}

size_t ShapeSeq::chunkOf(size_t i) const {
    // The last chunk whose start is at most i.
    return size_t(std::upper_bound(m_starts.begin(), m_starts.end(), i) - m_starts.begin()) - 1;
}

const ShapePtr& ShapeSeq::slowAt(size_t i) const {
    // The neighbours of the chunk read last come first: reads run in order either way.
    size_t c = m_cur;
    if (c + 1 < m_chunks.size() && i - m_starts[c + 1] < m_chunks[c + 1]->items.size()) ++c;
    else if (c > 0 && c - 1 < m_chunks.size() && i - m_starts[c - 1] < m_chunks[c - 1]->items.size()) --c;
    else c = chunkOf(i);
    m_cur = c;
    const SeqChunk& chunk = *m_chunks[c];
    m_curStart = m_starts[c], m_curSize = chunk.items.size(), m_curItems = chunk.items.data();
    return chunk.items[i - m_curStart];
}

void ShapeSeq::renumberFrom(size_t chunk) {
    size_t start = chunk == 0 ? 0 : m_starts[chunk - 1] + m_chunks[chunk - 1]->items.size();
    for (size_t c = chunk; c < m_chunks.size(); ++c) {
        m_chunks[c]->rank = c;
        m_starts[c] = start;
        start += m_chunks[c]->items.size();
    }
}

void ShapeSeq::shiftFrom(size_t chunk, ptrdiff_t by) {
    for (size_t c = chunk; c < m_starts.size(); ++c) m_starts[c] += size_t(by);
}

int ShapeSeq::indexOf(const ShapeNode* node) const {
    const SeqChunk* c = node->seqChunk;
    if (!holds(c)) return -1;
    // Where it stood in its chunk, then outwards: an edit in front of it moved it a step.
    const auto& items = c->items;
    const size_t n = items.size();
    const size_t h = std::min(node->slotHint, n - 1);
    for (size_t d = 0; d <= n; ++d) {
        if (h + d < n && items[h + d].get() == node) return int(m_starts[c->rank] + (node->slotHint = h + d));
        if (d <= h && items[h - d].get() == node) return int(m_starts[c->rank] + (node->slotHint = h - d));
        if (h + d >= n && d > h) break;
    }
    return -1;
}

void ShapeSeq::refreshHints() const {
    for (const auto& c : m_chunks)
        for (size_t i = 0; i < c->items.size(); ++i) c->items[i]->slotHint = i;
}

void ShapeSeq::push_back(ShapePtr node) {
    forgetCursor();
    if (m_chunks.empty() || m_chunks.back()->items.size() >= kChunk) {
        auto c = std::make_unique<SeqChunk>();
        // A layer's first chunk grows as it fills: most layers hold a few shapes, and room
        // for a full chunk on each of 10,000 pages was 80 MB of fresh memory to fault in.
        if (!m_chunks.empty()) c->items.reserve(kChunk);
        c->rank = m_chunks.size();
        m_chunks.push_back(std::move(c));
        m_starts.push_back(m_size);
    }
    SeqChunk* c = m_chunks.back().get();
    node->seqChunk = c;
    node->slotHint = c->items.size();
    c->items.push_back(std::move(node));
    ++m_size;
}

void ShapeSeq::insert(size_t index, ShapePtr node) {
    forgetCursor();
    if (index >= m_size) {
        push_back(std::move(node));
        return;
    }
    size_t ci = chunkOf(index);
    // At a chunk's start, the end of the chunk before takes it when that one has room.
    if (index == m_starts[ci] && ci > 0 && m_chunks[ci - 1]->items.size() < kChunk) --ci;
    SeqChunk* c = m_chunks[ci].get();
    const size_t at = index - m_starts[ci];
    node->seqChunk = c;
    node->slotHint = at;
    c->items.insert(c->items.begin() + ptrdiff_t(at), std::move(node));
    ++m_size;
    if (c->items.size() > kChunk) split(ci); // renumbers from ci
    else shiftFrom(ci + 1, 1);
}

void ShapeSeq::split(size_t ci) {
    SeqChunk* c = m_chunks[ci].get();
    auto next = std::make_unique<SeqChunk>();
    const size_t half = c->items.size() / 2;
    next->items.reserve(kChunk);
    next->items.assign(std::make_move_iterator(c->items.begin() + ptrdiff_t(half)),
                       std::make_move_iterator(c->items.end()));
    c->items.resize(half);
    adopt(next.get(), 0);
    for (size_t i = 0; i < next->items.size(); ++i) next->items[i]->slotHint = i;
    m_chunks.insert(m_chunks.begin() + ptrdiff_t(ci + 1), std::move(next));
    m_starts.insert(m_starts.begin() + ptrdiff_t(ci + 1), 0);
    renumberFrom(ci);
}

void ShapeSeq::removeChunk(size_t ci) {
    m_chunks.erase(m_chunks.begin() + ptrdiff_t(ci));
    m_starts.erase(m_starts.begin() + ptrdiff_t(ci));
    renumberFrom(ci);
    m_cur = 0;
}

// A chunk that ran low joins a neighbour when both fit in one with room to spare, so that
// the chunks stay at least a quarter full on average and their count bounded by the size.
void ShapeSeq::mergeAround(size_t ci) {
    SeqChunk* c = m_chunks[ci].get();
    if (c->items.empty()) {
        removeChunk(ci);
        return;
    }
    if (c->items.size() >= kChunk / 4) return;
    for (size_t other : {ci + 1, ci - 1}) {
        if (other >= m_chunks.size()) continue;
        const size_t lo = std::min(ci, other), hi = std::max(ci, other);
        SeqChunk* a = m_chunks[lo].get();
        SeqChunk* b = m_chunks[hi].get();
        if (a->items.size() + b->items.size() > kChunk * 3 / 4) continue;
        const size_t from = a->items.size();
        a->items.insert(a->items.end(), std::make_move_iterator(b->items.begin()),
                        std::make_move_iterator(b->items.end()));
        b->items.clear();
        adopt(a, from);
        for (size_t i = from; i < a->items.size(); ++i) a->items[i]->slotHint = i;
        removeChunk(hi);
        return;
    }
}

ShapePtr ShapeSeq::erase(size_t index) {
    forgetCursor();
    const size_t ci = chunkOf(index);
    SeqChunk* c = m_chunks[ci].get();
    const size_t at = index - m_starts[ci];
    ShapePtr out = std::move(c->items[at]);
    c->items.erase(c->items.begin() + ptrdiff_t(at));
    detach(*out);
    --m_size;
    shiftFrom(ci + 1, -1);
    mergeAround(ci);
    return out;
}

void ShapeSeq::eraseAt(const std::vector<size_t>& ascending) {
    forgetCursor();
    if (ascending.empty()) return;
    // Many at once (an eighth or more): one pass is cheaper than an edit each. Fewer are
    // erased where they stand: a pass tells every shape of the layer its chunk again, which
    // on a layer of a thousand shapes costs more than moving the rest of a few chunks.
    if (ascending.size() > 16 && ascending.size() * 8 > m_size) {
        ShapeList kept;
        kept.reserve(m_size - ascending.size());
        size_t next = 0, i = 0;
        for (const auto& c : m_chunks)
            for (auto& p : c->items) {
                if (next < ascending.size() && ascending[next] == i) {
                    ++next;
                    detach(*p);
                } else {
                    kept.push_back(std::move(p));
                }
                ++i;
            }
        assign(std::move(kept));
        return;
    }
    for (size_t k = ascending.size(); k-- > 0;) erase(ascending[k]);
}

void ShapeSeq::clear() {
    forgetCursor();
    for (const auto& c : m_chunks)
        for (const auto& p : c->items)
            if (p && p->seqChunk == c.get()) detach(*p);
    m_chunks.clear();
    m_starts.clear();
    m_size = 0;
    m_cur = 0;
}

void ShapeSeq::assign(ShapeList nodes) {
    clear();
    for (auto& n : nodes) push_back(std::move(n));
}

ShapeList ShapeSeq::toList() const {
    ShapeList out;
    out.reserve(m_size);
    for (const auto& c : m_chunks) out.insert(out.end(), c->items.begin(), c->items.end());
    return out;
}

} // namespace qv::draw::internal
