#include "common/B_SortShapeRange_Keys.h"

#include <bit>

namespace qv {

const ReadingSides& ReadingOrderSides(qint32 order) {
    static constexpr ReadingSides sides[8] = {{0, -1, 1, +1}, {1, +1, 0, -1}, {2, +1, 1, +1}, {1, +1, 2, +1},
                                              {0, -1, 3, -1}, {3, -1, 0, -1}, {2, +1, 3, -1}, {3, -1, 2, +1}};
    return sides[order];
}

quint64 AscendingBits(double x) {
    const auto bits = std::bit_cast<quint64>(x);
    return bits >> 63 ? ~bits : bits | (quint64(1) << 63);
}

void RadixSortByKey(std::vector<std::pair<quint64, int>>& items, std::vector<std::pair<quint64, int>>& scratch) {
    const size_t n = items.size();
    if (n < 2) return;
    scratch.resize(n);
    size_t counts[8][256] = {};
    for (const auto& item : items)
        for (int b = 0; b < 8; ++b) ++counts[b][(item.first >> (8 * b)) & 0xff];
    for (int b = 0; b < 8; ++b) {
        size_t* count = counts[b];
        if (count[(items[0].first >> (8 * b)) & 0xff] == n) continue;
        size_t at = 0;
        for (size_t d = 0; d < 256; ++d) {
            const size_t c = count[d];
            count[d] = at;
            at += c;
        }
        for (const auto& item : items) scratch[count[(item.first >> (8 * b)) & 0xff]++] = item;
        items.swap(scratch);
    }
}

} // namespace qv
