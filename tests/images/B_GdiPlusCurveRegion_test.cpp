#include "images/B_GdiPlusCurveRegion.h"

#include "images/KnockoutSurface.h"

#include <QPainterPath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// The text with "|" standing for one NUL.
QString Nul(QString s) { return s.replace(u'|', QChar(u'\0')); }
QString Nul(const char* s) { return Nul(q(s)); }

std::vector<OutlinePoint> Points(std::initializer_list<OutlinePoint> p) { return p; }

struct Areas {
    std::unique_ptr<KnockoutRegion> keep, calc, delt;
    bool whole = false;
};

Areas Build(const QString& text, int w = 100, int h = 80) {
    Areas a;
    a.whole = BuildMaskRegions(text, a.keep, a.calc, a.delt, QRect(0, 0, w, h));
    return a;
}

bool In(const std::unique_ptr<KnockoutRegion>& r, int x, int y) { return r && r->Contains(x, y); }

} // namespace

// The reference text of two entries, made by the encoder and read back by the builder.
TEST(MaskRegionText, EncodesTheReferenceTextAndBuildsItBack) {
    const QString keep = EncodeMaskOutline(Points({{q("C"), 10, 20}, {q("P"), 30, 40}, {q("C"), 50, 60}}),
                                           q("KEEP"), true, QString());
    EXPECT_EQ(keep, Nul("KEEP+C,10,20|P,30,40|C,50,60"));
    const QString both =
        EncodeMaskOutline(Points({{q("P"), 1, 2}, {q("P"), 80, 2}, {q("P"), 80, 50}}), q("DELT"), false, keep);
    EXPECT_EQ(both, Nul("KEEP+C,10,20|P,30,40|C,50,60||DELT-P,1,2|P,80,2|P,80,50"));

    // The KEEP points lie on one line: KEEP exists (a "+" entry makes it) but covers
    // nothing. A "-" entry of an area that does not exist yet adds nothing: DELT stays none.
    const Areas a = Build(both);
    EXPECT_TRUE(a.whole);
    ASSERT_TRUE(a.keep);
    EXPECT_TRUE(a.keep->IsEmpty());
    EXPECT_FALSE(a.delt);
    EXPECT_TRUE(In(a.calc, 30, 40));
    EXPECT_TRUE(In(a.calc, 90, 10));

    std::vector<OutlinePoint> back;
    ASSERT_TRUE(ParseOutlinePoints(Nul("C,10,20|P,-30,40|X,5,6"), back));
    EXPECT_EQ(back, Points({{q("C"), 10, 20}, {q("P"), -30, 40}, {q("X"), 5, 6}}));
    EXPECT_FALSE(ParseOutlinePoints(Nul("C,10,20|P,30"), back));
    EXPECT_FALSE(ParseOutlinePoints(q("C,ten,20"), back));
}

// Texts as a table: which area each probe pixel falls in.
TEST(MaskRegionText, AreasOfTexts) {
    const QString square = q("P,20,20|P,60,20|P,60,60|P,20,60");
    const QString right = q("P,40,30|P,90,30|P,90,70|P,40,70");
    struct Case {
        const char* name;
        QString text;
        int x, y;
        bool keep, calc, delt;
    } cases[] = {
        {"empty history: CALC is the picture", QString(), 0, 0, false, true, false},
        {"empty history: last pixel", QString(), 99, 79, false, true, false},
        {"KEEP inside", Nul("KEEP+") + Nul(square), 30, 30, true, false, false},
        {"KEEP over DELT: overlap is KEEP", Nul("KEEP+") + Nul(square) + Nul("||DELT+") + Nul(right),
         50, 40, true, false, false},
        {"KEEP over DELT: DELT alone", Nul("KEEP+") + Nul(square) + Nul("||DELT+") + Nul(right), 80,
         40, false, false, true},
        {"DELT first, KEEP after: KEEP still wins", Nul("DELT+") + Nul(right) + Nul("||KEEP+") +
                                                        Nul(square),
         50, 40, true, false, false},
        {"a subtraction cuts a hole", Nul("KEEP+") + Nul(square) + Nul("||KEEP-P,25,25|P,35,25|P,35,35|P,25,35"),
         30, 30, false, true, false},
        {"first KEEP entry subtracted: KEEP empty", Nul("KEEP-") + Nul(square), 30, 30, false, true, false},
        {"another word is skipped", Nul("HOLD+") + Nul(square), 30, 30, false, true, false},
        {"points outside the picture keep their place",
         Nul("DELT+P,-50,-50|P,10,-50|P,10,10|P,-50,10"), 5, 5, false, false, true},
        {"  and cover only the picture", Nul("DELT+P,-50,-50|P,10,-50|P,10,10|P,-50,10"), 15, 5, false, true, false},
    };
    for (const Case& c : cases) {
        const Areas a = Build(c.text);
        EXPECT_TRUE(a.whole) << c.name;
        EXPECT_EQ(In(a.keep, c.x, c.y), c.keep) << c.name;
        EXPECT_EQ(In(a.calc, c.x, c.y), c.calc) << c.name;
        EXPECT_EQ(In(a.delt, c.x, c.y), c.delt) << c.name;
    }
    // A first "-" KEEP entry leaves KEEP none, not an empty area.
    EXPECT_FALSE(Build(Nul("KEEP-") + Nul(square)).keep);

    // A text that cannot be read stops the build: CALC stays the picture, the entries
    // before it stay built.
    const Areas broken = Build(Nul("KEEP+") + Nul(square) + Nul("||DELT+P,1,2|P,x,3|P,9,9"));
    EXPECT_FALSE(broken.whole);
    EXPECT_TRUE(In(broken.keep, 30, 30));
    EXPECT_TRUE(In(broken.calc, 30, 30));
    EXPECT_FALSE(broken.delt);
}

