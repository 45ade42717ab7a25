// The mask cut-out, each beside a reference in the same run:
// - MaskCutOutImage on a 6000 × 4000 source and mask; reference: a hand-written loop over
//   the same two ARGB arrays computing the same luminance (the formula with the library's
//   powers, cached per distinct sum) and the same alpha;
// - the window's RefreshState tick on a page of 100,000 shapes; reference: the two
//   StaticID look-ups of the page (recursive FindShape), which is what a tick asks.
#include "automation/draw/Bitmap.h"
#include "automation/draw/Page.h"
#include "images/C_MaskCutOut.h"
#include "images/CDRKonckOut.h"
#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"
#include "support/AttachedHost.h"
#include "support/GuiBenchMain.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

using namespace qv;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// A photo-like source and a mask of soft greys, both 24 megapixels.
const QImage& source() {
    static const QImage img = [] {
        QImage i(kWidth, kHeight, QImage::Format_ARGB32);
        for (int y = 0; y < kHeight; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(i.scanLine(y));
            for (int x = 0; x < kWidth; ++x) line[x] = qRgba(x * 7, y * 3, (x + y) * 5, 200 + (x % 56));
        }
        i.setDotsPerMeterX(11811);
        i.setDotsPerMeterY(11811);
        return i;
    }();
    return img;
}
const QImage& mask() {
    static const QImage img = [] {
        QImage i(kWidth, kHeight, QImage::Format_ARGB32);
        for (int y = 0; y < kHeight; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(i.scanLine(y));
            for (int x = 0; x < kWidth; ++x) {
                const int g = (x / 3 + y / 5) % 256;
                line[x] = qRgb(g, (g * 3) % 256, 255 - g);
            }
        }
        return i;
    }();
    return img;
}

void BM_MaskCutOut(benchmark::State& state) {
    MaskCutOutSettings s;
    s.MinAlpha = 10;
    s.MaxAlpha = 240;
    for (auto _ : state) benchmark::DoNotOptimize(MaskCutOutImage(source(), mask(), s));
    state.counters["megapixels"] = kWidth * kHeight / 1e6;
}
BENCHMARK(BM_MaskCutOut)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);

// The same work written out by hand: one pass over the two arrays, the luminance by the
// formula (its three powers from a table of c^2.2, the root per pixel), the alpha rule.
void BM_MaskCutOut_Reference_HandLoop(benchmark::State& state) {
    double p22[256];
    for (int c = 0; c < 256; ++c) p22[c] = std::pow(double(c), 2.2);
    const int lw = 255, lb = MaskLuminanceByFormula(31, 26, 23), minA = 10, maxA = 240;
    for (auto _ : state) {
        QImage out = source().convertToFormat(QImage::Format_ARGB32);
        out.detach();
        const QImage& m = mask();
        for (int y = 0; y < kHeight; ++y) {
            QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
            const QRgb* mm = reinterpret_cast<const QRgb*>(m.constScanLine(y));
            for (int x = 0; x < kWidth; ++x) {
                const QRgb mp = mm[x];
                const int ma = qAlpha(mp);
                auto w = [ma](int c) { return (ma * c + 65025 - 255 * ma) / 255; };
                const double sum = 0.2973 * p22[w(qRed(mp))] + 0.6274 * p22[w(qGreen(mp))] + 0.0753 * p22[w(qBlue(mp))];
                const int l = int(std::nearbyint(std::pow(sum, 1 / 2.2)));
                const int a = l > lw ? minA : l < lb ? maxA : minA + (lw - l) * (maxA - minA) / (lw - lb);
                const QRgb sp = o[x];
                const int sa = qAlpha(sp);
                auto f = [sa](int c) { return (sa * c + 65025 - 255 * sa) / 255; };
                o[x] = qRgba(f(qRed(sp)), f(qGreen(sp)), f(qBlue(sp)), a);
            }
        }
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_MaskCutOut_Reference_HandLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);

// A page of 100,000 shapes with the source and the mask among them, the window attached.
struct Page100k {
    Page100k() {
        auto ui = std::make_unique<test::ScriptedUi>();
        ui->autoOk = true;
        platform::SetUi(std::move(ui));
        platform::SetProgramFolder(dir.path());
        const draw::Layer layer = host.layer();
        for (int i = 0; i < 100000; ++i) {
            const double x = (i % 400) * 0.5, y = (i / 400) * 0.5;
            layer.CreateRectangle(x, y + 0.4, x + 0.4, y);
        }
        QImage picture(20, 20, QImage::Format_ARGB32);
        picture.fill(Qt::gray);
        sourceShape = layer.CreateBitmap(picture, 10, 20, 20, 10);
        maskShape = layer.CreateBitmap(picture, 15, 20, 25, 10);
        sourceShape.OrderToBack(); // the search finds it last
        window = std::make_unique<CDRKonckOut>();
        window->Timer1->stop();
        window->SourceBitmap = sourceShape;
        window->SourceStaticID = sourceShape.StaticID();
        window->MaskBitmap = maskShape;
        window->MaskStaticID = maskShape.StaticID();
    }
    QTemporaryDir dir;
    bench::AttachedHost host;
    draw::Shape sourceShape, maskShape;
    std::unique_ptr<CDRKonckOut> window;
};
Page100k& page() {
    static Page100k p;
    return p;
}

void BM_RefreshState_100k(benchmark::State& state) {
    Page100k& p = page();
    for (auto _ : state) p.window->RefreshState();
    if (!p.window->EdgeFeather->isEnabled()) state.SkipWithError("the window did not find its shapes");
}
BENCHMARK(BM_RefreshState_100k)->Unit(benchmark::kMicrosecond);

void BM_RefreshState_Reference_TwoStaticIdLookUps(benchmark::State& state) {
    Page100k& p = page();
    const draw::Page active = CDRActiveDoc.ActivePage();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            active.Shapes().FindShape(draw::FindArgs{.StaticID = p.sourceShape.StaticID(), .Recursive = true}));
        benchmark::DoNotOptimize(
            active.Shapes().FindShape(draw::FindArgs{.StaticID = p.maskShape.StaticID(), .Recursive = true}));
    }
}
BENCHMARK(BM_RefreshState_Reference_TwoStaticIdLookUps)->Unit(benchmark::kMicrosecond);

} // namespace

QV_WIDGETS_BENCHMARK_MAIN()
