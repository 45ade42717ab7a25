// The chart's picture side: vector directions, label boxes, the preview hit test, moving
// and shuffling sectors, and the preview drawn.
#include "colour/C_ChartAPI.h"
#include "common/Rnd.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace qv;

namespace {

SectorList sweeps(const QList<float> &s) {
    SectorList list;
    for (qsizetype i = 0; i < s.size(); ++i) {
        SectorInfo x;
        x.Id = QString::number(i);
        x.SweepAngle = s[i];
        x.RadiusRatio = 1;
        list.append(x);
    }
    RunningStartAngles(list);
    return list;
}

QString order(const SectorList &list) {
    QStringList ids;
    for (const SectorInfo &s : list)
        ids << s.Id + QStringLiteral("@") + QString::number(double(s.StartAngle));
    return ids.join(u' ');
}

// The preview point at a counter-clockwise angle (y up) and a distance from the centre.
QPointF at(double cx, double cy, double degrees, double distance) {
    const double a = degrees * M_PI / 180;
    return {cx + distance * std::cos(a), cy - distance * std::sin(a)};
}

} // namespace

TEST(ChartEngine, VectorAngleByItsNineRows) {
    struct Case {
        qint32 dx, dy;
        double degrees;
    } cases[] = {
        {5, 0, 0},    {3, 3, 45},   {0, 7, 90}, {-2, 2, 135},           {-4, 0, 180},          {-1, -1, 225},
        {0, -9, 270}, {1, -1, 315}, {0, 0, 0},  {1, -100000, 270.0006}, {100000, -1, 359.9994}};
    for (const Case &c : cases)
        EXPECT_NEAR(GetVectorAngle(c.dx, c.dy), c.degrees, 1e-3) << c.dx << "," << c.dy;
    for (qint32 dx = -30; dx <= 30; ++dx)
        for (qint32 dy = -30; dy <= 30; ++dy) {
            const double a = GetVectorAngle(dx, dy);
            EXPECT_TRUE(a >= 0 && a < 360) << dx << "," << dy << " " << a;
        }
}

TEST(ChartEngine, LabelBoxSitsInTheSectorsMiddleDirection) {
    LabelRect box;
    GetSectorLabelRect(100, 100, 200, 200, 0, 90, box);
    EXPECT_NEAR(box.Left, 125, 1e-3);
    EXPECT_NEAR(box.Top, 125, 1e-3);
    EXPECT_NEAR(box.Right, 175, 1e-3);
    EXPECT_NEAR(box.Bottom, 175, 1e-3);
    // One sector of 360: a box of nearly no size, half the radius R/2 left of the centre.
    GetSectorLabelRect(100, 100, 200, 200, 0, 360, box);
    EXPECT_NEAR(box.Left, 100 - std::sqrt(2.0) * 50, 1e-3);
    EXPECT_NEAR(box.Top, 100, 1e-3);
    EXPECT_NEAR(box.Right - box.Left, 0, 1e-4);
}

TEST(ChartEngine, HitTestByAngleWithTheFirstSectorClosingAt360) {
    const SectorList two = sweeps({90, 270});
    struct Case {
        QPointF point;
        qint32 sector;
    } cases[] = {
        {at(100, 100, 350, 50), 0}, // just below the 3 o'clock line on screen
        {at(100, 100, 280, 50), 0},
        {at(100, 100, 260, 50), 1},
        {at(100, 100, 90, 50), 1}, // 12 o'clock
        {{150, 100}, 0},           // the 3 o'clock line itself
        {{100, 100}, 0},           // the centre
        {{199, 199}, 0},           // a corner: still within twice the half-size
        {{400, 100}, -1},          // far outside the picture
    };
    for (const Case &c : cases)
        EXPECT_EQ(HitTestSector(two, 200, 200, c.point.x(), c.point.y()), c.sector)
            << c.point.x() << "," << c.point.y();
    // Sectors that leave part of the circle free: a click there is a real miss.
    EXPECT_EQ(HitTestSector(sweeps({90}), 200, 200, 100, 40), -1);
    EXPECT_EQ(HitTestSector(SectorList(), 200, 200, 100, 40), -1);
    // A wide picture: the smaller half-size limits the radius.
    EXPECT_EQ(HitTestSector(two, 300, 100, 260, 50), -1);
    EXPECT_EQ(HitTestSector(two, 300, 100, 240, 50), 0);
}

