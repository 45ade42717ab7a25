// ReplaceColor on a page of 100,000 simple shapes (1,000 carrying the find colour in
// their fill and outline), 100 texts, 10 tables and a PowerClip, beside the physical
// limit: a loop that reads every shape's fill and outline colour (model and channels)
// once into plain arrays and compares them there (goal: ReplaceColor within 3×), in
// alternating turns of one benchmark and as the first run of fresh processes. Also
// GetColorAtPoint on that page.
#include "automation/draw/DrawHost.h"
#include "automation/draw/internal/Nodes.h"
#include "colour/C_ColorReplacer.h"
#include "host/A_CheckAppRun.h"
#include "support/FreshProcess.h"
#include "support/Interleaved.h"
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

// Each pass turns red into blue or back, so every pass has the same work; the page is left
// red for the benchmarks after this one.
class Replacer {
public:
    explicit Replacer(Fixture& f) : f_(f), page_(f.doc.ActivePage().Shapes().All()) {}
    ~Replacer() {
        if (!toBlue_) ReplaceColor(page_, Color(kBlue), Color(kRed), false, false, true, true, true, true);
    }
    void operator()() {
        const Color find(toBlue_ ? kRed : kBlue), replacement(toBlue_ ? kBlue : kRed);
        f_.doc.BeginCommandGroup(QStringLiteral("replace"));
        benchmark::DoNotOptimize(
            ReplaceColor(page_, find, replacement, false, false, true, true, true, true));
        f_.doc.EndCommandGroup();
        toBlue_ = !toBlue_;
    }

private:
    Fixture& f_;
    ShapeRange page_;
    bool toBlue_ = true;
};

// The physical limit: every simple shape's fill and outline colour read once from the
// model into plain arrays, then compared there.
class PlainRead {
public:
    explicit PlainRead(Fixture& f) : f_(f) { hits.reserve(2 * f.simple.size() / kEvery); }
    void operator()() {
        bench::ReadIntoArraysAndCompare(f_.simple, kRed, plain_, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    std::vector<int> hits;

private:
    Fixture& f_;
    std::vector<bench::PlainColours> plain_;
};

// ReplaceColor in turns with the plain read (goal: within 3×).
void BM_ReplaceColorRatio(benchmark::State& state) {
    Fixture& f = fixture();
    Replacer replace(f);
    PlainRead read(f);
    bench::ReportInterleaved(state, 9, replace, read);
    state.counters["found"] = double(read.hits.size());
}
BENCHMARK(BM_ReplaceColorRatio)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The replacement as a user meets it, the first of its process after the page was made,
// beside the plain read the first of another (support/FreshProcess.h); each then once more
// unmeasured and a later run measured.
QV_FRESH_CASE(ReplaceColorFirst) {
    Replacer replace(fixture());
    rec.FirstAndLater("replace", replace);
}
QV_FRESH_CASE(PlainReadFirst) {
    PlainRead read(fixture());
    rec.FirstAndLater("read", read);
}
void BM_FirstReplaceColor(benchmark::State& state) {
    bench::ReportFreshSideBySide(state, {"ReplaceColorFirst", "PlainReadFirst"}, 5, "replace_first",
                                 bench::FirstAndLaterRatios("replace", "read"));
}
BENCHMARK(BM_FirstReplaceColor)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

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

QV_BENCHMARK_MAIN()
