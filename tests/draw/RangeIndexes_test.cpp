// Ranges and the indexes beside them under change: every box query through an index must
// answer what a plain scan answers, in the same order, after each kind of change; ranges
// keep their semantics (order, membership, deleted shapes leave, ranks) through holes,
// compaction, two documents and undo.
#include "DrawTestSupport.h"
#include "automation/draw/internal/Nodes.h"

#include <functional>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

// The texts the engines send: touching, inside, centre, edge and reading-order forms.
const char16_t* const kQueries[] = {
    u"!(@bottom.value-040>=0 or @top.value-020<=0 or  @right.value-020<=0 or @left.value-060>=0)",
    u"@bottom.value-010>=0 and  @top.value-055<=0 and @right.value-0100<=0 and @left.value-030>=0",
    u"@centery.value-0400>=0 and  @centery.value-0600<=0 and @centerx.value-0600<=0 and @centerx.value-0400>=0",
    u"(@left.value-030).abs<=0.01",
    u"@top.value>=045 and @left.value<=032",
    u"@width.value=0 or @height.value=0",
};

class IndexedRange : public DrawTest {
public:
    using DrawTest::doc;
    using DrawTest::layer;

    void SetUp() override {
        DrawTest::SetUp();
        doc.BeginCommandGroup(u"grid"_s);
        for (int i = 0; i < 400; ++i) {
            const double x = (i % 20) * 10, y = (i / 20) * 10;
            rect(u"s%1"_s.arg(i), x, y, x + 8, y + 8);
        }
        doc.EndCommandGroup();
        other = app.CreateDocument();
        for (int i = 0; i < 300; ++i) other.ActiveLayer().CreateRectangle(i, 5, i + 1, 0);
        doc.Activate();
        range = doc.ActivePage().Shapes().All();
        check("fresh"); // builds the indexes
    }

    Shape named(int i) { return doc.ActivePage().Shapes().FindShape({.Name = u"s%1"_s.arg(i), .Recursive = true}); }

    void check(const char* when) {
        for (const char16_t* text : kQueries) {
            const QString query = QString::fromUtf16(text);
            const Query q = Query::Compile(query);
            QList<Shape> scanned;
            for (const Shape& s : range.items())
                if (q.Matches(s)) scanned << s;
            EXPECT_EQ(ids(range.FindShapes({.Query = query})), ids(scanned)) << when << ": " << qPrintable(query);
            const Shape first = range.FindShape({.Query = query});
            EXPECT_EQ(first, scanned.value(0)) << when << ": " << qPrintable(query);
            QList<Shape> onPage;
            for (const Shape& s : doc.ActivePage().Shapes().All().items())
                if (q.Matches(s)) onPage << s;
            EXPECT_EQ(ids(doc.ActivePage().Shapes().FindShapes({.Query = query})), ids(onPage)) << when;
            // The layer's box columns: the layer alone, the first match, and a recursive
            // search that enters groups.
            QList<Shape> onLayer;
            for (const Shape& s : layer.Shapes().All().items())
                if (q.Matches(s)) onLayer << s;
            EXPECT_EQ(ids(layer.Shapes().FindShapes({.Query = query})), ids(onLayer)) << when;
            EXPECT_EQ(doc.ActivePage().Shapes().FindShape({.Query = query}), onPage.value(0)) << when;
            QList<Shape> deep;
            for (const Shape& s : doc.ActivePage().Shapes().FindShapes({.Recursive = true}).items())
                if (q.Matches(s)) deep << s;
            EXPECT_EQ(ids(doc.ActivePage().Shapes().FindShapes({.Recursive = true, .Query = query})), ids(deep))
                << when;
        }
        // The joint box follows too.
        double l = 1e300, r = -1e300, b = 1e300, t = -1e300;
        for (const Shape& s : range.items()) {
            l = std::min(l, s.LeftX()), r = std::max(r, s.RightX());
            b = std::min(b, s.BottomY()), t = std::max(t, s.TopY());
        }
        if (range.Count() > 0) {
            EXPECT_DOUBLE_EQ(range.LeftX(), l) << when;
            EXPECT_DOUBLE_EQ(range.RightX(), r) << when;
            EXPECT_DOUBLE_EQ(range.BottomY(), b) << when;
            EXPECT_DOUBLE_EQ(range.TopY(), t) << when;
        }
    }

