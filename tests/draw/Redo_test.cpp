// Redo: every kind of change undone and made again leaves the document as the change
// left it (same shapes, same handles, same places), and a new change forgets the steps
// that could be redone.
#include "DrawTestSupport.h"

#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Nodes.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

// Everything a change can touch, as one text: pages and their layers in order, each
// layer's shapes (id, kind, name, box, members) front to back, symbols in use, properties.
QString shapeText(const Shape& s) {
    // Writes one shape as id, type, name and box, the box with three decimals, so two states
    // compare equal only when every edge agrees to a thousandth of a unit.
    QString t = u"%1:%2:%3[%4,%5,%6,%7]"_s.arg(s.StaticID())
                    .arg(s.Type())
                    .arg(s.Name())
                    .arg(s.LeftX(), 0, 'f', 3)
                    .arg(s.BottomY(), 0, 'f', 3)
                    .arg(s.RightX(), 0, 'f', 3)
                    .arg(s.TopY(), 0, 'f', 3);
    // Members are written recursively inside braces, so moving or renaming any member of a group
    // changes its group's text. A shape without members adds nothing. Shape collections are
    // indexed from 1 up to and including Count.
    const Shapes members = s.Shapes();
    if (members.Count() > 0) {
        t += u'{';
        for (int i = 1; i <= members.Count(); ++i) t += shapeText(members.Item(i)) + u' ';
        t += u'}';
    }
    // Shapes inside a PowerClip follow under "clip{", so a change to what is clipped shows up as
    // well. A null clip adds nothing.
    if (const PowerClip clip = s.PowerClip(); !clip.IsNull()) {
        t += u"clip{"_s;
        const Shapes inside = clip.Shapes();
        for (int i = 1; i <= inside.Count(); ++i) t += shapeText(inside.Item(i)) + u' ';
        t += u'}';
    }
    return t;
}

// The active page's index comes first, so a change that switches the active page also changes the
// text.
QString documentText(const Document& d) {
    QString t = u"active page %1\n"_s.arg(d.ActivePage().Index());
    for (int p = 1; p <= d.PageCount(); ++p) {
        const Page page = d.Pages(p);
        // Page name and size are part of each page's line, which lets the "page name" and "page
        // size" cases differ from their starting state.
        t += u"page %1 %2 %3x%4\n"_s.arg(p).arg(page.Name()).arg(page.SizeWidth()).arg(page.SizeHeight());
        for (const Layer& l : page.Layers()) {
            t += u" layer %1 visible %2\n"_s.arg(l.Name()).arg(l.Visible());
            const Shapes shapes = l.Shapes();
            for (int i = 1; i <= shapes.Count(); ++i) t += u"  "_s + shapeText(shapes.Item(i)) + u'\n';
        }
    }
    // Only the number of properties is written, so a property change shows here only when it
    // alters that count.
    t += u"properties %1\n"_s.arg(d.Properties().Count());
    return t;
}

// Each test starts with three 10 × 10 squares a, b and c on the fixture's layer, at x 0, 20 and 40
// along the bottom.
class Redo : public DrawTest {
public:
    // The table's changes reach these through the fixture.
    using DrawTest::doc;
    using DrawTest::layer;
    // These handles are shared with the table's lambdas. Each SetUp replaces them with new
    // squares.
    Shape a, b, c;

protected:
    void SetUp() override {
        DrawTest::SetUp();
        a = rect(u"a"_s, 0, 0, 10, 10);
        b = rect(u"b"_s, 20, 0, 30, 10);
        c = rect(u"c"_s, 40, 0, 50, 10);
    }
};

