// The super sort: the keys read from objects, the new places of price tags in a column
// and in a row, the refusals and failures, and the window with its grouping command.
#include "shapes/EasySort.h"

#include "automation/draw/Application.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/internal/Core.h"
#include "common/B_Math.h"
#include "common/B_SortArray.h"
#include "host/OpenForms.h"
#include "shapes/C_EasySort.h"
#include "support/DrawDocumentFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <stdexcept>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Shape;
using draw::ShapeRange;

namespace {

// Shared fixture for the sort's tests: it builds texts and grouped price tags on the fixture's
// layer, drives the key-area drag, counts undo steps and reads outline boxes and plain side boxes
// for exact comparison.
class EasySortTest : public DrawDocumentFixture {
protected:
    // The probes are lambdas that capture the test's own locals by reference, and those locals are
    // gone once the body ends. Both are emptied here, before the base teardown, so a probe from
    // one test never runs later or in another test.
    void TearDown() override {
        SortKeyProbe = {};
        draw::internal::ChangeProbe = {};
        DrawDocumentFixture::TearDown();
    }

    Shape text(const QString& story, double left, double bottom) {
        return layer.CreateArtisticText(left, bottom, story, 0, 0, {}, 12);
    }
    // A price tag 60 × 30 mm at (left, bottom): its frame, a name at the top left and the
    // price at the bottom right, grouped; without a price it holds the frame and name.
    Shape tag(const QString& name, double left, double bottom, const QString& price) {
        ShapeRange parts;
        parts.Add(rect(name, left, bottom, left + 60, bottom + 30));
        parts.Add(text(u"品名"_s, left + 2, bottom + 20));
        // Only a null string leaves the price out. An empty but non-null string would still add an
        // empty text, and the blank tag depends on the difference when it passes `QString()`.
        if (!price.isNull())
            parts.Add(text(price, left + 35, bottom + 3));
        // The group gets the tag's name, so `standing()` can report the order by tag name.
        Shape g = parts.Group();
        g.SetName(name);
        return g;
    }
    // The key area around the price of the tag at (left, bottom).
    void dragAroundPrice(double left, double bottom) { input->area(left + 33, bottom + 1, left + 58, bottom + 12); }
    // Tests record this before sorting and compare afterwards. A placement must add exactly one
    // step, and a refusal or failure must add none.
    int undoSteps() const { return int(doc.UndoList().size()); }

