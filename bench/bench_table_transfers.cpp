// Tables between the drawing host, the editable grid and the spreadsheet, at the size of
// a large price list.
//
// BM_PlainGridLoop: the reference for the grid engines: the same 50 × 40 table built
// through the host directly (table, row and column sizes, a fill per cell, 20 merges, per
// cell its story, font and size). BM_GridToStandardTable draws that table from a grid
// (20 merged 2 × 2 ranges, a text in every cell). Goal: at most 1.3 × the reference.
// BM_GridToLineTable: the same grid as a table of curves (one break-apart, one query for
// the closed curves).
//
// BM_PlainSheetLoop: the reference for the spreadsheet engine: on the in-memory office a
// 40 × 50 range's cells read once each (merge area and format) and the same table built
// as the engine builds it. BM_ExcelRangeToStandardTable: the engine on that range. Goal:
// at most 1.5 × the reference. BM_ExcelRangeToStandardTable_LibreOffice: the engine on
// a headless LibreOffice of its own (a smaller 10 × 10 range: each cell is a round trip).
//
// BM_StandardTableToGrid and BM_StandardTableToExcel: a 50 × 40 table with 20 merged
// cells read back into a grid and into a new workbook of the in-memory office.
#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Table.h"
#include "automation/draw/Text.h"
#include "automation/office/OfficeSuite.h"
#include "automation/office/memory/MemorySuite.h"
#ifdef QV_HAVE_LIBREOFFICE
#include "automation/office/libreoffice/LibreOfficeSuite.h"
#endif
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "tables/C_TableConvert.h"
#include "tables/GridTables.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "support/AttachedHost.h"
#include "support/GuiBenchMain.h"

using namespace qv;

namespace {

constexpr int kRows = 50, kCols = 40;           // the grid and the table read back
constexpr int kSheetRows = 40, kSheetCols = 50; // the spreadsheet range
constexpr int kCellUnits = 51;                  // grid units (20 mm)

using Host = bench::AttachedHost;

QString cellText(int r, int c) { return QStringLiteral("品名%1-%2").arg(r).arg(c); }

// The top-left corners of the 20 merged 2 × 2 ranges, down the diagonal.
int mergedCorner(int m) { return 1 + m * 2; }

void fillGrid(FlexGrid& grid) {
    grid.SetRows(kRows + 1);
    grid.SetCols(kCols + 1);
    for (int r = 1; r <= kRows; ++r)
        grid.SetRowHeight(r, kCellUnits);
    for (int c = 1; c <= kCols; ++c)
        grid.SetColWidth(c, kCellUnits);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            grid.SetCellText(r, c, cellText(r, c));
            grid.SetCellBackColor(r, c, (r + c) % 2 ? QColor(255, 255, 200) : QColor(Qt::white));
        }
    for (int m = 0; m < 20; ++m)
        grid.setSpan(mergedCorner(m), mergedCorner(m), 2, 2);
}

void clearLayer(const Host& host) { host.layer().Shapes().All().Delete(); }

void BM_PlainGridLoop(benchmark::State& state) {
    Host host;
    const double size = kCellUnits / 2.54;
    for (auto _ : state) {
        CDRActiveDoc.BeginCommandGroup(QStringLiteral("ShapeToTable"));
        const draw::Table t = host.layer()
                                  .CreateCustomShape(QStringLiteral("Table"), 0, 0, kCols * size, -kRows * size,
                                                     kCols, kRows)
                                  .Custom();
        for (int k = 1; k <= kRows; ++k)
            t.Rows().Item(k).SetHeight(size);
        for (int k = 1; k <= kCols; ++k)
            t.Columns().Item(k).SetWidth(size);
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c) {
                draw::Color colour;
                colour.RGBAssign(255, 255, (r + c) % 2 ? 200 : 255);
                t.Cell(c, r).Fill().ApplyUniformFill(colour);
            }
        for (int m = 0; m < 20; ++m)
            t.CellRange(mergedCorner(m), mergedCorner(m), mergedCorner(m) + 1, mergedCorner(m) + 1).Merge();
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c) {
                draw::TextRange story = t.Cell(c, r).TextShape().Text().Story();
                story.SetText(cellText(r, c));
                story.SetFont(QStringLiteral("黑体"));
                story.SetSize(9);
            }
        CDRActiveDoc.EndCommandGroup();
        state.PauseTiming();
        clearLayer(host);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

