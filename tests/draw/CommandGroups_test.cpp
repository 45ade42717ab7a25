// Command groups and undo: one step per outermost group, nesting, a harmless end without
// a begin, undo bringing deleted shapes back, and the change events the window uses.
#include "DrawTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

// Adds nothing to DrawTest; it only names the suite.
class CommandGroups : public DrawTest {};

TEST_F(CommandGroups, NestedGroupsMakeOneUndoStepUnderTheOuterName) {
    Shape a = rect(u"a"_s, 0, 0, 10, 10);
    const QStringList before = doc.UndoList();
    // Only the outermost group's name reaches the undo list; the inner group's name is dropped.
    doc.BeginCommandGroup(u"替换颜色"_s);
    a.SetLeftX(5);
    doc.BeginCommandGroup(u"Invert Colors"_s);
    a.SetTopY(50);
    // Creating a shape inside the group is part of the same step, so undo removes it as well.
    rect(u"b"_s, 0, 0, 1, 1);
    doc.EndCommandGroup();
    // Depth counts groups still open: closing the inner one leaves 1.
    EXPECT_EQ(doc.CommandGroupDepth(), 1);
    a.SetSizeWidth(20);
    doc.EndCommandGroup();
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_EQ(doc.UndoList(), before + QStringList{u"替换颜色"_s});

    // One undo reverts all four changes at once.
    doc.Undo(1);
    EXPECT_DOUBLE_EQ(a.LeftX(), 0);
    EXPECT_DOUBLE_EQ(a.TopY(), 10);
    EXPECT_DOUBLE_EQ(a.SizeWidth(), 10);
    EXPECT_EQ(doc.ActivePage().Shapes().Count(), 1);
    EXPECT_EQ(doc.UndoList(), before);
}

TEST_F(CommandGroups, EndWithoutBeginDoesNothing) {
    Shape a = rect(u"a"_s, 0, 0, 10, 10);
    const QStringList before = doc.UndoList();
    // Unmatched ends leave the depth at 0 rather than going negative, and record nothing.
    doc.EndCommandGroup();
    doc.EndCommandGroup();
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_EQ(doc.UndoList(), before);
    // A later group still works as one step.
    doc.BeginCommandGroup(u"g"_s);
    a.Move(1, 1);
    a.Move(1, 1);
    doc.EndCommandGroup();
    // With no argument Undo reverts one step, which here holds both moves.
    doc.Undo();
    EXPECT_DOUBLE_EQ(a.LeftX(), 0);
}

TEST_F(CommandGroups, WithoutGroupEachMemberCallIsOneStep) {
    Shape a = layer.CreateRectangle(0, 10, 10, 0);
    a.Move(5, 0);
    a.Move(5, 0);
    // Only the second move is taken back.
    doc.Undo();
    EXPECT_DOUBLE_EQ(a.LeftX(), 5);
    // These two steps are the first move and the creation.
    doc.Undo(2);
    EXPECT_FALSE(a.IsAlive()); // the creation itself was undone
    // A handle to an undone shape throws on use.
    EXPECT_THROW(a.LeftX(), HostError);
}

TEST_F(CommandGroups, UndoBringsBackDeletedShapesWithLiveHandles) {
    Shape a = rect(u"a"_s, 0, 0, 10, 10);
    Shape b = rect(u"b"_s, 20, 0, 30, 10);
    ShapeRange both;
    both.Add(a);
    both.Add(b);
    Shape g = both.Group();
    doc.BeginCommandGroup(u"del"_s);
    // Deleting the group takes its members with it.
    g.Delete();
    doc.EndCommandGroup();
    EXPECT_FALSE(a.IsAlive());
    EXPECT_THROW(b.Name(), HostError);
    // Undo brings back the same objects, so handles held from before work again and a is again
    // inside g.
    doc.Undo();
    EXPECT_TRUE(a.IsAlive());
    EXPECT_EQ(a.ParentGroup(), g);
    // The page holds just the group, whose name is empty.
    EXPECT_EQ(names(doc.ActivePage().Shapes().All()), QStringList{QString()}); // the group
    EXPECT_EQ(g.Shapes().Count(), 2);
}

TEST_F(CommandGroups, UndoWhileAGroupIsOpenClosesItFirst) {
    Shape a = rect(u"a"_s, 0, 0, 10, 10);
    doc.BeginCommandGroup(u"open"_s);
    a.Move(3, 0);
    // Undo closes the open group first, so the move becomes one step and is taken back.
    doc.Undo();
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_DOUBLE_EQ(a.LeftX(), 0);
}

TEST_F(CommandGroups, ListenersHearOneChangePerOutermostStep) {
    int changed = 0, refresh = 0;
    doc.AddListener([&](const DocumentEvent& e) {
        if (e.kind == DocumentEvent::Changed) ++changed;
        if (e.kind == DocumentEvent::Refresh) ++refresh;
    });
    doc.BeginCommandGroup(u"g"_s);
    for (int i = 0; i < 10; ++i) rect(u"r"_s, i, 0, i + 1, 1);
    // No Changed event fires while a group is open.
    EXPECT_EQ(changed, 0);
    doc.EndCommandGroup();
    EXPECT_EQ(changed, 1);
    layer.CreateRectangle(0, 1, 1, 0);
    // Outside a group a single call fires its event at once.
    EXPECT_EQ(changed, 2);

    app.SetOptimization(true);
    app.SetOptimization(false);
    doc.ActiveWindow().Refresh();
    // The optimization toggle and the window refresh together yield two Refresh events.
    EXPECT_EQ(refresh, 2);
}

TEST_F(CommandGroups, ChangesMarkTheDocumentDirty) {
    // Cleared first so that only the new rectangle can set the flag.
    doc.SetDirty(false);
    rect(u"r"_s, 0, 0, 1, 1);
    EXPECT_TRUE(doc.Dirty());
}

} // namespace
} // namespace qv::draw::test
