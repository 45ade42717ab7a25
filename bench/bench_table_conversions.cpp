// Loose texts and standard tables on the drawing host, at the size of a large price list:
// 40 rows × 50 columns.
//
// BM_PlainTableLoop: the reference, the plainest way to the same table: CreateCustomShape,
// the row and column sizes, and per cell its story, font and size written directly.
// BM_CreateStandardTable: the builder with cell texts on the same lines (20 merged 2 × 2
// ranges): the loop's work plus merges, margins, alignments, the fill and the borders.
// Goal: at most 1.5 × the reference.
// BM_FillTextIntoStandardTable: 2,000 loose texts moved into the cells of that table.
// Goal: at most 2 × the reference.
// BM_ReadGridFromShapes: 2,000 texts laid out 40 × 50, 200 of them framed by a cell
// rectangle, read into the common table form. Goal: under one second.
//
// Each runs inside a command group, as the commands do.
#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Table.h"
#include "automation/draw/Text.h"
#include "host/A_CheckAppRun.h"
#include "tables/C_Table.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include "support/AttachedHost.h"
#include "support/GuiBenchMain.h"

using namespace qv;

namespace {

constexpr int kRows = 40, kCols = 50;
constexpr double kW = 20, kH = 8; // cell pitch, mm

using Host = bench::AttachedHost;

QString cellText(int r, int c) { return QStringLiteral("品名%1-%2").arg(r).arg(c); }

// The lines of the table and its cells: 20 merged 2 × 2 ranges down the diagonal band,
// every other position a cell of its own, each with a text.
struct Form {
    QVector<CellBox> cells;
    RowLines rows;
    ColumnLines cols;
};

Form tableForm() {
    Form f;
    for (int k = 0; k <= kRows; ++k) f.rows << k * kH;
    for (int k = 0; k <= kCols; ++k) f.cols << k * kW;
    QVector<bool> covered(kRows * kCols, false);
    for (int m = 0; m < 20; ++m) {
        const int r = 1 + m * 2, c = 1 + m * 2;
        CellBox b;
        b.StartRow = r, b.EndRow = r + 1, b.StartColumn = c, b.EndColumn = c + 1;
        b.CellText = cellText(r, c);
        f.cells << b;
        for (int rr = r; rr <= r + 1; ++rr)
            for (int cc = c; cc <= c + 1; ++cc) covered[(rr - 1) * kCols + cc - 1] = true;
    }
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            if (covered[(r - 1) * kCols + c - 1]) continue;
            CellBox b;
            b.StartRow = b.EndRow = r;
            b.StartColumn = b.EndColumn = c;
            b.CellText = cellText(r, c);
            f.cells << b;
        }
    return f;
}

void plainTable(const Host& host) {
    const draw::Shape shape =
        host.layer().CreateCustomShape(QStringLiteral("Table"), 0, kRows * kH, kCols * kW, 0, kCols, kRows);
    const draw::Table t = shape.Custom();
    for (int k = 1; k <= kRows; ++k) t.Rows().Item(k).SetHeight(kH);
    for (int k = 1; k <= kCols; ++k) t.Columns().Item(k).SetWidth(kW);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            draw::TextRange story = t.Cell(c, r).TextShape().Text().Story();
            story.SetText(cellText(r, c));
            story.SetFont(QStringLiteral("黑体"));
            story.SetSize(8);
        }
}

void BM_PlainTableLoop(benchmark::State& state) {
    Host host;
    for (auto _ : state) {
        CDRActiveDoc.BeginCommandGroup(QStringLiteral("ShapeToTable"));
        plainTable(host);
        CDRActiveDoc.EndCommandGroup();
        state.PauseTiming();
        const draw::Table t = host.layer().Shapes().All().Item(1).Custom();
        if (t.Cell(kCols, kRows).TextShape().Text().Story().Text() != cellText(kRows, kCols))
            state.SkipWithError("the table is not complete");
        host.layer().Shapes().All().Delete();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

void BM_CreateStandardTable(benchmark::State& state) {
    Host host;
    const Form f = tableForm();
    for (auto _ : state) {
        CDRActiveDoc.BeginCommandGroup(QStringLiteral("ShapeToTable"));
        draw::ShapeRange result;
        if (!CreateStandardTable(f.cells, f.rows, f.cols, true, result))
            state.SkipWithError("no table");
        CDRActiveDoc.EndCommandGroup();
        state.PauseTiming();
        // The builder's work is all there: a merged range and the last cell's text.
        const draw::Table t = result.Item(1).Custom();
        const draw::TextRange last = t.Cell(kCols, kRows).TextShape().Text().Story();
        if (t.Cell(1, 1).ColumnSpan() != 2 || last.Text() != cellText(kRows, kCols)
            || last.Font() != QStringLiteral("黑体"))
            state.SkipWithError("the table is not complete");
        host.layer().Shapes().All().Delete();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

// One artistic text centred in every grid position.
draw::ShapeRange looseTexts(const Host& host) {
    QList<draw::Shape> out;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            const double x = (c - 0.5) * kW, y = (kRows - r + 0.5) * kH;
            draw::Shape t = host.layer().CreateParagraphText(x - 8, y + 2.5, x + 8, y - 2.5, cellText(r, c));
            out << t;
        }
    return draw::ShapeRange(out);
}

void BM_FillTextIntoStandardTable(benchmark::State& state) {
    Host host;
    const Form f = tableForm();
    for (auto _ : state) {
        state.PauseTiming();
        host.layer().Shapes().All().Delete();
        draw::ShapeRange table;
        CreateStandardTable(f.cells, f.rows, f.cols, false, table);
        draw::ShapeRange texts = looseTexts(host);
        state.ResumeTiming();
        CDRActiveDoc.BeginCommandGroup(QStringLiteral("TextToCell"));
        FillTextIntoStandardTable(table.Item(1), texts);
        CDRActiveDoc.EndCommandGroup();
        if (texts.Count() != 0)
            state.SkipWithError("texts left over");
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

void BM_ReadGridFromShapes(benchmark::State& state) {
    Host host;
    draw::ShapeRange all = looseTexts(host);
    // 200 cell rectangles, each around one text place (every tenth place).
    for (int i = 0; i < 200; ++i) {
        const int r = 1 + (i * 10) / kCols, c = 1 + (i * 10) % kCols;
        const double x = (c - 0.5) * kW, y = (kRows - r + 0.5) * kH;
        all.Add(host.layer().CreateRectangle(x - 9, y + 3.5, x + 9, y - 3.5));
    }
    qsizetype cells = 0;
    for (auto _ : state) {
        draw::ShapeRange shapes = all.Clone();
        QVector<CellBox> out;
        RowLines rows;
        ColumnLines cols;
        CDRActiveDoc.BeginCommandGroup(QStringLiteral("ShapeToTable"));
        if (!ReadGridFromShapes(shapes, out, rows, cols, QStringLiteral("ShellSort"), 1, 0, 0, 0, 0))
            state.SkipWithError("no grid");
        CDRActiveDoc.EndCommandGroup();
        cells = out.size();
        if (rows.size() != kRows + 1 || cols.size() != kCols + 1)
            state.SkipWithError("wrong grid");
    }
    state.counters["cells"] = double(cells);
}

} // namespace

BENCHMARK(BM_PlainTableLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateStandardTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillTextIntoStandardTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGridFromShapes)->Unit(benchmark::kMillisecond);

QV_GUI_BENCHMARK_MAIN()