// Times `draw` on the filled grid inside a command group; `complete` checks the drawing
// outside the timing before the layer is emptied.
template <class Draw, class Complete>
void timeGridDrawing(benchmark::State& state, Draw draw, Complete complete) {
    Host host;
    FlexGrid grid;
    fillGrid(grid);
    for (auto _ : state) {
        CDRActiveDoc.BeginCommandGroup(QStringLiteral("ShapeToTable"));
        draw(grid);
        CDRActiveDoc.EndCommandGroup();
        state.PauseTiming();
        if (!complete(host.layer()))
            state.SkipWithError("the drawing is not complete");
        clearLayer(host);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

void BM_GridToStandardTable(benchmark::State& state) {
    timeGridDrawing(
        state, [](FlexGrid& grid) { GridToStandardTable(&grid, CDRApp, false, false, false); },
        [](const draw::Layer& layer) {
            const draw::Table t = layer.Shapes().All().Item(1).Custom();
            return t.Cell(1, 1).ColumnSpan() == 2 &&
                   t.Cell(kCols, kRows).TextShape().Text().Story().Text() == cellText(kRows, kCols);
        });
}

// Rectangles, lines and texts: three groups.
void BM_GridToLineTable(benchmark::State& state) {
    timeGridDrawing(
        state, [](FlexGrid& grid) { GridToLineTable(&grid, CDRApp, false, true, true); },
        [](const draw::Layer& layer) { return layer.Shapes().Count() == 3; });
}

// ---- The spreadsheet ----

// A sheet of `rows` × `cols` texts from A1 with 20 (or fewer) merged 2 × 2 blocks, a
// colour on every other cell and the whole range selected.
office::WorksheetPtr priceSheet(office::ExcelApp& excel, int rows, int cols) {
    const office::WorksheetPtr sheet = excel.AddWorkbook()->ActiveSheet();
    office::CellRows values;
    for (int r = 1; r <= rows; ++r) {
        std::vector<QVariant> row;
        for (int c = 1; c <= cols; ++c)
            row.push_back(cellText(r, c));
        values.push_back(std::move(row));
    }
    sheet->Range(1, 1, rows, cols)->SetValues(values);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1 + r % 2; c <= cols; c += 2)
            sheet->Cells(r, c)->SetInteriorColor(0xC8FFFF);
    for (int m = 0; m < 20 && mergedCorner(m) + 1 <= std::min(rows, cols); ++m)
        sheet->Range(mergedCorner(m), mergedCorner(m), mergedCorner(m) + 1, mergedCorner(m) + 1)->Merge();
    sheet->Range(1, 1, rows, cols)->Select();
    return sheet;
}

// The memory office installed for one benchmark.
struct MemoryOffice {
    MemoryOffice() : previous(office::SetSuite(std::make_unique<office::MemorySuite>())) {
        excel = office::CurrentSuite()->AttachExcel();
    }
    ~MemoryOffice() { office::SetSuite(std::move(previous)); }
    std::unique_ptr<office::OfficeSuite> previous;
    office::ExcelAppPtr excel;
};

void BM_PlainSheetLoop(benchmark::State& state) {
    Host host;
    MemoryOffice office;
    const office::WorksheetPtr sheet = priceSheet(*office.excel, kSheetRows, kSheetCols);
    const office::RangePtr range = office.excel->Selection();
    for (auto _ : state) {
        CDRActiveDoc.BeginCommandGroup(QStringLiteral("加载表格"));
        draw::Fill fill = CDRActiveDoc.CreateFill(QStringLiteral("CellFill"));
        const draw::Table t =
            host.layer()
                .CreateCustomShape(QStringLiteral("Table"), range->Left() / 2.54, range->Top() / 2.54,
                                   (range->Left() + range->Width()) / 2.54, (range->Top() - range->Height()) / 2.54,
                                   kSheetCols, kSheetRows)
                .Custom();
        for (int k = 1; k <= kSheetRows; ++k)
            t.Rows().Item(k).SetHeight(std::max(sheet->RowHeight(k) / 2.54, 4.0));
        for (int k = 1; k <= kSheetCols; ++k)
            t.Columns().Item(k).SetWidth(std::max(sheet->ColumnWidth(k) / 2.54, 4.0));
        for (int r = 1; r <= kSheetRows; ++r)
            for (int c = 1; c <= kSheetCols; ++c) {
                const office::RangePtr area = sheet->Cells(r, c)->MergeArea();
                if (area->Row() != r || area->Column() != c)
                    continue;
                const office::CellFormat f = area->Format();
                draw::CellRange cells = t.CellRange(c, r, c + area->ColumnsCount() - 1, r + area->RowsCount() - 1);
                fill.UniformColor().RGBAssign(f.interiorColor & 0xFF, (f.interiorColor >> 8) & 0xFF,
                                              (f.interiorColor >> 16) & 0xFF);
                cells.ApplyFill(fill);
                if (area->RowsCount() > 1)
                    cells.Merge();
                draw::TextRange story = t.Cell(c, r).TextShape().Text().Story();
                story.SetText(f.text);
                story.SetFont(f.fontName);
                story.SetSize(f.fontSize > 0 ? f.fontSize : 8);
            }
        CDRActiveDoc.EndCommandGroup();
        state.PauseTiming();
        clearLayer(host);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSheetRows * kSheetCols);
}

void runRangeToTable(benchmark::State& state, const office::ExcelAppPtr& excel, const office::WorksheetPtr& sheet,
                     const Host& host, int cells) {
    for (auto _ : state) {
        CDRActiveDoc.BeginCommandGroup(QStringLiteral("加载表格"));
        const draw::Shape table = ExcelRangeToStandardTable(excel, sheet, CDRApp, false, false);
        CDRActiveDoc.EndCommandGroup();
        state.PauseTiming();
        if (table.IsNull() || table.Custom().Cell(1, 1).ColumnSpan() != 2)
            state.SkipWithError("the table is not complete");
        clearLayer(host);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * cells);
}

void BM_ExcelRangeToStandardTable(benchmark::State& state) {
    Host host;
    MemoryOffice office;
    const office::WorksheetPtr sheet = priceSheet(*office.excel, kSheetRows, kSheetCols);
    runRangeToTable(state, office.excel, sheet, host, kSheetRows * kSheetCols);
}

#ifdef QV_HAVE_LIBREOFFICE
void BM_ExcelRangeToStandardTable_LibreOffice(benchmark::State& state) {
    Host host;
    // A headless office of its own on a private pipe and profile, ended with the suite.
    QTemporaryDir profile;
    office::LibreOfficeOptions options;
    options.pipeName = QStringLiteral("qv_bench_office_%1").arg(QCoreApplication::applicationPid());
    options.headless = true;
    options.profileDir = profile.path() + QStringLiteral("/profile");
    options.startTimeoutMs = 180000;
    office::LibreOfficeSuite lo(options);
    const office::ExcelAppPtr excel = lo.AttachExcel();
    const office::WorksheetPtr sheet = priceSheet(*excel, 10, 10);
    runRangeToTable(state, excel, sheet, host, 100);
}
#endif

// ---- Standard tables read back ----

draw::Shape mergedTable(const Host& host) {
    const draw::Shape shape =
        host.layer().CreateCustomShape(QStringLiteral("Table"), 0, 0, kCols * 20.0, -kRows * 8.0, kCols, kRows);
    const draw::Table t = shape.Custom();
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c)
            t.Cell(c, r).TextShape().Text().Story().SetText(cellText(r, c));
    for (int m = 0; m < 20; ++m)
        t.CellRange(mergedCorner(m), mergedCorner(m), mergedCorner(m) + 1, mergedCorner(m) + 1).Merge();
    return shape;
}

