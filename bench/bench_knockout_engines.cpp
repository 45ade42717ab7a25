// The cut-out editor's pixel engines on a 24-megapixel picture (6000 x 4000):
// - the magic eraser's flood fill over one colour with CALC the whole picture, beside a
//   plain scan-line span fill (explicit stack, the same match test, no softening, no
//   region object) and, when built with OpenCV, cv::floodFill on the same picture and
//   seed; and over a one-pixel serpentine path of 2,000 turns (deferred tasks);
// - the colour-difference pass with one KEEP and one DELT outline, beside a plain loop
//   computing the same measure and alpha for every pixel without any region test;
// - the commit of a mask history of 50 outlines of 200 points (areas, overlay, DELT
//   erased, and the preview redrawn as the window does), beside filling the same paths
//   into an 8-bit picture with QPainter directly;
// - one disc of the eraser (radius 100, feather 50), beside a plain disc loop over the
//   same box.
#include "common/B_GDIFunctions.h"
#include "images/B_CIEDEFunctions.h"
#include "images/B_GdiPlusCurveRegion.h"
#include "images/C_KnockoutFunctions.h"
#include "images/ClsFloodFill.h"
#include "images/KnockoutModel.h"
#include "images/KnockoutRedraw.h"
#include "images/RoundHalfEven.h"

#include "support/GuiBenchMain.h"
#include "support/PhotoPicture.h"
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#if defined(QV_HAVE_OPENCV)
#include <opencv2/imgproc.hpp>
#endif

