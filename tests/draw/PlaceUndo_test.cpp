// Moves, scalings and turns keep only where each shape lay for undo: undo and redo must
// still give back every kind of shape exactly (its encoded data, its layer and its place
// in the stacking order), also mixed in one step with changes that save shapes whole,
// and the document's native file after an undo is the file before the change.
#include "DrawTestSupport.h"

#include "automation/draw/NativeFile.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/EffectGroups.h"
#include "automation/draw/internal/HeapRetention.h"
#include "automation/draw/internal/NativeCodec.h"

#include <QCborArray>
#include <QCborValue>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <malloc.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

class PlaceUndo : public DrawTest {
public:
    // The table's changes reach these through the fixture.
    using DrawTest::app;
    using DrawTest::doc;
    Shape plain, group, member, text, curve, withEffect, turned;
    Layer upper, onPage2;
    QTemporaryDir dir;

protected:
    void SetUp() override {
        DrawTest::SetUp();
        plain = rect(u"plain"_s, 0, 0, 10, 10);
        plain.Outline().SetWidth(0.5);
        member = rect(u"member"_s, 20, 0, 30, 10);
        group = ShapeRange({member, rect(u"other"_s, 32, 0, 40, 8)}).Group();
        group.SetName(u"group"_s);
        text = layer.CreateArtisticText(0, 40, u"价8元"_s, 0, 0, {}, 12);
        text.SetName(u"text"_s);
        Curve c = doc.CreateCurve();
        SubPath sp = c.CreateSubPath(50, 0);
        sp.AppendCurveSegment(60, 0, 53, 5, 57, 5);
        sp.AppendLineSegment(60, 10);
        sp.SetClosed(true);
        curve = layer.CreateCurve(c);
        curve.SetName(u"curve"_s);
        withEffect = layer.CreateEllipse2(80, 50, 10, 5);
        withEffect.SetName(u"effect"_s);
        {
            internal::DocNode* d = doc.node().get();
            internal::ChangeScope scope(d, u"Contour"_s);
            auto part = internal::newShape(d, internal::TypeRectangle);
            part->d.rect = QRectF(81, 51, 2, 2);
            internal::makeEffectGroup(d, withEffect.node(), EffectContour, 2, {part});
        }
        turned = rect(u"turned"_s, 100, 0, 110, 20);
        turned.SetRotationCenterX(103);
        turned.SetRotationCenterY(4);
        upper = doc.ActivePage().CreateLayer(u"上层"_s);
        upper.CreateRectangle(0, 90, 5, 85);
        onPage2 = doc.AddPages(1).Layers().First();
        onPage2.CreateRectangle(1, 2, 3, 1);
        doc.Pages(1).Activate();
    }

    // Every shape of every page and the master page, encoded, layer by layer back to front.
    QByteArray snapshot() const {
        QCborArray all;
        auto pages = doc.Pages().items();
        pages.prepend(doc.MasterPage());
        for (const Page& p : pages)
            for (const Layer& l : p.Layers()) {
                all << l.Name();
                for (const Shape& s : l.Shapes().All().items()) all << internal::encodeShape(*s.node());
            }
        return QCborValue(all).toCbor();
    }

