/*
 * Helpers for sorting boxes by their sides. A lookup gives, for each reading order, the two sides
 * it reads with their signs. AscendingBits maps a double to an unsigned integer that sorts the
 * same way. RadixSortByKey is a stable least-significant-byte radix sort of (key, place) pairs
 * that skips the bytes every key shares.
 */
#include "common/B_SortShapeRange_Keys.h"

#include <bit>

namespace qv {

const ReadingSides& ReadingOrderSides(qint32 order) {
    static constexpr ReadingSides sides[8] = {{0, -1, 1, +1}, {1, +1, 0, -1}, {2, +1, 1, +1}, {1, +1, 2, +1},
                                              {0, -1, 3, -1}, {3, -1, 0, -1}, {2, +1, 3, -1}, {3, -1, 2, +1}};
    // The table is indexed by order directly, so an order outside 0..7 reads past it.
    return sides[order];
}

quint64 AscendingBits(double x) {
    const auto bits = std::bit_cast<quint64>(x);
    // A set sign bit means negative: flipping every bit reverses those values and puts them below
    // all positives, which get the sign bit set instead. For example, 0.0 gives 0x8000000000000000
    // and -0.0 gives 0x7FFFFFFFFFFFFFFF.
    return bits >> 63 ? ~bits : bits | (quint64(1) << 63);
}

void RadixSortByKey(std::vector<std::pair<quint64, int>>& items, std::vector<std::pair<quint64, int>>& scratch) {
    const size_t n = items.size();
    if (n < 2) return;
    // Only the bytes that differ between keys order them: coordinates of a drawing share
    // most of theirs.
    quint64 all = ~quint64(0), any = 0;
    for (const auto& item : items) all &= item.first, any |= item.first;
    int digits[8], count = 0;
    for (int b = 0; b < 8; ++b)
        if (((all ^ any) >> (8 * b)) & 0xff) digits[count++] = 8 * b;
    // Every key is equal, so the items are already in order.
    if (count == 0) return;
    scratch.resize(n);
    size_t counts[8][256] = {};
    for (const auto& item : items)
        for (int d = 0; d < count; ++d) ++counts[d][(item.first >> digits[d]) & 0xff];
    for (int d = 0; d < count; ++d) {
        size_t* at = counts[d];
        size_t sum = 0;
        for (size_t v = 0; v < 256; ++v) {
            const size_t c = at[v];
            at[v] = sum;
            sum += c;
        }
        // Items are taken in their current order into their bucket's next slot, so equal bytes
        // keep the order of earlier passes; after the swap, items holds the latest pass.
        for (const auto& item : items) scratch[at[(item.first >> digits[d]) & 0xff]++] = item;
        items.swap(scratch);
    }
}

} // namespace qv