TEST(ChartEngine, MoveSectorInsertsOrExchangesKeepingTheCircleWhole) {
    struct Case {
        qint32 from, to;
        bool insert;
        const char *result;
    } cases[] = {
        {0, 2, true, "1@0 2@20 0@50"},  {2, 0, true, "2@0 0@30 1@40"},  {1, 2, true, "0@0 2@10 1@40"},
        {0, 1, false, "1@0 0@20 2@30"}, {1, 0, false, "1@0 0@20 2@30"}, {0, 2, false, "2@0 1@30 0@50"},
        {2, 0, false, "2@0 1@30 0@50"}, {2, 1, false, "0@0 2@10 1@40"},
    };
    for (const Case &c : cases) {
        SectorList list = sweeps({10, 20, 30});
        EXPECT_TRUE(MoveSector(list, c.from, c.to, c.insert));
        EXPECT_EQ(order(list), QString::fromLatin1(c.result))
            << c.from << "->" << c.to << (c.insert ? " insert" : " exchange");
    }
    SectorList same = sweeps({10, 20, 30});
    EXPECT_FALSE(MoveSector(same, 1, 1, true));
    EXPECT_FALSE(MoveSector(same, 1, 1, false));
    EXPECT_EQ(order(same), QStringLiteral("0@0 1@10 2@30"));
    EXPECT_THROW(MoveSector(same, 0, 3, true), std::out_of_range);

    // Any move: the sectors stay contiguous from 0 and each keeps its sweep and identity.
    Randomize(11);
    for (int round = 0; round < 300; ++round) {
        QList<float> s;
        const int n = 2 + int(Rnd() * 8);
        for (int i = 0; i < n; ++i)
            s << float(1 + int(Rnd() * 90));
        SectorList list = sweeps(s);
        const qint32 f = qint32(Rnd() * n), t = qint32(Rnd() * n);
        MoveSector(list, f, t, round % 2 == 0);
        float start = 0;
        for (const SectorInfo &x : list) {
            EXPECT_NEAR(x.StartAngle, start, 1e-3);
            EXPECT_FLOAT_EQ(x.SweepAngle, s[x.Id.toInt()]);
            start += x.SweepAngle;
        }
    }
}

TEST(ChartEngine, ShuffleGivesEveryOrderAndTheIdentityWithoutRndSort) {
    QList<qint32> data(5, -1);
    GeneralRandom(data, false);
    EXPECT_EQ(data, (QList<qint32>{0, 1, 2, 3, 4}));

    Randomize(3);
    GeneralRandom(data, true);
    const QList<qint32> first = data;
    Randomize(3);
    GeneralRandom(data, true);
    EXPECT_EQ(data, first); // the fixed source gives the same order
    QList<qint32> sorted = data;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (QList<qint32>{0, 1, 2, 3, 4}));

    std::map<QList<qint32>, int> seen;
    QList<qint32> two(2);
    for (int i = 0; i < 200; ++i) {
        GeneralRandom(two, true);
        ++seen[two];
    }
    EXPECT_EQ(seen.size(), 2u);

    std::map<QList<qint32>, int> three;
    QList<qint32> d3(3);
    for (int i = 0; i < 6000; ++i) {
        GeneralRandom(d3, true);
        ++three[d3];
    }
    ASSERT_EQ(three.size(), 6u);
    for (const auto &[orderSeen, count] : three)
        EXPECT_NEAR(count, 1000, 150);
}

namespace {

QRgb pixel(const QImage &image, QPointF p) {
    return image.pixel(p.toPoint()) & 0xFFFFFF;
}

} // namespace

// The preview: white outside the pies, each pie in its colour clockwise from 3 o'clock, a
// single sector a full disc, a rose sector of ratio 0 nothing but its label.
TEST(ChartEngine, PreviewDrawsPiesInTheirColoursAndPlaces) {
    QImage picture(200, 200, QImage::Format_ARGB32_Premultiplied);
    SectorList list = sweeps({90, 270});
    list[0].Color = 0x0000FF; // red
    list[1].Color = 0xFF0000; // blue
    ASSERT_TRUE(DrawChart(picture, list));
    EXPECT_EQ(pixel(picture, {2, 2}), 0xFFFFFFu);
    EXPECT_EQ(pixel(picture, at(100, 100, 290, 80)), 0xFF0000u); // lower right on screen
    EXPECT_EQ(pixel(picture, at(100, 100, 120, 80)), 0x0000FFu); // upper left

    SectorList disc = sweeps({360});
    disc[0].Color = 0x00FF00;
    disc[0].Text = QStringLiteral("一等奖");
    ASSERT_TRUE(DrawChart(picture, disc));
    for (double deg : {10.0, 100.0, 200.0, 300.0})
        EXPECT_EQ(pixel(picture, at(100, 100, deg, 90)), 0x00FF00u) << deg;

    SectorList rose = sweeps({180, 180});
    rose[0].RadiusRatio = 0;
    rose[0].Text = QStringLiteral("零零零零");
    rose[0].Color = 0x0000FF;
    rose[1].RadiusRatio = 0.5f;
    rose[1].Color = 0xFF0000;
    ASSERT_TRUE(DrawChart(picture, rose));
    EXPECT_EQ(pixel(picture, at(100, 100, 270, 80)), 0xFFFFFFu); // the empty sector's place
    int dark = 0;
    LabelRect box;
    GetSectorLabelRect(100, 100, 200, 200, rose[0].StartAngle, rose[0].SweepAngle, box);
    for (int y = int(box.Top); y < int(box.Top) + 14; ++y)
        for (int x = int(box.Left); x < int(box.Left) + 44; ++x)
            dark += qGray(picture.pixel(x, y)) < 128;
    EXPECT_GT(dark, 5); // the label is drawn all the same
    int red = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            red += (picture.pixel(x, y) & 0xFFFFFF) == 0xFF0000u;
    EXPECT_EQ(red, 0);
}
