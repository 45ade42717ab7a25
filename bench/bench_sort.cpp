// The super-sort's ShellSortByKey and the value QuickSort over 100,000 items, beside the
// standard library's sorts on the same keys.
#include "common/B_SortArray.h"

#include <QRandomGenerator>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>
#include "support/FreshProcess.h"

namespace {

constexpr int Count = 100000;

QStringList keyItems() {
    QRandomGenerator rng(7);
    QStringList items;
    items.reserve(Count);
    for (int i = 0; i < Count; ++i)
        items << QString::number(rng.bounded(-100000, 100000) / 10.0) + QChar(u'\0') + QString::number(1000 + i);
    return items;
}

QList<double> values() {
    QRandomGenerator rng(9);
    QList<double> v;
    v.reserve(Count);
    for (int i = 0; i < Count; ++i)
        v << rng.generateDouble() * 1e6;
    return v;
}

void BM_ShellSortByKey(benchmark::State& state) {
    const QStringList input = keyItems();
    for (auto _ : state) {
        state.PauseTiming();
        QStringList items = input;
        state.ResumeTiming();
        qv::ShellSortByKey(items, 0);
        benchmark::DoNotOptimize(items);
    }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_ShellSortByKey)->Unit(benchmark::kMillisecond);

// The same items by the same key number (read once each), with std::stable_sort.
void BM_StableSortByKey(benchmark::State& state) {
    const QStringList input = keyItems();
    for (auto _ : state) {
        state.PauseTiming();
        QStringList items = input;
        state.ResumeTiming();
        std::vector<std::pair<double, qsizetype>> keyed(items.size());
        for (qsizetype i = 0; i < items.size(); ++i)
            keyed[i] = {qv::SortKeyNumber(items[i]), i};
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        QStringList sorted;
        sorted.reserve(items.size());
        for (const auto& k : keyed)
            sorted << items[k.second];
        benchmark::DoNotOptimize(sorted);
    }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_StableSortByKey)->Unit(benchmark::kMillisecond);

void BM_QuickSort(benchmark::State& state) {
    const QList<double> input = values();
    for (auto _ : state) {
        state.PauseTiming();
        QList<double> v = input;
        state.ResumeTiming();
        qv::QuickSort(v, 0, v.size() - 1);
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_QuickSort)->Unit(benchmark::kMillisecond);

void BM_StdSort(benchmark::State& state) {
    const QList<double> input = values();
    for (auto _ : state) {
        state.PauseTiming();
        QList<double> v = input;
        state.ResumeTiming();
        std::sort(v.begin(), v.end());
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_StdSort)->Unit(benchmark::kMillisecond);

} // namespace

QV_BENCHMARK_MAIN()
