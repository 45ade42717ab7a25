// The grouping window's commands and the super sort at scale, on the built-in host.
//
// BM_GroupWindow: "相交群组" (chain, and union with 包含未搭接), "包含群组" and
// "自由框选群组" run through the EasyGroup window's buttons on a page of n shapes: cards of
// four shapes in rows of 10 and on a square sheet, created card by card in reading order,
// so that the page's front-to-back order runs against it. The window around the engines
// (working shapes, the page walk, grouping in the host, the result line) must keep their
// growth: time(10,000) / time(1,000) <= 15 for each command and layout.
//
// BM_SortTags: the super sort with "数字大小" over n price tags (a frame and a price
// text, grouped) in one row and in one column, created in reverse reading order, beside
// BM_SortTagsByHand: a loop that reads each tag's price text directly, sorts the tags by
// it and moves each to its place. Goal: time(10,000) / time(1,000) <= 15; the factor to
// the hand loop is reported. Both run as the tags were just made (third argument 0) and
// with the caches filled by other memory first (1): a page just made sits whole in the
// processor's caches at 1,000 tags but not at 10,000, so the first measures the size of
// the caches as much as the growth of the work; a user's sort comes after a drag and
// whatever else ran meanwhile.
#include "automation/draw/DrawHost.h"
#include "host/A_CheckAppRun.h"
#include "shapes/C_EasySort.h"
#include "shapes/EasyGroup.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>
#include "support/GuiBenchMain.h"

using namespace qv;
using namespace qv::draw;

