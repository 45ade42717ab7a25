#pragma once
// A map from shape keys to 32-bit numbers in one flat table (open addressing, linear
// probing, deletion by shifting back): the membership index of a large range, built on
// first need, without a node allocation per member.
#include "automation/draw/internal/NodeKeys.h"

#include <QtGlobal>
#include <cstdint>
#include <vector>

namespace qv::draw::internal {

class KeySlots {
public:
    static constexpr uint32_t kAbsent = ~uint32_t(0);

    size_t size() const { return m_size; }
    void clear() {
        m_cells.clear();
        m_size = 0;
    }
    void reserve(size_t n) {
        if (n * 2 > m_cells.size()) rehash(n * 2);
    }
    uint32_t find(ShapeKey key) const {
        if (m_cells.empty()) return kAbsent;
        for (size_t i = home(key);; i = (i + 1) & mask()) {
            const Cell& c = m_cells[i];
            if (c.key == key) return c.value;
            if (!c.key) return kAbsent;
        }
    }
    // REQUIRES: key is not held and not null.
    void insert(ShapeKey key, uint32_t value) {
        if ((m_size + 1) * 2 > m_cells.size()) rehash(std::max<size_t>(16, m_cells.size() * 2));
        size_t i = home(key);
        while (m_cells[i].key) i = (i + 1) & mask();
        m_cells[i] = {key, value};
        ++m_size;
    }
    void set(ShapeKey key, uint32_t value) {
        for (size_t i = home(key);; i = (i + 1) & mask())
            if (m_cells[i].key == key) {
                m_cells[i].value = value;
                return;
            }
    }
    bool erase(ShapeKey key) {
        if (m_cells.empty()) return false;
        size_t i = home(key);
        while (m_cells[i].key != key) {
            if (!m_cells[i].key) return false;
            i = (i + 1) & mask();
        }
        // Shift back the cells after it that would no longer be reached.
        for (size_t j = (i + 1) & mask(); m_cells[j].key; j = (j + 1) & mask()) {
            const size_t h = home(m_cells[j].key);
            const bool reachable = i <= j ? (h <= i || h > j) : (h <= i && h > j);
            if (reachable) {
                m_cells[i] = m_cells[j];
                i = j;
            }
        }
        m_cells[i] = {};
        --m_size;
        return true;
    }

private:
    struct Cell {
        ShapeKey key = 0;
        uint32_t value = 0;
    };
    std::vector<Cell> m_cells; // a power of two long
    size_t m_size = 0;

    size_t mask() const { return m_cells.size() - 1; }
    size_t home(ShapeKey key) const {
        const uint64_t h = (key ^ (key >> 29)) * 0x9E3779B97F4A7C15ull;
        return size_t(h >> 32) & mask();
    }
    void rehash(size_t want) {
        size_t n = 16;
        while (n < want) n *= 2;
        if (m_size == 0) { // a table emptied to be filled again keeps its memory
            m_cells.assign(n, Cell{});
            return;
        }
        std::vector<Cell> old = std::move(m_cells);
        m_cells.assign(n, Cell{});
        m_size = 0;
        for (const Cell& c : old)
            if (c.key) insert(c.key, c.value);
    }
};

// Counts per position with prefix sums and the k-th counted position in O(log n): the
// ranks of a range's shapes when some left it and were not compacted away yet.
class Fenwick {
public:
    void assign(const std::vector<uint8_t>& ones) {
        m_tree.assign(ones.size() + 1, 0);
        for (size_t i = 1; i <= ones.size(); ++i) {
            m_tree[i] += ones[i - 1];
            const size_t up = i + (i & (~i + 1));
            if (up < m_tree.size()) m_tree[up] += m_tree[i];
        }
    }
    void clear() { m_tree.clear(); }
    bool empty() const { return m_tree.empty(); }
    size_t size() const { return m_tree.empty() ? 0 : m_tree.size() - 1; }
    void push(int v) {
        const size_t i = m_tree.size() == 0 ? 1 : m_tree.size();
        if (m_tree.empty()) m_tree.push_back(0);
        const size_t low = i & (~i + 1);
        m_tree.push_back(v + prefix(i - 1) - prefix(i - low));
    }
    void add(size_t pos, int d) {
        for (size_t i = pos + 1; i < m_tree.size(); i += i & (~i + 1)) m_tree[i] += d;
    }
    // Sum over positions [0, n).
    int prefix(size_t n) const {
        int s = 0;
        for (size_t i = n; i > 0; i -= i & (~i + 1)) s += m_tree[i];
        return s;
    }
    // The position holding the k-th count (0-based k). REQUIRES k < prefix(size()).
    size_t kth(int k) const {
        size_t pos = 0, step = 1;
        while (step * 2 < m_tree.size()) step *= 2;
        for (; step > 0; step /= 2)
            if (pos + step < m_tree.size() && m_tree[pos + step] <= k) {
                pos += step;
                k -= m_tree[pos];
            }
        return pos;
    }

private:
    std::vector<int> m_tree; // 1-based
};

} // namespace qv::draw::internal
