// SVG import at the scale of real pages: a pdftocairo page of 10,000 glyphs (symbols
// drawn by <use>, each in its own group, under a page clip), an editor's drawing of
// 10,000 paths styled by 200 style-sheet classes with arcs and gradients, 10,000 shapes
// sharing one gradient of 257 stops (as cairo writes them), 10,000 shapes with shared
// gradients and clip paths, and a photo embedded once and shown 200 times by <use>.
// BM_FirstImport…: the import of the last two as the first job of a fresh process beside
// Qt's first load of the same bytes in another (goal: within 1.3 times, in each round).
#include "automation/draw/DrawHost.h"
#include "automation/draw/formats/SvgImport.h"
#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/internal/NodeMemory.h"

#include "support/GuiBenchMain.h"

#include <QBuffer>
#include <QImage>
#include <QSvgRenderer>
#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace qv::draw;

namespace {

QByteArray cairoPage() {
    QByteArray s = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                   "width='595pt' height='842pt' viewBox='0 0 595 842'><defs><g>";
    for (int g = 0; g < 60; ++g)
        s += "<symbol overflow='visible' id='glyph0-" + QByteArray::number(g) +
             "'><path style='stroke:none;' d='M 1 0 L 1 -7 C 1 -8.5 2.5 -9 4 -9 C 5.5 -9 7 -8.5 7 -7 L 7 0 Z "
             "M 2.5 -1.5 L 5.5 -1.5 L 5.5 -6.5 C 5.5 -7.2 4.8 -7.6 4 -7.6 C 3.2 -7.6 2.5 -7.2 2.5 -6.5 Z'/></symbol>";
    s += "</g><clipPath id='clip1'><path d='M 0 0 L 595 0 L 595 842 L 0 842 Z'/></clipPath></defs>"
         "<g id='surface1'><g clip-path='url(#clip1)' clip-rule='nonzero'>";
    for (int i = 0; i < 10000; ++i)
        s += "<g style='fill:rgb(0%,0%,0%);fill-opacity:1;'><use xlink:href='#glyph0-" + QByteArray::number(i % 60) +
             "' x='" + QByteArray::number(30 + (i % 100) * 5.4) + "' y='" + QByteArray::number(40 + (i / 100) * 8) +
             "'/></g>\n";
    return s + "</g></g></svg>";
}

QByteArray editorDrawing() {
    QByteArray s = "<svg xmlns='http://www.w3.org/2000/svg' width='210mm' height='297mm' viewBox='0 0 210 297'>"
                   "<defs><linearGradient id='lg'><stop offset='0' stop-color='#f00'/><stop offset='1' "
                   "stop-color='#00f'/></linearGradient></defs><style>";
    for (int c = 0; c < 200; ++c)
        s += ".st" + QByteArray::number(c) + "{fill:#" + QByteArray::number(0x100000 + c * 4000, 16) +
             ";stroke:#000;stroke-width:0.1}\n";
    s += "</style>";
    for (int i = 0; i < 10000; ++i) {
        const double x = (i % 100) * 2.0 + 2, y = (i / 100) * 2.9 + 2;
        s += "<path class='st" + QByteArray::number(i % 200) + "'" + (i % 50 == 0 ? " fill='url(#lg)'" : "") +
             " d='M" + QByteArray::number(x) + ' ' + QByteArray::number(y) + "h1.5v1a.75.75 0 0 1-1.5 0z'/>\n";
    }
    return s + "</svg>";
}

QByteArray sharedGradient() {
    QByteArray s = "<svg xmlns='http://www.w3.org/2000/svg' width='210mm' height='297mm' viewBox='0 0 210 297'>"
                   "<defs><linearGradient id='g'>";
    for (int i = 0; i <= 256; ++i)
        s += "<stop offset='" + QByteArray::number(i / 256.0) + "' stop-color='rgb(" + QByteArray::number(i % 256) +
             ",0," + QByteArray::number(255 - i % 256) + ")'/>";
    s += "</linearGradient></defs>";
    for (int i = 0; i < 10000; ++i)
        s += "<rect width='1' height='1' x='" + QByteArray::number((i % 100) * 2) + "' y='" +
             QByteArray::number((i / 100) * 2) + "' fill='url(#g)'/>";
    return s + "</svg>";
}

// 10,000 shapes sharing four gradients and ten clip paths (objectBoundingBox and user
// space), half of them with a half-transparent fill under an opaque outline (fill and
// outline apart), every fifth a non-zero star.
QByteArray gradientsAndClips() {
    QByteArray s = "<svg xmlns='http://www.w3.org/2000/svg' width='210mm' height='297mm' viewBox='0 0 210 297'><defs>";
    for (int g = 0; g < 4; ++g)
        s += "<linearGradient id='g" + QByteArray::number(g) + "' x2='" + QByteArray::number(g % 2) + "' y2='" +
             QByteArray::number(1 - g % 2) + "'><stop offset='0' stop-color='#f00'/><stop offset='.5' stop-color='#0f0'/>"
             "<stop offset='1' stop-color='#00f'/></linearGradient>";
    for (int c = 0; c < 10; ++c)
        s += c % 2 ? "<clipPath id='c" + QByteArray::number(c) +
                         "' clipPathUnits='objectBoundingBox'><circle cx='.5' cy='.5' r='.45'/></clipPath>"
                   : "<clipPath id='c" + QByteArray::number(c) + "'><rect x='" + QByteArray::number(c * 20) +
                         "' width='20' height='297'/></clipPath>";
    s += "</defs>";
    for (int i = 0; i < 10000; ++i) {
        const double x = (i % 100) * 2.0 + 2, y = (i / 100) * 2.9 + 2;
        const QByteArray clip = " clip-path='url(#c" + QByteArray::number(i % 10) + ")'";
        const QByteArray paint = " fill='url(#g" + QByteArray::number(i % 4) + ")'" +
                                 (i % 2 ? QByteArray(" fill-opacity='.5' stroke='#000' stroke-width='.1'") : QByteArray());
        if (i % 5 == 0)
            s += "<path" + paint + clip + " d='M" + QByteArray::number(x + .75) + ' ' + QByteArray::number(y) +
                 "l.45 1.4-1.2-.85h1.5l-1.2.85z'/>\n";
        else
            s += "<rect" + paint + clip + " x='" + QByteArray::number(x) + "' y='" + QByteArray::number(y) +
                 "' width='1.5' height='1.5'/>\n";
    }
    return s + "</svg>";
}

QByteArray photoUsedOften() {
    QImage photo(512, 512, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x / 2, y / 2, (x * y) % 256));
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    photo.save(&png, "PNG");
    QByteArray s = "<svg xmlns='http://www.w3.org/2000/svg' width='210mm' height='297mm' viewBox='0 0 210 297'>"
                   "<defs><image id='photo' width='10' height='10' href='data:image/png;base64," +
                   png.data().toBase64() + "'/></defs>";
    for (int i = 0; i < 200; ++i)
        s += "<use href='#photo' x='" + QByteArray::number((i % 20) * 10) + "' y='" + QByteArray::number((i / 20) * 10) +
             "'/>";
    return s + "</svg>";
}