namespace {

// kPixels is 24,000,000, held as qint64 so the items counts (iterations × kPixels) are computed in
// 64 bits.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr qint64 kPixels = qint64(kWidth) * kHeight;
// The one colour of the plain scene and of the serpentine path; its top byte is non-zero, as
// PlainSpanFill's match requires, and Filled counts exactly the pixels of this value.
constexpr quint32 kFillColour = 0xFF3C78B4u;

// Assumes 32 bits a pixel; every picture passed here is ARGB32.
quint32* Row(QImage& img, int y) { return reinterpret_cast<quint32*>(img.scanLine(y)); }

// ---- Flood fill ----

// A model holding a result of one colour (or the serpentine path) and CALC the picture.
struct FillScene {
    qv::KnockoutModel m;
    // Never written after construction: Restore copies it back over the result, Filled counts in
    // it and the OpenCV case converts it.
    QImage original;
    FillScene(bool serpentine) {
        original = QImage(kWidth, kHeight, QImage::Format_ARGB32);
        // The serpentine scene starts opaque black, so only the path has the seed's colour.
        original.fill(serpentine ? 0xFF000000u : kFillColour);
        if (serpentine) {
            // Rows 1, 3, ..., 2001 from column 1 to W - 2, joined at alternate ends.
            for (int y = 1; y <= 2001; ++y) {
                quint32* line = Row(original, y);
                // Odd rows are the runs; each even row holds one joining pixel, at the right end
                // when y / 2 is odd and at the left end otherwise. Row 2 joins rows 1 and 3 at
                // column 5998, and row 4 joins rows 3 and 5 at column 1. That makes 1,001 runs and
                // 1,000 joins.
                if (y % 2 == 1)
                    std::fill(line + 1, line + kWidth - 1, kFillColour);
                else
                    line[(y / 2) % 2 == 1 ? kWidth - 2 : 1] = kFillColour;
            }
        }
        // A copy, so the fills change the result while original stays as the template.
        m.BmpRst = std::make_unique<QImage>(original.copy());
        // CALC covers the whole picture, so the region excludes no pixel.
        m.RegionCalc = std::make_unique<qv::KnockoutRegion>(
            qv::KnockoutRegion::FromRect(QRect(0, 0, kWidth, kHeight), kWidth, kHeight));
    }
    // Items per fill: every pixel of the colour, 24,000,000 for the plain scene and 1,001 × 5,998
    // + 1,000 = 6,004,998 for the path; in both scenes each such pixel is connected to the seed.
    // It is called after the timed loop, so its full scan is never timed.
    qint64 Filled() const {
        qint64 n = 0;
        for (int y = 0; y < kHeight; ++y) {
            const quint32* line = reinterpret_cast<const quint32*>(original.constScanLine(y));
            for (int x = 0; x < kWidth; ++x)
                n += line[x] == kFillColour;
        }
        return n;
    }
    // Copies the whole picture back byte for byte, which needs BmpRst to keep original's size and
    // format.
    void Restore() {
        std::memcpy(m.BmpRst->bits(), original.constBits(), size_t(original.sizeInBytes()));
    }
};

// Both scenes are statics built on first use, before any timed loop, and shared by every fill
// benchmark; the argument picks one.
FillScene& Scene(bool serpentine) {
    static FillScene plain(false), path(true);
    return serpentine ? path : plain;
}

void BM_FloodFill_VBFloodFill(benchmark::State& state) {
    FillScene& s = Scene(state.range(0) != 0);
    qv::ClsFloodFill fill(s.m);
    fill.CF = 10;
    fill.GDIpWidth = kWidth;
    fill.GDIpHeight = kHeight;
    // On the path, the seed (1, 1) is the first pixel of row 1, where the serpentine starts; the
    // plain scene is seeded at its centre. Each reference uses the same seeds.
    const QPoint seed = state.range(0) ? QPoint(1, 1) : QPoint(kWidth / 2, kHeight / 2);
    for (auto _ : state) {
        // The pixels are restored while timing is paused, because each fill overwrites the pixels
        // the next one must match.
        state.PauseTiming();
        s.Restore();
        state.ResumeTiming();
        fill.VBFloodFill(seed.x(), seed.y());
    }
    // Read once after the loop, so it reports the last fill's count.
    state.counters["deferred"] = fill.DeferredTasks();
    state.SetItemsProcessed(state.iterations() * s.Filled());
}

// The limit: a scan-line span fill with an explicit stack and the same match test.
void PlainSpanFill(QImage& img, const uchar* calc, qsizetype calcStride, int sx, int sy, int tol) {
    // Strides and coordinates are in pixels and held as qsizetype, so y * stride + x is computed
    // in that type. Precondition: sx and sy lie inside the picture.
    quint32* const px = reinterpret_cast<quint32*>(img.bits());
    const qsizetype stride = img.bytesPerLine() / 4, w = img.width(), h = img.height(), t = tol;
    // The seed colour is read once, before anything is written; every match compares with it, not
    // with neighbours.
    const quint32 seed = px[sy * stride + sx];
    const qsizetype sr = qRed(seed), sg = qGreen(seed), sb = qBlue(seed);
    // A pixel matches when its alpha and its calc byte are non-zero and each of red, green and
    // blue is within tol of the seed's: with tol 10 and a seed red of 100, reds from 90 to 110
    // pass.
    const auto match = [=](qsizetype x, qsizetype y) {
        const quint32 p = px[y * stride + x];
        return (p >> 24) != 0 && calc[y * calcStride + x] && std::abs(qsizetype((p >> 16) & 0xFF) - sr) <= t &&
               std::abs(qsizetype((p >> 8) & 0xFF) - sg) <= t && std::abs(qsizetype(p & 0xFF) - sb) <= t;
    };
    std::vector<std::pair<qsizetype, qsizetype>> stack{{sx, sy}};
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        // A popped point may have been filled by a span after it was pushed; filled pixels fail
        // the match, so it is skipped.
        if (!match(x, y))
            continue;
        qsizetype l = x, r = x;
        while (l > 0 && match(l - 1, y))
            --l;
        while (r < w - 1 && match(r + 1, y))
            ++r;
        // Filled pixels become transparent white; their zero alpha makes them fail match from then
        // on, which keeps spans from being filled twice and lets the stack empty.
        std::fill(px + y * stride + l, px + y * stride + r + 1, 0x00FFFFFFu);
        for (const qsizetype ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            bool inRun = false;
            // Only the first pixel of each matching run in the neighbour row is pushed: if pixels
            // 0, 1, 4 and 5 of a span from 0 to 5 match, (0, ny) and (4, ny) are pushed.
            for (qsizetype i = l; i <= r; ++i) {
                const bool m = match(i, ny);
                if (m && !inRun)
                    stack.push_back({i, ny});
                inRun = m;
            }
        }
    }
}

