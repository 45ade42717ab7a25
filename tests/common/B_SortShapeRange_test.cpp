#include "common/B_SortShapeRange.h"

#include "common/B_GroupFunctions.h"
#include "common/B_SortShapeRange_Index.h"
#include "support/DrawDocumentFixture.h"
#include "support/ReadingOrderReference.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

using namespace qv;
using namespace Qt::Literals::StringLiterals;
using draw::Shape;
using draw::ShapeRange;
using test::namesOf;
using test::referenceFirst;

TEST(QueryNumberText, WritesADigitBeforeThePointAndNeverAnExponent) {
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {0, "00"},
        {-0.0, "00"},
        {7, "07"},
        {-7, "-07"},
        {12.5, "012.5"},
        {-3, "-03"},
        {0.1 + 0.2, "00.3"}, // fifteen significant digits hide the binary noise
        {1e-7, "00.0000001"},
        {-2.5e-10, "-00.00000000025"},
        {1e20, "0100000000000000000000"},
        {123456789012345678.0, "0123456789012346000"},
        {297, "0297"},
        {-0.005, "-00.005"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QueryNumberText(c.x), QString::fromLatin1(c.text)) << c.x;
    EXPECT_EQ(PlainDecimalText(-12.5), QStringLiteral("12.5"));
}

TEST(QueryNumberValue, IsTheNumberTheHostReadsFromTheText) {
    for (const double x : {0.0, -0.0, 7.0, -3.0, 12.5, 0.1 + 0.2, 1e-7, -2.5e-10, 1e20, 123456789012345678.0,
                           -0.005, 12345678.123456804, -98765.43210987654321})
        EXPECT_EQ(QueryNumberValue(x), QueryNumberText(x).toDouble()) << x;
    EXPECT_EQ(QueryNumberValue(0.1 + 0.2), 0.3);
    // Against fifteen significant digits written and read back by the C library: numbers
    // of every magnitude (subnormal ones too), numbers of a few decimals as drawings hold
    // them, and the neighbours of both, whose shortest forms take sixteen or seventeen.
    std::mt19937_64 random(58);
    const auto fifteen = [](double x) {
        char text[64];
        std::snprintf(text, sizeof text, "%.14e", x);
        return std::strtod(text, nullptr);
    };
    for (int i = 0; i < 100000; ++i) {
        double x = std::bit_cast<double>(random());
        if (i % 2)
            x = double(qint64(random() % 2000000000) - 1000000000) / std::pow(10.0, double(random() % 8));
        if (!std::isfinite(x))
            continue;
        for (const double y : {x, std::nextafter(x, 0.0), std::nextafter(x, HUGE_VAL)}) {
            ASSERT_EQ(std::bit_cast<quint64>(QueryNumberValue(y)), std::bit_cast<quint64>(fifteen(y))) << y;
        }
    }
    for (const double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()})
        EXPECT_TRUE(std::isnan(QueryNumberValue(x))) << x;
}

TEST(ReadingOrderQueries, AreTheTextsTheHostHasAlwaysBeenSent) {
    EXPECT_EQ(RangeEdgeQuery(0, 12.5, QStringLiteral("0.01")), QStringLiteral("(@left.value-012.5).abs<=0.01"));
    EXPECT_EQ(RangeEdgeQuery(3, 40, QStringLiteral("0.01")), QStringLiteral("(@top.value-040).abs<=0.01"));
    EXPECT_EQ(RangeEdgeQuery(6, -12.5, QStringLiteral("0.01")), QStringLiteral("(@right.value--012.5).abs<=0.01"));
    EXPECT_EQ(RangeEdgeQuery(7, 0, QStringLiteral("1")), QStringLiteral("(@bottom.value-00).abs<=1"));
    // Seed left 10, top 50, right 30, bottom 40; tolerance 2.
    const char* expected[] = {
        "@left.value<=020 and @top.value>=048",     "@top.value>=045 and @left.value<=012",
        "@right.value>=020 and @top.value>=048",    "@top.value>=045 and @right.value>=028",
        "@left.value<=020 and @bottom.value<=042",  "@bottom.value<=045 and @left.value<=012",
        "@right.value>=020 and @bottom.value<=042", "@bottom.value<=045 and @right.value>=028",
    };
    for (int order = 0; order < 8; ++order)
        EXPECT_EQ(ReadingOrderQuery(order, 10, 50, 30, 40, 2), QString::fromLatin1(expected[order])) << order;
    EXPECT_EQ(ReadingOrderQuery(1, -10, -5, 0, -15, 0), QStringLiteral("@top.value>=-010 and @left.value<=-010"));
    for (int bad : {-1, 8, std::numeric_limits<int>::max()}) {
        EXPECT_THROW(RangeEdgeQuery(bad, 0, QStringLiteral("0.01")), std::out_of_range);
        EXPECT_THROW(ReadingOrderQuery(bad, 0, 0, 0, 0, 0), std::out_of_range);
    }
}

