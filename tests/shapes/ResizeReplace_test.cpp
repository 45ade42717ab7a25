// 统一尺寸, 图片置入裁剪框 and 替换对象 on fixture pages: the boxes the shapes end with, the
// pairing of pictures and frames, and where the copies go.
#include "support/DrawDocumentFixture.h"

#include "automation/draw/Document.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Shapes.h"
#include "common/Rnd.h"
#include "shapes/C_ResizeReplace.h"

#include <QImage>
#include <cmath>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Edges in the order rect takes them: left, bottom, right, top.
struct Box {
    double left, bottom, right, top;
};

class Resize : public DrawDocumentFixture {
protected:
    static Box boxOf(const draw::Shape& s) { return {s.LeftX(), s.BottomY(), s.RightX(), s.TopY()}; }
    static void expectBox(const draw::Shape& s, Box b, const std::string& what) {
        EXPECT_NEAR(s.LeftX(), b.left, 1e-6) << what;
        EXPECT_NEAR(s.BottomY(), b.bottom, 1e-6) << what;
        EXPECT_NEAR(s.RightX(), b.right, 1e-6) << what;
        EXPECT_NEAR(s.TopY(), b.top, 1e-6) << what;
    }
    // A 20 × 10 red bitmap stretched into the given box. CreateBitmap wants left, top, right,
    // bottom, hence the swapped last two arguments.
    draw::Shape picture(const QString& name, double left, double bottom, double right, double top) {
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(Qt::red);
        draw::Shape s = layer.CreateBitmap(img, left, top, right, bottom);
        s.SetName(name);
        return s;
    }
};

TEST_F(Resize, ModesOnAFortyByTwentyShape) {
    // Target 100 × 50 (a wider target) or 30 × 60 (a taller one), anchor 4 (centre).
    const struct {
        QString mode;
        // Target width and height; 0 where the mode does not use it.
        double tw, th;
        // Expected width and height after resizing.
        double w, h;
    } cases[] = {
        {u"等宽等比缩放"_s, 100, 0, 100, 50},
        {u"等高等比缩放"_s, 0, 60, 120, 60},
        {u"变形缩放"_s, 30, 60, 30, 60},
        {u"变宽"_s, 30, 0, 30, 20},
        {u"变高"_s, 0, 60, 40, 60},
        // The shape (2:1) is wider than the target (1:2): the width fits, the height covers.
        {u"内嵌"_s, 30, 60, 30, 15},
        {u"外包"_s, 30, 60, 120, 60},
        // Narrower (2:1) than a 4:1 target: the height fits, the width covers.
        {u"内嵌"_s, 200, 50, 100, 50},
        {u"外包"_s, 200, 50, 200, 100},
        {u"给定缩放系数"_s, 0, 0, 60, 10},
    };
    // Worked for 40 × 20 into 30 × 60: the factors are 0.75 by width and 3 by height. 内嵌 takes the
    // smaller (30 × 15) and 外包 the larger (120 × 60). Into 200 × 50 they are 5 and 2.5, giving 100
    // × 50 and 200 × 100. 给定缩放系数 ignores the target and applies 1.5 and 0.5: 60 × 10.
    for (const auto& c : cases) {
        const draw::Shape s = rect(u"s"_s, 0, 0, 40, 20);
        // After the mode come the action, the target size, auto-rotation off, the two factors used
        // by 给定缩放系数, and anchor 4, which keeps the centre at (20, 10).
        ResizeShapesToTarget(draw::ShapeRange({s}), c.mode, u"ChageSize"_s, c.tw, c.th, false, 1.5, 0.5, 4);
        EXPECT_NEAR(s.SizeWidth(), c.w, 1e-6) << c.mode.toStdString() << ' ' << c.tw;
        EXPECT_NEAR(s.SizeHeight(), c.h, 1e-6) << c.mode.toStdString() << ' ' << c.tw;
        EXPECT_NEAR(s.CenterX(), 20, 1e-6);
        EXPECT_NEAR(s.CenterY(), 10, 1e-6);
        // Each case starts again from a fresh 40 × 20 shape.
        s.Delete();
    }
}

