// Reading a Photoshop page picture (A4 at 300 dpi, 8.7 megapixels, as our export writes
// it) and a plotter file of 200,000 pen moves.
#include "automation/draw/DrawHost.h"
#include "automation/draw/formats/Export.h"
#include "automation/draw/formats/Readers.h"

#include <QFile>
#include "support/GuiBenchMain.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace qv::draw;

namespace {

void BM_ReadPsdA4At300dpi(benchmark::State& state) {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = app.CreateDocument();
    doc.ActiveLayer().CreateRectangle(20, 200, 190, 20).Fill().ApplyUniformFill(app.CreateRGBColor(200, 30, 30));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.psd"));
    StructExportOptions o;
    o.ResolutionX = o.ResolutionY = 300;
    Export(doc, path, FilterPSD, RangeCurrentPage, o);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    for (auto _ : state) benchmark::DoNotOptimize(ReadPsd(bytes));
    app.Quit();
}
BENCHMARK(BM_ReadPsdA4At300dpi)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImportPlotterFile200000Moves(benchmark::State& state) {
    QByteArray text = "IN;SP1;";
    for (int run = 0; run < 20000; ++run) {
        const int x = (run % 200) * 40, y = (run / 200) * 40;
        text += "PU" + QByteArray::number(x) + ',' + QByteArray::number(y) + ";PD";
        for (int k = 1; k < 10; ++k)
            text += (k > 1 ? "," : "") + QByteArray::number(x + k * 3) + ',' + QByteArray::number(y + (k % 2) * 30);
        text += ";\n";
    }
    text += "PU;SP0;";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("moves.plt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    f.close();
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = app.CreateDocument();
    for (auto _ : state) benchmark::DoNotOptimize(ImportEx(doc.ActiveLayer(), path).Finish());
    app.Quit();
}
BENCHMARK(BM_ImportPlotterFile200000Moves)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

QV_GUI_BENCHMARK_MAIN()
