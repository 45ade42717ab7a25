#include "automation/draw/internal/HeapRetention.h"

#include <cstdlib>
#include <malloc.h>

namespace qv::draw::internal {

bool KeepFreedHeapMemory() {
    static const bool kept = [] {
#if defined(__GLIBC__)
        constexpr int kMmapThreshold = 32 << 20;
        // Blocks below 32 MB (a range's index, a layer's boxes, a page's grid) come from
        // the heap and go back into it; larger ones (pictures) are still mapped apart. (A
        // sanitizer's stand-in answers 0.)
        if (mallopt(M_MMAP_THRESHOLD, kMmapThreshold) != 1)
            return false;
        // The heap grown once by a block just below the threshold, and given back. The
        // library asks for huge pages only for a growth of a huge page or more: without this
        // the stretch the heap grew to in smaller steps while the program started (some 3 MB)
        // stayed in small pages, and a first command's small blocks, cut from the free
        // pieces there, came a 4 KB fault at a time (the first union grouping of 10,000
        // shapes: 16-241 faults against 14-18). After it the whole heap lies in memory asked
        // for in huge pages (/proc/self/smaps). Only the block's ends are written.
        void* volatile room = std::malloc(std::size_t(kMmapThreshold - (1 << 20)));
        std::free(room);
        return true;
#else
        return false;
#endif
    }();
    return kept;
}

} // namespace qv::draw::internal
