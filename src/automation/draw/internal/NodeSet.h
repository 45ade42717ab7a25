#pragma once
// A few nodes to look for in a long container list: a sorted array of their addresses,
// so that one pass over a layer of thousands of shapes costs a binary search per element
// instead of a hash of every position (grouping 4 shapes on a 10,000-shape layer).
#include <algorithm>
#include <vector>

namespace qv::draw::internal {

struct ShapeNode;

class NodeSet {
public:
    NodeSet() = default;
    template <class It, class Get> NodeSet(It first, It last, Get get) {
        for (; first != last; ++first) m_nodes.push_back(get(*first));
        std::sort(m_nodes.begin(), m_nodes.end());
        m_nodes.erase(std::unique(m_nodes.begin(), m_nodes.end()), m_nodes.end());
    }
    bool contains(const ShapeNode* n) const {
        // Most elements of a long list lie outside the few addresses asked for.
        if (m_nodes.empty() || n < m_nodes.front() || n > m_nodes.back()) return false;
        return std::binary_search(m_nodes.begin(), m_nodes.end(), n);
    }
    size_t size() const { return m_nodes.size(); }
    bool empty() const { return m_nodes.empty(); }

private:
    std::vector<const ShapeNode*> m_nodes;
};

} // namespace qv::draw::internal
