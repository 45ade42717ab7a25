// Batch operations of the select-same window, each beside the hand loop of the host
// members it comes down to, measured in the same run:
// - 统一尺寸 (等宽等比 to 50 mm) as a whole run over a page of 10,000 rectangles, beside a
//   loop of StretchEx on the same shapes (goal: within 1.5×);
// - 随机颜色 as a whole run over the same page, beside a loop of CMYKAssign and
//   ApplyUniformFill (goal: within 1.5×);
// - 顺序编号 as a whole run over 2,000 shapes in a 40 × 50 grid (in clear rows, and with
//   the rows uneven), in alternating turns with the same GetFirstShapeInOrder loop with
//   nothing created (goal: within 1.5×; CPU time, support/Interleaved.h), and as the first
//   command of a fresh process beside the loop the first job of another;
// - ReplaceShapes along 100 closed paths of 500 mm every 2 mm (25,000 copies), beside a
//   loop that duplicates and places as many copies at points worked out beforehand
//   (goal: within 2×); the grouping of the copies, which the hand loop has not, alone.
// Each is one undo step, as a run is; what a measured step made is undone between steps.
#include "automation/draw/DrawHost.h"
#include "common/B_CDRAction.h"
#include "common/B_SortShapeRange.h"
#include "common/Rnd.h"
#include "host/A_CheckAppRun.h"
#include "shapes/ActionPrameters.h"
#include "shapes/C_ResizeReplace.h"
#include "shapes/SelectSame.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include "support/GuiBenchMain.h"
#include "support/Interleaved.h"

using namespace qv;
using namespace qv::draw;

namespace {

constexpr int kRectangles = 10000;

struct Fixture {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = app.CreateDocument();
    SelectSame* form = nullptr;

