#include "common/B_SortArray.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>

using namespace qv;

namespace {
// Separates an item's key from its payload; only the first one splits, so later NULs stay in the
// payload.
const QChar Nul(u'\0');
QString item(const char* key, const char* payload) {
    return QString::fromUtf8(key) + Nul + QString::fromUtf8(payload);
}
// Strips each item down to its payload, so a sort's result can be compared as a short list of
// tags.
QStringList payloads(const QStringList& items) {
    QStringList out;
    for (const QString& i : items)
        out << GetSortKeyValue(i, false);
    return out;
}
QStringList list(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}
} // namespace

TEST(GetSortKeyValue, KeyAndPayload) {
    EXPECT_EQ(GetSortKeyValue(item("12", "345"), false), QStringLiteral("345"));
    EXPECT_EQ(GetSortKeyValue(item("12", "345"), true), QStringLiteral("12"));
    EXPECT_EQ(GetSortKeyValue(item("1", "a") + Nul + QStringLiteral("b"), false), QStringLiteral("a") + Nul + u'b');
    EXPECT_EQ(GetSortKeyValue(QStringLiteral("whole"), false), QStringLiteral("whole"));
    // A string with no separator is its own payload, but asking for its key throws.
    EXPECT_THROW(GetSortKeyValue(QStringLiteral("whole"), true), std::invalid_argument);
}

