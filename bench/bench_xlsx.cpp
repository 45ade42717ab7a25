// The grid's workbook writer beside libxlsxwriter, on 2,000 rows of 50 texts (a large price
// list), each writing a whole .xlsx file.
//
// BM_LibXlsxWriter: the reference, libxlsxwriter's default workbook (shared strings,
// deflated entries) with the same texts.
// BM_WriteXlsxWorkbook: the table tools' writer (inline strings, deflated entries).
// The counter "bytes" is each file's size.
#include "tables/XlsxWriter.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <string>
#include <vector>
#include "support/FreshProcess.h"

using namespace qv;

namespace {

constexpr int kRows = 2000, kCols = 50;

QString cellText(int r, int c) { return QStringLiteral("品名%1-%2").arg(r).arg(c); }

void BM_LibXlsxWriter(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("lib.xlsx")).toStdString();
    std::vector<std::string> texts;
    texts.reserve(kRows * kCols);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c)
            texts.push_back(cellText(r, c).toStdString());
    for (auto _ : state) {
        lxw_workbook* book = workbook_new(path.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), texts[size_t(r * kCols + c)].c_str(),
                                       nullptr);
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("libxlsxwriter failed");
    }
    state.counters["bytes"] = double(QFileInfo(QString::fromStdString(path)).size());
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

void BM_WriteXlsxWorkbook(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.xlsx"));
    XlsxSheet sheet;
    sheet.Rows = kRows;
    sheet.Columns = kCols;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c)
            sheet.Texts.insert({r, c}, cellText(r, c));
    for (auto _ : state)
        if (!WriteXlsxWorkbook(path, sheet))
            state.SkipWithError("the workbook was not written");
    state.counters["bytes"] = double(QFileInfo(path).size());
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

} // namespace

BENCHMARK(BM_LibXlsxWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteXlsxWorkbook)->Unit(benchmark::kMillisecond);

QV_BENCHMARK_MAIN()
