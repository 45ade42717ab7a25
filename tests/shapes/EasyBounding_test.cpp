// The boundary window: its controls and codes, and the command "巡边" end to end on fixture
// pages (groups, bitmaps, lines, symbols, effects, PowerClips), what a run leaves behind,
// the Alt-key pause and a failing boundary command.
#include "shapes/EasyBounding.h"

#include "automation/draw/Bitmap.h"
#include "automation/draw/Curve.h"
#include "automation/draw/Effects.h"
#include "automation/draw/Outline.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Trace.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/EffectGroups.h"
#include "automation/draw/internal/ShapeAreas.h"
#include "host/OpenForms.h"
#include "platform/Keyboard.h"
#include "support/DrawDocumentFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>
#include <numbers>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Shape;
using draw::ShapeRange;

namespace {

// Measures a shape by the area of its fill region, read from the shape's internal node. Every
// expected boundary size below is compared against this number.
double areaOf(const Shape& s) { return draw::internal::areaSize(draw::internal::fillArea(*s.node())); }

// Each test gets a fresh window over the fixture's document. The window is held in a QPointer, so
// it reads as null once the widget is destroyed, and TearDown's delete is then a delete of null.
class EasyBoundingWindow : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        // Emptied before the window is built, so the registration check in
        // LoadsItsDefaultsAndRegisters sees only this window's entry.
        OpenFormList.clear();
        form = new EasyBounding;
    }
    void TearDown() override {
        // The Alt-state source and the change probe are replaced in two tests by lambdas that
        // capture locals by reference. Both are reset here so no later test calls into a finished
        // test's stack.
        platform::SetAltStateSource({});
        draw::internal::ChangeProbe = {};
        delete form.data();
        DrawDocumentFixture::TearDown();
    }

    // A square without outline.
    Shape square(const QString& name, double left, double bottom, double side) {
        // The rect helper is called as (name, left, bottom, right, top), so the square spans
        // left..left+side and bottom..bottom+side.
        Shape s = rect(name, left, bottom, left + side, bottom + side);
        // With no pen, a boundary's area is the fill alone. A pen can be counted: a 2 mm pen turns
        // a 20 mm square into 22 × 22 in OpenLinesAndOutlinesByTheSettings.
        s.Outline().SetNoOutline();
        return s;
    }
    // Runs "巡边" on these shapes, "中间" unless told otherwise; answers the shapes it added.
    QList<Shape> run(const QList<Shape>& selection, int direction = 2) {
        // The shapes already on the page are recorded first, so the additions can be found
        // afterwards as the difference.
        const ShapeRange before = pageShapes();
        // The command is given its objects through the document selection, not as arguments.
        ShapeRange(selection).CreateSelection();
        // Index, not code. The indices 0, 1 and 2 give the codes 1, 0 and 2, and the cases below
        // call index 0 outwards, 1 inwards and 2 middle.
        form->DirectionSel->setCurrentIndex(direction);
        form->GetBounding_Click();
        QList<Shape> added;
        // Any top-level shape missing from the snapshot counts as added. The list keeps the page's
        // own order.
        for (const Shape& s : pageShapes().items())
            if (!before.Contains(s)) added << s;
        return added;
    }
    // The one shape a run added, its area within 0.5 %.
    void expectOneBoundary(const QList<Shape>& added, double area) {
        // The ASSERT ends only this helper; the calling test keeps running after it.
        ASSERT_EQ(added.size(), 1);
        EXPECT_EQ(added.front().Type(), 3);
        // The tolerance is relative: an expected 400 allows 398 to 402.
        EXPECT_NEAR(areaOf(added.front()), area, area * 0.005);
    }

    QPointer<EasyBounding> form;
};