// Every case runs the same loop: change, undo, redo, then undo and redo again. Each time it
// compares the whole documentText.
TEST_F(Redo, EveryKindOfChangeIsMadeAgainAsItWasMade) {
    struct Case {
        const char* what;
        std::function<void(Redo&)> change;
    };
    const Case cases[] = {
        {"move", [](Redo& t) { t.a.Move(5, 7); }},
        {"size", [](Redo& t) { t.b.SetSize(3, 4); }},
        {"delete", [](Redo& t) { t.b.Delete(); }},
        {"delete several", [](Redo& t) { ShapeRange({t.a, t.c}).Delete(); }},
        {"create", [](Redo& t) { t.layer.CreateEllipse2(5, 5, 2, 2); }},
        {"duplicate", [](Redo& t) { t.a.Duplicate(1, 1); }},
        {"group", [](Redo& t) { ShapeRange({t.a, t.b}).Group(); }},
        {"group then ungroup in one group",
         [](Redo& t) {
             // The group is made, moved by (1, 1) and ungrouped inside one command group. What
             // stays is a and c moved, with no group left, and every step this pushes is counted
             // in `made`.
             t.doc.BeginCommandGroup(u"两步"_s);
             Shape g = ShapeRange({t.a, t.c}).Group();
             g.Move(1, 1);
             g.Ungroup();
             t.doc.EndCommandGroup();
         }},
        {"ungroup", nullptr},
        {"order", [](Redo& t) { t.c.OrderToBack(); }},
        {"insert page", [](Redo& t) { t.doc.InsertPagesEx(2); }},
        {"delete page", [](Redo& t) { t.doc.Pages(2).Delete(); }},
        {"page size", [](Redo& t) { t.doc.ActivePage().SetSize(100, 80); }},
        {"page name", [](Redo& t) { t.doc.ActivePage().SetName(u"封面"_s); }},
        {"new layer", [](Redo& t) { t.doc.ActivePage().CreateLayer(u"上层"_s).CreateRectangle(1, 2, 2, 1); }},
        {"layer visible", [](Redo& t) { t.layer.SetVisible(false); }},
        {"symbol", [](Redo& t) { ShapeRange({t.a, t.b}).ConvertToSymbol(u"sym"_s); }},
        {"property", [](Redo& t) { t.doc.Properties().SetItem(u"k"_s, 1, u"v"_s); }},
    };
    // TearDown followed by SetUp gives each case a fresh document and history, so no earlier
    // case's shapes or undo steps carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // "delete page" needs a second page with a shape on it before `before` is taken. Page 1 is
        // made active again, so the deleted page is not the active one.
        if (std::string(c.what) == "delete page") {
            doc.AddPages(1).Layers().Item(1).CreateRectangle(1, 2, 3, 0);
            doc.Pages(1).Activate();
        }
        if (!c.change) { // ungroup: the group is made first
            // The group is made before `before` is taken, so undo must bring the group back and
            // redo must take it apart again.
            Shape g = ShapeRange({a, b}).Group();
            const QString before = documentText(doc);
            g.Ungroup();
            const QString after = documentText(doc);
            doc.Undo();
            EXPECT_EQ(documentText(doc), before);
            doc.Redo();
            EXPECT_EQ(documentText(doc), after);
            continue;
        }
        const QString before = documentText(doc);
        // `made` is how many undo steps the change pushed. If the list grows from 3 to 4, Undo(1)
        // and Redo(1) cover exactly that change.
        const int steps = doc.UndoList().size();
        c.change(*this);
        const QString after = documentText(doc);
        // Without a visible difference, the equalities after undo and redo would prove nothing
        // about the change.
        ASSERT_NE(after, before);
        const int made = doc.UndoList().size() - steps;
        doc.Undo(made);
        EXPECT_EQ(documentText(doc), before);
        // The redo list holds exactly the steps just undone, and after redoing them all it is
        // empty again.
        EXPECT_EQ(doc.RedoList().size(), made);
        doc.Redo(made);
        EXPECT_EQ(documentText(doc), after);
        EXPECT_TRUE(doc.RedoList().isEmpty());
        // And back once more: the actions keep toggling.
        doc.Undo(made);
        EXPECT_EQ(documentText(doc), before);
        doc.Redo(made);
        EXPECT_EQ(documentText(doc), after);
    }
}

// The same handle `b` follows its shape through delete, undo, redo and undo again, and at the end
// still reads the original name.
TEST_F(Redo, HandlesOfShapesMadeAgainStayAlive) {
    b.Delete();
    doc.Undo();
    ASSERT_TRUE(b.IsAlive());
    doc.Redo();
    EXPECT_FALSE(b.IsAlive());
    doc.Undo();
    EXPECT_TRUE(b.IsAlive());
    EXPECT_EQ(b.Name(), u"b"_s);
}