// Heap bytes in use (the main arena, mapped blocks, shape nodes in their own blocks): what
// a run leaves held is the memory its result takes.
double heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) + double(internal::NodeMemory::bytesInUse());
}

void importEach(benchmark::State& state, const QByteArray& svg) {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Document doc = app.CreateDocument();
        const double before = heapInUse();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ImportSvgData(doc.ActiveLayer(), svg));
        state.PauseTiming();
        held = heapInUse() - before;
        doc.Close();
        state.ResumeTiming();
    }
    state.counters["MB_held"] = held / 1e6;
    app.Quit();
}

void BM_ImportCairoPage10000Glyphs(benchmark::State& state) { importEach(state, cairoPage()); }
BENCHMARK(BM_ImportCairoPage10000Glyphs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportEditorDrawing10000Paths(benchmark::State& state) { importEach(state, editorDrawing()); }
BENCHMARK(BM_ImportEditorDrawing10000Paths)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportSharedGradient10000Shapes(benchmark::State& state) { importEach(state, sharedGradient()); }
BENCHMARK(BM_ImportSharedGradient10000Shapes)->Unit(benchmark::kMillisecond)->Iterations(3);

// Qt's own SVG renderer loading the same bytes: the reference for the shared gradient
// (goal: the import within 2×).
void qtLoadEach(benchmark::State& state, const QByteArray& svg) {
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = heapInUse();
        state.ResumeTiming();
        QSvgRenderer renderer;
        benchmark::DoNotOptimize(renderer.load(svg));
        state.PauseTiming();
        held = heapInUse() - before;
        state.ResumeTiming();
    }
    state.counters["MB_held"] = held / 1e6;
}