namespace {

class ReadingOrder : public test::DrawDocumentFixture {
protected:
    // Reads the whole range in one order, as the callers do.
    static QStringList drain(const ShapeRange& range, int order, double tolerance = 0) {
        ShapeRange r = range.Clone(); // ranges share their shapes: read a copy
        QStringList out;
        while (r.Count() > 0) {
            const Shape s = GetFirstShapeInOrder(r, order, tolerance);
            out << s.Name();
            r.RemoveRange(ShapeRange({s}));
        }
        return out;
    }
};

} // namespace

TEST_F(ReadingOrder, TwoByTwoGridFromEveryCorner) {
    // 10 × 10 squares with gaps of 5.
    const ShapeRange r({rect("bl", 0, 0, 10, 10), rect("br", 15, 0, 25, 10), rect("tl", 0, 15, 10, 25),
                        rect("tr", 15, 15, 25, 25)});
    const char* first[] = {"tl", "tl", "tr", "tr", "bl", "bl", "br", "br"};
    for (int order = 0; order < 8; ++order)
        EXPECT_EQ(GetFirstShapeInOrder(r, order, 0).Name(), QString::fromLatin1(first[order])) << order;
    EXPECT_EQ(drain(r, 1), QStringList({"tl", "tr", "bl", "br"}));
    EXPECT_EQ(drain(r, 0), QStringList({"tl", "bl", "tr", "br"}));
    EXPECT_EQ(namesOf(r), QStringList({"bl", "br", "tl", "tr"})) << "the caller's range is left alone";
}

TEST_F(ReadingOrder, ThreeByThreeGridAtNegativeCoordinatesInAllEightOrders) {
    // Cells rRcC, row 0 at the top, column 0 on the left; every coordinate below zero so
    // that the queries carry doubled minus signs.
    ShapeRange r;
    for (int row = 2; row >= 0; --row)
        for (int col = 2; col >= 0; --col) {
            const double left = -60 + col * 15, top = -5 - row * 15;
            r.Add(rect(QStringLiteral("r%1c%2").arg(row).arg(col), left, top - 10, left + 10, top));
        }
    const auto cell = [](int row, int col) { return QStringLiteral("r%1c%2").arg(row).arg(col); };
    for (int order = 0; order < 8; ++order) {
        const bool byColumns = order % 2 == 0;
        const bool fromRight = order == 2 || order == 3 || order == 6 || order == 7;
        const bool fromBottom = order >= 4;
        QStringList expected;
        for (int outer = 0; outer < 3; ++outer)
            for (int inner = 0; inner < 3; ++inner) {
                int row = byColumns ? inner : outer, col = byColumns ? outer : inner;
                if (fromBottom) row = 2 - row;
                if (fromRight) col = 2 - col;
                expected << cell(row, col);
            }
        EXPECT_EQ(drain(r, order), expected) << "order " << order;
    }
}

TEST_F(ReadingOrder, ToleranceLetsALowerShapeOfTheRowComeFirst) {
    const Shape upper = rect("upper", 10, 20, 20, 30);
    const Shape lower = rect("lower", 10.5, 16, 20.5, 26);
    const ShapeRange r({upper, lower});
    EXPECT_EQ(GetFirstShapeInOrder(r, 1, 0), upper);
    EXPECT_EQ(GetFirstShapeInOrder(r, 1, 1), lower) << "its left edge lies within 1 of the seed's";
}

