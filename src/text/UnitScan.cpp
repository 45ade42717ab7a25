/*
 * Finds in one pass whether a UTF-16 text holds any surrogate unit and any no-break space, by
 * keeping the minimum of each unit xor a fixed value. UnitScans lists the scanners this processor
 * can run, widest first (AVX-512BW, then AVX2, then the plain loop), and ScanUnits settles on the
 * first one at its first call. Each vector scanner passes texts shorter than one of its vectors to
 * the next narrower scanner, so the listed scanners give the same answers for any length.
 */
#include "text/UnitScan.h"

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace qv::regexp {

namespace {

// Two instructions per kind and vector: a unit xor U+D800 is below 0x800 exactly for the
// surrogates, a unit xor U+00A0 is 0 exactly for the no-break space; each kind keeps the
// minimum of its lanes, folded once at the end.
constexpr uint16_t kSurrogate = 0xD800, kSurrogateSpan = 0x0800, kNoBreakSpace = 0x00A0;

// Both minimums start at 0xFFFF, so an empty text reports neither kind. Example: 0xDC00 xor 0xD800
// is 0x0400, below 0x800, so it counts; 0xD7FF gives 0x0FFF and 0xE000 gives 0x3800, so neither
// counts.
UnitsSeen scanPlain(const char16_t* p, qsizetype n) {
    uint16_t surrogate = 0xFFFF, space = 0xFFFF;
    for (qsizetype i = 0; i < n; ++i) {
        surrogate = std::min(surrogate, uint16_t(p[i] ^ kSurrogate));
        space = std::min(space, uint16_t(p[i] ^ kNoBreakSpace));
    }
    return {surrogate < kSurrogateSpan, space == 0};
}

#if defined(__x86_64__) && defined(__GNUC__)
// The text between two matches is often a few hundred units: no part of a call costs more
// than a vector's work, the last units coming by one vector that overlaps the one before
// (a unit looked at twice changes nothing). Long texts stop early once both kinds are met.
constexpr qsizetype kBlock = 2048;

// Needs n of at least Lanes. Each 2048-unit block is read as vector pairs with two separate sets
// of minimums, merged only when folded. Whole vectors of the remainder follow, then one vector
// ending exactly at n. Example with Lanes 16 and n 40: no block, vectors at 0 and 16, then one at
// 24 that rereads units 24 to 31.
#define QV_SCAN_BODY(Vec, Lanes, Load, Xor, Min, Set1)                                                                 \
    const Vec toSurrogate = Set1(short(kSurrogate)), toSpace = Set1(short(kNoBreakSpace));                             \
    Vec surrogate = Set1(-1), space = Set1(-1), surrogate2 = surrogate, space2 = space;                                \
    qsizetype i = 0;                                                                                                   \
    for (; i + kBlock <= n; i += kBlock) {                                                                             \
        for (qsizetype k = 0; k < kBlock; k += 2 * Lanes) {                                                            \
            const Vec a = Load(p + i + k), b = Load(p + i + k + Lanes);                                                \
            surrogate = Min(surrogate, Xor(a, toSurrogate));                                                           \
            space = Min(space, Xor(a, toSpace));                                                                       \
            surrogate2 = Min(surrogate2, Xor(b, toSurrogate));                                                         \
            space2 = Min(space2, Xor(b, toSpace));                                                                     \
        }                                                                                                              \
        const UnitsSeen sofar = folded(Min(surrogate, surrogate2), Min(space, space2));                                \
        if (sofar.surrogate && sofar.noBreakSpace)                                                                     \
            return sofar;                                                                                              \
    }                                                                                                                  \
    for (; i + Lanes <= n; i += Lanes) {                                                                               \
        const Vec a = Load(p + i);                                                                                     \
        surrogate = Min(surrogate, Xor(a, toSurrogate));                                                               \
        space = Min(space, Xor(a, toSpace));                                                                           \
    }                                                                                                                  \
    if (i < n) {                                                                                                       \
        const Vec a = Load(p + n - Lanes);                                                                             \
        surrogate = Min(surrogate, Xor(a, toSurrogate));                                                               \
        space = Min(space, Xor(a, toSpace));                                                                           \
    }                                                                                                                  \
    return folded(Min(surrogate, surrogate2), Min(space, space2));

// The minimums were taken unsigned, so the sixteen lanes are stored to an aligned array and their
// smallest value is tested as in scanPlain.
[[gnu::target("avx2")]] inline UnitsSeen folded(__m256i surrogate, __m256i space) {
    alignas(32) uint16_t s[16], b[16];
    _mm256_store_si256(reinterpret_cast<__m256i*>(s), surrogate);
    _mm256_store_si256(reinterpret_cast<__m256i*>(b), space);
    return {*std::min_element(s, s + 16) < kSurrogateSpan, *std::min_element(b, b + 16) == 0};
}

[[gnu::target("avx2")]] inline __m256i load256(const char16_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Below 16 units the final load at p + n - 16 would start before the text, so short texts go to
// scanPlain.
[[gnu::target("avx2")]] UnitsSeen scanAvx2(const char16_t* p, qsizetype n) {
    if (n < 16)
        return scanPlain(p, n);
    QV_SCAN_BODY(__m256i, 16, load256, _mm256_xor_si256, _mm256_min_epu16, _mm256_set1_epi16)
}

// Mask compares set a bit per lane: any lane below 0x800, or any lane equal to 0, sets its flag.
[[gnu::target("avx512f,avx512bw")]] inline UnitsSeen folded(__m512i surrogate, __m512i space) {
    return {_mm512_cmplt_epu16_mask(surrogate, _mm512_set1_epi16(short(kSurrogateSpan))) != 0,
            _mm512_cmpeq_epi16_mask(space, _mm512_setzero_si512()) != 0};
}

[[gnu::target("avx512f,avx512bw")]] inline __m512i load512(const char16_t* p) { return _mm512_loadu_si512(p); }

[[gnu::target("avx512f,avx512bw")]] UnitsSeen scanAvx512(const char16_t* p, qsizetype n) {
    // The AVX2 scanner, in turn, hands fewer than 16 units to scanPlain.
    if (n < 32)
        return scanAvx2(p, n);
    QV_SCAN_BODY(__m512i, 32, load512, _mm512_xor_si512, _mm512_min_epu16, _mm512_set1_epi16)
}

#undef QV_SCAN_BODY
#endif

} // namespace

std::vector<UnitScan> UnitScans() {
    std::vector<UnitScan> scans;
#if defined(__x86_64__) && defined(__GNUC__)
    // The CPU model must be initialised before __builtin_cpu_supports is asked.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw"))
        scans.push_back(scanAvx512);
    if (__builtin_cpu_supports("avx2"))
        scans.push_back(scanAvx2);
#endif
    // The plain scanner is always added, so the list is never empty and front() in ScanUnits
    // always has an entry.
    scans.push_back(scanPlain);
    return scans;
}

UnitsSeen ScanUnits(const char16_t* Units, qsizetype Count) {
    // A function-local static: the processor is checked only on the first call, and every later
    // call reuses that scanner.
    static const UnitScan scan = UnitScans().front();
    return scan(Units, Count);
}

} // namespace qv::regexp
