// The reading order of boxes in clear bands against the plain queries: on generated
// layouts (rows and columns near and beyond the edge reach, boxes reaching into the next
// row, overlaps, equal boxes), wherever the band order takes a layout, every answer while
// the shapes leave (one by one, and now and then another with the answer) is the shape the
// queries give on the range as it stands.
#include "common/B_SortShapeRange_Bands.h"

#include "support/DrawDocumentFixture.h"
#include "support/ReadingOrderLayouts.h"
#include "support/ReadingOrderReference.h"

#include <gtest/gtest.h>

using namespace qv;
using draw::Shape;
using draw::ShapeRange;

namespace {

class BandOrder : public test::DrawDocumentFixture {
protected:
    int below(int n) { return m_layouts.below(n); }
    bool chance(int percent) { return m_layouts.chance(percent); }

    QList<Shape> layout() {
        QList<Shape> out;
        m_layouts.layout([&](double l, double b, double r, double t) {
            out << rect(QStringLiteral("s%1").arg(out.size()), l, b, r, t);
        });
        return out;
    }

    test::ReadingOrderLayouts m_layouts{20261214};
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
