// The order the numbering takes its shapes in against the drain it stands for (each shape
// the one GetFirstShapeInOrder answers on what is left): on generated layouts of rows and
// columns near and beyond the edge reach, boxes reaching into the next row, overlaps and
// equal boxes, read both rows first and columns first; and what the working range keeps
// when a text fails half-way.
#include "support/DrawDocumentFixture.h"
#include "support/ReadingOrderLayouts.h"

#include "automation/draw/internal/Core.h"
#include "common/B_SortShapeRange.h"
#include "common/B_SortShapeRange_Bands.h"
#include "shapes/C_BatchOperations.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Shape;
using draw::ShapeRange;

namespace {

class NumberingOrder : public DrawDocumentFixture {
protected:
    void TearDown() override {
        draw::internal::ChangeProbe = {};
        DrawDocumentFixture::TearDown();
    }

    int below(int n) { return m_layouts.below(n); }
    bool chance(int percent) { return m_layouts.chance(percent); }

    QList<Shape> layout() {
        QList<Shape> out;
        const auto add = [&](double l, double b, double r, double t) {
            out << rect(u"s%1"_s.arg(out.size()), l, b, r, t);
        };
        if (chance(25)) {
            // The grid of the benchmark, some rows or shapes nudged.
            const int rows = 1 + below(6), cols = 1 + below(6);
            for (int r = 0; r < rows; ++r) {
                const double rowJitter = chance(20) ? m_layouts.jitter() : 0;
                for (int c = 0; c < cols; ++c) {
                    const double l = c * 15.0 + (chance(10) ? m_layouts.jitter() : 0), t = 800 - r * 15.0 + rowJitter;
                    add(l, t - 10, l + 10, t);
                }
            }
        } else {
            m_layouts.layout(add);
        }
        // The range in an order of its own, not the order made.
        for (qsizetype i = out.size() - 1; i > 0; --i)
            out.swapItemsAt(i, below(int(i + 1)));
        return out;
    }

    static QStringList drain(const QList<Shape>& shapes, qint32 order) {
        ShapeRange left(shapes);
        QStringList out;
        while (left.Count() > 0) {
            const Shape s = GetFirstShapeInOrder(left, order, 0);
            out << s.Name();
            left.Remove(left.IndexOf(s));
        }
        return out;
    }

    static bool inBands(const QList<Shape>& shapes, qint32 order) {
        std::vector<double> box;
        for (const Shape& s : shapes)
            box.insert(box.end(), {s.LeftX(), s.TopY(), s.RightX(), s.BottomY()});
        return BandReadingOrder(box, order, 0).usable();
    }

    static NumberingSettings settings(bool vertical) {
        NumberingSettings s;
        s.Prefix = s.Suffix = QString();
        s.Position = u"左侧创建文本"_s;
        s.Vertical = vertical;
        return s;
    }

    ReadingOrderLayouts m_layouts{20261215};
};

TEST_F(NumberingOrder, ShapesAreNumberedInTheOrderOfTheDrain) {
    int banded = 0, asked = 0;
    for (int round = 0; round < 300; ++round) {
        layer.Shapes().All().Delete();
        const QList<Shape> shapes = layout();
        const bool vertical = chance(50);
        const qint32 order = vertical ? 0 : 1;
        SCOPED_TRACE(testing::Message() << "round " << round << " order " << order);
        const QStringList want = drain(shapes, order);
        (inBands(shapes, order) ? banded : asked)++;
        ShapeRange work(shapes);
        const ShapeRange numbered = NumberShapes(work, settings(vertical), layer);
        EXPECT_EQ(work.Count(), 0);
        ASSERT_EQ(namesOf(numbered), want);
        // The text reading n stands at the left edge of the n-th shape.
        QHash<QString, Shape> byName;
        for (const Shape& s : shapes)
            byName.insert(s.Name(), s);
        int texts = 0;
        for (const Shape& t : layer.Shapes().All().items()) {
            if (t.Type() != 6)
                continue;
            ++texts;
            const int n = t.Text().Story().Text().toInt();
            ASSERT_TRUE(n >= 1 && n <= want.size());
            EXPECT_NEAR(t.RightX(), byName.value(want[n - 1]).LeftX(), 1e-9) << n;
        }
        EXPECT_EQ(texts, want.size());
    }
    // Both ways are met: grids read in one sort, and layouts near the limits asked about.
    EXPECT_GT(banded, 60);
    EXPECT_GT(asked, 60);
}

TEST_F(NumberingOrder, AFailedTextLeavesTheShapesNotYetNumberedInTheRange) {
    // A grid read in one sort, and shapes that overlap (read by asking): the third text
    // fails, so the first three shapes have left the range and the rest are still in it.
    QList<Shape> grid, heap;
    for (int i = 0; i < 6; ++i)
        grid << rect(u"g%1"_s.arg(i), (i % 3) * 20.0, 100 - (i / 3) * 20.0, (i % 3) * 20.0 + 10, 110 - (i / 3) * 20.0);
    for (int i = 0; i < 6; ++i)
        heap << rect(u"h%1"_s.arg(i), 200 + i * 3.0, 100 + (i % 2) * 4.0, 210 + i * 3.0, 110 + (i % 2) * 4.0);
    ASSERT_TRUE(inBands(grid, 1));
    ASSERT_FALSE(inBands(heap, 1));
    for (const QList<Shape>& shapes : {grid, heap}) {
        const QStringList order = drain(shapes, 1);
        int texts = 0;
        draw::internal::ChangeProbe = [&](const QString& change) {
            if (change == u"Create Text" && ++texts == 3)
                throw std::runtime_error("the third text");
        };
        ShapeRange work(shapes);
        EXPECT_THROW(NumberShapes(work, settings(false), layer), std::runtime_error);
        draw::internal::ChangeProbe = {};
        QStringList left = namesOf(work);
        left.sort();
        QStringList want = order.mid(3);
        want.sort();
        EXPECT_EQ(left, want) << shapes.front().Name().toStdString();
    }
}

} // namespace