    Document other;
    ShapeRange range;
};

struct Change {
    const char* name;
    void (*apply)(IndexedRange& f, int round); // round 0, then 1 after the index caught up
};

const Change kChanges[] = {
    {"move", [](IndexedRange& f, int k) { f.named(42).Move(25, 13 - 30 * k); }},
    {"move far out", [](IndexedRange& f, int k) { f.named(0).Move(5000, -5000); }},
    {"resize", [](IndexedRange& f, int k) { f.named(43).SetSize(30, 1); }},
    {"rotate", [](IndexedRange& f, int k) { f.named(44).Rotate(30); }},
    {"delete", [](IndexedRange& f, int k) { f.named(45 + k).Delete(); }},
    {"undo of a delete", [](IndexedRange& f, int k) {
         f.named(46).Delete();
         f.doc.Undo();
         f.named(46 + 20 * k).Move(1, 1);
     }},
    {"undo of a move", [](IndexedRange& f, int k) {
         f.named(47).Move(-3, 0);
         f.doc.Undo();
     }},
    {"group", [](IndexedRange& f, int k) { ShapeRange(QList<Shape>{f.named(48), f.named(49), f.named(68)}).Group(); }},
    {"group moved", [](IndexedRange& f, int k) {
         ShapeRange(QList<Shape>{f.named(50 + 100 * k), f.named(51 + 100 * k)}).Group().Move(0, 100);
     }},
    {"ungroup", [](IndexedRange& f, int k) {
         Shape g = ShapeRange(QList<Shape>{f.named(52 + 100 * k), f.named(53 + 100 * k)}).Group();
         f.range.Add(g);
         f.check("grouped");
         g.Ungroup();
     }},
    {"move to another layer", [](IndexedRange& f, int k) {
         Layer top = f.doc.ActivePage().CreateLayer(u"Top%1"_s.arg(k));
         f.named(54 + k).MoveToLayer(top);
         f.named(54 + k).Move(1, 1);
     }},
    {"change in another document", [](IndexedRange& f, int k) {
         f.other.ActivePage().Shapes().Item(1).Delete();
         f.other.ActivePage().Shapes().Item(1).Move(40, 40);
     }},
    {"many moves", [](IndexedRange& f, int k) {
         f.doc.BeginCommandGroup(u"scatter"_s);
         for (int i = 100; i < 390; ++i) f.named(i).Move((i * 37) % 200 - 100, (i * 53) % 200 - 100);
         f.doc.EndCommandGroup();
     }},
    {"many deletes", [](IndexedRange& f, int k) {
         for (int i = k; i < 300; i += 2) f.named(i).Delete();
     }},
    {"redo of a delete", [](IndexedRange& f, int k) {
         f.named(60 + k).Delete();
         f.doc.Undo();
         f.check("undone");
         f.doc.Redo();
     }},
    {"undo and redo of a group", [](IndexedRange& f, int k) {
         ShapeRange(QList<Shape>{f.named(62 + 20 * k), f.named(63 + 20 * k)}).Group().Move(7, 7);
         f.check("grouped");
         f.doc.Undo();
         f.check("undone");
         f.doc.Undo();
         f.check("undone twice");
         f.doc.Redo();
     }},
    {"fill only", [](IndexedRange& f, int k) { f.named(64).ApplyNoFill(); }},
    {"duplicate and order", [](IndexedRange& f, int k) {
         f.named(65).Duplicate(3, 3).OrderToBack();
         f.named(66).OrderToFront();
         f.named(67).Move(0, 2);
     }},
    {"a box out to infinity", [](IndexedRange& f, int k) {
         // Its left and right sides overflow: left, right and centre are infinite, which
         // fuzzy comparison finds equal to any number. At the layer's front first, then at
         // its back (the columns are read in groups of rows; the last group is short).
         Shape s = f.layer.CreateRectangle(1e308, 20 + k, 1.7e308, 10);
         s.Move(1e308, 0);
         if (k) s.OrderToBack();
         f.range.Add(s);
     }},
    {"added after", [](IndexedRange& f, int k) {
         Shape s = f.layer.CreateRectangle(30, 50, 45, 12);
         f.range.Add(s);
     }},
};

