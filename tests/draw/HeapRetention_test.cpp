// Memory a command frees stays with the process for the next command instead of going back
// to the system (and being faulted in again a page at a time).
#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/internal/HeapRetention.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Bytes of the process resident in memory now.
long long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Whether the system would give the memory at `p` huge pages when first touched (its
// mapping's THPeligible in /proc/self/smaps); nullopt where the system does not say.
std::optional<bool> hugePagesAt(const void* p) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        if (std::istringstream(line) >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.rfind("THPeligible:", 0) == 0) return line.find('1') != std::string::npos;
    }
    return std::nullopt;
}

// Huge pages as the system hands them out: only to memory asked for them ("madvise").
bool hugePagesOnRequest() {
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(mode, text);
    return text.find("[madvise]") != std::string::npos;
}

// In a process started afresh (a heap as a program's start leaves it): whether the memory
// of a block taken after the host's start, and of a block taken once the heap grew past
// its room (before and after the next change of a document), would come in huge pages.
// The heap grows in the middle of one command group, as in a batch that keeps what it
// makes: the change after the growth is no new undo step. Exits 0 when they are as they
// should be.
[[noreturn]] void checkHugePages(bool grow) {
    qv::draw::Application app = qv::draw::Application::Start(QStringLiteral("CorelDRAW 2021"));
    void* first = std::malloc(1 << 20);
    std::memset(first, 1, 1 << 20);
    if (!grow) std::_Exit(hugePagesAt(first).value_or(false) ? 0 : 1);
    qv::draw::Document doc = app.CreateDocument();
    doc.BeginCommandGroup(QStringLiteral("batch"));
    doc.ActiveLayer().CreateRectangle(0, 10, 10, 0);
    // Blocks kept until the heap took more from the system than the room it had.
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::vector<void*> blocks;
    while (reinterpret_cast<std::uintptr_t>(sbrk(0)) <= end + (4 << 20)) blocks.push_back(std::malloc(1 << 20));
    void* beyond = std::malloc(1 << 20);
    const bool before = hugePagesAt(beyond).value_or(true);
    doc.ActiveLayer().CreateRectangle(0, 20, 10, 10);
    std::_Exit(!before && hugePagesAt(beyond).value_or(false) ? 0 : 1);
}

} // namespace

TEST(HeapRetention, TheHeapsMemoryComesInHugePagesFromTheStartAndAsItGrows) {
    if (!qv::draw::internal::KeepFreedHeapMemory()) GTEST_SKIP() << "the allocator is not the C library's here";
    if (!hugePagesOnRequest()) GTEST_SKIP() << "the system gives huge pages always or never, not on request";
    std::vector<char> probe(64);
    if (!hugePagesAt(probe.data())) GTEST_SKIP() << "the system does not say which memory may take huge pages";
    // Each in a process of its own: this one's heap has long been used.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(checkHugePages(false), ::testing::ExitedWithCode(0), "")
        << "the heap's room after the start is not asked for in huge pages";
    EXPECT_EXIT(checkHugePages(true), ::testing::ExitedWithCode(0), "")
        << "what the heap took when it grew is not asked for in huge pages at the next change";
}

TEST(HeapRetention, MemoryACommandFreedIsKeptForTheNext) {
    qv::draw::Application::Start(QStringLiteral("CorelDRAW 2021"));
    if (!qv::draw::internal::KeepFreedHeapMemory()) GTEST_SKIP() << "the allocator is not the C library's here";
    // Blocks the size of a large range's index, freed when the command ends.
    constexpr size_t kBlock = 1 << 20, kBlocks = 40;
    std::vector<char*> blocks;
    for (size_t i = 0; i < kBlocks; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), int(i), kBlock);
    }
    const long long used = residentBytes();
    for (char* b : blocks) std::free(b);
    EXPECT_GT(residentBytes(), used - (long long)(kBlock * kBlocks) / 4)
        << "most of the 40 MB just freed went back to the system";
}
