#pragma once
// A figure measured several times (over turns or over processes) as the benchmarks print
// it: <key>_min, <key>_med and <key>_max.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qv::bench {

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Nothing when `v` is empty (a ratio whose labels no process wrote).
inline void Spread(benchmark::State& state, const std::string& key, const std::vector<double>& v,
                   double scale = 1) {
    if (v.empty())
        return;
    state.counters[key + "_min"] = *std::min_element(v.begin(), v.end()) * scale;
    state.counters[key + "_med"] = Median(v) * scale;
    state.counters[key + "_max"] = *std::max_element(v.begin(), v.end()) * scale;
}

} // namespace qv::bench
