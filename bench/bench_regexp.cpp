// The regular-expression actions of the text window on mixed Chinese and ASCII texts of
// 1 MB and 10 MB (500,000 and 5,000,000 UTF-16 characters, a number about every ten
// characters), each beside PCRE2-16 with its JIT called directly on the same text with
// the same translated pattern (the reference, which does only the engine's work and the
// result's own building), each pair in alternating turns of one benchmark:
// - extract: ExtractRegExpMatches beside a loop collecting each match as a QString, with
//   the dense pattern and with a sparse one (a word, then a number of three digits or
//   more: a match every 2,000 characters or so, most of the text skipped by the engine's
//   search for the word), where a cost per call rather than per match would show;
// - replace: RegExpReplaceInText (whole match) beside a loop writing the text with "#"
//   in place of each match;
// - count: the dialect's MatchIterator beside a loop counting the matches;
// and, for the record, Qt's own QRegularExpression on the 10 MB text, the chosen-group
// replacement and the numbering, and AnalyseRegExp on patterns of 200 and 2,000
// characters, on 250 nested groups and on 100,000 (refused; it runs on every keystroke).
#include "text/B_RegExp.h"
#include "text/RegExpDialect.h"
#include "support/Interleaved.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <functional>

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>
#include "support/FreshProcess.h"

using namespace qv::B_RegExp;

namespace {

const QString kNumber = QStringLiteral("\\d+(?:\\.\\d*)?");
const QString kGrouped = QStringLiteral("(\\d+)(?:\\.(\\d*))?");
const QString kSparse = QStringLiteral("(名片|菜单)[^\\d]*\\d{3,}");

// Chinese words, ASCII words and numbers (a third with decimals), blank-separated now and
// then, up to `length` characters.
QString mixedText(qsizetype length) {
    QRandomGenerator rng(7);
    const QString chinese = QStringLiteral("印刷排版名片菜单海报证书表格文字颜色纸张尺寸数量价格");
    const QStringList ascii{QStringLiteral("A4"), QStringLiteral("pcs"), QStringLiteral("CMYK"),
                            QStringLiteral("mm"), QStringLiteral("dpi"), QStringLiteral("No."),
                            QStringLiteral("PDF"), QStringLiteral("x")};
    QString t;
    t.reserve(length + 64);
    while (t.size() < length) {
        const int words = 1 + int(rng.bounded(4));
        for (int k = 0; k < words; ++k)
            t += chinese[rng.bounded(int(chinese.size()))];
        if (rng.bounded(2) == 0)
            t += ascii[rng.bounded(int(ascii.size()))];
        t += QString::number(rng.bounded(100000));
        if (rng.bounded(3) == 0)
            t += u'.' + QString::number(rng.bounded(100));
        if (rng.bounded(2) == 0)
            t += u' ';
    }
    t.truncate(length);
    return t;
}

const QString& textOf(int64_t megabytes) {
    static const QString one = mixedText(500'000);
    static const QString ten = mixedText(5'000'000);
    return megabytes == 1 ? one : ten;
}

// PCRE2-16 with the JIT, compiled once as the dialect compiles: the translated pattern,
// UTF, nothing else.
class Pcre2 {
public:
    explicit Pcre2(const QString& pattern) {
        const QString translated = qv::regexp::TranslatePattern(pattern);
        int error = 0;
        PCRE2_SIZE offset = 0;
        code = pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(translated.utf16()), translated.size(), PCRE2_UTF,
                                &error, &offset, nullptr);
        pcre2_jit_compile_16(code, PCRE2_JIT_COMPLETE);
        data = pcre2_match_data_create_from_pattern_16(code, nullptr);
        context = pcre2_match_context_create_16(nullptr);
        stack = pcre2_jit_stack_create_16(32 * 1024, 4 * 1024 * 1024, nullptr);
        pcre2_jit_stack_assign_16(context, nullptr, stack);
    }
    ~Pcre2() {
        pcre2_jit_stack_free_16(stack);
        pcre2_match_context_free_16(context);
        pcre2_match_data_free_16(data);
        pcre2_code_free_16(code);
    }
    Pcre2(const Pcre2&) = delete;
    Pcre2& operator=(const Pcre2&) = delete;

    // Calls found(start, end) for each match (the pattern never matches empty).
    template <class Found>
    void each(const QString& text, Found&& found) const {
        const auto subject = reinterpret_cast<PCRE2_SPTR16>(text.utf16());
        const PCRE2_SIZE length = PCRE2_SIZE(text.size());
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer_16(data);
        PCRE2_SIZE at = 0;
        while (at <= length && pcre2_jit_match_16(code, subject, length, at, 0, data, context) > 0) {
            found(qsizetype(ov[0]), qsizetype(ov[1]));
            at = ov[1];
        }
    }

private:
    pcre2_code_16* code = nullptr;
    pcre2_match_data_16* data = nullptr;
    pcre2_match_context_16* context = nullptr;
    pcre2_jit_stack_16* stack = nullptr;
};

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1)->Arg(10)->ArgName("MB")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

// Each pair runs in alternating turns of one benchmark (support/Interleaved.h): the
// dialect's action as the subject, PCRE2's loop as the reference, CPU time, the ratio per
// turn. A turn runs each side `runs` times, so that the shortest are timed at all.
void ratio(benchmark::State& state, int runs, const std::function<qsizetype()>& dialect,
           const std::function<qsizetype()>& pcre2) {
    qsizetype ours = 0, theirs = 0;
    qv::bench::ReportInterleaved(
        state, 9, [&] { ours = dialect(); }, [&] { theirs = pcre2(); }, {.runs = runs});
    if (ours != theirs) state.SkipWithError("the dialect and PCRE2 found different matches");
    state.counters["matches"] = double(ours);
}