TEST_F(EasyBoundingWindow, LoadsItsDefaultsAndRegisters) {
    EXPECT_EQ(form->windowTitle(), u"巡边"_s);
    EXPECT_EQ(form->OffsetValue->text(), u"10"_s);
    EXPECT_EQ(form->CornerType->currentText(), u"直角"_s);
    EXPECT_EQ(form->DirectionSel->currentText(), u"向外"_s);
    EXPECT_FALSE(form->PutinPowerClip->isChecked());
    EXPECT_EQ(form->FrameBitmap->title(), u"位图巡边设置"_s);
    EXPECT_FALSE(form->ManualMode->isChecked());
    EXPECT_EQ(form->ScrollDetail->value(), 50);
    EXPECT_EQ(form->ScrollCornerSmooth->value(), 10);
    EXPECT_EQ(form->ScrollSmooth->value(), 20);
    EXPECT_EQ(form->FrameVector->title(), u"矢量巡边设置"_s);
    EXPECT_TRUE(form->CheckIgnoreOutline->isChecked());
    EXPECT_EQ(form->OutLineWidthLimit->text(), u"0.2"_s);
    EXPECT_FALSE(form->MoreDetailforCurve->isChecked());
    EXPECT_FALSE(form->CheckGroup->isChecked());
    EXPECT_EQ(form->GetBounding->text(), u"巡边"_s);
    EXPECT_TRUE(OpenFormList.contains(u"EasyBounding"_s));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);

    // The box filters what is typed. The minus sign and the letter are dropped, and of the three
    // points only the first is kept, while all digits stay: "-1.2.3a" becomes "1.23". The cursor
    // ends at 4, the end of the text.
    form->OutLineWidthLimit->setText(u"-1.2.3a"_s);
    EXPECT_EQ(form->OutLineWidthLimit->text(), u"1.23"_s);
    EXPECT_EQ(form->OutLineWidthLimit->cursorPosition(), 4);
}

TEST_F(EasyBoundingWindow, ListsGiveTheirCodes) {
    // The direction list gives the codes 1, 0 and 2 for its indices 0, 1 and 2.
    const int directions[] = {1, 0, 2};
    for (int i = 0; i < 3; ++i) {
        form->DirectionSel->setCurrentIndex(i);
        EXPECT_EQ(form->DirectionCode(), directions[i]);
    }
    // Corner indices 0, 1 and 2 give the codes 4, 2 and 0. BoundingEndCapType then maps 4→2, 2→1
    // and 0→0.
    const int corners[] = {4, 2, 0}, caps[] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
        form->CornerType->setCurrentIndex(i);
        EXPECT_EQ(form->CornerCode(), corners[i]);
        EXPECT_EQ(BoundingEndCapType(form->CornerCode()), caps[i]);
    }
    // The width is written after the operator with a "0" put in front: 0.2 gives "00.2" and 1
    // gives "01".
    EXPECT_EQ(WiderOutlineQuery(0.2), u"@com.outline.width>00.2"_s);
    EXPECT_EQ(ThinOutlineQuery(1), u"@com.outline.width<=01"_s);
}

