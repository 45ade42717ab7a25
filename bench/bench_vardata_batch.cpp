// The variable-data batch: 1,000 records over a 20-shape template with a variable text,
// a QR code and a size action, "NXM排列" 5 × 20, against the in-memory office, beside
// duplicating the same 20 shapes 1,000 times in the host (goal: the run within 2× that
// reference plus the QR time, which BM_QRCodes1000 measures apart). Also: reading a
// 1,000 × 10 sheet from LibreOffice, one call per column (reported, no goal).
#include "automation/draw/DrawHost.h"
#include "automation/office/OfficeSuite.h"
#include "automation/office/memory/MemorySuite.h"
#include "codes/clsQRCode.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "platform/core/ProgramFolder.h"
#include "vardata/EasyCopyRun.h"
#include "vardata/EasyCopyTemplate.h"
#ifdef QV_HAVE_LIBREOFFICE
#include "automation/office/libreoffice/LibreOfficeSuite.h"
#endif

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include "support/GuiBenchMain.h"

using namespace qv;
using namespace qv::draw;
using namespace qv::vardata;

namespace {

constexpr int kRecords = 1000;

QString Value(int r) {
    return QStringLiteral("QV-%1-%2").arg(r).arg(r * 7919);
}

struct Fixture {
    QTemporaryDir folder;
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = app.CreateDocument();
    ShapeRange shapes;
    std::unique_ptr<EasyCopyTemplate> modl;
    office::ExcelAppPtr excel;
    office::WorkbookPtr book;

