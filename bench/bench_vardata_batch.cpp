// The variable-data batch over a 20-shape template with a variable text, a QR code and a
// size action, "NXM排列" 5 per row, against the in-memory office, at 1,000 and 10,000
// records, beside what the same document work costs written by hand:
//
// BM_RunRatio: the batch (records, QR action 1 or 0) in alternating turns with the hand
//   loop: the template as one group duplicated, its text set and the copy moved to its
//   place, record by record, and with codes the codes made apart (BM_QRCodes's work);
//   CPU time, the ratio per turn (support/Interleaved.h). Goal: within 2x.
// BM_RunGrowth: the batch at 10,000 records in turns with 1,000 (goal: at most 12).
// BM_QRCodes: the QR part alone, the symbols encoded and drawn at the element's size.
// BM_Duplicate20Shapes1000Times: the template's 20 loose shapes duplicated 1,000 times.
// BM_ReadSheetLibreOffice: a 1,000 x 10 sheet read from LibreOffice, one call per column
//   (reported, no goal).
// BM_FirstBatch: the batch as a user meets it, the first after the program starts, in fresh
//   processes beside the next batch in the same process (records, QR action 1 or 0). Goals
//   at 10,000 records: the first batch within 1.5x the next (batch_first/batch_warm), with
//   codes or without; the peak memory with codes within 2x the peak without.
// BM_FreshMemory: the limit under the first batch's extra time, new memory up to its peak
//   written once and then again, in fresh processes (memory_first, memory_later).
//
// Each run is undone after it, outside the timing, and the undone step let go there too:
// otherwise the next run's first change frees the last run's shapes inside its timing.
// The template document is saved there as well (a run saves a changed template first).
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

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>
#include "support/GuiBenchMain.h"
#include "support/Interleaved.h"

using namespace qv;
using namespace qv::draw;
using namespace qv::vardata;

namespace {

QString Value(int r) {
    return QStringLiteral("QV-%1-%2").arg(r).arg(r * 7919);
}

constexpr double kGap = 5;
constexpr int kPerRow = 5;

// The template's 20 shapes on `layer`: 18 rectangles, the label and the code's element.
ShapeRange TemplateShapes(const Layer& layer) {
    ShapeRange shapes;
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
    return shapes;
}

// The label's numbers: every round of a run or of the hand loop takes a round of its own
// in the process, at any size, so that a batch meets texts it has never laid out (the host
// keeps the measures of texts it has seen).
int NewRound() {
    static int round = 0;
    return ++round;
}
int Number(int r, int round) {
    return r + round * 10000;
}

void FillSheet(const office::WorkbookPtr& book, int records) {
    const int round = NewRound();
    office::CellRows rows;
    for (int r = 1; r <= records; ++r)
        rows.push_back({QVariant(double(Number(r, round))), QVariant(Value(r)), QVariant(double(1 + r % 5))});
    book->ActiveSheet()->Range(1, 1, records, 3)->SetValues(rows);
}

office::WorkbookPtr Sheet(const office::ExcelAppPtr& excel, int records) {
    office::WorkbookPtr book = excel->AddWorkbook();
    FillSheet(book, records);
    return book;
}

// The last step undone, and forgotten as the next change would forget it.
void UndoAndLetGo(const Document& doc) {
    doc.Undo(1);
    doc.BeginCommandGroup(QStringLiteral("let go"));
    doc.Properties().SetItem(QStringLiteral("bench"), 1, QStringLiteral("x"));
    doc.EndCommandGroup();
}

// The template's action rows: the variable text and the size action, and the QR code or not.
void SetRows(EasyCopyTemplate& modl, bool withQR) {
    QList<QPair<QString, QString>> rows = {{QStringLiteral("Label"), QStringLiteral("可变文本,XXX,A | 30,0,0")},
                                           {QStringLiteral("R3"), QStringLiteral("改变尺寸,0,9,C,0,,9,,9,0.5")}};
    if (withQR)
        rows.insert(1, {QStringLiteral("Code"), QStringLiteral("二维码,B,,0,2,0,UTF-8")});
    modl.SetActionRows(rows);
}

struct Fixture {
    QTemporaryDir folder;
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = app.CreateDocument();
    ShapeRange shapes;
    std::unique_ptr<EasyCopyTemplate> modl;
    office::ExcelAppPtr excel;
    office::WorkbookPtr book1000, book10000;
    // The hand loop's own document: the same shapes as one group.
    Document handDoc = app.CreateDocument();
    Shape handGroup;
    int handLabel = 0; // the label's index in the group

