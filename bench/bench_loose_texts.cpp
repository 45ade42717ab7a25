// Loose texts read into a table ("读取文本阵列") at 100, 1,000 and 10,000 texts: texts of
// uneven length in rows and columns (10 × 10, 25 × 40, 100 × 100), as a price list pasted
// into the drawing.
//
// BM_ReadingOrderOnly: the texts taken one by one in reading order 1 from the reading-order
// index, as the reader's cell loop asks it (the index built, each answer released): what
// the reader spends before it looks at any cell.
// BM_BandOrderOnly: the same order as the reader takes it for rows well apart: one sort of
// the boxes (read before the loop) into bands, then the texts taken one by one.
// BM_ReadGridRatio: the reader, inside a command group as the command runs it, in
// alternating turns with the reference, a plain loop that reads each text's box and string
// once (CPU time, the ratio per turn; support/Interleaved.h). BM_ReadGridGrowth: the reader
// at 10,000 texts in turns with 1,000. BM_FirstReadGrid: at 10,000 texts, the reader and
// the loop each the first job of fresh processes (support/FreshProcess.h).
// Goals: time(10,000) / time(1,000) at most 15 (n log n); at 10,000 texts at most 5 × the
// reference.
#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "host/A_CheckAppRun.h"
#include "common/B_SortShapeRange_Bands.h"
#include "common/B_SortShapeRange_Index.h"
#include "tables/C_Table.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include "support/AttachedHost.h"
#include "support/GuiBenchMain.h"
#include "support/Interleaved.h"

using namespace qv;

namespace {

constexpr double kW = 24, kH = 7; // place pitch, mm

using Host = bench::AttachedHost;

struct Grid {
    int rows, cols;
};

Grid gridOf(int texts) {
    switch (texts) {
    case 100: return {10, 10};
    case 1000: return {25, 40};
    default: return {100, texts / 100};
    }
}

// One paragraph text per place, its width following its story's length.
draw::ShapeRange looseTexts(int count) {
    const Grid g = gridOf(count);
    const draw::Layer layer = CDRActiveDoc.ActiveLayer();
    QList<draw::Shape> out;
    out.reserve(count);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) {
            const QString story = QStringLiteral("品名%1-%2").arg(r).arg(c) + QString((r * 7 + c * 3) % 5, u'号');
            const double x = c * kW + 1, y = (g.rows - r) * kH - 1;
            const double width = 8 + story.size() * 1.2;
            out << layer.CreateParagraphText(x, y, x + width, y - 4.5 - (c % 2) * 0.5, story);
        }
    return draw::ShapeRange(out);
}

// The reference: each text's box and story read once.
void plainLoop(const QList<draw::Shape>& shapes) {
    double extent = 0;
    qsizetype characters = 0;
    for (const draw::Shape& s : shapes) {
        double x, y, w, h;
        s.GetBoundingBox(x, y, w, h, false);
        extent += x + y + w + h;
        characters += s.Text().Story().Text().size();
    }
    benchmark::DoNotOptimize(extent);
    benchmark::DoNotOptimize(characters);
}

// The reader over a copy of `texts` (made outside the timing when a turn is given),
// inside a command group as the command runs it; false when it did not read the grid.
bool readGrid(const draw::ShapeRange& texts, int count, bench::Turn* turn = nullptr) {
    if (turn) turn->Pause();
    const Grid g = gridOf(count);
    draw::ShapeRange shapes = texts.Clone();
    QVector<CellBox> cells;
    RowLines rows;
    ColumnLines cols;
    if (turn) turn->Resume();
    CDRActiveDoc.BeginCommandGroup(QStringLiteral("ShapeToTable"));
    const bool read =
        ReadGridFromShapes(shapes, cells, rows, cols, QStringLiteral("ShellSort"), 1, 0, 0, 0, 0);
    CDRActiveDoc.EndCommandGroup();
    return read && cells.size() == count && rows.size() == g.rows + 1 && cols.size() == g.cols + 1;
}

