// A range moved to a layer leaves what moving each of its shapes in turn (back to front)
// leaves, groups made of ranges hold their members back to front, and undo and redo bring
// back each state exactly: on random pages of loose shapes and nested groups on two layers.
#include "DrawTestSupport.h"

#include "automation/draw/internal/Nodes.h"
#include "automation/draw/internal/Operations.h"

#include <algorithm>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

// Every page layer front to back, each shape by name with its members in brackets.
QString describe(const Shapes& shapes) {
    QStringList out;
    for (int i = 1; i <= shapes.Count(); ++i) {
        const Shape s = shapes.Item(i);
        out << (s.Type() == 7 ? s.Name() + u'[' + describe(s.Shapes()) + u']' : s.Name());
    }
    return out.join(u' ');
}

QString describe(const Document& doc) {
    QStringList out;
    for (const Layer& l : doc.ActivePage().Layers()) out << l.Name() + u':' + describe(l.Shapes());
    return out.join(u" | "_s);
}

// Two layers of loose rectangles and groups (some nested), every shape named s<n>; the
// same seed makes the same page.
struct RandomPage {
    std::mt19937 rng;
    Document doc;
    Layer first, second;
    QList<Shape> all;
    int named = 0;

    RandomPage(Application& app, unsigned seed) : rng(seed) {
        doc = app.CreateDocument();
        first = doc.ActiveLayer();
        second = doc.ActivePage().CreateLayer(u"second"_s);
        for (const Layer& l : {first, second}) {
            QList<Shape> loose;
            for (int i = 0; i < 40; ++i) loose << make(l);
            // Groups of neighbours, then a group holding a group.
            for (int g = 0; g < 4; ++g) {
                ShapeRange members;
                for (int k = 0; k < 3 && !loose.isEmpty(); ++k) members.Add(loose.takeAt(int(rng() % loose.size())));
                const Shape group = members.Group();
                group.SetName(u"s%1"_s.arg(named++));
                all << group;
                loose << group;
            }
            ShapeRange outer;
            outer.Add(loose.takeAt(int(rng() % loose.size())));
            outer.Add(loose.takeLast());
            const Shape nest = outer.Group();
            nest.SetName(u"s%1"_s.arg(named++));
            all << nest;
        }
    }
    Shape make(const Layer& l) {
        const double x = double(rng() % 200), y = double(rng() % 200);
        Shape s = l.CreateRectangle(x, y + 5, x + 5, y);
        s.SetName(u"s%1"_s.arg(named++));
        all << s;
        return s;
    }
    // About a third of the shapes, loose ones, groups and group members alike, in a random
    // order.
    QList<Shape> pick() {
        QList<Shape> out;
        for (const Shape& s : all)
            if (rng() % 3 == 0) out << s;
        std::shuffle(out.begin(), out.end(), rng);
        return out;
    }
};

TEST_F(DrawTest, ARangeMovedToALayerLeavesWhatMovingEachShapeInTurnLeaves) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        RandomPage a(app, seed), b(app, seed);
        const QString before = describe(a.doc);
        ASSERT_EQ(before, describe(b.doc));
        const QList<Shape> pa = a.pick(), pb = b.pick();
        const Layer target = seed % 2 ? a.first : a.second;
        const Layer targetB = seed % 2 ? b.first : b.second;

        ShapeRange(pa).MoveToLayer(target);
        // The plain form: each shape in stacking order, back to front.
        internal::ShapeList order;
        for (const Shape& s : pb) order.push_back(s.node());
        std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) {
            return internal::stackKey(x.get()) < internal::stackKey(y.get());
        });
        b.doc.BeginCommandGroup(u"each"_s);
        for (const auto& n : order) Shape(n).MoveToLayer(targetB);
        b.doc.EndCommandGroup();
        const QString after = describe(b.doc);
        EXPECT_EQ(describe(a.doc), after) << "seed " << seed;

        a.doc.Undo();
        EXPECT_EQ(describe(a.doc), before) << "seed " << seed;
        a.doc.Redo();
        EXPECT_EQ(describe(a.doc), after) << "seed " << seed;
        a.doc.Close();
        b.doc.Close();
    }
}

TEST_F(DrawTest, AGroupOfARangeHoldsItsMembersBackToFrontThroughUndoAndRedo) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        RandomPage p(app, seed);
        // Top-level shapes of one layer, or any shapes at all.
        QList<Shape> picked = p.pick();
        if (seed % 2)
            picked.erase(std::remove_if(picked.begin(), picked.end(),
                                        [&](const Shape& s) { return !s.node()->layer || s.node()->parent ||
                                                                     s.Layer() != p.first; }),
                         picked.end());
        if (picked.isEmpty()) continue;
        const QString before = describe(p.doc);
        internal::ShapeList order;
        for (const Shape& s : picked) order.push_back(s.node());
        // What grouping keeps: no shape inside another picked one, back to front.
        internal::ShapeList top;
        for (const auto& n : order) {
            bool nested = false;
            for (const internal::ShapeNode* up = n->parent; up; up = up->parent)
                nested |= std::any_of(order.begin(), order.end(), [&](const auto& m) { return m.get() == up; });
            if (!nested) top.push_back(n);
        }
        std::stable_sort(top.begin(), top.end(), [](const auto& x, const auto& y) {
            return internal::stackKey(x.get()) < internal::stackKey(y.get());
        });
        QStringList expected;
        for (auto it = top.rbegin(); it != top.rend(); ++it) expected << Shape(*it).Name();

        const Shape group = ShapeRange(picked).Group();
        group.SetName(u"made"_s);
        QStringList members;
        for (int i = 1; i <= group.Shapes().Count(); ++i) members << group.Shapes().Item(i).Name();
        EXPECT_EQ(members, expected) << "seed " << seed;
        const QString after = describe(p.doc);

        p.doc.Undo(2);
        EXPECT_EQ(describe(p.doc), before) << "seed " << seed;
        p.doc.Redo(2);
        EXPECT_EQ(describe(p.doc), after) << "seed " << seed;
        p.doc.Close();
    }
}

} // namespace
} // namespace qv::draw::test
