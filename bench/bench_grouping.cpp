// The shape-range engines at scale, on the built-in drawing host.
//
// BM_GroupingGrowth: chain, union and containment grouping over a page of n loose shapes,
// inside one command group as the group command runs them, 10,000 shapes in alternating
// turns with 1,000 (CPU time, the ratio per turn; support/Interleaved.h). Layouts: business
// cards of four shapes (background, name, logo, footer) in rows of 10, cards on a square
// sheet, and random overlapping shapes. Goal: time(10,000) / time(1,000) <= 15 for the same
// engine and layout. BM_FirstUnionGrouping: union grouping of random shapes as the first
// command of fresh processes, each size in its own, then a later run in each.
//
// BM_ReadingOrderGrowth: GetFirstShapeInOrder(order 1) asked until the range is empty, the
// way every caller reads a whole range, 10,000 shapes in turns with 1,000. Args: layout,
// range order (0: the page's order, front to back; 1: creation order). Goal as above.
//
// BM_SortByArea: SortShapesByArea over n rectangles of ascending, descending and random
// areas. Goal: time(20,000) / time(2,000) <= 15 for each.
//
// BM_GroupFour: Group of four shapes on a layer of n shapes (then undone). Goal:
// time(100,000) / time(10,000) <= 2.
//
// BM_LayerEdit: one shape of a layer of n shapes deleted, brought to the front, sent to
// the back or put in front of another (then undone). Goal as for BM_GroupFour.
#include "automation/draw/DrawHost.h"
#include "common/B_GroupFunctions.h"
#include "common/B_SortShapeRange.h"
#include "support/FreshProcess.h"
#include "support/Interleaved.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cmath>
#include <optional>
#include <string>

using namespace qv;
using namespace qv::draw;
using qv::bench::FirstAndLaterRatios;
using qv::bench::FreshRecorder;
using qv::bench::ReportFreshSideBySide;
using qv::bench::ReportInterleaved;
using qv::bench::Turn;

