// The text window's engines at scale, each beside its plain reference in the same run:
// - "数字空隔" over 1,000 paragraph texts of 2,000 characters (DoTextOpOnTexts on the
//   drawing host) beside DoTextOpOnString on the same 1,000 strings;
// - "转置" and "折叠" of a 2,000 × 50 grid (DoTableOpInGrid) beside copying the same
//   cells into a QStringList matrix.
#include "automation/draw/DrawHost.h"
#include "common/FlexGrid.h"
#include "text/C_StringWork_CDR.h"
#include "text/C_StringWork_Grid.h"

#include <QApplication>
#include <QTableWidgetSelectionRange>
#include <benchmark/benchmark.h>
#include "support/GuiBenchMain.h"

using namespace qv;

namespace {

QString storyText(int i) {
    QString t;
    t.reserve(2000);
    while (t.size() < 1990)
        t += QStringLiteral("word%1 and 12.5 more ").arg(i++ % 1000);
    return t.left(2000);
}

draw::Application& host() {
    static draw::Application app = draw::Application::Start(QStringLiteral("CorelDRAW 2021"));
    return app;
}

constexpr int kTexts = 1000;

void BM_NumberGaps_DrawingStories(benchmark::State& state) {
    draw::Document doc = host().CreateDocument();
    draw::Layer layer = doc.ActiveLayer();
    draw::ShapeRange texts;
    doc.BeginCommandGroup(QStringLiteral("texts"));
    for (int i = 0; i < kTexts; ++i)
        texts.Add(layer.CreateParagraphText(0, -i * 50.0, 400, -i * 50.0 - 45, storyText(i)));
    doc.EndCommandGroup();
    StringWorkParams params;
    params.GapFlags = QStringLiteral("11");
    for (auto _ : state) {
        host().SetOptimization(true);
        doc.BeginCommandGroup(QStringLiteral("ReplaceTxt"));
        DoTextOpOnTexts(QStringLiteral("数字空隔"), texts, params);
        doc.EndCommandGroup();
        host().SetOptimization(false);
        state.PauseTiming();
        doc.Undo();
        state.ResumeTiming();
    }
    doc.Close();
}
BENCHMARK(BM_NumberGaps_DrawingStories)->Unit(benchmark::kMillisecond);

void BM_NumberGaps_PlainStrings(benchmark::State& state) {
    std::vector<QString> texts;
    for (int i = 0; i < kTexts; ++i)
        texts.push_back(storyText(i));
    StringWorkParams params;
    params.GapFlags = QStringLiteral("11");
    for (auto _ : state) {
        for (const QString& t : texts) {
            QString s = t;
            DoTextOpOnString(QStringLiteral("数字空隔"), s, params);
            benchmark::DoNotOptimize(s);
        }
    }
}
BENCHMARK(BM_NumberGaps_PlainStrings)->Unit(benchmark::kMillisecond);

constexpr int kRows = 2000, kCols = 50;

void FillGrid(FlexGrid& g) {
    g.SetRows(1); // emptied first: a transposed grid is 2,001 columns wide
    g.SetCols(kCols + 1);
    g.SetRows(kRows + 1);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c)
            g.SetCellText(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
}

void BM_Grid_Transpose(benchmark::State& state) {
    FlexGrid g;
    StringWorkParams params;
    for (auto _ : state) {
        state.PauseTiming();
        FillGrid(g);
        g.SetActiveCell(1, 1);
        state.ResumeTiming();
        DoTableOpInGrid(g, QStringLiteral("转置"), params);
    }
}
BENCHMARK(BM_Grid_Transpose)->Unit(benchmark::kMillisecond);

void BM_Grid_Fold(benchmark::State& state) {
    FlexGrid g;
    g.setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringWorkParams params;
    for (auto _ : state) {
        state.PauseTiming();
        FillGrid(g);
        g.SetActiveCell(1, 1);
        g.setRangeSelected(QTableWidgetSelectionRange(1, 1, kRows, 1), true);
        params.Count = 5;
        state.ResumeTiming();
        DoTableOpInGrid(g, QStringLiteral("折叠"), params);
    }
}
BENCHMARK(BM_Grid_Fold)->Unit(benchmark::kMillisecond);

// The reference: the grid's cells copied into a matrix of strings.
void BM_Grid_CopyToMatrix(benchmark::State& state) {
    FlexGrid g;
    FillGrid(g);
    for (auto _ : state) {
        QList<QStringList> matrix;
        matrix.reserve(kCols);
        for (int c = 1; c <= kCols; ++c) {
            QStringList column;
            column.reserve(kRows);
            for (int r = 1; r <= kRows; ++r)
                column << g.CellText(r, c);
            matrix << column;
        }
        benchmark::DoNotOptimize(matrix);
    }
}
BENCHMARK(BM_Grid_CopyToMatrix)->Unit(benchmark::kMillisecond);

} // namespace

QV_WIDGETS_BENCHMARK_MAIN()
