// Handles: null and dead ones throw; ranges keep their order, ignore duplicates, lose
// deleted shapes and are views; grouping rules; the stacking order of pages.
#include "DrawTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

// Adds nothing: doc, layer, app and the rect and names helpers come from DrawTest.
class HandlesAndRanges : public DrawTest {};

TEST_F(HandlesAndRanges, NullHandlesThrowHostErrorEverywhere) {
    Shape s;
    EXPECT_TRUE(s.IsNull());
    EXPECT_THROW(s.LeftX(), HostError);
    EXPECT_THROW(s.Delete(), HostError);
    // Even a call that would create a shape throws when made through a null layer.
    EXPECT_THROW(Layer().CreateRectangle(0, 0, 1, 1), HostError);
    EXPECT_THROW(Document().Pages(1), HostError);
    EXPECT_THROW(Page().Activate(), HostError);
    try {
        s.Name();
        FAIL();
    } catch (const AutomationError& e) { // the base the doors catch
        EXPECT_FALSE(e.message().isEmpty());
    }
}

TEST_F(HandlesAndRanges, DeletedShapesThrowAndLeaveEveryRange) {
    Shape a = rect(u"a"_s, 0, 0, 1, 1), b = rect(u"b"_s, 2, 0, 3, 1), c = rect(u"c"_s, 4, 0, 5, 1);
    ShapeRange r1, r2;
    for (const Shape& s : {a, b, c}) r1.Add(s);
    r2.Add(b);
    // Deleting b kills both handles to it and drops it from both ranges.
    b.Delete();
    EXPECT_THROW(b.LeftX(), HostError);
    EXPECT_THROW(b.SetName(u"x"_s), HostError);
    // r1 keeps the survivors in their order.
    EXPECT_EQ(names(r1), (QStringList{u"a"_s, u"c"_s}));
    EXPECT_EQ(r2.Count(), 0);
    EXPECT_FALSE(doc.SelectionRange().Contains(b));
}

TEST_F(HandlesAndRanges, ClosingTheDocumentKillsItsHandles) {
    Shape a = rect(u"a"_s, 0, 0, 1, 1);
    Page p = doc.ActivePage();
    doc.Close();
    EXPECT_THROW(a.Name(), HostError);
    EXPECT_THROW(p.Index(), HostError);
    // The fixture's layer belonged to the closed document.
    EXPECT_THROW(layer.Name(), HostError);
    EXPECT_TRUE(app.ActiveDocument().IsNull());
}

TEST_F(HandlesAndRanges, RangesKeepInsertionOrderAndIgnoreDuplicates) {
    Shape a = rect(u"a"_s, 0, 0, 1, 1), b = rect(u"b"_s, 2, 0, 3, 1), c = rect(u"c"_s, 4, 0, 5, 1);
    ShapeRange r;
    r.Add(c);
    r.Add(a);
    r.Add(c);
    r.Add(b);
    r.Add(a);
    // Adding a shape the range already holds keeps it at its first place: c, a, c, b, a leaves c,
    // a, b.
    EXPECT_EQ(names(r), (QStringList{u"c"_s, u"a"_s, u"b"_s}));
    ShapeRange other;
    other.Add(b);
    other.Add(a);
    // Clone makes an independent set; a plain copy of the handle shares its set, as
    // CopiesOfARangeHandleShareTheSet shows.
    ShapeRange copy = r.Clone();
    r.AddRange(other);
    // b and a are already held, so the count stays 3.
    EXPECT_EQ(r.Count(), 3);
    r.RemoveRange(other);
    EXPECT_EQ(names(r), QStringList{u"c"_s});
    r.RemoveRange(other); // shapes it no longer holds: harmless
    EXPECT_EQ(names(copy), (QStringList{u"c"_s, u"a"_s, u"b"_s}));
    // Indices start at 1, so 2 removes a.
    copy.Remove(2);
    EXPECT_EQ(names(copy), (QStringList{u"c"_s, u"b"_s}));
    // With two shapes left, 3 is past the end and 0 is before the start.
    EXPECT_THROW(copy.Remove(3), HostError);
    EXPECT_THROW(copy.Shapes(0), HostError);
    // A range is a view: emptying it leaves the page alone.
    copy.RemoveAll();
    EXPECT_EQ(doc.ActivePage().Shapes().Count(), 3);
}

TEST_F(HandlesAndRanges, CopiesOfARangeHandleShareTheSet) {
    Shape a = rect(u"a"_s, 0, 0, 1, 1);
    ShapeRange r;
    // A plain copy of the handle refers to the same set as r.
    ShapeRange alias = r;
    alias.Add(a);
    EXPECT_EQ(r.Count(), 1);
}