namespace {

Application& host() {
    static Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    return app;
}

enum Layout { CardsInRows = 0, CardsOnSquareSheet = 1, RandomOverlapping = 2 };
enum Engine { Chain = 0, Union = 1, Containment = 2 };

// A new document holding about n shapes in the layout, created in reading order. Each page
// lies somewhere else (whole millimetres to the right of the last): the engines' queries
// then differ from the last repetition's, as a real run's are new to the host's compiled
// queries (the same page again would find each query compiled already).
Document layoutPage(int shapes, int layout, QList<Shape>* created = nullptr) {
    static int pages = 0;
    const double shift = 1000.0 * ++pages;
    Document doc = host().CreateDocument();
    Layer layer = doc.ActiveLayer();
    doc.BeginCommandGroup(QStringLiteral("fill"));
    const auto keep = [&](const Shape& s) {
        if (created) *created << s;
    };
    if (layout == RandomOverlapping) {
        // Squares of 2 to 12 mm at random on a sheet whose side grows with √n (about two
        // overlaps a shape).
        QRandomGenerator rng(17);
        const double side = std::sqrt(double(shapes)) * 9;
        for (int i = 0; i < shapes; ++i) {
            const double x = shift + rng.generateDouble() * side, y = -rng.generateDouble() * side;
            const double w = 2 + rng.generateDouble() * 10;
            keep(layer.CreateRectangle(x, y, x + w, y - w));
        }
    } else {
        const int cards = shapes / 4;
        const int perRow = layout == CardsInRows ? 10 : std::max(1, int(std::lround(std::sqrt(double(cards)))));
        for (int i = 0; i < cards; ++i) {
            const double left = shift + (i % perRow) * 100.0, top = -(i / perRow) * 64.0;
            keep(layer.CreateRectangle(left, top, left + 90, top - 54));
            keep(layer.CreateRectangle(left + 5, top - 5, left + 50, top - 15));
            keep(layer.CreateEllipse(left + 65, top - 5, left + 85, top - 25));
            keep(layer.CreateRectangle(left + 5, top - 44, left + 85, top - 46));
        }
    }
    doc.EndCommandGroup();
    return doc;
}

// The grouping as the group command runs it: `engine` over `shapes` of `doc`, inside one
// command group.
std::optional<ShapeRange> group(const Document& doc, ShapeRange& shapes, int engine) {
    host().SetOptimization(true);
    doc.BeginCommandGroup(QStringLiteral("群组"));
    auto result = engine == Chain   ? GroupByChainIntersection(shapes, 0, 0, 0, 0, false)
                  : engine == Union ? GroupByUnionIntersection(shapes, 0, 0, 0, 0, false)
                                    : GroupByContainment(shapes, 0, 0, 0, 0, false);
    doc.EndCommandGroup();
    host().SetOptimization(false);
    return result;
}

// One grouping run over a new page of n shapes, the page made and closed outside the turn's
// timing; answers the number of groups.
qint64 groupOnce(Turn& turn, int n, int layout, int engine) {
    turn.Pause();
    Document doc = layoutPage(n, layout);
    ShapeRange shapes = doc.ActivePage().Shapes().All();
    turn.Resume();
    const auto result = group(doc, shapes, engine);
    turn.Pause();
    const qint64 groups = result ? result->Count() : 0;
    doc.Close();
    turn.Resume();
    return groups;
}

// The growth: 10,000 shapes in turns with 1,000 of the same layout and engine.
void BM_GroupingGrowth(benchmark::State& state) {
    const int layout = int(state.range(0)), engine = int(state.range(1));
    qint64 large = 0, small = 0;
    ReportInterleaved(
        state, 7, [&](Turn& t) { large = groupOnce(t, 10000, layout, engine); },
        [&](Turn& t) { small = groupOnce(t, 1000, layout, engine); });
    state.counters["groups"] = double(large);
    state.counters["groups_1000"] = double(small);
}
void groupingArgs(benchmark::internal::Benchmark* b) {
    for (int engine : {Chain, Union, Containment})
        for (int layout : {CardsInRows, CardsOnSquareSheet, RandomOverlapping}) b->Args({layout, engine});
}
BENCHMARK(BM_GroupingGrowth)
    ->Apply(groupingArgs)
    ->ArgNames({"layout", "engine"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Union grouping of random shapes as a user meets it: each size the first command of its
// own fresh process (the page made before), then a later run in the same process.
void freshGrouping(FreshRecorder& rec, int n) {
    rec.FirstAndLater("group_" + std::to_string(n), [&](auto measure) {
        Document doc = layoutPage(n, RandomOverlapping);
        ShapeRange shapes = doc.ActivePage().Shapes().All();
        measure([&] { benchmark::DoNotOptimize(group(doc, shapes, Union)); });
        doc.Close();
    });
}
QV_FRESH_CASE(UnionGrouping1000) { freshGrouping(rec, 1000); }
QV_FRESH_CASE(UnionGrouping10000) { freshGrouping(rec, 10000); }

void BM_FirstUnionGrouping(benchmark::State& state) {
    ReportFreshSideBySide(state, {"UnionGrouping1000", "UnionGrouping10000"}, 5, "group_10000_first",
                          FirstAndLaterRatios("group_10000", "group_1000"));
}
BENCHMARK(BM_FirstUnionGrouping)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole range read in reading order, as many times as the turn asks.
void drainOnce(const ShapeRange& page) {
    ShapeRange r = page.Clone();
    while (r.Count() > 0) r.RemoveRange(ShapeRange({GetFirstShapeInOrder(r, 1, 0)}));
}

// The growth of the drain: a range of 10,000 shapes in turns with one of 1,000, each page
// made once and read again in every turn.
void BM_ReadingOrderGrowth(benchmark::State& state) {
    const int layout = int(state.range(0));
    const bool creationOrder = state.range(1) != 0;
    QList<Shape> createdLarge, createdSmall;
    Document large = layoutPage(10000, layout, &createdLarge);
    Document small = layoutPage(1000, layout, &createdSmall);
    const ShapeRange largeRange =
        creationOrder ? ShapeRange(createdLarge) : large.ActivePage().Shapes().All();
    const ShapeRange smallRange =
        creationOrder ? ShapeRange(createdSmall) : small.ActivePage().Shapes().All();
    ReportInterleaved(state, 9, [&] { drainOnce(largeRange); }, [&] { drainOnce(smallRange); });
    large.Close();
    small.Close();
}
void drainArgs(benchmark::internal::Benchmark* b) {
    for (int layout : {CardsInRows, CardsOnSquareSheet, RandomOverlapping})
        for (int order : {0, 1}) b->Args({layout, order});
}
BENCHMARK(BM_ReadingOrderGrowth)
    ->Apply(drainArgs)
    ->ArgNames({"layout", "creation_order"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

enum AreaOrder { Ascending = 0, Descending = 1, Random = 2 };

void BM_SortByArea(benchmark::State& state) {
    const int n = int(state.range(0)), order = int(state.range(1));
    Document doc = host().CreateDocument();
    Layer layer = doc.ActiveLayer();
    QList<Shape> created;
    QRandomGenerator rng(5);
    doc.BeginCommandGroup(QStringLiteral("fill"));
    for (int i = 0; i < n; ++i) {
        const int k = order == Ascending ? i : order == Descending ? n - i : int(rng.bounded(n));
        const double x = (i % 200) * 12, y = (i / 200) * 12, w = 1 + 10.0 * k / n;
        created << layer.CreateRectangle(x, y + 1, x + w, y);
    }
    doc.EndCommandGroup();
    const ShapeRange input(created);
    for (auto _ : state) {
        state.PauseTiming();
        ShapeRange r = input.Clone();
        state.ResumeTiming();
        SortShapesByArea(r);
    }
    doc.Close();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SortByArea)
    ->ArgsProduct({{2000, 20000}, {Ascending, Descending, Random}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3)
    ->Repetitions(5);

// n small squares in rows of 400, made in one command.
QList<Shape> fillLayer(Document& doc, int n) {
    Layer layer = doc.ActiveLayer();
    QList<Shape> created;
    doc.BeginCommandGroup(QStringLiteral("fill"));
    for (int i = 0; i < n; ++i) {
        const double x = (i % 400) * 5, y = (i / 400) * 5;
        created << layer.CreateRectangle(x, y + 4, x + 4, y);
    }
    doc.EndCommandGroup();
    return created;
}

void BM_GroupFour(benchmark::State& state) {
    const int n = int(state.range(0));
    Document doc = host().CreateDocument();
    const QList<Shape> created = fillLayer(doc, n);
    int step = 0;
    for (auto _ : state) {
        // Four neighbours somewhere in the middle of the layer's order.
        const int at = int((n / 2 + qint64(step) * 7919) % (n - 4));
        ShapeRange four({created[at], created[at + 1], created[at + 2], created[at + 3]});
        benchmark::DoNotOptimize(four.Group());
        state.PauseTiming();
        doc.Undo();
        ++step;
        state.ResumeTiming();
    }
    doc.Close();
}
BENCHMARK(BM_GroupFour)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Repetitions(3);

enum LayerEdit { Delete = 0, ToFront = 1, ToBack = 2, FrontOf = 3 };

void BM_LayerEdit(benchmark::State& state) {
    const int n = int(state.range(0));
    const int edit = int(state.range(1));
    Document doc = host().CreateDocument();
    const QList<Shape> created = fillLayer(doc, n);
    int step = 0;
    for (auto _ : state) {
        // Somewhere in the layer's order, away from both ends.
        const int at = int((n / 2 + qint64(step) * 7919) % (n - 2)) + 1;
        const Shape& s = created[at];
        switch (edit) {
        case Delete: s.Delete(); break;
        case ToFront: s.OrderToFront(); break;
        case ToBack: s.OrderToBack(); break;
        default: s.OrderFrontOf(created[(at + n / 3) % n]); break;
        }
        state.PauseTiming();
        doc.Undo();
        ++step;
        state.ResumeTiming();
    }
    doc.Close();
}
BENCHMARK(BM_LayerEdit)
    ->ArgsProduct({{10000, 100000}, {Delete, ToFront, ToBack, FrontOf}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3);

} // namespace

QV_BENCHMARK_MAIN()