TEST_F(ReadingOrder, EdgeToleranceIsFixedAtOneHundredth) {
    const Shape nearly = rect("nearly", 0.005, 0, 10, 10);
    const Shape exact = rect("exact", 0, 20, 10, 30);
    const Shape off = rect("off", 0.02, 40, 10, 50);
    EXPECT_EQ(FindShapeOnRangeEdge(ShapeRange({nearly, exact}), 0, QStringLiteral("0.01")), nearly)
        << "the first of the range's order on the edge";
    EXPECT_EQ(FindShapeOnRangeEdge(ShapeRange({off, exact}), 0, QStringLiteral("0.01")), exact);
    EXPECT_TRUE(FindShapeOnRangeEdge(ShapeRange(), 1, QStringLiteral("0.01")).IsNull());
}

TEST_F(ReadingOrder, OneShapeEmptyRangeAndBadOrders) {
    const Shape only = rect("only", 3, 3, 4, 4);
    for (int order = 0; order < 8; ++order)
        EXPECT_EQ(GetFirstShapeInOrder(ShapeRange({only}), order, 0), only);
    EXPECT_TRUE(GetFirstShapeInOrder(ShapeRange(), 1, 0).IsNull());
    EXPECT_THROW(GetFirstShapeInOrder(ShapeRange({only}), 8, 0), std::out_of_range);
    EXPECT_THROW(GetFirstShapeInOrder(ShapeRange({only}), -1, 0), std::out_of_range);
    EXPECT_THROW(FindShapeOnRangeEdge(ShapeRange({only}), 9, QStringLiteral("0.01")), std::out_of_range);
}

