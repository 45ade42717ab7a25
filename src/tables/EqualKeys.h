#pragma once
// Items grouped by equal keys (their bits), for the table engine's sorts and narrowing of
// a table's edges: a table of thousands of cells has only as many different edges as it
// has rows and columns, so the work is done once a different value and handed to the rest.
#include <QtGlobal>

#include <array>
#include <vector>

namespace qv {

struct EqualKeys {
    std::vector<int> group;  // each item's group, groups numbered in the order first met
    std::vector<int> first;  // each group's first item
    std::vector<int> count;  // each group's number of items
};

// Groups the n items by key(i) (an std::array of quint64: equal when every word is).
// False when more than `most` groups are met: the grouping does not pay then.
template <size_t Words, class Key> bool GroupEqualKeys(size_t n, size_t most, Key key, EqualKeys& out) {
    out.group.resize(n);
    out.first.clear();
    out.count.clear();
    size_t width = 16;
    int shift = 60; // the hash's top bits pick the slot: the low bits of doubles are often 0
    while (width < 2 * most + 2)
        width *= 2, --shift;
    std::vector<int> table(width, -1);
    std::vector<std::array<quint64, Words>> keys;
    for (size_t i = 0; i < n; ++i) {
        const std::array<quint64, Words> k = key(i);
        quint64 h = 0;
        for (const quint64 w : k)
            h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        size_t at = size_t(h >> shift);
        for (;;) {
            const int g = table[at];
            if (g < 0) {
                if (out.first.size() >= most)
                    return false;
                table[at] = int(out.first.size());
                out.group[i] = int(out.first.size());
                out.first.push_back(int(i));
                out.count.push_back(1);
                keys.push_back(k);
                break;
            }
            const std::array<quint64, Words>& known = keys[size_t(g)];
            bool same = true;
            for (size_t w = 0; w < Words; ++w)
                same = same && known[w] == k[w];
            if (same) {
                out.group[i] = g;
                ++out.count[size_t(g)];
                break;
            }
            at = (at + 1) & (width - 1);
        }
    }
    return true;
}

} // namespace qv