class IndexUnderChange : public IndexedRange, public ::testing::WithParamInterface<int> {};

TEST_P(IndexUnderChange, AnswersAsAPlainScan) {
    const Change& c = kChanges[GetParam()];
    c.apply(*this, 0);
    check(c.name);
    // A second change of the same kind after the index caught up.
    c.apply(*this, 1);
    check(c.name);
}

INSTANTIATE_TEST_SUITE_P(Changes, IndexUnderChange, ::testing::Range(0, int(std::size(kChanges))));

class RangeSemantics : public DrawTest {};

TEST_F(RangeSemantics, DeletingWhileIteratingLeavesTheRestInOrder) {
    ShapeRange r;
    for (int i = 0; i < 600; ++i) r.Add(rect(u"%1"_s.arg(i), i, 0, i + 1, 1));
    // Read by rank while the range shrinks under the loop: every other shape goes.
    for (int i = 1; i <= r.Count(); ++i) r.Shapes(i).Delete();
    EXPECT_EQ(r.Count(), 300);
    for (int i = 1; i <= r.Count(); ++i) EXPECT_EQ(r.Shapes(i).Name(), QString::number(2 * i - 1));
    // Deleting through a copy of the list.
    for (const Shape& s : r.items())
        if (s.Name().toInt() % 4 == 1) s.Delete();
    EXPECT_EQ(r.Count(), 150);
    EXPECT_EQ(r.Shapes(1).Name(), u"3"_s);
    EXPECT_EQ(r.IndexOf(r.Shapes(150)), 150);
    EXPECT_EQ(r.LastShape().Name(), u"599"_s);
}

TEST_F(RangeSemantics, ARangeOfTwoDocuments) {
    Document second = app.CreateDocument();
    Shape a = rect(u"a"_s, 0, 0, 1, 1);
    Shape b = second.ActiveLayer().CreateRectangle(0, 1, 1, 0);
    Shape c = rect(u"c"_s, 2, 0, 3, 1);
    ShapeRange r(QList<Shape>{a, b, c});
    EXPECT_EQ(r.Count(), 3);
    EXPECT_EQ(r.IndexOf(b), 2);
    EXPECT_EQ(r.FindShapes({.Query = u"@left.value=0"_s}).items(), (QList<Shape>{a, b}));
    b.Delete();
    EXPECT_EQ(r.items(), (QList<Shape>{a, c}));
    Shape d = second.ActiveLayer().CreateRectangle(5, 1, 6, 0);
    r.Add(d);
    EXPECT_EQ(r.IndexOf(d), 3);
    second.Close();
    EXPECT_EQ(r.items(), (QList<Shape>{a, c}));
    a.Delete();
    EXPECT_EQ(r.items(), QList<Shape>{c});
}

TEST_F(RangeSemantics, ADeletedShapeStaysOutAfterUndoButMayBeAddedAgain) {
    Shape a = rect(u"a"_s, 0, 0, 1, 1), b = rect(u"b"_s, 2, 0, 3, 1);
    ShapeRange looked(QList<Shape>{a, b}), unlooked(QList<Shape>{a, b});
    a.Delete();
    EXPECT_EQ(looked.Count(), 1); // looked at between the delete and the undo
    doc.Undo();
    EXPECT_TRUE(a.IsAlive());
    // Whether or not a range looked in between, the shape left it when it was deleted.
    EXPECT_EQ(looked.items(), QList<Shape>{b});
    EXPECT_EQ(unlooked.items(), QList<Shape>{b});
    unlooked.Add(a);
    EXPECT_EQ(unlooked.items(), (QList<Shape>{b, a}));
    // Building and undoing a group is no deletion of its members.
    ShapeRange members(QList<Shape>{a, b});
    ShapeRange(QList<Shape>{a, b}).Group();
    EXPECT_EQ(members.Count(), 2);
    doc.Undo();
    EXPECT_EQ(members.items(), (QList<Shape>{a, b}));
}