TEST_F(HandlesAndRanges, PageShapesListFrontToBackWithMasterLayers) {
    rect(u"back"_s, 0, 0, 1, 1);
    rect(u"front"_s, 0, 0, 1, 1);
    Shape guide = layer.CreateGuideAngle(0, 50, 0);
    guide.SetName(u"guide"_s);
    Shape desk = doc.ActivePage().DesktopLayer().CreateRectangle(-50, 10, -40, 0);
    desk.SetName(u"desk"_s);
    Layer top = doc.ActivePage().CreateLayer(u"Stamp1"_s);
    top.CreateRectangle(0, 1, 1, 0).SetName(u"stamp"_s);
    // The guide comes first, then the desktop layer's shape, then the later layer Stamp1. After
    // that come the fixture layer's shapes, the most recent first.
    EXPECT_EQ(names(doc.ActivePage().Shapes().All()),
              (QStringList{u"guide"_s, u"desk"_s, u"stamp"_s, u"front"_s, u"back"_s}));
    EXPECT_TRUE(guide.Layer().IsGuidesLayer());
    EXPECT_TRUE(guide.Layer().Master());
    // The fixture's layer is the bottom layer of the page.
    EXPECT_EQ(doc.ActivePage().Layers().Bottom(), layer);
}

TEST_F(HandlesAndRanges, GroupRules) {
    ShapeRange empty;
    // Grouping an empty range throws; a range of one may be grouped.
    EXPECT_THROW(empty.Group(), HostError);

    Shape a = rect(u"a"_s, 0, 0, 1, 1);
    Shape b = rect(u"b"_s, 0, 0, 1, 1);
    Shape c = rect(u"c"_s, 0, 0, 1, 1);
    ShapeRange one;
    one.Add(a);
    Shape g1 = one.Group();
    EXPECT_EQ(g1.Type(), 7);
    EXPECT_EQ(g1.Shapes().Count(), 1);
    EXPECT_EQ(a.ParentGroup(), g1);

    // The group takes the place of its front-most member; members keep their order.
    ShapeRange ac;
    ac.Add(c);
    ac.Add(g1);
    Shape g2 = ac.Group();
    g2.SetName(u"g2"_s);
    // Front to back the layer held c, b, g1. The new group takes c's place, so b stays behind it.
    EXPECT_EQ(names(layer.Shapes().All()), (QStringList{u"g2"_s, u"b"_s}));
    EXPECT_EQ(g2.Shapes().Item(1), c);
    EXPECT_NE(g2.StaticID(), g1.StaticID());
    // The new group becomes the application's active shape.
    EXPECT_EQ(app.ActiveShape(), g2);

    // UngroupAllEx also dissolves the nested g1, leaving only c and a, in their order in g2's
    // place.
    const ShapeRange leaves = g2.UngroupAllEx();
    EXPECT_EQ(leaves.Count(), 2);
    EXPECT_FALSE(g2.IsAlive());
    EXPECT_FALSE(g1.IsAlive());
    EXPECT_EQ(names(layer.Shapes().All()), (QStringList{u"c"_s, u"a"_s, u"b"_s}));
}

// Item reads a group's members in place, All lists them: the two agree front to back,
// also after a member was deleted or brought to the front, and for a table's cells.
TEST_F(HandlesAndRanges, AGroupsMembersByItemAreThoseAllLists) {
    // Item and All must match at each 1-based index, and Item must throw at 0 and at one past the
    // end.
    const auto agree = [](const Shape& owner) {
        const ShapeRange all = owner.Shapes().All();
        ASSERT_EQ(owner.Shapes().Count(), all.Count());
        for (int i = 1; i <= all.Count(); ++i)
            EXPECT_EQ(owner.Shapes().Item(i), all.Shapes(i)) << i;
        EXPECT_THROW(owner.Shapes().Item(0), HostError);
        EXPECT_THROW(owner.Shapes().Item(all.Count() + 1), HostError);
    };
    const Shape a = rect(u"a"_s, 0, 0, 1, 1), b = rect(u"b"_s, 2, 0, 3, 1), c = rect(u"c"_s, 4, 0, 5, 1);
    const Shape d = rect(u"d"_s, 6, 0, 7, 1);
    const Shape g = ShapeRange(QList<Shape>{a, b, c, d}).Group();
    agree(g);
    b.Delete();
    agree(g);
    // Bringing a to the front of the group makes it item 1.
    a.OrderToFront();
    agree(g);
    EXPECT_EQ(g.Shapes().Item(1), a);
    // A table made with CreateCustomShape must pass the same check on its members.
    agree(layer.CreateCustomShape(u"Table"_s, 0, 30, 60, 0, 2, 3));
}

