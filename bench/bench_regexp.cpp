// The regular-expression actions of the text window on a 10 MB text (5,000,000 UTF-16
// characters) holding 500,000 numbers, each beside the plain Qt call with the same
// expression on the same text:
// - ExtractRegExpMatches beside QRegularExpression::globalMatch collecting the matches;
// - RegExpReplaceInText (whole match) beside QString::replace;
// - RegExpReplaceInText with a chosen group and RegExpNumberInText beside QString::replace;
// and AnalyseRegExp on patterns of 200 and 2,000 characters (it runs on every keystroke).
#include "text/B_RegExp.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <benchmark/benchmark.h>

using namespace qv::B_RegExp;

namespace {

const QString kNumber = QStringLiteral("\\d+(?:\\.\\d*)?");
const QString kGrouped = QStringLiteral("(\\d+)(?:\\.(\\d*))?");

const QString& bigText() {
    static const QString text = [] {
        QRandomGenerator rng(7);
        const QString words = QStringLiteral("印刷排版名片菜单海报证书表格文字颜色纸张尺寸数量价格");
        QString t;
        t.reserve(5'000'000 + 64);
        int numbers = 0;
        while (numbers < 500'000) {
            const int n = 3 + int(rng.bounded(4));
            for (int k = 0; k < n; ++k)
                t += words[rng.bounded(int(words.size()))];
            t += QString::number(rng.bounded(100000));
            if (rng.bounded(3) == 0)
                t += u'.' + QString::number(rng.bounded(100));
            t += u' ';
            ++numbers;
        }
        while (t.size() < 5'000'000)
            t += words[rng.bounded(int(words.size()))];
        return t;
    }();
    return text;
}

void BM_Extract_ExtractRegExpMatches(benchmark::State& state) {
    const QString& text = bigText();
    for (auto _ : state) {
        QStringList results;
        ExtractRegExpMatches(text, kNumber, QString(), results);
        benchmark::DoNotOptimize(results);
        if (results.size() != 500'000)
            state.SkipWithError("match count");
    }
}
BENCHMARK(BM_Extract_ExtractRegExpMatches)->Unit(benchmark::kMillisecond);

void BM_Extract_PlainGlobalMatch(benchmark::State& state) {
    const QString& text = bigText();
    for (auto _ : state) {
        const QRegularExpression re(kNumber);
        QStringList results;
        for (auto it = re.globalMatch(text); it.hasNext();)
            results << it.next().captured(0);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_Extract_PlainGlobalMatch)->Unit(benchmark::kMillisecond);

void BM_Replace_WholeMatch(benchmark::State& state) {
    const QString& text = bigText();
    for (auto _ : state) {
        const QString out = RegExpReplaceInText(text, kNumber, QStringLiteral("#"), 0, QStringLiteral("替换"));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Replace_WholeMatch)->Unit(benchmark::kMillisecond);

void BM_Replace_PlainQStringReplace(benchmark::State& state) {
    const QString& text = bigText();
    for (auto _ : state) {
        const QRegularExpression re(kNumber);
        QString out = text;
        out.replace(re, QStringLiteral("#"));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Replace_PlainQStringReplace)->Unit(benchmark::kMillisecond);

void BM_Replace_ChosenGroup(benchmark::State& state) {
    const QString& text = bigText();
    for (auto _ : state) {
        const QString out = RegExpReplaceInText(text, kGrouped, QStringLiteral("#"), 1, QStringLiteral("替换"));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Replace_ChosenGroup)->Unit(benchmark::kMillisecond);

void BM_Number_WholeMatch(benchmark::State& state) {
    const QString& text = bigText();
    for (auto _ : state) {
        const QString out = RegExpNumberInText(text, kNumber, QStringLiteral("(\r\n)"), 0, 1, 1);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Number_WholeMatch)->Unit(benchmark::kMillisecond);

// A pattern of exactly `length` characters that the analyser accepts: groups, classes
// with ranges, escapes, quantifiers and alternatives, repeated; the last alternative
// filled up with ordinary characters.
QString patternOf(int length) {
    const QString piece = QStringLiteral("(?:\\d+|[a-f0-9]{2,3})\\w*x+(a|b)?\\s|");
    QString p;
    while (p.size() + piece.size() <= length)
        p += piece;
    p += QString(length - p.size(), u'y');
    if (p.endsWith(u'|'))
        p.back() = u'y';
    return p;
}

void BM_AnalyseRegExp(benchmark::State& state) {
    const QString pattern = patternOf(int(state.range(0)));
    std::vector<RegExpToken> tokens;
    for (auto _ : state) {
        const QString verdict = AnalyseRegExp(pattern, tokens);
        benchmark::DoNotOptimize(verdict);
        if (!verdict.isEmpty())
            state.SkipWithError("refused");
    }
    state.counters["tokens"] = double(tokens.size());
    state.counters["chars"] = double(pattern.size());
}
BENCHMARK(BM_AnalyseRegExp)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