// Each shape is scaled on its own about the anchor. a, 20 × 10, grows by 100 / 20 = 5 to 100 × 50
// and keeps its top at 20, so its bottom drops to −30. b, 10 × 40, grows by 10 to 100 × 400,
// giving a bottom of 40 − 400 = −360. Anchor 8 keeps c's bottom right at (10, 0) as it becomes 20
// × 30.
TEST_F(Resize, TheAnchorStaysWhereItWas) {
    const draw::Shape a = rect(u"a"_s, 10, 10, 30, 20), b = rect(u"b"_s, 50, 0, 60, 40);
    ResizeShapesToTarget(draw::ShapeRange({a, b}), u"等宽等比缩放"_s, u"ChageSize"_s, 100, 0, false, 1, 1, 0);
    expectBox(a, {10, -30, 110, 20}, "a, top left kept");
    expectBox(b, {50, -360, 150, 40}, "b, top left kept");
    const draw::Shape c = rect(u"c"_s, 0, 0, 10, 10);
    ResizeShapesToTarget(draw::ShapeRange({c}), u"变形缩放"_s, u"ChageSize"_s, 20, 30, false, 1, 1, 8);
    expectBox(c, {-10, 0, 10, 30}, "c, bottom right kept");
}

// Against a wide 80 × 20 target, the 10 × 40 shape is turned 90° to lie the same way and the wide
// one is left as it is; 变形缩放 then gives both exactly 80 × 20.
TEST_F(Resize, AutoRotationTurnsShapesLyingAcross) {
    const draw::Shape tall = rect(u"tall"_s, 0, 0, 10, 40);
    const draw::Shape wide = rect(u"wide"_s, 20, 0, 60, 10);
    ResizeShapesToTarget(draw::ShapeRange({tall, wide}), u"变形缩放"_s, u"ChageSize"_s, 80, 20, true, 1, 1, 4);
    EXPECT_NEAR(tall.RotationAngle(), 90, 1e-9);
    EXPECT_NEAR(wide.RotationAngle(), 0, 1e-9);
    for (const draw::Shape& s : {tall, wide}) {
        EXPECT_NEAR(s.SizeWidth(), 80, 1e-6) << s.Name().toStdString();
        EXPECT_NEAR(s.SizeHeight(), 20, 1e-6) << s.Name().toStdString();
    }
}

// The zero-width line cannot take a factor of 50 / 0. The routine stops there, after resizing the
// shape before it (10 → 50) and without touching the one after, and the line keeps a finite width.
TEST_F(Resize, AZeroWidthShapeEndsTheRoutineQuietly) {
    const draw::Shape before = rect(u"before"_s, 0, 0, 10, 10);
    const draw::Shape flat = line(u"flat"_s, 20, 0, 20, 10);
    const draw::Shape after = rect(u"after"_s, 30, 0, 40, 10);
    ResizeShapesToTarget(draw::ShapeRange({before, flat, after}), u"等宽等比缩放"_s, u"ChageSize"_s, 50, 0, false, 1,
                         1, 4);
    EXPECT_NEAR(before.SizeWidth(), 50, 1e-6);
    EXPECT_NEAR(flat.SizeHeight(), 10, 1e-6);
    EXPECT_TRUE(std::isfinite(flat.SizeWidth()));
    EXPECT_NEAR(after.SizeWidth(), 10, 1e-6);
}

