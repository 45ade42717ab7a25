#include "automation/draw/internal/HeapRetention.h"

#include <malloc.h>

namespace qv::draw::internal {

bool KeepFreedHeapMemory() {
    static const bool kept = [] {
#if defined(__GLIBC__)
        // Blocks below 32 MB (a range's index, a layer's boxes, a page's grid) come from
        // the heap and go back into it; larger ones (pictures) are still mapped apart.
        // The heap grows 16 MB at a time and keeps up to 64 MB free at its top before any
        // of it goes back to the system. (A sanitizer's stand-in answers 0 to each.)
        return mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1 && mallopt(M_TOP_PAD, 16 << 20) == 1 &&
               mallopt(M_TRIM_THRESHOLD, 64 << 20) == 1;
#else
        return false;
#endif
    }();
    return kept;
}

} // namespace qv::draw::internal