// The command group becomes one step named by its text, next to b's plain move. After Undo(2), the
// redo list's last entry is the group, the older of the two steps.
TEST_F(Redo, NamesTheStepsAndANewChangeForgetsThem) {
    doc.BeginCommandGroup(u"替换颜色"_s);
    a.Move(1, 0);
    doc.EndCommandGroup();
    b.Move(0, 1);
    doc.Undo(2);
    ASSERT_EQ(doc.RedoList().size(), 2);
    EXPECT_EQ(doc.RedoList().last(), u"替换颜色"_s);
    // Redo brings back the named group, so that name is now the undo list's last entry.
    doc.Redo();
    EXPECT_EQ(doc.UndoList().last(), u"替换颜色"_s);
    // A new change clears the redo list, so the Redo that follows leaves the document exactly as
    // it was.
    c.Move(3, 3);
    EXPECT_TRUE(doc.RedoList().isEmpty());
    const QString now = documentText(doc);
    doc.Redo();
    EXPECT_EQ(documentText(doc), now);
}

// After undo, a and b are live and selected again. Redoing the delete must drop them from the
// selection, leaving it empty.
TEST_F(Redo, SelectionLosesShapesARedoDeletes) {
    ShapeRange({a, b}).CreateSelection();
    ShapeRange({a, b}).Delete();
    doc.Undo();
    ShapeRange({a, b}).CreateSelection();
    doc.Redo();
    EXPECT_EQ(doc.SelectionRange().Count(), 0);
}


// Looks of every shape (group members and texts included) and where each stands.
QString looksText(const Document& d) {
    // The search is recursive over the active page, so group members and the text are listed too.
    // A fill colour is written only for fill type 1, and an outline colour only when the outline
    // type is not 0; otherwise the field is left empty.
    QString t;
    for (const Shape& s : d.ActivePage().Shapes().FindShapes({.Recursive = true}).items()) {
        const Fill f = s.Fill();
        const Outline o = s.Outline();
        t += u"%1 x%2 fill %3 %4 outline %5 %6 %7\n"_s.arg(s.Name())
                 .arg(s.LeftX(), 0, 'f', 3)
                 .arg(f.Type())
                 .arg(f.Type() == 1 ? f.UniformColor().ToString() : QString())
                 .arg(o.Type())
                 .arg(o.Width(), 0, 'f', 3)
                 .arg(o.Type() != 0 ? o.Color().ToString() : QString());
    }
    return t;
}

