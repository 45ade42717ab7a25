// Smart centring at scale, on the built-in drawing host.
//
// BM_CenterShapesInCells: a grid of line frames (columns × rows cells, one horizontal
// line per row edge and one vertical line per column edge) with one artistic text off
// centre in every cell; CenterShapesInCells moves each text to its cell's centre inside
// one command group. Args: columns, rows. The goal is time(40 × 50, 2,000 texts) /
// time(20 × 10, 200 texts) <= 15.
//
// BM_PlainCellLookup: the reference loop over plain arrays: for every text, the nearest
// grid line on each side by binary search, then the move, on the same sizes.
#include "automation/draw/DrawHost.h"
#include "host/A_CheckAppRun.h"
#include "shapes/C_EasyAlign.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>
#include "support/FreshProcess.h"

using namespace qv;
using namespace qv::draw;

namespace {

constexpr double kCellW = 30, kCellH = 12;

Application& host() {
    static Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    return app;
}

struct Page {
    Document doc;
    ShapeRange frames;
    ShapeRange texts;
};

Page gridPage(int cols, int rows) {
    Page p;
    p.doc = host().CreateDocument();
    Layer layer = p.doc.ActiveLayer();
    p.doc.BeginCommandGroup(QStringLiteral("grid"));
    const double width = cols * kCellW, height = rows * kCellH;
    for (int c = 0; c <= cols; ++c)
        p.frames.Add(layer.CreateLineSegment(c * kCellW, 0, c * kCellW, -height));
    for (int r = 0; r <= rows; ++r)
        p.frames.Add(layer.CreateLineSegment(0, -r * kCellH, width, -r * kCellH));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            p.texts.Add(layer.CreateArtisticText(c * kCellW + 2, -(r + 1) * kCellH + 2, QStringLiteral("文本"), 0, 0,
                                                 {}, 10));
    p.doc.EndCommandGroup();
    return p;
}

void BM_CenterShapesInCells(benchmark::State& state) {
    const int cols = int(state.range(0)), rows = int(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        Page p = gridPage(cols, rows);
        CDRActiveDoc = p.doc;
        ShapeRange texts = p.texts.Clone();
        state.ResumeTiming();
        host().SetOptimization(true);
        p.doc.BeginCommandGroup(QStringLiteral("文本快速居中"));
        CenterShapesInCells(p.frames, texts, true, true, true, 1, 0, 0, true, false);
        p.doc.EndCommandGroup();
        host().SetOptimization(false);
        state.PauseTiming();
        if (texts.Count() != 0) state.SkipWithError("texts left over");
        const Shape first = p.texts.FirstShape();
        if (std::abs(first.CenterX() - kCellW / 2) > 1e-6) state.SkipWithError("not centred");
        p.doc.Close();
        CDRActiveDoc = {};
        state.ResumeTiming();
    }
    state.counters["texts"] = double(cols * rows);
}
BENCHMARK(BM_CenterShapesInCells)->Args({20, 10})->Args({40, 50})->Unit(benchmark::kMillisecond);

void BM_PlainCellLookup(benchmark::State& state) {
    const int cols = int(state.range(0)), rows = int(state.range(1));
    std::vector<double> xs, ys;
    for (int c = 0; c <= cols; ++c) xs.push_back(c * kCellW);
    for (int r = rows; r >= 0; --r) ys.push_back(-r * kCellH);
    struct Box {
        double l, t, r, b;
    };
    std::vector<Box> boxes;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            boxes.push_back({c * kCellW + 2, -(r + 1) * kCellH + 6, c * kCellW + 12, -(r + 1) * kCellH + 2});
    for (auto _ : state) {
        std::vector<Box> moved = boxes;
        for (Box& b : moved) {
            const double cx = (b.l + b.r) / 2, cy = (b.t + b.b) / 2;
            const auto xi = std::upper_bound(xs.begin(), xs.end(), cx);
            const auto yi = std::upper_bound(ys.begin(), ys.end(), cy);
            const double dx = (*(xi - 1) + *xi) / 2 - cx, dy = (*(yi - 1) + *yi) / 2 - cy;
            b = {b.l + dx, b.t + dy, b.r + dx, b.b + dy};
        }
        benchmark::DoNotOptimize(moved.data());
    }
}
BENCHMARK(BM_PlainCellLookup)->Args({20, 10})->Args({40, 50})->Unit(benchmark::kMicrosecond);

} // namespace

QV_BENCHMARK_MAIN()
