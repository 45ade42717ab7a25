// The super sort's parts of an object under its key box, read from the object's own
// shapes: they must be what the object's own box query finds, and give the same keys.
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"
#include "common/B_GroupFunctions.h"
#include "shapes/C_EasySort.h"
#include "shapes/C_EasySort_Parts.h"
#include "support/DrawDocumentFixture.h"

#include <gtest/gtest.h>
#include <functional>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Shape;
using draw::ShapeRange;

namespace {

class EasySortParts : public DrawDocumentFixture {
protected:
    Shape text(const QString& name, const QString& story, double left, double bottom) {
        // The text's lower left corner is placed at (left, bottom).
        Shape t = layer.CreateArtisticText(left, bottom, story, 0, 0, {}, 12);
        t.SetName(name);
        return t;
    }
    static Shape group(const QString& name, const QList<Shape>& members) {
        Shape g = ShapeRange(members).Group();
        g.SetName(name);
        return g;
    }
    // What the object's own box query answers: the group's members searched, or the object.
    static ShapeRange queried(const Shape& o, const DoubleRect& key) {
        const ShapeRange members = o.Type() == 7 ? o.Shapes().All() : ShapeRange(QList<Shape>{o});
        // This is the reference result that each ReadSortKeyParts answer is checked against.
        return FindShapesInBox(members, key.Left, key.Top, key.Right, key.Bottom, true, true);
    }
    static QList<qint32> idsOf(const QList<Shape>& shapes) {
        // Comparing by static ID checks the same shapes in the same order.
        QList<qint32> ids;
        for (const Shape& s : shapes)
            ids << s.StaticID();
        return ids;
    }
};

TEST_F(EasySortParts, AreWhatTheObjectsOwnBoxQueryFinds) {
    // The key box of each case is given by its sides (left, top, right, bottom).
    const struct {
        const char* what;
        std::function<Shape()> object;
        DoubleRect key;
        QStringList parts;
    } cases[] = {
        {"a tag: the price and the frame, not the name",
         [&] {
             return group(u"tag"_s, {rect(u"frame"_s, 0, 0, 60, 30), text(u"name"_s, u"品名"_s, 2, 20),
                                     text(u"price"_s, u"12"_s, 35, 3)});
         },
         {33, 12, 58, 1},
         {u"price"_s, u"frame"_s}},
        {"a part that only touches the box's edge is left out",
         [&] { return group(u"g"_s, {rect(u"below"_s, 0, 0, 10, 5), rect(u"inside"_s, 0, 6, 10, 9)}); },
         {0, 10, 10, 5},
         {u"inside"_s}},
        {"an edge within 1e-9 of the box's counts as touching only",
         [&] { return group(u"g"_s, {rect(u"near"_s, 0, 0, 10, 5 + 5e-10), rect(u"inside"_s, 0, 6, 10, 9)}); },
         {0, 10, 10, 5},
         {u"inside"_s}},
        {"the box's sides count as the query writes them, to fifteen digits",
         [&] {
             return group(u"far"_s, {rect(u"beside"_s, 12345678.1234568, 0, 12345688, 10),
                                     rect(u"inside"_s, 12345670, 0, 12345675, 10)});
         },
         {12345660, 8, 12345678.1234568 + 4e-9, 2},
         {u"inside"_s}},
        {"a line without height across the box is found",
         [&] { return group(u"g"_s, {line(u"line"_s, -5, 5, 15, 5), rect(u"off"_s, 20, 0, 30, 10)}); },
         {0, 10, 10, 0},
         {u"line"_s}},
        {"a group inside: itself, then its members under the box, front to back",
         [&] {
             const Shape inner = group(u"inner"_s, {text(u"a"_s, u"5"_s, 35, 3), rect(u"b"_s, 40, 2, 50, 8),
                                                    rect(u"c"_s, 0, 20, 10, 28)});
             return group(u"outer"_s, {rect(u"frame"_s, 0, 0, 60, 30), inner});
         },
         {33, 12, 58, 1},
         {u"frame"_s, u"a+b+c"_s, u"b"_s, u"a"_s}},
        {"an object that is no group is its own part",
         [&] { return text(u"bare"_s, u"6"_s, 35, 3); },
         {33, 12, 58, 1},
         {u"bare"_s}},
        {"or nothing, away from the box",
         [&] { return text(u"bare"_s, u"6"_s, 35, 3); },
         {0, 30, 20, 20},
         {}},
    };
    // One set of parts for every object, as a sort reads them: each read holds its own.
    SortKeyParts parts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Shape o = c.object();
        ASSERT_TRUE(ReadSortKeyParts(o, SortKeyBox::Of(c.key), parts));
        const ShapeRange expected = queried(o, c.key);
        EXPECT_EQ(namesOf(expected), c.parts);
        EXPECT_EQ(idsOf(parts.Shapes), idsOf(expected.items()));
        bool flat = true;
        // Flat is expected to be true only when no part has child shapes. The nested group case
        // makes it false.
        for (const Shape& p : parts.Shapes)
            flat = flat && p.Shapes().Count() == 0;
        EXPECT_EQ(parts.Flat, flat);
        // Each object is deleted, so the names reused by later cases ("inside", "bare") refer to
        // one shape each.
        o.Delete();
    }
}