    QByteArray nativeFile(const QString& name) const {
        const QString path = dir.filePath(name + QString::fromUtf16(NativeExtension));
        WriteNativeFile(doc, path);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

TEST_F(PlaceUndo, EveryKindOfShapeMovedComesBackExactlyAndMovesAgain) {
    const struct {
        const char* name;
        std::function<ShapeRange(PlaceUndo&)> shapes;
    } kShapes[] = {
        {"plain shape", [](PlaceUndo& t) { return ShapeRange({t.plain}); }},
        {"group", [](PlaceUndo& t) { return ShapeRange({t.group}); }},
        {"group member", [](PlaceUndo& t) { return ShapeRange({t.member}); }},
        {"text", [](PlaceUndo& t) { return ShapeRange({t.text}); }},
        {"curve", [](PlaceUndo& t) { return ShapeRange({t.curve}); }},
        {"shape with an effect", [](PlaceUndo& t) { return ShapeRange({t.withEffect}); }},
        {"rotation centre", [](PlaceUndo& t) { return ShapeRange({t.turned}); }},
        {"all of them", [](PlaceUndo& t) {
             return ShapeRange({t.plain, t.group, t.text, t.curve, t.withEffect, t.turned});
         }},
    };
    const struct {
        const char* name;
        std::function<void(PlaceUndo&, const ShapeRange&)> change;
    } kMoves[] = {
        {"by an offset", [](PlaceUndo&, const ShapeRange& r) { r.Move(0.1, -7.3); }},
        {"each by an offset",
         [](PlaceUndo& t, const ShapeRange& r) {
             t.doc.BeginCommandGroup(u"each"_s);
             for (const Shape& s : r.items()) s.Move(1.0 / 3, 2.0 / 7);
             t.doc.EndCommandGroup();
         }},
        {"twice, sized and turned in one step",
         [](PlaceUndo& t, const ShapeRange& r) {
             t.doc.BeginCommandGroup(u"steps"_s);
             r.Move(3, 0);
             r.SetSize(17.3, 9.1);
             r.Rotate(33);
             r.Move(0, 1.1);
             t.doc.EndCommandGroup();
         }},
        {"to another layer", [](PlaceUndo& t, const ShapeRange& r) { r.MoveToLayer(t.upper); }},
        {"to another layer and placed",
         [](PlaceUndo& t, const ShapeRange& r) {
             t.doc.BeginCommandGroup(u"placed"_s);
             r.MoveToLayer(t.upper);
             r.SetPositionEx(9, 200.25, 100.125);
             t.doc.EndCommandGroup();
         }},
        {"to the desktop layer and placed",
         [](PlaceUndo& t, const ShapeRange& r) {
             t.doc.BeginCommandGroup(u"desktop"_s);
             r.MoveToLayer(t.doc.ActivePage().DesktopLayer());
             r.SetPositionEx(9, -50.5, 30);
             t.doc.EndCommandGroup();
         }},
        {"to another page", [](PlaceUndo& t, const ShapeRange& r) { r.MoveToLayer(t.onPage2); }},
        {"saved whole before and after the move",
         [](PlaceUndo& t, const ShapeRange& r) {
             t.doc.BeginCommandGroup(u"mixed"_s);
             r.SetOutlineProperties(0.7);
             r.Move(2.5, 2.5);
             r.ApplyUniformFill(t.app.CreateCMYKColor(0, 100, 100, 0));
             r.Move(-1.25, 0);
             for (const Shape& s : r.items()) s.SetName(s.Name() + u"*"_s);
             r.Move(0, 4);
             t.doc.EndCommandGroup();
         }},
    };
    for (const auto& shapes : kShapes)
        for (const auto& move : kMoves) {
            SCOPED_TRACE(std::string(shapes.name) + ", " + move.name);
            TearDown();
            SetUp();
            const ShapeRange r = shapes.shapes(*this);
            const QByteArray before = snapshot();
            const QByteArray fileBefore = nativeFile(u"before"_s);
            const int steps = doc.UndoList().size();
            move.change(*this, r);
            const QByteArray after = snapshot();
            ASSERT_NE(after, before);
            ASSERT_EQ(doc.UndoList().size(), steps + 1);
            doc.Undo();
            EXPECT_EQ(snapshot(), before);
            EXPECT_EQ(nativeFile(u"undone"_s), fileBefore);
            doc.Redo();
            EXPECT_EQ(snapshot(), after);
            // The records keep toggling.
            doc.Undo();
            EXPECT_EQ(snapshot(), before);
            doc.Redo();
            EXPECT_EQ(snapshot(), after);
        }
}

TEST_F(PlaceUndo, ThousandsOfShapesMovedInOneStepComeBackExactly) {
    // More places than one block of the run holds, moved twice with a change between.
    ShapeRange many;
    for (int i = 0; i < 2500; ++i) many.Add(layer.CreateRectangle(i % 50, i / 50 + 1, i % 50 + 0.5, i / 50));
    const QByteArray before = snapshot();
    doc.BeginCommandGroup(u"many"_s);
    many.Move(0.1, 0.2);
    many.Shapes(1300).SetName(u"middle"_s);
    many.SetPositionEx(9, 7.7, 3.3);
    doc.EndCommandGroup();
    const QByteArray after = snapshot();
    doc.Undo();
    EXPECT_EQ(snapshot(), before);
    doc.Redo();
    EXPECT_EQ(snapshot(), after);
}

TEST_F(PlaceUndo, ShapesMovedOneByOneBetweenOtherChangesKeepLittleForUndoAndComeBack) {
    // Each shape onto another layer and then placed there, one after another in one step (a
    // tool putting each shape onto a page of its own): every place starts a run of its own.
    std::vector<Shape> many;
    for (int i = 0; i < 2000; ++i) many.push_back(layer.CreateRectangle(i % 50, i / 50 + 1, i % 50 + 0.5, i / 50));
    const QByteArray before = snapshot();
    const auto heapInUse = [] {
        const struct mallinfo2 m = mallinfo2();
        return double(m.uordblks + m.hblkhd);
    };
    const double heapBefore = heapInUse();
    doc.BeginCommandGroup(u"put in"_s);
    for (size_t i = 0; i < many.size(); ++i) {
        many[i].MoveToLayer(i % 2 ? upper : onPage2);
        many[i].SetPositionEx(9, double(i % 7), double(i % 5));
    }
    doc.EndCommandGroup();
    // Kept for undo, a shape: where it stood in its layer, where it came, where it lay; the
    // place alone took 1.5 KB when each run began with room for 16. (A sanitizer's allocator
    // keeps its blocks apart from the C library's count, which then stays as it was.)
    if (internal::KeepFreedHeapMemory()) {
        EXPECT_LT((heapInUse() - heapBefore) / double(many.size()), 1000);
    }
    const QByteArray after = snapshot();
    doc.Undo();
    EXPECT_EQ(snapshot(), before);
    doc.Redo();
    EXPECT_EQ(snapshot(), after);
}

TEST_F(PlaceUndo, AMoveAfterAnUndoStartsFromWhereTheUndoLeftTheShape) {
    // Steps one after another: each undo gives back the place of the step before.
    plain.Move(1, 0);
    const QByteArray once = snapshot();
    plain.Move(0.3, 0);
    ShapeRange({plain, group}).Move(0, 0.7);
    doc.Undo(2);
    EXPECT_EQ(snapshot(), once);
    group.Move(5, 5);
    const QByteArray branched = snapshot();
    EXPECT_TRUE(doc.RedoList().isEmpty());
    doc.Undo();
    EXPECT_EQ(snapshot(), once);
    doc.Redo();
    EXPECT_EQ(snapshot(), branched);
}

} // namespace
} // namespace qv::draw::test