void BM_QtSvgRendererLoadSharedGradient10000Shapes(benchmark::State& state) { qtLoadEach(state, sharedGradient()); }
BENCHMARK(BM_QtSvgRendererLoadSharedGradient10000Shapes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportGradientsAndClips10000Shapes(benchmark::State& state) { importEach(state, gradientsAndClips()); }
BENCHMARK(BM_ImportGradientsAndClips10000Shapes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QtSvgRendererLoadGradientsAndClips10000Shapes(benchmark::State& state) {
    qtLoadEach(state, gradientsAndClips());
}
BENCHMARK(BM_QtSvgRendererLoadGradientsAndClips10000Shapes)->Unit(benchmark::kMillisecond)->Iterations(3);

// The file's tree alone: the import's own XML reader against Qt's reader (the one the
// import falls back to, and the one Qt's renderer reads with) on the same bytes.
void BM_ReadTreeOwnReaderGradientsAndClips(benchmark::State& state) {
    const QByteArray svg = gradientsAndClips();
    for (auto _ : state) benchmark::DoNotOptimize(svg::ReadPlainXml(svg));
}
BENCHMARK(BM_ReadTreeOwnReaderGradientsAndClips)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadTreeQtReaderGradientsAndClips(benchmark::State& state) {
    const QByteArray svg = gradientsAndClips();
    for (auto _ : state) benchmark::DoNotOptimize(svg::ReadAnyXml(svg));
}
BENCHMARK(BM_ReadTreeQtReaderGradientsAndClips)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImportPhotoUsed200Times(benchmark::State& state) { importEach(state, photoUsedOften()); }
BENCHMARK(BM_ImportPhotoUsed200Times)->Unit(benchmark::kMillisecond)->Iterations(3);

// The shared-gradient pair again with the allocator keeping freed memory instead of
// handing it back to the system after each run: both then build in pages faulted in
// already, which shows how much of each is the first touch of fresh memory (dear on a
// virtual machine) rather than work.
struct KeepFreedMemory {
    KeepFreedMemory() { mallopt(M_TRIM_THRESHOLD, 1 << 30); }
    ~KeepFreedMemory() { mallopt(M_TRIM_THRESHOLD, 128 * 1024); } // glibc's default
};

void BM_ImportSharedGradient10000ShapesWarm(benchmark::State& state) {
    const KeepFreedMemory keep;
    importEach(state, sharedGradient());
}
BENCHMARK(BM_ImportSharedGradient10000ShapesWarm)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QtSvgRendererLoadSharedGradient10000ShapesWarm(benchmark::State& state) {
    const KeepFreedMemory keep;
    qtLoadEach(state, sharedGradient());
}
BENCHMARK(BM_QtSvgRendererLoadSharedGradient10000ShapesWarm)->Unit(benchmark::kMillisecond)->Iterations(3);

// First runs as a user meets them: the import and Qt's load, each the first of its own
// fresh process, so that neither builds in memory the other faulted in and freed, nor finds
// what the other set up lazily. The import's process starts the host it belongs to (and
// its heap settings) before anything is timed; Qt's loads as any Qt program does, without
// the host's heap settings (both with the C library's huge-page switch, which the benchmark
// program starts itself with as the program does). Each makes the file first, and after
// its first run measures a later one in the same process. ReportFreshSideBySide pairs one
// process of each into a round (the one that goes first taking turns) and gives the ratios
// within each round.
void freshImport(qv::bench::FreshRecorder& rec, const QByteArray& svg) {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    // Each run into a new document, made and closed outside the measure.
    rec.FirstAndLater("import", [&](auto measure) {
        Document doc = app.CreateDocument();
        const Layer layer = doc.ActiveLayer();
        measure([&] { benchmark::DoNotOptimize(ImportSvgData(layer, svg)); });
        doc.Close();
    });
    app.Quit();
}

void freshQtLoad(qv::bench::FreshRecorder& rec, const QByteArray& svg) {
    rec.FirstAndLater("qt", [&](auto measure) {
        QSvgRenderer renderer;
        measure([&] { benchmark::DoNotOptimize(renderer.load(svg)); });
    });
}

QV_FRESH_CASE(ImportSharedGradient) { freshImport(rec, sharedGradient()); }
QV_FRESH_CASE(QtLoadSharedGradient) { freshQtLoad(rec, sharedGradient()); }
QV_FRESH_CASE(ImportGradientsAndClips) { freshImport(rec, gradientsAndClips()); }
QV_FRESH_CASE(QtLoadGradientsAndClips) { freshQtLoad(rec, gradientsAndClips()); }

const std::vector<std::pair<std::string, std::string>> kFreshRatios =
    qv::bench::FirstAndLaterRatios("import", "qt");

// Goal: the first import within 1.3 times Qt's first load.
void BM_FirstImportSharedGradient10000Shapes(benchmark::State& state) {
    qv::bench::ReportFreshSideBySide(state, {"ImportSharedGradient", "QtLoadSharedGradient"}, 5, "import_first",
                                     kFreshRatios);
}
BENCHMARK(BM_FirstImportSharedGradient10000Shapes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FirstImportGradientsAndClips10000Shapes(benchmark::State& state) {
    qv::bench::ReportFreshSideBySide(state, {"ImportGradientsAndClips", "QtLoadGradientsAndClips"}, 5,
                                     "import_first", kFreshRatios);
}
BENCHMARK(BM_FirstImportGradientsAndClips10000Shapes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

QV_GUI_BENCHMARK_MAIN()