TEST_F(Resize, PicturesGoIntoFramesInReadingOrder) {
    // Three pictures and two frames: the first two pictures in reading order fill the two
    // frames in reading order; the third stays outside.
    const draw::Shape f1 = rect(u"f1"_s, 0, 100, 50, 150), f2 = ellipse(u"f2"_s, 100, 100, 150, 150);
    const draw::Shape p1 = picture(u"p1"_s, 0, 0, 200, 100), p2 = picture(u"p2"_s, 300, 0, 500, 100);
    const draw::Shape p3 = picture(u"p3"_s, 0, -200, 200, -100);
    // The range is given shuffled; pairing follows reading order, not range order, and 内嵌 with no
    // target size fits each picture to its frame.
    ResizeShapesToTarget(draw::ShapeRange({p3, f2, p2, f1, p1}), u"内嵌"_s, u"PowerClip"_s, 0, 0, false, 1, 1, 0);
    ASSERT_FALSE(f1.PowerClip().IsNull());
    ASSERT_FALSE(f2.PowerClip().IsNull());
    EXPECT_EQ(f1.PowerClip().Shapes().Item(1), p1);
    EXPECT_EQ(f2.PowerClip().Shapes().Item(1), p2);
    // 200 × 100 inside 50 × 50: 50 × 25, centred in the frame.
    EXPECT_NEAR(p1.SizeWidth(), 50, 1e-6);
    EXPECT_NEAR(p1.SizeHeight(), 25, 1e-6);
    EXPECT_NEAR(p1.CenterX(), 25, 1e-6);
    EXPECT_NEAR(p1.CenterY(), 125, 1e-6);
    // The unpaired picture is neither clipped into a frame nor resized.
    EXPECT_TRUE(p3.ParentGroup().IsNull());
    EXPECT_NEAR(p3.SizeWidth(), 200, 1e-6);
}

// Frame 50 × 50, picture 200 × 100, factors 0.5 and 2. 内嵌 takes min(0.25, 0.5) → 50 × 25, and 外包
// the max → 100 × 50. 等高等比 uses the height ratio 0.5 → 100 × 50, and 给定缩放系数 applies 0.5 and 2
// directly → 100 × 200.
TEST_F(Resize, PictureFitsByMode) {
    const struct {
        QString mode;
        bool autoRotate;
        double w, h;
    } cases[] = {
        {u"内嵌"_s, false, 50, 25},
        {u"外包"_s, false, 100, 50},
        {u"变形缩放"_s, false, 50, 50},
        {u"等高等比缩放"_s, false, 100, 50},
        {u"给定缩放系数"_s, false, 100, 200},
    };
    for (const auto& c : cases) {
        const draw::Shape frame = rect(u"f"_s, 0, 100, 50, 150);
        const draw::Shape pic = picture(u"p"_s, 0, 0, 200, 100);
        ResizeShapesToTarget(draw::ShapeRange({frame, pic}), c.mode, u"PowerClip"_s, 0, 0, c.autoRotate, 0.5, 2, 0);
        EXPECT_NEAR(pic.SizeWidth(), c.w, 1e-6) << c.mode.toStdString();
        EXPECT_NEAR(pic.SizeHeight(), c.h, 1e-6) << c.mode.toStdString();
        frame.Delete();
    }
    // A tall frame turns a wide picture first.
    const draw::Shape tallFrame = rect(u"tf"_s, 0, 100, 50, 200);
    const draw::Shape wide = picture(u"w"_s, 0, 0, 200, 100);
    ResizeShapesToTarget(draw::ShapeRange({tallFrame, wide}), u"内嵌"_s, u"PowerClip"_s, 0, 0, true, 1, 1, 0);
    EXPECT_NEAR(wide.RotationAngle(), 90, 1e-9);
    EXPECT_NEAR(wide.SizeWidth(), 50, 1e-6);
    EXPECT_NEAR(wide.SizeHeight(), 100, 1e-6);
}