TEST_F(ReadingOrder, SortByAreaLargestFirstEqualAreasInTheirOrder) {
    ShapeRange r({rect("a50", 0, 0, 5, 10), rect("b200", 10, 0, 30, 10), rect("c50", 40, 0, 50, 5)});
    SortShapesByArea(r);
    EXPECT_EQ(namesOf(r), QStringList({"b200", "a50", "c50"}));

    ShapeRange mixed({rect("s1", 0, 0, 1, 1), rect("s9", 0, 0, 3, 3), rect("s4", 0, 0, 2, 2), rect("s16", 0, 0, 4, 4),
                      rect("t4", 5, 5, 6, 9), rect("s25", 0, 0, 5, 5)});
    SortShapesByArea(mixed);
    EXPECT_EQ(namesOf(mixed), QStringList({"s25", "s16", "s9", "s4", "t4", "s1"}));

    ShapeRange none;
    SortShapesByArea(none);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(ReadingOrder, SortByAreaOfALongSortedRangeNeedsNoDeepRecursion) {
    ShapeRange r;
    for (int i = 400; i >= 1; --i)
        r.Add(rect(QString::number(i), 0, 0, i * 0.1, 1));
    SortShapesByArea(r);
    ASSERT_EQ(r.Count(), 400);
    EXPECT_EQ(r.Shapes(1).Name(), QStringLiteral("400"));
    EXPECT_EQ(r.Shapes(400).Name(), QStringLiteral("1"));
}

// Ascending, descending, random and tied areas: the largest first, equal areas in the
// order the range held them (a stable sort), whatever the input order.
TEST_F(ReadingOrder, SortByAreaIsAStableDescendingSortForEveryInputOrder) {
    const std::vector<double> ascending = [] {
        std::vector<double> v;
        for (int i = 1; i <= 60; ++i) v.push_back(i);
        return v;
    }();
    const std::vector<double> descending(ascending.rbegin(), ascending.rend());
    const std::vector<double> tied = {3, 1, 3, 2, 3, 1, 2, 3, 5, 1, 1, 5, 2, 3, 3, 4, 1, 4, 2, 5};
    std::vector<double> shuffled = ascending;
    for (size_t i = 0; i < shuffled.size(); ++i) std::swap(shuffled[i], shuffled[(i * 37 + 11) % shuffled.size()]);
    for (const std::vector<double>* widths : {&ascending, &descending, &tied, static_cast<const std::vector<double>*>(&shuffled)}) {
        ShapeRange r;
        std::vector<std::pair<double, QString>> expected;
        for (size_t i = 0; i < widths->size(); ++i) {
            const QString name = u"s"_s + QString::number(i);
            r.Add(rect(name, 0, 0, (*widths)[i], 2));
            expected.emplace_back((*widths)[i], name);
        }
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        QStringList want;
        for (const auto& e : expected) want << e.second;
        SortShapesByArea(r);
        EXPECT_EQ(namesOf(r), want);
    }
}

// Areas read once give the partitions the two queries give: ties, areas a hair apart on
// either side of the equality's absolute margin (1e-9) and of the comparison's relative one
// (1e-9 of 100 here, so between the two an area is neither larger nor equal), in several
// input orders.
TEST_F(ReadingOrder, SortByAreaMatchesThePartitionQueries) {
    std::vector<double> widths;
    for (double d : {0.0, 5e-10, 1e-9, 1.2e-9, 2e-9, 5e-8, 1e-7, 1.000001e-7, 2e-7})
        for (double sign : {1.0, -1.0}) widths.push_back(10 + sign * d / 10);
    QRandomGenerator rng(3);
    for (int i = 0; i < 60; ++i) widths.push_back(1 + rng.bounded(12) * 0.5);
    for (int how = 0; how < 3; ++how) {
        QList<Shape> shapes;
        for (size_t i = 0; i < widths.size(); ++i) {
            const size_t k = how == 0 ? i : how == 1 ? widths.size() - 1 - i : (i * 11) % widths.size();
            shapes << rect(u"w"_s + QString::number(k), 0, 0, widths[k], 10);
        }
        ShapeRange sorted(shapes), want(shapes);
        SortShapesByArea(sorted);
        test::referenceSortByArea(want);
        EXPECT_EQ(namesOf(sorted), namesOf(want)) << "order " << how;
        for (const Shape& s : shapes) s.Delete();
    }
}

// Cards of three shapes: the range in creation order, reversed or interleaved reads the
// same first shape in every order.
TEST_F(ReadingOrder, FirstShapeDoesNotDependOnTheRangesOrder) {
    QList<Shape> created;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            const double l = col * 20, b = -row * 15;
            const QString n = QString::number(row) + QString::number(col);
            created << rect(u"bg"_s + n, l, b, l + 18, b + 12);
            created << rect(u"name"_s + n, l + 2, b + 8, l + 10, b + 10);
            created << rect(u"foot"_s + n, l + 2, b + 1, l + 16, b + 2);
        }
    QList<Shape> reversed(created.rbegin(), created.rend()), mixed;
    for (qsizetype i = 0; i < created.size(); ++i) mixed << created[(i * 7) % created.size()];
    for (int order = 0; order < 8; ++order) {
        const QStringList want = drain(ShapeRange(created), order);
        EXPECT_EQ(drain(ShapeRange(reversed), order), want) << order;
        EXPECT_EQ(drain(ShapeRange(mixed), order), want) << order;
    }
}

TEST_F(ReadingOrder, CornerShape) {
    const ShapeRange r({rect("topOnly", 20, 10, 30, 30), rect("corner", 0, 10, 10, 30), rect("low", 0, 0, 10, 5)});
    EXPECT_EQ(FindCornerShape(r, 0, QStringLiteral("0.01")).Name(), QStringLiteral("corner"));
    EXPECT_EQ(FindCornerShape(r, 2, QStringLiteral("0.01")).Name(), QStringLiteral("topOnly"));
    // The second edge is that of the shapes on the first one: the lowest of the left column
    // is the bottom-left corner even though another shape reaches lower.
    EXPECT_EQ(FindCornerShape(ShapeRange({rect("col", 0, 10, 10, 30), rect("deep", 15, -5, 25, 5)}), 4,
                              QStringLiteral("0.01"))
                  .Name(),
              QStringLiteral("col"));
    EXPECT_TRUE(FindCornerShape(r, 9, QStringLiteral("0.01")).IsNull());
}

