// Charts at scale, each beside a reference in the same run.
// - The window's create command "在CDR中创建" for a chart of 1,000 sectors (4,000 shapes:
//   legend squares and texts, labels, pies; ids into the grid, the chart string on every
//   pie) beside a hand loop that makes the same 4,000 shapes with the same host calls
//   (fills, label placement and turn, pies to the back, rotation centres, the group to the
//   front) and nothing of the chart's own: no string, no ids, no grid (goal: within 1.5×).
// - UpdateChartShapes after one move (two sectors exchanged) in that chart, beside the same
//   writes done directly on shapes held in hand: per sector the pie's angles and rotation,
//   the label's rotation and the chart string on the pie (goal: within 1.5×).
// - DrawChart of 1,000 labelled sectors at W = 600, beside filling the same 1,000 pies
//   without labels.
#include "automation/draw/DrawHost.h"
#include "colour/CDRLuckyWheel.h"
#include "colour/C_ChartAPI.h"
#include "common/B_ColorFunctions.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/core/ProgramFolder.h"
#include "support/AttachedHost.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "support/GuiBenchMain.h"
#include <memory>
#include <vector>

using namespace qv;
using namespace qv::draw;

namespace {

constexpr int kSectors = 1000;
constexpr double kW = 80;

struct Host {
    QTemporaryDir folder;
    bench::AttachedHost host;
    Host() {
        platform::SetProgramFolder(folder.path());
        CDRVersionName = QStringLiteral("CorelDRAW 2021");
    }
    // A new empty document, attached; the old one closed.
    void freshDocument() {
        if (!CDRActiveDoc.IsNull())
            CDRActiveDoc.Close();
        CDRActiveDoc = host.app.CreateDocument();
        CDRActiveDoc.SetUnit(3);
    }
};

Host &host() {
    static Host h;
    return h;
}

// The window with kSectors rows of weights 1..10 and a sector list built from them.
void fillWindow(CDRLuckyWheel &w) {
    FlexGrid *grid = w.UserPieChartData;
    grid->SetRows(kSectors + 1);
    for (int r = 1; r <= kSectors; ++r)
        grid->SetRowTexts(r, CDRLuckyWheel::ColId,
                          {NewSectorId() + QString::number(r), QStringLiteral("扇区%1").arg(r),
                           QString::number(1 + r % 10), QString::number(RandomRgbColor())});
    w.RefreshSectorInfo();
    w.BuildSectorsFromGrid();
}

// Untimed: a new document and the window's rows and sectors made afresh.
void prepare(benchmark::State &state, CDRLuckyWheel &w) {
    state.PauseTiming();
    host().freshDocument();
    fillWindow(w);
    state.ResumeTiming();
}

void BM_CreateChartCommand(benchmark::State &state) {
    CDRLuckyWheel w;
    for (auto _ : state) {
        prepare(state, w);
        w.CreateWheel_Click();
    }
    state.counters["shapes"] = 4.0 * kSectors;
}

// The same shapes by hand, with the same host calls.
void BM_CreateSameShapesByHand(benchmark::State &state) {
    CDRLuckyWheel w;
    for (auto _ : state) {
        prepare(state, w);
        const SectorList list = *w.Sectors;
        const Document doc = CDRActiveDoc;
        BeginCDRCommandGroup(QStringLiteral("生成转盘"));
        const Layer layer = doc.ActiveLayer();
        const double u = kW / 80;
        Color black;
        black.CMYKAssign(0, 0, 0, 100);
        ShapeRange range;
        for (int i = 0; i < kSectors; ++i) {
            const SectorInfo &s = list[i];
            const double row = kW - i * 8 * u;
            const Color colour = RgbToCdrColor(s.Color);
            const Shape square = layer.CreateRectangle2(kW + 5 * u, row, 5 * u, 5 * u);
            range.Add(square);
            square.ApplyUniformFill(colour);
            const Shape legend =
                layer.CreateArtisticText(kW + 12 * u, row, s.Text, 0, 0, QStringLiteral("黑体"), 12 * u);
            range.Add(legend);
            legend.ApplyUniformFill(black);
            const Shape label = legend.Duplicate();
            range.Add(label);
            const Shape pie = layer.CreateEllipse2(0, 0, kW * s.RadiusRatio, 0, s.StartAngle,
                                                   double(s.StartAngle) + s.SweepAngle, true);
            range.Add(pie);
            pie.ApplyUniformFill(colour);
            pie.OrderToBack();
            pie.SetRotationCenterX(0);
            pie.SetRotationCenterY(0);
            label.Text().Story().SetAlignment(3);
            label.SetPositionEx(8, 0.8 * kW, 0);
            label.SetRotationCenterX(0);
            label.SetRotationCenterY(0);
            label.RotateEx(-double(s.SweepAngle) / 2 - s.StartAngle, 0, 0);
        }
        range.Group().OrderToFront();
        EndCDRCommandGroup();
    }
    state.counters["shapes"] = 4.0 * kSectors;
}

// One chart of kSectors made once; each pass exchanges the first and the last sector.
struct ChartInDocument {
    SectorList list;
    QString chart;
    std::vector<Shape> pies, labels;
    ChartInDocument() {
        Host &h = host();
        h.freshDocument();
        CDRLuckyWheel w;
        fillWindow(w);
        w.CreateWheel_Click();
        list = *w.Sectors;
        chart = w.ChartStr;
        for (const SectorInfo &s : list) {
            pies.push_back(
                CDRActiveDoc.ActivePage().Shapes().FindShape({.StaticID = s.Id.toInt(), .Recursive = true}));
            labels.push_back(CDRActiveDoc.ActivePage().Shapes().FindShape(
                {.StaticID = s.LabelId.toInt(), .Recursive = true}));
        }
    }
};

ChartInDocument &chartInDocument() {
    static ChartInDocument c;
    return c;
}

void BM_UpdateAfterOneMove(benchmark::State &state) {
    ChartInDocument &c = chartInDocument();
    for (auto _ : state) {
        MoveSector(c.list, 0, kSectors - 1, false);
        BeginCDRCommandGroup(QStringLiteral("ReSortSector"));
        UpdateChartShapes(CDRActiveDoc, c.list, c.chart, false, true);
        EndCDRCommandGroup();
    }
}

void BM_UpdateWritesByHand(benchmark::State &state) {
    ChartInDocument &c = chartInDocument();
    const QString name = QString::fromUtf16(ChartPropertyName);
    for (auto _ : state) {
        MoveSector(c.list, 0, kSectors - 1, false);
        std::swap(c.pies.front(), c.pies.back());
        std::swap(c.labels.front(), c.labels.back());
        BeginCDRCommandGroup(QStringLiteral("ReSortSector"));
        const QVariant value(c.chart);
        for (int j = 0; j < kSectors; ++j) {
            const SectorInfo &s = c.list[j];
            c.pies[j].EllipseSetAngles(360, s.SweepAngle);
            c.pies[j].SetRotationAngle(-double(s.StartAngle));
            c.labels[j].SetRotationAngle(-(double(s.StartAngle) + double(s.SweepAngle) / 2));
            c.pies[j].Properties().SetItem(name, 1, value);
        }
        EndCDRCommandGroup();
    }
}

SectorList labelledSectors() {
    SectorList list;
    for (int i = 0; i < kSectors; ++i) {
        SectorInfo s;
        s.Text = QStringLiteral("扇区%1").arg(i);
        s.Color = RandomRgbColor();
        s.SweepAngle = 360.0f / kSectors;
        s.RadiusRatio = 1;
        list.append(s);
    }
    RunningStartAngles(list);
    return list;
}

void BM_DrawChart600(benchmark::State &state) {
    const SectorList list = labelledSectors();
    QImage picture(600, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawChart(picture, list));
}

void BM_FillPiesOnly600(benchmark::State &state) {
    const SectorList list = labelledSectors();
    QImage picture(600, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        picture.fill(Qt::white);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing, true);
        for (const SectorInfo &s : list) {
            QPainterPath pie;
            pie.moveTo(300, 300);
            pie.arcTo(QRectF(0, 0, 600, 600), -double(s.StartAngle), -double(s.SweepAngle));
            pie.closeSubpath();
            p.fillPath(pie, QColor::fromRgba(QRgb(quint32(RgbToArgb(s.Color, 255)))));
        }
    }
}

} // namespace

BENCHMARK(BM_CreateChartCommand)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_CreateSameShapesByHand)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_UpdateAfterOneMove)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_UpdateWritesByHand)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_DrawChart600)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_FillPiesOnly600)->Unit(benchmark::kMillisecond)->Repetitions(3);

QV_WIDGETS_BENCHMARK_MAIN();
