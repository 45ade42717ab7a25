// The super sort's new places: worked out before anything moves and each object moved once,
// they are where the host's steps put them (each object to its cell, the last one to the
// end of the line, Distribute), and one undo takes them all back exactly.
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Shapes.h"
#include "common/C_LayOutFunctions.h"
#include "shapes/C_EasySort_Place.h"
#include "support/DrawDocumentFixture.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <array>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Shape;
using draw::ShapeRange;

namespace {

using Box = std::array<double, 4>;

class SortPlaces : public DrawDocumentFixture {
protected:
    // Tags of different sizes (a frame and a text, grouped), scattered, in reading order.
    void lay() {
        const double sizes[][2] = {{60, 30}, {40, 20}, {70, 45}, {55, 25}, {30, 12}, {62, 33}};
        for (int i = 0; i < 6; ++i) {
            const double left = 13.0 * i + (i % 2) * 7.25, bottom = 40.0 * i - (i % 3) * 3.5;
            Shape frame = rect(u"f%1"_s.arg(i), left, bottom, left + sizes[i][0], bottom + sizes[i][1]);
            Shape price = layer.CreateArtisticText(left + 3, bottom + 2, u"%1元"_s.arg(i), 0, 0, {}, 12);
            objects << ShapeRange(QList<Shape>{frame, price}).Group();
        }
    }
    static std::vector<Box> boxes(const QList<Shape>& shapes) {
        std::vector<Box> out;
        for (const Shape& s : shapes)
            out.push_back({s.LeftX(), s.TopY(), s.RightX(), s.BottomY()});
        return out;
    }
    // The host's steps one after another, in the order of the list.
    void throughTheHost(bool column, double kWidth, double kHeight) {
        const qint32 n = qint32(objects.size());
        Shape last;
        for (qint32 i = 1; i <= n; ++i) {
            last = objects[qsizetype(std::find(rank.begin(), rank.end(), i) - rank.begin())];
            double x = 0, y = 0;
            GetGridCellOffset(i, kWidth / n, kHeight / n, x, y, column ? 1 : n, 0, 0, true);
            if (column)
                last.Move(sLeft + x - last.LeftX(), sTop + y - last.CenterY());
            else
                last.Move(sLeft + x - last.CenterX(), sTop + y - last.TopY());
        }
        if (column)
            last.SetBottomY(outline.Bottom);
        else
            last.SetRightX(outline.Right);
        ShapeRange(objects).Distribute(column ? 24 : 3);
    }
    // Placed through the host and undone, then placed at once: the same places; undo and
    // redo give back each side exactly.
    void expectSamePlaces(bool column, bool nested, double kWidth, double kHeight) {
        const std::vector<Box> before = boxes(objects);
        doc.BeginCommandGroup(u"host"_s);
        throughTheHost(column, kWidth, kHeight);
        doc.EndCommandGroup();
        const std::vector<Box> expected = boxes(objects);
        doc.Undo();
        ASSERT_EQ(boxes(objects), before);

        doc.BeginCommandGroup(u"sort"_s);
        std::vector<SortedBox> read;
        if (!nested)
            for (const Shape& o : objects)
                read.push_back(SortedBoxOf(o));
        PlaceSortedLine(objects, read, rank, column, nested, sLeft, sTop, kWidth, kHeight, outline);
        doc.EndCommandGroup();
        const std::vector<Box> placed = boxes(objects);
        for (size_t k = 0; k < placed.size(); ++k)
            for (size_t side = 0; side < 4; ++side)
                EXPECT_NEAR(placed[k][side], expected[k][side], 1e-9) << "object " << k << " side " << side;
        doc.Undo();
        EXPECT_EQ(boxes(objects), before);
        doc.Redo();
        EXPECT_EQ(boxes(objects), placed);
    }

    QList<Shape> objects;
    std::vector<qint32> rank{4, 1, 6, 2, 5, 3};
    double sLeft = 5, sTop = 260;
    DoubleRect outline{-2, 262, 150, -9};
};

TEST_F(SortPlaces, AtOnceWhereTheHostsStepsPutThemInAColumnAndInARow) {
    lay();
    expectSamePlaces(true, false, 60, 30);
    expectSamePlaces(false, false, 60, 30);
}

TEST_F(SortPlaces, CellsWithoutHeightOrWidthAndMembersWithTheirGroupTakeTheHostsSteps) {
    lay();
    // A reference object of no height (or width): every cell at one place along the line.
    expectSamePlaces(true, false, 60, 0);
    expectSamePlaces(false, false, 0, 30);
    // A group's member in the list beside its group moves with it, then to its own cell.
    objects << objects[2].Shapes().Item(1);
    rank = {4, 1, 6, 2, 7, 3, 5};
    expectSamePlaces(true, true, 60, 30);
}

} // namespace
