// The calendar's heavy roads, each beside its reference in the same run:
// - the lunar date of every day of the table range, beside ICU's Chinese calendar
//   converting the same days (goal ≤ 1×);
// - ReDrawCalendar with six weeks per row and every box ticked, in alternating turns with
//   filling the same 43 × 3 cells of a FlexGrid with the same texts through ResetShape
//   (goal ≤ 2×; CPU time, support/Interleaved.h), and its first month change in a fresh
//   process beside the first fill in another;
// - the reminder tick over 5,000 unfinished plans, none due, beside a loop comparing
//   5,000 date-times with now (goal ≤ 3×).
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "host/WindowRegistry.h"
#include "output/CalendarPlan.h"
#include "output/CalendarPlanInfo.h"
#include "output/clsDate.h"
#include "platform/core/ProgramFolder.h"
#include "support/GuiBenchMain.h"
#include "support/Interleaved.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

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

// The texts of the 3 × 43 cells the six-week calendar shows.
QStringList sixWeekTexts() {
    qv::CalendarPlan window;
    window.RowWeeks->setCurrentIndex(5);
    window.ReDrawCalendar();
    QStringList texts;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 43; ++c)
            texts << window.Grid1->CellText(r, c);
    return texts;
}

void BM_FlexGridFill_SameTexts_Reference(benchmark::State& state) {
    const QStringList texts = sixWeekTexts();
    qv::FlexGrid grid;
    for (auto _ : state) {
        grid.SetAutoRedraw(false);
        grid.SetRows(1);
        grid.SetCols(1);
        grid.SetRows(3);
        grid.SetCols(43);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 43; ++c)
                grid.SetCellText(r, c, texts[r * 43 + c]);
        grid.SetAutoRedraw(true);
    }
}

// The same fill through ResetShape, which the calendar redraws with: its grid keeps its
// rows and columns when the shape holds. Beside the reference above (the grid emptied to
// one cell and made again), this shows the calendar's own share of a redraw.
void fillResetShape(qv::FlexGrid& grid, const QStringList& texts) {
    grid.SetAutoRedraw(false);
    grid.ResetShape(3, 43);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 43; ++c)
            grid.SetCellText(r, c, texts[r * 43 + c]);
    grid.SetAutoRedraw(true);
}

enum Redraw { SameMonth = 0, MonthByMonth = 1, MonthByMonthWithLayout = 2 };

// ReDrawCalendar with six weeks per row and every box ticked. SameMonth: the month shown
// again. MonthByMonth: another month each time (July and August in turn): nothing of the
// month before is kept, every day is worked out again, the header takes a new text.
// MonthByMonthWithLayout: the same with the layout pass the redraw leaves to the event
// loop, where the header is measured for its new text (the window shown offscreen, its
// posted layout requests handled after each redraw). Painting stays out, as for the
// grid's cells, whose texts are laid out only when painted.
class Redrawer {
public:
    explicit Redrawer(int kind) : kind_(kind) {
        window_.RowWeeks->setCurrentIndex(5);
        if (kind_ == MonthByMonthWithLayout) {
            window_.show();
            QCoreApplication::processEvents();
        } else {
            window_.ReDrawCalendar();
        }
    }
    void operator()() {
        if (kind_ != SameMonth) window_.CurMonth = static_cast<qint16>(step_++ % 2 == 0 ? 7 : 8);
        window_.ReDrawCalendar();
        if (kind_ == MonthByMonthWithLayout)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }

private:
    qv::CalendarPlan window_;
    int kind_;
    int step_ = 0;
};

// The redraw in turns with the fill through ResetShape, 1,000 of each a turn (goal ≤ 2×);
// the microseconds printed are those of one redraw or fill.
void BM_ReDrawCalendarRatio(benchmark::State& state) {
    Redrawer redraw(int(state.range(0)));
    const QStringList texts = sixWeekTexts();
    qv::FlexGrid grid;
    qv::bench::ReportInterleaved(state, 9, redraw, [&] { fillResetShape(grid, texts); },
                                 {.runs = 1000, .microseconds = true});
}

// The first month change of a window just opened, in a fresh process, beside the first
// fill of a new grid in another; each then once more unmeasured and a later run measured.
QV_FRESH_CASE(MonthChangeFirst) {
    Redrawer redraw(MonthByMonth);
    rec.FirstAndLater("redraw", redraw);
}
QV_FRESH_CASE(GridFillFirst) {
    const QStringList texts = sixWeekTexts();
    qv::FlexGrid grid;
    rec.FirstAndLater("fill", [&] { fillResetShape(grid, texts); });
}
void BM_FirstMonthChange(benchmark::State& state) {
    qv::bench::ReportFreshSideBySide(state, {"MonthChangeFirst", "GridFillFirst"}, 5, "redraw_first",
                                     qv::bench::FirstAndLaterRatios("redraw", "fill"));
}

constexpr int Plans = 5000;
const QDateTime kNow(QDate(2024, 5, 12), QTime(10, 0, 30));

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// A program folder whose settings database holds 5,000 plans due from tomorrow on.
bool PlansReady() {
    static const bool ok = [] {
        qv::platform::SetProgramFolder(Folder().path());
        const QString db = Folder().filePath(QStringLiteral("Quorvilla.db"));
        if (!QFile::copy(QStringLiteral(QV_TEST_DB_PATH), db))
            return false;
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        {
            QSqlDatabase settings = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_plans"));
            settings.setDatabaseName(db);
            if (!settings.open())
                return false;
            settings.transaction();
            QSqlQuery q(settings);
            q.prepare(QStringLiteral("insert into Plan (PlanInfo, RemindTime, Status) values (?, ?, ?)"));
            for (int i = 0; i < Plans; ++i) {
                q.addBindValue(QStringLiteral("plan %1").arg(i));
                q.addBindValue(kNow.addDays(1).addSecs(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                q.addBindValue(QString::fromUtf16(u"已下单"));
                if (!q.exec())
                    return false;
            }
            settings.commit();
            settings.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench_plans"));
        qv::SetClock([] { return kNow; });
        return true;
    }();
    return ok;
}

void BM_ReminderTick_5000Plans(benchmark::State& state) {
    if (!PlansReady()) {
        state.SkipWithError("no settings database");
        return;
    }
    qv::CalendarPlanInfo list;
    if (list.Grid1->Rows() != Plans + 1) {
        state.SkipWithError("plans not loaded");
        return;
    }
    list.Timer1->stop();
    for (auto _ : state)
        list.Timer1_Timer();
}

void BM_Compare5000DateTimes_Reference(benchmark::State& state) {
    QVector<QDateTime> times;
    for (int i = 0; i < Plans; ++i)
        times << kNow.addDays(1).addSecs(i);
    for (auto _ : state) {
        const QDateTime now = QDateTime::currentDateTime();
        int due = 0;
        for (const QDateTime& t : times)
            due += t <= now;
        benchmark::DoNotOptimize(due);
    }
}

} // namespace

BENCHMARK(BM_clsDate_sInitDate_WholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcuChinese_WholeRange_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReDrawCalendarRatio)
    ->ArgName("kind")
    ->Arg(SameMonth)
    ->Arg(MonthByMonth)
    ->Arg(MonthByMonthWithLayout)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstMonthChange)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlexGridFill_SameTexts_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReminderTick_5000Plans)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compare5000DateTimes_Reference)->Unit(benchmark::kMicrosecond);
QV_WIDGETS_BENCHMARK_MAIN();
