// Box queries, working shapes, outlines.
#include "common/B_GroupFunctions.h"
#include "common/B_SortShapeRange.h"

#include "host/A_CheckAppRun.h"
#include "support/DrawDocumentFixture.h"

#include <cmath>
#include <iterator>
#include <limits>

using namespace qv;
using draw::Shape;
using draw::ShapeRange;
using test::namesOf;

// The query texts must match exactly, spacing included. Each number carries a leading 0, and
// subtracting a negative number is written as '+'.
TEST(BoxQueries, TextsAsTheHostReceivesThem) {
    // Arguments are left, top, right, bottom, touch. Worked trace: bottom -5 gives
    // "@top.value--05", which the reference rewrite turns into "+05". The touch form excludes a
    // shape lying wholly to one side, so a shape that only meets the border counts as outside.
    EXPECT_EQ(BoxQuery(-10, 5, 10, -5, true),
              QStringLiteral("!(@bottom.value-05>=0 or @top.value+05<=0 or  @right.value+010<=0 or @left.value-010>=0)"));
    // The inside form requires each side of the shape to lie within the box, with equality
    // allowed, so the border belongs to the box.
    EXPECT_EQ(BoxQuery(0, 20, 12.5, 10, false),
              QStringLiteral("@bottom.value-010>=0 and  @top.value-020<=0 and @right.value-012.5<=0 and @left.value-00>=0"));
    // Unlike BoxQuery, the centre query keeps "- -" for a negative bound instead of folding it
    // into '+'.
    EXPECT_EQ(CenterInBoxQuery(-10, 5, 10, -5),
              QStringLiteral("@centery.value- -05>=0 and  @centery.value-05<=0 and @centerx.value-010<=0 and "
                             "@centerx.value- -010>=0"));
}