TEST_F(ReadingOrder, KeepShapesFacingLine) {
    // The line x = 0 on the left (order 0); "hidden" has "wall" between it and the line.
    const Shape free = rect("free", 10, 20, 20, 30);
    const Shape wall = rect("wall", 5, 0, 8, 10);
    const Shape hidden = rect("hidden", 10, 2, 20, 8);
    ShapeRange r({free, wall, hidden});
    KeepShapesFacingLine(r, 0, r, 0);
    EXPECT_EQ(namesOf(r), QStringList({"free", "wall"}));

    // The line y = 40 at the top (order 1): "free" lies above "hidden".
    ShapeRange top({free, wall, hidden});
    KeepShapesFacingLine(top, 40, top, 1);
    EXPECT_EQ(namesOf(top), QStringList({"free", "wall"}));
    EXPECT_THROW(KeepShapesFacingLine(top, 0, top, 8), std::out_of_range);
}

// ---- reading a whole range: the indexed reading against the plain queries ---------------

namespace {

enum class Sheet { CardsInRows, SquareSheet, RandomOverlapping, Boundaries, Hairline };

class ReadingLayouts : public ReadingOrder {
protected:
    // Cards of four shapes (background, name, logo, footer), squares on a quarter-millimetre
    // grid (many equal sides), or shapes set exactly on the comparisons' limits.
    QList<Shape> sheet(Sheet kind) {
        QList<Shape> out;
        int k = 0;
        const auto add = [&](double l, double b, double r, double t) {
            out << rect(u"s"_s + QString::number(k++), l, b, r, t);
        };
        switch (kind) {
        case Sheet::CardsInRows:
        case Sheet::SquareSheet: {
            const int perRow = kind == Sheet::CardsInRows ? 5 : 3;
            for (int i = 0; i < 9; ++i) {
                const double l = -40 + (i % perRow) * 100.0, t = 20 - (i / perRow) * 64.0;
                add(l, t - 54, l + 90, t);
                add(l + 5, t - 15, l + 50, t - 5);
                add(l + 65, t - 25, l + 85, t - 5);
                add(l + 5, t - 46, l + 85, t - 44);
            }
            break;
        }
        case Sheet::RandomOverlapping: {
            QRandomGenerator rng(29);
            for (int i = 0; i < 70; ++i) {
                const double l = rng.bounded(160) * 0.25 - 20, t = rng.bounded(160) * 0.25 - 20;
                const double w = 0.5 + rng.bounded(24) * 0.25, h = 0.5 + rng.bounded(24) * 0.25;
                add(l, t - h, l + w, t);
            }
            break;
        }
        case Sheet::Boundaries:
            // Tops 0.01 below the highest (on the edge), a hair further (within the
            // comparison's fuzzy margin) and clearly further; equal left sides; a stack of
            // equal boxes; tops a hair apart.
            add(0, 0, 10, 10);
            add(20, 0, 30, 9.99);
            add(40, 0, 50, 9.9899999995);
            add(60, 0, 70, 9.98999);
            add(0, -20, 10, -10);
            add(0, -20, 10, -10);
            add(0, -20, 10, -10);
            add(0.01, -40, 5, -30);
            add(0.0100000004, -60, 5, -50);
            add(-0.005, -80, 5, -70);
            add(12, -25, 20, 5);
            add(30, -30, 35, -15);
            add(30, -30, 35, -15.0000000001);
            add(80, -100, 90, 10);
            // Where only the host's own comparison can tell: a top 0.010000001 below the
            // edge, and tops a few billionths below the first seed's centre.
            add(-1, 5, 3, 9.98999999900005);
            add(-0.5, -3, 3, 4.999999996);
            add(-0.6, -3, 3, 4.999999994);
            break;
        case Sheet::Hairline:
            // A bar 0.01 high on top: whether the shape left of it counts as on the top
            // edge (0.010000001 below it, less a rounding) decides which comes first.
            add(0, 9.99, 10, 10);
            add(-1, 5, 3, 9.98999999900005);
            add(20, 0, 30, 8);
            add(-5, -10, 5, -2);
            add(-5.010000001, -20, 5, -12);
            break;
        }
        return out;
    }
    // The range in creation order, backwards or interleaved: ties go by the range's order.
    static QList<Shape> arranged(const QList<Shape>& shapes, int how) {
        if (how == 0) return shapes;
        if (how == 1) return QList<Shape>(shapes.rbegin(), shapes.rend());
        QList<Shape> mixed;
        for (qsizetype i = 0; i < shapes.size(); ++i) mixed << shapes[(i * 7) % shapes.size()];
        return mixed;
    }
};

} // namespace

