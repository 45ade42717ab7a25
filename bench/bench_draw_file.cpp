// Saving and opening a native document of 100,000 shapes (rectangles with fills and
// outlines, a few names), beside writing and reading the same bytes plainly with
// QSaveFile / QFile (goal: within 3×): in alternating turns of one benchmark
// (BM_SaveRatio, BM_OpenRatio: CPU and wall time, support/Interleaved.h) and as the first
// job of fresh processes (BM_FirstSave, BM_FirstOpen: support/FreshProcess.h).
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
#include "support/FreshProcess.h"
#include "support/Interleaved.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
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
    // `save`: the document saved to `path` once made.
    explicit Fixture(bool save = true) {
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
        if (save) doc.SaveAs(path);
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

// The same bytes through QSaveFile, as the reference of a save.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    benchmark::DoNotOptimize(out.commit());
}

QByteArray bytesOf(const QString& path) {
    QFile in(path);
    in.open(QIODevice::ReadOnly);
    return in.readAll();
}

// The same bytes through QFile, from the system's cache, as the reference of an open.
void readBytes(const QString& path) { benchmark::DoNotOptimize(bytesOf(path).size()); }

// An open of the native file, as the subject of the open's figures.
Document openNative(Application& app, const QString& path) {
    Document d = app.OpenDocument(path);
    benchmark::DoNotOptimize(d.PageCount());
    return d;
}

// The save in turns with writing its bytes: CPU time and wall time (the file is synced to
// the disk in both).
void BM_SaveRatio(benchmark::State& state) {
    Fixture& f = fixture();
    const QByteArray bytes = bytesOf(f.path);
    qv::bench::ReportInterleaved(
        state, 9, [&] { f.doc.SaveAs(f.path); }, [&] { writeBytes(f.plain, bytes); },
        {.clocks = qv::bench::Clocks::CpuAndWall});
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_SaveRatio)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The open (and the close of what it opened, outside the timing) in turns with reading
// the file's bytes.
void BM_OpenRatio(benchmark::State& state) {
    Fixture& f = fixture();
    qv::bench::ReportInterleaved(
        state, 9,
        [&](qv::bench::Turn& turn) {
            Document d = openNative(f.app, f.path);
            turn.Pause();
            d.Close();
            turn.Resume();
        },
        [&] { readBytes(f.path); }, {.clocks = qv::bench::Clocks::CpuAndWall});
}
BENCHMARK(BM_OpenRatio)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// First runs as a user meets them (support/FreshProcess.h). The open: the host started,
// then the file the benchmark saved opened as the process's first job, beside reading its
// bytes as the first job of another process; each then once more unmeasured and a later
// run measured. The save: the host started and the document made, then its first save,
// beside the first write of the same bytes in another process.
const char* const kFileVariable = "QV_BENCH_NATIVE_FILE";

QString fileToOpen() {
    const char* path = std::getenv(kFileVariable);
    if (!path) std::exit(2);
    return QString::fromLocal8Bit(path);
}

QV_FRESH_CASE(OpenFirst) {
    const QString path = fileToOpen();
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    rec.FirstAndLater("open", [&](auto measure) {
        Document d;
        measure([&] { d = openNative(app, path); });
        d.Close();
    });
    app.Quit();
}
QV_FRESH_CASE(ReadFirst) {
    const QString path = fileToOpen();
    rec.FirstAndLater("read", [&] { readBytes(path); });
}
QV_FRESH_CASE(SaveFirst) {
    Fixture f(false); // the host started and the document made, in a folder of its own
    rec.FirstAndLater("save", [&] { f.doc.SaveAs(f.path); });
}
QV_FRESH_CASE(WriteFirst) {
    QTemporaryDir dir;
    const QByteArray bytes = bytesOf(fileToOpen());
    const QString path = dir.filePath(QStringLiteral("plain.bin"));
    rec.FirstAndLater("write", [&] { writeBytes(path, bytes); });
}

void BM_FirstOpen(benchmark::State& state) {
    setenv(kFileVariable, fixture().path.toLocal8Bit().constData(), 1);
    qv::bench::ReportFreshSideBySide(state, {"OpenFirst", "ReadFirst"}, 5, "open_first",
                                     qv::bench::FirstAndLaterRatios("open", "read"),
                                     qv::bench::Clocks::CpuAndWall);
}
BENCHMARK(BM_FirstOpen)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FirstSave(benchmark::State& state) {
    setenv(kFileVariable, fixture().path.toLocal8Bit().constData(), 1);
    qv::bench::ReportFreshSideBySide(state, {"SaveFirst", "WriteFirst"}, 5, "save_first",
                                     qv::bench::FirstAndLaterRatios("save", "write"),
                                     qv::bench::Clocks::CpuAndWall);
}
BENCHMARK(BM_FirstSave)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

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

QV_BENCHMARK_MAIN()
