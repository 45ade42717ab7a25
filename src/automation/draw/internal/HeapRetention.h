#pragma once
// What the general heap does with memory a command frees. By default the C library hands
// the free top of the heap, and every large block, straight back to the system, so the next
// command over the same shapes takes it again a page at a time: on a virtual machine a
// page fault and a cleared page cost more than the work done in them (grouping 10,000
// shapes spent a third of its time so). The host keeps freed memory for the next command.
namespace qv::draw::internal {

// Idempotent; the host calls it when it starts. False where the allocator is not the C
// library's (sanitizer builds keep their own): nothing was set.
bool KeepFreedHeapMemory();

} // namespace qv::draw::internal
