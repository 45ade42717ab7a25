// ReplaceColor on a page of 100,000 simple shapes (1,000 carrying the find colour in
// their fill and outline), 100 texts, 10 tables and a PowerClip, beside the physical
// limit: a loop that reads every shape's fill and outline colour (model and channels)
// once into plain arrays and compares them there (goal: ReplaceColor within 3×). Also
// GetColorAtPoint on that page.
#include "automation/draw/DrawHost.h"
#include "automation/draw/internal/Nodes.h"
#include "colour/C_ColorReplacer.h"
#include "host/A_CheckAppRun.h"
#include "support/PlainColourLoop.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace qv;
using namespace qv::draw;

namespace {

constexpr int kShapes = 100000;
constexpr int kEvery = 100; // one shape in a hundred carries the find colour

const ColorValue kRed = ColorValue::cmyk(0, 100, 100, 0), kBlue = ColorValue::cmyk(100, 100, 0, 0);

struct Fixture {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = app.CreateDocument();
    std::vector<Shape> simple; // the 100,000, in page order

    Fixture() {
        CDRActiveDoc = doc;
        Layer layer = doc.ActiveLayer();
        doc.BeginCommandGroup(QStringLiteral("fill"));
        const Color red(kRed);
        simple.reserve(kShapes);
        for (int i = 0; i < kShapes; ++i) {
            const double x = (i % 400) * 2, y = (i / 400) * 2;
            Shape s = layer.CreateRectangle(x, y + 1.5, x + 1.5, y);
            if (i % kEvery == 0) {
                s.ApplyUniformFill(red);
                s.Outline().Color().CopyAssign(red);
            } else {
                s.ApplyUniformFill(Color(ColorValue::cmyk(i % 100, (i / 100) % 100, 30, 0)));
            }
            simple.push_back(s);
        }
        for (int i = 0; i < 100; ++i) {
            Shape t = layer.CreateArtisticText(i * 8, 600, QStringLiteral("abc"));
            t.Text().Story().Range(2, 3).Fill().ApplyUniformFill(red);
        }
        for (int i = 0; i < 10; ++i) {
            Shape t = layer.CreateCustomShape(QStringLiteral("Table"), i * 40, 700, i * 40 + 30, 670, 3, 3);
            t.Custom().Cell(2, 2).Fill().ApplyUniformFill(red);
            t.Custom().Cell(1, 1).TextShape().Text().Story().SetText(QStringLiteral("x"));
        }
        Shape container = layer.CreateRectangle(0, 800, 100, 750);
        for (int i = 0; i < 100; ++i) {
            Shape s = layer.CreateRectangle(i, 790, i + 0.5, 760);
            s.ApplyUniformFill(i % 10 == 0 ? red : Color(kBlue));
            s.AddToPowerClip(container);
        }
        doc.EndCommandGroup();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Each pass turns red into blue or back, so every pass has the same work.
void BM_ReplaceColor(benchmark::State& state) {
    Fixture& f = fixture();
    const ShapeRange page = f.doc.ActivePage().Shapes().All();
    bool toBlue = true;
    for (auto _ : state) {
        const Color find(toBlue ? kRed : kBlue), replacement(toBlue ? kBlue : kRed);
        f.doc.BeginCommandGroup(QStringLiteral("replace"));
        benchmark::DoNotOptimize(ReplaceColor(page, find, replacement, false, false, true, true, true, true));
        f.doc.EndCommandGroup();
        toBlue = !toBlue;
    }
    // Leave the page red for the benchmarks after this one.
    if (!toBlue) ReplaceColor(page, Color(kBlue), Color(kRed), false, false, true, true, true, true);
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_ReplaceColor)->Unit(benchmark::kMillisecond);

// The physical limit: every simple shape's fill and outline colour read once from the
// model into plain arrays, then compared there.
void BM_ReadIntoArraysAndCompare(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<bench::PlainColours> plain;
    std::vector<int> hits;
    hits.reserve(2 * f.simple.size() / kEvery);
    for (auto _ : state) {
        bench::ReadIntoArraysAndCompare(f.simple, kRed, plain, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] = double(hits.size());
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_ReadIntoArraysAndCompare)->Unit(benchmark::kMillisecond);

// As the eyedropper asks: one box query narrows the page to the shapes under the point,
// then only those hits are walked.
void BM_PickColorAtPoint(benchmark::State& state) {
    Fixture& f = fixture();
    const ShapeRange page = f.doc.ActivePage().Shapes().All();
    const ClickPoint point{401.0, 301.0}; // inside one rectangle
    bool isNone = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetColorAtPoint(FindShapesAtPoint(page, point, true), point, isNone));
    state.counters["isNone"] = isNone;
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_PickColorAtPoint)->Unit(benchmark::kMillisecond);

// GetColorAtPoint handed the whole page: its own kinds search runs over every shape.
void BM_GetColorAtPointOnTheWholePage(benchmark::State& state) {
    Fixture& f = fixture();
    const ShapeRange page = f.doc.ActivePage().Shapes().All();
    const ClickPoint point{401.0, 301.0};
    bool isNone = true;
    for (auto _ : state) benchmark::DoNotOptimize(GetColorAtPoint(page, point, isNone));
    state.counters["isNone"] = isNone;
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_GetColorAtPointOnTheWholePage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
