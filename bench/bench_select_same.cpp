// Select-same on a page of 100,000 shapes (rectangles and ellipses of ten widths and ten
// fill colours): SelectByQuery with three conditions (type, width within a tolerance,
// uniform fill colour) beside the physical limit, a loop that reads every shape's type,
// width and fill colour once from the model into plain arrays and tests the three
// conditions there (goal: within 3×). Also GetShpInfoList of one shape of every kind.
#include "automation/draw/DrawHost.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/EffectGroups.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/Nodes.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "shapes/SelectSame.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>
#include "support/GuiBenchMain.h"

using namespace qv;
using namespace qv::draw;

namespace {

constexpr int kShapes = 100000;

ColorValue colourOf(int i) {
    return ColorValue::cmyk((i % 10) * 10, 100, 100, 0);
}

struct Fixture {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = app.CreateDocument();
    std::vector<Shape> shapes;
    Shape sample;
    SelectSame* form = nullptr;

    Fixture() {
        // Attached as the commands attach, so that 取所选对象属性 finds the document.
        CDRVersionName = QStringLiteral("CorelDRAW 2021");
        CDRActiveDoc = doc;
        Layer layer = doc.ActiveLayer();
        doc.BeginCommandGroup(QStringLiteral("fill"));
        shapes.reserve(kShapes);
        for (int i = 0; i < kShapes; ++i) {
            const double x = (i % 400) * 12, y = (i / 400) * 3;
            const double width = 1 + (i / 7) % 10; // 1 .. 10 mm
            Shape s = (i % 3 == 0) ? layer.CreateEllipse(x, y + 2, x + width, y)
                                   : layer.CreateRectangle(x, y + 2, x + width, y);
            s.ApplyUniformFill(Color(colourOf(i / 3)));
            shapes.push_back(s);
        }
        doc.EndCommandGroup();
        sample = shapes[1]; // a rectangle
        form = new SelectSame;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void chooseIn(SelectSame* form, const QString& label, const QString& condition, const QString& parameter = {}) {
    FlexGrid* g = form->Grid1;
    for (int r = 1; r < g->Rows(); ++r) {
        if (g->CellText(r, SelectSame::ColLabel) != label)
            continue;
        const QStringList choices = g->CellText(r, SelectSame::ColChoices).split(u'|');
        form->ConditionRow = r;
        form->ConditionList->clear();
        form->ConditionList->addItems(choices);
        form->ConditionList_Click(int(choices.indexOf(condition)));
        if (!parameter.isEmpty())
            g->SetCellText(r, SelectSame::ColParameter, parameter);
    }
}

// The sample's type, its width within 1.5 mm and its fill colour.
void chooseConditions(Fixture& f) {
    f.sample.CreateSelection();
    f.form->CommandGet_Click();
    chooseIn(f.form, QStringLiteral("CQL类型"), QStringLiteral("相同"));
    chooseIn(f.form, QStringLiteral("宽"), QStringLiteral("容差"), QStringLiteral("1.5"));
    chooseIn(f.form, QStringLiteral("均匀填充色"), QStringLiteral("相同"));
}

void BM_SelectByQuery(benchmark::State& state) {
    Fixture& f = fixture();
    chooseConditions(f);
    for (auto _ : state) {
        f.doc.ClearSelection();
        f.form->SelectByQuery();
    }
    state.counters["found"] = f.doc.SelectionRange().Count();
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_SelectByQuery)->Unit(benchmark::kMillisecond);

// The host's part of it: the same query text searched over the page, nothing selected.
void BM_FindShapesOfTheQuery(benchmark::State& state) {
    Fixture& f = fixture();
    chooseConditions(f);
    const QString query = f.form->SelectQuery();
    const Shapes page = f.doc.ActivePage().Shapes();
    int found = 0;
    for (auto _ : state)
        found = page.FindShapes(QString(), 0, true, query).Count();
    state.counters["found"] = found;
    state.SetLabel(query.toStdString());
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_FindShapesOfTheQuery)->Unit(benchmark::kMillisecond);

struct Plain {
    int type;
    double width;
    ColorValue fill;
    int fillType;
};

// The physical limit: type, width and fill colour of every shape read once from the
// model into plain arrays, the three conditions tested there.
void BM_ReadIntoArraysAndTest(benchmark::State& state) {
    Fixture& f = fixture();
    const internal::ShapeData& s = f.sample.node()->d;
    const double sampleWidth = internal::shapeBox(*f.sample.node()).width();
    std::vector<Plain> plain(f.shapes.size());
    std::vector<int> hits;
    for (auto _ : state) {
        for (size_t i = 0; i < f.shapes.size(); ++i) {
            const internal::ShapeNode& n = *f.shapes[i].node();
            plain[i] = {n.d.type, internal::shapeBox(n).width(), n.d.fill.uniform, n.d.fill.type};
        }
        hits.clear();
        for (size_t i = 0; i < plain.size(); ++i) {
            const Plain& p = plain[i];
            if (p.type == s.type && std::abs(p.width - sampleWidth) <= 1.5 && p.fillType == 1 &&
                p.fill == s.fill.uniform)
                hits.push_back(int(i));
        }
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] = double(hits.size());
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_ReadIntoArraysAndTest)->Unit(benchmark::kMillisecond);

// One shape of every kind the catalogue has rows for.
void BM_GetShpInfoListOfEveryKind(benchmark::State& state) {
    Document doc = fixture().app.CreateDocument();
    CDRActiveDoc = doc;
    Layer layer = doc.ActiveLayer();
    std::vector<Shape> kinds;
    Shape r = layer.CreateRectangle(0, 10, 10, 0);
    r.ApplyUniformFill(Color(ColorValue::cmyk(0, 100, 0, 0)));
    kinds.push_back(r);
    Shape fountain = layer.CreateRectangle(20, 10, 30, 0);
    fountain.Fill().ApplyFountainFill(Color(ColorValue::cmyk(0, 100, 0, 0)), Color(ColorValue::cmyk(100, 0, 0, 0)));
    kinds.push_back(fountain);
    Shape extruded = layer.CreateRectangle(40, 10, 50, 0);
    {
        internal::ChangeScope scope(doc.node().get(), QStringLiteral("effect"));
        auto part = internal::newShape(doc.node().get(), internal::TypeRectangle);
        part->d.rect = QRectF(40, 0, 1, 1);
        internal::makeEffectGroup(doc.node().get(), extruded.node(), 1, 2, {part});
    }
    kinds.push_back(extruded);
    kinds.push_back(layer.CreateEllipse(60, 10, 70, 0));
    kinds.push_back(layer.CreatePolygon(80, 10, 90, 0, 5, 1));
    kinds.push_back(layer.CreateArtisticText(0, 20, QStringLiteral("artistic text")));
    kinds.push_back(layer.CreateParagraphText(0, 40, 30, 30, QStringLiteral("paragraph\rtext")));
    Shape curve = layer.CreateRectangle(100, 10, 110, 0);
    curve.ConvertToCurves();
    kinds.push_back(curve);
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::gray);
    kinds.push_back(layer.CreateBitmap(image, 120, 10, 130, 0));
    ShapeRange members;
    members.Add(layer.CreateRectangle(140, 10, 150, 0));
    members.Add(layer.CreateEllipse(160, 10, 170, 0));
    kinds.push_back(members.Group());
    for (auto _ : state)
        for (const Shape& s : kinds)
            benchmark::DoNotOptimize(SelectSame::GetShpInfoList(s));
    state.counters["kinds"] = double(kinds.size());
    state.SetItemsProcessed(state.iterations() * int64_t(kinds.size()));
}
BENCHMARK(BM_GetShpInfoListOfEveryKind)->Unit(benchmark::kMicrosecond);

} // namespace

QV_WIDGETS_BENCHMARK_MAIN()
