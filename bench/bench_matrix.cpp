// The matrix engine at scale, on the built-in drawing host, beside a hand-written loop
// that sorts the same shapes by their boxes and sets their positions directly.
//
// BM_AlignAsMatrix: a square grid of n 8 mm squares at a 10 mm pitch, each jittered by up
// to ±1 mm, the range running against the reading order (bottom right first). Mode 0
// table by position, 1 table by sequence, 2 row/column mode.
// BM_AlignSingleLine: one row of n squares created right to left (order 1), or one column
// created bottom up (order 0), the range in creation order.
// BM_ArrangeAsMatrix: the grid rearranged into ⌈√n⌉ × ⌈√n⌉.
// BM_SortAndPlace: the reference: boxes read, sorted into rows (or a line) by a plain
// sort, and each shape's position set directly (layout 0 grid, 1 row, 2 column).
//
// Goal: time(10,000) / time(1,000) <= 15 for each engine and mode (the grids hold 1,024
// and 10,000 shapes). Each repetition lays its page somewhere new, so that the queries
// are new to the host's compiled-query cache as a real run's are.
#include "automation/draw/DrawHost.h"
#include "shapes/C_Matrix.h"

#include <QRandomGenerator>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>
#include "support/FreshProcess.h"

using namespace qv;
using namespace qv::draw;

namespace {

Application& host() {
    static Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    return app;
}

enum Layout { Grid = 0, Row = 1, Column = 2 };

int gridSide(int n) { return int(std::lround(std::ceil(std::sqrt(double(n))))); }

// A new document with the layout; `range` holds the shapes in the benchmark's order.
Document layOut(int n, int layout, ShapeRange& range) {
    static int pages = 0;
    const double shift = 20000.0 * ++pages;
    Document doc = host().CreateDocument();
    doc.SetUnit(3);
    Layer layer = doc.ActiveLayer();
    QRandomGenerator rng(29);
    const auto jitter = [&rng] { return rng.generateDouble() * 2 - 1; };
    doc.BeginCommandGroup(QStringLiteral("fill"));
    QList<Shape> created;
    if (layout == Grid) {
        const int side = gridSide(n);
        // Bottom right first: the range runs against the reading order.
        for (int row = side - 1; row >= 0; --row)
            for (int col = side - 1; col >= 0; --col) {
                const double x = shift + col * 10 + jitter(), y = -row * 10.0 + jitter();
                created << layer.CreateRectangle(x, y, x + 8, y - 8);
            }
    } else {
        for (int i = n - 1; i >= 0; --i) {
            const double along = i * 7.0, across = jitter();
            const double x = layout == Row ? shift + along : shift + across;
            const double y = layout == Row ? across : -along;
            created << layer.CreateRectangle(x, y, x + 5, y - 5);
        }
    }
    doc.EndCommandGroup();
    range = ShapeRange(created);
    return doc;
}

// The engines run as the window runs them: one command group, optimisation on.
template <typename Work>
void timed(benchmark::State& state, int n, int layout, Work work) {
    for (auto _ : state) {
        state.PauseTiming();
        ShapeRange range;
        Document doc = layOut(n, layout, range);
        state.ResumeTiming();
        host().SetOptimization(true);
        doc.BeginCommandGroup(QStringLiteral("智能对齐分布"));
        work(range);
        doc.EndCommandGroup();
        host().SetOptimization(false);
        state.PauseTiming();
        doc.Close();
        state.ResumeTiming();
    }
    state.counters["shapes"] = layout == Grid ? double(gridSide(n)) * gridSide(n) : double(n);
}

void BM_AlignAsMatrix(benchmark::State& state) {
    const int mode = int(state.range(1));
    timed(state, int(state.range(0)), Grid, [mode](ShapeRange& r) {
        AlignAsMatrix(r, 2, 2, 1, 0, 0, 0, 0, false, mode != 2, mode == 0);
    });
}
BENCHMARK(BM_AlignAsMatrix)
    ->ArgsProduct({{1000, 10000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

void BM_AlignSingleLine(benchmark::State& state) {
    const int layout = int(state.range(1));
    timed(state, int(state.range(0)), layout, [layout](ShapeRange& r) {
        AlignSingleLine(r, 2, layout == Row ? 1 : 0, 0, 0, 0, 0, false, false);
    });
}
BENCHMARK(BM_AlignSingleLine)
    ->ArgsProduct({{1000, 10000}, {Row, Column}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

void BM_ArrangeAsMatrix(benchmark::State& state) {
    const int n = int(state.range(0));
    timed(state, n, Grid, [n](ShapeRange& r) {
        qint32 cols = gridSide(n), rows = gridSide(n);
        ArrangeAsMatrix(r, cols, rows, 2, 2, 1);
    });
}
BENCHMARK(BM_ArrangeAsMatrix)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The reference: no recognition by queries, only a sort of the boxes and direct moves.
void BM_SortAndPlace(benchmark::State& state) {
    const int layout = int(state.range(1));
    timed(state, int(state.range(0)), layout, [layout](ShapeRange& r) {
        struct Item {
            Shape s;
            double left, top, width, height;
        };
        std::vector<Item> items;
        items.reserve(size_t(r.Count()));
        for (const Shape& s : r.items())
            items.push_back({s, s.LeftX(), s.TopY(), s.SizeWidth(), s.SizeHeight()});
        // Rows by the 10 mm pitch (a line: by its own direction), left to right.
        std::sort(items.begin(), items.end(), [layout](const Item& a, const Item& b) {
            if (layout == Column) return a.top > b.top;
            if (layout == Row) return a.left < b.left;
            const long ra = std::lround(-a.top / 10), rb = std::lround(-b.top / 10);
            return ra != rb ? ra < rb : a.left < b.left;
        });
        const int side = layout == Grid ? gridSide(int(items.size())) : int(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const int line = layout == Grid ? int(i) / side : 0, at = layout == Grid ? int(i) % side : int(i);
            const double x = layout == Column ? 0 : at * 10.0, y = layout == Column ? -at * 10.0 : -line * 10.0;
            items[i].s.SetPositionEx(3, x, y);
        }
    });
}
BENCHMARK(BM_SortAndPlace)
    ->ArgsProduct({{1000, 10000}, {Grid, Row, Column}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

} // namespace

QV_BENCHMARK_MAIN()
