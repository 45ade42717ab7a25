// Pixel scans and thumbnails on a 24-megapixel picture (6000 x 4000).
// Items per second are pixels of the source picture per second of wall time (Qt
// resamples on several threads).
#include "common/B_ColorFunctions.h"
#include "common/B_GDIFunctions.h"

#include "support/GuiBenchMain.h"
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// A photo-like picture: smooth gradients with fine noise, so that encoders and
// decoders do realistic work.
const QImage& photo() {
    static const QImage image = [] {
        QImage img(kWidth, kHeight, QImage::Format_RGB32);
        quint32 noise = 12345;
        for (int y = 0; y < kHeight; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < kWidth; ++x) {
                noise = noise * 1664525u + 1013904223u;
                const int n = int(noise >> 29);
                line[x] = qRgb((x * 255 / kWidth + n) & 0xFF, (y * 255 / kHeight + n) & 0xFF, ((x + y) / 40 + n) & 0xFF);
            }
        }
        return img;
    }();
    return image;
}

// Picture files written once per run.
struct Files {
    QTemporaryDir dir;
    QString jpeg, png;
    Files() {
        jpeg = dir.filePath(QStringLiteral("photo.jpg"));
        png = dir.filePath(QStringLiteral("photo.png"));
        QImage img = photo();
        img.setDotsPerMeterX(11811);
        img.setDotsPerMeterY(11811);
        QImageWriter(jpeg, "jpeg").write(img);
        QImageWriter png_writer(png, "png");
        png_writer.setCompression(1);
        png_writer.write(img);
    }
};

const Files& files() {
    static const Files f;
    return f;
}

// Worst case: the colour is absent, every pixel is visited.
void BM_BitmapHasColor_Absent(benchmark::State& state) {
    const QImage& img = photo();
    const qint32 absent = 0x00FF00FF; // magenta: full red and blue need opposite corners
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::BitmapHasColor(img, kWidth, kHeight, absent));
    state.SetItemsProcessed(state.iterations() * qint64(kWidth) * kHeight);
}
BENCHMARK(BM_BitmapHasColor_Absent)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 24-bit picture is converted to 32-bit pixels before the scan.
void BM_BitmapHasColor_Absent_Rgb888(benchmark::State& state) {
    static const QImage img = photo().convertToFormat(QImage::Format_RGB888);
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::BitmapHasColor(img, kWidth, kHeight, 0x00FF00FF));
    state.SetItemsProcessed(state.iterations() * qint64(kWidth) * kHeight);
}
BENCHMARK(BM_BitmapHasColor_Absent_Rgb888)->Unit(benchmark::kMillisecond)->UseRealTime();

// The resampling step of a thumbnail on a picture already in memory.
void BM_Thumbnail_InMemory_50x50(benchmark::State& state) {
    const QImage& img = photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(img.scaled(50, 50, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    state.SetItemsProcessed(state.iterations() * qint64(kWidth) * kHeight);
}
BENCHMARK(BM_Thumbnail_InMemory_50x50)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole file operation: read, thumbnail, size in millimetres, write a JPEG.
// JPEG decodes straight at a reduced size; PNG decodes whole before it is resampled.
void BM_MakeImageThumbnail(benchmark::State& state, QString Files::*source, const char* outName) {
    const Files& f = files();
    const QString out = f.dir.filePath(QString::fromLatin1(outName));
    double w = 0, h = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::MakeImageThumbnail(f.*source, out, w, h, 50, 50));
    state.SetItemsProcessed(state.iterations() * qint64(kWidth) * kHeight);
}
BENCHMARK_CAPTURE(BM_MakeImageThumbnail, Jpeg, &Files::jpeg, "thumb_jpeg.jpg")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_MakeImageThumbnail, Png, &Files::png, "thumb_png.jpg")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

QV_GUI_BENCHMARK_MAIN()
