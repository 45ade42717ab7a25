// The cut-out editor's window at work, each beside the plain calls it is made of, in the
// same run:
// - an eraser drag of 500 move events (radius 50, feather 50) over a 6000 x 4000 picture
//   shown zoomed in, through the window's mouse handlers; reference: the same CircleBrush
//   calls and RedrawPreview made directly (per event: the counter "per_event");
// - "CDR载入" of 50 shapes; reference: a loop that selects each shape and calls
//   ExportSelectionBitmap with the same arguments;
// - "剪贴板载入" of a 24-megapixel picture (a picture already open, as for every load but
//   the first); reference: QImageWriter writing the same picture as JPEG quality 80.
#include "automation/draw/Application.h"
#include "common/B_CDRFucntions.h"
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "images/C_KnockoutFunctions.h"
#include "images/Knockout.h"
#include "images/KnockoutPreviewBox.h"
#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"
#include "support/GuiBenchMain.h"
#include "support/PhotoPicture.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QImageWriter>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

using namespace qv;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kMoves = 500;
constexpr int kShapes = 50;

QTemporaryDir& work() {
    static QTemporaryDir dir;
    return dir;
}

void prepare() {
    static bool done = [] {
        auto ui = std::make_unique<test::ScriptedUi>();
        ui->autoOk = true;
        platform::SetUi(std::move(ui));
        platform::SetProgramFolder(work().path());
        return true;
    }();
    (void)done;
}

// ---- The eraser drag ----

struct Drag {
    Knockout w;
    QImage photo = bench::PhotoPicture(kWidth, kHeight, 4711);
    std::vector<QPointF> points; // preview points of the drag
    Drag() {
        w.UseWholePicture(photo);
        w.m.SourcePath = work().path() + QStringLiteral("/photo.png");
        w.ChooseOption(KnockoutOption::Eraser);
        w.PenWidthSlider->setValue(50);
        w.EraserFeather->setValue(50);
        // Zoomed in: about three preview pixels an image pixel.
        while (w.m.View.ViewWidth * 3 > w.ImagePreview->width())
            w.ScaleLargePreview();
        for (int i = 0; i < kMoves; ++i)
            points.emplace_back(100 + i * 1.3, 200 + 150 * std::sin(i / 40.0));
    }
    void Restore() {
        KnockoutSurface exact(w.m.BmpRst.get());
        exact.SetCopyMode();
        exact.DrawImage1to1(*w.m.BmpSrc, w.m.BmpSrc->rect(), QPoint(0, 0));
    }
};

Drag& drag() {
    prepare();
    static Drag d;
    return d;
}