// "C" runs are smooth curves, "P" runs polygons, and a mixed outline is both: probes
// inside a curve's bulge but outside the polygon of its points tell them apart.
TEST(MaskRegionText, CurveAndCornerRuns) {
    struct Case {
        const char* name;
        const char* entry;
        bool bulgeTop, bulgeRight, inside, belowBottom;
    } cases[] = {
        // The curve through (10,10) (50,10) (50,50) (10,50) bulges out above its first
        // segment (y about 7.2 at x = 42), right of its second (x about 52.5 at y = 30) and
        // below its third (y about 52.5 at x = 30); the fill closes it straight.
        {"one C run", "+C,10,10|C,50,10|C,50,50|C,10,50", true, true, true, true},
        {"one P run", "+P,10,10|P,50,10|P,50,50|P,10,50", false, false, true, false},
        {"mixed: C run ended by a P point, then a P run", "+C,10,10|C,50,10|P,50,50|P,10,50", true, true, true, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<KnockoutRegion> r;
        ASSERT_TRUE(AddOutlineToRegion(Nul(c.entry), r, QRect(0, 0, 70, 70))) << c.name;
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->Contains(42, 8), c.bulgeTop) << c.name;
        EXPECT_EQ(r->Contains(52, 30), c.bulgeRight) << c.name;
        EXPECT_EQ(r->Contains(30, 30), c.inside) << c.name;
        EXPECT_EQ(r->Contains(30, 52), c.belowBottom) << c.name;
    }
    // A run of two points is a straight segment; a last run of one point is left out.
    const QPainterPath two = MaskOutlinePath(Points({{q("C"), 0, 0}, {q("C"), 10, 0}}));
    EXPECT_EQ(two.pointAtPercent(0.5), QPointF(5, 0));
    const QPainterPath lone = MaskOutlinePath(Points({{q("P"), 0, 0}, {q("P"), 10, 0}, {q("C"), 10, 10}}));
    EXPECT_EQ(lone.currentPosition(), QPointF(10, 10)); // P run (0,0)-(10,0)-(10,10), nothing after
    EXPECT_TRUE(MaskOutlinePath(Points({{q("C"), 3, 3}})).isEmpty());
    // Unknown kinds are skipped.
    EXPECT_EQ(MaskOutlinePath(Points({{q("P"), 0, 0}, {q("Z"), 99, 99}, {q("P"), 10, 0}})).boundingRect(),
              QRectF(0, 0, 10, 0));
}

// Pixel (x, y) is inside when the figure holds the point (x, y) itself (straight edges,
// where both are exact; curves are flattened by each their own way).
TEST(KnockoutRegion, PixelIsInsideWhenTheFigureHoldsItsPoint) {
    QPainterPath figure;
    figure.moveTo(3.37, 2.21);
    figure.lineTo(40.3, -9.1);
    figure.lineTo(61.7, 20.2);
    figure.lineTo(47.3, 44.6);
    figure.lineTo(5.21, 31.63);
    figure.closeSubpath();
    figure.moveTo(18.41, 12.29); // a hole by the odd-even rule
    figure.lineTo(31.71, 13.1);
    figure.lineTo(25.3, 21.99);
    figure.closeSubpath();
    figure.setFillRule(Qt::OddEvenFill);
    const KnockoutRegion r = KnockoutRegion::FromPath(figure, QRect(-5, -5, 70, 60));
    int inside = 0;
    for (int y = -5; y < 55; ++y)
        for (int x = -5; x < 65; ++x) {
            ASSERT_EQ(r.Contains(x, y), figure.contains(QPointF(x, y))) << x << "," << y;
            inside += r.Contains(x, y);
        }
    EXPECT_GT(inside, 500);
    EXPECT_EQ(r.Bounds(), QRect(-5, -5, 70, 60));
    EXPECT_FALSE(r.Contains(-6, 10));
}