void BM_FloodFill_Reference_PlainSpanFill(benchmark::State& state) {
    FillScene& s = Scene(state.range(0) != 0);
    // Every byte is 255, so every pixel passes the calc test, as the full-picture CALC region lets
    // every pixel in for the engine; the stride is kWidth.
    const std::vector<uchar> calc(size_t(kPixels), 255);
    const QPoint seed = state.range(0) ? QPoint(1, 1) : QPoint(kWidth / 2, kHeight / 2);
    for (auto _ : state) {
        state.PauseTiming();
        s.Restore();
        state.ResumeTiming();
        PlainSpanFill(*s.m.BmpRst, calc.data(), kWidth, seed.x(), seed.y(), 10);
    }
    state.SetItemsProcessed(state.iterations() * s.Filled());
}

#if defined(QV_HAVE_OPENCV)
void BM_FloodFill_OpenCV(benchmark::State& state) {
    FillScene& s = Scene(state.range(0) != 0);
    // OpenCV gets an 8-bit three-channel copy in blue, green, red order, built before timing;
    // alpha and CALC play no part in its test.
    cv::Mat original(kHeight, kWidth, CV_8UC3);
    for (int y = 0; y < kHeight; ++y) {
        const quint32* line = reinterpret_cast<const quint32*>(s.original.constScanLine(y));
        uchar* out = original.ptr<uchar>(y);
        for (int x = 0; x < kWidth; ++x) {
            out[3 * x] = uchar(qBlue(line[x]));
            out[3 * x + 1] = uchar(qGreen(line[x]));
            out[3 * x + 2] = uchar(qRed(line[x]));
        }
    }
    cv::Mat img = original.clone();
    const cv::Point seed = state.range(0) ? cv::Point(1, 1) : cv::Point(kWidth / 2, kHeight / 2);
    for (auto _ : state) {
        state.PauseTiming();
        // The copy is reset while timing is paused, as Restore does for the other fills.
        original.copyTo(img);
        state.ResumeTiming();
        // Four-connected, with a fixed range (each pixel compared with the seed) of 10 below and
        // above on each channel: the same test as PlainSpanFill apart from alpha and calc. The
        // fill colour is white.
        cv::floodFill(img, seed, cv::Scalar(255, 255, 255), nullptr, cv::Scalar(10, 10, 10), cv::Scalar(10, 10, 10),
                      4 | cv::FLOODFILL_FIXED_RANGE);
    }
    state.SetItemsProcessed(state.iterations() * s.Filled());
}
#endif

// Argument: 0 one colour, 1 the serpentine path.
BENCHMARK(BM_FloodFill_VBFloodFill)->ArgName("path")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_FloodFill_Reference_PlainSpanFill)->ArgName("path")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3);
#if defined(QV_HAVE_OPENCV)
BENCHMARK(BM_FloodFill_OpenCV)->ArgName("path")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3);
#endif

// ---- Mask outlines ----

// 50 outlines of 200 points: blobs of radius 300 to 1,500 pixels about points spread over
// the picture, mostly curve points with some corners; KEEP and DELT, added and taken.
QString History() {
    // A fixed linear congruential sequence seeded with 777, so every run builds the same history.
    quint32 noise = 777;
    const auto next = [&noise](int range) {
        noise = noise * 1664525u + 1013904223u;
        // Takes the bits above the lowest eight, reduced to 0 through range - 1.
        return int((noise >> 8) % quint32(range));
    };
    QString text;
    for (int o = 0; o < 50; ++o) {
        // Centres lie anywhere on the picture, and radii run from 300 to 1,499.
        const int cx = next(kWidth), cy = next(kHeight), radius = 300 + next(1200);
        std::vector<qv::OutlinePoint> points;
        for (int i = 0; i < 200; ++i) {
            const double a = 2 * std::numbers::pi * i / 200;
            // Each point's distance from the centre is 0.8 to just under 1.2 times the radius,
            // which makes the outlines irregular.
            const double r = radius * (0.8 + 0.4 * next(1000) / 1000.0);
            // About one point in five is "P"; the rest are "C".
            points.push_back({next(5) == 0 ? QStringLiteral("P") : QStringLiteral("C"),
                              cx + int(r * std::cos(a)), cy + int(r * std::sin(a))});
        }
        // Each outline is encoded onto the text built so far, so the result holds all 50. Outlines
        // 2, 5, …, 47 (16 of them) are DELT and the rest KEEP; the flag is false only for outlines
        // 6, 13, …, 48 (7 of them).
        text = qv::EncodeMaskOutline(points, o % 3 == 2 ? QStringLiteral("DELT") : QStringLiteral("KEEP"),
                                     o % 7 != 6, text);
    }
    return text;
}

