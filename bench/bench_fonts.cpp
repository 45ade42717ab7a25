// The font window's list and search.
// - Filling the list from this machine's fonts (LoadFontsToGrid), and "刷新" (fontconfig
//   asked afresh, then the list filled), beside `fc-list : family` run as a process.
// - The search over 3,000 names (this machine's families repeated): the matching over
//   the keys made once per filling, beside a plain QString::contains loop over the same
//   keys; and the whole search of the window (marks, colours, sort) over a list of 3,000.
#include "common/FlexGrid.h"
#include "text/FontFiles.h"
#include "text/FontManagement.h"
#include "text/FontNames.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <benchmark/benchmark.h>
#include <vector>
#include "support/GuiBenchMain.h"

namespace {

QStringList threeThousandNames() {
    QStringList listed;
    for (const QString& f : qv::InstalledFontFamilies())
        if (qv::IsListedFontFace(f))
            listed << f;
    QStringList out;
    while (!listed.isEmpty() && out.size() < 3000)
        out << listed.value(out.size() % listed.size());
    return out;
}

void BM_FcListFamily(benchmark::State& state) {
    for (auto _ : state) {
        QProcess fcList;
        fcList.start(QStringLiteral("fc-list"), {QStringLiteral(":"), QStringLiteral("family")});
        fcList.waitForFinished();
        benchmark::DoNotOptimize(fcList.readAllStandardOutput());
    }
}

void BM_LoadFontsToGrid(benchmark::State& state) {
    qv::FlexGrid grid;
    grid.SetCols(5);
    qv::LoadFontsToGrid(&grid); // Qt reads the installed fonts once per run
    for (auto _ : state)
        qv::LoadFontsToGrid(&grid);
    state.counters["rows"] = grid.Rows() - 1;
}

void BM_RefreshFonts(benchmark::State& state) {
    qv::FlexGrid grid;
    grid.SetCols(5);
    // Files fontconfig lists that Qt did not: none on a machine whose fonts did not change.
    state.counters["added"] = double(qv::AddFontsFontconfigKnows().size());
    for (auto _ : state) {
        qv::AddFontsFontconfigKnows();
        qv::LoadFontsToGrid(&grid);
    }
    state.counters["rows"] = grid.Rows() - 1;
}

void BM_SearchKeys_Make3000(benchmark::State& state) {
    const QStringList names = threeThousandNames();
    for (auto _ : state) {
        std::vector<qv::FontSearchEntry> entries;
        entries.reserve(names.size());
        for (const QString& n : names)
            entries.push_back(qv::MakeFontSearchEntry(n));
        benchmark::DoNotOptimize(entries.data());
    }
}

template <bool Reference>
void searchOver3000(benchmark::State& state, qv::FontNameScope scope) {
    std::vector<qv::FontSearchEntry> entries;
    for (const QString& n : threeThousandNames())
        entries.push_back(qv::MakeFontSearchEntry(n));
    const QString needle = qv::FoldFontSearchText(QStringLiteral("hei"));
    for (auto _ : state) {
        int found = 0;
        for (const qv::FontSearchEntry& e : entries)
            found += Reference ? e.Key.contains(needle) : qv::FontEntryMatches(e, needle, scope);
        benchmark::DoNotOptimize(found);
    }
}
void BM_Search3000_Reference_Contains(benchmark::State& state) {
    searchOver3000<true>(state, qv::FontNameScope::All);
}
void BM_Search3000_Chinese(benchmark::State& state) {
    searchOver3000<false>(state, qv::FontNameScope::Chinese);
}
void BM_Search3000_Latin(benchmark::State& state) {
    searchOver3000<false>(state, qv::FontNameScope::Latin);
}
void BM_Search3000_All(benchmark::State& state) {
    searchOver3000<false>(state, qv::FontNameScope::All);
}

void BM_Search3000_Window(benchmark::State& state) {
    qv::FontManagement window;
    window.Grid1->ClearRows();
    for (const QString& n : threeThousandNames())
        qv::EnumFontFamProc(window.Grid1, n);
    window.OptionCNEN[2]->setChecked(true);
    window.SearchFonts->setText(QStringLiteral("hei"));
    window.RunSearch(); // the keys of rows not met at load are made once here
    for (auto _ : state)
        window.RunSearch();
    state.counters["rows"] = window.Grid1->Rows() - 1;
}

BENCHMARK(BM_FcListFamily)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LoadFontsToGrid)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RefreshFonts)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SearchKeys_Make3000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Search3000_Reference_Contains)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_Search3000_Chinese)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_Search3000_Latin)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_Search3000_All)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_Search3000_Window)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    // Chinese font names as the program sets them before its first window.
    return qv::bench::RunOffscreen<QApplication>(argc, argv, [] { qv::UseChineseFontNames(); });
}
