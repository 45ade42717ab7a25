// Rendering cost of the heavier looks on a page of 10,000 small shapes at 300 dpi:
// square fountains (four clipped ramps each), transparent shapes (one offscreen layer
// each) and dashed outlines, against the same page with uniform fills; and what the
// offscreen layers cost where the shapes are large.
#include "automation/draw/DrawHost.h"
#include "automation/draw/formats/Export.h"

#include "support/GuiBenchMain.h"
#include <benchmark/benchmark.h>

using namespace qv::draw;

namespace {

enum Look { Uniform, SquareFountain, Transparent, Dashed };

void renderPageAt300Dpi(benchmark::State& state, const Document& doc) {
    StructExportOptions o;
    o.ResolutionX = o.ResolutionY = 300;
    for (auto _ : state) benchmark::DoNotOptimize(RenderExportImage(doc, RangeCurrentPage, o));
}

void BM_RenderPage10000(benchmark::State& state) {
    const auto look = Look(state.range(0));
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = app.CreateDocument();
    Layer layer = doc.ActiveLayer();
    doc.BeginCommandGroup(QStringLiteral("fill"));
    for (int i = 0; i < 10000; ++i) {
        const double x = (i % 100) * 2.0 + 2, y = (i / 100) * 2.9 + 2;
        Shape s = (i % 2) ? layer.CreateEllipse(x, y + 1.5, x + 1.5, y)
                          : layer.CreateRectangle(x, y + 1.5, x + 1.5, y);
        const Color c = app.CreateRGBColor(i % 256, (i * 7) % 256, (i * 13) % 256);
        switch (look) {
        case SquareFountain: s.Fill().ApplyFountainFill(c, app.CreateRGBColor(255, 255, 255), 4, 30); break;
        case Transparent:
            s.Fill().ApplyUniformFill(c);
            s.ApplyUniformTransparency(40);
            break;
        case Dashed:
            s.Fill().ApplyUniformFill(c);
            s.Outline().SetWidth(0.1);
            s.Outline().SetDashStyle(1 + i % 10);
            break;
        default: s.Fill().ApplyUniformFill(c); break;
        }
    }
    doc.EndCommandGroup();
    renderPageAt300Dpi(state, doc);
    app.Quit();
}
BENCHMARK(BM_RenderPage10000)
    ->ArgName("look")
    ->Arg(Uniform)
    ->Arg(SquareFountain)
    ->Arg(Transparent)
    ->Arg(Dashed)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// 200 filled and outlined ellipses of 120 mm on an A4 page at 300 dpi, opaque or 40 %
// transparent (each through an offscreen layer of some 1700 × 1700 pixels).
void BM_RenderLargeShapes(benchmark::State& state) {
    const int transparency = int(state.range(0));
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = app.CreateDocument();
    Layer layer = doc.ActiveLayer();
    doc.BeginCommandGroup(QStringLiteral("fill"));
    for (int i = 0; i < 200; ++i) {
        const double x = (i % 10) * 9.0, y = (i / 10) * 8.0;
        Shape s = layer.CreateEllipse(x, y + 120, x + 120, y);
        s.Fill().ApplyUniformFill(app.CreateRGBColor(i % 256, (i * 7) % 256, (i * 13) % 256));
        s.Outline().SetWidth(0.5);
        if (transparency > 0) s.ApplyUniformTransparency(transparency);
    }
    doc.EndCommandGroup();
    renderPageAt300Dpi(state, doc);
    app.Quit();
}
BENCHMARK(BM_RenderLargeShapes)
    ->ArgName("transparency")
    ->Arg(0)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

QV_GUI_BENCHMARK_MAIN()
