// Palette extraction and the scheme page at scale, each beside its reference in the same
// run:
// - ExtractPalette with K = 15 on a 50 × 71 render beside a hand-written k-means over one
//   flat array of the same pixels with the same seeds (goal ≤ 1.5×);
// - RenderShapeToBmp of 10,000 shapes spread over 1 m × 1 m beside ExportBitmap of the
//   same selection straight to 50 pixels wide (goal ≤ 1.5×);
// - "目标色→采样色" with 15 rows on 10,000 shapes beside 15 runs of the colour engines'
//   plain loop (every shape's fill and outline read into arrays and compared) (goal ≤ 3×);
// - "取" on 10,000 shapes in 20 colours (reported).
#include "automation/draw/DrawHost.h"
#include "automation/draw/formats/Export.h"
#include "colour/B_BMP.h"
#include "colour/C_ArtWork.h"
#include "colour/ColorManagement.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "platform/core/ProgramFolder.h"
#include "support/AttachedHost.h"
#include "support/ColourBench.h"
#include "support/GuiBenchMain.h"
#include "support/PlainColourLoop.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <vector>

using namespace qv;
using namespace qv::draw;

namespace {

constexpr int kShapes = 10000;
constexpr int kColours = 20;
constexpr int kRows = 15;

ColorValue colourOf(int k) { return ColorValue::cmyk((k * 37) % 101, (k * 53) % 101, (k * 71) % 101, k % 7); }

struct Host {
    bench::TemporaryProgramFolder folder;
    bench::AttachedHost host;
    ShapeRange shapes;
    std::unique_ptr<ColorManagement> form;

