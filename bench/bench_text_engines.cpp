// The text engines on long texts:
// - "累加" over a pasted column of 10,000 and 100,000 numbers, beside a plain loop that
//   finds the same numbers with the number pattern and adds them with toDouble;
// - NumbersToChineseInText over a 1 MB text holding 50,000 numbers, beside a global
//   QRegularExpression replace of the same matches by a fixed text.
// The calculator has its own (bench_calc).
#include "text/C_StringWork.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include "support/FreshProcess.h"

using namespace qv;

namespace {

QString numberColumn(int count) {
    QRandomGenerator rng(11);
    QString text;
    text.reserve(count * 9);
    for (int i = 0; i < count; ++i) {
        text += QString::number(rng.bounded(100000) / 100.0);
        text += u"\r\n";
    }
    return text;
}

const QRegularExpression& numberPattern() {
    static const QRegularExpression re(QStringLiteral("\\d+(?:\\.\\d*)?"));
    return re;
}

void BM_Sum_DoTextOpOnString(benchmark::State& state) {
    const QString column = numberColumn(int(state.range(0)));
    StringWorkParams params;
    for (auto _ : state) {
        QString text = column;
        DoTextOpOnString(QStringLiteral("累加"), text, params);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_Sum_DoTextOpOnString)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Sum_PlainLoop(benchmark::State& state) {
    const QString column = numberColumn(int(state.range(0)));
    for (auto _ : state) {
        double sum = 0;
        for (auto it = numberPattern().globalMatch(column); it.hasNext();)
            sum += it.next().capturedView().toDouble();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Sum_PlainLoop)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// About 1,000,000 characters: Chinese prose with 50,000 numbers of one to eight digits,
// some with decimals.
QString proseWithNumbers() {
    QRandomGenerator rng(3);
    const QString words = QStringLiteral("印刷排版名片菜单海报证书表格文字颜色纸张尺寸数量价格");
    QString text;
    text.reserve(1'000'000);
    for (int i = 0; i < 50000; ++i) {
        const int run = 14 + rng.bounded(4);
        for (int k = 0; k < run; ++k)
            text += words.at(rng.bounded(words.size()));
        const int digits = 1 + rng.bounded(8);
        for (int d = 0; d < digits; ++d)
            text += QChar(u'0' + rng.bounded(10));
        if (rng.bounded(4) == 0)
            text += u'.' + QString::number(rng.bounded(100));
    }
    return text;
}

void BM_ToChinese_NumbersToChineseInText(benchmark::State& state) {
    const QString text = proseWithNumbers();
    for (auto _ : state) {
        QString out = NumbersToChineseInText(text, true, false);
        benchmark::DoNotOptimize(out);
    }
    state.counters["chars"] = double(text.size());
}
BENCHMARK(BM_ToChinese_NumbersToChineseInText)->Unit(benchmark::kMillisecond);

void BM_ToChinese_RegexReplace(benchmark::State& state) {
    const QString text = proseWithNumbers();
    const QString fixed = QStringLiteral("一二三");
    for (auto _ : state) {
        QString out = text;
        out.replace(numberPattern(), fixed);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ToChinese_RegexReplace)->Unit(benchmark::kMillisecond);

} // namespace

QV_BENCHMARK_MAIN()
