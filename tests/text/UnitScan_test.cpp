// The one-pass scan for surrogates and no-break spaces: every length around the vector and
// block widths, the unit of each kind at every place (the first and last units included,
// where vectors overlap or the text ends inside one), texts that start off the vector
// alignment, and the neighbours of each kind that are neither; each way of scanning the
// processor can run gives the same answers.
#include "text/UnitScan.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qv::regexp;

namespace {

UnitsSeen unitByUnit(const std::vector<char16_t>& units, size_t from) {
    UnitsSeen seen;
    for (size_t i = from; i < units.size(); ++i) {
        seen.surrogate = seen.surrogate || (units[i] >= 0xD800 && units[i] <= 0xDFFF);
        seen.noBreakSpace = seen.noBreakSpace || units[i] == 0x00A0;
    }
    return seen;
}

// Each way of scanning the processor can run, and the one ScanUnits takes.
void expectSame(const std::vector<char16_t>& units, size_t from, const char* what) {
    const UnitsSeen want = unitByUnit(units, from);
    static const std::vector<UnitScan> scans = [] {
        std::vector<UnitScan> all = UnitScans();
        all.push_back(ScanUnits);
        return all;
    }();
    for (size_t k = 0; k < scans.size(); ++k) {
        const UnitsSeen got = scans[k](units.data() + from, qsizetype(units.size() - from));
        EXPECT_EQ(got.surrogate, want.surrogate) << what << " length " << units.size() - from << " scan " << k;
        EXPECT_EQ(got.noBreakSpace, want.noBreakSpace) << what << " length " << units.size() - from << " scan " << k;
    }
}

TEST(ScanUnits, EachKindAtEveryPlace) {
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 130; ++n)
        lengths.push_back(n);
    for (const size_t n : {2047u, 2048u, 2049u, 2050u, 4095u, 4096u, 4097u, 6000u})
        lengths.push_back(n);
    const char16_t kinds[] = {0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0x00A0};
    const char16_t neighbours[] = {0xD7FF, 0xE000, 0x009F, 0x00A1, 0x20A0, 0xFFFF, 0x0000};
    for (const size_t n : lengths) {
        for (const size_t from : {size_t(0), size_t(1)}) {
            if (from > n)
                continue;
            std::vector<char16_t> units(n, u'名');
            expectSame(units, from, "plain");
            for (size_t i = 0; i < std::size(neighbours); ++i) {
                for (size_t at = from; at < n; at += (n > 200 ? 97 : 1)) {
                    std::vector<char16_t> near = units;
                    near[at] = neighbours[i];
                    expectSame(near, from, "neighbour");
                }
            }
            for (const char16_t kind : kinds) {
                const size_t step = n > 200 ? 61 : 1;
                for (size_t at = from; at < n; at += step) {
                    std::vector<char16_t> one = units;
                    one[at] = kind;
                    expectSame(one, from, "one unit");
                }
                if (n > from) {
                    std::vector<char16_t> last = units;
                    last[n - 1] = kind;
                    expectSame(last, from, "last unit");
                }
            }
            // Both kinds, far apart and side by side: a long text stops early once both are met.
            if (n >= from + 2) {
                std::vector<char16_t> both = units;
                both[from] = 0x00A0;
                both[n - 1] = 0xDC00;
                expectSame(both, from, "both");
                both[from] = 0xD800;
                both[from + 1] = 0x00A0;
                expectSame(both, from, "both at the start");
            }
        }
    }
}

} // namespace