TEST(SortKeyNumber, ReadsTheLeadingNumberAsQtReadsIt) {
    // The plain decimals read without Qt: each value, sign of zero included, is Qt's.
    const char* plain[] = {"0", "-0", "+0.0", "12.50", "+3", "-2.5", "-.5", "2.", "0.1", "0.30000000000000004",
                           "123456789012345678901234567890", "9007199254740993", "-0.000000000000000000000000000001",
                           "1.7976931348623157", "00012", "3.14159265358979323846264338327950288"};
    for (const char* text : plain) {
        const QString key = QString::fromLatin1(text);
        // The trailing "7" after the separator shows that only the key is read, not key and
        // payload run together.
        const double v = SortKeyNumber(key + Nul + QStringLiteral("7"));
        const double qt = key.toDouble();
        EXPECT_EQ(v, qt) << text;
        // EXPECT_EQ counts -0 and 0 as equal, so the sign of zero is checked on its own.
        EXPECT_EQ(std::signbit(v), std::signbit(qt)) << text;
    }
    // A fixed seed keeps the 3000 generated keys the same on every run: an optional minus, up to
    // 17 digits, a point, up to 19 digits.
    QRandomGenerator rng(17);
    for (int n = 0; n < 3000; ++n) {
        QString key = rng.bounded(2) ? QStringLiteral("-") : QString();
        const int before = int(rng.bounded(18)), after = int(rng.bounded(20));
        for (int k = 0; k < before; ++k)
            key += QChar(u'0' + rng.bounded(10));
        key += u'.';
        for (int k = 0; k < after; ++k)
            key += QChar(u'0' + rng.bounded(10));
        // A lone "." or "-." has no digits to compare, so it is skipped.
        if (before + after == 0)
            continue;
        ASSERT_EQ(SortKeyNumber(key), key.toDouble()) << key.toStdString();
    }
    // Longer ones, and exponents ending the key, are Qt's reading as before.
    EXPECT_EQ(SortKeyNumber(QStringLiteral("1e5")), 1e5);
    EXPECT_EQ(SortKeyNumber(QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1")), 0);
    EXPECT_EQ(SortKeyNumber(QStringLiteral("1") + QString(400, u'0')), 0);
    // A key that does not start with a number reads as 0, while a number followed by other text
    // reads as that number.
    EXPECT_EQ(SortKeyNumber(QStringLiteral("价8元")), 0);
    EXPECT_EQ(SortKeyNumber(QStringLiteral("8元")), 8);
}

TEST(ShellSortByKey, NumbersNotTexts) {
    QStringList items{item("10", "a"), item("9", "b"), item("-1.5", "c")};
    // Order 0 sorts by number ascending, so 10 goes last although the text "10" sorts before "9".
    ShellSortByKey(items, 0);
    EXPECT_EQ(payloads(items), list({"c", "b", "a"}));
    ShellSortByKey(items, 1);
    EXPECT_EQ(payloads(items), list({"a", "b", "c"}));
    QStringList one{item("5", "x")};
    ShellSortByKey(one, 0);
    EXPECT_EQ(one, QStringList{item("5", "x")});
    // Only orders 0 and 1 are accepted.
    EXPECT_THROW(ShellSortByKey(items, 2), std::invalid_argument);
}

TEST(ShellSortByKey, GapsAreTwoToTheKMinusOne) {
    // The gaps are every 2^k - 1 below the list's size, largest first; a list of 0 or 1 item gets
    // none and is left as it is.
    EXPECT_EQ(ShellSortGaps(10), (std::vector<qint32>{7, 3, 1}));
    EXPECT_EQ(ShellSortGaps(1), std::vector<qint32>{});
    EXPECT_EQ(ShellSortGaps(0), std::vector<qint32>{});
    EXPECT_EQ(ShellSortGaps(2), (std::vector<qint32>{1}));
    EXPECT_EQ(ShellSortGaps(4), (std::vector<qint32>{3, 1}));
    EXPECT_EQ(ShellSortGaps(100000), (std::vector<qint32>{65535, 32767, 16383, 8191, 4095, 2047, 1023, 511, 255,
                                                          127, 63, 31, 15, 7, 3, 1}));
    // The gap of 3 moves d over a, which then stays behind its equals: not stable.
    QStringList items{item("1", "a"), item("1", "b"), item("1", "c"), item("0", "d")};
    ShellSortByKey(items, 0);
    // With four items the gaps are 3 and 1: gap 3 swaps a (key 1) and d (key 0), giving d b c a,
    // and gap 1 then finds 0 1 1 1 already in order.
    EXPECT_EQ(payloads(items), list({"d", "b", "c", "a"}));
}

TEST(ShellSortByKey, BadKeysReadByLeadingNumberNeverHalfSorted) {
    QStringList items{item("12abc", "a"), item("x", "b"), item("3", "c"), QStringLiteral("7"), item("1e1", "e"),
                      item(" 5 ", "f"), item("-.5", "g"), item("2.", "h"), item("1e5x", "i"), item(".", "j")};
    // "1e1" reads as 10 but "1e5x" as 1, because an exponent only counts when it ends the key; " 5
    // " reads as 5 despite the spaces, and "x" and "." read as 0.
    ShellSortByKey(items, 0);
    // -0.5, 0, 0, 1, 2, 3, 5, 7, 10, 12
    EXPECT_EQ(payloads(items), list({"g", "b", "j", "i", "h", "c", "f", "7", "e", "a"}));
}

TEST(ShellSortByKey, SortsLargeListsLikeAStableSortByKey) {
    QRandomGenerator rng(11);
    QStringList items;
    for (int i = 0; i < 5000; ++i)
        items << QString::number(rng.bounded(-500, 500) / 4.0) + Nul + QString::number(i);
    QStringList expected = items;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString& a, const QString& b) { return SortKeyNumber(a) < SortKeyNumber(b); });
    ShellSortByKey(items, 0);
    for (qsizetype i = 0; i < items.size(); ++i)
        ASSERT_EQ(SortKeyNumber(items[i]), SortKeyNumber(expected[i])) << i;
    QStringList a = items, b = expected;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b); // the same items, none lost or doubled
}

TEST(ShellSortByKey, KeysAllDifferentComeOutInTheirOneOrder) {
    QRandomGenerator rng(5);
    QList<int> values(4000);
    // The values run from -1000 to 2999, all distinct, so each order has exactly one correct
    // result.
    std::iota(values.begin(), values.end(), -1000);
    std::shuffle(values.begin(), values.end(), rng);
    QStringList items;
    for (const int v : values)
        items << QString::number(v / 8.0) + Nul + QString::number(v);
    for (const qint32 order : {0, 1}) {
        // The descending pass starts from the ascending result, so it also covers a list that is
        // already sorted the other way.
        ShellSortByKey(items, order);
        ASSERT_EQ(items.size(), values.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            // In ascending order place i holds -1000 + i; in descending order it holds 2999 - i.
            const int v = order == 0 ? -1000 + int(i) : 2999 - int(i);
            ASSERT_EQ(items[i], QString::number(v / 8.0) + Nul + QString::number(v)) << order << " " << i;
        }
    }
    // -0 and 0 are equal keys: the gaps' order, where d passes a (a stable sort: d a b c).
    QStringList zeros{item("0", "a"), item("-0", "b"), item("0", "c"), item("-1", "d")};
    ShellSortByKey(zeros, 0);
    EXPECT_EQ(payloads(zeros), list({"d", "b", "c", "a"}));
}

