// A layer's stacking order on layers long enough to span many chunks of its sequence:
// the sequence itself against a plain vector, and the edits that restack, group and
// delete shapes against the order they must leave, through undo and redo.
#include "DrawTestSupport.h"

#include "automation/draw/internal/Nodes.h"

#include <random>

using namespace qv::draw;
using namespace qv::draw::internal;
using namespace qv::draw::test;
using namespace Qt::Literals::StringLiterals;

namespace {

void expectSame(const ShapeSeq& seq, const ShapeList& model, const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(seq.size(), model.size());
    EXPECT_EQ(seq.toList(), model);
    ShapeList forward(seq.begin(), seq.end());
    EXPECT_EQ(forward, model);
    ShapeList backward(seq.rbegin(), seq.rend());
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, model);
    for (size_t i = model.size(); i-- > 0;) ASSERT_EQ(seq[i], model[i]) << i; // read backwards
    for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(seq.indexOf(model[i].get()), int(i)) << i;
}

} // namespace

TEST(ShapeSeq, FollowsAPlainVectorThroughInsertsErasesAndMoves) {
    std::mt19937 rng(20261213);
    ShapeSeq seq;
    ShapeList model;
    auto node = [] { return std::make_shared<ShapeNode>(); };
    auto pick = [&](size_t n) { return size_t(rng() % n); };

    // Grows past many chunks by appends and inserts anywhere (chunks split).
    for (int i = 0; i < 1500; ++i) {
        ShapePtr n = node();
        seq.push_back(n);
        model.push_back(n);
    }
    for (int i = 0; i < 3000; ++i) {
        ShapePtr n = node();
        const size_t at = i % 3 == 0 ? 0 : i % 3 == 1 ? model.size() : pick(model.size() + 1);
        seq.insert(at, n);
        model.insert(model.begin() + ptrdiff_t(at), n);
    }
    expectSame(seq, model, "after inserts");
    // Random reads jump between chunks.
    for (int i = 0; i < 2000; ++i) {
        const size_t at = pick(model.size());
        ASSERT_EQ(seq[at], model[at]);
    }

    // Erases one at a time, a few at once, many at once (chunks run low and merge).
    for (int i = 0; i < 1000; ++i) {
        const size_t at = pick(model.size());
        EXPECT_EQ(seq.erase(at), model[at]);
        EXPECT_EQ(seq.indexOf(model[at].get()), -1);
        model.erase(model.begin() + ptrdiff_t(at));
    }
    expectSame(seq, model, "after single erases");
    for (size_t count : {size_t(3), size_t(40), size_t(900)}) {
        std::vector<size_t> at;
        for (size_t i = 0; i < model.size(); ++i)
            if (pick(model.size()) < count) at.push_back(i);
        seq.eraseAt(at);
        for (size_t k = at.size(); k-- > 0;) model.erase(model.begin() + ptrdiff_t(at[k]));
        expectSame(seq, model, "after erasing several");
    }
    const ShapePtr outsider = node();
    EXPECT_EQ(seq.indexOf(outsider.get()), -1);

    // Moved as a whole, the shapes still find their places; emptied, they are nobody's.
    ShapeSeq moved(std::move(seq));
    EXPECT_TRUE(seq.empty());
    expectSame(moved, model, "after a move");
    for (const auto& n : model) EXPECT_EQ(seq.indexOf(n.get()), -1);
    moved.eraseIf([&](const ShapePtr& p) { return p == model.front() || p == model.back(); });
    EXPECT_EQ(moved.indexOf(model.front().get()), -1);
    model.erase(model.begin());
    model.pop_back();
    expectSame(moved, model, "after eraseIf");
    moved.clear();
    for (const auto& n : model) EXPECT_EQ(n->seqChunk, nullptr);

    // Erased down to nothing from the front, then built again.
    ShapeSeq again;
    for (const auto& n : model) again.push_back(n);
    while (!model.empty()) {
        again.erase(0);
        model.erase(model.begin());
        if (model.size() % 500 == 0) expectSame(again, model, "emptying");
    }
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(again.begin(), again.end());
}

class LayerOrder : public DrawTest {};

