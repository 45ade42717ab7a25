#pragma once
// The shapes of a layer, back to front, in chunks of at most kChunk. A layer may hold a
// hundred thousand shapes, and grouping, deleting or restacking a few of them must not
// move all the others: an insert or erase moves the elements of one chunk and renumbers
// the starts of the chunks after it. Every shape held knows its chunk (ShapeNode::seqChunk), so its
// index is found without looking through the layer.
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace qv::draw::internal {

struct ShapeNode;
using ShapePtr = std::shared_ptr<ShapeNode>;
using ShapeList = std::vector<ShapePtr>;

struct SeqChunk {
    std::vector<ShapePtr> items;
    size_t rank = 0; // place of this chunk in the sequence's chunk list
};

class ShapeSeq {
public:
    static constexpr size_t kChunk = 512;

    ShapeSeq() = default;
    ShapeSeq(const ShapeSeq&) = delete;
    ShapeSeq& operator=(const ShapeSeq&) = delete;
    ShapeSeq(ShapeSeq&& o) noexcept;
    ShapeSeq& operator=(ShapeSeq&& o) noexcept;
    ~ShapeSeq();

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // Reading one index after another (either way) costs O(1) a step; a jump looks the
    // chunk up by halving.
    const ShapePtr& operator[](size_t i) const {
        if (i - m_curStart < m_curSize) return m_curItems[i - m_curStart];
        return slowAt(i);
    }
    const ShapePtr& front() const { return (*this)[0]; }
    const ShapePtr& back() const { return (*this)[m_size - 1]; }

    // Index of node, -1 when this sequence does not hold it.
    int indexOf(const ShapeNode* node) const;
    // Tells every shape where it stands in its chunk, so that indexOf finds each at once
    // (before asking for the places of many shapes that edits in front of them moved).
    void refreshHints() const;

    void push_back(ShapePtr node);
    // At index (0..size()); past the end appends.
    void insert(size_t index, ShapePtr node);
    // Erases the element at index and answers it.
    ShapePtr erase(size_t index);
    // Erases the elements at the indices (ascending, distinct).
    void eraseAt(const std::vector<size_t>& ascending);
    // Erases every element the predicate holds for, in one pass.
    template <class Pred> void eraseIf(Pred pred) {
        ShapeList kept;
        kept.reserve(m_size);
        for (const auto& c : m_chunks)
            for (auto& p : c->items)
                if (!pred(p)) kept.push_back(std::move(p));
                else detach(*p);
        assign(std::move(kept));
    }
    void clear();
    // Replaces the content.
    void assign(ShapeList nodes);
    ShapeList toList() const;

    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = ShapePtr;
        using difference_type = std::ptrdiff_t;
        using pointer = const ShapePtr*;
        using reference = const ShapePtr&;

        const_iterator() = default;
        reference operator*() const { return (*m_seq->m_chunks[m_chunk]).items[m_at]; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            if (++m_at == m_seq->m_chunks[m_chunk]->items.size()) ++m_chunk, m_at = 0;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator t = *this;
            ++*this;
            return t;
        }
        const_iterator& operator--() {
            if (m_at == 0) m_at = m_seq->m_chunks[--m_chunk]->items.size();
            --m_at;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator t = *this;
            --*this;
            return t;
        }
        bool operator==(const const_iterator& o) const { return m_chunk == o.m_chunk && m_at == o.m_at; }
        bool operator!=(const const_iterator& o) const { return !(*this == o); }

    private:
        friend class ShapeSeq;
        const_iterator(const ShapeSeq* s, size_t chunk, size_t at) : m_seq(s), m_chunk(chunk), m_at(at) {}
        const ShapeSeq* m_seq = nullptr;
        size_t m_chunk = 0, m_at = 0;
    };
    using iterator = const_iterator;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    const_iterator begin() const { return {this, 0, 0}; }
    const_iterator end() const { return {this, m_chunks.size(), 0}; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

private:
    const ShapePtr& slowAt(size_t i) const;
    size_t chunkOf(size_t i) const; // the chunk holding index i (< size())
    void renumberFrom(size_t chunk); // ranks and starts, after chunks came or went
    void shiftFrom(size_t chunk, ptrdiff_t by);
    void split(size_t chunk);
    void mergeAround(size_t chunk);
    void removeChunk(size_t chunk);
    static void detach(ShapeNode& n);
    void adopt(SeqChunk* c, size_t from);
    bool holds(const SeqChunk* c) const { return c && c->rank < m_chunks.size() && m_chunks[c->rank].get() == c; }

    std::vector<std::unique_ptr<SeqChunk>> m_chunks; // never empty ones
    std::vector<size_t> m_starts; // index of each chunk's first element (one plain array to shift)
    size_t m_size = 0;
    // The chunk read last, and a copy of where its elements stand (emptied by every edit).
    mutable size_t m_cur = 0;
    mutable size_t m_curStart = 0, m_curSize = 0;
    mutable const ShapePtr* m_curItems = nullptr;
    void forgetCursor() const { m_curSize = 0; }
};

} // namespace qv::draw::internal