// Ranges hold keys, not the shapes: a deleted shape whose undo history is gone is freed,
// and its memory and its key's slot go to new shapes. A range that held it, looked at
// before or only after that, holds none of them.
TEST_F(RangeSemantics, AFreedShapeLeavesAndNoNewShapeTakesItsPlace) {
    doc.BeginCommandGroup(u"row"_s);
    for (int i = 0; i < 6; ++i) rect(u"r%1"_s.arg(i), i * 2, 0, i * 2 + 1, 1);
    doc.EndCommandGroup();
    const QString inRow = u"@bottom.value>=0 and @top.value<=1"_s;
    ShapeRange looked = doc.ActivePage().Shapes().FindShapes({.Query = inRow});
    ShapeRange unlooked = doc.ActivePage().Shapes().FindShapes({.Query = inRow});
    ShapeRange added;
    for (const Shape& s : looked.items()) added.Add(s);
    ASSERT_EQ(unlooked.Count(), 6);
    std::weak_ptr<internal::ShapeNode> gone;
    {
        Shape victim = looked.Shapes(3);
        gone = victim.node();
        victim.Delete();
        ASSERT_EQ(looked.Count(), 5);
    }
    // Enough steps after the delete that it leaves the undo history: nothing holds the shape.
    for (int i = 0; i < 120; ++i) rect(u"n%1"_s.arg(i), i * 2, 0, i * 2 + 1, 1);
    ASSERT_TRUE(gone.expired());
    const QStringList left = {u"r5"_s, u"r4"_s, u"r2"_s, u"r1"_s, u"r0"_s};
    for (ShapeRange* r : {&looked, &unlooked, &added}) {
        EXPECT_EQ(names(*r), left);
        EXPECT_EQ(r->Count(), 5);
        EXPECT_EQ(r->FindShapes({.Query = inRow}).Count(), 5);
        for (const Shape& s : doc.ActivePage().Shapes().FindShapes({.Name = u"n7"_s}).items())
            EXPECT_FALSE(r->Contains(s));
    }
    // A range that falls behind what the log keeps checks every member once.
    ShapeRange behind = doc.ActivePage().Shapes().FindShapes({.Query = inRow});
    {
        Shape victim = behind.Shapes(1);
        gone = victim.node();
        victim.Delete();
    }
    Shape mover = rect(u"mover"_s, 500, 500, 501, 501);
    for (int i = 0; i < 70000; ++i) {
        mover.Move(i % 2 ? 1 : -1, 0);
        if (i == 200) {
            for (int k = 0; k < 110; ++k) rect(u"m%1"_s.arg(k), 900, 900, 901, 901);
            ASSERT_TRUE(gone.expired());
        }
        (void)mover.LeftX(); // read, so the next move is logged
    }
    EXPECT_FALSE(names(behind).contains(u"n119"_s));
    EXPECT_EQ(behind.Count(), 124);
}

