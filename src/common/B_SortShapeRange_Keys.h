#pragma once
// Sorting boxes by their sides for the reading orders: the sides an order reads, a side's
// bits as an unsigned key of the same order, and a sort of (key, place) pairs by key that
// is linear in their number.
#include <QtGlobal>

#include <utility>
#include <vector>

namespace qv {

// The side a reading order starts from (a) and the side it reads along (b), 0 left, 1 top,
// 2 right, 3 bottom, each with the sign that makes "further out" larger.
struct ReadingSides {
    int a;
    double sa;
    int b;
    double sb;
};
// REQUIRES: 0 <= order <= 7.
const ReadingSides& ReadingOrderSides(qint32 order);

// The bits of a finite number as an unsigned number of the same order (-0 just below 0).
quint64 AscendingBits(double x);

// Sorts by the first member, a byte at a time from the lowest (stable); bytes all items
// share are passed over. scratch is working memory (any content, resized as needed).
void RadixSortByKey(std::vector<std::pair<quint64, int>>& items, std::vector<std::pair<quint64, int>>& scratch);

} // namespace qv
