// clsPrinters.Refresh against a private CUPS server with 20 queues of 50 jobs each: the
// print manager rebuilds its printer list every second, also during a run (goal ≤ 100 ms).
// The floor beside it: the server requests a refresh cannot do without (one list of the
// queues, one job list per queue), made straight through the spooler.
#include "output/PrintManagement.h"
#include "output/clsPrinters.h"
#include "platform/Spooler.h"
#include "support/CupsTestServer.h"
#include "support/TestPdf.h"

#include <cups/cups.h>

#include <QApplication>
#include <QTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "support/GuiBenchMain.h"

namespace {

constexpr int Queues = 20, JobsPerQueue = 50;

bool prepared() {
    static const bool ready = [] {
        if (!qv::test::CupsTestServer::Available())
            return false;
        auto& server = qv::test::CupsTestServer::Shared();
        static QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("one.pdf"));
        if (!qv::test::WriteTestPdf(pdf, 1))
            return false;
        const QString ppd = qv::test::TestPpd(qv::test::OfficePrinterModel());
        for (int q = 0; q < Queues; ++q) {
            const QString name = QStringLiteral("bench%1").arg(q, 2, 10, QLatin1Char('0'));
            // Stopped queues keep their jobs waiting.
            if (!server.AddQueue(name, ppd) || !server.Pause(name))
                return false;
            for (int j = 0; j < JobsPerQueue; ++j)
                if (qv::platform::spooler().PrintFile(name, pdf, QStringLiteral("job %1").arg(j), {}) <= 0)
                    return false;
        }
        return true;
    }();
    return ready;
}

void BM_PrintersRefresh(benchmark::State& state) {
    if (!prepared()) {
        state.SkipWithError("a private CUPS server needs cupsd, cups-filters and root");
        return;
    }
    qv::clsPrinters printers;
    for (auto _ : state) {
        printers.Refresh();
        benchmark::DoNotOptimize(printers.Count());
    }
    state.counters["printers"] = printers.Count();
    int jobs = 0;
    for (const QString& name : printers.AllPrinterNames().split(QString(QChar(0)) + u'\t' + QChar(0)))
        jobs += printers.Item(name)->Jobs().Count();
    state.counters["jobs"] = jobs;
}
BENCHMARK(BM_PrintersRefresh)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One status tick of the print manager: the printer list rebuilt and the status column
// rewritten, on the user-interface thread every second (goal ≤ 100 ms).
void BM_PrintManagerStatusTick(benchmark::State& state) {
    if (!prepared()) {
        state.SkipWithError("a private CUPS server needs cupsd, cups-filters and root");
        return;
    }
    qv::PrintManagement window;
    window.Timer2->stop();
    for (auto _ : state)
        window.StatusRefresh();
    state.counters["printers"] = window.Printers()->Count();
}
BENCHMARK(BM_PrintManagerStatusTick)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SpoolerRequestsFloor(benchmark::State& state) {
    if (!prepared()) {
        state.SkipWithError("a private CUPS server needs cupsd, cups-filters and root");
        return;
    }
    auto& spooler = qv::platform::spooler();
    for (auto _ : state) {
        size_t jobs = 0;
        for (const auto& printer : spooler.Printers())
            jobs += spooler.Jobs(printer.name).size();
        benchmark::DoNotOptimize(jobs);
    }
}
BENCHMARK(BM_SpoolerRequestsFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One request for the jobs of every queue at once (libcups' own job list), beside the
// request a queue that the refresh makes: what a server-wide job list would save.
void BM_AllJobsInOneRequest(benchmark::State& state) {
    if (!prepared()) {
        state.SkipWithError("a private CUPS server needs cupsd, cups-filters and root");
        return;
    }
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    for (auto _ : state) {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
        benchmark::DoNotOptimize(count);
        cupsFreeJobs(count, jobs);
    }
    httpClose(http);
}
BENCHMARK(BM_AllJobsInOneRequest)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    return qv::bench::RunOffscreen<QApplication>(argc, argv, nullptr, [] { qv::test::CupsTestServer::StopShared(); });
}
