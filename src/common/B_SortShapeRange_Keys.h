#pragma once
// Sorting boxes by one side: the side's bits as an unsigned key of the same order, and a
// sort of (key, place) pairs by key that is linear in their number.
#include <QtGlobal>

#include <utility>
#include <vector>

namespace qv {

// The bits of a finite number as an unsigned number of the same order (-0 just below 0).
quint64 AscendingBits(double x);

// Sorts by the first member, a byte at a time from the lowest (stable); bytes all items
// share are passed over. scratch is working memory (any content, resized as needed).
void RadixSortByKey(std::vector<std::pair<quint64, int>>& items, std::vector<std::pair<quint64, int>>& scratch);

} // namespace qv
