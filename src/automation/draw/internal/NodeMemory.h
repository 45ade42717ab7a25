#pragma once
// Memory for shape nodes. A document holds a node for every shape, and imports and opens
// make tens of thousands at once. Taken from the general heap, each node's pages are
// faulted in 4 KB at a time, which on a virtual machine costs more than making the node:
// here nodes are cut from 2 MB blocks of their own, which the kernel may back by huge
// pages (one fault for the block). Up to 16 emptied blocks (32 MB) are kept for the next
// shapes; further ones go back to the system when their last node is freed, lazily: the
// system takes their pages when it needs memory, until then the next shapes reuse them.
//
// Nodes are made and freed on the host's thread, as their keys are (NodeKeys.h). Under
// AddressSanitizer nodes come from the general heap, so that a node used after it was
// freed is caught.
#include <cstddef>
#include <memory>
#include <new>

namespace qv::draw::internal {

class NodeMemory {
public:
    // A block of `size` bytes (at most 16-aligned): the node blocks' size when it is
    // theirs, else from the general heap.
    static void* take(std::size_t size);
    static void give(void* p, std::size_t size) noexcept;
    // Blocks of 2 MB held now (not those given back lazily), and the bytes of the nodes in
    // them (tests, benchmarks).
    static std::size_t blocksHeld();
    static std::size_t bytesInUse();
};

// An allocator for std::allocate_shared: the node and its count in one piece.
template <class T> struct NodeAllocator {
    using value_type = T;
    NodeAllocator() = default;
    template <class U> NodeAllocator(const NodeAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= 16);
        return static_cast<T*>(n == 1 ? NodeMemory::take(sizeof(T)) : ::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1) NodeMemory::give(p, sizeof(T));
        else ::operator delete(p);
    }
    template <class U> bool operator==(const NodeAllocator<U>&) const noexcept { return true; }
};

} // namespace qv::draw::internal