void BM_ReadingOrderOnly(benchmark::State& state) {
    Host host;
    const int count = int(state.range(0));
    const draw::ShapeRange texts = looseTexts(count);
    const QList<draw::Shape> shapes = texts.items();
    for (auto _ : state) {
        ReadingOrderIndex order(shapes, 1, true);
        order.setHeldAreTheRange(true);
        qsizetype found = 0;
        for (int left = count; left > 0; --left) {
            found += !order.first(texts, left, 0).IsNull();
            order.releaseLastAnswer();
        }
        if (found != count)
            state.SkipWithError("a text was not found");
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_BandOrderOnly(benchmark::State& state) {
    Host host;
    const int count = int(state.range(0));
    const draw::ShapeRange texts = looseTexts(count);
    std::vector<double> box;
    for (const draw::Shape& s : texts.items())
        box.insert(box.end(), {s.LeftX(), s.TopY(), s.RightX(), s.BottomY()});
    for (auto _ : state) {
        BandReadingOrder order(box, 1, 0);
        if (!order.usable()) {
            state.SkipWithError("the rows are not taken as bands");
            break;
        }
        qsizetype found = 0;
        for (int place = order.first(); place >= 0; place = order.first()) {
            order.release(place);
            ++found;
        }
        if (found != count)
            state.SkipWithError("a text was not found");
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The reader in turns with the plain loop over the same texts.
void BM_ReadGridRatio(benchmark::State& state) {
    Host host;
    const int count = int(state.range(0));
    const draw::ShapeRange texts = looseTexts(count);
    const QList<draw::Shape> shapes = texts.items();
    bool read = true;
    // Below 10,000 texts each side runs several times a turn, to be timed at all.
    bench::ReportInterleaved(
        state, 9, [&](bench::Turn& t) { read = readGrid(texts, count, &t) && read; },
        [&] { plainLoop(shapes); },
        {.runs = std::max(1, 10000 / count), .microseconds = count < 1000});
    if (!read) state.SkipWithError("not the table of the texts");
}

// The reader's growth: 10,000 texts in turns with 1,000 (on a page of their own).
void BM_ReadGridGrowth(benchmark::State& state) {
    Host host;
    const draw::ShapeRange large = looseTexts(10000);
    CDRActiveDoc.AddPages(1).Activate();
    const draw::ShapeRange small = looseTexts(1000);
    bool read = true;
    bench::ReportInterleaved(
        state, 9, [&](bench::Turn& t) { read = readGrid(large, 10000, &t) && read; },
        [&](bench::Turn& t) { read = readGrid(small, 1000, &t) && read; }, {.runs = 5});
    if (!read) state.SkipWithError("not the table of the texts");
}

// As a user meets it: the reader the first command of a fresh process (the host started
// and the texts made before), beside the plain loop the first job of another; each then
// once more unmeasured and a later run measured.
QV_FRESH_CASE(ReadGridFirst) {
    Host host;
    const draw::ShapeRange texts = looseTexts(10000);
    rec.FirstAndLater("read", [&](auto measure) {
        bool read = false;
        measure([&] { read = readGrid(texts, 10000); });
        if (!read) std::exit(1);
    });
}
QV_FRESH_CASE(PlainLoopFirst) {
    Host host;
    const QList<draw::Shape> shapes = looseTexts(10000).items();
    rec.FirstAndLater("loop", [&] { plainLoop(shapes); });
}
void BM_FirstReadGrid(benchmark::State& state) {
    bench::ReportFreshSideBySide(state, {"ReadGridFirst", "PlainLoopFirst"}, 5, "read_first",
                                 bench::FirstAndLaterRatios("read", "loop"));
}

} // namespace

BENCHMARK(BM_ReadingOrderOnly)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandOrderOnly)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGridRatio)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGridGrowth)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstReadGrid)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

QV_GUI_BENCHMARK_MAIN()