TEST_F(EasySortParts, LeaveTablesAndBoxesWithoutFiniteSidesToTheHost) {
    const Shape table = layer.CreateCustomShape(u"Table"_s, 0, 30, 60, 0, 2, 2);
    const DoubleRect key{0, 30, 60, 0};
    SortKeyParts parts;
    // The read answers false for a table, for a group holding a table and for a key box with an
    // infinite side.
    EXPECT_FALSE(ReadSortKeyParts(table, SortKeyBox::Of(key), parts));
    EXPECT_FALSE(ReadSortKeyParts(group(u"g"_s, {table, rect(u"r"_s, 0, 0, 5, 5)}), SortKeyBox::Of(key), parts));
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(ReadSortKeyParts(rect(u"r"_s, 0, 0, 5, 5), SortKeyBox::Of({0, inf, 60, 0}), parts));
}

TEST_F(EasySortParts, GiveTheKeysTheirRangeGives) {
    // Flat parts with two texts, parts with a group among them, parts without text.
    const Shape flat = group(u"flat"_s, {rect(u"frame"_s, 0, 0, 60, 30), text(u"x"_s, u"价 8.5元"_s, 30, 3),
                                         text(u"y"_s, u"星期三"_s, 45, 3)});
    const Shape inner = group(u"inner"_s, {text(u"a"_s, u"周三 12"_s, 105, 3), rect(u"b"_s, 140, 20, 150, 28)});
    const Shape nested = group(u"nested"_s, {rect(u"frame2"_s, 100, 0, 160, 30), inner});
    const Shape blank = group(u"blank"_s, {rect(u"frame3"_s, 200, 0, 260, 30), rect(u"inner3"_s, 230, 2, 250, 8)});
    const QString weekdays = u"周一|周二|周三|周四|周五|周六|周日|星期一|星期二|星期三"_s;
    for (const Shape& o : {flat, nested, blank}) {
        const double left = o.LeftX();
        // Each object's key box lies 25..58 mm from its own left edge and 1..12 high.
        const DoubleRect key{left + 25, 12, left + 58, 1};
        SortKeyParts parts;
        ASSERT_TRUE(ReadSortKeyParts(o, SortKeyBox::Of(key), parts));
        // For every key method and for both column and row reading, the key from the parts must
        // equal the key from the object's own box query.
        for (const QString& method : SortKeyMethods())
            for (const bool column : {true, false}) {
                const SortKeyReader reader(method, column, weekdays);
                EXPECT_EQ(reader.Key(parts), reader.Key(queried(o, key)))
                    << o.Name().toStdString() << " " << method.toStdString() << (column ? " column" : " row");
            }
    }
}

} // namespace
