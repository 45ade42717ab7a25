#include "images/KnockoutView.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <sstream>

using namespace qv;

namespace {

KnockoutView Fitted(const KnockoutViewport& port) {
    KnockoutView v;
    FitView(v, port);
    return v;
}

std::string Describe(const KnockoutView& v) {
    std::ostringstream s;
    s << "src(" << v.SrcLeft << "," << v.SrcTop << "," << v.SrcWidth << "," << v.SrcHeight << ") view("
      << v.ViewLeft << "," << v.ViewTop << "," << v.ViewWidth << "," << v.ViewHeight << ") scale " << v.ViewScale;
    return s.str();
}

} // namespace

// The fitted view: picture centred with equal margins on its short side.
TEST(KnockoutView, FitCentresThePictureWithEqualMargins) {
    struct Case {
        const char* what;
        KnockoutViewport port;
        KnockoutView view;
        KnockoutDrawnRect drawn;
    };
    const Case cases[] = {
        {"square picture in a wide preview", {200, 100, 100, 100}, {0, 0, 100, 100, -50, 0, 200, 100, 1.0},
         {50, 0, 100, 100}},
        {"wide picture in a square preview", {200, 200, 400, 100}, {0, 0, 400, 100, 0, -150, 400, 400, 0.5},
         {0, 75, 200, 50}},
        {"picture of the preview's own shape", {1000, 700, 6000, 4200}, {0, 0, 6000, 4200, 0, 0, 6000, 4200, 1.0 / 6},
         {0, 0, 1000, 700}},
    };
    for (const Case& c : cases) {
        const KnockoutView v = Fitted(c.port);
        EXPECT_EQ(v, c.view) << c.what << ": " << Describe(v);
        const KnockoutDrawnRect d = DrawnRectOf(v);
        EXPECT_EQ(d, c.drawn) << c.what;
        // Equal margins: left = right, top = bottom.
        EXPECT_EQ(d.Left, c.port.PreviewWidth - d.Left - d.Width) << c.what;
        EXPECT_EQ(d.Top, c.port.PreviewHeight - d.Top - d.Height) << c.what;
    }
}

TEST(KnockoutView, ZoomLimits) {
    // Zoom in: refused once the view spans 100 image pixels or fewer in either direction.
    {
        KnockoutViewport port{200, 100, 100, 100};
        KnockoutView v = Fitted(port); // ViewHeight exactly 100
        const KnockoutView before = v;
        EXPECT_FALSE(ZoomInView(v, port));
        EXPECT_EQ(v, before);
    }
    {
        KnockoutViewport port{202, 101, 101, 101};
        KnockoutView v = Fitted(port); // 101 high: one step allowed, the next refused
        EXPECT_TRUE(ZoomInView(v, port));
        EXPECT_EQ(v.ViewHeight, 91);
        const KnockoutView before = v;
        EXPECT_FALSE(ZoomInView(v, port));
        EXPECT_EQ(v, before);
    }
    // Zoom out: refused once the view is more than ten times as wide as the picture.
    {
        KnockoutViewport port{1000, 700, 600, 400};
        KnockoutView v = Fitted(port);
        int steps = 0;
        while (ZoomOutView(v, port)) {
            ASSERT_LE(double(v.ViewWidth) / port.PictureWidth, 11.0);
            ASSERT_LT(++steps, 100);
        }
        EXPECT_GT(double(v.ViewWidth) / port.PictureWidth, 10.0);
        const KnockoutView before = v;
        EXPECT_FALSE(ZoomOutView(v, port));
        EXPECT_EQ(v, before);
    }
}

