// The shape-range engines at scale, on the built-in drawing host.
//
// BM_ChainGrouping: GroupByChainIntersection over a page of n loose shapes, business cards
// of four shapes each (background, name, logo, footer), inside one command group as the
// group command runs it. Args: n, cards per row (0: a square sheet). The goal is
// time(10,000) / time(1,000) <= 15 for the same layout.
//
// BM_ReadingOrderDrain: GetFirstShapeInOrder(order 1) asked until the range is empty, the
// way every caller reads a whole range, over n squares in a square grid. Args: n, range
// order (0: the page's order, front to back; 1: reading order).
#include "automation/draw/DrawHost.h"
#include "common/B_GroupFunctions.h"
#include "common/B_SortShapeRange.h"

#include <benchmark/benchmark.h>
#include <cmath>

using namespace qv;
using namespace qv::draw;

namespace {

Application& host() {
    static Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    return app;
}

// A new document holding n / 4 cards laid out in rows, created in reading order.
Document cardPage(int shapes, int perRow) {
    Document doc = host().CreateDocument();
    Layer layer = doc.ActiveLayer();
    const int cards = shapes / 4;
    if (perRow <= 0) perRow = std::max(1, int(std::lround(std::sqrt(double(cards)))));
    doc.BeginCommandGroup(QStringLiteral("cards"));
    for (int i = 0; i < cards; ++i) {
        const double left = (i % perRow) * 100.0, top = -(i / perRow) * 64.0;
        layer.CreateRectangle(left, top, left + 90, top - 54);
        layer.CreateRectangle(left + 5, top - 5, left + 50, top - 15);
        layer.CreateEllipse(left + 65, top - 5, left + 85, top - 25);
        layer.CreateRectangle(left + 5, top - 44, left + 85, top - 46);
    }
    doc.EndCommandGroup();
    return doc;
}

void BM_ChainGrouping(benchmark::State& state) {
    const int n = int(state.range(0)), perRow = int(state.range(1));
    qint64 groups = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Document doc = cardPage(n, perRow);
        ShapeRange shapes = doc.ActivePage().Shapes().All();
        state.ResumeTiming();
        host().SetOptimization(true);
        doc.BeginCommandGroup(QStringLiteral("相交群组"));
        const auto result = GroupByChainIntersection(shapes, 0, 0, 0, 0, false);
        doc.EndCommandGroup();
        host().SetOptimization(false);
        state.PauseTiming();
        groups = result ? result->Count() : 0;
        doc.Close();
        state.ResumeTiming();
    }
    state.counters["groups"] = double(groups);
}
BENCHMARK(BM_ChainGrouping)
    ->Args({1000, 10})
    ->Args({10000, 10})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);

void BM_ReadingOrderDrain(benchmark::State& state) {
    const int n = int(state.range(0));
    const bool readingOrder = state.range(1) != 0;
    Document doc = host().CreateDocument();
    Layer layer = doc.ActiveLayer();
    const int side = int(std::ceil(std::sqrt(double(n))));
    QList<Shape> created;
    doc.BeginCommandGroup(QStringLiteral("grid"));
    for (int i = 0; i < n; ++i) {
        const double left = (i % side) * 15.0, top = -(i / side) * 15.0;
        created << layer.CreateRectangle(left, top, left + 10, top - 10);
    }
    doc.EndCommandGroup();
    const ShapeRange page = readingOrder ? ShapeRange(created) : doc.ActivePage().Shapes().All();
    for (auto _ : state) {
        ShapeRange r = page.Clone();
        while (r.Count() > 0) r.RemoveRange(ShapeRange({GetFirstShapeInOrder(r, 1, 0)}));
    }
    doc.Close();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadingOrderDrain)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
