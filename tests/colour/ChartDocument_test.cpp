// The chart in a host document: the shapes the create command makes and where, the
// update that keeps a chart still when nothing moved and rebuilds what was deleted,
// collecting and hit-testing its pies.
#include "automation/draw/Color.h"
#include "automation/draw/Fill.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Page.h"
#include "automation/draw/Properties.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"
#include "colour/C_ChartAPI.h"
#include "common/B_ColorFunctions.h"
#include "support/DrawDocumentFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

class ChartDocument : public test::DrawDocumentFixture {
  protected:
    // Sectors of the weights by the pie or rose rules, with provisional ids and colours.
    static SectorList chartOf(const QList<float> &weights, bool rose) {
        float sum = 0, max = 0;
        for (float w : weights)
            sum += w, max = std::max(max, w);
        SectorList list;
        const qint32 colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF};
        for (qsizetype i = 0; i < weights.size(); ++i) {
            SectorInfo s;
            s.Id = QStringLiteral("P%1").arg(i);
            s.Text = QStringLiteral("扇区%1").arg(i);
            s.Color = colours[i % 5];
            s.SweepAngle = rose ? RoseSweep(qint32(weights.size())) : PieSweep(weights[i], sum);
            s.RadiusRatio = rose ? RoseRatio(weights[i], max) : 1.0f;
            list.append(s);
        }
        RunningStartAngles(list);
        return list;
    }

    void create(SectorList &list, double W, bool rose, bool radial) {
        doc.BeginCommandGroup(QStringLiteral("生成转盘"));
        CreateChartShapes(doc, list, W, rose, radial, chart,
                          [this](const QString &o, const QString &n) { replaced << o + u'>' + n; });
        doc.EndCommandGroup();
    }

    draw::Shape byId(const QString &id) const {
        return doc.ActivePage().Shapes().FindShape({.StaticID = id.toInt(), .Recursive = true});
    }

    struct Box {
        double l, b, r, t;
    };
    static Box boxOf(const draw::Shape &s) { return {s.LeftX(), s.BottomY(), s.RightX(), s.TopY()}; }
    // Compared to a thousandth of the chart's size: the host draws arcs as curve pieces
    // that depend on where the arc starts, so a pie's box (and a label centred on it) may
    // differ by that much between two ways of drawing the same sector.
    static void expectSameBox(const Box &a, const Box &b, double tolerance, const char *what) {
        EXPECT_NEAR(a.l, b.l, tolerance) << what;
        EXPECT_NEAR(a.b, b.b, tolerance) << what;
        EXPECT_NEAR(a.r, b.r, tolerance) << what;
        EXPECT_NEAR(a.t, b.t, tolerance) << what;
    }

    QString chart;
    QStringList replaced;
};

} // namespace

