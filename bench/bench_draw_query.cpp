// Box queries over 100,000 shapes (a quarter of them match), on the page and on a range of
// all of them, beside the references the goal is set against (within 3× of the first):
//
// BM_BoxQueryRatio: the page's box query in turns with the limit, a plain loop over the
// boxes read once into plain arrays (left, right, top, bottom) doing the same test, hits
// collected into a std::vector; CPU time, the ratio per turn (support/Interleaved.h).
// BM_MixedQueryRatio: the query of the box and the fill colour beside the plain loop that
// tests both over arrays read once.
// BM_HandleBoxLoop: the same box test through the shapes' handles, hits added to a ShapeRange.
// The tolerance query is the engines' edge form with arithmetic, .abs and a doubled minus.
#include "automation/draw/DrawHost.h"
#include "support/Interleaved.h"

#include <benchmark/benchmark.h>
#include <vector>
#include "support/FreshProcess.h"

using namespace qv::draw;

namespace {

constexpr int kShapes = 100000;

// The engines' "inside" box query: shapes lying within x 0..1000, y 0..625 (200 columns of 125 rows).
const QString kQuery = QStringLiteral(
    "@bottom.value-00>=0 and  @top.value-0625<=0 and @right.value-01000<=0 and @left.value-00>=0");

struct Fixture {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = app.CreateDocument();
    ShapeRange all;
    std::vector<double> left, right, top, bottom;
    std::vector<char> red;
    QString mixed; // the box and the fill colour
    Fixture() {
        Layer layer = doc.ActiveLayer();
        const Color redColour = app.CreateCMYKColor(0, 100, 100, 0);
        doc.BeginCommandGroup(QStringLiteral("fill"));
        for (int i = 0; i < kShapes; ++i) {
            const double x = (i % 400) * 5, y = (i / 400) * 5;
            Shape s = layer.CreateRectangle(x, y + 4, x + 4, y);
            if (i % 2) s.ApplyUniformFill(redColour);
        }
        doc.EndCommandGroup();
        mixed = kQuery + QStringLiteral(" and @fill.color = '") + redColour.ToString() + QStringLiteral("'");
        all = doc.ActivePage().Shapes().All();
        for (const Shape& s : all.items()) {
            left.push_back(s.LeftX()), right.push_back(s.RightX()), top.push_back(s.TopY()),
                bottom.push_back(s.BottomY());
            red.push_back(s.Fill().Type() == 1 && s.Fill().UniformColor().CMYKMagenta() == 100);
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

bool inBox(double l, double r, double t, double b) { return b - 0 >= 0 && t - 625 <= 0 && r - 1000 <= 0 && l - 0 >= 0; }

int boxQuery(Fixture& f, const QString& query) {
    return f.doc.ActivePage().Shapes().FindShapes({.Recursive = false, .Query = query}).Count();
}

// The plain loop over the arrays read once; `red` adds the colour test.
size_t plainLoop(const Fixture& f, bool red) {
    std::vector<int> hits;
    for (int i = 0; i < kShapes; ++i)
        if (inBox(f.left[i], f.right[i], f.top[i], f.bottom[i]) && (!red || f.red[i])) hits.push_back(i);
    benchmark::DoNotOptimize(hits.data());
    return hits.size();
}

// The page's box query beside the plain loop, in alternating turns (goal: within 3×).
void BM_BoxQueryRatio(benchmark::State& state) {
    Fixture& f = fixture();
    int found = 0;
    size_t plain = 0;
    qv::bench::ReportInterleaved(
        state, 9, [&] { found = boxQuery(f, kQuery); }, [&] { plain = plainLoop(f, false); }, {.runs = 20});
    if (size_t(found) != plain) state.SkipWithError("the query and the loop found different shapes");
    state.counters["found"] = found;
}
BENCHMARK(BM_BoxQueryRatio)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The box and the fill colour, beside the loop testing both.
void BM_MixedQueryRatio(benchmark::State& state) {
    Fixture& f = fixture();
    int found = 0;
    size_t plain = 0;
    qv::bench::ReportInterleaved(
        state, 9, [&] { found = boxQuery(f, f.mixed); }, [&] { plain = plainLoop(f, true); }, {.runs = 20});
    if (size_t(found) != plain) state.SkipWithError("the query and the loop found different shapes");
    state.counters["found"] = found;
}
BENCHMARK(BM_MixedQueryRatio)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RangeFindShapesBoxQuery(benchmark::State& state) {
    Fixture& f = fixture();
    int found = 0;
    for (auto _ : state) {
        found = f.all.FindShapes({.Query = kQuery}).Count();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_RangeFindShapesBoxQuery)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_HandleBoxLoop(benchmark::State& state) {
    Fixture& f = fixture();
    const QList<Shape> items = f.all.items();
    int found = 0;
    for (auto _ : state) {
        ShapeRange r;
        for (const Shape& s : items)
            if (inBox(s.LeftX(), s.RightX(), s.TopY(), s.BottomY())) r.Add(s);
        found = r.Count();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_HandleBoxLoop)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_FindShapesToleranceQuery(benchmark::State& state) {
    Fixture& f = fixture();
    const Shapes shapes = f.doc.ActivePage().Shapes();
    const QString q = QStringLiteral("(@left.value--0100).abs<=0.01 or (@left.value-0100).abs<=0.01");
    for (auto _ : state) benchmark::DoNotOptimize(shapes.FindShapes({.Recursive = false, .Query = q}).Count());
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_FindShapesToleranceQuery)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

QV_BENCHMARK_MAIN()
