#pragma once
// What the general heap does with memory a command frees. By default the C library hands
// the free top of the heap, and every large block, straight back to the system, so the next
// command over the same shapes takes it again a page at a time: on a virtual machine a
// page fault and a cleared page cost more than the work done in them (grouping 10,000
// shapes spent a third of its time so). The host keeps freed memory for the next command.
//
// And how the heap's memory comes from the system the first time: a page of 4 KB at a time,
// each with a fault of its own, is what made the first command after a start (an import,
// "置入" onto 10,000 pages) take two to ten times as long as the same command again. The
// host asks for the heap's memory in huge pages of 2 MB where the system gives them (one
// fault, and one mapping on a virtual machine, for 512 small pages).
namespace qv::draw::internal {

// Idempotent; the host calls it when it starts. False where the allocator is not the C
// library's (sanitizer builds keep their own): nothing was set. It also takes room at the
// heap's top for the commands to come (addresses only: no page of it is touched) and asks
// for the whole heap in huge pages.
bool KeepFreedHeapMemory();

// Asks for what the heap took from the system since the last call in huge pages too. The
// host calls it as each change of a document begins (a heap that did not grow costs a
// comparison: the C library answers the heap's end without asking the system).
void HugePagesForHeapGrowth();

} // namespace qv::draw::internal
