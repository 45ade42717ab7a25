#include "automation/draw/internal/NodeMemory.h"

#include <cstdint>
#include <sys/mman.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QV_NODES_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_NODES_FROM_HEAP 1
#endif
#endif

namespace qv::draw::internal {

namespace {

constexpr std::size_t kBlock = std::size_t(2) << 20; // a huge page
constexpr std::size_t kHead = 64;                    // the block's own fields, then nodes
// Empty blocks kept for the next shapes (32 MB, the nodes of about 47,000): a document
// closed and the next opened or imported (a batch) reuse their memory instead of the
// system zeroing fresh pages for them.
constexpr std::size_t kKeepEmpty = 16;
// Further emptied blocks go back to the system lazily (MADV_FREE): it takes their pages
// when it needs memory, and until then the next shapes take them again without a fault
// and a cleared page each (a batch of 10,000 copies undone and made again spent a third
// of its time so). Their addresses are remembered apart, up to 1 GB of them; past that,
// and where the system cannot free lazily, a block is unmapped at once.
constexpr std::size_t kLendAtMost = 512;

// A block's fields, at its start; a node finds its block by rounding its address down.
struct Block {
    Block* prev = nullptr; // in the list of blocks with room
    Block* next = nullptr;
    void* free = nullptr;  // nodes given back, each holding the next
    std::size_t used = 0;  // nodes handed out and not given back
    std::size_t cut = 0;   // nodes cut from the block so far (the rest never touched)
    bool listed = false;
    bool empty = false; // kept while no node is in it
};
static_assert(sizeof(Block) <= kHead);

class Blocks {
public:
    void* take(std::size_t size) {
        if (m_size == 0) {
            m_size = (size + 15) & ~std::size_t(15);
            m_perBlock = (kBlock - kHead) / m_size;
        }
        if ((size + 15) / 16 != m_size / 16) return nullptr; // not a node
        Block* b = m_room;
        if (!b) {
            b = newBlock();
            link(b);
        }
        void* p;
        if (b->free) {
            p = b->free;
            b->free = *static_cast<void**>(p);
        } else {
            p = reinterpret_cast<char*>(b) + kHead + b->cut++ * m_size;
        }
        if (b->empty) {
            b->empty = false;
            --m_empty;
        }
        ++b->used;
        ++m_inUse;
        if (!b->free && b->cut == m_perBlock) unlink(b); // full
        return p;
    }

    // False when `p` was not cut from a block.
    bool give(void* p, std::size_t size) {
        if (m_size == 0 || (size + 15) / 16 != m_size / 16) return false;
        Block* b = reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlock - 1));
        *static_cast<void**>(p) = b->free;
        b->free = p;
        --b->used;
        --m_inUse;
        if (b->used == 0) {
            if (m_empty == kKeepEmpty) { // others kept already (one of them has room)
                if (b->listed) unlink(b);
                giveBack(b);
                --m_held;
                return true;
            }
            // Cut afresh from its start: the next shapes, made one after another, then lie
            // one after another in memory rather than in the order the last ones were freed
            // (which a closed document gives in no useful order), so reading a range in
            // creation or page order walks memory forwards.
            b->free = nullptr;
            b->cut = 0;
            b->empty = true;
            ++m_empty;
        }
        if (!b->listed) link(b);
        return true;
    }

    std::size_t held() const { return m_held; }
    std::size_t bytesInUse() const { return m_inUse * m_size; }

private:
    // Nothing of the block is read again unless it is taken back through newBlock, which
    // writes its fields afresh (a page the system took comes back cleared).
    void giveBack(Block* b) {
#ifdef MADV_FREE
        if (m_lent.size() < kLendAtMost && madvise(b, kBlock, MADV_FREE) == 0) {
            m_lent.push_back(b);
            return;
        }
#endif
        munmap(b, kBlock);
    }

    Block* newBlock() {
        if (!m_lent.empty()) {
            void* at = m_lent.back();
            m_lent.pop_back();
            ++m_held;
            return new (at) Block;
        }
        // Twice the size, then cut to a 2 MB boundary: nodes find their block by address.
        void* raw = mmap(nullptr, 2 * kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t at = (start + kBlock - 1) & ~(kBlock - 1);
        if (at > start) munmap(raw, at - start);
        if (const std::uintptr_t end = start + 2 * kBlock; end > at + kBlock)
            munmap(reinterpret_cast<void*>(at + kBlock), end - at - kBlock);
        madvise(reinterpret_cast<void*>(at), kBlock, MADV_HUGEPAGE);
        ++m_held;
        return new (reinterpret_cast<void*>(at)) Block;
    }
    // Blocks with room, the one given to last first (its memory is warm).
    void link(Block* b) {
        b->prev = nullptr;
        b->next = m_room;
        if (m_room) m_room->prev = b;
        m_room = b;
        b->listed = true;
    }
    void unlink(Block* b) {
        if (b->prev) b->prev->next = b->next;
        else m_room = b->next;
        if (b->next) b->next->prev = b->prev;
        b->prev = b->next = nullptr;
        b->listed = false;
    }

    std::size_t m_size = 0, m_perBlock = 0, m_held = 0, m_empty = 0, m_inUse = 0;
    Block* m_room = nullptr;
    std::vector<void*> m_lent; // blocks given back lazily, each still mapped
};

// Never destroyed: nodes held by statics may be freed after every other static is gone.
Blocks& blocks() {
    static Blocks* b = new Blocks;
    return *b;
}

} // namespace

void* NodeMemory::take(std::size_t size) {
#ifndef QV_NODES_FROM_HEAP
    if (void* p = blocks().take(size)) return p;
#endif
    return ::operator new(size);
}

void NodeMemory::give(void* p, [[maybe_unused]] std::size_t size) noexcept {
#ifndef QV_NODES_FROM_HEAP
    if (blocks().give(p, size)) return;
#endif
    ::operator delete(p);
}

std::size_t NodeMemory::blocksHeld() { return blocks().held(); }

std::size_t NodeMemory::bytesInUse() { return blocks().bytesInUse(); }

} // namespace qv::draw::internal