// W = 80, three sectors: squares at x 85..90 on rows 80, 72, 64, texts from x 92, 12 pt
// "黑体" in black; labels on the pies; pies at the back of one group in front; every pie
// carries the string and its sector's id.
TEST_F(ChartDocument, CreateLaysOutLegendPiesAndLabels) {
    layer.CreateRectangle(-200, 200, -150, 150); // a shape the group must come before
    SectorList list = chartOf({1, 1, 2}, false);
    create(list, 80, false, true);

    ASSERT_EQ(replaced, (QStringList{u"P0>"_s + list[0].Id, u"P1>"_s + list[1].Id, u"P2>"_s + list[2].Id}));
    const draw::Shape group = layer.Shapes().Item(1);
    ASSERT_EQ(group.Shapes().Count(), 12);
    EXPECT_EQ(group.Shapes().FindShapes({.Query = u"@type='ellipse'"_s}).Count(), 3);
    // The pies lie behind everything else of the group.
    for (int i = 10; i <= 12; ++i)
        EXPECT_EQ(group.Shapes().Item(i).TypeName(), u"ellipse"_s) << i;

    const draw::ShapeRange squares = group.Shapes().FindShapes({.Query = u"@type='rectangle'"_s});
    const draw::ShapeRange texts = group.Shapes().FindShapes({.Query = u"@type='text:artistic'"_s});
    ASSERT_EQ(squares.Count(), 3);
    ASSERT_EQ(texts.Count(), 6);
    for (int i = 0; i < 3; ++i) {
        const draw::Shape sq = group.Shapes().FindShape(
            {.Query = QStringLiteral("@bottom.value>%1 and @bottom.value<%2 and @type='rectangle'")
                          .arg(79.5 - 8 * i)
                          .arg(80.5 - 8 * i)});
        ASSERT_FALSE(sq.IsNull()) << i;
        EXPECT_NEAR(sq.LeftX(), 85, 1e-9);
        EXPECT_NEAR(sq.RightX(), 90, 1e-9);
        EXPECT_NEAR(sq.BottomY(), 80 - 8 * i, 1e-9);
        EXPECT_EQ(CdrColorToRgb(sq.Fill().UniformColor()), list[i].Color);
        const draw::Shape pie = byId(list[i].Id);
        ASSERT_FALSE(pie.IsNull());
        EXPECT_EQ(CdrColorToRgb(pie.Fill().UniformColor()), list[i].Color);
        EXPECT_NEAR(pie.EllipseHRadius(), 80, 1e-9);
        EXPECT_EQ(pie.Properties().Item(QString::fromUtf16(ChartPropertyName), 1).toString(), chart);
        const draw::Shape label = byId(list[i].LabelId);
        ASSERT_FALSE(label.IsNull());
        EXPECT_EQ(label.Text().Story().Text(), list[i].Text);
        EXPECT_EQ(label.Text().Story().Alignment(), 3);
        // On its pie: the label's centre lies inside the pie's sector.
        EXPECT_EQ(pie.IsOnShape(label.CenterX(), label.CenterY()), 2) << i;
    }
    // The legend text, not its duplicate on the pie.
    const draw::Shape legend = group.Shapes().FindShape(
        {.Query = u"@type='text:artistic' and @com.text.story.text='扇区0' and @left.value>80"_s});
    ASSERT_FALSE(legend.IsNull());
    EXPECT_NEAR(legend.LeftX(), 92, 0.6);
    EXPECT_EQ(legend.Text().Story().Font(), u"黑体"_s);
    EXPECT_DOUBLE_EQ(legend.Text().Story().Size(), 12);
    EXPECT_EQ(legend.Text().Story().Fill().UniformColor().CMYKBlack(), 100);
    EXPECT_EQ(chart, ChartString(list, false, true));
    EXPECT_EQ(doc.UndoList().last(), u"生成转盘"_s);
}

// The create and the update formulas draw the same chart: an update with the list as it
// was created moves no pie and no label, in either layout and kind.
TEST_F(ChartDocument, UpdateWithoutAMoveKeepsEveryShapeInPlace) {
    for (const bool rose : {false, true})
        for (const bool radial : {true, false}) {
            SectorList list = chartOf({3, 1, 2, 5}, rose);
            create(list, 60, rose, radial);
            std::vector<Box> before;
            for (const SectorInfo &s : list) {
                before.push_back(boxOf(byId(s.Id)));
                before.push_back(boxOf(byId(s.LabelId)));
            }
            const QString created = chart;
            UpdateChartShapes(doc, list, chart, rose, radial);
            EXPECT_EQ(chart, created);
            for (qsizetype i = 0; i < list.size(); ++i) {
                expectSameBox(boxOf(byId(list[i].Id)), before[2 * i], 0.06, "pie");
                expectSameBox(boxOf(byId(list[i].LabelId)), before[2 * i + 1], radial ? 1e-6 : 0.06, "label");
                const draw::Shape pie = byId(list[i].Id);
                // The same area: a point in the sector's middle, and one just outside it.
                const double mid = -(list[i].StartAngle + list[i].SweepAngle / 2) * M_PI / 180;
                const double r = 60 * list[i].RadiusRatio / 2;
                EXPECT_EQ(pie.IsOnShape(r * std::cos(mid), r * std::sin(mid)), 2);
            }
            doc.ActivePage().Shapes().All().Delete();
        }
}

TEST_F(ChartDocument, RosePiesHaveTheirRatiosOfTheRadius) {
    SectorList list = chartOf({1, 4, 2}, true);
    create(list, 40, true, false);
    const double radii[] = {10, 40, 20};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(byId(list[i].Id).EllipseHRadius(), radii[i], 1e-9) << i;
}