// In takes a tenth of the view, out adds a tenth of the smaller view, and each step
// rounds: three steps in and three out come back near the fitted view (same centre, 3 %
// smaller) but not onto it. After any zoom the last column and row are not drawn.
TEST(KnockoutView, ZoomInThenOutEndsNearTheFitAndLeavesTheLastColumnAndRow) {
    const KnockoutViewport port{1000, 700, 6000, 4000};
    const KnockoutView fit = Fitted(port);
    KnockoutView v = fit;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ZoomInView(v, port));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ZoomOutView(v, port));
    EXPECT_NE(v, fit) << Describe(v);
    EXPECT_EQ(v, (KnockoutView{88, 0, 5821, 3999, 88, -37, 5821, 4075, 1000.0 / 5821})) << Describe(v);
    EXPECT_NEAR(v.ViewLeft + v.ViewWidth / 2.0, fit.ViewLeft + fit.ViewWidth / 2.0, 3);
    EXPECT_NEAR(v.ViewTop + v.ViewHeight / 2.0, fit.ViewTop + fit.ViewHeight / 2.0, 3);
    EXPECT_NEAR(double(v.ViewWidth) / fit.ViewWidth, 0.97, 0.005);
    EXPECT_LE(v.SrcLeft + v.SrcWidth, port.PictureWidth - 1);
    EXPECT_LE(v.SrcTop + v.SrcHeight, port.PictureHeight - 1);

    // A picture of the preview's shape: the fit draws it whole, one step out drops the
    // last column and row.
    const KnockoutViewport same{1000, 700, 1000, 700};
    KnockoutView w = Fitted(same);
    EXPECT_EQ(w.SrcWidth, 1000);
    ASSERT_TRUE(ZoomOutView(w, same));
    EXPECT_EQ(w.SrcLeft, 0);
    EXPECT_EQ(w.SrcWidth, 999);
    EXPECT_EQ(w.SrcHeight, 699);
}

TEST(KnockoutView, GetRealXY) {
    const KnockoutViewport port{200, 100, 100, 100};
    const KnockoutView v = Fitted(port); // drawn (50, 0, 100, 100), scale 1
    struct Case {
        float vx, vy;
        bool limit;
        qint32 x, y;
    };
    const Case cases[] = {
        {50, 0, true, 0, 0},
        {150, 100, true, 100, 100}, // the right and bottom edges: one beyond the last pixel
        {400, 300, true, 100, 100}, // held within the drawn rectangle
        {10, -20, true, 0, 0},
        {10, -20, false, -40, -20}, // beside the picture without the limit
        {180, 50, false, 130, 50},
        {74.5f, 20.5f, false, 24, 20}, // halves to even: 74.5 -> 74, 20.5 -> 20
    };
    for (const Case& c : cases) {
        qint32 x = -999, y = -999;
        GetRealXY(v, c.vx, c.vy, x, y, c.limit);
        EXPECT_EQ(x, c.x) << c.vx << "," << c.vy << " limit " << c.limit;
        EXPECT_EQ(y, c.y) << c.vx << "," << c.vy << " limit " << c.limit;
    }
    // Zoomed in two times: the drawn rectangle's right edge still gives SrcLeft + SrcWidth.
    const KnockoutViewport big{1000, 700, 6000, 4000};
    KnockoutView z = Fitted(big);
    ASSERT_TRUE(ZoomInView(z, big));
    ASSERT_TRUE(ZoomInView(z, big));
    const KnockoutDrawnRect d = DrawnRectOf(z);
    qint32 x = 0, y = 0;
    GetRealXY(z, float(d.Left + d.Width + 40), float(d.Top + d.Height / 2), x, y, true);
    EXPECT_EQ(x, z.SrcLeft + z.SrcWidth);
}

