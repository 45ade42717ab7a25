// The boundary routines and the page tools at scale, on the built-in drawing host.
//
// BM_WeldShapes/n/layout: WeldShapes of n small closed curves, layout 0 a grid of touching
// squares, 1 scattered discs that overlap here and there. Goal: time(10,000) / time(1,000)
// <= 15; beside BM_ClipperUnion, one union of the same outlines by the polygon engine the
// host's geometry uses (flattened to the host's tolerance and grid before timing: only the
// union is timed), goal <= 2x at both sizes; and, for the record, BM_PainterPathUnion
// (QPainterPath::united in a balanced tree of pairs), which itself grows far worse than
// linearly and flatters the weld at 10,000.
//
// BM_OffsetBoundary/corner: OffsetBoundary (outwards 2 mm; corner 4 mitre, 0 bevel,
// 2 round) of a closed curve of 10,000 nodes; beside BM_PathStroker/corner,
// QPainterPathStroker over the same path at twice the offset with the same join.
// Goal <= 3x.
//
// BM_Trace/side: Bitmap.Trace(5) of a side x side picture of blobs. Goal:
// time(3,000) / time(1,000) <= 13.5.
//
// BM_PutIn/n, BM_DeleteBlankPages/n, BM_MoveOut/n: the page tools' "置入" of n shapes,
// "删空白页" over n pages (every other one blank) and "提取到主页面" over n pages of 5
// shapes. Goal: time(10,000) / time(1,000) <= 15 each. BM_FirstPutIn: "置入" of 1,000 and
// of 10,000 shapes, each the first command of its own fresh process; the same goal.
#include "automation/draw/Bitmap.h"
#include "automation/draw/Curve.h"
#include "automation/draw/DrawHost.h"
#include "automation/draw/Trace.h"
#include "automation/draw/internal/PolyGeometry.h"
#include "host/A_CheckAppRun.h"
#include "platform/Ui.h"
#include "shapes/C_Bounding.h"
#include "shapes/PageManagement.h"
#include "support/GuiBenchMain.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

using namespace qv;
using namespace qv::draw;

namespace {

Application& host() {
    static Application app = [] {
        Application a = Application::Start(QStringLiteral("CorelDRAW 2021"));
        CDRVersionName = QStringLiteral("CorelDRAW 2021");
        return a;
    }();
    return app;
}

// A fresh attached document in millimetres.
Document freshDocument() {
    Document doc = host().CreateDocument();
    doc.SetUnit(3);
    CheckAppRun(true);
    return doc;
}

// The outlines of the weld inputs: touching 2 mm squares in rows of 100, or discs of
// radius 1.5 mm scattered over a square that holds them about two deep.
QList<QPainterPath> weldOutlines(int n, int layout) {
    QList<QPainterPath> out;
    QRandomGenerator rng(7);
    const double side = std::sqrt(double(n)) * 3;
    for (int i = 0; i < n; ++i) {
        QPainterPath p;
        if (layout == 0) {
            p.addRect(QRectF((i % 100) * 2.0, (i / 100) * 2.0, 2, 2));
        } else {
            p.addEllipse(QPointF(rng.bounded(side), rng.bounded(side)), 1.5, 1.5);
        }
        out << p;
    }
    return out;
}

ShapeRange placeOutlines(const Document& doc, const QList<QPainterPath>& outlines) {
    ShapeRange r;
    const Layer layer = doc.ActiveLayer();
    for (const QPainterPath& p : outlines) {
        const QRectF b = p.boundingRect();
        r.Add(p.elementCount() == 5 ? layer.CreateRectangle(b.left(), b.bottom(), b.right(), b.top())
                                    : layer.CreateEllipse(b.left(), b.bottom(), b.right(), b.top()));
    }
    r.ConvertToCurves();
    return r;
}

void BM_WeldShapes(benchmark::State& state) {
    const int n = int(state.range(0)), layout = int(state.range(1));
    const QList<QPainterPath> outlines = weldOutlines(n, layout);
    for (auto _ : state) {
        state.PauseTiming();
        Document doc = freshDocument();
        doc.BeginCommandGroup(QStringLiteral("bench"));
        const ShapeRange shapes = placeOutlines(doc, outlines);
        state.ResumeTiming();
        benchmark::DoNotOptimize(WeldShapes(shapes));
        state.PauseTiming();
        doc.EndCommandGroup();
        doc.Close();
        state.ResumeTiming();
    }
}

void BM_PainterPathUnion(benchmark::State& state) {
    const int n = int(state.range(0)), layout = int(state.range(1));
    const QList<QPainterPath> outlines = weldOutlines(n, layout);
    for (auto _ : state) {
        QList<QPainterPath> level = outlines;
        while (level.size() > 1) {
            QList<QPainterPath> next;
            for (qsizetype i = 0; i + 1 < level.size(); i += 2) next << level[i].united(level[i + 1]);
            if (level.size() % 2) next << level.back();
            level = std::move(next);
        }
        benchmark::DoNotOptimize(level.front().elementCount());
    }
}

void BM_ClipperUnion(benchmark::State& state) {
    const int n = int(state.range(0)), layout = int(state.range(1));
    ClipperLib::Paths rings;
    for (const QPainterPath& p : weldOutlines(n, layout))
        for (const internal::FlatPath& f : internal::flattenPath(p))
            if (f.closed) rings.push_back(internal::toGrid(f.points));
    size_t made = 0;
    for (auto _ : state) {
        ClipperLib::Clipper c;
        c.AddPaths(rings, ClipperLib::ptSubject, true);
        ClipperLib::Paths united;
        c.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        made = united.size();
        benchmark::DoNotOptimize(united.data());
    }
    state.counters["rings"] = double(made);
}

// A closed wavy ring of 10,000 nodes around a circle of radius 50 mm.
QPainterPath wavyRing() {
    QPainterPath p;
    const int n = 10000;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n, r = 50 + 2 * std::sin(a * 40);
        const QPointF q(r * std::cos(a), r * std::sin(a));
        if (i == 0) p.moveTo(q);
        else p.lineTo(q);
    }
    p.closeSubpath();
    return p;
}

