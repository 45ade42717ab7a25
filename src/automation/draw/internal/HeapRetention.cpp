#include "automation/draw/internal/HeapRetention.h"

#include <malloc.h>
#include <mutex>

namespace qv::draw::internal {

void KeepFreedHeapMemory() {
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(__GLIBC__)
        // Blocks below 32 MB (a range's index, a layer's boxes, a page's grid) come from
        // the heap and go back into it; larger ones (pictures) are still mapped apart.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        // The heap grows 16 MB at a time and keeps up to 64 MB free at its top before
        // any of it goes back to the system.
        mallopt(M_TOP_PAD, 16 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    });
}

} // namespace qv::draw::internal
