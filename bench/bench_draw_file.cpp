// Saving and opening a native document of 100,000 shapes (rectangles with fills and
// outlines, a few names), beside writing and reading the same bytes plainly with
// QSaveFile / QFile (goal: within 3×).
//
// Counters: heldMB is what the document holds in memory (resident size grown while it was
// built); peakAboveMB is how far the resident size rose above where it stood while one
// save or open ran; an open's peak includes the document it makes (goal: the save's at most
// 0.3 × heldMB, the open's at most 1.3 × heldMB). Free memory goes back to the system and
// the peak is reset through /proc/self/clear_refs before each run. Beside them, the cost of
// only making as many shape nodes as the file holds: the least an open of one node a
// shape can take.
#include "automation/draw/DrawHost.h"
#include "automation/draw/internal/Nodes.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <malloc.h>
#include <string>

using namespace qv::draw;

namespace {

// Resident and peak resident size in MB.
double statusMB(const char* field) {
    std::ifstream f("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
}
// Memory the allocator holds free goes back first, so that a peak is memory in use.
void resetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Fixture {
    QTemporaryDir dir;
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc;
    QString path = dir.filePath(QStringLiteral("big") + QString::fromUtf16(NativeExtension));
    QString plain = dir.filePath(QStringLiteral("plain.bin"));
    double heldMB = 0;
    Fixture() {
        const double before = statusMB("VmRSS");
        doc = app.CreateDocument();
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
        heldMB = statusMB("VmRSS") - before;
        doc.SaveAs(path);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_SaveNative100k(benchmark::State& state) {
    Fixture& f = fixture();
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        const double base = statusMB("VmRSS");
        state.ResumeTiming();
        f.doc.SaveAs(f.path);
        state.PauseTiming();
        peak = std::max(peak, statusMB("VmHWM") - base);
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(QFileInfo(f.path).size());
    state.counters["heldMB"] = f.heldMB;
    state.counters["peakAboveMB"] = peak;
}
BENCHMARK(BM_SaveNative100k)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

// The same bytes through QSaveFile.
void BM_WriteSameBytes(benchmark::State& state) {
    Fixture& f = fixture();
    QFile in(f.path);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    for (auto _ : state) {
        QSaveFile out(f.plain);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        benchmark::DoNotOptimize(out.commit());
    }
}
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

void BM_OpenNative100k(benchmark::State& state) {
    Fixture& f = fixture();
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        const double base = statusMB("VmRSS");
        state.ResumeTiming();
        Document d = f.app.OpenDocument(f.path);
        benchmark::DoNotOptimize(d.PageCount());
        state.PauseTiming();
        // What the opened document holds is part of the peak; the goal is about the rest.
        peak = std::max(peak, statusMB("VmHWM") - base);
        d.Close();
        state.ResumeTiming();
    }
    state.counters["heldMB"] = f.heldMB;
    state.counters["peakAboveMB"] = peak;
}
BENCHMARK(BM_OpenNative100k)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// The same bytes through QFile.
void BM_ReadSameBytes(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        QFile in(f.path);
        in.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(in.readAll().size());
    }
}
BENCHMARK(BM_ReadSameBytes)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// The floor of an open with one node a shape: 100,000 shape nodes of today's size made
// and given what a rectangle of the file holds (kind, box, fill, outline, id), nothing
// read or checked, from memory handed back to the system as before an open (the nodes
// themselves come from the node blocks, which keep up to 32 MB of emptied blocks). Last of the
// file: setting a threshold through mallopt ends glibc's own tuning of its thresholds for
// the rest of the process (a large read would then map fresh memory every time).
void BM_MakeNodesOnly100k(benchmark::State& state) {
    using namespace qv::draw::internal;
    std::vector<ShapePtr> nodes;
    const ColorValue red = ColorValue::cmyk(0, 100, 100, 0), black = ColorValue::cmyk(0, 0, 0, 100);
    for (auto _ : state) {
        state.PauseTiming();
        nodes.clear();
        nodes.shrink_to_fit();
        // 1: into memory the last run freed, faulted in already (kept from the system).
        if (state.range(0) == 0) resetPeak();
        else mallopt(M_TRIM_THRESHOLD, 1 << 30);
        state.ResumeTiming();
        nodes.reserve(100000);
        for (int i = 0; i < 100000; ++i) {
            auto n = makeNode(); // as an open makes them
            n->staticId = i + 1;
            n->d.type = TypeRectangle;
            const double x = (i % 400) * 5, y = (i / 400) * 5;
            n->d.rect = QRectF(x, y, 4, 4);
            if (i % 2) {
                n->d.fill.type = FillUniform;
                n->d.fill.uniform = red;
            }
            n->d.outline.type = 1;
            n->d.outline.width = 0.2;
            n->d.outline.color = black;
            n->alive = true;
            nodes.push_back(std::move(n));
        }
        benchmark::DoNotOptimize(nodes.data());
    }
    nodes.clear();
    nodes.shrink_to_fit();
    mallopt(M_TRIM_THRESHOLD, 128 * 1024); // glibc's default
    state.counters["nodeBytes"] = double(sizeof(ShapeNode));
}
BENCHMARK(BM_MakeNodesOnly100k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