namespace {

struct Host {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    std::shared_ptr<ScriptedUserInput> input = std::make_shared<ScriptedUserInput>();
    EasyGroup* form = nullptr;
    Host() {
        app.SetUserInputSource(input);
        CDRVersionName = QStringLiteral("CorelDRAW 2021");
        app.CreateDocument();
        CheckAppRun(true);
        form = new EasyGroup;
    }
};

Host& host() {
    static Host h;
    return h;
}

enum Layout { CardsInRows = 0, CardsOnSquareSheet = 1 };
enum Command { Chain = 0, Union = 1, Containment = 2, SampleBox = 3 };

// A new active document with n / 4 cards of four shapes. Each lies somewhere new, so that
// the queries are new to the host's compiled-query cache, as a real run's are.
Document cardsPage(int shapes, int layout) {
    static int pages = 0;
    const double shift = 1000.0 * ++pages;
    Document doc = host().app.CreateDocument();
    Layer layer = doc.ActiveLayer();
    doc.BeginCommandGroup(QStringLiteral("fill"));
    const int cards = shapes / 4;
    const int perRow = layout == CardsInRows ? 10 : std::max(1, int(std::lround(std::sqrt(double(cards)))));
    for (int i = 0; i < cards; ++i) {
        const double left = shift + (i % perRow) * 100.0, top = -(i / perRow) * 64.0;
        layer.CreateRectangle(left, top, left + 90, top - 54);
        layer.CreateRectangle(left + 5, top - 5, left + 50, top - 15);
        layer.CreateEllipse(left + 65, top - 5, left + 85, top - 25);
        layer.CreateRectangle(left + 5, top - 44, left + 85, top - 46);
    }
    doc.EndCommandGroup();
    doc.Activate();
    CheckAppRun(true);
    return doc;
}

void BM_GroupWindow(benchmark::State& state) {
    const int n = int(state.range(0)), layout = int(state.range(1)), command = int(state.range(2));
    EasyGroup& form = *host().form;
    if (form.Multiple->isChecked() != (command == Union))
        form.Multiple->click();
    QString result;
    for (auto _ : state) {
        state.PauseTiming();
        Document doc = cardsPage(n, layout);
        // The sample box of box grouping: around the first card.
        host().input->answers.clear();
        if (command == SampleBox)
            host().input->area(doc.ActivePage().Shapes().All().LeftX() - 2, 2,
                               doc.ActivePage().Shapes().All().LeftX() + 92, -56);
        state.ResumeTiming();
        switch (command) {
        case Chain:
        case Union: form.GroupIntersectCMD->click(); break;
        case Containment: form.GroupIncludeCMD->click(); break;
        default: form.GroupByDrawRectCMD->click(); break;
        }
        state.PauseTiming();
        result = form.RstLabel->text();
        doc.Close();
        state.ResumeTiming();
    }
    state.SetLabel(result.section(u'\n', 1).toStdString());
}
void groupArgs(benchmark::internal::Benchmark* b) {
    for (int command : {Chain, Union, Containment, SampleBox})
        for (int layout : {CardsInRows, CardsOnSquareSheet})
            for (int n : {1000, 10000}) b->Args({n, layout, command});
}
BENCHMARK(BM_GroupWindow)->Apply(groupArgs)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// n tags of 60 × 30 mm, each its frame and a price text grouped, in a row (4 mm apart) or a
// column, the last in reading order made first. Prices are a shuffle of n numbers no page
// before used (m·n + 1 … m·n + n on the m-th page), so that every price text is new.
QList<Shape> tagsPage(int n, bool row) {
    static int pages = 0;
    const int page = pages++;
    const double shift = 1000.0 * pages;
    Document doc = host().app.CreateDocument();
    Layer layer = doc.ActiveLayer();
    std::vector<int> prices(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        prices[size_t(i)] = page * n + i + 1;
    std::shuffle(prices.begin(), prices.end(), *QRandomGenerator::global());
    QList<Shape> tags;
    doc.BeginCommandGroup(QStringLiteral("fill"));
    for (int i = n - 1; i >= 0; --i) {
        const double left = shift + (row ? 64.0 * i : 0), bottom = row ? 0 : -34.0 * i;
        const Shape frame = layer.CreateRectangle(left, bottom + 30, left + 60, bottom);
        const Shape price =
            layer.CreateArtisticText(left + 35, bottom + 3, QString::number(prices[size_t(i)]) + QStringLiteral("元"), 0, 0, {}, 12);
        tags << ShapeRange(QList<Shape>{frame, price}).Group();
    }
    doc.EndCommandGroup();
    doc.Activate();
    CheckAppRun(true);
    return tags;
}

// Reads memory well beyond any processor cache, so that what the next step reads comes
// from main memory. Read, not written: the lines it leaves are clean and leave the caches
// again at no cost.
void fillCachesWithOtherMemory() {
    static const std::vector<std::uint64_t> other(std::size_t(256) << 20 >> 3, 1);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < other.size(); i += 8)
        sum += other[i];
    benchmark::DoNotOptimize(sum);
}

double minOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double maxOf(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// Each repetition on a new document of new tags (fresh prices, so nothing measured before
// is known), enough of them that the first ones, which pay for memory the host then
// keeps, show as the maximum rather than move the median.
void sortRuns(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(7)
        ->ComputeStatistics("min", minOf)
        ->ComputeStatistics("max", maxOf)
        ->ReportAggregatesOnly(true);
}

void BM_SortTags(benchmark::State& state) {
    const int n = int(state.range(0));
    const bool row = state.range(1) != 0, cold = state.range(2) != 0;
    bool sorted = false;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<Shape> tags = tagsPage(n, row);
        ShapeRange(tags).CreateSelection();
        // Around the price of the first tag in reading order.
        const Shape first = tags.last();
        host().input->answers.clear();
        host().input->area(first.LeftX() + 33, first.BottomY() + 1, first.LeftX() + 58, first.BottomY() + 12);
        if (cold)
            fillCachesWithOtherMemory();
        state.ResumeTiming();
        SortSelectionByKeyArea(QStringLiteral("数字大小"), false, {});
        state.PauseTiming();
        sorted = CDRActiveDoc.UndoList().value(CDRActiveDoc.UndoList().size() - 1) == QStringLiteral("EasySort");
        CDRActiveDoc.Close();
        state.ResumeTiming();
    }
    state.SetLabel(sorted ? "sorted" : "NOT SORTED");
}
BENCHMARK(BM_SortTags)->ArgsProduct({{1000, 10000}, {0, 1}, {0, 1}})->Apply(sortRuns);

void BM_SortTagsByHand(benchmark::State& state) {
    const int n = int(state.range(0));
    const bool row = state.range(1) != 0, cold = state.range(2) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<Shape> tags = tagsPage(n, row);
        if (cold)
            fillCachesWithOtherMemory();
        state.ResumeTiming();
        const double left = tags.last().LeftX(), top = tags.last().TopY();
        std::vector<std::pair<double, Shape>> keyed;
        keyed.reserve(size_t(n));
        for (const Shape& t : tags) {
            const Shape price =
                t.Shapes().Item(1).TypeName() == u"text:artistic" ? t.Shapes().Item(1) : t.Shapes().Item(2);
            keyed.emplace_back(price.Text().Story().Text().chopped(1).toDouble(), t);
        }
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        CDRActiveDoc.BeginCommandGroup(QStringLiteral("hand"));
        for (int i = 0; i < n; ++i) {
            const Shape& t = keyed[size_t(i)].second;
            if (row) {
                t.SetLeftX(left + 64.0 * i);
                t.SetTopY(top);
            } else {
                t.SetLeftX(left);
                t.SetTopY(top - 34.0 * i);
            }
        }
        CDRActiveDoc.EndCommandGroup();
        state.PauseTiming();
        CDRActiveDoc.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortTagsByHand)->ArgsProduct({{1000, 10000}, {0, 1}, {0, 1}})->Apply(sortRuns);

} // namespace

QV_WIDGETS_BENCHMARK_MAIN();