TEST(QuickSort, RangesAndMiddleElement) {
    QList<int> a{5, 3, 8, 1};
    QuickSort(a, 0, 3);
    EXPECT_EQ(a, (QList<int>{1, 3, 5, 8}));
    QList<int> part{9, 4, 3, 2, 1, 0};
    // Both bounds are inclusive: places 1 to 4 are sorted, while the 9 at place 0 and the 0 at
    // place 5 stay put.
    QuickSort(part, 1, 4); // only 1..4
    EXPECT_EQ(part, (QList<int>{9, 1, 2, 3, 4, 0}));
    QList<QString> texts{QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a")};
    QuickSort(texts, 0, 2);
    // QStrings compare by code unit, so "B" sorts before both lowercase letters.
    EXPECT_EQ(texts, (QList<QString>{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")}));
    QRandomGenerator rng(3);
    QList<double> many;
    for (int i = 0; i < 20000; ++i)
        many << rng.bounded(1000);
    QList<double> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    QuickSort(many, 0, many.size() - 1);
    EXPECT_EQ(many, sorted);
}

TEST(FurtherSorts, OrdersAndStability) {
    struct Tagged {
        int key;
        char tag;
        // Order looks only at key while equality also checks tag, so the expected lists show where
        // equal keys end up.
        bool operator<(const Tagged& o) const { return key < o.key; }
        bool operator>(const Tagged& o) const { return o < *this; }
        bool operator==(const Tagged& o) const { return key == o.key && tag == o.tag; }
    };
    QList<Tagged> t{{2, 'a'}, {7, 'b'}, {7, 'c'}, {1, 'd'}};
    InsertionSort(t, 1);
    // The descending insertion sort keeps b before c, the two items with key 7.
    EXPECT_EQ(t, (QList<Tagged>{{7, 'b'}, {7, 'c'}, {2, 'a'}, {1, 'd'}}));
    QList<Tagged> e{{2, 'a'}, {7, 'b'}, {7, 'c'}, {1, 'd'}};
    ExchangeInsertionSort(e, 1);
    EXPECT_EQ(e, (QList<Tagged>{{7, 'b'}, {7, 'c'}, {2, 'a'}, {1, 'd'}}));
    // Selection takes the equal extreme with the highest index.
    QList<Tagged> s{{1, 'a'}, {1, 'b'}, {0, 'c'}};
    SelectionSort(s, 1);
    EXPECT_EQ(s, (QList<Tagged>{{1, 'b'}, {1, 'a'}, {0, 'c'}}));

    const QList<int> input{4, 9, 1, 7, 3, 3, 0, 8};
    QList<int> up = input;
    std::sort(up.begin(), up.end());
    QList<int> down = up;
    std::reverse(down.begin(), down.end());
    for (auto sortIt : {BubbleSort<int>, SelectionSort<int>, InsertionSort<int>, ExchangeInsertionSort<int>}) {
        QList<int> a = input, d = input;
        sortIt(a, 0);
        sortIt(d, 1);
        EXPECT_EQ(a, up);
        EXPECT_EQ(d, down);
        // Order 3 is out of range for every one of these sorts.
        EXPECT_THROW(sortIt(a, 3), std::invalid_argument);
    }
    QList<int> h = input;
    // HeapSort takes no order and always sorts ascending.
    HeapSort(h);
    EXPECT_EQ(h, up);
    // Sizes 0 to 11 cover the empty list, a single item and heaps of uneven depth; (i * 7) % 5
    // repeats values once there are more than five.
    for (int n = 0; n < 12; ++n) {
        QList<int> v;
        for (int i = 0; i < n; ++i)
            v << (i * 7) % 5;
        QList<int> ref = v;
        std::sort(ref.begin(), ref.end());
        HeapSort(v);
        EXPECT_EQ(v, ref) << n;
    }
}
