#pragma once
// Keys of shape nodes: what ranges and search answers hold instead of shared pointers.
//
// A key is a slot of one table for the whole run and the slot's generation. A node takes
// a slot when it is made and gives it back when it is freed; the slot's next node has
// another generation, so a key whose node is gone finds nothing, never another node. A
// range of keys therefore keeps no shape in memory, costs one plain store a shape to
// build and nothing to free, and can still tell safely that a member no longer exists.
//
// The host runs on one thread (as the static ids do); the table is not locked.
#include <QtGlobal>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace qv::draw::internal {

struct ShapeNode;

using ShapeKey = quint64; // 0: no shape
using KeyList = std::vector<ShapeKey>;

class NodeKeys {
public:
    // The node of a key; null when that node no longer exists (or for 0).
    static ShapeNode* find(ShapeKey k) {
        const uint32_t slot = uint32_t(k);
        if (slot >= s_size) return nullptr;
        const Entry& e = s_entries[slot];
        return e.gen == uint32_t(k >> 32) ? e.node : nullptr;
    }
    // Where the key's entry lies (to prefetch), null for a key never given.
    static const void* entryOf(ShapeKey k) {
        const uint32_t slot = uint32_t(k);
        return slot < s_size ? &s_entries[slot] : nullptr;
    }
    static ShapeKey enter(ShapeNode* n) {
        uint32_t slot;
        if (s_free != kNone) {
            slot = s_free;
            s_free = s_entries[slot].nextFree;
        } else {
            if (s_size == s_capacity) grow();
            slot = s_size++;
            s_entries[slot].gen = 1;
        }
        Entry& e = s_entries[slot];
        e.node = n;
        e.nextFree = kNone;
        return (ShapeKey(e.gen) << 32) | slot;
    }
    static void leave(ShapeKey k) {
        const uint32_t slot = uint32_t(k);
        Entry& e = s_entries[slot];
        e.node = nullptr;
        // Generations stay below 2^31: a key shifted by one bit still fits (change logs).
        e.gen = e.gen + 1 >= (uint32_t(1) << 31) ? 1 : e.gen + 1;
        e.nextFree = s_free;
        s_free = slot;
    }

private:
    static constexpr uint32_t kNone = ~uint32_t(0);
    struct Entry {
        ShapeNode* node;
        uint32_t gen;
        uint32_t nextFree;
    };
    // Never freed: nodes held by statics may be freed after every other static is gone.
    static inline Entry* s_entries = nullptr;
    static inline uint32_t s_size = 0, s_capacity = 0, s_free = kNone;

    static void grow() {
        const uint32_t want = s_capacity ? s_capacity * 2 : 4096;
        auto* bigger = static_cast<Entry*>(std::realloc(static_cast<void*>(s_entries), sizeof(Entry) * want));
        if (!bigger) throw std::bad_alloc();
        s_entries = bigger;
        s_capacity = want;
    }
};

} // namespace qv::draw::internal