TEST_F(EasyBoundingWindow, OffsetsByDirectionAndCorner) {
    // Each case uses a 20 mm square and the default offset of 10. Outwards with mitre corners
    // gives 40 × 40 = 1600. Round corners give 400 for the square, plus 800 for four 20 × 10 side
    // strips, plus 100π for four quarter circles of radius 10. Bevel gives 1600 less four 10 × 10
    // corner triangles of 50 each, so 1400.
    struct Case {
        const char* name;
        int direction, corner;
        double area;
    } const cases[] = {
        {"outwards, mitre", 0, 0, 40 * 40},
        {"outwards, round", 0, 1, 400 + 800 + 100 * std::numbers::pi},
        {"outwards, bevel", 0, 2, 1400},
        {"inwards", 1, 0, 0}, // 20 − 2 × 10: nothing left, the edge itself
        {"middle", 2, 0, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shape s = square(QString::fromLatin1(c.name), 0, 0, 20);
        form->CornerType->setCurrentIndex(c.corner);
        const QList<Shape> added = run({s}, c.direction);
        // A zero area stands for the inwards case, whose single boundary is still expected to
        // measure the square's own 400.
        expectOneBoundary(added, c.area > 0 ? c.area : 400);
        // Every boundary is drawn with a CMYK black pen (0, 0, 0, 100).
        EXPECT_EQ(added.front().Outline().Color().ToString(), app.CreateCMYKColor(0, 0, 0, 100).ToString());
        // Both the boundary and the square are removed, so the next case starts on an empty page.
        for (const Shape& b : added) b.Delete();
        s.Delete();
    }
}

// Moving inwards by 5 on both sides leaves a 20 − 2 × 5 = 10 mm square, so the area is 100.
TEST_F(EasyBoundingWindow, InwardsByFiveGivesTheSmallerSquare) {
    form->OffsetValue->setText(u"5"_s);
    const Shape s = square(u"s"_s, 0, 0, 20);
    expectOneBoundary(run({s}, 1), 100);
}

// The three top-level objects are a square, an ellipse and a group of two. Each gets its own
// boundary.
TEST_F(EasyBoundingWindow, RunLeavesOnlyBoundariesAndUndoesAsOne) {
    const Shape a = square(u"a"_s, 0, 0, 20);
    const Shape b = ellipse(u"b"_s, 100, 0, 120, 20);
    Shape g1 = square(u"g1"_s, 200, 0, 10), g2 = square(u"g2"_s, 230, 0, 10);
    const Shape group = ShapeRange({g1, g2}).Group();
    const QList<Shape> mine = {a, b, group};
    QList<QRectF> boxes;
    // The boxes are taken beforehand, to show that the run moves and resizes none of the user's
    // objects.
    for (const Shape& s : mine) boxes << QRectF(s.LeftX(), s.BottomY(), s.SizeWidth(), s.SizeHeight());
    const QStringList undoBefore = doc.UndoList();

    const QList<Shape> added = run(mine, 0);
    EXPECT_EQ(added.size(), 3);
    for (int i = 0; i < mine.size(); ++i) {
        EXPECT_TRUE(mine[i].IsAlive());
        EXPECT_EQ(QRectF(mine[i].LeftX(), mine[i].BottomY(), mine[i].SizeWidth(), mine[i].SizeHeight()), boxes[i]);
    }
    // Six shapes: the three objects and their three boundaries.
    EXPECT_EQ(pageShapes().Count(), 6);
    // The whole run is a single undo step named "Trace", so one Undo removes every boundary at
    // once.
    EXPECT_EQ(doc.UndoList().size(), undoBefore.size() + 1);
    EXPECT_EQ(doc.UndoList().last(), u"Trace"_s);
    EXPECT_EQ(doc.SelectionRange().Count(), 3); // the user's selection again

    doc.Undo();
    EXPECT_EQ(pageShapes().Count(), 3);
    for (const Shape& s : added) EXPECT_FALSE(s.IsAlive());
}

// The squares span 0..10 and 30..40. Grown by 5, they span −5..15 and 25..45 and stay 10 apart.
// That gives one shape of two subpaths with area 2 × 400, whether the group is bounded whole or
// member by member.
TEST_F(EasyBoundingWindow, GroupsWholeOrByMembers) {
    for (const bool byMembers : {false, true}) {
        SCOPED_TRACE(byMembers);
        const Shape g1 = square(u"g1"_s, 0, 0, 10), g2 = square(u"g2"_s, 30, 0, 10);
        const Shape group = ShapeRange({g1, g2}).Group();
        form->CheckGroup->setChecked(byMembers);
        form->OffsetValue->setText(u"5"_s);
        const QList<Shape> added = run({group}, 0);
        expectOneBoundary(added, 2 * 20 * 20);
        EXPECT_EQ(added.front().Curve().SubPathCount(), 2);
        EXPECT_EQ(pageShapes().Count(), 2); // the group and its boundary
        added.front().Delete();
        group.Delete();
    }
}

TEST_F(EasyBoundingWindow, BitmapsByTheirTraceOrTheirBox) {
    QImage flat(50, 50, QImage::Format_RGB32);
    flat.fill(QColor(200, 30, 30));
    // The bitmap sits in a 0..5 mm box. With one flat colour, the boundary is that whole 5 × 5
    // box, area 25.
    const Shape plain = layer.CreateBitmap(flat, 0, 5, 5, 0);
    expectOneBoundary(run({plain}), 25);

    QImage disc(200, 200, QImage::Format_RGB32);
    disc.fill(Qt::white);
    {
        QPainter p(&disc);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::red);
        p.drawEllipse(QPointF(100, 100), 50, 50);
    }
    // A circle of radius 50 px in a 200 px image laid over 20 mm is 5 mm across in radius, so the
    // expected area is 25π.
    const Shape picture = layer.CreateBitmap(disc, 100, 20, 120, 0); // radius 5 mm
    expectOneBoundary(run({picture}), 25 * std::numbers::pi);
    EXPECT_TRUE(picture.IsAlive());
}