// The box query written in place against the text built piece by piece, on random boxes
// with negative, tiny, huge, whole, zero and non-finite sides.
TEST(BoxQueries, WrittenInPlaceAsPieceByPiece) {
    const auto plain = [](double Left, double Top, double Right, double Bottom, bool Touch) {
        const auto q = [](double v) { return QueryNumberText(v); };
        QString text =
            (Touch ? QStringLiteral("!(@bottom.value-") + q(Top) + QStringLiteral(">=0 or @top.value-") + q(Bottom) +
                            QStringLiteral("<=0 or  @right.value-") + q(Left) + QStringLiteral("<=0 or @left.value-") +
                            q(Right) + QStringLiteral(">=0)")
                      : QStringLiteral("@bottom.value-") + q(Bottom) + QStringLiteral(">=0 and  @top.value-") + q(Top) +
                            QStringLiteral("<=0 and @right.value-") + q(Right) +
                            QStringLiteral("<=0 and @left.value-") + q(Left) + QStringLiteral(">=0"));
        // This rewrite makes "minus a negative number" read as a plus, matching what BoxQuery
        // writes.
        return text.replace(QStringLiteral("--"), QStringLiteral("+"));
    };
    // Both zeros, tiny and huge magnitudes, infinities and NaN are mixed in to test how
    // QueryNumberText renders every kind of double.
    const double special[] = {0.0, -0.0, 1e-7, -1e-7, 123456789012345.0, -0.5, 1e300, -1e-300,
                              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    quint64 seed = 5;
    const auto next = [&] {
        // This is a 64-bit linear congruential step; unsigned overflow wraps, so the sequence is
        // the same on every run.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // seed >> 60 lies in 0..15, so the scale ranges from 10^-6 to 10^9.
        const double scale = std::pow(10.0, int(seed >> 60) - 6);
        // seed >> 11 fits in 53 bits and so stays non-negative as qint64. Taking it modulo 2000001
        // and subtracting 1000000 gives whole numbers in -1000000..1000000 before scaling.
        const double v = double(qint64(seed >> 11) % 2000001 - 1000000) * scale;
        // When (seed >> 8) % 9 is 0, about one draw in nine, a special value replaces the scaled
        // one.
        return (seed >> 8) % 9 == 0 ? special[(seed >> 16) % std::size(special)] : v;
    };
    for (int i = 0; i < 500; ++i) {
        const double l = next(), t = next(), r = next(), b = next();
        // Even i checks the touch form and odd i checks the inside form.
        EXPECT_EQ(BoxQuery(l, t, r, b, i % 2 == 0), plain(l, t, r, b, i % 2 == 0)) << l << ' ' << t << ' ' << r << ' ' << b;
    }
}

namespace {
class BoxQueryPage : public test::DrawDocumentFixture {};
} // namespace

TEST_F(BoxQueryPage, TouchingTheBorderIsOutsideInsideIncludesTheBorder) {
    // The rectangle: left 0, top 10, right 10, bottom 0.
    const struct {
        const char* name;
        double left, bottom, right, top;
        bool touch, inside;
    } cases[] = {
        {"leftOf", -5, 2, 0, 8, false, false},          // right edge on the left border
        {"leftOfMoved", -5, 2, 0.001, 8, true, false},  // moved 0.001 into it
        {"above", 2, 10, 8, 15, false, false},
        {"below", 2, -5, 8, 0, false, false},
        {"rightOf", 10, 2, 15, 8, false, false},
        {"same", 0, 0, 10, 10, true, true},             // exactly the rectangle
        {"within", 2, 2, 8, 8, true, true},
        {"across", -5, 4, 15, 6, true, false},
        {"around", -1, -1, 11, 11, true, false},
        {"far", 50, 50, 60, 60, false, false},
    };
    ShapeRange all;
    QStringList touching, inside;
    for (const auto& c : cases) {
        // rect takes left, bottom, right, top, the order of the struct's fields.
        all.Add(rect(QString::fromLatin1(c.name), c.left, c.bottom, c.right, c.top));
        if (c.touch) touching << QString::fromLatin1(c.name);
        if (c.inside) inside << QString::fromLatin1(c.name);
    }
    // FindShapesInBox takes left, top, right, bottom. Results come back in the order of the range,
    // which is the order of the cases.
    EXPECT_EQ(namesOf(FindShapesInBox(all, 0, 10, 10, 0, true)), touching);
    EXPECT_EQ(namesOf(FindShapesInBox(all, 0, 10, 10, 0, false)), inside);
    EXPECT_EQ(all.Count(), int(std::size(cases))) << "the given range is not changed";
}

TEST_F(BoxQueryPage, NegativeCoordinatesZeroHeightBoxesAndGroups) {
    const Shape a = rect("a", -20, -20, -12, -12);
    const Shape b = rect("b", -11, -11, -1, -1);
    const Shape c = rect("c", -30, 1, -25, 6);
    const ShapeRange r({a, b, c});
    // The box is -15..-5 square. a (-20..-12) and b (-11..-1) overlap it, while c at y 1..6 lies
    // wholly above its top of -5.
    EXPECT_EQ(namesOf(FindShapesInBox(r, -15, -5, -5, -15, true)), QStringList({"a", "b"}));
    // The box is -21..-10 square. a fits inside it, but b reaches -1, beyond the box's right and
    // top of -10.
    EXPECT_EQ(namesOf(FindShapesInBox(r, -21, -10, -10, -21, false)), QStringList({"a"}));
    // A box of zero height finds the shapes straddling its line.
    EXPECT_EQ(namesOf(FindShapesInBox(r, -40, 3, 0, 3, true)), QStringList({"c"}));
    // At y -15, a, which spans -20..-12, straddles the line.
    EXPECT_EQ(namesOf(FindShapesInBox(r, -40, -15, 0, -15, true)), QStringList({"a"}));
    EXPECT_EQ(namesOf(FindShapesInBox(r, -40, -11, 0, -11, true)), QStringList()) << "b only touches it";

    ShapeRange pair({a, b});
    const Shape g = pair.Group();
    const ShapeRange top({g, c});
    // The group's box spans -20..-1, so it is not inside. With the sixth argument set, the query
    // also reaches a inside group g.
    EXPECT_EQ(namesOf(FindShapesInBox(top, -21, -10, -10, -21, false)), QStringList());
    EXPECT_EQ(namesOf(FindShapesInBox(top, -21, -10, -10, -21, false, true)), QStringList({"a"}));
}

TEST_F(BoxQueryPage, CentresInsideTheBoxBordersIncluded) {
    const ShapeRange r({rect("onBorder", -12, 0, -8, 4), rect("in", -5, -5, 5, 5), rect("out", 8, 8, 14, 14)});
    // Centres (-10, 2), (0, 0), (11, 11).
    EXPECT_EQ(namesOf(FindShapesByCenterInBox(r, -10, 5, 10, -5)), QStringList({"onBorder", "in"}));
    EXPECT_EQ(namesOf(FindShapesByCenterInBox(r, -9.99, 5, 10, -5)), QStringList({"in"}));
}

namespace {
class WorkingShapes : public test::DrawDocumentFixture {};
} // namespace

TEST_F(WorkingShapes, TheSelectionIsTakenAsItIs) {
    Shape locked = rect("locked", 0, 0, 10, 10);
    locked.SetLocked(true);
    const Shape flat = line("flat", 0, 20, 10, 20);
    rect("other", 30, 30, 40, 40);
    // The selection holds a locked shape and a zero-height line, both of which the page scan would
    // leave out.
    ShapeRange({locked, flat}).CreateSelection();
    EXPECT_EQ(namesOf(GetWorkingShapes(true, true, true, false)), namesOf(doc.SelectionRange()));
    EXPECT_EQ(GetWorkingShapes(true, true, true, false).Count(), 2);
    EXPECT_TRUE(ui->calls.empty()) << "no question about the master layers";
}

TEST_F(WorkingShapes, PageShapesLessLockedHiddenZeroSizeAndGuides) {
    rect("plain", 0, 0, 10, 10);
    Shape locked = rect("locked", 20, 0, 30, 10);
    locked.SetLocked(true);
    // The line has zero height, so it is left out in every case below.
    line("flat", 0, 20, 10, 20);
    doc.ActivePage().GuidesLayer().CreateGuide(0, 50, 100, 50);
    draw::Layer hiddenLayer = doc.ActivePage().CreateLayer(QStringLiteral("hidden"));
    hiddenLayer.CreateRectangle(0, 60, 10, 50).SetName(QStringLiteral("onHidden"));
    hiddenLayer.SetVisible(false);

    const struct {
        bool lockedOut, hiddenOut;
        QStringList names;
    } cases[] = {
        {true, true, {"plain"}},
        {false, true, {"locked", "plain"}},
        {true, false, {"onHidden", "plain"}},
        {false, false, {"locked", "onHidden", "plain"}},
    };
    for (const auto& c : cases) {
        QStringList got = namesOf(GetWorkingShapes(c.lockedOut, c.hiddenOut, false, false));
        // Sorted because the order across layers is not what is checked.
        got.sort();
        EXPECT_EQ(got, c.names) << c.lockedOut << c.hiddenOut;
    }
    EXPECT_TRUE(ui->calls.empty());
}

TEST_F(WorkingShapes, MasterLayerShapesOnlyAfterTheQuestion) {
    rect("plain", 0, 0, 10, 10);
    EXPECT_EQ(GetWorkingShapes(false, false, true, false).Count(), 1);
    EXPECT_TRUE(ui->calls.empty()) << "not asked when there are none";

    doc.MasterPage().DesktopLayer().CreateRectangle(-50, 10, -40, 0).SetName(QStringLiteral("desk"));
    // The desktop shape at -50..-40 lies off the page. Answering no keeps it, and yes leaves it
    // out.
    ui->answer(platform::vbNo);
    QStringList kept = namesOf(GetWorkingShapes(false, false, true, false));
    kept.sort();
    EXPECT_EQ(kept, QStringList({"desk", "plain"}));
    ui->answer(platform::vbYes);
    EXPECT_EQ(namesOf(GetWorkingShapes(false, false, true, false)), QStringList({"plain"}));
    ASSERT_EQ(ui->calls.size(), 2u);
    EXPECT_EQ(ui->calls[0].text, QStringLiteral("页面外的桌面图层上检测到多个对象，是否排除掉!"));
    EXPECT_EQ(ui->calls[0].style, platform::vbYesNo);
}

TEST_F(WorkingShapes, PageFrameAtTheBackOfTheBottomLayer) {
    draw::Layer upper = doc.ActivePage().CreateLayer(QStringLiteral("upper"));
    // The active layer is not the bottom one, so the check below shows that the frame does not
    // follow the active layer.
    upper.Activate();
    Shape plain = upper.CreateRectangle(0, 10, 10, 0);
    const ShapeRange shapes = GetWorkingShapes(false, false, false, true);
    ASSERT_EQ(shapes.Count(), 2);
    // The frame comes after the other working shapes.
    const Shape frame = shapes.Shapes(2);
    EXPECT_EQ(shapes.Shapes(1), plain);
    const draw::Page page = doc.ActivePage();
    EXPECT_DOUBLE_EQ(frame.LeftX(), page.LeftX());
    EXPECT_DOUBLE_EQ(frame.RightX(), page.RightX());
    EXPECT_DOUBLE_EQ(frame.TopY(), page.TopY());
    EXPECT_DOUBLE_EQ(frame.BottomY(), page.BottomY());
    EXPECT_EQ(frame.Fill().Type(), 0);
    EXPECT_EQ(frame.Outline().Type(), 0);
    const draw::Layer bottom = page.Layers().Bottom();
    EXPECT_EQ(frame.Layer(), bottom);
    EXPECT_EQ(bottom.Shapes().Item(bottom.Shapes().Count()), frame) << "at the back";

    // With a selection the frame is added to it too.
    plain.CreateSelection();
    // A selection plus the added frame gives two shapes.
    const ShapeRange selected = GetWorkingShapes(false, false, false, true);
    EXPECT_EQ(selected.Count(), 2);
}

namespace {
class Outlines : public test::DrawDocumentFixture {};
} // namespace

TEST_F(Outlines, SimpleShapesGiveTheirOwnCurveOthersARectangleOfTheBox) {
    const Shape e = ellipse("e", 0, 0, 20, 10);
    // An ellipse gives its own curve, with more than the four nodes of a rectangle.
    EXPECT_GT(GetOutlineCurve(e).NodeCount(), 4);
    const Shape text = layer.CreateArtisticText(0, 50, QStringLiteral("Quorvilla"));
    const Shape a = rect("a", 40, 40, 50, 50), b = rect("b", 60, 45, 70, 60);
    const Shape group = ShapeRange({a, b}).Group();
    for (const Shape& s : {text, group}) {
        const draw::Curve c = GetOutlineCurve(s);
        EXPECT_EQ(c.SubPathCount(), 1);
        EXPECT_EQ(c.NodeCount(), 4);
        EXPECT_TRUE(c.Closed());
        double x, y, w, h;
        // The false argument asks for the plain bounding box: left, bottom, width, height,
        // compared one by one below.
        s.GetBoundingBox(x, y, w, h, false);
        const draw::Rect box = c.BoundingBox();
        EXPECT_NEAR(box.Left(), x, 1e-9);
        EXPECT_NEAR(box.Bottom(), y, 1e-9);
        EXPECT_NEAR(box.Width(), w, 1e-9);
        EXPECT_NEAR(box.Height(), h, 1e-9);
    }
}

TEST_F(Outlines, CurvesCrossOrNot) {
    const auto outline = [](const Shape& s) { return GetOutlineCurve(s); };
    const struct {
        const char* what;
        Shape a, b;
        bool crossing;
    } cases[] = {
        {"crossing diagonals", line("d1", 0, 0, 10, 10), line("d2", 0, 10, 10, 0), true},
        {"a plus sign of straight lines", line("h", 20, 5, 30, 5), line("v", 25, 0, 25, 10), true},
        {"overlapping rectangles", rect("r1", 40, 0, 50, 10), rect("r2", 45, 5, 55, 15), true},
        {"circle inside a circle", ellipse("big", 60, 0, 80, 20), ellipse("small", 66, 6, 74, 14), false},
        {"circles whose boxes overlap at a corner", ellipse("c1", 90, 0, 100, 10), ellipse("c2", 99, 9, 109, 19),
         false},
        {"apart", rect("p1", 120, 0, 125, 5), rect("p2", 130, 0, 135, 5), false},
    };
    for (const auto& c : cases) {
        // Checked both ways round, so the answer must not depend on argument order.
        EXPECT_EQ(CurvesIntersect(outline(c.a), outline(c.b)), c.crossing) << c.what;
        EXPECT_EQ(CurvesIntersect(outline(c.b), outline(c.a)), c.crossing) << c.what;
    }
}

TEST_F(Outlines, ClearShapeNames) {
    // b already has an empty name, and clearing it must still work. c is outside the range and
    // keeps its name.
    const Shape a = rect("a", 0, 0, 1, 1), b = rect("", 2, 2, 3, 3), c = rect("c", 4, 4, 5, 5);
    ClearShapeNames(ShapeRange({a, b}));
    EXPECT_EQ(a.Name(), QString());
    EXPECT_EQ(b.Name(), QString());
    EXPECT_EQ(c.Name(), QStringLiteral("c"));
}
