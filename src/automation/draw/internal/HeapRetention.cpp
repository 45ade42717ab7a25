#include "automation/draw/internal/HeapRetention.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

extern "C" char end; // the end of the program's data, where its heap may begin (end(3))

namespace qv::draw::internal {

namespace {

constexpr int kMmapThreshold = 32 << 20, kTopPad = 16 << 20;

// The heap's end as far as it was asked for in huge pages; 0 before the host's start.
std::atomic<std::uintptr_t> g_hugeTo{0};

std::uintptr_t heapEnd() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

void askHugePages(std::uintptr_t from, std::uintptr_t to) {
#ifdef MADV_HUGEPAGE
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    from = (from + page - 1) & ~(page - 1);
    to &= ~(page - 1);
    // Whole 2 MB stretches of the range come as huge pages when first touched; the system
    // may refuse (no huge pages configured): the heap then stays as it was.
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)from;
    (void)to;
#endif
}

} // namespace

bool KeepFreedHeapMemory() {
    static const bool kept = [] {
#if defined(__GLIBC__)
        // Blocks below 32 MB (a range's index, a layer's boxes, a page's grid) come from
        // the heap and go back into it; larger ones (pictures) are still mapped apart.
        // The heap grows 16 MB at a time and keeps up to 64 MB free at its top before any
        // of it goes back to the system. (A sanitizer's stand-in answers 0 to each.)
        if (mallopt(M_MMAP_THRESHOLD, kMmapThreshold) != 1 || mallopt(M_TOP_PAD, kTopPad) != 1 ||
            mallopt(M_TRIM_THRESHOLD, 64 << 20) != 1)
            return false;
        // Room for the first commands: a block just below the mapping threshold grows the
        // heap by it and the top pad, some 47 MB, and freed it stays at the top (below the
        // trim threshold), where the next pieces are cut from. Only its ends are written.
        void* volatile room = std::malloc(std::size_t(kMmapThreshold - (1 << 20)));
        const std::uintptr_t top = heapEnd();
        // The heap from its start: what the library took by growing it, and never below the
        // program's own data (a heap the system would not grow lies in mappings apart).
        askHugePages(std::max(top - mallinfo2().arena, reinterpret_cast<std::uintptr_t>(&::end)), top);
        g_hugeTo = top;
        std::free(room);
        return true;
#else
        return false;
#endif
    }();
    return kept;
}

void HugePagesForHeapGrowth() {
    const std::uintptr_t asked = g_hugeTo.load(std::memory_order_relaxed);
    if (asked == 0) return; // not the C library's heap, or the host never started
    const std::uintptr_t top = heapEnd();
    if (top > asked) askHugePages(asked, top);
    // A heap that gave its top back asks again from where it ends now when it grows.
    if (top != asked) g_hugeTo.store(top, std::memory_order_relaxed);
}

} // namespace qv::draw::internal