// The queries are compared as exact strings, spacing included. They then run against an open line,
// a rectangle converted to a closed curve and a plain rectangle: the frame query keeps the last
// two, the path query none of the three.
TEST_F(Resize, TheFrameAndPictureQueriesAsTheHostReceivesThem) {
    EXPECT_EQ(PowerClipFrameQuery(), u"@type='rectangle'or  @type='polygon' or @type='ellipse' or "
                                     u"@type='Perfectshape' or (@type='curve' and @com.curve.closed =true)"_s);
    EXPECT_EQ(PowerClipPictureQuery(), u"@type='bitmap' or @type='group'"_s);
    const draw::Shape open = line(u"open"_s, 0, 0, 10, 10);
    const draw::Shape closed = rect(u"closed"_s, 20, 0, 30, 10);
    closed.ConvertToCurves();
    const draw::Shape r = rect(u"r"_s, 40, 0, 50, 10);
    const draw::ShapeRange all({open, closed, r});
    EXPECT_EQ(namesOf(all.FindShapes(QString(), 0, false, PowerClipFrameQuery())),
              (QStringList{u"closed"_s, u"r"_s}));
    EXPECT_EQ(namesOf(all.FindShapes(QString(), 0, false, ReplacePathQuery())), QStringList());
}

class Replace : public Resize {
protected:
    static QList<QPointF> centres(const draw::ShapeRange& copies) {
        QList<QPointF> out;
        for (const draw::Shape& c : copies.items())
            out << QPointF(c.CenterX(), c.CenterY());
        return out;
    }
};

// Reading order takes the upper row (bottom 50) left to right, boxes 1, 2 and 3, then the lower
// row, boxes 4 and 0. The replacements are ordered the same way, one (x 0) before two (x 20),
// though passed as two, one. So the copies alternate one, two, one, two, one, each stretched by
// 变形缩放 to its target's box.
TEST_F(Replace, TwoReplacementsCycleOverFiveTargetsInReadingOrder) {
    const draw::Shape one = rect(u"one"_s, 0, 200, 10, 210), two = ellipse(u"two"_s, 20, 200, 30, 210);
    draw::ShapeRange targets;
    // Two rows: three above, two below; the range given out of order.
    const Box boxes[] = {{100, 0, 120, 10}, {0, 50, 40, 60}, {60, 50, 70, 70}, {120, 50, 130, 55}, {0, 0, 10, 20}};
    for (int i = 0; i < 5; ++i)
        targets.Add(rect(u"t%1"_s.arg(i), boxes[i].left, boxes[i].bottom, boxes[i].right, boxes[i].top));
    // After the mode: random pick off, delete targets on, then rotation, along-path and equal gap
    // off, and a gap of 0.
    const auto copies = ReplaceShapes(targets, draw::ShapeRange({two, one}), u"变形缩放"_s, false, true, false,
                                      false, false, 0);
    ASSERT_TRUE(copies.has_value());
    ASSERT_EQ(copies->Count(), 5);
    // Reading order: (0,50) (60,50) (120,50), then (0,0) (100,0); replacements one, two.
    const int order[] = {1, 2, 3, 4, 0};
    for (int k = 0; k < 5; ++k) {
        const draw::Shape c = copies->Shapes(k + 1);
        const Box& b = boxes[order[k]];
        EXPECT_EQ(c.Type(), k % 2 == 0 ? 1 : 2) << k;
        EXPECT_NEAR(c.CenterX(), (b.left + b.right) / 2, 1e-6) << k;
        EXPECT_NEAR(c.CenterY(), (b.bottom + b.top) / 2, 1e-6) << k;
        EXPECT_NEAR(c.SizeWidth(), b.right - b.left, 1e-6) << k;
        EXPECT_NEAR(c.SizeHeight(), b.top - b.bottom, 1e-6) << k;
    }
    // The targets went; the copies are grouped and selected; the replacements stay.
    EXPECT_EQ(targets.Count(), 0);
    EXPECT_TRUE(one.IsAlive() && two.IsAlive());
    ASSERT_EQ(doc.SelectionRange().Count(), 1);
    EXPECT_EQ(doc.SelectionRange().Shapes(1).Type(), 7);
}