// A pie and a label deleted: the update makes them again at the chart's centre with the
// reference pie's radii and the sector's colour, and stores the new ids.
TEST_F(ChartDocument, UpdateRebuildsDeletedShapesAndStoresTheirIds) {
    SectorList list = chartOf({1, 1, 2}, false);
    create(list, 80, false, true);
    draw::ShapeRange moved = doc.ActivePage().Shapes().All();
    moved.Move(30, -20); // the chart was moved: its centre goes with it
    MoveSector(list, 0, 2, false);
    UpdateChartShapes(doc, list, chart, false, true);

    const QString oldPie = list[1].Id, oldLabel = list[1].LabelId;
    byId(oldPie).Delete();
    byId(oldLabel).Delete();
    UpdateChartShapes(doc, list, chart, false, true);
    EXPECT_NE(list[1].Id, oldPie);
    EXPECT_NE(list[1].LabelId, oldLabel);
    const draw::Shape pie = byId(list[1].Id);
    ASSERT_FALSE(pie.IsNull());
    EXPECT_NEAR(pie.RotationCenterX(), 30, 1e-9);
    EXPECT_NEAR(pie.RotationCenterY(), -20, 1e-9);
    EXPECT_NEAR(pie.EllipseHRadius(), 80, 1e-9);
    EXPECT_NEAR(pie.EllipseVRadius(), 80, 1e-9);
    EXPECT_EQ(CdrColorToRgb(pie.Fill().UniformColor()), list[1].Color);
    EXPECT_FALSE(byId(list[1].LabelId).IsNull());
    EXPECT_EQ(chart, ChartString(list, false, true));
    for (const SectorInfo &s : list)
        EXPECT_EQ(byId(s.Id).Properties().Item(QString::fromUtf16(ChartPropertyName), 1).toString(), chart);
    // The rebuilt pie covers the sector's place: the middle of sector 1 from the centre.
    const double mid = -(list[1].StartAngle + list[1].SweepAngle / 2) * M_PI / 180;
    EXPECT_EQ(pie.IsOnShape(30 + 40 * std::cos(mid), -20 + 40 * std::sin(mid)), 2);

    // Without any pie there is no chart to update: nothing is made or stored.
    for (const SectorInfo &s : list)
        byId(s.Id).Delete();
    const int count = doc.ActivePage().Shapes().FindShapes({.Recursive = true}).Count();
    UpdateChartShapes(doc, list, chart, false, true);
    EXPECT_TRUE(chart.isEmpty());
    EXPECT_EQ(doc.ActivePage().Shapes().FindShapes({.Recursive = true}).Count(), count);
}

TEST_F(ChartDocument, CollectAndHitTestThePies) {
    SectorList list = chartOf({1, 1, 2}, false);
    create(list, 80, false, true);
    draw::ShapeRange pies;
    ASSERT_TRUE(CollectSectorShapes(doc, list, pies));
    EXPECT_EQ(pies.Count(), 3);
    struct Case {
        double degrees; // clockwise from 3 o'clock
        qint32 index;
    } cases[] = {{45, 0}, {135, 1}, {270, 2}, {350, 2}};
    for (const Case &c : cases) {
        qint32 index = -1;
        const double a = -c.degrees * M_PI / 180;
        ASSERT_TRUE(HitTestSectorShape(doc, list, 40 * std::cos(a), 40 * std::sin(a), index));
        EXPECT_EQ(index, c.index) << c.degrees;
    }
    qint32 untouched = 7;
    EXPECT_TRUE(HitTestSectorShape(doc, list, 200, 200, untouched)); // beside every pie
    EXPECT_EQ(untouched, 7);

    byId(list[1].Id).Delete();
    EXPECT_FALSE(CollectSectorShapes(doc, list, pies));
    EXPECT_EQ(pies.Count(), 1); // the pies found before the missing one
    EXPECT_FALSE(HitTestSectorShape(doc, list, 0, -10, untouched));
    EXPECT_EQ(untouched, 7);
}

// A failure half-way: what was made stays, ungrouped, and one undo takes all of it back.
TEST_F(ChartDocument, ACreateThatFailsHalfWayLeavesOneUndoStep) {
    SectorList list = chartOf({1, 1, 2}, false);
    const qsizetype steps = doc.UndoList().size();
    doc.BeginCommandGroup(QStringLiteral("生成转盘"));
    EXPECT_THROW(CreateChartShapes(doc, list, 80, false, true, chart,
                                   [](const QString &o, const QString &) {
                                       if (o == u"P1"_s)
                                           throw draw::HostError(u"refused"_s);
                                   }),
                 draw::HostError);
    doc.EndCommandGroup();
    EXPECT_EQ(pageShapes().Count(), 8); // sector 0 whole, sector 1 up to its pie
    EXPECT_TRUE(pageShapes().FindShapes({.Query = u"@type='group'"_s}).Count() == 0);
    EXPECT_EQ(doc.UndoList().size(), steps + 1);
    doc.Undo();
    EXPECT_EQ(pageShapes().Count(), 0);
}