void BM_EraserDrag_WindowHandlers(benchmark::State& state) {
    Drag& d = drag();
    for (auto _ : state) {
        state.PauseTiming();
        d.Restore();
        d.w.ImagePreview_MouseDown(Qt::LeftButton, Qt::NoModifier, float(d.points[0].x()), float(d.points[0].y()));
        state.ResumeTiming();
        for (const QPointF& p : d.points)
            d.w.ImagePreview_MouseMove(Qt::LeftButton, Qt::NoModifier, float(p.x()), float(p.y()));
        state.PauseTiming();
        d.w.ImagePreview_MouseUp(Qt::LeftButton, Qt::NoModifier, float(d.points.back().x()),
                                 float(d.points.back().y()));
        state.ResumeTiming();
    }
    state.counters["per_event"] =
        benchmark::Counter(kMoves, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EraserDrag_WindowHandlers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(3);

void BM_EraserDrag_Reference_CircleBrushAndRedraw(benchmark::State& state) {
    Drag& d = drag();
    std::vector<QPoint> image;
    for (const QPointF& p : d.points) {
        qint32 x, y;
        d.w.GetRealXY(float(p.x()), float(p.y()), x, y, false);
        image.emplace_back(x, y);
    }
    const QString mode = QStringLiteral("完全删除"), formula = d.w.ColorDiffSel->currentText();
    for (auto _ : state) {
        state.PauseTiming();
        d.Restore();
        state.ResumeTiming();
        for (const QPoint& p : image) {
            CircleBrush(*d.w.m.BmpSrc, *d.w.m.BmpRst, d.w.m.RegionCalc.get(), p.x(), p.y(), 50, kWidth, kHeight, mode,
                        0, 0, 0.001f, formula, 0, 255, 50);
            d.w.RedrawPreview();
        }
    }
    state.counters["per_event"] =
        benchmark::Counter(kMoves, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EraserDrag_Reference_CircleBrushAndRedraw)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5)
    ->Repetitions(3);

// ---- "CDR载入" ----

struct Drawing {
    draw::Application app = draw::Application::Start(QStringLiteral("CorelDRAW 2021"));
    draw::ShapeRange shapes;
    std::unique_ptr<Knockout> w;
    Drawing() {
        CDRVersionName = QStringLiteral("CorelDRAW 2021");
        const draw::Document doc = app.CreateDocument();
        for (int i = 0; i < kShapes; ++i) {
            const double x = 10 + (i % 10) * 25, y = 10 + (i / 10) * 25;
            draw::Shape s = doc.ActiveLayer().CreateEllipse(x, y + 15, x + 20, y);
            s.ApplyUniformFill(app.CreateRGBColor(200, 40 + i, 90));
            shapes.Add(s);
        }
        CheckAppRun(true);
        w = std::make_unique<Knockout>();
    }
    void Clean() {
        w->Grid1->SetRows(1);
        w->DisposeAll();
        w->m.SourcePath.clear();
        QDir(platform::WorkFolderPath(QStringLiteral("KnockOut"))).removeRecursively();
        QDir().mkpath(platform::WorkFolderPath(QStringLiteral("KnockOut")));
        shapes.CreateSelection();
    }
};

Drawing& drawing() {
    prepare();
    static Drawing d;
    return d;
}

void BM_CdrLoad_50Shapes(benchmark::State& state) {
    Drawing& d = drawing();
    for (auto _ : state) {
        state.PauseTiming();
        d.Clean();
        state.ResumeTiming();
        d.w->LoadFromCDR_Click();
    }
    if (d.w->Grid1->Rows() != kShapes + 1)
        state.SkipWithError("not every shape became a row");
}
BENCHMARK(BM_CdrLoad_50Shapes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);

void BM_CdrLoad_Reference_SelectAndExport(benchmark::State& state) {
    Drawing& d = drawing();
    const QString folder = platform::WorkFolderPath(QStringLiteral("KnockOut")) + QLatin1Char('/');
    int written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.Clean();
        written = 0;
        state.ResumeTiming();
        for (int n = 1; n <= d.shapes.Count(); ++n) {
            d.shapes.Shapes(n).CreateSelection();
            written += !ExportSelectionBitmap(folder, GetTimeString() + QString::number(n), QStringLiteral("png"), 300,
                                              300, 4, false, false, 0)
                            .isEmpty();
        }
    }
    if (written != kShapes)
        state.SkipWithError("not every shape was written");
}
BENCHMARK(BM_CdrLoad_Reference_SelectAndExport)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(3);

// ---- "剪贴板载入" ----

struct Clipboard {
    QImage photo = bench::PhotoPicture(kWidth, kHeight, 99);
    std::unique_ptr<Knockout> w = std::make_unique<Knockout>();
    Clipboard() {
        QGuiApplication::clipboard()->setImage(photo);
        w->m.SourcePath = work().path() + QStringLiteral("/open.png"); // a picture is open
    }
    void Clean() {
        w->Grid1->SetRows(1);
        QDir(platform::WorkFolderPath(QStringLiteral("KnockOut"))).removeRecursively();
    }
};

Clipboard& clipboard() {
    prepare();
    static Clipboard c;
    return c;
}

void BM_ClipboardLoad_24MP(benchmark::State& state) {
    Clipboard& c = clipboard();
    for (auto _ : state) {
        state.PauseTiming();
        c.Clean();
        state.ResumeTiming();
        c.w->LoadFromClipboard_Click();
    }
    if (c.w->Grid1->Rows() != 2)
        state.SkipWithError("the picture did not become a row");
}
BENCHMARK(BM_ClipboardLoad_24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);

void BM_ClipboardLoad_Reference_QImageWriter(benchmark::State& state) {
    Clipboard& c = clipboard();
    const QString path = work().path() + QStringLiteral("/reference.jpg");
    for (auto _ : state) {
        QImageWriter writer(path, "jpg");
        writer.setQuality(80);
        if (!writer.write(c.photo))
            state.SkipWithError("not written");
    }
}
BENCHMARK(BM_ClipboardLoad_Reference_QImageWriter)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(3);

} // namespace

QV_WIDGETS_BENCHMARK_MAIN()