TEST(KnockoutView, ZoomToBox) {
    const KnockoutViewport port{200, 100, 200, 100}; // scale 1, whole picture drawn
    struct Case {
        const char* what;
        qint32 x1, y1, x2, y2;
        bool changes;
        KnockoutView after;
    };
    const Case cases[] = {
        {"a box of the preview's shape", 50, 25, 150, 75, true, {50, 25, 100, 50, 50, 25, 100, 50, 2.0}},
        {"corners in any order", 150, 75, 50, 25, true, {50, 25, 100, 50, 50, 25, 100, 50, 2.0}},
        // Narrow: margins of 45 on both sides, the view 100 wide.
        {"a narrow box widens by equal margins", 50, 25, 60, 75, true, {5, 25, 100, 50, 5, 25, 100, 50, 2.0}},
        // Clipped to the drawn rectangle; the margin below is held at the last row.
        {"a box over the bottom-right corner", 150, 75, 400, 300, true, {150, 75, 50, 24, 150, 75, 50, 25, 4.0}},
        {"zero width", 80, 20, 80, 60, false, {}},
        {"zero height", 20, 40, 90, 40, false, {}},
        {"wholly right of the picture", 201, 10, 260, 50, false, {}},
        {"wholly below the picture", 10, 101, 60, 150, false, {}},
    };
    for (const Case& c : cases) {
        KnockoutView v = Fitted(port);
        const KnockoutView before = v;
        EXPECT_EQ(ZoomToBox(v, port, c.x1, c.y1, c.x2, c.y2), c.changes) << c.what;
        EXPECT_EQ(v, c.changes ? c.after : before) << c.what << ": " << Describe(v);
    }
    // A square picture in a wide preview: a box in the left margin changes nothing.
    const KnockoutViewport square{200, 100, 100, 100};
    KnockoutView s = Fitted(square);
    const KnockoutView before = s;
    EXPECT_FALSE(ZoomToBox(s, square, 0, 0, 40, 100));
    EXPECT_EQ(s, before);
}

// The hand moves the view by the drag in image pixels, without limit; the drawn part is
// what the view covers of the picture, never its last column or row.
TEST(KnockoutView, HandMovesWithoutLimit) {
    const KnockoutViewport port{200, 100, 200, 100};
    KnockoutView v = Fitted(port);
    ASSERT_TRUE(ZoomToBox(v, port, 50, 25, 150, 75)); // scale 2, view (50,25) 100 x 50

    PanView(v, port, 100, 50, 80, 40); // drag left and up by 20, 10 preview pixels
    EXPECT_EQ(v.ViewLeft, 60);
    EXPECT_EQ(v.ViewTop, 30);
    EXPECT_EQ(v.SrcLeft, 60);
    EXPECT_EQ(v.SrcWidth, 100);

    PanView(v, port, 0, 0, -300, 0); // 150 image pixels further: past the right edge
    EXPECT_EQ(v.ViewLeft, 210);
    EXPECT_EQ(v.SrcLeft, 199);
    EXPECT_LE(v.SrcWidth, 0);

    PanView(v, port, 0, 0, 100000, 100000); // far beyond the top-left
    EXPECT_EQ(v.ViewLeft, 210 - 50000);
    EXPECT_EQ(v.ViewTop, 30 - 50000);
    EXPECT_EQ(v.SrcLeft, 0);
    EXPECT_LE(v.SrcWidth, 0);

    PanView(v, port, 100000, 100000, 0, 0);
    PanView(v, port, -300, 0, 0, 0);
    PanView(v, port, 80, 40, 100, 50);
    EXPECT_EQ(v.ViewLeft, 50);
    EXPECT_EQ(v.ViewTop, 25);
    EXPECT_EQ(v.SrcLeft, 50);
    EXPECT_EQ(v.SrcTop, 25);
    // The view reaches the picture's right edge: the last column is not drawn.
    PanView(v, port, 0, 0, -100, 0);
    EXPECT_EQ(v.ViewLeft + v.ViewWidth, 200);
    EXPECT_EQ(v.SrcLeft + v.SrcWidth, 199);
}

TEST(KnockoutView, PenCircleSizeRoundsHalvesToEven) {
    EXPECT_EQ(PenCircleSize(1, 227.5), 456);
    EXPECT_EQ(PenCircleSize(3, 227.5), 1364); // 682.5 -> 682
    EXPECT_EQ(PenCircleSize(5, 0.5), 4);      // 2.5 -> 2
    EXPECT_EQ(PenCircleSize(7, 0.5), 8);      // 3.5 -> 4
}
