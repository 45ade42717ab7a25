#pragma once
// Reading the boxes of many shapes in a row (a range's first box read, a search down a long
// range, a joint box with outlines) waits on memory at every shape once a page's nodes no
// longer stay in the processor's caches: for its node, then its members' list, then each
// member, then a text's data, one after another. A loop that knows which shapes it reads
// next asks for those lines a few shapes ahead, in stages, each of which reads only what
// an earlier stage brought near. Nothing here changes anything, and a prefetch never
// faults, wherever it points.
#include "automation/draw/internal/Nodes.h"

#include <cstddef>
#include <cstdint>

namespace qv::draw::internal {

class BoxReadAhead {
public:
    // members: the members' boxes are read even where the shape's own box is known (a
    // search that enters groups, a box with outlines).
    explicit BoxReadAhead(bool members) : m_members(members) {}

    // Call before reading position i of count; nodeAt(j) answers the node at position j
    // (null for none).
    template <class NodeAt> void step(size_t i, size_t count, NodeAt&& nodeAt) const {
        if (i + 16 < count) lines(nodeAt(i + 16));
        if (i + 12 < count) next(nodeAt(i + 12), 0);
        if (i + 8 < count) next(nodeAt(i + 8), 1);
        if (i + 4 < count) next(nodeAt(i + 4), 2);
        if (i + 2 < count) next(nodeAt(i + 2), 3);
    }

    // The same over a list of keys, which it reads through the key table.
    void step(size_t i, const KeyList& keys) const {
        if (i + 24 < keys.size()) entry(keys[i + 24]);
        step(i, keys.size(), [&](size_t j) { return NodeKeys::find(keys[j]); });
    }

    // Before making the handle of keys[i]: the key table, then the node's use counts.
    static void handles(size_t i, const KeyList& keys) {
        if (i + 16 < keys.size()) entry(keys[i + 16]);
        if (i + 8 < keys.size())
            if (const ShapeNode* n = NodeKeys::find(keys[i + 8])) {
                __builtin_prefetch(reinterpret_cast<const char*>(n) - 16, 1);
                __builtin_prefetch(n);
            }
    }

    // What a box read and a search's test touch of the node itself: its use counts (just
    // before it), its head up to the outline's width, and its text's handle.
    static void lines(const ShapeNode* n) {
        if (!n) return;
        const auto at = reinterpret_cast<std::uintptr_t>(n);
        const auto end = reinterpret_cast<std::uintptr_t>(&n->d.outline.width);
        for (std::uintptr_t p = at - 16; p < end; p += 64) __builtin_prefetch(reinterpret_cast<const void*>(p));
        __builtin_prefetch(&n->d.outline.width);
        __builtin_prefetch(&n->d.text);
    }

private:
    static void entry(ShapeKey k) {
        if (const void* e = NodeKeys::entryOf(k)) __builtin_prefetch(e);
    }

    // The text's data (the layout memo in it) and, a stage later, its runs.
    static void text(const ShapeNode* n, int stage) {
        if (n->d.type != TypeText || !n->d.text) return;
        const TextData& t = n->d.text.get();
        if (stage == 0) {
            // Up to the memo's runs, which a box read compares.
            const auto at = reinterpret_cast<std::uintptr_t>(&t);
            const auto end = reinterpret_cast<std::uintptr_t>(&t.laidOut.runs) + 48;
            for (std::uintptr_t p = at - 16; p < end; p += 64) __builtin_prefetch(reinterpret_cast<const void*>(p));
        } else if (!t.runs.empty()) {
            __builtin_prefetch(t.runs.data());
        }
    }

    void next(const ShapeNode* n, int stage) const {
        if (!n) return;
        if (!n->isGroupLike()) {
            if (!n->boxValid && stage < 2) text(n, stage);
            return;
        }
        if (n->boxValid && !m_members) return;
        const ShapeList& members = n->children;
        if (members.empty() || members.size() > 16) return;
        if (stage == 0) {
            __builtin_prefetch(members.data());
            return;
        }
        for (const ShapePtr& m : members) {
            if (!m) continue;
            if (stage == 1) lines(m.get());
            else if (!m->boxValid) text(m.get(), stage - 2);
        }
    }

    bool m_members;
};

} // namespace qv::draw::internal