// Each pixel is 0.1 mm. The 20 px square is 2 mm, area 4. The 5 px speck is 0.5 mm, area 0.25.
// Together they make 4.25. Cancel falls back to the 10 × 10 mm box, area 100.
TEST_F(EasyBoundingWindow, ManualTraceAsksTheDialog) {
    // A 2 x 2 mm square and, apart, a 0.5 x 0.5 mm speck: detail 50 drops the speck as too
    // small, detail 100 keeps it.
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.fillRect(20, 20, 20, 20, Qt::black);
        p.fillRect(70, 70, 5, 5, Qt::black);
    }
    const Shape bitmap = layer.CreateBitmap(picture, 0, 10, 10, 0);
    form->ManualMode->setChecked(true);
    struct Case {
        const char* name;
        QVariant answer;
        double area;
    } const cases[] = {
        {"Cancel: the bitmap's box", QVariant(), 100},
        {"OK as shown: the square", QVariantList{50, 10}, 4},
        {"OK with more detail: the square and the speck", QVariantList{100, 10}, 4.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded calls are cleared for each case, so each run is shown to ask the dialog
        // exactly once. The queued answer is either nothing (Cancel) or a new detail and corner
        // smoothing pair.
        ui->calls.clear();
        ui->answer(c.answer);
        const QList<Shape> added = run({bitmap});
        ASSERT_EQ(ui->calls.size(), 1u);
        EXPECT_EQ(ui->calls.front().kind, u"Trace"_s);
        EXPECT_EQ(ui->calls.front().text, u"50,10"_s); // the window's "细节：" and "角平滑："
        expectOneBoundary(added, c.area);
        for (const Shape& s : added) s.Delete();
    }
}

