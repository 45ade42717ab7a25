#include "text/UnitScan.h"

#include <algorithm>
#include <cstdint>

namespace qv::regexp {

namespace {

// Blocks without an exit inside, each folded into two minimums of 16-bit lanes (zero once
// a unit of the kind was met), so that the compiler tests a whole vector at once.
constexpr qsizetype kBlock = 1024;

[[gnu::always_inline]] inline UnitsSeen scanBlocks(const char16_t* p, qsizetype n) {
    UnitsSeen seen;
    qsizetype i = 0;
    for (; i + kBlock <= n && !(seen.surrogate && seen.noBreakSpace); i += kBlock) {
        uint16_t surrogate = 0xFFFF, space = 0xFFFF;
        for (qsizetype k = 0; k < kBlock; ++k) {
            const uint16_t c = p[i + k];
            surrogate = std::min(surrogate, uint16_t((c & 0xF800u) ^ 0xD800u));
            space = std::min(space, uint16_t(c ^ 0x00A0u));
        }
        seen.surrogate = seen.surrogate || surrogate == 0;
        seen.noBreakSpace = seen.noBreakSpace || space == 0;
    }
    for (; i < n; ++i) {
        seen.surrogate = seen.surrogate || (p[i] & 0xF800u) == 0xD800u;
        seen.noBreakSpace = seen.noBreakSpace || p[i] == 0x00A0u;
    }
    return seen;
}

UnitsSeen scanPlain(const char16_t* p, qsizetype n) { return scanBlocks(p, n); }

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2")]] UnitsSeen scanAvx2(const char16_t* p, qsizetype n) { return scanBlocks(p, n); }
[[gnu::target("avx512f,avx512bw")]] UnitsSeen scanAvx512(const char16_t* p, qsizetype n) {
    return scanBlocks(p, n);
}
#endif

using Scan = UnitsSeen (*)(const char16_t*, qsizetype);

Scan chosenScan() {
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw"))
        return scanAvx512;
    if (__builtin_cpu_supports("avx2"))
        return scanAvx2;
#endif
    return scanPlain;
}

} // namespace

UnitsSeen ScanUnits(const char16_t* Units, qsizetype Count) {
    static const Scan scan = chosenScan();
    return scan(Units, Count);
}

} // namespace qv::regexp