qsizetype extractDialect(const QString& text, const QString& pattern) {
    QStringList results;
    ExtractRegExpMatches(text, pattern, QString(), results);
    benchmark::DoNotOptimize(results);
    return results.size();
}

qsizetype extractPcre2(const QString& text, const Pcre2& re) {
    QStringList results;
    re.each(text, [&](qsizetype s, qsizetype e) { results << text.mid(s, e - s); });
    benchmark::DoNotOptimize(results);
    return results.size();
}

void extractRatio(benchmark::State& state, const QString& pattern, int runs) {
    const QString& text = textOf(state.range(0));
    const Pcre2 re(pattern);
    ratio(state, runs, [&] { return extractDialect(text, pattern); }, [&] { return extractPcre2(text, re); });
}

// ExtractRegExpMatches, the dense pattern.
void BM_ExtractRatio(benchmark::State& state) { extractRatio(state, kNumber, state.range(0) == 1 ? 5 : 1); }
BENCHMARK(BM_ExtractRatio)->Apply(sizes);

// ExtractRegExpMatches, the sparse pattern (a match every 2,000 characters or so).
void BM_ExtractSparseRatio(benchmark::State& state) {
    extractRatio(state, kSparse, state.range(0) == 1 ? 200 : 20);
}
BENCHMARK(BM_ExtractSparseRatio)->Apply(sizes);

// RegExpReplaceInText (whole match) beside a loop writing the text with "#" for each match;
// the counts are the lengths of the results.
void BM_ReplaceRatio(benchmark::State& state) {
    const QString& text = textOf(state.range(0));
    const Pcre2 re(kNumber);
    ratio(
        state, state.range(0) == 1 ? 5 : 1,
        [&] {
            const QString out =
                RegExpReplaceInText(text, kNumber, QStringLiteral("#"), 0, QStringLiteral("替换"));
            benchmark::DoNotOptimize(out);
            return out.size();
        },
        [&] {
            QString out;
            qsizetype done = 0;
            bool any = false;
            re.each(text, [&](qsizetype s, qsizetype e) {
                if (!any) {
                    out.reserve(text.size() + text.size() / 4);
                    any = true;
                }
                out += QStringView(text).mid(done, s - done);
                out += u'#';
                done = e;
            });
            out += QStringView(text).mid(done);
            benchmark::DoNotOptimize(out);
            return out.size();
        });
}
BENCHMARK(BM_ReplaceRatio)->Apply(sizes);

// The dialect's MatchIterator beside a loop counting PCRE2's matches.
void BM_CountRatio(benchmark::State& state) {
    const QString& text = textOf(state.range(0));
    const qv::regexp::Regex dialect = qv::regexp::CompilePattern(kNumber);
    const Pcre2 re(kNumber);
    ratio(
        state, state.range(0) == 1 ? 5 : 1,
        [&] {
            qsizetype count = 0;
            for (qv::regexp::MatchIterator it(dialect, text); it.Next();)
                ++count;
            return count;
        },
        [&] {
            qsizetype count = 0;
            re.each(text, [&](qsizetype, qsizetype) { ++count; });
            return count;
        });
}
BENCHMARK(BM_CountRatio)->Apply(sizes);

// Qt's own class on the same text, as the dialect ran on it before.
void BM_Extract_QtGlobalMatch(benchmark::State& state) {
    const QString& text = textOf(10);
    for (auto _ : state) {
        const QRegularExpression re(kNumber);
        QStringList results;
        for (auto it = re.globalMatch(text); it.hasNext();)
            results << it.next().captured(0);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_Extract_QtGlobalMatch)->Unit(benchmark::kMillisecond);

void BM_Replace_QtReplace(benchmark::State& state) {
    const QString& text = textOf(10);
    for (auto _ : state) {
        const QRegularExpression re(kNumber);
        QString out = text;
        out.replace(re, QStringLiteral("#"));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Replace_QtReplace)->Unit(benchmark::kMillisecond);

void BM_Replace_ChosenGroup(benchmark::State& state) {
    const QString& text = textOf(10);
    for (auto _ : state) {
        const QString out = RegExpReplaceInText(text, kGrouped, QStringLiteral("#"), 1, QStringLiteral("替换"));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Replace_ChosenGroup)->Unit(benchmark::kMillisecond);

void BM_Number_WholeMatch(benchmark::State& state) {
    const QString& text = textOf(10);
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

void analyse(benchmark::State& state, const QString& pattern, bool accepted) {
    std::vector<RegExpToken> tokens;
    for (auto _ : state) {
        const QString verdict = AnalyseRegExp(pattern, tokens);
        benchmark::DoNotOptimize(verdict);
        if (verdict.isEmpty() != accepted)
            state.SkipWithError("unexpected verdict");
    }
    state.counters["tokens"] = double(tokens.size());
    state.counters["chars"] = double(pattern.size());
}

void BM_AnalyseRegExp(benchmark::State& state) {
    analyse(state, patternOf(int(state.range(0))), true);
}
BENCHMARK(BM_AnalyseRegExp)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_AnalyseRegExp_Nested(benchmark::State& state) {
    const int depth = int(state.range(0));
    const QString pattern = QString(depth, u'(') + u'a' + QString(depth, u')');
    analyse(state, pattern, depth <= qv::regexp::kMostNestedGroups);
}
BENCHMARK(BM_AnalyseRegExp_Nested)->Arg(250)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

QV_BENCHMARK_MAIN()
