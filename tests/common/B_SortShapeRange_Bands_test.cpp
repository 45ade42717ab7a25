// The reading order of boxes in clear bands against the plain queries: on generated
// layouts (rows and columns near and beyond the edge reach, boxes reaching into the next
// row, overlaps, equal boxes), wherever the band order takes a layout, every answer while
// the shapes leave (one by one, and now and then another with the answer) is the shape the
// queries give on the range as it stands.
#include "common/B_SortShapeRange_Bands.h"

#include "support/DrawDocumentFixture.h"
#include "support/ReadingOrderReference.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace qv;
using draw::Shape;
using draw::ShapeRange;

namespace {

class BandOrder : public test::DrawDocumentFixture {
protected:
    int below(int n) { return int(m_rng.bounded(n)); }
    bool chance(int percent) { return below(100) < percent; }
    // An offset at, near or beyond the reach of the edge search (0.01), or none.
    double jitter() {
        static const double steps[] = {0, 0, 0, 0.003, 0.0099, 0.01, 0.0101, 0.02, 0.5, 2};
        const double d = steps[below(int(std::size(steps)))];
        return chance(50) ? d : -d;
    }

    QList<Shape> layout() {
        QList<Shape> out;
        const auto add = [&](double l, double b, double r, double t) {
            out << rect(QStringLiteral("s%1").arg(out.size()), l, b, r, t);
        };
        const int rows = 1 + below(5), cols = 1 + below(5);
        const double pitchX = chance(20) ? 0.015 * (1 + below(3)) : 6 + below(20);
        const double pitchY = 4 + below(6);
        switch (below(4)) {
        case 0: // a price list: uneven widths, each row or column nudged or not
            for (int r = 0; r < rows; ++r) {
                const double rowJitter = chance(30) ? jitter() : 0;
                for (int c = 0; c < cols; ++c) {
                    const double l = c * pitchX + (chance(15) ? jitter() : 0), t = -r * pitchY + rowJitter;
                    add(l, t - pitchY * 0.6 - (chance(30) ? jitter() : 0), l + pitchX * 0.7, t + (chance(15) ? jitter() : 0));
                }
            }
            break;
        case 1: // tall boxes reaching below the next row's top, or past its middle
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    const double l = c * pitchX, t = -r * pitchY;
                    const double h = chance(25) ? pitchY * (1 + below(3) * 0.4) : pitchY * 0.6;
                    add(l, t - h, l + pitchX * 0.8, t);
                }
            break;
        case 2: // equal boxes, and boxes overlapping their neighbours
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    const double l = c * pitchX, t = -r * pitchY;
                    add(l, t - pitchY * 0.5, l + pitchX * (chance(20) ? 1.5 : 0.6), t);
                    if (chance(10))
                        add(l, t - pitchY * 0.5, l + pitchX * 0.6, t);
                }
            break;
        default: // anything anywhere
            for (int k = 0; k < rows * cols; ++k) {
                const double l = below(40) * 0.5, b = below(40) * 0.5;
                add(l, b, l + 0.5 + below(12) * 0.5, b + 0.5 + below(8) * 0.5);
            }
            break;
        }
        return out;
    }

    QRandomGenerator m_rng{20261214};
};

TEST_F(BandOrder, EveryAnswerIsThePlainQueriesAnswerWhereverTheLayoutIsTaken) {
    int taken = 0, declined = 0;
    for (int round = 0; round < 400; ++round) {
        layer.Shapes().All().Delete();
        const QList<Shape> shapes = layout();
        std::vector<double> box;
        for (const Shape& s : shapes)
            box.insert(box.end(), {s.LeftX(), s.TopY(), s.RightX(), s.BottomY()});
        const int order = below(8);
        const double tolerance = chance(60) ? 0 : chance(50) ? 0.015 : 3;
        BandReadingOrder bands(box, order, tolerance);
        if (!bands.usable()) {
            ++declined;
            continue;
        }
        ++taken;
        ShapeRange left(shapes);
        while (left.Count() > 0) {
            SCOPED_TRACE(testing::Message() << "round " << round << " order " << order << " tolerance " << tolerance
                                            << " left " << left.Count());
            const Shape want = test::referenceFirst(left, order, tolerance);
            const int got = bands.first();
            ASSERT_GE(got, 0);
            ASSERT_EQ(shapes[got].Name(), want.Name());
            left.RemoveRange(ShapeRange({want}));
            bands.release(got);
            // A cell takes the shapes overlapping its first one: any other may go with it.
            if (left.Count() > 1 && chance(20)) {
                const Shape other = left.Shapes(1 + below(left.Count()));
                bands.release(int(shapes.indexOf(other)));
                left.RemoveRange(ShapeRange({other}));
            }
        }
        EXPECT_EQ(bands.first(), -1);
    }
    // Both ways are met: the comparison above is not empty, and layouts near the limits
    // are left to the index.
    EXPECT_GT(taken, 100);
    EXPECT_GT(declined, 50);
}

TEST_F(BandOrder, NoShapesIsAnEmptyOrder) {
    BandReadingOrder bands({}, 1, 0);
    ASSERT_TRUE(bands.usable());
    EXPECT_EQ(bands.first(), -1);
    EXPECT_THROW(BandReadingOrder({}, 8, 0), std::out_of_range);
}

} // namespace
