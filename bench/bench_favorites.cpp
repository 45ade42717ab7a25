// The favourites window's site tiles of a category of 1,000 sites with pictures of about
// 5 KB, beside decoding the same 1,000 stored blobs with QImage::fromData in a loop (the
// reference, same run). Goal: tiles ≤ 1.5× the reference.
#include "common/FlexGrid.h"
#include "images/Favorites.h"
#include "platform/core/ProgramFolder.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "support/BenchProgramFolder.h"
#include "support/GuiBenchMain.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Sites = 1000;

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// A noisy 84 × 84 JPEG of about 5 KB, different per site.
QByteArray Picture(int n) {
    QImage img(84, 84, QImage::Format_RGB32);
    QRandomGenerator rng(static_cast<quint32>(n + 1));
    for (int y = 0; y < 84; ++y)
        for (int x = 0; x < 84; ++x)
            img.setPixel(x, y, qRgb(rng.bounded(256), rng.bounded(256), (y * 4) & 255));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG", 75);
    return bytes;
}

QList<QByteArray>& Blobs() {
    static QList<QByteArray> blobs;
    return blobs;
}

bool Prepared() {
    static const bool ok = [] {
        return qv::bench::UseBenchProgramFolder(Folder(), [](QSqlDatabase& settings) {
            settings.transaction();
            QSqlQuery q(settings);
            q.prepare(u"INSERT INTO Favorites (Class, Url, DesCription, Icon, Frequency) VALUES ('设计', ?, ?, ?, ?)"_s);
            for (int n = 0; n < Sites; ++n) {
                Blobs() << Picture(n);
                q.addBindValue(u"https://site%1.example.com"_s.arg(n));
                q.addBindValue(u"网站 %1"_s.arg(n));
                q.addBindValue(Blobs().last());
                q.addBindValue(n % 37);
                if (!q.exec())
                    return false;
            }
            return settings.commit();
        });
    }();
    return ok;
}

void BM_SiteTiles(benchmark::State& state) {
    if (!Prepared()) {
        state.SkipWithError("no settings database");
        return;
    }
    qv::Favorites window;
    window.SelectedClass = u"设计"_s;
    for (auto _ : state) {
        window.LoadSiteTiles();
        benchmark::DoNotOptimize(window.Grid1->Rows());
    }
    state.counters["bytes_per_site"] = double(Blobs().isEmpty() ? 0 : Blobs().first().size());
}
BENCHMARK(BM_SiteTiles)->Unit(benchmark::kMillisecond);

void BM_DecodeBlobsReference(benchmark::State& state) {
    if (!Prepared()) {
        state.SkipWithError("no settings database");
        return;
    }
    for (auto _ : state)
        for (const QByteArray& b : Blobs())
            benchmark::DoNotOptimize(QImage::fromData(b));
}
BENCHMARK(BM_DecodeBlobsReference)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qv::bench::RunOffscreen<QApplication>(argc, argv); }
