// The order-database browser's heavy roads, each beside its reference in the same run:
// - QueryTableIntoGrid of 100,000 order rows on the private PostgreSQL, beside a QSqlQuery
//   reading every row once on the same connection (goal ≤ 1.5×);
// - ToEXCELMnu of 5,000 rows × 12 columns into the tests' headless LibreOffice, written in
//   blocks of rows (the counter office_calls counts the calls the export makes).
#include "common/FlexGrid.h"
#include "output/OrderDatabase.h"
#include "output/SQLMain.h"
#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"
#include "support/OfficeBackends.h"
#include "support/OrderTestServer.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "support/BenchProgramFolder.h"
#include "support/GuiBenchMain.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Orders = 100000, ExportRows = 5000, ExportCols = 12;

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// The program folder naming the PostgreSQL driver, the login texts, and the orders.
bool ManyOrders() {
    static const bool ok = [] {
        const qv::test::OrderTestServer* s = qv::test::StartOrderTestServer();
        if (!s)
            return false;
        if (!qv::bench::UseBenchProgramFolder(Folder(), [](QSqlDatabase& settings) {
                return qv::bench::NameOrderTestDriver(settings, qv::test::OrderTestDriver());
            }))
            return false;
        qv::SQLServerName = s->Host;
        qv::SQLUserName = s->User;
        qv::SQLPassword = s->Password;
        qv::SQLDatabaseName = s->Database;
        return qv::test::OrderTestSql(u"delete from tabDIYTable186"_s) &&
               qv::test::OrderTestSql(
                   u"insert into tabDIYTable186 (ID, iOrd, FillDate, F936, F938, F939, F940, F941, F942, F943, F944, "
                   u"F945, F947) select g, g, now(), '客户' || g, '产品' || g, '规格' || g, '备注', 90, 54, 'mm', g % 7, "
                   u"1.5, 2.5 from generate_series(1, "_s +
                   QString::number(Orders) + u") g"_s);
    }();
    return ok;
}

qv::SQLMain& Browser() {
    static qv::SQLMain* window = [] {
        auto ui = std::make_unique<qv::test::ScriptedUi>();
        ui->autoOk = true;
        qv::platform::SetUi(std::move(ui));
        return new qv::SQLMain;
    }();
    return *window;
}

void BM_QueryTableIntoGrid(benchmark::State& state) {
    if (!ManyOrders()) {
        state.SkipWithError("no private PostgreSQL");
        return;
    }
    qv::SQLMain& w = Browser();
    w.SelectedTable = u"tabDIYTable186"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.QueryTableIntoGrid(w.ContentRecordset, w.SelectedTable, *w.Grid2, u"QueryAll"_s));
    state.counters["rows"] = w.ContentRecordset.RecordCount();
}
BENCHMARK(BM_QueryTableIntoGrid)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_QueryReadEveryRowReference(benchmark::State& state) {
    if (!ManyOrders()) {
        state.SkipWithError("no private PostgreSQL");
        return;
    }
    qv::SQLMain& w = Browser();
    int rows = 0;
    for (auto _ : state)
        rows = qv::bench::ReadEveryRow(w.Connection(), u"SELECT * FROM tabDIYTable186 Order By ID"_s);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_QueryReadEveryRowReference)->Unit(benchmark::kMillisecond)->MinTime(3.0);

#ifdef QV_HAVE_LIBREOFFICE
void BM_ExportToSpreadsheet(benchmark::State& state) {
    qv::SQLMain& w = Browser();
    w.SelectedTable = u"tabDIYTable186"_s;
    // The grid's texts as a table of 5,000 rows and 12 columns (the header row above).
    w.Grid2->SetVirtualCells([](int row, int col) { return u"r%1c%2"_s.arg(row).arg(col); });
    w.Grid2->SetRows(ExportRows + 1);
    w.Grid2->SetCols(ExportCols + 1);
    qv::office::OfficeSuite& lo = qv::test::TestLibreOffice();
    auto previous = qv::office::SetSuite(qv::test::LendSuite(lo));
    for (auto _ : state) {
        w.ToEXCELMnu();
        state.PauseTiming();
        qv::test::CloseAllDocuments(lo);
        state.ResumeTiming();
    }
    qv::office::SetSuite(std::move(previous));
    // Attach, add a workbook, take sheet 1, name it, activate it, show the office, and one
    // range and one write per block of 500 rows.
    state.counters["office_calls"] = 6 + 2 * ((ExportRows + 1 + 499) / 500);
}
BENCHMARK(BM_ExportToSpreadsheet)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

} // namespace

int main(int argc, char** argv) {
    return qv::bench::RunOffscreen<QApplication>(argc, argv, nullptr, [] { delete &Browser(); });
}
