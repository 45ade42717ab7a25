// Export of a page of 10,000 shapes to PNG at 300 dpi, and text to curves over 2,000
// texts. The comparison with rsvg-convert takes the same drawing as SVG (see the
// notes written beside the figures).
#include "automation/draw/DrawHost.h"
#include "automation/draw/formats/Export.h"

#include <QDir>
#include "support/GuiBenchMain.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace qv::draw;

namespace {

Document pageOf10000(Application& app) {
    Document doc = app.CreateDocument();
    Layer layer = doc.ActiveLayer();
    doc.BeginCommandGroup(QStringLiteral("fill"));
    for (int i = 0; i < 10000; ++i) {
        const double x = (i % 100) * 2.0 + 2, y = (i / 100) * 2.9 + 2;
        Shape s = (i % 2) ? layer.CreateEllipse(x, y + 1.5, x + 1.5, y) : layer.CreateRectangle(x, y + 1.5, x + 1.5, y);
        s.Fill().ApplyUniformFill(app.CreateRGBColor(i % 256, (i * 7) % 256, (i * 13) % 256));
    }
    doc.EndCommandGroup();
    return doc;
}

void BM_ExportPage10000ShapesPng300dpi(benchmark::State& state) {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = pageOf10000(app);
    QTemporaryDir dir;
    StructExportOptions o;
    o.ResolutionX = o.ResolutionY = 300;
    for (auto _ : state) Export(doc, dir.filePath(QStringLiteral("page.png")), FilterPNG, RangeCurrentPage, o);
    app.Quit();
}
BENCHMARK(BM_ExportPage10000ShapesPng300dpi)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RenderPage10000Shapes300dpi(benchmark::State& state) {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = pageOf10000(app);
    StructExportOptions o;
    o.ResolutionX = o.ResolutionY = 300;
    for (auto _ : state) benchmark::DoNotOptimize(RenderExportImage(doc, RangeCurrentPage, o));
    app.Quit();
}
BENCHMARK(BM_RenderPage10000Shapes300dpi)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TextToCurves2000Texts(benchmark::State& state) {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    for (auto _ : state) {
        state.PauseTiming();
        Document doc = app.CreateDocument();
        Layer layer = doc.ActiveLayer();
        for (int i = 0; i < 2000; ++i)
            layer.CreateArtisticText((i % 40) * 5.0, (i / 40) * 5.0 + 5, QStringLiteral("文字Text%1").arg(i), 0, 0,
                                     QStringLiteral("Noto Sans CJK SC"), 10);
        ShapeRange texts = doc.ActivePage().Shapes().All();
        state.ResumeTiming();
        texts.ConvertToCurves();
        state.PauseTiming();
        doc.Close();
        state.ResumeTiming();
    }
    app.Quit();
}
BENCHMARK(BM_TextToCurves2000Texts)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

QV_GUI_BENCHMARK_MAIN()