TEST_F(HandlesAndRanges, GroupReplacesSelectedMembersInTheSelectionAndLeavesOthersAlone) {
    Shape a = rect(u"a"_s, 0, 0, 1, 1), b = rect(u"b"_s, 2, 0, 3, 1), c = rect(u"c"_s, 4, 0, 5, 1);
    ShapeRange ab;
    ab.Add(a);
    ab.Add(b);
    ab.Group();
    // Grouping shapes that were not selected leaves the selection empty.
    EXPECT_EQ(doc.Selection().Count, 0); // nothing was selected, nothing is

    ShapeRange sel;
    sel.Add(c);
    sel.CreateSelection();
    ShapeRange cs;
    cs.Add(c);
    // c was selected, so the group that replaces it is selected in its place.
    Shape g = cs.Group();
    EXPECT_EQ(doc.SelectionRange().Count(), 1);
    EXPECT_EQ(doc.SelectionRange().Shapes(1), g);
}

TEST_F(HandlesAndRanges, SelectionBelongsToTheActivePage) {
    Shape a = rect(u"a"_s, 0, 0, 1, 1);
    a.CreateSelection();
    EXPECT_EQ(doc.Selection().Count, 1);
    Page p2 = doc.AddPages(1);
    p2.Activate();
    // Each page has its own selection, and the new page's is empty.
    EXPECT_EQ(doc.Selection().Count, 0);
    a.AddToSelection(); // a shape of another page is not taken
    EXPECT_EQ(doc.Selection().Count, 0);
}

TEST_F(HandlesAndRanges, StaticIdsAreUniqueAndKeptByInPlaceChanges) {
    Shape a = rect(u"a"_s, 0, 0, 10, 10);
    const qint32 id = a.StaticID();
    // ConvertToCurves changes a in place and keeps its StaticID.
    a.ConvertToCurves();
    EXPECT_EQ(a.Type(), 3);
    EXPECT_EQ(a.StaticID(), id);
    Shape d = a.Duplicate();
    EXPECT_NE(d.StaticID(), id);
    EXPECT_EQ(doc.ActivePage().Shapes().FindShape({.StaticID = id}), a);
    EXPECT_EQ(names(layer.Shapes().All()).size(), 2);
    // Item 1 is the front-most shape, so the duplicate sits directly above a.
    EXPECT_EQ(layer.Shapes().Item(1), d); // directly above the original
}

TEST_F(HandlesAndRanges, FindShapesRecursiveListsMembersAfterTheirGroup) {
    Shape a = rect(u"a"_s, 0, 0, 1, 1), b = rect(u"b"_s, 0, 0, 1, 1);
    ShapeRange ab;
    ab.Add(a);
    ab.Add(b);
    Shape g = ab.Group();
    g.SetName(u"g"_s);
    rect(u"c"_s, 0, 0, 1, 1);
    // Recursive listing gives each group right after itself its members, front to back: c, then g,
    // then b and a.
    EXPECT_EQ(names(layer.Shapes().FindShapes({.Recursive = true})), (QStringList{u"c"_s, u"g"_s, u"b"_s, u"a"_s}));
    EXPECT_EQ(names(layer.Shapes().FindShapes({.Recursive = false})), (QStringList{u"c"_s, u"g"_s}));
    // "B" finds b, so the name match here ignores case; without Recursive, b inside g is not
    // found.
    EXPECT_EQ(layer.Shapes().FindShape({.Name = u"B"_s, .Recursive = true}), b);
    EXPECT_TRUE(layer.Shapes().FindShape({.Name = u"b"_s}).IsNull());
}

// A shape is found by its StaticID on the active page inside groups with Recursive,
// and not from another page.
TEST_F(HandlesAndRanges, FindShapeByStaticIdReachesIntoGroupsOfThePage) {
    Shape a = rect(u"a"_s, 0, 0, 1, 1), b = rect(u"b"_s, 2, 2, 3, 3);
    ShapeRange ab;
    ab.Add(a);
    ab.Add(b);
    const Shape g = ab.Group();
    ShapeRange outer;
    outer.Add(g);
    outer.Add(rect(u"c"_s, 5, 5, 6, 6));
    outer.Group();
    const Shapes onPage = doc.ActivePage().Shapes();
    EXPECT_EQ(onPage.FindShape({.StaticID = b.StaticID(), .Recursive = true}), b);
    // Without Recursive, only top-level shapes are searched, and b is two groups deep.
    EXPECT_TRUE(onPage.FindShape({.StaticID = b.StaticID()}).IsNull());
    const Page second = doc.AddPages(1);
    second.Activate();
    // b's StaticID is not found once another page is active.
    EXPECT_TRUE(doc.ActivePage().Shapes().FindShape({.StaticID = b.StaticID(), .Recursive = true}).IsNull());
}

} // namespace
} // namespace qv::draw::test