    Fixture() {
        platform::SetProgramFolder(folder.path());
        CDRVersionName = QStringLiteral("CorelDRAW 2021");
        CheckAppRun(true);
        const ShapeRange hand = TemplateShapes(handDoc.ActiveLayer());
        handGroup = hand.Group();
        for (int i = 1; i <= handGroup.Shapes().Count(); ++i)
            if (handGroup.Shapes().Item(i).Name() == QStringLiteral("Label"))
                handLabel = i;

        doc.Activate();
        CheckAppRun(true);
        shapes = TemplateShapes(doc.ActiveLayer());
        doc.SaveAs(folder.path() + QStringLiteral("/batch.qvd"));
        shapes.CreateSelection();
        modl = std::make_unique<EasyCopyTemplate>();
        modl->CreateModlElements(true);
        SetRows(*modl, true);
        doc.Save();

        office::SetSuite(std::make_unique<office::MemorySuite>());
        excel = office::CurrentSuite()->AttachExcel();
        book1000 = Sheet(excel, 1000);
        book10000 = Sheet(excel, 10000);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

const office::WorkbookPtr& Book(Fixture& f, int records) {
    return records == 1000 ? f.book1000 : f.book10000;
}

// One batch over the book; false when it did not complete.
bool RunBatch(Fixture& f, int records) {
    const office::WorkbookPtr& book = Book(f, records);
    EasyCopyRunSettings s;
    s.ExcelApp = f.excel;
    s.ExcelFileList = book->Name();
    s.ExcelSheetlist = book->ActiveSheet()->Name();
    const EasyCopyRunReport rep = RunEasyCopySequence(*f.modl, s);
    return rep.Completed && rep.RecordsDone == records;
}

// The batch undone and the template back as the next batch finds it, with new texts.
void NextRound(Fixture& f, int records) {
    UndoAndLetGo(f.doc);
    // A template saved already, as a user's is: the run saves a changed one first.
    f.doc.Save();
    FillSheet(Book(f, records), records);
}

// One batch over the book, then (outside the turn's timing) undone and the next round's
// texts put in the sheet.
void RunRound(bench::Turn& turn, Fixture& f, int records, bool& done) {
    done = RunBatch(f, records) && done;
    turn.Pause();
    NextRound(f, records);
    turn.Resume();
}

// The reference: the grouped template duplicated, its label's text set (to what the run's
// variable text makes of it: "No. " and the number of column A) and the copy moved to the
// record's place in rows of five, in one command group.
void HandLoop(bench::Turn& turn, Fixture& f, int records) {
    const double w = f.handGroup.SizeWidth(), h = f.handGroup.SizeHeight();
    const int round = NewRound();
    f.handDoc.BeginCommandGroup(QStringLiteral("hand"));
    for (int r = 1; r <= records; ++r) {
        const Shape copy = f.handGroup.Duplicate();
        copy.Shapes().Item(f.handLabel).Text().Story().SetText(
            QStringLiteral("No. ") + QString::number(Number(r, round)));
        copy.SetPositionEx(9, ((r - 1) % kPerRow) * (w + kGap), -((r - 1) / kPerRow) * (h + kGap));
    }
    f.handDoc.EndCommandGroup();
    turn.Pause();
    UndoAndLetGo(f.handDoc);
    turn.Resume();
}

// The QR part alone: the symbols encoded and drawn at the element's size.
void QRCodes(bench::Turn& turn, Fixture& f, int records) {
    clsQRCode qr;
    f.doc.BeginCommandGroup(QStringLiteral("qr"));
    for (int r = 1; r <= records; ++r)
        benchmark::DoNotOptimize(qr.GeneralQR(Value(r), QStringLiteral("UTF-8"), 0, 100, 0, 2,
                                              QRMaskFromChoice(0), QString(), 12, 12));
    f.doc.EndCommandGroup();
    turn.Pause();
    UndoAndLetGo(f.doc);
    turn.Resume();
}

// The batch in turns with the hand loop and, with codes, the codes made apart (records, QR
// action 1 or 0). Later batches of a process; the first is BM_FirstBatch's.
void BM_RunRatio(benchmark::State& state) {
    Fixture& f = fixture();
    const int records = int(state.range(0));
    const bool withQR = state.range(1) != 0;
    SetRows(*f.modl, withQR);
    bool done = true;
    bench::ReportInterleaved(
        state, records == 1000 ? 9 : 5, [&](bench::Turn& t) { RunRound(t, f, records, done); },
        [&](bench::Turn& t) {
            HandLoop(t, f, records);
            if (withQR)
                QRCodes(t, f, records);
        });
    if (!done)
        state.SkipWithError("the run did not complete");
    state.counters["records"] = records;
}
BENCHMARK(BM_RunRatio)
    ->ArgNames({"records", "qr"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The batch's growth: 10,000 records in turns with 1,000 (QR action 1 or 0; goal ≤ 12).
void BM_RunGrowth(benchmark::State& state) {
    Fixture& f = fixture();
    SetRows(*f.modl, state.range(0) != 0);
    bool done = true;
    bench::ReportInterleaved(
        state, 5, [&](bench::Turn& t) { RunRound(t, f, 10000, done); },
        [&](bench::Turn& t) { RunRound(t, f, 1000, done); });
    if (!done)
        state.SkipWithError("the run did not complete");
}
BENCHMARK(BM_RunGrowth)
    ->ArgName("qr")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The QR part measured apart.
void BM_QRCodes(benchmark::State& state) {
    Fixture& f = fixture();
    const int records = int(state.range(0));
    for (auto _ : state) {
        bench::Turn turn;
        turn.Resume();
        QRCodes(turn, f, records);
        state.SetIterationTime(turn.cpu());
    }
    state.counters["records"] = records;
}
BENCHMARK(BM_QRCodes)
    ->ArgName("records")
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The template's 20 loose shapes duplicated 1,000 times.
void BM_Duplicate20Shapes1000Times(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.doc.BeginCommandGroup(QStringLiteral("ref"));
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(f.shapes.Duplicate().Count());
        f.doc.EndCommandGroup();
        state.PauseTiming();
        UndoAndLetGo(f.doc);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Duplicate20Shapes1000Times)->Unit(benchmark::kMillisecond);

// The first batch of a process and the next one, as a user meets them: the program started,
// the template and the sheet ready (not measured), then one batch, undone, and the next.
void FirstAndNextBatch(bench::FreshRecorder& rec, int records, bool withQR) {
    Fixture& f = fixture();
    SetRows(*f.modl, withQR);
    bool done = true;
    rec.Measure("batch_first", [&] { done = RunBatch(f, records) && done; });
    NextRound(f, records);
    rec.Measure("batch_warm", [&] { done = RunBatch(f, records) && done; });
    if (!done)
        std::exit(1);
}

QV_FRESH_CASE(Batch10000Codes) { FirstAndNextBatch(rec, 10000, true); }
QV_FRESH_CASE(Batch10000NoCodes) { FirstAndNextBatch(rec, 10000, false); }
QV_FRESH_CASE(Batch1000Codes) { FirstAndNextBatch(rec, 1000, true); }
QV_FRESH_CASE(Batch1000NoCodes) { FirstAndNextBatch(rec, 1000, false); }

void BM_FirstBatch(benchmark::State& state) {
    const int records = int(state.range(0));
    const bool withQR = state.range(1) != 0;
    const std::string name =
        "Batch" + std::to_string(records) + (withQR ? "Codes" : "NoCodes");
    bench::ReportFresh(state, name, 5, "batch_first", {{"batch_first", "batch_warm"}});
    state.counters["records"] = records;
}
BENCHMARK(BM_FirstBatch)
    ->ArgNames({"records", "qr"})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The process's resident memory in MB.
double ResidentMB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the first batch cannot help: the system backing new memory. After the same set-up,
// the heap grows in 64 KB blocks, each written once, until the process holds as much as the
// first batch's peak (`memory_first`); then the same blocks written again (`memory_later`),
// as the next batch reuses what the undone one freed. A first batch costs at least its
// next one plus memory_first - memory_later.
void FreshMemory(bench::FreshRecorder& rec, double peakMB, bool withQR) {
    Fixture& f = fixture();
    SetRows(*f.modl, withQR);
    constexpr std::size_t kBlock = 64 * 1024;
    std::vector<char*> blocks;
    blocks.reserve(std::size_t(peakMB) * 16);
    rec.Measure("memory_first", [&] {
        while (ResidentMB() < peakMB)
            for (int i = 0; i < 256; ++i) {
                char* b = static_cast<char*>(std::malloc(kBlock));
                std::memset(b, 1, kBlock);
                blocks.push_back(b);
            }
    });
    rec.Measure("memory_later", [&] {
        for (char* b : blocks)
            std::memset(b, 2, kBlock);
    });
    for (char* b : blocks)
        std::free(b);
}

// The first batches' peaks at 10,000 records (BM_FirstBatch's batch_first_MB).
QV_FRESH_CASE(Memory10000Codes) { FreshMemory(rec, 375, true); }
QV_FRESH_CASE(Memory10000NoCodes) { FreshMemory(rec, 256, false); }

void BM_FreshMemory(benchmark::State& state) {
    const bool withQR = state.range(0) != 0;
    bench::ReportFresh(state, withQR ? "Memory10000Codes" : "Memory10000NoCodes", 5, "memory_first");
}
BENCHMARK(BM_FreshMemory)
    ->ArgName("qr")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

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
