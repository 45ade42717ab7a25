#pragma once
// What the general heap does with memory a command frees. By default the C library maps
// every block over 128 KB apart and hands it straight back to the system when freed, so the
// next command over the same shapes takes it again a page at a time: on a virtual machine
// a page fault and a cleared page cost more than the work done in them (grouping 10,000
// shapes spent a third of its time so). The host keeps such blocks in the heap, where the
// next command finds them.
//
// The heap's memory comes in huge pages through the C library's own switch, which the
// program sets when it starts (platform/core/HugePageHeap.h).
namespace qv::draw::internal {

// Idempotent; the host calls it when it starts. False where the allocator is not the C
// library's (sanitizer builds keep their own): nothing was set.
bool KeepFreedHeapMemory();

} // namespace qv::draw::internal
