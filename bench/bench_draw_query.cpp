// A box query over 100,000 shapes on one page: FindShapes with the query text beside a
// hand-written loop over the same boxes through the same handles (goal: within 3×).
#include "automation/draw/DrawHost.h"

#include <benchmark/benchmark.h>

using namespace qv::draw;

namespace {

constexpr int kShapes = 100000;

struct Fixture {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = app.CreateDocument();
    Fixture() {
        Layer layer = doc.ActiveLayer();
        doc.BeginCommandGroup(QStringLiteral("fill"));
        for (int i = 0; i < kShapes; ++i) {
            const double x = (i % 400) * 5, y = (i / 400) * 5;
            layer.CreateRectangle(x, y + 4, x + 4, y);
        }
        doc.EndCommandGroup();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The box of 1.116's "inside" form: shapes lying within x 100..600, y 100..600.
const QString kQuery = QStringLiteral(
    "@bottom.value-0100>=0 and  @top.value-0600<=0 and @right.value-0600<=0 and @left.value-0100>=0");

void BM_FindShapesBoxQuery(benchmark::State& state) {
    Fixture& f = fixture();
    const Shapes shapes = f.doc.ActivePage().Shapes();
    int found = 0;
    for (auto _ : state) {
        const ShapeRange r = shapes.FindShapes({.Recursive = false, .Query = kQuery});
        found = r.Count();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_FindShapesBoxQuery)->Unit(benchmark::kMillisecond);

void BM_HandWrittenBoxLoop(benchmark::State& state) {
    Fixture& f = fixture();
    const ShapeRange all = f.doc.ActivePage().Shapes().All();
    const QList<Shape> items = all.items();
    int found = 0;
    for (auto _ : state) {
        ShapeRange r;
        for (const Shape& s : items)
            if (s.BottomY() - 100 >= 0 && s.TopY() - 600 <= 0 && s.RightX() - 600 <= 0 && s.LeftX() - 100 >= 0)
                r.Add(s);
        found = r.Count();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_HandWrittenBoxLoop)->Unit(benchmark::kMillisecond);

// 1.115's tolerance form: arithmetic, .abs and a doubled minus.
void BM_FindShapesToleranceQuery(benchmark::State& state) {
    Fixture& f = fixture();
    const Shapes shapes = f.doc.ActivePage().Shapes();
    const QString q = QStringLiteral("(@left.value--0100).abs<=0.01 or (@left.value-0100).abs<=0.01");
    for (auto _ : state) benchmark::DoNotOptimize(shapes.FindShapes({.Recursive = false, .Query = q}).Count());
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_FindShapesToleranceQuery)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