// Random adds, removes, ranks and deletions against a plain list of the same shapes.
TEST_F(RangeSemantics, RanksAndMembershipMatchAPlainListThroughHolesAndCompaction) {
    std::mt19937 rng(7);
    QList<Shape> pool;
    doc.BeginCommandGroup(u"pool"_s);
    for (int i = 0; i < 500; ++i) pool << rect(u"%1"_s.arg(i), i, 0, i + 1, 1);
    doc.EndCommandGroup();
    ShapeRange r;
    QList<Shape> model;
    const auto any = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int step = 0; step < 4000; ++step) {
        switch (any(6)) {
        case 0:
        case 1: {
            const Shape s = pool[any(int(pool.size()))];
            r.Add(s);
            if (!model.contains(s)) model << s;
            break;
        }
        case 2:
            if (!model.isEmpty()) {
                const int i = any(int(model.size()));
                r.Remove(i + 1);
                model.removeAt(i);
            }
            break;
        case 3: {
            ShapeRange some;
            for (int k = 0; k < 5; ++k) some.Add(pool[any(int(pool.size()))]);
            r.RemoveRange(some);
            for (const Shape& s : some.items()) model.removeAll(s);
            break;
        }
        case 4:
            if (step % 7 == 0 && pool.size() > 50) {
                const int i = any(int(pool.size()));
                pool[i].Delete();
                model.removeAll(pool[i]);
                pool.removeAt(i);
            }
            break;
        default:
            if (!model.isEmpty()) {
                const int i = any(int(model.size()));
                ASSERT_EQ(r.Shapes(i + 1), model[i]) << step;
                ASSERT_EQ(r.IndexOf(model[i]), i + 1) << step;
            }
            break;
        }
        ASSERT_EQ(r.Count(), model.size()) << step;
    }
    EXPECT_EQ(r.items(), model);
    for (const Shape& s : pool) EXPECT_EQ(r.Contains(s), model.contains(s));
}

// What engines keep beside a range: its change counts tell a range that only lost shapes
// from one that changed otherwise, whatever the number of changes.
TEST_F(RangeSemantics, ChangeCountsTellLossesFromEveryOtherChange) {
    struct Row {
        const char* what;
        std::function<void(ShapeRange&, QList<Shape>&, Shape)> change;
        quint64 lost;
        bool other;
    };
    const Row rows[] = {
        {"one removed by rank", [](ShapeRange& r, QList<Shape>&, Shape) { r.Remove(3); }, 1, false},
        {"two removed, one not held",
         [](ShapeRange& r, QList<Shape>& s, Shape out) { r.RemoveRange(ShapeRange({s[0], out, s[7]})); }, 2, false},
        {"emptied", [](ShapeRange& r, QList<Shape>&, Shape) { r.RemoveAll(); }, 10, false},
        {"a member deleted", [](ShapeRange&, QList<Shape>& s, Shape) { s[4].Delete(); }, 1, false},
        {"a held shape added again", [](ShapeRange& r, QList<Shape>& s, Shape) { r.Add(s[2]); }, 0, false},
        {"a shape added", [](ShapeRange& r, QList<Shape>&, Shape out) { r.Add(out); }, 0, true},
        {"one removed, another added",
         [](ShapeRange& r, QList<Shape>&, Shape out) {
             r.Remove(1);
             r.Add(out);
         },
         1, true},
        {"emptied and filled again with fewer",
         [](ShapeRange& r, QList<Shape>& s, Shape) {
             r.RemoveAll();
             r.AddRange(ShapeRange(s.mid(0, 4)));
         },
         10, true},
        {"a member moved", [](ShapeRange&, QList<Shape>& s, Shape) { s[5].Move(1, 0); }, 0, true},
        {"a member resized", [](ShapeRange&, QList<Shape>& s, Shape) { s[5].SetSizeWidth(3); }, 0, true},
        {"reordered", [](ShapeRange& r, QList<Shape>&, Shape) { r.reorder({9, 8, 7, 6, 5, 4, 3, 2, 1, 0}); }, 0, true},
    };
    for (const Row& row : rows) {
        QList<Shape> shapes;
        for (int i = 0; i < 10; ++i) shapes << rect(u"c%1"_s.arg(i), i * 2, 0, i * 2 + 1, 1);
        const Shape out = rect(u"out"_s, 50, 0, 51, 1);
        ShapeRange r(shapes);
        for (const Shape& s : shapes) (void)s.LeftX(); // read, as an engine's index reads them
        const ShapeRange::Changes before = r.changes();
        row.change(r, shapes, out);
        const ShapeRange::Changes after = r.changes();
        EXPECT_EQ(after.losses - before.losses, row.lost) << row.what;
        EXPECT_EQ(after.all - after.losses != before.all - before.losses, row.other) << row.what;
        EXPECT_GE(after.all - before.all, row.lost) << row.what;
    }
}

