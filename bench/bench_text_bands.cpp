// Loose texts read and combined band by band, on the built-in drawing host.
//
// BM_CombineTextsByBands: CombineTextsByBands by rows, joined in one line, over n texts in
// rows of 20 (2,000 texts in 100 rows against 200 in 10), inside one command group as
// the panel runs it. The goal is time(2,000) / time(200) <= 15: one box query per band,
// the host's box queries carrying the cost.
//
// BM_GetTableFromCDRShapes: the same pages read as table lines by rows.
#include "automation/draw/DrawHost.h"
#include "text/C_CombineBreakApart.h"
#include "text/C_StringWork_Shapes.h"

#include <benchmark/benchmark.h>
#include "support/FreshProcess.h"

using namespace qv;
using namespace qv::draw;

namespace {

Application& host() {
    static Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    return app;
}

constexpr int kPerRow = 20;

// A new document of n short texts in rows of 20, created in reading order.
Document textPage(int n) {
    Document doc = host().CreateDocument();
    Layer layer = doc.ActiveLayer();
    doc.BeginCommandGroup(QStringLiteral("texts"));
    for (int i = 0; i < n; ++i) {
        const double left = (i % kPerRow) * 30.0, baseline = -(i / kPerRow) * 12.0;
        layer.CreateArtisticText(left, baseline, QStringLiteral("T%1").arg(i), 0, 0, {}, 12);
    }
    doc.EndCommandGroup();
    return doc;
}

void BM_CombineTextsByBands(benchmark::State& state) {
    const int n = int(state.range(0));
    qint64 bands = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Document doc = textPage(n);
        const ShapeRange texts = doc.ActivePage().Shapes().All();
        state.ResumeTiming();
        host().SetOptimization(true);
        doc.BeginCommandGroup(QStringLiteral("CombineCDRTextByRowCol"));
        bands = CombineTextsByBands(texts, true, true, QStringLiteral(" ")).Count();
        doc.EndCommandGroup();
        host().SetOptimization(false);
        state.PauseTiming();
        doc.Close();
        state.ResumeTiming();
    }
    state.counters["bands"] = double(bands);
}
BENCHMARK(BM_CombineTextsByBands)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_GetTableFromCDRShapes(benchmark::State& state) {
    const int n = int(state.range(0));
    Document doc = textPage(n);
    qint32 rows = 0;
    for (auto _ : state) {
        ShapeRange texts = doc.ActivePage().Shapes().All();
        QStringList lines;
        qint32 maxCol = 0, maxRow = 0;
        GetTableFromCDRShapes(texts, 1, lines, maxCol, maxRow);
        rows = maxRow + 1;
    }
    state.counters["rows"] = double(rows);
    doc.Close();
}
BENCHMARK(BM_GetTableFromCDRShapes)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

QV_BENCHMARK_MAIN()