// Each row changes the order of a layer of 2,000 shapes (several chunks of its sequence);
// the layer must then read as the plain list the row's model makes. Every state is then
// passed again backwards by undo and forwards by redo.
TEST_F(LayerOrder, EditsOnALongLayerKeepTheOrderThroughUndoAndRedo) {
    constexpr int kShapes = 2000;
    QList<Shape> shapes;
    QStringList model; // back to front
    doc.BeginCommandGroup(u"fill"_s);
    for (int i = 0; i < kShapes; ++i) {
        shapes << rect(QString::number(i), i % 50, i / 50, i % 50 + 1, i / 50 + 1);
        model << QString::number(i);
    }
    doc.EndCommandGroup();
    auto order = [&] {
        QStringList out = names(layer.Shapes().All()); // front to back
        std::reverse(out.begin(), out.end());
        return out;
    };
    ASSERT_EQ(order(), model);
    auto moveTo = [&](const QString& name, qsizetype index) {
        model.removeOne(name);
        model.insert(index < 0 ? model.size() : index, name); // -1: the front
    };
    int groups = 0;
    auto group = [&](const QList<int>& members) {
        ShapeRange r;
        qsizetype front = -1, behind = 0;
        for (int m : members) front = std::max(front, model.indexOf(QString::number(m)));
        for (int m : members) behind += model.indexOf(QString::number(m)) < front;
        for (int m : members) {
            r.Add(shapes[m]);
            model.removeOne(QString::number(m));
        }
        const QString name = u"G%1"_s.arg(++groups);
        r.Group().SetName(name);
        model.insert(front - behind, name);
    };
    auto remove = [&](const QList<int>& members) {
        ShapeRange r;
        for (int m : members) {
            r.Add(shapes[m]);
            model.removeOne(QString::number(m));
        }
        r.Delete();
    };
    // Shapes still on the layer, from `from` on every `step`th.
    auto spread = [&](int from, int count, int step) {
        QList<int> out;
        for (int i = from; out.size() < count && i < kShapes; i += step)
            if (model.contains(QString::number(i))) out << i;
        return out;
    };

    struct Row {
        const char* what;
        std::function<void()> edit;
    };
    const std::vector<Row> rows = {
        {"group of four neighbours", [&] { group({1000, 1001, 1002, 1003}); }},
        {"group across chunks", [&] { group({5, 700, 1300, 1999}); }},
        {"to front", [&] { shapes[10].OrderToFront(), moveTo(u"10"_s, -1); }},
        {"to back", [&] { shapes[1500].OrderToBack(), moveTo(u"1500"_s, 0); }},
        {"in front of", [&] {
             shapes[20].OrderFrontOf(shapes[1800]);
             model.removeOne(u"20"_s);
             model.insert(model.indexOf(u"1800"_s) + 1, u"20"_s);
         }},
        {"behind", [&] {
             shapes[1900].OrderBackOf(shapes[30]);
             model.removeOne(u"1900"_s);
             model.insert(model.indexOf(u"30"_s), u"1900"_s);
         }},
        {"delete one", [&] { shapes[600].Delete(), model.removeOne(u"600"_s); }},
        {"delete a few", [&] { remove(spread(40, 5, 97)); }},
        {"delete some dozens", [&] { remove(spread(41, 25, 53)); }},
        {"delete hundreds", [&] { remove(spread(42, 300, 5)); }},
        {"group of many", [&] { group(spread(43, 60, 31)); }},
        {"duplicate", [&] {
             shapes[44].Duplicate(0, 0).SetName(u"copy"_s);
             model.insert(model.indexOf(u"44"_s) + 1, u"copy"_s);
         }},
    };
    std::vector<QStringList> states{model};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.edit();
        ASSERT_EQ(order(), model);
        states.push_back(model);
    }
    for (size_t i = rows.size(); i-- > 0;) {
        SCOPED_TRACE(rows[i].what);
        // A group's or a copy's name was set in a step of its own: two steps for those rows.
        for (int k = 0; k < 2 && order() != states[i]; ++k) doc.Undo();
        ASSERT_EQ(order(), states[i]) << "undo";
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        for (int k = 0; k < 2 && order() != states[i + 1]; ++k) doc.Redo();
        ASSERT_EQ(order(), states[i + 1]) << "redo";
    }
}

// Copies made one by one in front of their source lie front to back in the order they
// were made: a group of them, or of the same shapes handed in any other order, holds its
// members in their stacking order and takes the front-most one's place. Rows with most of
// a long layer and with a few of it; undo leaves the layer as it was.
TEST_F(LayerOrder, AGroupTakesItsMembersInStackingOrderWhateverTheRangeOrder) {
    struct Row {
        const char* what;
        int copies;
        std::function<void(QList<Shape>&)> arrange; // the range's order, from the order made
    };
    const Row rows[] = {
        {"many, as made (front to back)", 1500, [](QList<Shape>&) {}},
        {"many, back to front", 1500, [](QList<Shape>& r) { std::reverse(r.begin(), r.end()); }},
        {"many, shuffled", 1500, [](QList<Shape>& r) { std::shuffle(r.begin(), r.end(), std::mt19937(7)); }},
        {"a few, shuffled", 6, [](QList<Shape>& r) { std::shuffle(r.begin(), r.end(), std::mt19937(8)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Shape below = rect(u"below"_s, 0, 0, 1, 1);
        const Shape source = rect(u"source"_s, 0, 0, 2, 2);
        const Shape above = rect(u"above"_s, 0, 0, 3, 3);
        QList<Shape> made;
        doc.BeginCommandGroup(u"copies"_s);
        for (int i = 0; i < row.copies; ++i) {
            made << source.Duplicate(i, 0);
            made.last().SetName(QString::number(i));
        }
        doc.EndCommandGroup();
        const QStringList before = names(layer.Shapes().All()); // front to back
        QStringList members; // the copies as they stand, front to back
        for (const QString& n : before)
            if (n != u"below"_s && n != u"source"_s && n != u"above"_s) members << n;
        ASSERT_EQ(members.first(), QString::number(0)); // each copy went in front of its source only
        QList<Shape> range = made;
        row.arrange(range);
        const Shape group = ShapeRange(range).Group();
        EXPECT_EQ(names(group.Shapes().All()), members);
        QStringList after = before;
        after.insert(after.indexOf(members.first()), u"group"_s);
        for (const QString& n : members) after.removeOne(n);
        group.SetName(u"group"_s);
        EXPECT_EQ(names(layer.Shapes().All()), after);
        doc.Undo(2); // the name, the group
        EXPECT_EQ(names(layer.Shapes().All()), before);
        doc.Undo(); // the copies
        ShapeRange({below, source, above}).Delete();
        ASSERT_EQ(layer.Shapes().Count(), 0);
    }
}
