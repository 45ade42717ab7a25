// The lunar date of every day of the table range, beside ICU's Chinese calendar
// converting the same days in the same run.
#include "output/clsDate.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace {

const QDate kFirst(1900, 1, 31);
const QDate kLast(2050, 1, 22);

void BM_clsDate_sInitDate_WholeRange(benchmark::State& state) {
    qv::clsDate d;
    for (auto _ : state) {
        qint64 sum = 0;
        for (qint64 jd = kFirst.toJulianDay(); jd <= kLast.toJulianDay(); ++jd) {
            const QDate day = QDate::fromJulianDay(jd);
            d.sInitDate(day.year(), day.month(), day.day());
            sum += d.lDay() + d.lMonth();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (kFirst.daysTo(kLast) + 1));
}

void BM_IcuChinese_WholeRange_Reference(benchmark::State& state) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> cal(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone("UTC"), icu::Locale("zh_CN@calendar=chinese"), status));
    for (auto _ : state) {
        qint64 sum = 0;
        for (qint64 jd = kFirst.toJulianDay(); jd <= kLast.toJulianDay(); ++jd) {
            cal->setTime((static_cast<double>(jd - 2440588) * 86400.0 + 43200.0) * 1000.0, status);
            sum += cal->get(UCAL_DATE, status) + cal->get(UCAL_MONTH, status);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (kFirst.daysTo(kLast) + 1));
}

} // namespace

BENCHMARK(BM_clsDate_sInitDate_WholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcuChinese_WholeRange_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