void BM_OffsetBoundary(benchmark::State& state) {
    const int corner = int(state.range(0));
    const QPainterPath ring = wavyRing();
    Document doc = freshDocument();
    Curve c = doc.CreateCurve();
    SubPath sp;
    for (int i = 0; i < ring.elementCount() - 1; ++i) {
        const auto e = ring.elementAt(i);
        if (i == 0) sp = c.CreateSubPath(e.x, e.y);
        else sp.AppendLineSegment(e.x, e.y);
    }
    sp.SetClosed(true);
    const Shape shape = doc.ActiveLayer().CreateCurve(c);
    for (auto _ : state) {
        const Shape b = OffsetBoundary(shape, 2, 1, corner);
        state.PauseTiming();
        b.Delete();
        state.ResumeTiming();
    }
}

void BM_PathStroker(benchmark::State& state) {
    const QPainterPath ring = wavyRing();
    QPainterPathStroker stroker;
    stroker.setWidth(4);
    const int corner = int(state.range(0));
    stroker.setJoinStyle(corner == 4 ? Qt::MiterJoin : corner == 0 ? Qt::BevelJoin : Qt::RoundJoin);
    for (auto _ : state) benchmark::DoNotOptimize(stroker.createStroke(ring).elementCount());
}

void BM_Trace(benchmark::State& state) {
    const int side = int(state.range(0));
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 20, 20));
        QRandomGenerator rng(3);
        const int blobs = side * side / 20000;
        for (int i = 0; i < blobs; ++i)
            p.drawEllipse(QPointF(rng.bounded(side), rng.bounded(side)), 10 + rng.bounded(40), 10 + rng.bounded(40));
    }
    Document doc = freshDocument();
    const Shape picture = doc.ActiveLayer().CreateBitmap(img, 0, side / 10.0, side / 10.0, 0);
    for (auto _ : state) {
        TraceSettings t = picture.Bitmap().Trace(5);
        t.SetDeleteOriginalObject(false);
        t.SetRemoveEntireBackColor(true);
        const ShapeRange traced = t.Finish();
        state.PauseTiming();
        traced.Delete();
        state.ResumeTiming();
    }
}