TEST(KnockoutRegion, DiscAgreesWithTheDistance) {
    const KnockoutRegion d = KnockoutRegion::Disc(7, 3, -2);
    EXPECT_EQ(d.Bounds(), QRect(-4, -9, 15, 15));
    for (int y = -12; y < 10; ++y)
        for (int x = -8; x < 14; ++x)
            EXPECT_EQ(d.Contains(x, y), (x - 3) * (x - 3) + (y + 2) * (y + 2) <= 49) << x << "," << y;
    std::unique_ptr<KnockoutRegion> r;
    EXPECT_TRUE(CreateCircleRegion(0, 5, 5, r));
    EXPECT_TRUE(r->Contains(5, 5));
    EXPECT_FALSE(r->Contains(5, 6));
    EXPECT_FALSE(CreateCircleRegion(-1, 5, 5, r));
    EXPECT_FALSE(r);
}

TEST(StrokeRectRegion, CornersAsATable) {
    struct Case {
        const char* name;
        qint32 r, x1, y1, x2, y2;
        std::vector<QPoint> corners;
    } cases[] = {
        {"vertical", 5, 10, 10, 10, 30, {{15, 10}, {5, 10}, {5, 30}, {15, 30}}},
        {"slope 0.001: the first point's y at both ends", 5, 0, 10, 1000, 11, {{0, 15}, {0, 5}, {1000, 5}, {1000, 15}}},
        {"slope 1", 10, 0, 0, 10, 10, {{-7, 7}, {7, -7}, {17, 3}, {3, 17}}},
        {"slope -2", 5, 0, 0, 10, -20, {{4, 2}, {-4, -2}, {6, -22}, {14, -18}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrokeRectCorners(c.r, c.x1, c.y1, c.x2, c.y2), c.corners) << c.name;
        std::unique_ptr<KnockoutRegion> body;
        ASSERT_TRUE(CreateStrokeRectRegion(c.r, c.x1, c.y1, c.x2, c.y2, body)) << c.name;
    }
    // The body of slope 1 holds the segment's middle and not a point beside it.
    std::unique_ptr<KnockoutRegion> body;
    ASSERT_TRUE(CreateStrokeRectRegion(10, 0, 0, 10, 10, body));
    EXPECT_TRUE(body->Contains(5, 5));
    EXPECT_TRUE(body->Contains(10, 2));
    EXPECT_FALSE(body->Contains(16, 0));
    // Both ends equal: no body at all.
    ASSERT_TRUE(CreateStrokeRectRegion(10, 4, 4, 4, 4, body));
    EXPECT_TRUE(body->IsEmpty());
}

// The outline being edited: dashed black on the preview, mapped with halves to even,
// not closed.
TEST(DrawMaskOutline, DrawsTheRunsMappedToThePreview) {
    QImage canvas(60, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    KnockoutSurface s(&canvas);
    // View from (10, 10), two preview pixels a pixel: (15, 12) -> (10, 4), (30, 12) -> (40, 4),
    // (30, 25) -> (40, 30).
    DrawMaskOutline(s, Points({{q("P"), 15, 12}, {q("P"), 30, 12}, {q("P"), 30, 25}}), 2.0, 10, 10);
    int black = 0, gaps = 0, down = 0;
    for (int x = 10; x <= 40; ++x)
        (canvas.pixel(x, 4) == qRgb(0, 0, 0) ? black : gaps)++;
    for (int y = 6; y <= 30; ++y)
        down += canvas.pixel(40, y) == qRgb(0, 0, 0);
    EXPECT_GT(black, 10);
    EXPECT_GT(gaps, 3); // dashed
    EXPECT_GT(down, 8);
    // Nothing closes the figure: the diagonal back to the start stays white.
    EXPECT_EQ(canvas.pixel(25, 17), qRgb(255, 255, 255));
}