TEST_F(EasyBoundingWindow, OpenLinesAndOutlinesByTheSettings) {
    // The line runs 20 mm, so with a 1 mm pen its boundary is 20 × 1 = 20. The 0.2 mm line matches
    // the default width limit "0.2", and with more detail it gets no boundary. A closed 20 mm
    // square with its 2 mm pen counted grows by 1 mm on each side, to 22 × 22.
    struct Case {
        const char* name;
        bool closed, moreDetail, ignoreOutline;
        double width, area; // area 0: no boundary
    } const cases[] = {
        {"thin line, more detail", false, true, true, 0.2, 0},
        {"wide line, more detail", false, true, true, 1, 20},
        {"wide line", false, false, true, 1, 20},
        {"closed, 2 mm pen counted", true, false, false, 2, 22 * 22},
        {"closed, 2 mm pen counted, more detail", true, true, false, 2, 22 * 22},
        {"closed, pen ignored, more detail", true, true, true, 2, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shape s = c.closed ? rect(u"r"_s, 0, 0, 20, 20) : line(u"l"_s, 0, 0, 20, 0);
        s.Outline().SetWidth(c.width);
        form->MoreDetailforCurve->setChecked(c.moreDetail);
        form->CheckIgnoreOutline->setChecked(c.ignoreOutline);
        const QList<Shape> added = run({s});
        if (c.area == 0) EXPECT_TRUE(added.isEmpty());
        else expectOneBoundary(added, c.area);
        EXPECT_TRUE(s.IsAlive());
        for (const Shape& b : added) b.Delete();
        s.Delete();
    }
}

TEST_F(EasyBoundingWindow, SymbolsWithAndWithoutMoreDetail) {
    // Two 10 mm squares 10 apart become one symbol. Bounded in the middle, they measure 2 × 100,
    // and the symbol itself stays on the page.
    for (const bool moreDetail : {false, true}) {
        SCOPED_TRACE(moreDetail);
        const Shape a = square(u"a"_s, 0, 0, 10), b = square(u"b"_s, 20, 0, 10);
        const Shape symbol = ShapeRange({a, b}).ConvertToSymbol(moreDetail ? u"s2"_s : u"s1"_s);
        ASSERT_EQ(symbol.Type(), 23);
        form->MoreDetailforCurve->setChecked(moreDetail);
        const QList<Shape> added = run({symbol});
        expectOneBoundary(added, 200);
        EXPECT_TRUE(symbol.IsAlive());
        EXPECT_EQ(pageShapes().Count(), 2);
        added.front().Delete();
        symbol.Delete();
    }
}

TEST_F(EasyBoundingWindow, EffectsAreBoundedWithTheirLinkedShapes) {
    const Shape s = square(u"s"_s, 0, 0, 20);
    // The expected 30 × 30 is the 20 mm square grown by 5 mm on each side. So the boundary takes
    // in the contour group linked to the square, not just the square. The count of 3 shows the
    // contour group stays on the page.
    s.CreateContour(1, 5, 1, 0, app.CreateCMYKColor(0, 0, 0, 100), app.CreateCMYKColor(0, 0, 0, 0), 0, 4);
    expectOneBoundary(run({s}), 30 * 30);
    EXPECT_EQ(pageShapes().Count(), 3); // the square, its contour group and the boundary
}

TEST_F(EasyBoundingWindow, ABlendIsBoundedAsOneWithItsControlShapes) {
    // Two squares 30 mm apart and the blend's three steps between them, touching: one
    // boundary around the whole row, whichever of its shapes the range holds first.
    for (const bool groupFirst : {false, true}) {
        SCOPED_TRACE(groupFirst);
        const Shape start = square(u"start"_s, 0, 0, 10), end = square(u"end"_s, 40, 0, 10);
        Shape blend;
        {
            // The three steps are built through the internal API, inside a change scope named
            // "Blend". The braces end that scope before the run starts.
            draw::internal::DocNode* d = doc.node().get();
            draw::internal::ChangeScope scope(d, u"Blend"_s);
            draw::internal::ShapeList steps;
            for (int i = 1; i <= 3; ++i) {
                auto step = draw::internal::newShape(d, draw::internal::TypeRectangle);
                // The steps fill 10..40 between the start square (0..10) and the end square
                // (40..50). The row is 50 × 10, so its single boundary measures 500.
                step->d.rect = QRectF(10.0 * i, 0, 10, 10);
                steps.push_back(step);
            }
            blend = Shape(draw::internal::makeEffectGroup(d, start.node(), draw::EffectBlend, 0, steps, end.node()));
        }
        // Both orders are tried, so the blend's shapes are bounded once together whether the blend
        // group or a control shape comes first in the range.
        const QList<Shape> added = run(groupFirst ? QList<Shape>{blend, start, end} : QList<Shape>{start, end, blend});
        expectOneBoundary(added, 50 * 10);
        EXPECT_EQ(pageShapes().Count(), 4); // the blend's three shapes and the boundary
        for (const Shape& s : {added.front(), blend, start, end}) s.Delete();
    }
}

TEST_F(EasyBoundingWindow, ObjectsGoIntoTheirBoundariesCentred) {
    const Shape a = square(u"a"_s, 0, 0, 20), b = square(u"b"_s, 100, 0, 10);
    // With this box checked, each object is put inside its own boundary's PowerClip, and its
    // centre must match the boundary's centre.
    form->PutinPowerClip->setChecked(true);
    const QList<Shape> added = run({a, b}, 0);
    ASSERT_EQ(added.size(), 2);
    for (const Shape& boundary : added) {
        ASSERT_FALSE(boundary.PowerClip().IsNull());
        const ShapeRange inside = boundary.PowerClip().Shapes().All();
        ASSERT_EQ(inside.Count(), 1);
        EXPECT_NEAR(inside.FirstShape().CenterX(), boundary.CenterX(), 1e-6);
        EXPECT_NEAR(inside.FirstShape().CenterY(), boundary.CenterY(), 1e-6);
    }
}

TEST_F(EasyBoundingWindow, NothingToBoundDrawsNothing) {
    // An empty selection draws nothing, and a selection holding only a guide draws nothing either.
    run({});
    EXPECT_EQ(pageShapes().Count(), 0);
    const Shape guide = layer.CreateGuide(0, 0, 10, 10);
    const int before = pageShapes().Count();
    EXPECT_TRUE(run({guide}).isEmpty());
    EXPECT_EQ(pageShapes().Count(), before);

    const Shape s = square(u"s"_s, 0, 0, 20);
    // An offset that is not a number gives no boundary and leaves no "Trace" undo step behind.
    form->OffsetValue->setText(u"十"_s);
    EXPECT_TRUE(run({s}).isEmpty());
    EXPECT_TRUE(doc.UndoList().isEmpty() || doc.UndoList().last() != u"Trace"_s);
}

TEST_F(EasyBoundingWindow, AltHeldPausesBeforeTheNextObject) {
    const Shape a = square(u"a"_s, 0, 0, 20), b = square(u"b"_s, 100, 0, 20);
    // Held for three looks once the first object is done (its boundary exists).
    int heldLooks = 0;
    bool timerRan = false, boundSecondWhileHeld = false;
    // This timer fires only if the event loop runs during the command. Seeing it run shows that
    // the pause keeps handling events.
    QTimer::singleShot(0, [&] { timerRan = true; });
    const int before = pageShapes().Count();
    // The command polls this source. It answers "not held" until the first boundary exists, then
    // "held" three times, then "not held". While it is held, no second boundary may appear, which
    // shows that the pause comes before the next object.
    platform::SetAltStateSource([&] {
        if (pageShapes().Count() == before) return false; // before the first object
        if (heldLooks < 3) {
            ++heldLooks;
            boundSecondWhileHeld = boundSecondWhileHeld || pageShapes().Count() > before + 1;
            return true;
        }
        return false;
    });
    const QList<Shape> added = run({a, b});
    EXPECT_EQ(heldLooks, 3);
    EXPECT_TRUE(timerRan); // events other than user input ran during the pause
    EXPECT_FALSE(boundSecondWhileHeld);
    EXPECT_EQ(added.size(), 2);
}

TEST_F(EasyBoundingWindow, AFailingBoundaryCommandSkipsOnlyThatPart) {
    const Shape a = square(u"a"_s, 0, 0, 20), b = square(u"b"_s, 100, 0, 20), c = square(u"c"_s, 200, 0, 20);
    // The first object asks for two boundaries (of its copy, then of what is left of
    // it); both fail.
    int boundaries = 0;
    // The first two "Create Boundary" changes throw; these are both of a's requests. b and c then
    // succeed, so two boundaries remain.
    draw::internal::ChangeProbe = [&](const QString& change) {
        if (change == u"Create Boundary"_s && ++boundaries <= 2) throw draw::HostError(u"refused"_s);
    };
    const QList<Shape> added = run({a, b, c});
    ASSERT_EQ(added.size(), 2);
    // a's boundary would lie near x = 0, so a left edge past 50 shows that only b's and c's were
    // drawn.
    EXPECT_GT(added[0].LeftX(), 50); // b's and c's
    // Even after the host errors, the run's command group is closed under the name "Trace".
    EXPECT_EQ(doc.UndoList().last(), u"Trace"_s); // the group was closed
}

} // namespace
