// Banded fills and rectangle-table placing.
//
// BM_ApplyFillLoop: the reference, a plain loop filling each row of a 200 × 10 standard
// table through CellRange.ApplyFill with one of three fills.
// BM_AlternatingStandardTable: the same table banded with one head and two body colours.
// Goal: at most 1.2 × the reference.
// BM_BandsRectTable: AlternatinRectOrLineTable on rectangle tables of 10 × 20 and 100 × 20
// cells; BM_BandsLineTable on line tables of 11 and 101 lines. Goal: time(large) /
// time(small) at most 15 each.
// BM_FillTextIntoRectTable: 200 and 2,000 rectangles each holding a loose text. Goal:
// time(2,000) / time(200) at most 15.
#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Table.h"
#include "automation/draw/Text.h"
#include "common/B_ColorFunctions.h"
#include "host/A_CheckAppRun.h"
#include "tables/BandFills.h"
#include "tables/C_Table.h"

#include <benchmark/benchmark.h>
#include "support/AttachedHost.h"
#include "support/GuiBenchMain.h"

using namespace qv;

namespace {

using Host = bench::AttachedHost;

const BandColours kColours{{QStringLiteral("CMYK:20,0,0,0")},
                           {QStringLiteral("CMYK:5,0,0,0"), QStringLiteral("CMYK:0,0,8,0")}};

draw::Shape standardTable(int rows, int cols) {
    return CDRActiveDoc.ActiveLayer().CreateCustomShape(QStringLiteral("Table"), 0, rows * 5.0, cols * 10.0, 0, cols,
                                                        rows);
}

void BM_ApplyFillLoop(benchmark::State& state) {
    Host host;
    const draw::Shape shape = standardTable(200, 10);
    const draw::Table t = shape.Custom();
    for (auto _ : state) {
        for (int r = 1; r <= 200; ++r) {
            draw::Fill fill = CDRActiveDoc.CreateFill(QStringLiteral("CellFill"));
            const int k = r == 1 ? 0 : 1 + (r - 2) % 2;
            fill.ApplyUniformFill(TextToCdrColor(k == 0 ? kColours.Head[0] : kColours.Body[k - 1]));
            t.CellRange(1, r, 10, r).ApplyFill(fill);
        }
    }
    state.SetItemsProcessed(state.iterations() * 200);
}

void BM_AlternatingStandardTable(benchmark::State& state) {
    Host host;
    const draw::Shape shape = standardTable(200, 10);
    for (auto _ : state)
        AlternatingStandardTable(shape, true, kColours);
    state.SetItemsProcessed(state.iterations() * 200);
}

void BM_BandsRectTable(benchmark::State& state) {
    Host host;
    const int rows = int(state.range(0));
    const draw::Layer layer = CDRActiveDoc.ActiveLayer();
    QList<draw::Shape> cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 20; ++c)
            cells << layer.CreateRectangle(c * 10.0, (rows - r) * 5.0, c * 10.0 + 10, (rows - r - 1) * 5.0);
    const draw::ShapeRange range(cells);
    for (auto _ : state)
        AlternatinRectOrLineTable(range, true, 1, kColours);
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_BandsLineTable(benchmark::State& state) {
    Host host;
    const int lines = int(state.range(0));
    const draw::Layer layer = CDRActiveDoc.ActiveLayer();
    QList<draw::Shape> shapes;
    for (int i = 0; i < lines; ++i)
        shapes << layer.CreateLineSegment(0, i * 5.0, 200, i * 5.0);
    const draw::ShapeRange range(shapes);
    for (auto _ : state) {
        AlternatinRectOrLineTable(range, true, 1, kColours);
        state.PauseTiming();
        CDRActiveDoc.SelectionRange().Delete(); // the band group just made
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

void BM_FillTextIntoRectTable(benchmark::State& state) {
    Host host;
    const int count = int(state.range(0));
    const draw::Layer layer = CDRActiveDoc.ActiveLayer();
    // Each repetition's table lies somewhere new: its centre queries are then new to the
    // host's compiled queries, as a real run's are (200 rectangles' queries would else be
    // found compiled by the repetition before, 2,000 never).
    static int tables = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double shift = 1000.0 * ++tables;
        QList<draw::Shape> rects, texts;
        for (int i = 0; i < count; ++i) {
            const double x = shift + (i % 50) * 20.0, y = (i / 50) * 10.0;
            rects << layer.CreateRectangle(x, y + 10, x + 20, y);
            texts << layer.CreateArtisticText(x + 5, y + 4, QStringLiteral("文%1").arg(i));
        }
        const draw::ShapeRange cells(rects);
        draw::ShapeRange loose(texts);
        // Texts on a page have been measured for the screen before a command reads them.
        // Unmeasured, each text's first box would cost its shaping inside the timing, and
        // the host keeps the widths of the last 1,024 texts per font: the 200 texts would
        // be measured by the repetition before, the 2,000 never.
        for (const draw::Shape& t : texts)
            benchmark::DoNotOptimize(t.LeftX());
        state.ResumeTiming();
        FillTextIntoRectTable(cells, loose);
        state.PauseTiming();
        if (loose.Count() != 0)
            state.SkipWithError("a text was not placed");
        cells.Delete();
        draw::ShapeRange(texts).Delete();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_ApplyFillLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlternatingStandardTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandsRectTable)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandsLineTable)->Arg(11)->Arg(101)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillTextIntoRectTable)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

QV_GUI_BENCHMARK_MAIN()