    Fixture() {
        CDRVersionName = QStringLiteral("CorelDRAW 2021");
        CheckAppRun(true);
        form = new SelectSame;
        form->DoRepeat_Click();
    }
    // A new page made active, holding what `fill` puts on its layer.
    Page page(const std::function<void(Layer&)>& fill) {
        Page p = doc.AddPages(1);
        p.Activate();
        Layer layer = doc.ActiveLayer();
        doc.BeginCommandGroup(QStringLiteral("fixture"));
        fill(layer);
        doc.EndCommandGroup();
        CheckAppRun(true);
        return p;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Undoes the measured step and lets its made shapes go, untimed: the next step then starts
// with nothing to redo, as a run of the command does, instead of freeing the shapes the
// step before made (which the first repetition would not).
void undoStep(benchmark::State* state) {
    Fixture& f = fixture();
    if (state) state->PauseTiming();
    f.doc.Undo();
    static const Shape scratch = f.doc.Pages().Item(1).Layers().Item(1).CreateRectangle(-30, -30, -20, -20);
    scratch.SetName(scratch.Name() == u"a" ? QStringLiteral("b") : QStringLiteral("a"));
    if (state) state->ResumeTiming();
}

Page& rectanglesPage() {
    static Page p = fixture().page([](Layer& layer) {
        for (int i = 0; i < kRectangles; ++i) {
            const double x = (i % 100) * 20.0, y = (i / 100) * 20.0, w = 5 + i % 10;
            layer.CreateRectangle(x, y + 10, x + w, y);
        }
    });
    return p;
}

ShapeRange layerShapes(const Page& p) { return p.Layers().Item(1).Shapes().All(); }

void runOperation(const QString& name, std::function<void(ActionPrameters&)> dialog) {
    Fixture& f = fixture();
    ActionPrameters::ModalHook = std::move(dialog);
    f.form->RunBatchOperation(name, f.doc.ActivePage().Index(), f.doc.ActivePage().Index(),
                              f.doc.ActivePage().Index());
    ActionPrameters::ModalHook = {};
}

// Targets alternate between 50 and 60 mm, so that every step stretches.
void BM_UniformSizeRun(benchmark::State& state) {
    Page& p = rectanglesPage();
    p.Activate();
    int step = 0;
    for (auto _ : state) {
        const QString width = (step++ % 2) ? QStringLiteral("60") : QStringLiteral("50");
        // A run starts from the user's selection.
        state.PauseTiming();
        layerShapes(p).CreateSelection();
        state.ResumeTiming();
        runOperation(QStringLiteral("统一尺寸"), [&](ActionPrameters& d) {
            d.OptionScale[0]->setChecked(true);
            d.OptionScale_Click(0);
            d.TWidth->setText(width);
            d.CommandFinish_Click();
        });
    }
    state.SetItemsProcessed(state.iterations() * kRectangles);
}

void BM_StretchExLoop(benchmark::State& state) {
    Fixture& f = fixture();
    Page& p = rectanglesPage();
    p.Activate();
    int step = 0;
    for (auto _ : state) {
        const double width = (step++ % 2) ? 60 : 50;
        f.doc.BeginCommandGroup(QStringLiteral("统一尺寸"));
        for (const Shape& s : layerShapes(p).items()) {
            const QPointF at = GetAnchorPoint(s, 4);
            const double k = width / s.SizeWidth();
            s.StretchEx(at.x(), at.y(), k, k);
        }
        f.doc.EndCommandGroup();
    }
    state.SetItemsProcessed(state.iterations() * kRectangles);
}

void BM_RandomColourRun(benchmark::State& state) {
    Page& p = rectanglesPage();
    p.Activate();
    Randomize(1);
    for (auto _ : state) {
        state.PauseTiming();
        layerShapes(p).CreateSelection();
        state.ResumeTiming();
        runOperation(QStringLiteral("随机颜色"), [](ActionPrameters& d) { d.CommandFinish_Click(); });
    }
    state.SetItemsProcessed(state.iterations() * kRectangles);
}

void BM_CmykAssignLoop(benchmark::State& state) {
    Fixture& f = fixture();
    Page& p = rectanglesPage();
    p.Activate();
    Randomize(1);
    for (auto _ : state) {
        f.doc.BeginCommandGroup(QStringLiteral("随机颜色"));
        for (const Shape& s : layerShapes(p).items()) {
            Color c;
            c.CMYKAssign(int(Rnd() * 41), int(Rnd() * 41), int(Rnd() * 41), int(Rnd() * 26));
            s.ApplyUniformFill(c);
        }
        f.doc.EndCommandGroup();
    }
    state.SetItemsProcessed(state.iterations() * kRectangles);
}

// 2,000 rectangles in a 40 × 50 grid; `uneven`: the tops of a row a little apart (0, 0.4
// and 0.8 mm in turn), so that the rows are no clear bands and the reading order is read
// one call a shape.
Page& gridPage(bool uneven = false) {
    const auto fill = [uneven](Layer& layer) {
        for (int r = 0; r < 50; ++r)
            for (int c = 0; c < 40; ++c) {
                const double dy = uneven ? (c % 3) * 0.4 : 0;
                layer.CreateRectangle(c * 15.0, 800 - r * 15.0 - dy, c * 15.0 + 10, 790 - r * 15.0 - dy);
            }
    };
    if (uneven) {
        static Page p = fixture().page(fill);
        return p;
    }
    static Page p = fixture().page(fill);
    return p;
}

// One numbering run over the grid: the selection it starts from and the undo after it
// left out of the timing when `turn` is given.
void numberingRun(const ShapeRange& grid, bench::Turn* turn) {
    if (turn) turn->Pause();
    grid.CreateSelection();
    if (turn) turn->Resume();
    runOperation(QStringLiteral("顺序编号"), [](ActionPrameters& d) { d.CommandFinish_Click(); });
    if (turn) turn->Pause();
    undoStep(nullptr);
    if (turn) turn->Resume();
}

void readingOrderLoop(const ShapeRange& grid) {
    ShapeRange work = grid.Clone();
    while (work.Count() > 0) {
        const Shape s = GetFirstShapeInOrder(work, 1, 0);
        work.Remove(work.IndexOf(s));
    }
}

// The numbering in turns with the same GetFirstShapeInOrder loop with nothing created
// (goal: within 1.5×). Arg 0: the grid in clear rows; 1: the rows uneven. The first run
// of an opening loads the dialog and finds the font: it is the untimed turn.
void BM_NumberingRatio(benchmark::State& state) {
    Page& p = gridPage(state.range(0) != 0);
    p.Activate();
    const ShapeRange grid = layerShapes(p);
    bench::ReportInterleaved(
        state, 9, [&](bench::Turn& t) { numberingRun(grid, &t); }, [&] { readingOrderLoop(grid); });
    state.counters["shapes"] = grid.Count();
}

// As a user meets it: the numbering the first command of a fresh process (the window open
// and the grid made), dialog and font included, beside the reading-order loop the first
// job of another; each then once more unmeasured and a later run measured.
QV_FRESH_CASE(NumberingFirst) {
    Page& p = gridPage();
    p.Activate();
    const ShapeRange grid = layerShapes(p);
    rec.FirstAndLater("numbering", [&] { numberingRun(grid, nullptr); });
}
QV_FRESH_CASE(ReadingOrderFirst) {
    Page& p = gridPage();
    p.Activate();
    const ShapeRange grid = layerShapes(p);
    rec.FirstAndLater("order", [&] { readingOrderLoop(grid); });
}
void BM_FirstNumbering(benchmark::State& state) {
    bench::ReportFreshSideBySide(state, {"NumberingFirst", "ReadingOrderFirst"}, 5, "numbering_first",
                                 bench::FirstAndLaterRatios("numbering", "order"));
}

// What the numbering adds to the reading order: the same 2,000 texts made and placed at
// the shapes' left edges, the shapes read in their range order.
void BM_TextsAlone(benchmark::State& state) {
    Fixture& f = fixture();
    Page& p = gridPage();
    p.Activate();
    const QList<Shape> grid = layerShapes(p).items();
    Layer layer = f.doc.ActiveLayer();
    int n = 0;
    const auto run = [&](benchmark::State* timed) {
        f.doc.BeginCommandGroup(QStringLiteral("顺序编号"));
        for (const Shape& s : grid) {
            const Shape t = layer.CreateArtisticText(s.LeftX(), s.CenterY(), QStringLiteral("前缀%1后缀").arg(++n), 0,
                                                     -1, QStringLiteral("黑体"), 12, -2, -2, 0, 1);
            t.SetRightX(s.LeftX());
        }
        f.doc.EndCommandGroup();
        undoStep(timed);
    };
    static const bool warm = (run(nullptr), true);
    (void)warm;
    for (auto _ : state)
        run(&state);
    state.SetItemsProcessed(state.iterations() * grid.size());
}

struct PathsFixture {
    Page page;
    ShapeRange paths;
    Shape replacement;
    std::vector<QPointF> points; // every 2 mm along each path, as ReplaceShapes finds them
};

PathsFixture& paths() {
    static PathsFixture p = [] {
        PathsFixture out;
        out.page = fixture().page([&](Layer& layer) {
            for (int i = 0; i < 100; ++i) {
                const double x = (i % 10) * 140.0, y = (i / 10) * 140.0;
                out.paths.Add(layer.CreateRectangle(x, y + 125, x + 125, y));
            }
            out.replacement = layer.CreateEllipse(-20, -10, -16, -14);
        });
        for (const Shape& s : out.paths.items()) {
            const SubPath sp = s.DisplayCurve().SubPaths().Item(1);
            const double length = sp.Length();
            for (double pos = 0; pos <= length + 1e-9; pos += 2) {
                double x = 0, y = 0;
                sp.GetPointPositionAt(x, y, std::min(pos / length, 1.0), true);
                out.points.emplace_back(x, y);
            }
        }
        return out;
    }();
    return p;
}

void BM_ReplaceAlongPaths(benchmark::State& state) {
    Fixture& f = fixture();
    PathsFixture& p = paths();
    p.page.Activate();
    int copies = 0;
    for (auto _ : state) {
        f.doc.BeginCommandGroup(QStringLiteral("替换对象"));
        const auto made = ReplaceShapes(p.paths, ShapeRange({p.replacement}), QStringLiteral("内嵌"), false, false,
                                        false, true, true, 2);
        f.doc.EndCommandGroup();
        copies = made ? made->Count() : 0;
        state.PauseTiming();
        f.doc.Undo();
        state.ResumeTiming();
    }
    state.counters["copies"] = copies;
    state.SetItemsProcessed(state.iterations() * copies);
}

void BM_DuplicateAndPlaceLoop(benchmark::State& state) {
    Fixture& f = fixture();
    PathsFixture& p = paths();
    p.page.Activate();
    for (auto _ : state) {
        f.doc.BeginCommandGroup(QStringLiteral("替换对象"));
        for (const QPointF& at : p.points) {
            const Shape copy = p.replacement.Duplicate();
            copy.SetPositionEx(9, at.x(), at.y());
        }
        f.doc.EndCommandGroup();
        state.PauseTiming();
        f.doc.Undo();
        state.ResumeTiming();
    }
    state.counters["copies"] = double(p.points.size());
    state.SetItemsProcessed(state.iterations() * int64_t(p.points.size()));
}

// The host's part of ReplaceShapes that the hand loop has not: grouping the copies, made
// one after another in front of their source (and so lying front to back in the range).
void BM_GroupCopies(benchmark::State& state) {
    Fixture& f = fixture();
    PathsFixture& p = paths();
    p.page.Activate();
    for (auto _ : state) {
        state.PauseTiming();
        f.doc.BeginCommandGroup(QStringLiteral("替换对象"));
        ShapeRange copies;
        for (const QPointF& at : p.points) {
            const Shape copy = p.replacement.Duplicate();
            copy.SetPositionEx(9, at.x(), at.y());
            copies.Add(copy);
        }
        state.ResumeTiming();
        copies.Group();
        state.PauseTiming();
        f.doc.EndCommandGroup();
        f.doc.Undo();
        state.ResumeTiming();
    }
    state.counters["copies"] = double(p.points.size());
    state.SetItemsProcessed(state.iterations() * int64_t(p.points.size()));
}

double minOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double maxOf(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

#define QV_BATCH_BENCH(fn, iterations)                                                                          \
    BENCHMARK(fn)                                                                                               \
        ->Unit(benchmark::kMillisecond)                                                                         \
        ->Iterations(iterations)                                                                                \
        ->Repetitions(5)                                                                                        \
        ->ComputeStatistics("min", minOf)                                                                       \
        ->ComputeStatistics("max", maxOf)                                                                       \
        ->ReportAggregatesOnly(true)

QV_BATCH_BENCH(BM_UniformSizeRun, 4);
QV_BATCH_BENCH(BM_StretchExLoop, 4);
QV_BATCH_BENCH(BM_RandomColourRun, 4);
QV_BATCH_BENCH(BM_CmykAssignLoop, 4);
BENCHMARK(BM_NumberingRatio)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstNumbering)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
QV_BATCH_BENCH(BM_TextsAlone, 2);
QV_BATCH_BENCH(BM_ReplaceAlongPaths, 1);
QV_BATCH_BENCH(BM_DuplicateAndPlaceLoop, 1);
QV_BATCH_BENCH(BM_GroupCopies, 1);

// The machine's load beside the figures: other builds share its cores.
void printLoad(const char* when) {
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::fprintf(stderr, "loadavg %s: %s\n", when, load.readAll().trimmed().constData());
}

} // namespace

int main(int argc, char** argv) {
    // Started again first (as RunOffscreen would), so that the load is printed once.
    qv::platform::StartWithHugePageHeap(argv);
    printLoad("before");
    return qv::bench::RunOffscreen<QApplication>(argc, argv, nullptr, [] { printLoad("after"); });
}
