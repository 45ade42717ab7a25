// The export window's engines at scale, on the built-in drawing host.
//
// BM_CombinePdf: CombinePicturesToPdf of 50 JPEG pictures of 2000 × 1500 pixels into one
// PDF. Beside it in the same run: BM_BareQPdfWriter, a QPdfWriter loop that draws the same
// pictures one per page (goal: combined ≤ 1.5 × it), and BM_SeparatePdfsAndPdfunite, one
// PDF per picture ("单独PDF") followed by pdfunite of the 50 files (the combined run should
// not be slower). Counters: the PDF's size against the sum of the input files
// (size_ratio; 1.0 means the JPEG bytes went in as they are).
//
// BM_PreviewExport: the preview export of 500 shapes to ".jpg" at 150 dpi (thumbnails
// and preview rows included). Beside it: BM_ExportSelectionBitmapAlone, the same 500
// shapes each selected and exported alone. Goal ≤ 2×.
#include "automation/draw/DrawHost.h"
#include "common/B_CDRFucntions.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "output/C_CombinePdf.h"
#include "output/C_ExportRun.h"
#include "output/PreviewList.h"
#include "platform/ShellOpen.h"
#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "support/GuiBenchMain.h"

using namespace qv;
using namespace qv::draw;

namespace {

constexpr int Pictures = 50;
constexpr int Shapes = 500;

QTemporaryDir& work() {
    static QTemporaryDir dir;
    return dir;
}

void attach() {
    static bool done = [] {
        static Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
        auto ui = std::make_unique<test::ScriptedUi>();
        ui->autoOk = true;
        platform::SetUi(std::move(ui));
        platform::SetShellOpenHook([](const QUrl&) { return true; });
        platform::SetProgramFolder(work().path());
        CDRVersionName = QStringLiteral("CorelDRAW 2021");
        if (app.Documents().Count() == 0) app.CreateDocument();
        return true;
    }();
    (void)done;
    CheckAppRun(true);
}

// 50 noisy JPEG photographs-to-be of 2000 × 1500 at 300 dpi; their total size.
const QStringList& pictures(qint64* total = nullptr) {
    static qint64 bytes = 0;
    static const QStringList files = [] {
        QStringList out;
        QDir().mkpath(work().path() + QStringLiteral("/pics"));
        QRandomGenerator rng(7);
        for (int i = 0; i < Pictures; ++i) {
            QImage img(2000, 1500, QImage::Format_RGB32);
            for (int y = 0; y < img.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x)
                    line[x] = qRgb((x + i * 5) & 255, (y * 3) & 255, int(rng.bounded(64)) + (i * 3 & 127));
            }
            img.setDotsPerMeterX(11811);
            img.setDotsPerMeterY(11811);
            const QString path = work().path() + QStringLiteral("/pics/p%1.jpg").arg(i, 2, 10, QChar(u'0'));
            img.save(path, "JPEG", 85);
            bytes += QFileInfo(path).size();
            out << path;
        }
        return out;
    }();
    if (total) *total = bytes;
    return files;
}

QString tripleOf(const QString& path) {
    // 2000 × 1500 at 300 dpi.
    return path + QChar(u'\0') + QStringLiteral("169.3333") + QChar(u'\0') + QStringLiteral("127");
}

void clearPdfs() {
    QDir d(work().path() + QStringLiteral("/pics"));
    for (const QString& f : d.entryList({QStringLiteral("*.pdf")})) d.remove(f);
}

void BM_CombinePdf(benchmark::State& state) {
    attach();
    qint64 inputs = 0;
    const QStringList files = pictures(&inputs);
    QStringList parts;
    for (const QString& f : files) parts << tripleOf(f);
    const QString list = parts.join(QChar(u'\0'));
    qint64 size = 0;
    for (auto _ : state) {
        const QString pdf = CombinePicturesToPdf(list);
        state.PauseTiming();
        size = QFileInfo(pdf).size();
        clearPdfs();
        state.ResumeTiming();
    }
    state.counters["pdf_MB"] = double(size) / 1e6;
    state.counters["inputs_MB"] = double(inputs) / 1e6;
    state.counters["size_ratio"] = double(size) / double(inputs);
}

void BM_BareQPdfWriter(benchmark::State& state) {
    const QStringList files = pictures();
    const QString pdf = work().path() + QStringLiteral("/bare.pdf");
    qint64 size = 0;
    for (auto _ : state) {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(QPageSize(QSizeF(169.3333, 127), QPageSize::Millimeter));
        QPainter p(&writer);
        for (int i = 0; i < files.size(); ++i) {
            if (i > 0) writer.newPage();
            p.drawImage(QRect(0, 0, 2000, 1500), QImage(files[i]));
        }
        p.end();
        size = QFileInfo(pdf).size();
    }
    state.counters["pdf_MB"] = double(size) / 1e6;
}

void BM_SeparatePdfsAndPdfunite(benchmark::State& state) {
    attach();
    const QStringList files = pictures();
    for (auto _ : state) {
        QStringList made;
        for (const QString& f : files) made << CombinePicturesToPdf(tripleOf(f));
        QProcess unite;
        unite.start(QStringLiteral("pdfunite"), QStringList(made) << work().path() + QStringLiteral("/united.pdf"));
        unite.waitForFinished(600000);
        state.PauseTiming();
        clearPdfs();
        state.ResumeTiming();
    }
}

// A document page of 500 small cards (rows of 20).
Document cards() {
    static Document doc = [] {
        attach();
        Document d = CDRApp.CreateDocument();
        Layer layer = d.ActiveLayer();
        for (int i = 0; i < Shapes; ++i) {
            const double left = (i % 20) * 12.0, top = -(i / 20) * 9.0;
            Shape s = layer.CreateRectangle(left, top, left + 10, top - 7);
            s.Fill().ApplyUniformFill(CDRApp.CreateRGBColor((i * 7) & 255, 90, 160));
        }
        return d;
    }();
    doc.Activate();
    CheckAppRun(true);
    return doc;
}

void BM_PreviewExport(benchmark::State& state) {
    Document doc = cards();
    FlexGrid grid;
    PreviewList list(&grid);
    ExportRunRequest request;
    request.OutputPath = work().path() + QStringLiteral("/out");
    request.OuputType = QStringLiteral(".jpg");
    request.ScaleText = QStringLiteral("1");
    request.Settings.OutputDPI = QStringLiteral("150");
    for (auto _ : state) {
        doc.ClearSelection();
        const ExportRunResult r = RunPreviewExport(request, list);
        if (r.Exported != Shapes) state.SkipWithError("not every shape was exported");
    }
    state.counters["rows"] = grid.Rows() - 1;
}

void BM_ExportSelectionBitmapAlone(benchmark::State& state) {
    Document doc = cards();
    const ShapeRange all = doc.ActivePage().Shapes().All();
    const QString folder = work().path() + QStringLiteral("/alone");
    QDir().mkpath(folder);
    for (auto _ : state) {
        for (int i = 1; i <= all.Count(); ++i) {
            all.Item(i).CreateSelection();
            ExportSelectionBitmap(folder, QStringLiteral("s%1").arg(i), QStringLiteral(".jpg"), 150, 150, 5, false,
                                  false, 1);
        }
    }
}

} // namespace

BENCHMARK(BM_CombinePdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareQPdfWriter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SeparatePdfsAndPdfunite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreviewExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportSelectionBitmapAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

QV_WIDGETS_BENCHMARK_MAIN()