// A 20 × 10 replacement in a 10 × 20 target: 内嵌 scales by min(0.5, 2) to 10 × 5, 外包 by 2 to 40 ×
// 20, and 变形缩放 stretches it to 10 × 20. With rotation it is first turned 90°, after which both
// ratios are 1 and either fit gives 10 × 20.
TEST_F(Replace, SizesByModeKeepProportions) {
    const draw::Shape rep = rect(u"rep"_s, 0, 200, 20, 210); // 2:1
    const struct {
        QString mode;
        bool rotate;
        double w, h, angle;
    } cases[] = {
        {u"内嵌"_s, false, 10, 5, 0},
        {u"外包"_s, false, 40, 20, 0},
        {u"变形缩放"_s, false, 10, 20, 0},
        // Turned to lie as the target does, then fitted as it stands.
        {u"内嵌"_s, true, 10, 20, 90},
        {u"外包"_s, true, 10, 20, 90},
    };
    for (const auto& c : cases) {
        const draw::Shape target = rect(u"t"_s, 0, 0, 10, 20); // 1:2
        const auto copies = ReplaceShapes(draw::ShapeRange({target}), draw::ShapeRange({rep}), c.mode, false, false,
                                          c.rotate, false, false, 0);
        ASSERT_TRUE(copies.has_value());
        const draw::Shape copy = copies->Shapes(1);
        EXPECT_NEAR(copy.SizeWidth(), c.w, 1e-6) << c.mode.toStdString() << c.rotate;
        EXPECT_NEAR(copy.SizeHeight(), c.h, 1e-6) << c.mode.toStdString() << c.rotate;
        EXPECT_NEAR(copy.RotationAngle(), c.angle, 1e-9);
        // Deleting targets is off here, so the target stays and is removed by hand along with the
        // copies' group.
        EXPECT_TRUE(target.IsAlive());
        copy.ParentGroup().Delete();
        target.Delete();
    }
}

// A 100-long line with an 8-wide replacement: both cases place centres 10 apart from 0 to 100,
// eleven copies in all. The first gets its spacing from the equal gap of 10, the second from 8 of
// width plus a gap of 2.
TEST_F(Replace, AlongAnOpenPathEveryGap) {
    const draw::Shape path = line(u"path"_s, 0, 0, 100, 0);
    const draw::Shape rep = rect(u"rep"_s, 0, 200, 8, 204);
    const struct {
        bool equalGap;
        double gap;
    } cases[] = {{true, 10}, {false, 2}};
    for (const auto& c : cases) {
        const auto copies = ReplaceShapes(draw::ShapeRange({path}), draw::ShapeRange({rep}), u"内嵌"_s, false, true,
                                          false, true, c.equalGap, c.gap);
        ASSERT_TRUE(copies.has_value());
        ASSERT_EQ(copies->Count(), 11) << c.equalGap;
        for (int k = 0; k < 11; ++k) {
            EXPECT_NEAR(copies->Shapes(k + 1).CenterX(), 10.0 * k, 1e-6) << k;
            EXPECT_NEAR(copies->Shapes(k + 1).CenterY(), 0, 1e-6) << k;
            EXPECT_NEAR(copies->Shapes(k + 1).SizeWidth(), 8, 1e-6); // no sizing along paths
        }
        // Paths stay, whatever 删除原对象 says.
        EXPECT_TRUE(path.IsAlive());
        copies->Shapes(1).ParentGroup().Delete();
    }
}