TEST_F(RangeSemantics, KeysNameTheirShapeWhileItExists) {
    const Shape a = rect(u"a"_s, 0, 0, 1, 1), b = rect(u"b"_s, 2, 0, 3, 1);
    EXPECT_EQ(ShapeRange::keyOf(Shape()), 0u);
    EXPECT_TRUE(ShapeRange::shapeOfKey(0).IsNull());
    const quint64 ka = ShapeRange::keyOf(a), kb = ShapeRange::keyOf(b);
    EXPECT_NE(ka, kb);
    EXPECT_EQ(ShapeRange::shapeOfKey(ka), a);
    ShapeRange r(QList<Shape>{a, b});
    EXPECT_TRUE(r.containsKey(ka));
    r.Remove(1);
    EXPECT_FALSE(r.containsKey(ka));
    EXPECT_TRUE(r.containsKey(kb));
    EXPECT_FALSE(r.containsKey(0));
    // A deleted shape is no shape; its undo brings back the same shape under the same key.
    b.Delete();
    EXPECT_TRUE(ShapeRange::shapeOfKey(kb).IsNull());
    EXPECT_FALSE(r.containsKey(kb));
    doc.Undo();
    EXPECT_EQ(ShapeRange::shapeOfKey(kb), b);
    EXPECT_EQ(ShapeRange::keyOf(b), kb);
}

TEST_F(RangeSemantics, ReorderPutsTheShapesInTheGivenOrderOrRefuses) {
    QList<Shape> model;
    ShapeRange r;
    doc.BeginCommandGroup(u"row"_s);
    for (int i = 0; i < 300; ++i) r.Add(rect(u"%1"_s.arg(i), i, 0, i + 1, 1));
    doc.EndCommandGroup();
    // Holes first (removed and deleted shapes), then a new order of what is left.
    for (int i = r.Count(); i >= 1; i -= 3) r.Remove(i);
    r.Shapes(5).Delete();
    for (const Shape& s : r.items()) model << s;
    std::vector<int> ranks(size_t(model.size()));
    for (size_t i = 0; i < ranks.size(); ++i) ranks[i] = int((i * 7) % ranks.size()); // 7 is prime to 199
    ASSERT_EQ(model.size(), 199);
    r.reorder(ranks);
    QList<Shape> expected;
    for (int k : ranks) expected << model[k];
    EXPECT_EQ(r.items(), expected);
    for (qsizetype i = 0; i < expected.size(); i += 17) {
        EXPECT_EQ(r.IndexOf(expected[i]), i + 1);
        EXPECT_EQ(r.Shapes(int(i) + 1), expected[i]);
    }
    // Searches answer in the new order; a shape deleted afterwards leaves it as before.
    const ShapeRange found = r.FindShapes({.Query = u"@left.value<100"_s});
    QList<Shape> below;
    for (const Shape& s : expected)
        if (s.LeftX() < 100) below << s;
    EXPECT_EQ(found.items(), below);
    expected[3].Delete();
    expected.removeAt(3);
    EXPECT_EQ(r.items(), expected);
    // Not every rank once: refused, nothing changed.
    const std::vector<std::vector<int>> bad = {{}, std::vector<int>(expected.size(), 0), {-1}};
    for (const std::vector<int>& b : bad) EXPECT_THROW(r.reorder(b), HostError);
    std::vector<int> twice(size_t(expected.size()));
    for (size_t i = 0; i < twice.size(); ++i) twice[i] = int(i);
    twice.back() = 0;
    EXPECT_THROW(r.reorder(twice), HostError);
    twice.back() = int(twice.size());
    EXPECT_THROW(r.reorder(twice), HostError);
    EXPECT_EQ(r.items(), expected);
}

} // namespace
} // namespace qv::draw::test
