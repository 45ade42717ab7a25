// Reading a 5 MB OCR answer: clsJson beside Qt's strict reader on the same text.
#include "common/clsJson.h"

#include <QJsonDocument>
#include <benchmark/benchmark.h>
#include "support/FreshProcess.h"

namespace {

// A position-recognition answer of about `bytes` bytes of UTF-8: lines of Chinese and
// Latin words, each with its box.
QByteArray ocrAnswer(qsizetype bytes) {
    QByteArray out = R"({"log_id":1234567890123456789,"words_result":[)";
    int n = 0;
    while (out.size() < bytes) {
        if (n)
            out += ',';
        out += R"({"location":{"top":)" + QByteArray::number(20 * n) + R"(,"left":)" + QByteArray::number(n % 97) +
               R"(,"width":)" + QByteArray::number(300 + n % 50) + R"(,"height":18},"words":")" +
               QStringLiteral("第%1行 识别结果 Total: 12.50 元 \\u4e2d").arg(n).toUtf8() + R"("})";
        ++n;
    }
    out += R"(],"words_result_num":)" + QByteArray::number(n) + "}";
    return out;
}

const QByteArray& answer() {
    static const QByteArray a = ocrAnswer(5 * 1024 * 1024);
    return a;
}

void BM_clsJson_ParseText(benchmark::State& state) {
    const QString text = QString::fromUtf8(answer());
    for (auto _ : state) {
        qv::clsJson json;
        benchmark::DoNotOptimize(json.Parse(text));
    }
    state.SetBytesProcessed(state.iterations() * answer().size());
}
BENCHMARK(BM_clsJson_ParseText)->Unit(benchmark::kMillisecond);

void BM_clsJson_ParseBytes(benchmark::State& state) {
    for (auto _ : state) {
        qv::clsJson json;
        benchmark::DoNotOptimize(json.Parse(QString::fromUtf8(answer())));
    }
    state.SetBytesProcessed(state.iterations() * answer().size());
}
BENCHMARK(BM_clsJson_ParseBytes)->Unit(benchmark::kMillisecond);

void BM_QJsonDocument_FromJson(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(answer()));
    state.SetBytesProcessed(state.iterations() * answer().size());
}
BENCHMARK(BM_QJsonDocument_FromJson)->Unit(benchmark::kMillisecond);

} // namespace

QV_BENCHMARK_MAIN()
