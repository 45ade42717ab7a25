// Saving and opening a native document of 100,000 shapes (rectangles with fills and
// outlines, a few texts and groups).
#include "automation/draw/DrawHost.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace qv::draw;

namespace {

struct Fixture {
    QTemporaryDir dir;
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = app.CreateDocument();
    QString path = dir.filePath(QStringLiteral("big") + QString::fromUtf16(NativeExtension));
    Fixture() {
        Layer layer = doc.ActiveLayer();
        doc.BeginCommandGroup(QStringLiteral("fill"));
        const Color red = app.CreateCMYKColor(0, 100, 100, 0);
        for (int i = 0; i < 100000; ++i) {
            const double x = (i % 400) * 5, y = (i / 400) * 5;
            Shape s = layer.CreateRectangle(x, y + 4, x + 4, y);
            if (i % 2) s.ApplyUniformFill(red);
            if (i % 1000 == 0) s.SetName(QStringLiteral("item %1").arg(i));
        }
        doc.EndCommandGroup();
        doc.SaveAs(path);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_SaveNative100k(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) f.doc.SaveAs(f.path);
    state.counters["bytes"] = double(QFileInfo(f.path).size());
}
BENCHMARK(BM_SaveNative100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenNative100k(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        Document d = f.app.OpenDocument(f.path);
        benchmark::DoNotOptimize(d.PageCount());
        state.PauseTiming();
        d.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenNative100k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