// A range's look changes keep one small record for the plain shapes: in one step with a
// group (whose member is in the range too, before it), a text, a shape the step saved
// whole before and one it saves whole after, undo and redo give back each state exactly.
TEST_F(Redo, LookChangesOfARangeUndoAndRedoExactly) {
    const Color red(ColorValue::cmyk(0, 100, 100, 0)), blue(ColorValue::cmyk(100, 100, 0, 0));
    Shape m1 = rect(u"m1"_s, 60, 0, 70, 10), m2 = rect(u"m2"_s, 80, 0, 90, 10);
    // m1 is both a member of g and listed in the range before g, so the same shape is reached
    // twice in one change.
    Shape g = ShapeRange({m1, m2}).Group();
    g.SetName(u"g"_s);
    Shape t = layer.CreateArtisticText(0, 40, u"abc"_s);
    t.SetName(u"t"_s);
    // a's blue fill and b's 0.3 outline are copied out as samples for the "fill of another" and
    // "outline of another" cases.
    a.ApplyUniformFill(blue);
    b.Outline().SetWidth(0.3);
    const Fill sampleFill = a.Fill();
    const Outline sampleOutline = b.Outline();
    const struct {
        const char* name;
        std::function<void(const ShapeRange&)> apply;
    } kOps[] = {
        {"uniform fill", [&](const ShapeRange& r) { r.ApplyUniformFill(red); }},
        {"no fill", [&](const ShapeRange& r) { r.ApplyNoFill(); }},
        {"fill of another", [&](const ShapeRange& r) { r.ApplyFill(sampleFill); }},
        {"outline of another", [&](const ShapeRange& r) { r.ApplyOutline(sampleOutline); }},
        {"outline width and colour", [&](const ShapeRange& r) { r.SetOutlineProperties(0.7, &red); }},
        {"outline colour", [&](const ShapeRange& r) { r.SetOutlineProperties(-1, &blue); }},
    };
    // Each op runs with c moved before it and a and m1 changed after it, all inside one command
    // group. One Undo must take all of it back.
    for (const auto& op : kOps) {
        const QString before = looksText(doc);
        doc.BeginCommandGroup(u"look"_s);
        c.Move(1, 0); // saved whole before the range's change
        op.apply(ShapeRange({m1, a, g, t, c, b}));
        a.Move(2, 0); // saved whole after it
        // m1, already changed by the range, is changed again after it within the same step.
        m1.Move(0, 0.5);
        doc.EndCommandGroup();
        const QString after = looksText(doc);
        // Every op must change some look, or the checks that follow would pass trivially.
        ASSERT_NE(after, before) << op.name;
        doc.Undo();
        EXPECT_EQ(looksText(doc), before) << op.name;
        doc.Redo();
        EXPECT_EQ(looksText(doc), after) << op.name;
        // Undoing again here leaves the document at `before` for the rest of this op and for the
        // next op.
        doc.Undo();
        EXPECT_EQ(looksText(doc), before) << op.name;
        // Outside a command group: each change its own step.
        op.apply(ShapeRange({a, b, m2}));
        const QString alone = looksText(doc);
        doc.Undo();
        EXPECT_EQ(looksText(doc), before) << op.name;
        doc.Redo();
        EXPECT_EQ(looksText(doc), alone) << op.name;
        // The standalone change is undone too, so every op starts from the same looks.
        doc.Undo();
    }
}

