// The cut-out editor: the preview redraw of a 24-megapixel picture (6000 x 4000) in a
// 1000 x 700 preview, fitted and after three zoom-in steps, each colour-difference
// measure over the pixel pairs of two 24-megapixel pictures, and the emptiness test of a
// 24-megapixel region (the editor asks it at every stroke) beside std::find_if over the
// same bytes (goal: within 1.2x of it).
//
// References measured in the same run: for the redraw, a nearest-neighbour copy of the
// same part into the same rectangle by a loop over plain arrays; for the measures, the
// sum of absolute channel differences over the same pairs (one pass over plain arrays).
#include "images/B_CIEDEFunctions.h"
#include "images/KnockoutRedraw.h"
#include "images/KnockoutRegion.h"

#include "support/GuiBenchMain.h"
#include "support/PhotoPicture.h"
#include <QImage>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr qint64 kPixels = qint64(kWidth) * kHeight;

// The editor's model holding the picture as source and result, with a mask overlay.
struct Editor {
    qv::KnockoutModel m;
    QImage canvas{1000, 700, QImage::Format_ARGB32_Premultiplied};
    Editor() {
        m.CreateWorkingPictures(kWidth, kHeight);
        const QImage photo = qv::bench::PhotoPicture(kWidth, kHeight, 12345);
        m.GraphicsSrc->DrawImage1to1(photo, photo.rect(), QPoint(0, 0));
        m.GraphicsRst->DrawImage1to1(photo, photo.rect(), QPoint(0, 0));
        m.GraphicsMask->Clear(qv::kBrushCalcArgb);
        m.BackColorArgb = qint32(0xFF000000u);
    }
    void Fit(int zoomSteps) {
        const qv::KnockoutViewport port{canvas.width(), canvas.height(), kWidth, kHeight};
        qv::FitView(m.View, port);
        for (int i = 0; i < zoomSteps; ++i)
            qv::ZoomInView(m.View, port);
    }
};

Editor& editor() {
    static Editor e;
    return e;
}