// Every layout, order, tolerance and range order: the range read to its end gives, at every
// step, the shape the plain queries give on the range as it stands; so does an index of the
// range's boxes asked directly from the first step on.
TEST_F(ReadingLayouts, ReadingARangeToItsEndAgreesWithThePlainQueriesAtEveryStep) {
    for (Sheet kind :
         {Sheet::CardsInRows, Sheet::SquareSheet, Sheet::RandomOverlapping, Sheet::Boundaries, Sheet::Hairline}) {
        const QList<Shape> shapes = sheet(kind);
        for (int how = 0; how < 3; ++how)
            for (int order = 0; order < 8; ++order)
                for (double tolerance : {0.0, 1.0}) {
                    ShapeRange r(arranged(shapes, how));
                    ReadingOrderIndex index(r.items(), order, true);
                    ASSERT_TRUE(index.usable());
                    for (int step = 0; r.Count() > 0; ++step) {
                        const Shape want = referenceFirst(r, order, tolerance);
                        const Shape got = GetFirstShapeInOrder(r, order, tolerance);
                        const Shape indexed = index.first(r, tolerance);
                        const auto where = [&] {
                            return QStringLiteral("layout %1 arranged %2 order %3 tolerance %4 step %5")
                                .arg(int(kind))
                                .arg(how)
                                .arg(order)
                                .arg(tolerance)
                                .arg(step)
                                .toStdString();
                        };
                        ASSERT_EQ(got.Name(), want.Name()) << where();
                        ASSERT_EQ(indexed.Name(), want.Name()) << "index alone, " << where();
                        r.RemoveRange(ShapeRange({got}));
                    }
                }
        for (const Shape& s : shapes) s.Delete();
    }
}

// An index over boxes its caller read answers places in the caller's list, the range
// kept whole and the count told (as the loose-cell reader drains it): the same shapes, in
// the same order, as the plain queries on the range as it stands.
TEST_F(ReadingLayouts, AnIndexOverReadBoxesAnswersPlacesInTheCallersList) {
    for (Sheet kind : {Sheet::CardsInRows, Sheet::RandomOverlapping, Sheet::Boundaries}) {
        const QList<Shape> made = sheet(kind);
        // Read backwards: places differ from creation order (ties go by the range's order).
        const QList<Shape> shapes = arranged(made, 1);
        std::vector<double> box;
        std::vector<quint64> keys;
        for (const Shape& s : shapes) {
            box.insert(box.end(), {s.LeftX(), s.TopY(), s.RightX(), s.BottomY()});
            keys.push_back(ShapeRange::keyOf(s));
        }
        for (int order : {1, 0, 6}) {
            const ShapeRange whole(shapes);
            ShapeRange plain(shapes);
            ReadingOrderIndex index(box, keys, {shapes.front().Document()}, order, true);
            index.setHeldAreTheRange(true);
            for (int left = int(shapes.size()); left > 0; --left) {
                const Shape want = referenceFirst(plain, order, 0);
                const int place = index.firstPlace(whole, left, 0);
                ASSERT_GE(place, 0);
                ASSERT_EQ(shapes[place].Name(), want.Name()) << int(kind) << " order " << order << " left " << left;
                plain.RemoveRange(ShapeRange({want}));
                // Every other answer leaves by its place, as a cell's other shapes do.
                if (left % 2) index.releaseLastAnswer();
                else index.releasePlace(place);
            }
        }
        for (const Shape& s : made) s.Delete();
    }
}