    // Turns the host's x, y, width, height into left, top, right, bottom, with Y growing upward.
    // For example, x 0, y 0, w 60, h 135 gives {0, 135, 60, 0}. The `true` flag is the one used
    // for the outline box that the sort ends its line on.
    static DoubleRect outlineBox(const ShapeRange& r) {
        double x = 0, y = 0, w = 0, h = 0;
        r.GetBoundingBox(x, y, w, h, true);
        return {x, y + h, x + w, y};
    }
    // Plain sides, so two placements can be compared with exact `==`, bit for bit, and not within
    // a tolerance.
    struct Box {
        double left, top, right, bottom;
    };
    static Box boxOf(const Shape& s) { return {s.LeftX(), s.TopY(), s.RightX(), s.BottomY()}; }
};

// ---- keys ----

TEST_F(EasySortTest, KeysAsEachMethodReadsThem) {
    // The first sample sequence, used by rows whose `sequence` is null. An empty sequence is a
    // different case, and its rows expect "0" from 文本序列.
    const QString weekdays = EasySort::Samples()[0];
    const struct {
        const char16_t* method;
        QStringList texts; // the object's texts; none: a frame alone
        bool column;
        const char16_t* sequence;
        const char16_t* key;
    } rows[] = {
        {u"数字大小", {u"12.50"_s}, true, u"", u"12.50"},
        {u"数字大小", {u"8"_s}, true, u"", u"8"},
        {u"数字大小", {u"+3"_s}, true, u"", u"+3"},
        {u"数字大小", {u"-2.5"_s}, true, u"", u"-2.5"},
        {u"数字大小", {u"价8元"_s}, true, u"", u"8"},
        {u"数字大小", {u"特价"_s, u"7.5折"_s}, true, u"", u"7.5"},
        {u"数字大小", {}, true, u"", u"0"},
        // Text without a number reads as no text at all, not as an item without a key.
        {u"数字大小", {u"特价"_s}, true, u"", u"0"},
        {u"文本长度", {u"ab"_s}, true, u"", u"2"},
        {u"文本长度", {u"abcd"_s}, true, u"", u"4"},
        {u"文本长度", {u"ab"_s, u"cd"_s}, true, u"", u"4"},
        {u"文本长度", {}, true, u"", u"0"},
        {u"对象个数", {u"a"_s, u"b"_s}, true, u"", u"3"},
        {u"长宽尺寸", {}, true, u"", u"40"},
        {u"长宽尺寸", {}, false, u"", u"20"},
        {u"文本序列", {u"周三特价"_s}, true, nullptr, u"5"},
        {u"文本序列", {u"星期三"_s}, true, nullptr, u"4"},
        {u"文本序列", {u"特价"_s}, true, nullptr, u"0"},
        {u"文本序列", {u"周三特价"_s}, true, u"", u"0"},
        // The entries are words, not patterns: "1+1" does not match "11".
        {u"文本序列", {u"11+1"_s}, true, u"x|1+1|y", u"1"},
        {u"文本序列", {u"11"_s}, true, u"x|1+1|y", u"0"},
        {u"拼音顺序", {u"阿"_s}, true, u"", u"97"},
        {u"拼音顺序", {u"张三"_s}, true, u"", u"122"},
        {u"拼音顺序", {u"\r\n  张"_s, u"阿"_s}, true, u"", u"122"},
        {u"拼音顺序", {u"Bob"_s}, true, u"", u"66"},
        {u"拼音顺序", {u"   "_s}, true, u"", u"0"},
        {u"拼音顺序", {}, true, u"", u"0"},
    };
    // Each row gets its own 40 × 20 frame plus its texts, so 长宽尺寸 reads 40 in a column and 20 in a
    // row. 对象个数 counts the frame with the texts: two texts give 3.
    for (const auto& r : rows) {
        ShapeRange parts;
        parts.Add(rect(u"frame"_s, 0, 0, 40, 20));
        // Each text starts 1 mm right of the one before, so that texts in the same row do not
        // share a place.
        double x = 2;
        for (const QString& t : r.texts) {
            parts.Add(text(t, x, 5));
            x += 1;
        }
        const QString sequence = r.sequence ? QString::fromUtf16(r.sequence) : weekdays;
        const SortKeyReader reader(QString::fromUtf16(r.method), r.column, sequence);
        // On failure the message names the method and the texts joined by '/', which tells apart
        // rows that share a method.
        EXPECT_EQ(reader.Key(parts), QString::fromUtf16(r.key))
            << QString::fromUtf16(r.method).toStdString() << " " << r.texts.join(u'/').toStdString();
        // The parts are deleted so that the next row reads a layer without this row's objects.
        parts.Delete();
    }
}

// The number key's scan finds what the pattern itself finds, in every text of up to five
// characters from signs, points, ASCII and Arabic-Indic digits, letters and a character
// beyond the Basic Multilingual Plane.
TEST(EasySortNumberScan, FindsThePatternsFirstMatch) {
    const QRegularExpression pattern(u"(?:\\-|\\+)?\\d+(?:\\.\\d*)?"_s);
    // There are eight entries. The last one lies beyond the Basic Multilingual Plane and takes two
    // UTF-16 units, so offsets in units and offsets in characters differ after it.
    const QStringList alphabet{u"1"_s, u"0"_s, u"-"_s, u"+"_s, u"."_s, u"a"_s, u"\u0663"_s, u"\U0001D7D9"_s};
    // `texts` starts with the empty string. `last` holds the strings of the previous length, so
    // each pass extends only those. Over lengths 1 to 5 this gives 1 + 8 + 64 + 512 + 4096 + 32768
    // = 37449 strings.
    QStringList texts{QString()}, last = texts;
    for (int length = 1; length <= 5; ++length) {
        QStringList longer;
        for (const QString& t : std::as_const(last)) {
            for (const QString& c : alphabet)
                longer << t + c;
        }
        texts += longer;
        last = longer;
    }
    // The loop uses ASSERT, not EXPECT, so the first text that disagrees stops the test rather
    // than reporting thousands of failures.
    for (const QString& t : texts) {
        const QRegularExpressionMatch m = pattern.match(t);
        // The result is a view into `t`. Its offset from `t.constData()` is counted in UTF-16
        // units, like `capturedStart()`, so the check below also proves the view points at the
        // match inside `t`.
        const QStringView found = FirstSignedDecimal(t);
        ASSERT_EQ(found.toString(), m.hasMatch() ? m.captured() : QString()) << t.toStdString();
        if (m.hasMatch()) {
            ASSERT_EQ(found.data() - t.constData(), m.capturedStart()) << t.toStdString();
        }
    }
}

TEST_F(EasySortTest, AnItemIsTheKeyANulAndTheStaticId) {
    EXPECT_EQ(SortKeyItem(u"12.5"_s, 1043), u"12.5"_s + QChar(0) + u"1043"_s);
    // Appended one after another into one text, each reads back its id as the shared sort's
    // own reading does.
    QString several;
    // `second` is the length after the first item, which is where the second item begins. The
    // second id, 2147483647, is the largest `qint32`, so reading it back must not overflow.
    AppendSortKeyItem(several, u"-2.5"_s, 7);
    const qsizetype second = several.size();
    AppendSortKeyItem(several, u"价8元"_s, 2147483647);
    EXPECT_EQ(several, u"-2.5"_s + QChar(0) + u"7价8元"_s + QChar(0) + u"2147483647"_s);
    // The cases cover each half of the joined text, a fresh item, a text without a NUL ("12") and
    // one whose id is not a number. In each case `SortKeyItemID` must agree with the shared sort's
    // reading.
    for (const QString& item : {several.left(second), several.mid(second), SortKeyItem(u"0"_s, 1043), u"12"_s,
                                u"a"_s + QChar(0) + u"x"_s})
        EXPECT_EQ(SortKeyItemID(item), GetSortKeyValue(item, false).toInt()) << item.toStdString();
    EXPECT_EQ(SortKeyItemID(several.mid(second)), 2147483647);
    // 数字大小 comes first, and it is also the window's default method.
    EXPECT_EQ(SortKeyMethods().first(), u"数字大小"_s);
    // Texts inside groups count, in the host's order: a group's members front to back.
    const Shape inner = ShapeRange(QList<Shape>{text(u"b"_s, 0, 0), text(u"c"_s, 5, 0)}).Group();
    const ShapeRange parts(QList<Shape>{text(u"a"_s, 0, 10), inner});
    EXPECT_EQ(JoinedStories(parts), u"acb"_s);
}

// Order = 4 if the box lies below the reference point, + 2 if right of it, + 1 if wider than tall.
// For example, {60, 40, 90, 30} is below, right and wide: 4 + 2 + 1 = 7. The arguments are left,
// top, right, bottom and then the point (50, 50).
TEST_F(EasySortTest, ReadingOrderFromTheReferenceObject) {
    const struct {
        double left, top, right, bottom;
        qint32 order;
    } rows[] = {
        {60, 100, 70, 80, 2}, {60, 40, 70, 20, 6}, {60, 100, 90, 90, 3}, {60, 40, 90, 30, 7},
        {0, 100, 10, 80, 0},  {0, 40, 10, 20, 4},  {0, 100, 30, 90, 1},  {0, 40, 30, 30, 5},
        // On the centre counts as left of it; a square counts as tall.
        {45, 100, 55, 90, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(SortReadingOrder(r.left, r.top, r.right, r.bottom, 50, 50), r.order) << r.left << "," << r.top;
}

// ---- placement ----

class PriceTags : public EasySortTest {
protected:
    // Four tags with their prices; `row` lays them side by side, else one above another
    // (the first at the bottom), so that reading order runs against creation order.
    void lay(bool row) {
        // The keys are 12.5, 8, 3 and 20, so ascending order is t2, t1, t0, t3. In a column t3
        // lies at the top (bottom 105), so the reference tag there is the dearest.
        const QString prices[] = {u"12.50"_s, u"8"_s, u"+3"_s, u"价20元"_s};
        for (int i = 0; i < 4; ++i) {
            // Columns are 35 apart, with 5 mm between tags 30 tall. Rows are 70 apart, with 10 mm
            // between tags 60 wide.
            const double left = row ? 70.0 * i : 0, bottom = row ? 0 : 35.0 * i;
            tags << tag(u"t%1"_s.arg(i), left, bottom, prices[i]);
        }
        // The tags become the active selection, which the sort reads. The outline box and the
        // top-left corner are recorded now, before anything moves, for checking where the line
        // starts and ends.
        selection = ShapeRange(tags);
        selection.CreateSelection();
        outline = outlineBox(selection);
        sLeft = selection.LeftX();
        sTop = selection.TopY();
    }
    // The tags in the order they now stand: top to bottom (column) or left to right.
    QStringList standing(bool row) const {
        QList<Shape> s = tags;
        // In a column the higher centre Y comes first, because Y grows upward, so the list reads
        // top to bottom.
        std::sort(s.begin(), s.end(), [row](const Shape& a, const Shape& b) {
            return row ? a.CenterX() < b.CenterX() : a.CenterY() > b.CenterY();
        });
        QStringList names;
        for (const Shape& t : s)
            names << t.Name();
        return names;
    }
    void sort(const QString& method, bool descending, const QString& sequence = {}) {
        SortSelectionByKeyArea(method, descending, sequence);
    }
    // Each gap between neighbours is compared with the first one. With four tags, gaps 1 and 2 are
    // checked against gap 0.
    void expectEvenGaps(bool row) const {
        QList<Shape> s = tags;
        std::sort(s.begin(), s.end(), [row](const Shape& a, const Shape& b) {
            return row ? a.CenterX() < b.CenterX() : a.CenterY() > b.CenterY();
        });
        const auto gap = [&](int i) {
            // In a column the gap is the upper tag's bottom minus the next tag's top.
            return row ? s[i + 1].LeftX() - s[i].RightX() : s[i].BottomY() - s[i + 1].TopY();
        };
        for (int i = 1; i + 1 < s.size(); ++i)
            EXPECT_NEAR(gap(i), gap(0), 1e-9);
    }

    QList<Shape> tags;
    ShapeRange selection;
    DoubleRect outline;
    double sLeft = 0, sTop = 0;
};

TEST_F(PriceTags, AColumnAscendingAndDescending) {
    lay(false);
    // Around the price of the top tag ("价20元"): order 1 from there.
    dragAroundPrice(0, 105);
    const int before = undoSteps();
    sort(u"数字大小"_s, false);
    EXPECT_EQ(standing(false), (QStringList{u"t2"_s, u"t1"_s, u"t0"_s, u"t3"_s}));
    const Shape cheapest = tags[2], dearest = tags[3];
    EXPECT_NEAR(cheapest.CenterY(), sTop, 1e-9);
    // 60 / 4 is the tag width over the number of tags, so the first tag's left lies 15 mm right of
    // the selection's left.
    EXPECT_NEAR(cheapest.LeftX(), sLeft + 60.0 / 4, 1e-9);
    EXPECT_NEAR(dearest.BottomY(), outline.Bottom, 1e-9);
    // One line: every tag at the first one's left.
    for (const Shape& t : tags)
        EXPECT_NEAR(t.LeftX(), sLeft + 15, 1e-9) << t.Name().toStdString();
    expectEvenGaps(false);
    // The whole sort is one undo step named "EasySort". Afterwards the host's optimization is off,
    // its events are on, and no command group is left open.
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(doc.UndoList().last(), u"EasySort"_s);
    EXPECT_FALSE(app.Optimization());
    EXPECT_TRUE(app.EventsEnabled());
    EXPECT_EQ(doc.CommandGroupDepth(), 0);

    // The tags have moved, so the selection, the outline box and the top are taken again before
    // the second sort.
    selection.CreateSelection();
    outline = outlineBox(selection);
    sTop = selection.TopY();
    // t2, the cheapest, now stands on top at left 15, so the area surrounds its price.
    dragAroundPrice(15, tags[2].BottomY());
    sort(u"数字大小"_s, true);
    EXPECT_EQ(standing(false), (QStringList{u"t3"_s, u"t0"_s, u"t1"_s, u"t2"_s}));
    EXPECT_NEAR(tags[3].CenterY(), sTop, 1e-9);
    EXPECT_NEAR(tags[2].BottomY(), outline.Bottom, 1e-9);
    expectEvenGaps(false);
}

TEST_F(PriceTags, ARowAscending) {
    lay(true);
    // The reference is t1 at left 70. The first placed tag's centre then lands 15 mm right of the
    // selection's left.
    dragAroundPrice(70, 0);
    sort(u"数字大小"_s, false);
    EXPECT_EQ(standing(true), (QStringList{u"t2"_s, u"t1"_s, u"t0"_s, u"t3"_s}));
    EXPECT_NEAR(tags[2].CenterX(), sLeft + 60.0 / 4, 1e-9);
    EXPECT_NEAR(tags[2].TopY(), sTop, 1e-9);
    EXPECT_NEAR(tags[3].RightX(), outline.Right, 1e-9);
    for (const Shape& t : tags)
        EXPECT_NEAR(t.TopY(), sTop, 1e-9) << t.Name().toStdString();
    expectEvenGaps(true);
}

TEST_F(PriceTags, AnAreaReachingOutOfTheSelectionEndsTheLineOnItsOutlineBox) {
    for (const bool row : {false, true}) {
        SCOPED_TRACE(row ? "row" : "column");
        // `lay` appends to `tags`, so the list is emptied before each pass. The pass ends by
        // deleting its tags.
        tags.clear();
        lay(row);
        // Beyond the selection's left side (column) or below it (row), not wider or taller.
        if (row)
            input->area(103, -5, 128, 12);
        else
            input->area(-5, 106, 40, 117);
        sort(u"数字大小"_s, false);
        EXPECT_EQ(standing(row), (QStringList{u"t2"_s, u"t1"_s, u"t0"_s, u"t3"_s}));
        if (row)
            EXPECT_NEAR(tags[3].RightX(), outline.Right, 1e-9);
        else
            EXPECT_NEAR(tags[3].BottomY(), outline.Bottom, 1e-9);
        expectEvenGaps(row);
        selection.Delete();
    }
}

TEST_F(PriceTags, TheOutlineBoxJoinedFromTheObjectsIsTheSelectionsToTheLastBit) {
    // Odd places and outline widths, so that the joint box's right side (left plus width)
    // rounds: an area inside the selection joins the outline box from the objects', one
    // reaching out of it reads the selection's; the places must not differ in any bit.
    for (const bool row : {false, true}) {
        SCOPED_TRACE(row ? "row" : "column");
        const QString prices[] = {u"12.50"_s, u"8"_s, u"+3"_s, u"价20元"_s};
        // A shift of the line (left of 0) where the joint box's far side (a row's right, as
        // left plus width) is not the outermost object's own.
        bool rounds = false;
        tags.clear();
        // The search tries up to 200 shifts. A column accepts the first layout, while a row needs
        // one where the joint outline box's right differs from every tag's own right.
        for (int shift = 0; shift < 200 && !rounds; ++shift) {
            if (!tags.isEmpty())
                ShapeRange(tags).Delete();
            tags.clear();
            // A left of -1/3 minus a multiple of 1/7 gives places with no exact binary value,
            // together with the 70.3 steps, the i / 9 widths and the 0.37 outline steps.
            const double s0 = -1.0 / 3 - shift / 7.0;
            for (int i = 0; i < 4; ++i) {
                const double left = row ? s0 + 70.3 * i : 0.07 * i, bottom = row ? 0.03 * i : s0 + 35.3 * i;
                const Shape frame = rect(u"f%1"_s.arg(i), left, bottom, left + 60 + i / 9.0, bottom + 30);
                frame.Outline().SetWidth(0.2 + 0.37 * i);
                Shape g = ShapeRange({frame, text(prices[i], left + 35, bottom + 3)}).Group();
                g.SetName(u"t%1"_s.arg(i));
                tags << g;
            }
            double farthest = -1e300;
            for (const Shape& t : tags)
                farthest = std::max(farthest, outlineBox(ShapeRange({t})).Right);
            rounds = !row || outlineBox(ShapeRange(tags)).Right != farthest;
        }
        // This fails only if none of the 200 shifts made the joint right side differ.
        ASSERT_TRUE(rounds);
        selection = ShapeRange(tags);
        // The reference is the tag at index 1 in a row and the top tag, index 3, in a column.
        const Shape ref = tags[row ? 1 : 3];
        const double l = ref.LeftX(), b = ref.BottomY();
        std::vector<std::vector<Box>> placed;
        for (const bool inside : {true, false}) {
            selection.CreateSelection();
            if (row)
                input->area(l + 33, inside ? b + 1 : b - 6, l + 58, b + 12);
            else
                input->area(inside ? l + 33 : l - 8, b + 1, l + 40 + (inside ? 18 : 0), b + 12);
            sort(u"数字大小"_s, false);
            std::vector<Box> boxes;
            for (const Shape& t : tags)
                boxes.push_back(boxOf(t));
            placed.push_back(boxes);
            // Each placement is undone, so the second one starts from the same places as the
            // first.
            doc.Undo();
        }
        ASSERT_EQ(standing(row).size(), 4);
        for (size_t i = 0; i < placed[0].size(); ++i) {
            EXPECT_EQ(placed[0][i].left, placed[1][i].left) << i;
            EXPECT_EQ(placed[0][i].top, placed[1][i].top) << i;
            EXPECT_EQ(placed[0][i].right, placed[1][i].right) << i;
            EXPECT_EQ(placed[0][i].bottom, placed[1][i].bottom) << i;
        }
        // And they moved: the cheapest ("+3") first.
        EXPECT_NE(placed[0][2].left + placed[0][2].top, boxOf(tags[2]).left + boxOf(tags[2]).top);
        selection.Delete();
    }
}

TEST_F(PriceTags, TagsWithoutTextComeFirstAndTextKeysSortByValue) {
    lay(false);
    // The blank tag stands above the others. It has no text in the key area, yet the expected
    // order puts it first, ahead of t2's 3.
    const Shape blank = tag(u"blank"_s, 0, 140, QString());
    tags << blank;
    selection.Add(blank);
    // The selection is made again so that the active selection includes the blank tag.
    selection.CreateSelection();
    dragAroundPrice(0, 0);
    sort(u"数字大小"_s, false);
    EXPECT_EQ(standing(false).first(), u"blank"_s);
    EXPECT_EQ(standing(false).last(), u"t3"_s);
}

TEST_F(PriceTags, AGuidelineInTheSelectionStaysWhereItIs) {
    lay(false);
    // The guideline is horizontal at y 50 and crosses the column between tags. It is counted in
    // the selection (5 objects) but is not in `tags`, so the gaps are checked over the four tags
    // alone.
    const Shape guide = doc.ActivePage().GuidesLayer().CreateGuide(-100, 50, 300, 50);
    selection.Add(guide);
    selection.CreateSelection();
    ASSERT_EQ(app.ActiveSelectionRange().Count(), 5);
    dragAroundPrice(0, 105);
    sort(u"数字大小"_s, false);
    EXPECT_EQ(standing(false), (QStringList{u"t2"_s, u"t1"_s, u"t0"_s, u"t3"_s}));
    EXPECT_DOUBLE_EQ(guide.TopY(), 50);
    expectEvenGaps(false);
}

TEST_F(PriceTags, EachObjectsKeyComesFromItsOwnPartsInTheArea) {
    // A bare text, a price inside a group inside the tag, and a text of the tag outside the
    // area, which must not join the key ("17" or "71" would put that tag last).
    for (const bool row : {false, true}) {
        SCOPED_TRACE(row ? "row" : "column");
        tags.clear();
        // `at(i)` gives the left and bottom of slot i: 70 apart in a row, 35 apart in a column.
        const auto at = [row](int i) { return std::pair{row ? 70.0 * i : 0.0, row ? 0.0 : 35.0 * i}; };
        {
            const auto [l, b] = at(0);
            Shape bare = text(u"6"_s, l + 35, b + 3);
            bare.SetName(u"t0"_s);
            tags << bare;
        }
        {
            const auto [l, b] = at(1);
            ShapeRange inner;
            inner.Add(text(u"5"_s, l + 35, b + 3));
            ShapeRange outer;
            outer.Add(rect(u"f1"_s, l, b, l + 60, b + 30));
            outer.Add(inner.Group());
            Shape g = outer.Group();
            g.SetName(u"t1"_s);
            tags << g;
        }
        {
            const auto [l, b] = at(2);
            // t2 is a group holding a full tag, with its price 7, and a loose "1" at the name
            // position, which lies outside the price area.
            Shape g = ShapeRange({tag(u"t2"_s, l, b, u"7"_s), text(u"1"_s, l + 2, b + 20)}).Group();
            g.SetName(u"t2"_s);
            tags << g;
        }
        tags << tag(u"t3"_s, at(3).first, at(3).second, u"9"_s);
        selection = ShapeRange(tags);
        selection.CreateSelection();
        // The reference is t2 in a row and t3, the top one, in a column. Either way the area
        // covers only the price spot.
        if (row)
            dragAroundPrice(70 * 2, 0);
        else
            dragAroundPrice(0, 105);
        sort(u"数字大小"_s, false);
        // The keys are t0 6, t1 5, t2 7 and t3 9, so the ascending order is t1, t0, t2, t3.
        EXPECT_EQ(standing(row), (QStringList{u"t1"_s, u"t0"_s, u"t2"_s, u"t3"_s}));
        selection.Delete();
    }
}

TEST_F(PriceTags, RefusalsMoveNothingAndLeaveNoStep) {
    lay(false);
    QList<Box> places;
    for (const Shape& t : tags)
        places << boxOf(t);
    const auto unchanged = [&] {
        for (int i = 0; i < tags.size(); ++i) {
            EXPECT_DOUBLE_EQ(tags[i].LeftX(), places[i].left);
            EXPECT_DOUBLE_EQ(tags[i].TopY(), places[i].top);
        }
    };
    const int before = undoSteps();
    const struct {
        const char* what;
        std::function<void()> drag;
    } cases[] = {
        {"wider than the selection", [&] { input->area(-10, 1, 70, 12); }},
        {"taller than the selection", [&] { input->area(33, -5, 58, 200); }},
        {"finding nothing", [&] { input->area(200, 1, 220, 12); }},
        {"cancelled", [&] { input->cancel(); }},
        {"timed out", [&] { input->timeOut(); }},
    };
    for (const auto& c : cases) {
        // The selection is made again for each case, so every case starts from the same active
        // selection.
        selection.CreateSelection();
        c.drag();
        sort(u"数字大小"_s, false);
        // The trace is set after the sort but before the checks, so any failing check names its
        // case.
        SCOPED_TRACE(c.what);
        unchanged();
        EXPECT_EQ(undoSteps(), before);
        EXPECT_FALSE(app.Optimization());
        EXPECT_TRUE(app.EventsEnabled());
        EXPECT_EQ(doc.CommandGroupDepth(), 0);
    }
    // Nothing selected: no area is asked for.
    doc.ClearSelection();
    // The number of area requests is recorded so the check can show that an empty selection makes
    // no new request.
    const size_t asked = input->requests.size();
    sort(u"数字大小"_s, false);
    EXPECT_EQ(input->requests.size(), asked);
}

TEST_F(PriceTags, AFailureWhileReadingKeysLeavesTheDocumentAsItWas) {
    lay(false);
    QList<Box> places;
    for (const Shape& t : tags)
        places << boxOf(t);
    int seen = 0;
    // The probe fails on the third object's key reading. `seen` staying at 3 shows that reading
    // stopped at the failure.
    SortKeyProbe = [&](const Shape&) {
        if (++seen == 3)
            throw draw::HostError(u"refused"_s);
    };
    const int before = undoSteps();
    dragAroundPrice(0, 105);
    sort(u"数字大小"_s, false);
    EXPECT_EQ(seen, 3);
    for (int i = 0; i < tags.size(); ++i)
        EXPECT_DOUBLE_EQ(tags[i].TopY(), places[i].top);
    EXPECT_EQ(undoSteps(), before);
    EXPECT_FALSE(app.Optimization());
    EXPECT_TRUE(app.EventsEnabled());
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
}

TEST_F(PriceTags, AFailureWhilePlacingStillClosesTheStep) {
    lay(false);
    int moves = 0;
    // The probe fails on the third move, after some tags have already moved. The sort must still
    // close its command group and restore the host's settings.
    draw::internal::ChangeProbe = [&](const QString& change) {
        if (change == u"Move"_s && ++moves == 3)
            throw draw::HostError(u"refused"_s);
    };
    const int before = undoSteps();
    dragAroundPrice(0, 105);
    sort(u"数字大小"_s, false);
    // The probe is dropped so that the undo below runs without it.
    draw::internal::ChangeProbe = {};
    EXPECT_GE(moves, 3);
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_FALSE(app.Optimization());
    EXPECT_TRUE(app.EventsEnabled());
    // What moved is one step, which undoes whole.
    ASSERT_EQ(undoSteps(), before + 1);
    doc.Undo();
    // t3 started with its bottom at 105. Undoing the one step brings it back, including the moves
    // made before the failure.
    EXPECT_DOUBLE_EQ(tags[3].BottomY(), 105);
}

// ---- the window ----

class EasySortWindow : public EasySortTest {
protected:
    void SetUp() override {
        EasySortTest::SetUp();
        // The open-form list is emptied first, so the registration check sees only this window.
        OpenFormList.clear();
        form = new EasySort;
    }
    void TearDown() override {
        // `QPointer` turns null when the form has already been deleted, as a test body may do.
        // Deleting a null pointer does nothing, so teardown stays harmless.
        delete form.data();
        EasySortTest::TearDown();
    }
    QPointer<EasySort> form;
};

TEST_F(EasySortWindow, LoadsWithItsDefaultsAndRegisters) {
    EXPECT_EQ(form->windowTitle(), u"超级排序"_s);
    EXPECT_EQ(form->Label5->text(), u"注意：排序前先群组"_s);
    EXPECT_EQ(form->RstLabel->text(), u"参与排序的对象必须是一列或一行"_s);
    EXPECT_EQ(form->RstLabel->frameShape(), QFrame::Box);
    EXPECT_EQ(form->CommandGroup->text(), u"框选群组"_s);
    EXPECT_EQ(form->Label1->text(), u"排序依据"_s);
    EXPECT_EQ(form->Label2->text(), u"排序方法"_s);
    EXPECT_EQ(form->CommandGetRefShape->text(), u"框选单个对象的排序依据区域"_s);
    EXPECT_EQ(form->Label3->text(), u"文本序列以垂线|分割"_s);
    EXPECT_EQ(form->Label4->text(), u"示例:"_s);
    QStringList methods, orders, samples;
    for (int i = 0; i < form->Method->count(); ++i)
        methods << form->Method->itemText(i);
    for (int i = 0; i < form->ASCDSC->count(); ++i)
        orders << form->ASCDSC->itemText(i);
    for (int i = 0; i < form->TextQueueSample->count(); ++i)
        samples << form->TextQueueSample->itemText(i);
    EXPECT_EQ(methods, (QStringList{u"数字大小"_s, u"文本长度"_s, u"对象个数"_s, u"长宽尺寸"_s, u"文本序列"_s,
                                    u"拼音顺序"_s}));
    EXPECT_EQ(orders, (QStringList{u"升序"_s, u"降序"_s}));
    EXPECT_EQ(samples, EasySort::Samples());
    EXPECT_EQ(samples.value(1), u"差|及格|良好|优秀|优异"_s);
    EXPECT_EQ(form->Method->currentText(), u"数字大小"_s);
    EXPECT_EQ(form->ASCDSC->currentText(), u"升序"_s);
    // The third sample, index 2, is preselected, while the sequence text starts empty.
    EXPECT_EQ(form->TextQueueSample->currentIndex(), 2);
    EXPECT_TRUE(form->TextQueue->text().isEmpty());
    EXPECT_TRUE(form->FrameTextSerial->isHidden());
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The entry is the window's name, NUL, its handle, NUL and "1".
    EXPECT_EQ(OpenFormList, u"EasySort"_s + QChar(0) + QString::number(FormHandle(form)) + QChar(0) + u"1"_s);
    EXPECT_TRUE(ui->calls.empty());
    delete form.data();
    EXPECT_TRUE(OpenFormList.isEmpty());
}

TEST_F(EasySortTest, OpensWithoutARunningHost) {
    // With the host quit and the message box answering by itself, the window is still built and
    // registered, and exactly one message is shown.
    app.Quit();
    ui->autoOk = true;
    EasySort* w = new EasySort;
    EXPECT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(OpenFormList.startsWith(u"EasySort"_s));
    delete w;
}

TEST_F(EasySortWindow, TheSequenceOptionsAndTheirSamples) {
    const int plain = form->height();
    form->Method->setCurrentText(u"文本序列"_s);
    EXPECT_FALSE(form->FrameTextSerial->isHidden());
    // 5400 / 15 is 360 and 2860 / 15 is 190 in integer division. These are the least heights shown
    // with the sequence frame and without it.
    EXPECT_GE(form->height(), 5400 / 15);
    EXPECT_GT(form->height(), plain);
    form->Method->setCurrentText(u"拼音顺序"_s);
    EXPECT_TRUE(form->FrameTextSerial->isHidden());
    EXPECT_EQ(form->height(), plain);
    EXPECT_GE(plain, 2860 / 15);

    form->TextQueueSample->setCurrentIndex(1);
    form->TextQueueSample_Click();
    EXPECT_EQ(form->TextQueue->text(), u"差|及格|良好|优秀|优异"_s);
    form->TextQueueSample->setCurrentIndex(4);
    form->TextQueueSample_Click();
    EXPECT_EQ(form->TextQueue->text(), u"差|及格|良好|优秀|优异"_s);
}

TEST_F(EasySortWindow, TheSortButtonReadsTheWindowsChoices) {
    // Two tags in a column reading "ab" and "abcd", the longer on top.
    const QList<Shape> two{tag(u"short"_s, 0, 0, u"ab"_s), tag(u"long"_s, 0, 35, u"abcd"_s)};
    ShapeRange(two).CreateSelection();
    form->Method->setCurrentText(u"文本长度"_s);
    form->ASCDSC->setCurrentText(u"降序"_s);
    dragAroundPrice(0, 35);
    form->CommandGetRefShape->click();
    EXPECT_GT(two[1].CenterY(), two[0].CenterY());

    form->ASCDSC->setCurrentText(u"升序"_s);
    ShapeRange(two).CreateSelection();
    dragAroundPrice(two[1].LeftX(), two[1].BottomY());
    form->CommandGetRefShape->click();
    EXPECT_GT(two[0].CenterY(), two[1].CenterY());

    // The weekday sequence: 星期三 (4) before 周三 (5).
    const QList<Shape> days{tag(u"xingqi"_s, 100, 0, u"星期三"_s), tag(u"zhou"_s, 100, 35, u"周三特价"_s)};
    form->Method->setCurrentText(u"文本序列"_s);
    form->TextQueue->setText(EasySort::Samples()[0]);
    ShapeRange(days).CreateSelection();
    dragAroundPrice(100, 35);
    form->CommandGetRefShape->click();
    EXPECT_GT(days[0].CenterY(), days[1].CenterY());
}

TEST_F(EasySortWindow, GroupingByASampleBox) {
    // Twelve loose tags (frame and price), three rows of four.
    for (int i = 0; i < 12; ++i) {
        const double left = 50.0 * (i % 4), bottom = -40.0 * (i / 4);
        rect(u"f%1"_s.arg(i), left, bottom, left + 40, bottom + 30);
        text(u"%1元"_s.arg(i + 1), left + 5, bottom + 5);
    }
    // A guideline and a locked shape stay out.
    const Shape guide = doc.ActivePage().GuidesLayer().CreateGuide(-100, 100, 300, 100);
    const Shape locked = rect(u"locked"_s, 0, 60, 10, 70);
    locked.SetLocked(true);
    // The sample box covers the first frame, (0, 0) to (40, 30), together with its price text.
    // Twelve groups come out of it, while the guideline and the locked shape are left out.
    input->area(-2, 32, 42, -2);
    form->CommandGroup->click();
    EXPECT_EQ(form->RstLabel->text(), u"框选区域群组：\r\n共生成12个群组对象"_s);
    EXPECT_EQ(doc.SelectionRange().Count(), 12);
    EXPECT_TRUE(locked.ParentGroup().IsNull());
    EXPECT_TRUE(guide.IsAlive());

    // A cancelled drag makes none.
    doc.ClearSelection();
    input->cancel();
    form->CommandGroup->click();
    EXPECT_EQ(form->RstLabel->text(), u"您未选择对象"_s);
}

TEST_F(EasySortWindow, GroupingAnEmptyPageSaysSo) {
    // The click handler is called directly on an empty page, and no area is ever requested.
    form->CommandGroup_Click();
    EXPECT_EQ(form->RstLabel->text(), u"您未选择对象"_s);
    EXPECT_TRUE(input->requests.empty());
}

TEST_F(EasySortWindow, TheSelectionCountRoutine) {
    const QList<Shape> column{rect(u"a"_s, 0, 0, 10, 10), rect(u"b"_s, 0, 20, 10, 30)};
    form->ShowSelectionCount(ShapeRange(column));
    EXPECT_EQ(form->RstLabel->text(), u"您选择了2个对象"_s);
    const QList<Shape> grid{rect(u"c"_s, 0, 0, 10, 10), rect(u"d"_s, 20, 0, 30, 10), rect(u"e"_s, 0, 20, 10, 30),
                            rect(u"f"_s, 20, 20, 30, 30)};
    form->ShowSelectionCount(ShapeRange(grid));
    // Two objects share each row and each column of the 2 × 2 grid, so the count comes with the
    // advice to group first.
    EXPECT_EQ(form->RstLabel->text(), u"您选择了4个对象\r\n检测到单行/列有多个对象，建议先行/列群组"_s);
}

} // namespace