void BM_RedrawPreview(benchmark::State& state) {
    Editor& e = editor();
    e.Fit(int(state.range(0)));
    qv::KnockoutRedrawOptions options;
    options.ShowResult = true;
    options.ShowMask = state.range(1) != 0;
    for (auto _ : state) {
        qv::RedrawPreviewCanvas(e.canvas, e.m, options);
        benchmark::ClobberMemory();
    }
}
// Arguments: zoom-in steps after the fit; mask overlay shown (1) or not (0).
BENCHMARK(BM_RedrawPreview)
    ->ArgNames({"zoom", "mask"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({3, 0})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The physical limit of the redraw: one nearest-neighbour read per preview pixel of the
// drawn rectangle, written to a plain array.
void BM_RedrawReference_NearestCopy(benchmark::State& state) {
    Editor& e = editor();
    e.Fit(int(state.range(0)));
    qv::UpdateViewScale(e.m.View, e.canvas.width());
    const qv::KnockoutDrawnRect d = qv::DrawnRectOf(e.m.View);
    const QImage& src = *e.m.BmpRst;
    std::vector<quint32> out(size_t(e.canvas.width()) * e.canvas.height());
    const qv::KnockoutView& v = e.m.View;
    for (auto _ : state) {
        for (int y = 0; y < d.Height && d.Top + y < e.canvas.height(); ++y) {
            const int sy = v.SrcTop + int(qint64(y) * v.SrcHeight / d.Height);
            const auto* row = reinterpret_cast<const quint32*>(src.constScanLine(sy));
            quint32* o = out.data() + size_t(d.Top + y) * e.canvas.width() + d.Left;
            for (int x = 0; x < d.Width && d.Left + x < e.canvas.width(); ++x)
                o[x] = row[v.SrcLeft + int(qint64(x) * v.SrcWidth / d.Width)];
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RedrawReference_NearestCopy)->ArgName("zoom")->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two pictures' channels as plain arrays, one byte a channel.
struct Pairs {
    std::vector<quint8> a, b; // r, g, b per pixel
    Pairs() : a(size_t(kPixels) * 3), b(size_t(kPixels) * 3) {
        quint32 na = 1, nb = 2;
        for (size_t i = 0; i < a.size(); ++i) {
            na = na * 1664525u + 1013904223u;
            nb = nb * 22695477u + 1u;
            a[i] = quint8(na >> 24);
            b[i] = quint8(nb >> 24);
        }
    }
};

const Pairs& pairs() {
    static const Pairs p;
    return p;
}

template <typename Measure>
void RunPairs(benchmark::State& state, Measure measure) {
    const Pairs& p = pairs();
    const quint8* a = p.a.data();
    const quint8* b = p.b.data();
    for (auto _ : state) {
        double sum = 0;
        for (qint64 i = 0; i < kPixels * 3; i += 3)
            sum += measure(a[i], a[i + 1], a[i + 2], b[i], b[i + 1], b[i + 2]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}

void BM_Metric_Reference_AbsSum(benchmark::State& state) {
    RunPairs(state, [](int r1, int g1, int b1, int r2, int g2, int b2) {
        return std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2);
    });
}
void BM_Metric_LabDistance(benchmark::State& state) {
    RunPairs(state, qv::LabDistance);
}
void BM_Metric_DeltaE2000(benchmark::State& state) {
    RunPairs(state, [](int r1, int g1, int b1, int r2, int g2, int b2) {
        return qv::DeltaE2000(float(r1), float(g1), float(b1), float(r2), float(g2), float(b2), 1, 1, 1);
    });
}
void BM_Metric_WeightedRgbDistance(benchmark::State& state) {
    RunPairs(state, qv::WeightedRgbDistance);
}
void BM_Metric_LumaDifference(benchmark::State& state) {
    RunPairs(state, qv::LumaDifference);
}
void BM_Metric_ChromaShareDifference(benchmark::State& state) {
    RunPairs(state, qv::ChromaShareDifference);
}
void BM_Metric_MaxChannelDifference(benchmark::State& state) {
    RunPairs(state, qv::MaxChannelDifference);
}
void BM_Metric_ChannelShareSum(benchmark::State& state) {
    RunPairs(state, qv::ChannelShareSum);
}
void BM_Metric_GammaLuminanceDifference(benchmark::State& state) {
    RunPairs(state, [](int r1, int g1, int b1, int r2, int g2, int b2) {
        return std::fabs(qv::GammaLuminance(r1, g1, b1) - qv::GammaLuminance(r2, g2, b2));
    });
}
// By name, the name looked up for every pair (as a caller that does not resolve it once).
void BM_Metric_ByName_PerPixelLookup(benchmark::State& state) {
    const QString name = QStringLiteral("彩度差");
    RunPairs(state, [&name](int r1, int g1, int b1, int r2, int g2, int b2) {
        float d = 0;
        qv::ColorDifferenceByName(name, r1, g1, b1, r2, g2, b2, d);
        return d;
    });
}
void BM_Metric_ByName_ResolvedOnce(benchmark::State& state) {
    const qv::ColorDifferenceFormula f = qv::ColorDifferenceFormulaByName(QStringLiteral("彩度差"));
    RunPairs(state, [f](int r1, int g1, int b1, int r2, int g2, int b2) {
        float d = 0;
        qv::ColorDifferenceOf(f, r1, g1, b1, r2, g2, b2, d);
        return d;
    });
}

#define QV_METRIC(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3)
QV_METRIC(BM_Metric_Reference_AbsSum);
QV_METRIC(BM_Metric_LabDistance);
QV_METRIC(BM_Metric_DeltaE2000);
QV_METRIC(BM_Metric_WeightedRgbDistance);
QV_METRIC(BM_Metric_LumaDifference);
QV_METRIC(BM_Metric_ChromaShareDifference);
QV_METRIC(BM_Metric_MaxChannelDifference);
QV_METRIC(BM_Metric_ChannelShareSum);
QV_METRIC(BM_Metric_GammaLuminanceDifference);
QV_METRIC(BM_Metric_ByName_PerPixelLookup);
QV_METRIC(BM_Metric_ByName_ResolvedOnce);

} // namespace

// An empty region is the whole read: every byte looked at.
const qv::KnockoutRegion& emptyRegion() {
    static const qv::KnockoutRegion r(kWidth, kHeight);
    return r;
}

void BM_RegionIsEmpty(benchmark::State& state) {
    const qv::KnockoutRegion& r = emptyRegion();
    for (auto _ : state)
        benchmark::DoNotOptimize(r.IsEmpty());
    state.SetBytesProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_RegionIsEmpty)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The reference: the first set byte of the same coverage (its rows lie end to end, 6000
// being a whole number of words).
void BM_RegionReference_FindIf(benchmark::State& state) {
    const qv::KnockoutRegion& r = emptyRegion();
    const uchar* first = r.Row(0);
    const uchar* last = first + kPixels;
    for (auto _ : state)
        benchmark::DoNotOptimize(std::find_if(first, last, [](uchar c) { return c != 0; }) == last);
    state.SetBytesProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_RegionReference_FindIf)->Unit(benchmark::kMillisecond)->Repetitions(5);

QV_GUI_BENCHMARK_MAIN()
