// ShapeRange::Add of 100,000 shapes, every one added twice: membership is a hash, so the
// cost grows linearly (compare 25,000 / 50,000 / 100,000).
#include "automation/draw/DrawHost.h"

#include <benchmark/benchmark.h>

using namespace qv::draw;

namespace {

QList<Shape>& shapes() {
    static QList<Shape> list = [] {
        Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
        Document doc = app.CreateDocument();
        Layer layer = doc.ActiveLayer();
        doc.BeginCommandGroup(QStringLiteral("fill"));
        for (int i = 0; i < 100000; ++i) layer.CreateRectangle(i, 1, i + 1, 0);
        doc.EndCommandGroup();
        return doc.ActivePage().Shapes().All().items();
    }();
    return list;
}

void BM_RangeAddWithDuplicates(benchmark::State& state) {
    const QList<Shape>& all = shapes();
    const int n = int(state.range(0));
    for (auto _ : state) {
        ShapeRange r;
        for (int i = 0; i < n; ++i) r.Add(all[i]);
        for (int i = 0; i < n; ++i) r.Add(all[i]); // every one again: changes nothing
        benchmark::DoNotOptimize(r.Count());
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_RangeAddWithDuplicates)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RangeRemoveRange(benchmark::State& state) {
    const QList<Shape>& all = shapes();
    for (auto _ : state) {
        state.PauseTiming();
        ShapeRange r(all), half;
        for (int i = 0; i < all.size(); i += 2) half.Add(all[i]);
        state.ResumeTiming();
        r.RemoveRange(half);
        benchmark::DoNotOptimize(r.Count());
    }
}
BENCHMARK(BM_RangeRemoveRange)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
