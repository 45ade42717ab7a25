// Export of a page of 10,000 shapes to PNG at 300 dpi, and text to curves over 2,000
// texts. rsvg-convert draws the same pages as SVG to PNG at 300 dpi in the same run: the
// plain page as the host's SVG writer writes it, and a page of fills and outlines of
// different transparency (which the import makes into fill and outline shapes apart) and
// non-zero fills of crossing paths, the SVG the host imported it from.
#include "automation/draw/DrawHost.h"
#include "automation/draw/formats/Export.h"
#include "automation/draw/formats/SvgImport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include "support/GuiBenchMain.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>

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

// 10,000 shapes on an A4 page in millimetres: squares whose fill (half transparent) and
// outline (a fifth transparent) differ in transparency, and five-pointed stars drawn as
// one crossing path filled non-zero (the centre filled).
QByteArray transparentNonZeroSvg() {
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='210mm' height='297mm' viewBox='0 0 210 297'>\n";
    char line[512];
    for (int i = 0; i < 10000; ++i) {
        const double x = (i % 100) * 2.0 + 2, y = (i / 100) * 2.9 + 2;
        const unsigned colour = (unsigned(i) * 0x3d9a17u) & 0xffffffu;
        if (i % 2 == 0) {
            std::snprintf(line, sizeof line,
                          "<rect x='%.1f' y='%.1f' width='1.5' height='1.5' fill='#%06x' fill-opacity='0.5' "
                          "stroke='#000080' stroke-width='0.2' stroke-opacity='0.8'/>\n",
                          x, y, colour);
        } else {
            double px[5], py[5];
            for (int k = 0; k < 5; ++k) {
                const double a = -M_PI / 2 + k * 4 * M_PI / 5;
                px[k] = x + 0.75 + 0.75 * std::cos(a);
                py[k] = y + 0.75 + 0.75 * std::sin(a);
            }
            std::snprintf(line, sizeof line,
                          "<path d='M %.3f,%.3f %.3f,%.3f %.3f,%.3f %.3f,%.3f %.3f,%.3f Z' fill='#%06x' "
                          "fill-rule='nonzero'/>\n",
                          px[0], py[0], px[1], py[1], px[2], py[2], px[3], py[3], px[4], py[4], colour);
        }
        svg += line;
    }
    return svg + "</svg>\n";
}

// rsvg-convert drawing `svg` to a PNG at 300 dpi, the whole run of the program.
void rsvgConvert(benchmark::State& state, const QString& svg, const QString& png) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (program.isEmpty()) {
        state.SkipWithError("rsvg-convert is not installed (librsvg2-bin)");
        return;
    }
    const QStringList args = {QStringLiteral("--dpi-x"), QStringLiteral("300"), QStringLiteral("--dpi-y"),
                              QStringLiteral("300"), QStringLiteral("-f"), QStringLiteral("png"),
                              QStringLiteral("-o"), png, svg};
    for (auto _ : state) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(600000) || p.exitCode() != 0) {
            state.SkipWithError("rsvg-convert failed");
            return;
        }
    }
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

void BM_RsvgConvertPage10000Shapes300dpi(benchmark::State& state) {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = pageOf10000(app);
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("page.svg"));
    Export(doc, svg, FilterSVG, RangeCurrentPage);
    rsvgConvert(state, svg, dir.filePath(QStringLiteral("page.png")));
    app.Quit();
}
BENCHMARK(BM_RsvgConvertPage10000Shapes300dpi)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportTransparentNonZeroPage10000Shapes300dpi(benchmark::State& state) {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = app.CreateDocument();
    ImportSvgData(doc.ActiveLayer(), transparentNonZeroSvg());
    QTemporaryDir dir;
    StructExportOptions o;
    o.ResolutionX = o.ResolutionY = 300;
    for (auto _ : state) Export(doc, dir.filePath(QStringLiteral("page.png")), FilterPNG, RangeCurrentPage, o);
    app.Quit();
}
BENCHMARK(BM_ExportTransparentNonZeroPage10000Shapes300dpi)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RsvgConvertTransparentNonZeroPage10000Shapes300dpi(benchmark::State& state) {
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("page.svg"));
    QFile f(svg);
    if (!f.open(QIODevice::WriteOnly) || f.write(transparentNonZeroSvg()) < 0) {
        state.SkipWithError("cannot write the drawing");
        return;
    }
    f.close();
    rsvgConvert(state, svg, dir.filePath(QStringLiteral("page.png")));
}
BENCHMARK(BM_RsvgConvertTransparentNonZeroPage10000Shapes300dpi)->Unit(benchmark::kMillisecond)->Iterations(3);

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