    Fixture() {
        platform::SetProgramFolder(folder.path());
        CDRVersionName = QStringLiteral("CorelDRAW 2021");
        CheckAppRun(true);
        Layer layer = doc.ActiveLayer();
        for (int i = 0; i < 18; ++i) {
            Shape s = layer.CreateRectangle(i * 2, 40, i * 2 + 2, 0);
            s.SetName(QStringLiteral("R%1").arg(i));
            shapes.Add(s);
        }
        Shape label = layer.CreateArtisticText(2, 20, QStringLiteral("No. XXX"));
        label.SetName(QStringLiteral("Label"));
        shapes.Add(label);
        Shape code = layer.CreateArtisticText(2, 5, QStringLiteral("QR"));
        code.SetName(QStringLiteral("Code"));
        code.SetSize(12, 12);
        shapes.Add(code);
        doc.SaveAs(folder.path() + QStringLiteral("/batch.qvd"));
        shapes.CreateSelection();
        modl = std::make_unique<EasyCopyTemplate>();
        modl->CreateModlElements(true);
        modl->SetActionRows({{QStringLiteral("Label"), QStringLiteral("可变文本,XXX,A | 30,0,0")},
                             {QStringLiteral("Code"), QStringLiteral("二维码,B,,0,2,0,UTF-8")},
                             {QStringLiteral("R3"), QStringLiteral("改变尺寸,0,9,C,0,,9,,9,0.5")}});
        doc.Save();

        office::SetSuite(std::make_unique<office::MemorySuite>());
        excel = office::CurrentSuite()->AttachExcel();
        book = excel->AddWorkbook();
        office::CellRows rows;
        for (int r = 1; r <= kRecords; ++r)
            rows.push_back({QVariant(double(r)), QVariant(Value(r)), QVariant(double(1 + r % 5))});
        book->ActiveSheet()->Range(1, 1, kRecords, 3)->SetValues(rows);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void RunRecords(benchmark::State& state, bool withQR) {
    Fixture& f = fixture();
    QList<QPair<QString, QString>> rows = {{QStringLiteral("Label"), QStringLiteral("可变文本,XXX,A | 30,0,0")},
                                           {QStringLiteral("R3"), QStringLiteral("改变尺寸,0,9,C,0,,9,,9,0.5")}};
    if (withQR)
        rows.insert(1, {QStringLiteral("Code"), QStringLiteral("二维码,B,,0,2,0,UTF-8")});
    f.modl->SetActionRows(rows);
    for (auto _ : state) {
        EasyCopyRunSettings s;
        s.ExcelApp = f.excel;
        s.ExcelFileList = f.book->Name();
        s.ExcelSheetlist = f.book->ActiveSheet()->Name();
        const EasyCopyRunReport rep = RunEasyCopySequence(*f.modl, s);
        if (!rep.Completed)
            state.SkipWithError("the run did not complete");
        state.PauseTiming();
        f.doc.Undo(1);
        state.ResumeTiming();
    }
    state.counters["records"] = kRecords;
}

void BM_Run1000Records(benchmark::State& state) {
    RunRecords(state, true);
}
BENCHMARK(BM_Run1000Records)->Unit(benchmark::kMillisecond);

// The same run without the QR action: what the batch itself costs beside the reference.
void BM_Run1000RecordsWithoutQR(benchmark::State& state) {
    RunRecords(state, false);
}
BENCHMARK(BM_Run1000RecordsWithoutQR)->Unit(benchmark::kMillisecond);

// The reference: the template's 20 shapes duplicated 1,000 times.
void BM_Duplicate20Shapes1000Times(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.doc.BeginCommandGroup(QStringLiteral("ref"));
        for (int i = 0; i < kRecords; ++i)
            benchmark::DoNotOptimize(f.shapes.Duplicate().Count());
        f.doc.EndCommandGroup();
        state.PauseTiming();
        f.doc.Undo(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Duplicate20Shapes1000Times)->Unit(benchmark::kMillisecond);

// The QR part measured apart: 1,000 symbols encoded and drawn at the element's size.
void BM_QRCodes1000(benchmark::State& state) {
    Fixture& f = fixture();
    clsQRCode qr;
    for (auto _ : state) {
        f.doc.BeginCommandGroup(QStringLiteral("qr"));
        for (int r = 1; r <= kRecords; ++r)
            benchmark::DoNotOptimize(qr.GeneralQR(Value(r), QStringLiteral("UTF-8"), 0, 100, 0, 2,
                                                  QRMaskFromChoice(0), QString(), 12, 12));
        f.doc.EndCommandGroup();
        state.PauseTiming();
        f.doc.Undo(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QRCodes1000)->Unit(benchmark::kMillisecond);

#ifdef QV_HAVE_LIBREOFFICE
// A 1,000 × 10 sheet read from LibreOffice as the run reads it: one call per column.
void BM_ReadSheetLibreOffice(benchmark::State& state) {
    QTemporaryDir profile;
    office::LibreOfficeOptions options;
    options.pipeName = QStringLiteral("qv_bench_batch_%1").arg(QCoreApplication::applicationPid());
    options.headless = true;
    options.profileDir = profile.path() + QStringLiteral("/profile");
    office::LibreOfficeSuite suite(options);
    office::ExcelAppPtr excel = suite.AttachExcel();
    office::WorkbookPtr book = excel->AddWorkbook();
    office::WorksheetPtr sheet = book->ActiveSheet();
    office::CellRows rows;
    for (int r = 1; r <= 1000; ++r) {
        std::vector<QVariant> row;
        for (int c = 1; c <= 10; ++c)
            row.push_back(c % 2 ? QVariant(double(r * c)) : QVariant(QStringLiteral("t%1_%2").arg(r).arg(c)));
        rows.push_back(row);
    }
    sheet->Range(1, 1, 1000, 10)->SetValues(rows);
    for (auto _ : state) {
        for (int c = 1; c <= 10; ++c)
            benchmark::DoNotOptimize(sheet->Range(1, c, 1000, c)->Values().size());
    }
    book->Close();
    suite.ShutDownOwnOffice();
    state.counters["cells"] = 10000;
}
BENCHMARK(BM_ReadSheetLibreOffice)->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

} // namespace

QV_WIDGETS_BENCHMARK_MAIN()
