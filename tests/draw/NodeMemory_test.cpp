// Shape nodes cut from blocks of their own: live nodes never share memory, whatever the
// order nodes are made and freed in; emptied blocks beyond a few go back.
#include "automation/draw/internal/Nodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

using namespace qv::draw::internal;

namespace {

// More nodes than one block holds, so that orders cross blocks.
constexpr int kNodes = 9000;

// Every live node still holds the mark it was given: none was handed out twice.
::testing::AssertionResult intact(const std::vector<ShapePtr>& nodes) {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i] && (nodes[i]->staticId != int(i) + 1 || nodes[i]->d.rotation != double(i)))
            return ::testing::AssertionFailure() << "node " << i << " was overwritten";
    return ::testing::AssertionSuccess();
}

void mark(std::vector<ShapePtr>& nodes, size_t i) {
    nodes[i] = makeNode();
    nodes[i]->staticId = int(i) + 1;
    nodes[i]->d.rotation = double(i);
}

// Every node's place once, in an order far from made order.
std::vector<size_t> scatteredOrder() {
    std::vector<size_t> order(kNodes);
    std::iota(order.begin(), order.end(), size_t(0));
    for (size_t i = 0; i < order.size(); ++i) std::swap(order[i], order[(i * 7919) % order.size()]);
    return order;
}

} // namespace

TEST(NodeMemory, LiveNodesNeverShareMemoryWhateverTheOrder) {
    std::vector<size_t> forward(kNodes);
    std::iota(forward.begin(), forward.end(), size_t(0));
    std::vector<size_t> backward(forward.rbegin(), forward.rend());
    std::vector<size_t> oddsFirst;
    for (size_t i = 1; i < kNodes; i += 2) oddsFirst.push_back(i);
    for (size_t i = 0; i < kNodes; i += 2) oddsFirst.push_back(i);
    const std::vector<size_t> scattered = scatteredOrder();
    const struct {
        const char* name;
        const std::vector<size_t>& order;
    } rows[] = {{"first made first freed", forward},
                {"last made first freed", backward},
                {"every other, then the rest", oddsFirst},
                {"scattered", scattered}};
    for (const auto& row : rows) {
        std::vector<ShapePtr> nodes(kNodes);
        for (size_t i = 0; i < kNodes; ++i) mark(nodes, i);
        EXPECT_TRUE(intact(nodes)) << row.name;
        // Half freed, then made again into the room they left.
        for (size_t k = 0; k < kNodes / 2; ++k) nodes[row.order[k]].reset();
        EXPECT_TRUE(intact(nodes)) << row.name;
        for (size_t k = 0; k < kNodes / 2; ++k) mark(nodes, row.order[k]);
        EXPECT_TRUE(intact(nodes)) << row.name;
        for (size_t k : row.order) nodes[k].reset();
    }
}

TEST(NodeMemory, EmptiedBlocksBeyondTheKeptOnesGoBack) {
    const size_t before = NodeMemory::blocksHeld();
    std::vector<ShapePtr> nodes(120'000); // about 40 blocks
    for (size_t i = 0; i < nodes.size(); ++i) mark(nodes, i);
    const size_t peak = NodeMemory::blocksHeld();
    EXPECT_TRUE(intact(nodes));
    nodes.clear();
    if (peak == 0) GTEST_SKIP() << "nodes come from the general heap in this build";
    EXPECT_GE(peak, before + 24);
    EXPECT_LE(NodeMemory::blocksHeld(), before + 16);
}

// Blocks given back lazily are taken again for the next nodes, whole and sound, before any
// new block is mapped.
TEST(NodeMemory, BlocksGivenBackAreTakenAgainForTheNextNodes) {
    std::vector<ShapePtr> nodes(120'000);
    for (size_t i = 0; i < nodes.size(); ++i) mark(nodes, i);
    const size_t peak = NodeMemory::blocksHeld();
    if (peak == 0) GTEST_SKIP() << "nodes come from the general heap in this build";
    for (size_t k : scatteredOrder()) nodes[k].reset();
    nodes.clear();
    nodes.resize(120'000);
    for (size_t i = 0; i < nodes.size(); ++i) mark(nodes, i);
    EXPECT_TRUE(intact(nodes));
    EXPECT_LE(NodeMemory::blocksHeld(), peak);
    nodes.clear();
}

TEST(NodeMemory, ANodeSeenOnlyWeaklyIsGoneButItsPlaceStaysUntilTheLastWeakReference) {
    std::weak_ptr<ShapeNode> weak;
    {
        ShapePtr n = makeNode();
        weak = n;
        n->staticId = 42;
    }
    EXPECT_TRUE(weak.expired());
    std::vector<ShapePtr> nodes(kNodes);
    for (size_t i = 0; i < kNodes; ++i) mark(nodes, i);
    EXPECT_TRUE(weak.expired()) << "the count block of a weakly seen node is not handed out again";
    EXPECT_TRUE(intact(nodes));
}

TEST(NodeMemory, NodesMadeAfterTheirBlocksEmptiedLieInTheOrderTheyAreMade) {
    // A closed document frees its nodes in no useful order; the next document's shapes,
    // made one after another, are read in that order and should lie so in memory.
    std::vector<ShapePtr> nodes(kNodes);
    for (size_t i = 0; i < kNodes; ++i) mark(nodes, i);
    for (size_t k : scatteredOrder()) nodes[k].reset();
    for (size_t i = 0; i < kNodes; ++i) mark(nodes, i);
    EXPECT_TRUE(intact(nodes));
    if (NodeMemory::blocksHeld() == 0) GTEST_SKIP() << "nodes come from the general heap in this build";
    // Within a block, each node after the one made before it.
    constexpr std::uintptr_t kBlock = std::uintptr_t(2) << 20;
    size_t backwards = 0;
    for (size_t i = 1; i < kNodes; ++i) {
        const auto a = reinterpret_cast<std::uintptr_t>(nodes[i - 1].get()),
                   b = reinterpret_cast<std::uintptr_t>(nodes[i].get());
        if (a / kBlock == b / kBlock && b < a) ++backwards;
    }
    EXPECT_EQ(backwards, 0u);
}
