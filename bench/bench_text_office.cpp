// The text window's document sources at scale, each beside its plain reference in the
// same run:
// - DoRegExpOpInExcel "替换" over 10,000 cells of 5 matches each (in-memory office) in
//   alternating turns with writing the same final values into the same cells one by one
//   through the spreadsheet interface (CPU time, support/Interleaved.h); the same pair on
//   the tests' LibreOffice over 1,000 cells;
// - DoTextOpInWord "数字自变" over a document of 100,000 numbers (in-memory office) beside
//   DoTextOpOnString of the same text and one write of the whole text;
// - DoRegExpOpInCDR "编号" over 1,000 drawing texts of 50 matches beside a hand loop
//   putting the same numbers into the same host ranges.
#include "automation/draw/DrawHost.h"
#include "automation/office/OfficeSuite.h"
#include "automation/office/memory/MemorySuite.h"
#include "support/OfficeBackends.h"
#include "text/C_StringWork_Office.h"
#include "text/C_StringWork_RegExpRuns.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <vector>
#include "support/GuiBenchMain.h"
#include "support/Interleaved.h"

using namespace qv;

namespace {

const QString kCell = QStringLiteral("a1 b2 c3 d4 e5");
const QString kCellAfter = QStringLiteral("aN bN cN dN eN");

void useMemoryOffice() {
    if (!office::CurrentSuite() || !dynamic_cast<office::MemorySuite*>(office::CurrentSuite()))
        office::SetSuite(std::make_unique<office::MemorySuite>());
}

#ifdef QV_HAVE_LIBREOFFICE
void useLibreOffice() { office::SetSuite(test::LendSuite(test::TestLibreOffice())); }
#endif

// A new workbook whose first `cells` rows of column A hold kCell, selected.
office::WorksheetPtr sheetOfMatches(int cells) {
    const office::ExcelAppPtr excel = office::CurrentSuite()->AttachExcel();
    for (const auto& book : excel->Workbooks())
        book->Close();
    const office::WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    office::CellRows rows(size_t(cells), std::vector<QVariant>{kCell});
    sheet->Range(1, 1, cells, 1)->SetValues(rows);
    sheet->Range(1, 1, cells, 1)->Select();
    return sheet;
}

// One replacement over a new sheet of `cells` cells, the sheet made outside the timing.
void sheetReplace(bench::Turn& turn, int cells) {
    turn.Pause();
    sheetOfMatches(cells);
    turn.Resume();
    DoRegExpOpInExcel(QStringLiteral("\\d"), {}, QStringLiteral("替换"), QStringLiteral("N"), {}, {}, false);
}
// The reference writes each cell's own final value, made before the timing (a text of
// its own per cell, as the run makes one per cell), not one shared text into every cell.
void sheetWriteValues(bench::Turn& turn, int cells) {
    turn.Pause();
    const office::WorksheetPtr sheet = sheetOfMatches(cells);
    std::vector<QString> finals;
    finals.reserve(size_t(cells));
    for (int r = 1; r <= cells; ++r)
        finals.push_back(QString(kCellAfter.constData(), kCellAfter.size()));
    turn.Resume();
    for (int r = 1; r <= cells; ++r)
        sheet->Cells(r, 1)->SetValue(finals[size_t(r - 1)]);
}
void sheetRatio(benchmark::State& state, int turns, bench::Clocks clocks) {
    const int cells = int(state.range(0));
    bench::ReportInterleaved(
        state, turns, [&](bench::Turn& t) { sheetReplace(t, cells); },
        [&](bench::Turn& t) { sheetWriteValues(t, cells); }, {.clocks = clocks});
}

// The replacement in turns with the writes. On LibreOffice the office's own process does
// most of the work, which this process's CPU time leaves out: the wall time too.
void BM_SheetRegExpReplaceRatio_Memory(benchmark::State& state) {
    useMemoryOffice();
    sheetRatio(state, 9, bench::Clocks::Cpu);
}
BENCHMARK(BM_SheetRegExpReplaceRatio_Memory)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

#ifdef QV_HAVE_LIBREOFFICE
void BM_SheetRegExpReplaceRatio_LibreOffice(benchmark::State& state) {
    useLibreOffice();
    sheetRatio(state, 3, bench::Clocks::CpuAndWall);
}
BENCHMARK(BM_SheetRegExpReplaceRatio_LibreOffice)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
#endif

constexpr int kNumbers = 100000;

QString numbersText() {
    QString t;
    for (int i = 0; i < kNumbers; ++i)
        t += QString::number(i % 997) + (i % 1000 == 999 ? QStringLiteral("\r") : QStringLiteral(" "));
    return t;
}

office::WordDocumentPtr documentOfNumbers(const QString& text) {
    const office::WordAppPtr word = office::CurrentSuite()->AttachWord();
    for (const auto& doc : word->Documents())
        doc->Close();
    const office::WordDocumentPtr doc = word->AddDocument();
    doc->Range(0, 0)->SetText(text);
    doc->Content()->Select();
    return doc;
}

void BM_WordNumberTransform_Memory(benchmark::State& state) {
    useMemoryOffice();
    const QString text = numbersText();
    StringWorkParams p;
    p.Expression = QStringLiteral("+1");
    for (auto _ : state) {
        state.PauseTiming();
        documentOfNumbers(text);
        state.ResumeTiming();
        DoTextOpInWord(QStringLiteral("数字自变"), p, false);
    }
}
BENCHMARK(BM_WordNumberTransform_Memory)->Unit(benchmark::kMillisecond);

void BM_StringNumberTransformAndOneWrite_Memory(benchmark::State& state) {
    useMemoryOffice();
    const QString text = numbersText();
    StringWorkParams p;
    p.Expression = QStringLiteral("+1");
    for (auto _ : state) {
        state.PauseTiming();
        const office::WordDocumentPtr doc = documentOfNumbers(text);
        state.ResumeTiming();
        QString t = doc->Content()->Text();
        DoTextOpOnString(QStringLiteral("数字自变"), t, p);
        doc->Content()->SetText(t);
    }
}
BENCHMARK(BM_StringNumberTransformAndOneWrite_Memory)->Unit(benchmark::kMillisecond);

draw::Application& host() {
    static draw::Application app = draw::Application::Start(QStringLiteral("CorelDRAW 2021"));
    return app;
}

constexpr int kTexts = 1000, kMatches = 50;

draw::ShapeRange textsOfMatches(draw::Document& doc) {
    QString story;
    for (int k = 0; k < kMatches; ++k)
        story += QStringLiteral("x ");
    draw::ShapeRange texts;
    draw::Layer layer = doc.ActiveLayer();
    for (int i = 0; i < kTexts; ++i)
        texts.Add(layer.CreateArtisticText(0, -i * 10.0, story));
    return texts;
}

void BM_DrawingNumbering(benchmark::State& state) {
    draw::Document doc = host().CreateDocument();
    const draw::ShapeRange texts = textsOfMatches(doc);
    for (auto _ : state) {
        host().SetOptimization(true);
        doc.BeginCommandGroup(QStringLiteral("正则文本处理"));
        DoRegExpOpInCDR(texts, QStringLiteral("x"), {}, QStringLiteral("编号"), QStringLiteral("\r\n"), {},
                        QStringLiteral("0") + QChar(0) + QStringLiteral("1"));
        doc.EndCommandGroup();
        host().SetOptimization(false);
        state.PauseTiming();
        doc.Undo();
        state.ResumeTiming();
    }
    doc.Close();
}
BENCHMARK(BM_DrawingNumbering)->Unit(benchmark::kMillisecond);

void BM_DrawingNumbering_HandLoop(benchmark::State& state) {
    draw::Document doc = host().CreateDocument();
    const draw::ShapeRange texts = textsOfMatches(doc);
    for (auto _ : state) {
        host().SetOptimization(true);
        doc.BeginCommandGroup(QStringLiteral("正则文本处理"));
        for (int i = 1; i <= texts.Count(); ++i) {
            draw::TextRange story = texts.Item(i).Text().Story();
            for (int k = kMatches; k-- > 0;)
                story.Range(2 * k, 2 * k + 1).InsertBefore(QString::number(k + 1));
        }
        doc.EndCommandGroup();
        host().SetOptimization(false);
        state.PauseTiming();
        doc.Undo();
        state.ResumeTiming();
    }
    doc.Close();
}
BENCHMARK(BM_DrawingNumbering_HandLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return qv::bench::RunOffscreen<QGuiApplication>(argc, argv, nullptr, [] { office::SetSuite(nullptr); });
}