    Host() {
        auto ui = std::make_unique<test::ScriptedUi>();
        ui->autoOk = true;
        platform::SetUi(std::move(ui));
        CDRVersionName = host.app.VersionName();
        // 100 × 100 shapes over a metre square, 20 colours.
        shapes = bench::FlatShapeGrid(kShapes, 10.0, 8.0, [](int i) { return colourOf(i % kColours); });
        form = std::make_unique<ColorManagement>();
        form->ShowColorManage_Click();
    }
};

Host& host() {
    static Host h;
    return h;
}

// ---- extraction ----------------------------------------------------------------------------

// A 50 × 71 render of many colours, made once.
QString renderPath() {
    static const QString path = [] {
        Host& h = host();
        const Layer layer = h.host.layer();
        ShapeRange art;
        for (int i = 0; i < 50; ++i) {
            Shape s = layer.CreateRectangle(2000 + (i % 5) * 10, 2000 + (i / 5) * 14.2 + 14.2, 2000 + (i % 5) * 10 + 10,
                                            2000 + (i / 5) * 14.2);
            s.ApplyUniformFill(Color(ColorValue::rgb((i * 41) % 256, (i * 97) % 256, (i * 13) % 256)));
            art.Add(s);
        }
        const QString p = RenderShapeToBmp(art, false);
        art.Delete();
        return p;
    }();
    return path;
}

void BM_ExtractPaletteK15(benchmark::State& state) {
    const QString path = renderPath();
    QList<PaletteColour> colours;
    QList<double> shares;
    for (auto _ : state) {
        ExtractPalette(path, 15, false, colours, shares);
        benchmark::DoNotOptimize(colours.data());
    }
    state.counters["colours"] = double(colours.size());
}
BENCHMARK(BM_ExtractPaletteK15)->Unit(benchmark::kMicrosecond);

// The reference: the same k-means over one flat array, the same seeds, 20 rounds.
void BM_HandKMeansK15(benchmark::State& state) {
    PixelPlane B, G, R;
    BmpHeaderInfo h;
    ReadBmp24(renderPath(), B, G, R, h);
    const size_t n = R.size();
    std::vector<double> px(3 * n);
    for (size_t i = 0; i < n; ++i) px[3 * i] = R[i], px[3 * i + 1] = G[i], px[3 * i + 2] = B[i];
    constexpr int K = 15;
    std::vector<double> seeds(3 * K);
    for (int k = 0; k < K; ++k) {
        Color c = CDRApp.CreateHSBColor(double(k) * 359 / K, 100, 100);
        c.ConvertToRGB();
        seeds[3 * size_t(k)] = c.RGBRed(), seeds[3 * size_t(k) + 1] = c.RGBGreen(), seeds[3 * size_t(k) + 2] = c.RGBBlue();
    }
    std::vector<int> label(n);
    for (auto _ : state) {
        std::vector<double> centre = seeds;
        std::vector<double> sum(3 * K);
        std::vector<int> count(K);
        for (int round = 0; round < 20; ++round) {
            for (size_t i = 0; i < n; ++i) {
                int best = 0;
                double bestD = 1e300;
                for (int k = 0; k < K; ++k) {
                    const double a = px[3 * i] - centre[3 * size_t(k)], b = px[3 * i + 1] - centre[3 * size_t(k) + 1],
                                 c = px[3 * i + 2] - centre[3 * size_t(k) + 2];
                    const double d = std::sqrt(a * a + b * b + c * c);
                    if (d < bestD) bestD = d, best = k;
                }
                label[i] = best;
            }
            std::fill(sum.begin(), sum.end(), 0.0);
            std::fill(count.begin(), count.end(), 0);
            for (size_t i = 0; i < n; ++i) {
                const size_t k = size_t(label[i]);
                sum[3 * k] += px[3 * i], sum[3 * k + 1] += px[3 * i + 1], sum[3 * k + 2] += px[3 * i + 2];
                ++count[k];
            }
            for (size_t k = 0; k < size_t(K); ++k)
                if (count[k] > 0)
                    for (int c = 0; c < 3; ++c) centre[3 * k + size_t(c)] = sum[3 * k + size_t(c)] / count[k];
        }
        benchmark::DoNotOptimize(centre.data());
    }
}
BENCHMARK(BM_HandKMeansK15)->Unit(benchmark::kMicrosecond);

// ---- render ----------------------------------------------------------------------------------

void BM_RenderShapeToBmp10000Shapes(benchmark::State& state) {
    Host& h = host();
    for (auto _ : state) {
        const QString path = RenderShapeToBmp(h.shapes, false);
        state.PauseTiming();
        QFile::remove(path);
        CDRActiveDoc.Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RenderShapeToBmp10000Shapes)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_ExportBitmapStraightTo50Pixels(benchmark::State& state) {
    Host& h = host();
    const QString path = platform::WorkFolderPath(QStringLiteral("ArtWork")) + QStringLiteral("/straight.bmp");
    for (auto _ : state) {
        h.shapes.CreateSelection();
        ExportFilter f = ExportBitmap(CDRActiveDoc, path, FilterBMP, RangeSelection, 4, 50, 50, 80, 80, 0);
        f.Finish();
    }
}
BENCHMARK(BM_ExportBitmapStraightTo50Pixels)->Unit(benchmark::kMillisecond)->MinTime(2);

// ---- recolouring -----------------------------------------------------------------------------

void fillLists(ColorManagement& form, bool back) {
    for (FlexGrid* list : {form.Grid3, form.Grid2}) {
        list->SetRows(1);
        list->SetRows(kRows + 1);
    }
    for (int i = 1; i <= kRows; ++i) {
        const QString a = Color(colourOf(i - 1)).ToString(), b = Color(colourOf(i - 1 + 50)).ToString();
        form.Grid3->SetCellText(i, 1, back ? b : a);
        form.Grid2->SetCellText(i, 1, back ? a : b);
        form.Grid2->SetCellText(i, 3, QStringLiteral("0,0,0"));
    }
}

void BM_ColorMatch15RowsOn10000Shapes(benchmark::State& state) {
    Host& h = host();
    bool back = false;
    for (auto _ : state) {
        state.PauseTiming();
        fillLists(*h.form, back);
        h.shapes.CreateSelection();
        state.ResumeTiming();
        h.form->CommandColorMatch_Click();
        back = !back;
    }
    if (back) {
        fillLists(*h.form, true);
        h.shapes.CreateSelection();
        h.form->CommandColorMatch_Click();
    }
    state.SetItemsProcessed(state.iterations() * kShapes * kRows);
}
BENCHMARK(BM_ColorMatch15RowsOn10000Shapes)->Unit(benchmark::kMillisecond)->MinTime(2);

// The reference: 15 runs of the colour engines' plain loop over the same shapes.
void BM_FifteenPlainReadAndCompareLoops(benchmark::State& state) {
    Host& h = host();
    const QList<Shape> shapes = h.shapes.items();
    std::vector<bench::PlainColours> plain;
    std::vector<int> hits;
    for (auto _ : state) {
        for (int row = 0; row < kRows; ++row) {
            bench::ReadIntoArraysAndCompare(shapes, colourOf(row), plain, hits);
            benchmark::DoNotOptimize(hits.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kShapes * kRows);
}
BENCHMARK(BM_FifteenPlainReadAndCompareLoops)->Unit(benchmark::kMillisecond)->MinTime(2);

// ---- taking colours --------------------------------------------------------------------------

void BM_TakeColoursFrom10000ShapesIn20Colours(benchmark::State& state) {
    Host& h = host();
    for (auto _ : state) {
        state.PauseTiming();
        h.shapes.CreateSelection();
        state.ResumeTiming();
        h.form->CommandGetColorGroup_Click(0);
    }
    state.counters["rows"] = h.form->Grid3->Rows() - 1;
}
BENCHMARK(BM_TakeColoursFrom10000ShapesIn20Colours)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

QV_WIDGETS_BENCHMARK_MAIN()
