// GetPinYinByTable over 10,000 short names (fonts, customers, templates): the hash look-up
// against the search through the rows in table order that it replaces.
#include "common/PinYin.h"
#include "common/PinyinSyllableTable.h"

#include <QRandomGenerator>
#include <QStringList>
#include <benchmark/benchmark.h>
#include "support/FreshProcess.h"

namespace {

QStringList names() {
    QString pool;
    for (const qv::PinyinRow& row : qv::PinyinSyllableTable)
        pool += QString::fromUtf16(row.Characters);
    const QString latin = QStringLiteral("ABCxyz0123 -");
    QRandomGenerator rng(2024);
    QStringList out;
    for (int i = 0; i < 10000; ++i) {
        QString n;
        const int len = 2 + rng.bounded(5);
        for (int k = 0; k < len; ++k)
            n += rng.bounded(5) == 0 ? latin.at(rng.bounded(latin.size())) : pool.at(rng.bounded(pool.size()));
        out << n;
    }
    return out;
}

// The first row in table order that holds the character.
QString linearPinYin(const QString& text, bool initialOnly, const QString& separator) {
    QString out;
    for (QChar c : text) {
        const char16_t* syllable = nullptr;
        for (const qv::PinyinRow& row : qv::PinyinSyllableTable) {
            for (const char16_t* p = row.Characters; *p && !syllable; ++p)
                if (*p == c.unicode())
                    syllable = row.Syllable;
            if (syllable)
                break;
        }
        if (!syllable) {
            out += c;
            continue;
        }
        QString s = QString::fromUtf16(syllable);
        if (initialOnly)
            s = s.size() > 2 && (s.startsWith(u"zh") || s.startsWith(u"ch") || s.startsWith(u"sh")) ? s.left(2)
                                                                                                     : s.left(1);
        out += separator + s;
    }
    return out;
}

void BM_PinYinByTable_Hash(benchmark::State& state) {
    const QStringList all = names();
    for (auto _ : state)
        for (const QString& n : all)
            benchmark::DoNotOptimize(qv::GetPinYinByTable(n, state.range(0) != 0, QStringLiteral(" ")));
    state.SetItemsProcessed(state.iterations() * all.size());
}
BENCHMARK(BM_PinYinByTable_Hash)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PinYinByTable_LinearRows(benchmark::State& state) {
    const QStringList all = names();
    for (auto _ : state)
        for (const QString& n : all)
            benchmark::DoNotOptimize(linearPinYin(n, state.range(0) != 0, QStringLiteral(" ")));
    state.SetItemsProcessed(state.iterations() * all.size());
}
BENCHMARK(BM_PinYinByTable_LinearRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Not a timing: both ways must give the same answers on the benchmark's names.
void BM_PinYinByTable_SameAnswers(benchmark::State& state) {
    const QStringList all = names();
    int differ = 0;
    for (auto _ : state)
        for (const QString& n : all)
            differ += qv::GetPinYinByTable(n, false, QStringLiteral("-")) != linearPinYin(n, false, QStringLiteral("-"));
    state.counters["differing"] = differ;
}
BENCHMARK(BM_PinYinByTable_SameAnswers)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

QV_BENCHMARK_MAIN()