// Ranges read by taking out more than the answer (as the grouping engines take a cluster),
// and ranges that change in other ways between two answers: a member moved, a shape added,
// the range emptied and filled again in another order, a member deleted and brought back by
// undo, the document's unit changed.
TEST_F(ReadingLayouts, ChangesBetweenAnswersAreSeen) {
    const Shape stranger = rect(u"stranger"_s, -100, 100, -90, 110);
    struct Case {
        const char* name;
        std::function<void(ShapeRange&, const Shape& answer)> change;
        bool otherTolerance = false; // every third answer asked with another tolerance
    };
    const std::vector<Case> cases = {
        {"takes out what overlaps the answer",
         [](ShapeRange& r, const Shape& a) {
             r.RemoveRange(FindShapesInBox(r, a.LeftX(), a.TopY(), a.RightX(), a.BottomY(), true));
             r.RemoveRange(ShapeRange({a}));
         }},
        {"asks again before taking the answer out, now and then",
         [asked = 0](ShapeRange& r, const Shape& a) mutable {
             if (++asked % 3 != 0) r.RemoveRange(ShapeRange({a}));
         }},
        {"takes the answer out, asked with another tolerance now and then",
         [](ShapeRange& r, const Shape& a) { r.RemoveRange(ShapeRange({a})); }, true},
        {"takes out one other shape, at times leaving the answer in",
         [](ShapeRange& r, const Shape& a) {
             // As many shapes fewer as when the answer goes: only the answer itself tells.
             const Shape other = r.Shapes(r.Count() / 2 + 1);
             r.RemoveRange(ShapeRange({r.Count() % 3 == 0 && other != a ? other : a}));
         }},
        {"moves a member to the top left",
         [](ShapeRange& r, const Shape& a) {
             r.RemoveRange(ShapeRange({a}));
             if (r.Count() > 3) r.Shapes(r.Count() - 2).Move(-200, 200);
         }},
        {"adds a shape",
         [&](ShapeRange& r, const Shape& a) {
             r.RemoveRange(ShapeRange({a}));
             r.RemoveRange(ShapeRange({stranger}));
             if (r.Count() % 3 == 0) r.Add(stranger);
         }},
        {"empties and refills backwards",
         [](ShapeRange& r, const Shape& a) {
             r.RemoveRange(ShapeRange({a}));
             QList<Shape> all = r.items();
             r.RemoveAll();
             for (qsizetype i = all.size() - 1; i >= 0; --i) r.Add(all[i]);
         }},
        {"empties and refills with half its shapes backwards, a new one among them",
         [&](ShapeRange& r, const Shape& a) {
             // As many changes as shapes fewer: only a look at the shapes themselves tells.
             r.RemoveRange(ShapeRange({a}));
             if (r.Count() != 61 && r.Count() != 45) return; // read a while in between
             const QList<Shape> all = r.items();
             r.RemoveAll();
             const qsizetype keep = (all.size() - 1) / 2;
             if (all.size() == 61) r.Add(stranger);
             for (qsizetype i = keep - 1; i >= (all.size() == 61 ? 1 : 0); --i) r.Add(all[i]);
         }},
        {"deletes a member, undo brings it back",
         [&](ShapeRange& r, const Shape& a) {
             r.RemoveRange(ShapeRange({a}));
             if (r.Count() > 2) {
                 r.Shapes(2).Delete();
                 if (r.Count() % 2 == 0) doc.Undo();
             }
         }},
        {"changes the unit",
         [&](ShapeRange& r, const Shape& a) {
             r.RemoveRange(ShapeRange({a}));
             doc.SetUnit(r.Count() % 2 ? 1 : 3);
         }},
    };
    for (const Case& c : cases) {
        doc.SetUnit(3);
        const QList<Shape> shapes = sheet(Sheet::RandomOverlapping);
        ShapeRange r(shapes);
        for (int step = 0; r.Count() > 0 && step < 200; ++step) {
            const double tolerance = c.otherTolerance && step % 3 == 2 ? 3 : 0.5;
            const Shape want = referenceFirst(r, 1, tolerance);
            const Shape got = GetFirstShapeInOrder(r, 1, tolerance);
            ASSERT_EQ(got.Name(), want.Name()) << c.name << " step " << step;
            c.change(r, got);
        }
        for (const Shape& s : shapes)
            if (s.IsAlive()) s.Delete();
    }
}
