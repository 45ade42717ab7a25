// The document window: repainting a page of 10,000 shapes fitted into a 1600 × 1000 view
// beside exporting that page to a picture of the same pixel size (both draw through the
// host's renderer); zoom and pan frames over it; opening a native file of 100,000 shapes
// until the first paint beside reading the file alone.
#include "automation/draw/DrawHost.h"
#include "automation/draw/formats/Export.h"
#include "automation/draw/window/DocumentView.h"
#include "automation/draw/window/DocumentWindow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "support/GuiBenchMain.h"

using namespace qv::draw;

namespace {

Document pageOf(Application& app, int count) {
    Document doc = app.CreateDocument();
    doc.SetUnit(3);
    doc.ActivePage().SetSize(210, 297);
    Layer layer = doc.ActiveLayer();
    doc.BeginCommandGroup(QStringLiteral("fill"));
    const int columns = count <= 10000 ? 100 : 316;
    const double step = 200.0 / columns;
    for (int i = 0; i < count; ++i) {
        const double x = (i % columns) * step + 2, y = (i / columns) * step * 1.4 + 2;
        Shape s = (i % 2) ? layer.CreateEllipse(x, y + step * 0.7, x + step * 0.7, y)
                          : layer.CreateRectangle(x, y + step * 0.7, x + step * 0.7, y);
        s.Fill().ApplyUniformFill(app.CreateRGBColor(i % 256, (i * 7) % 256, (i * 13) % 256));
    }
    doc.EndCommandGroup();
    return doc;
}

void BM_ViewRepaintFitPage10000(benchmark::State& state) {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = pageOf(app, 10000);
    DocumentView view(doc);
    view.resize(1600, 1000);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        doc.ActiveWindow().Refresh(); // redraws the page picture at once
        benchmark::DoNotOptimize(view.renderCount());
    }
    app.Quit();
}
BENCHMARK(BM_ViewRepaintFitPage10000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ExportPage10000SameSize(benchmark::State& state) {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = pageOf(app, 10000);
    StructExportOptions o;
    o.SizeX = 1600;
    o.SizeY = 1000;
    for (auto _ : state) benchmark::DoNotOptimize(RenderExportImage(doc, RangeCurrentPage, o));
    app.Quit();
}
BENCHMARK(BM_ExportPage10000SameSize)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ZoomAndPanFrame10000(benchmark::State& state) {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = pageOf(app, 10000);
    DocumentView view(doc);
    view.resize(1600, 1000);
    view.show();
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        if (i % 4 == 0) view.zoomBy(1.5, QPointF(800, 500));
        else if (i % 4 == 1) view.panBy(120, -80);
        else if (i % 4 == 2) view.panBy(-120, 80);
        else view.zoomBy(1 / 1.5, QPointF(800, 500));
        ++i;
        view.repaint();
    }
    app.Quit();
}
BENCHMARK(BM_ZoomAndPanFrame10000)->Unit(benchmark::kMillisecond)->Iterations(20);

QString nativeFileOf100000(QTemporaryDir& dir) {
    Application app = Application::Start(QStringLiteral("CorelDRAW X8"));
    Document doc = pageOf(app, 100000);
    const QString path = dir.filePath(QStringLiteral("big.qvd"));
    WriteNativeFile(doc, path);
    app.Quit();
    return path;
}

void BM_ReadNativeFile100000(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = nativeFileOf100000(dir);
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    for (auto _ : state) {
        Document doc = ReadNativeFile(app, path);
        state.PauseTiming();
        doc.Close();
        state.ResumeTiming();
    }
    app.Quit();
}
BENCHMARK(BM_ReadNativeFile100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenNativeFile100000UntilFirstPaint(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = nativeFileOf100000(dir);
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    for (auto _ : state) {
        Document doc = ReadNativeFile(app, path);
        auto* window = new DocumentWindow(doc);
        window->resize(1600, 1000);
        window->show();
        window->view()->repaint();
        benchmark::DoNotOptimize(window->view()->renderCount());
        state.PauseTiming();
        delete window;
        doc.Close();
        state.ResumeTiming();
    }
    app.Quit();
}
BENCHMARK(BM_OpenNativeFile100000UntilFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

QV_WIDGETS_BENCHMARK_MAIN()