// Answers every input box with its default text.
class DefaultAnswers : public platform::Ui {
public:
    platform::MsgBoxResult MsgBox(const QString&, int, const QString&) override { return platform::vbYes; }
    std::optional<QString> InputBox(const QString&, const QString&, const QString& defaultText) override {
        return defaultText;
    }
    QStringList GetOpenFileNames(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString GetSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString BrowseForFolder(const QString&, const QString&) override { return {}; }
    std::optional<QColor> ChooseColor(const QColor&) override { return std::nullopt; }
};

PageManagement& pageWindow() {
    static PageManagement* w = [] {
        platform::SetUi(std::make_unique<DefaultAnswers>());
        return new PageManagement;
    }();
    return *w;
}

// A fresh document of n selected squares in rows of 100, for "置入".
Document selectedSquares(int n) {
    Document doc = freshDocument();
    const Layer layer = doc.ActiveLayer();
    ShapeRange shapes;
    for (int i = 0; i < n; ++i) shapes.Add(layer.CreateRectangle((i % 100) * 3, (i / 100) * 3 + 2, (i % 100) * 3 + 2, (i / 100) * 3));
    shapes.CreateSelection();
    return doc;
}

void BM_PutIn(benchmark::State& state) {
    const int n = int(state.range(0));
    pageWindow(); // built once, outside every timed run
    for (auto _ : state) {
        state.PauseTiming();
        Document doc = selectedSquares(n);
        state.ResumeTiming();
        pageWindow().MoveShapeInPage_Click();
        state.PauseTiming();
        if (doc.PageCount() != n + 1) state.SkipWithError("pages missing");
        doc.Close();
        state.ResumeTiming();
    }
}

// "置入" as a user meets it: each size the first command of its own fresh process (window
// and shapes made before timing), then a later run in the same process.
void freshPutIn(qv::bench::FreshRecorder& rec, int n) {
    pageWindow();
    rec.FirstAndLater("put_in_" + std::to_string(n), [&](auto measure) {
        Document doc = selectedSquares(n);
        measure([] { pageWindow().MoveShapeInPage_Click(); });
        if (doc.PageCount() != n + 1) std::exit(1);
        doc.Close();
    });
}
QV_FRESH_CASE(PutIn1000) { freshPutIn(rec, 1000); }
QV_FRESH_CASE(PutIn10000) { freshPutIn(rec, 10000); }

// Goal: put_in_10000_first / put_in_1000_first <= 15 in every round.
void BM_FirstPutIn(benchmark::State& state) {
    qv::bench::ReportFreshSideBySide(state, {"PutIn1000", "PutIn10000"}, 5, "put_in_10000_first",
                                     qv::bench::FirstAndLaterRatios("put_in_10000", "put_in_1000"));
}

// n pages; pages with content hold `shapes` squares each, every other page when
// `alternate`.
Document pagesOf(int n, int shapes, bool alternate) {
    Document doc = freshDocument();
    if (n > 1) doc.AddPages(n - 1);
    for (int p = 1; p <= n; ++p) {
        if (alternate && p % 2 == 0) continue;
        const Layer layer = doc.Pages(p).ActiveLayer();
        for (int k = 0; k < shapes; ++k) layer.CreateRectangle(k * 4, 10, k * 4 + 3, 7);
    }
    doc.Pages(1).Activate();
    return doc;
}

void BM_DeleteBlankPages(benchmark::State& state) {
    const int n = int(state.range(0));
    pageWindow(); // built once, outside every timed run
    for (auto _ : state) {
        state.PauseTiming();
        Document doc = pagesOf(n, 1, true);
        state.ResumeTiming();
        pageWindow().CommandDeleteWhitepage_Click();
        state.PauseTiming();
        if (doc.PageCount() != (n + 1) / 2) state.SkipWithError("pages left");
        doc.Close();
        state.ResumeTiming();
    }
}

void BM_MoveOut(benchmark::State& state) {
    const int n = int(state.range(0));
    pageWindow(); // built once, outside every timed run
    for (auto _ : state) {
        state.PauseTiming();
        Document doc = pagesOf(n, 5, false);
        state.ResumeTiming();
        pageWindow().MoveShapeOutPage_Click();
        state.PauseTiming();
        doc.Close();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_WeldShapes)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperUnion)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterPathUnion)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetBoundary)->Arg(4)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathStroker)->Arg(4)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Trace)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PutIn)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstPutIn)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteBlankPages)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MoveOut)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

QV_WIDGETS_BENCHMARK_MAIN()
