// The document's page list (pages held with a gap where the last page came or went)
// against a plain vector, through runs of insertions and deletions at random places.
#include "automation/draw/internal/PageList.h"
#include "automation/draw/internal/Nodes.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

namespace qv::draw::internal {
namespace {

// A PageList and a std::vector take the same random edits step by step and must agree after each
// one; the fixed seed 11 makes every run repeat the same 2000 steps.
TEST(PageList, FollowsAVectorThroughInsertsAndDeletes) {
    std::vector<std::shared_ptr<PageNode>> pool;
    // Pages are drawn from these 64 nodes with replacement, so both lists may hold the same node
    // more than once.
    for (int i = 0; i < 64; ++i) pool.push_back(std::make_shared<PageNode>());
    QRandomGenerator rng(11);
    PageList list;
    std::vector<std::shared_ptr<PageNode>> plain;
    // Checks size, indexing and iteration. An ASSERT inside the lambda only leaves the lambda,
    // which is why the loop tests HasFatalFailure after each call.
    auto same = [&] {
        ASSERT_EQ(list.size(), plain.size());
        for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(list[i], plain[i]) << i;
        ASSERT_TRUE(std::equal(list.begin(), list.end(), plain.begin(), plain.end()));
    };
    list = std::vector<std::shared_ptr<PageNode>>(pool.begin(), pool.begin() + 5);
    plain.assign(pool.begin(), pool.begin() + 5);
    same();
    for (int step = 0; step < 2000; ++step) {
        SCOPED_TRACE(step);
        const int op = int(rng.bounded(5));
        // at runs from 0 to size inclusive, so an insert can land at the end; an erase with at
        // equal to size falls through to the last branch.
        const size_t at = plain.empty() ? 0 : rng.bounded(quint32(plain.size() + 1));
        // With fewer than two pages the step always inserts, so the later branches never see an
        // empty list.
        if (op == 0 || plain.size() < 2) {
            const auto& p = pool[rng.bounded(quint32(pool.size()))];
            list.insert(list.begin() + ptrdiff_t(at), p);
            plain.insert(plain.begin() + ptrdiff_t(at), p);
        } else if (op == 1) {
            // n is 1 to 4 and from is below 64 - n, so the copied run stays inside the pool.
            const size_t n = rng.bounded(4u) + 1, from = rng.bounded(quint32(pool.size() - n));
            list.insert(list.begin() + ptrdiff_t(at), pool.begin() + ptrdiff_t(from), pool.begin() + ptrdiff_t(from + n));
            plain.insert(plain.begin() + ptrdiff_t(at), pool.begin() + ptrdiff_t(from), pool.begin() + ptrdiff_t(from + n));
        } else if (op == 2 && at < plain.size()) {
            list.erase(list.begin() + ptrdiff_t(at));
            plain.erase(plain.begin() + ptrdiff_t(at));
        } else if (op == 3 && at < plain.size()) {
            const size_t to = std::min(plain.size(), at + rng.bounded(3u) + 1);
            list.erase(list.begin() + ptrdiff_t(at), list.begin() + ptrdiff_t(to));
            plain.erase(plain.begin() + ptrdiff_t(at), plain.begin() + ptrdiff_t(to));
        } else {
            // Removes every copy of one page and appends a single copy, so a node that was
            // repeated ends up once, at the back.
            const auto p = plain[rng.bounded(quint32(plain.size()))];
            list.erase(std::remove(list.begin(), list.end(), p), list.end());
            plain.erase(std::remove(plain.begin(), plain.end(), p), plain.end());
            list.push_back(p);
            plain.push_back(p);
        }
        same();
        // Stops at the first mismatch rather than repeating it for every later step.
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(list.front(), plain.front());
    EXPECT_EQ(list.back(), plain.back());
}

} // namespace
} // namespace qv::draw::internal