void BM_StandardTableToGrid(benchmark::State& state) {
    Host host;
    const draw::Shape table = mergedTable(host);
    FlexGrid grid;
    for (auto _ : state) {
        StandardTableToGrid(table, &grid);
        if (grid.Rows() != kRows + 1 || grid.CellText(kRows, kCols) != cellText(kRows, kCols))
            state.SkipWithError("the grid is not complete");
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

void BM_StandardTableToExcel(benchmark::State& state) {
    Host host;
    MemoryOffice office;
    const draw::Shape table = mergedTable(host);
    for (auto _ : state) {
        if (StandardTableToExcel(table, office.excel).isEmpty())
            state.SkipWithError("no workbook");
        state.PauseTiming();
        for (const office::WorkbookPtr& book : office.excel->Workbooks())
            book->Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

} // namespace

BENCHMARK(BM_PlainGridLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridToStandardTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridToLineTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSheetLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExcelRangeToStandardTable)->Unit(benchmark::kMillisecond);
#ifdef QV_HAVE_LIBREOFFICE
BENCHMARK(BM_ExcelRangeToStandardTable_LibreOffice)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_StandardTableToGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandardTableToExcel)->Unit(benchmark::kMillisecond);

QV_WIDGETS_BENCHMARK_MAIN()