struct MaskScene {
    qv::KnockoutModel m;
    QString text = History();
    QImage canvas{910, 730, QImage::Format_ARGB32_Premultiplied};
    MaskScene() {
        m.CreateWorkingPictures(kWidth, kHeight);
        const QImage photo = qv::bench::PhotoPicture(kWidth, kHeight, 12345);
        m.GraphicsSrc->DrawImage1to1(photo, photo.rect(), QPoint(0, 0));
        m.GraphicsRst->DrawImage1to1(photo, photo.rect(), QPoint(0, 0));
        qv::FitView(m.View, {canvas.width(), canvas.height(), kWidth, kHeight});
    }
};

// One static scene is shared by the commit, colour-difference and eraser benchmarks; the model
// keeps the last mask text applied, so each benchmark that needs a mask applies it before its
// loop.
MaskScene& Masks() {
    static MaskScene s;
    return s;
}

// Argument: 1 with the preview's redraw, as the window's commit does.
void BM_CommitOutline_History50x200(benchmark::State& state) {
    MaskScene& s = Masks();
    qv::KnockoutRedrawOptions redraw;
    redraw.ShowResult = true;
    redraw.ShowMask = true;
    for (auto _ : state) {
        // The whole 50-outline history is applied in every iteration.
        s.m.ApplyMaskText(s.text);
        if (state.range(0))
            qv::RedrawPreviewCanvas(s.canvas, s.m, redraw);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CommitOutline_History50x200)->ArgName("redraw")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_CommitOutline_Reference_QPainterFill(benchmark::State& state) {
    // Entries are separated by two NUL characters; the first five characters of each entry are
    // dropped before its points are parsed.
    const QStringList entries = Masks().text.split(QString(2, QChar(u'\0')));
    std::vector<QPainterPath> paths;
    for (const QString& entry : entries) {
        std::vector<qv::OutlinePoint> points;
        qv::ParseOutlinePoints(entry.mid(5), points);
        paths.push_back(qv::MaskOutlinePath(points));
        // Every path is filled white whatever its KEEP or DELT kind, so this times only the
        // rasterising of the same paths.
        paths.back().setFillRule(Qt::OddEvenFill);
    }
    QImage mask(kWidth, kHeight, QImage::Format_Grayscale8);
    for (auto _ : state) {
        mask.fill(0);
        QPainter painter(&mask);
        // Source composition writes the white directly instead of blending it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QPainterPath& p : paths)
            painter.fillPath(p, QColor(255, 255, 255));
        painter.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CommitOutline_Reference_QPainterFill)->Unit(benchmark::kMillisecond)->Repetitions(3);

// ---- The colour-difference pass ----

void BM_OneKeyColorDiff_KeepAndDelt(benchmark::State& state) {
    MaskScene& s = Masks();
    const QString text = qv::EncodeMaskOutline({{QStringLiteral("C"), 500, 500}, {QStringLiteral("C"), 2500, 400},
                                                {QStringLiteral("C"), 2000, 2500}, {QStringLiteral("P"), 600, 2000}},
                                               QStringLiteral("KEEP"), true, QString());
    // The DELT rectangle from (3000, 1500) to (5800, 3900) is encoded onto the KEEP outline's
    // text, so one ApplyMaskText before timing applies both.
    const QString both = qv::EncodeMaskOutline({{QStringLiteral("P"), 3000, 1500}, {QStringLiteral("P"), 5800, 1500},
                                                {QStringLiteral("P"), 5800, 3900}, {QStringLiteral("P"), 3000, 3900}},
                                               QStringLiteral("DELT"), true, text);
    s.m.ApplyMaskText(both);
    for (auto _ : state) {
        // Each call works on the result left in place by the earlier iterations; the plain loop
        // uses the same thresholds of 10 and 80 and the same output range of 0 to 255.
        qv::OneKeyColorDiff(*s.m.BmpRst, s.m.RegionCalc.get(), kWidth, kHeight, QStringLiteral("删除色"),
                            qint32(0xFFFFFFFFu), 10, 80, QStringLiteral("彩度差"), 0, 255);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_OneKeyColorDiff_KeepAndDelt)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_OneKeyColorDiff_Reference_PlainLoop(benchmark::State& state) {
    MaskScene& s = Masks();
    QImage& img = *s.m.BmpRst;
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y) {
            quint32* line = Row(img, y);
            // Only red, green and blue are read and only alpha is written, so iterations that
            // repeat over the same picture do the same work.
            for (int x = 0; x < kWidth; ++x) {
                const quint32 p = line[x];
                const float d = qv::WeightedRgbDistance(255, 255, 255, qRed(p), qGreen(p), qBlue(p));
                line[x] = (quint32(qv::AlphaFromColorDistance(d, 10, 80, 0, 255, true)) << 24) | (p & 0xFFFFFFu);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_OneKeyColorDiff_Reference_PlainLoop)->Unit(benchmark::kMillisecond)->Repetitions(3);

// ---- The eraser's disc ----

constexpr int kRadius = 100;
// The disc's box, 201 × 201 pixels about (3000, 2000), lies well inside the picture.
constexpr int kDiscX = 3000, kDiscY = 2000;

// Copies the 201 pixels of each box row from source to result, so each erase starts from the
// photo's pixels; both pictures must be 32 bits a pixel.
void RestoreBox(MaskScene& s) {
    for (int y = kDiscY - kRadius; y <= kDiscY + kRadius; ++y)
        std::memcpy(Row(*s.m.BmpRst, y) + kDiscX - kRadius, s.m.BmpSrc->constScanLine(y) + 4 * (kDiscX - kRadius),
                    size_t(2 * kRadius + 1) * 4);
}

void BM_CircleBrush_Eraser_R100_F50(benchmark::State& state) {
    MaskScene& s = Masks();
    // An empty mask text is applied before the loop, so the brush is measured with no outlines
    // applied.
    s.m.ApplyMaskText(QString());
    for (auto _ : state) {
        state.PauseTiming();
        RestoreBox(s);
        state.ResumeTiming();
        qv::CircleBrush(*s.m.BmpSrc, *s.m.BmpRst, s.m.RegionCalc.get(), kDiscX, kDiscY, kRadius, kWidth, kHeight,
                        QStringLiteral("完全删除"), 0, 0, 0, QStringLiteral("彩度差"), 0, 255, 50);
    }
}
BENCHMARK(BM_CircleBrush_Eraser_R100_F50)->Unit(benchmark::kMicrosecond)->Repetitions(3);

// The same feathered erase by a plain loop over the box: distance, ring, alpha.
void BM_CircleBrush_Reference_PlainDisc(benchmark::State& state) {
    MaskScene& s = Masks();
    for (auto _ : state) {
        state.PauseTiming();
        RestoreBox(s);
        state.ResumeTiming();
        // With a feather of 50 on a radius of 100, pixels within 50 of the centre are cleared and
        // the ring from 50 to 100 fades.
        const double inner = kRadius * 0.5, ring = kRadius * 0.5;
        for (int y = kDiscY - kRadius; y <= kDiscY + kRadius; ++y) {
            quint32* line = Row(*s.m.BmpRst, y);
            for (int x = kDiscX - kRadius; x <= kDiscX + kRadius; ++x) {
                const double d = std::sqrt(double((x - kDiscX) * (x - kDiscX) + (y - kDiscY) * (y - kDiscY)));
                if (d > kRadius)
                    continue;
                const quint32 p = line[x];
                const int a = qAlpha(p);
                if (a == 0)
                    continue;
                // k rises from 0 at d = 50 to 255 at d = 100. At d = 75 it is 127.5, which rounds
                // half to even to 128, and an opaque pixel then gets alpha round(255 × 128 / 255)
                // = 128.
                const int k = d <= inner ? 0 : qv::RoundHalfEven(255.0 * (1.0 + (d - kRadius) / ring));
                // A k of 0 makes the pixel transparent white; pixels beyond the radius or already
                // transparent were skipped above.
                line[x] = k == 0 ? 0x00FFFFFFu
                                 : (quint32(qv::RoundHalfEven(a * k / 255.0)) << 24) | (p & 0xFFFFFFu);
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CircleBrush_Reference_PlainDisc)->Unit(benchmark::kMicrosecond)->Repetitions(3);

} // namespace

QV_GUI_BENCHMARK_MAIN()