TEST_F(Redo, KindsOfShapeKeepTheirOwnPartsApartFromACopy) {
    // A copy shares the parts only some kinds have (corners, angles, a guide's line) until
    // either changes: a change to one leaves the other, and undo and redo give each back.
    struct Case {
        const char* name;
        std::function<Shape(const Layer&)> make;
        std::function<QString(const Shape&)> read;
        std::function<void(const Shape&)> change;
    };
    const Case cases[] = {
        {"ellipse angles", [](const Layer& l) { return l.CreateEllipse2(50, 50, 10, 5); },
         [](const Shape& s) {
             return u"%1 %2 %3"_s.arg(s.EllipseType()).arg(s.EllipseStartAngle()).arg(s.EllipseEndAngle());
         },
         [](const Shape& s) { s.EllipseSetAngles(30, 120); }},
        {"rectangle corners", [](const Layer& l) { return l.CreateRectangle(0, 20, 20, 0); },
         [](const Shape& s) {
             // The four corner radii are read straight from the node's own data.
             const auto& r = s.node()->d.extras->rectangle.radius;
             return u"%1 %2 %3 %4"_s.arg(r[0]).arg(r[1]).arg(r[2]).arg(r[3]);
         },
         [](const Shape& s) { s.RectangleSetRadius(3); }},
        {"guide turned", [](const Layer& l) { return l.CreateGuideAngle(10, 10, 30); },
         [](const Shape& s) { return QString::number(s.GuideAngle(), 'f', 6); },
         [](const Shape& s) { s.Rotate(20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shape s = c.make(layer);
        // The copy is taken before the change. Every check after this expects the copy to keep the
        // value read before the change.
        const Shape copy = s.Duplicate();
        const QString before = c.read(s);
        c.change(s);
        const QString after = c.read(s);
        EXPECT_NE(after, before);
        EXPECT_EQ(c.read(copy), before);
        // The change is a single step here, so one Undo restores the original while the copy stays
        // untouched.
        doc.Undo();
        EXPECT_EQ(c.read(s), before);
        EXPECT_EQ(c.read(copy), before);
        doc.Redo();
        EXPECT_EQ(c.read(s), after);
        EXPECT_EQ(c.read(copy), before);
    }
}

TEST_F(Redo, ShapesMadeWholeAndPlacedInARowUndoAndRedoWithWhatCameBetween) {
    // Shapes made whole and placed one after another (as imports place them) are kept for
    // undo together; whatever else the same step did between or after them still undoes
    // and redoes in its place.
    auto made = [this](const QString& name, double x) {
        // Builds a 5 × 5 rectangle at (x, 0) through the internal node calls. It is placed with
        // placeMadeShape under the step name "Made", as a shape made whole, not through the public
        // API.
        const internal::ShapePtr n = internal::newShape(doc.node().get(), internal::TypeRectangle);
        n->d.rect = QRectF(x, 0, 5, 5);
        n->d.name = name;
        internal::placeMadeShape(layer.node(), n, u"Made"_s);
        return Shape(n);
    };
    struct Case {
        const char* name;
        std::function<void()> steps;
    };
    const Case cases[] = {
        {"a row", [&] { made(u"m1"_s, 60), made(u"m2"_s, 70), made(u"m3"_s, 80); }},
        {"clipped between",
         [&] {
             const Shape inner = made(u"m1"_s, 60);
             const Shape box = made(u"box"_s, 58);
             inner.AddToPowerClip(box);
             made(u"m2"_s, 70);
         }},
        {"deleted between",
         [&] {
             made(u"m1"_s, 60);
             const Shape gone = made(u"m2"_s, 70);
             made(u"m3"_s, 80);
             gone.Delete();
             made(u"m4"_s, 90);
         }},
        {"made into a PowerClip",
         [&] {
             made(u"m1"_s, 60);
             const Shape inner = made(u"m2"_s, 70);
             const internal::ShapePtr box = internal::newShape(doc.node().get(), internal::TypeRectangle);
             box->d.rect = QRectF(68, 0, 4, 4);
             // The clip succeeds because `inner` is the shape placed last and nothing has changed
             // since.
             ASSERT_TRUE(internal::clipLastMade(layer.node(), inner.node(), box, u"PowerClip"_s));
             // Only the shape placed last, with nothing changed since, goes so.
             const internal::ShapePtr other = internal::newShape(doc.node().get(), internal::TypeRectangle);
             // After the first clip, `inner` is no longer the last placed shape unchanged, so a
             // second clip is refused.
             EXPECT_FALSE(internal::clipLastMade(layer.node(), inner.node(), other, u"PowerClip"_s));
             made(u"m3"_s, 80);
             // a was never placed this way, so it cannot be clipped even right after m3 was
             // placed.
             EXPECT_FALSE(internal::clipLastMade(layer.node(), a.node(), other, u"PowerClip"_s));
         }},
        {"a plain shape between", [&] { made(u"m1"_s, 60), rect(u"r"_s, 0, 20, 5, 25), made(u"m2"_s, 70); }},
        {"sent back between",
         [&] {
             made(u"m1"_s, 60);
             // m2 is reordered between two placements, which breaks the row of shapes made whole.
             made(u"m2"_s, 70).OrderToBack();
             made(u"m3"_s, 80);
             a.OrderToFront();
         }},
        {"grouped after",
         [&] {
             const Shape m1 = made(u"m1"_s, 60);
             const Shape m2 = made(u"m2"_s, 70);
             // The range is built one Add at a time, then grouped before m3 is placed.
             ShapeRange both;
             both.Add(m1);
             both.Add(m2);
             both.Group();
             made(u"m3"_s, 80);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share the fixture with no reset. Each ends undone, so the next case starts from
        // the same document.
        const QString before = documentText(doc);
        // All of a case's steps go into one command group, so one Undo and one Redo must cover
        // everything, whatever happened between the placements.
        doc.BeginCommandGroup(u"step"_s);
        c.steps();
        doc.EndCommandGroup();
        const QString after = documentText(doc);
        ASSERT_NE(after, before);
        doc.Undo();
        EXPECT_EQ(documentText(doc), before);
        doc.Redo();
        EXPECT_EQ(documentText(doc), after);
        doc.Undo();
        EXPECT_EQ(documentText(doc), before);
    }
}

} // namespace
} // namespace qv::draw::test