// A circle of radius 50 has length π·100 ≈ 314.16, and an equal gap of one eighth of that gives at
// least eight copies. The angle is compared modulo 180, so a copy facing either way along the
// tangent passes.
TEST_F(Replace, CopiesOnACircleTurnWithThePath) {
    const draw::Shape circle = ellipse(u"circle"_s, -50, -50, 50, 50);
    const draw::Shape rep = rect(u"rep"_s, 200, 200, 210, 202);
    const double length = M_PI * 100;
    const auto copies = ReplaceShapes(draw::ShapeRange({circle}), draw::ShapeRange({rep}), u"内嵌"_s, false, false,
                                      true, true, true, length / 8);
    ASSERT_TRUE(copies.has_value());
    ASSERT_GE(copies->Count(), 8);
    for (const draw::Shape& c : copies->items()) {
        // On the circle, lying along it: the copy's angle is the tangent's direction.
        const double x = c.CenterX(), y = c.CenterY();
        EXPECT_NEAR(std::hypot(x, y), 50, 0.05);
        double tangent = std::atan2(y, x) * 180 / M_PI + 90; // counter-clockwise travel
        double angle = c.RotationAngle();
        double diff = std::fmod(std::abs(tangent - angle) + 360, 180.0);
        EXPECT_TRUE(diff < 0.5 || diff > 179.5) << x << ',' << y << " angle " << angle;
    }
}

// A zero-width replacement with a gap of 0 advances nothing in either gap mode. One copy is placed
// at the path's start (x 0), and the sub-path ends there instead of looping.
TEST_F(Replace, AStepThatDoesNotAdvanceEndsItsSubPath) {
    const draw::Shape path = line(u"path"_s, 0, 0, 100, 0);
    const draw::Shape thin = line(u"thin"_s, 200, 0, 200, 10); // width 0
    for (const auto& c : {std::pair{true, 0.0}, std::pair{false, 0.0}}) {
        const auto copies = ReplaceShapes(draw::ShapeRange({path}), draw::ShapeRange({thin}), u"内嵌"_s, false, false,
                                          false, true, c.first, c.second);
        ASSERT_TRUE(copies.has_value());
        EXPECT_EQ(copies->Count(), 1);
        EXPECT_NEAR(copies->Shapes(1).CenterX(), 0, 1e-6);
        copies->Shapes(1).ParentGroup().Delete();
    }
}

TEST_F(Replace, RandomPicksAmongTheReplacements) {
    // A fixed seed makes the picks repeatable. A 300-long path with a gap of 10 gives 31 copies,
    // and more than five of each kind shows both replacements are drawn.
    Randomize(17);
    const draw::Shape a = rect(u"a"_s, 0, 200, 5, 205), b = ellipse(u"b"_s, 10, 200, 15, 205);
    const draw::Shape path = line(u"path"_s, 0, 0, 300, 0);
    const auto copies = ReplaceShapes(draw::ShapeRange({path}), draw::ShapeRange({a, b}), u"内嵌"_s, true, false,
                                      false, true, true, 10);
    ASSERT_TRUE(copies.has_value());
    int rects = 0, ellipses = 0;
    for (const draw::Shape& c : copies->items())
        (c.Type() == 1 ? rects : ellipses)++;
    EXPECT_EQ(rects + ellipses, 31);
    EXPECT_GT(rects, 5);
    EXPECT_GT(ellipses, 5);
}

// Both calls return no value: one has no targets at all, the other runs along-path with only a
// picture as its target. Afterwards the page still holds just rep and the picture.
TEST_F(Replace, NothingToPlace) {
    const draw::Shape rep = rect(u"rep"_s, 0, 0, 5, 5);
    EXPECT_FALSE(ReplaceShapes(draw::ShapeRange(), draw::ShapeRange({rep}), u"内嵌"_s, false, false, false, false,
                               false, 0)
                     .has_value());
    // Along paths, targets that are no paths (a picture) leave nothing.
    const draw::Shape pic = picture(u"pic"_s, 20, 0, 40, 10);
    EXPECT_FALSE(ReplaceShapes(draw::ShapeRange({pic}), draw::ShapeRange({rep}), u"内嵌"_s, false, false, false, true,
                               true, 1)
                     .has_value());
    EXPECT_EQ(pageShapes().Count(), 2);
}

} // namespace
