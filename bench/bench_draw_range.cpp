// Ranges at scale on the built-in drawing host.
//
// BM_RangeAddWithDuplicates: Add of n shapes, every one added twice (membership is a
// flat table: linear in n).
// BM_MoveThenQuery / BM_OtherDocumentDeleteThenQuery: a range of n shapes; each step
// changes one shape (moves one of the range, or deletes one in another document or undoes
// that) and then
// runs a touch box query around it on the range, the way the engines alternate. Goal:
// each step within 20 µs at 10,000 and 100,000 alike (the index follows the change, it
// is not rebuilt).
// BM_EmptyByDeletingFirst: a range of n shapes emptied by deleting its first member and
// reading Count() until empty. Goal: time(100k) / time(10k) <= 15.
// BM_DuplicateGroup: a group of 20 shapes duplicated n times in one command group (20,000
// or 200,000 shapes on the page at the end), then undone and let go outside the timing.
// Goal: time(10,000 copies) / time(1,000 copies) <= 12.
#include "automation/draw/DrawHost.h"
#include "common/B_GroupFunctions.h"

#include <benchmark/benchmark.h>
#include "support/FreshProcess.h"

using namespace qv::draw;

namespace {

Application& host() {
    static Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    return app;
}

// n 4 × 4 squares in rows of 400 (5 apart), in one command group.
Document squares(int n) {
    Document doc = host().CreateDocument();
    Layer layer = doc.ActiveLayer();
    doc.BeginCommandGroup(QStringLiteral("fill"));
    for (int i = 0; i < n; ++i) {
        const double x = (i % 400) * 5, y = (i / 400) * 5;
        layer.CreateRectangle(x, y + 4, x + 4, y);
    }
    doc.EndCommandGroup();
    return doc;
}

void BM_RangeAddWithDuplicates(benchmark::State& state) {
    static Document doc = squares(100000);
    static const QList<Shape> all = doc.ActivePage().Shapes().All().items();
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

// The touch query of the grouping engines around a box.
QString touchQuery(double l, double t, double r, double b) { return qv::BoxQuery(l, t, r, b, true); }

void BM_MoveThenQuery(benchmark::State& state) {
    const int n = int(state.range(0));
    Document doc = squares(n);
    ShapeRange range = doc.ActivePage().Shapes().All();
    const QList<Shape> all = range.items();
    range.FindShapes({.Query = touchQuery(0, 10, 10, 0)}); // the index exists before the loop
    int step = 0, found = 0;
    for (auto _ : state) {
        const Shape& s = all[int(qint64(step) * 7919 % n)];
        const double dx = step % 2 ? 0.5 : -0.5;
        s.Move(dx, 0);
        const double x = s.LeftX(), y = s.BottomY();
        found += range.FindShapes({.Query = touchQuery(x - 1, y + 5, x + 5, y - 1)}).Count();
        ++step;
    }
    state.counters["found/step"] = double(found) / double(std::max(step, 1));
    doc.Close();
}
BENCHMARK(BM_MoveThenQuery)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_OtherDocumentDeleteThenQuery(benchmark::State& state) {
    const int n = int(state.range(0));
    Document doc = squares(n);
    ShapeRange range = doc.ActivePage().Shapes().All();
    range.FindShapes({.Query = touchQuery(0, 10, 10, 0)});
    Document other = squares(2000);
    const QList<Shape> victims = other.ActivePage().Shapes().All().items();
    int step = 0, found = 0;
    for (auto _ : state) {
        // Deleted, then brought back by an undo: a change of the other document each step.
        if (step % 2 == 0) victims[(step / 2) % victims.size()].Delete();
        else other.Undo();
        const double x = (step * 37 % 400) * 5, y = (step * 11 % (n / 400 + 1)) * 5;
        found += range.FindShapes({.Query = touchQuery(x - 1, y + 5, x + 5, y - 1)}).Count();
        ++step;
    }
    state.counters["found/step"] = double(found) / double(std::max(step, 1));
    other.Close();
    doc.Close();
}
BENCHMARK(BM_OtherDocumentDeleteThenQuery)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_EmptyByDeletingFirst(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Document doc = squares(n);
        ShapeRange range = doc.ActivePage().Shapes().All();
        state.ResumeTiming();
        while (range.Count() > 0) range.Shapes(1).Delete();
        state.PauseTiming();
        doc.Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EmptyByDeletingFirst)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_DuplicateGroup(benchmark::State& state) {
    const int n = int(state.range(0));
    Document doc = host().CreateDocument();
    Layer layer = doc.ActiveLayer();
    ShapeRange members;
    for (int i = 0; i < 20; ++i) members.Add(layer.CreateRectangle(i * 2, 40, i * 2 + 2, 0));
    const Shape group = members.Group();
    for (auto _ : state) {
        doc.BeginCommandGroup(QStringLiteral("copies"));
        for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(group.Duplicate());
        doc.EndCommandGroup();
        state.PauseTiming();
        doc.Undo(1);
        // The next change forgets the undone step: its copies are freed here, not in the
        // next repetition's timing.
        doc.BeginCommandGroup(QStringLiteral("let go"));
        doc.Properties().SetItem(QStringLiteral("bench"), 1, QStringLiteral("x"));
        doc.EndCommandGroup();
        state.ResumeTiming();
    }
    doc.Close();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DuplicateGroup)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace


QV_BENCHMARK_MAIN()
