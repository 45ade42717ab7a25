/*
 * Tests small helpers: picking an index by weight, removing and inserting list items with bounds
 * checks, a shuffle that depends on the seed, and list-widget selection operations. Out-of-range
 * indexes and empty or all-zero weights throw, and do not return a value.
 */
#include "common/B_ArrayFunctions.h"
#include "common/B_ListFunctions.h"

#include <QListWidget>
#include <algorithm>
#include <gtest/gtest.h>

using namespace qv;

// The running shares of 1, 3, 6 are 0.1, 0.4 and 1.0. The result is the first index whose running
// share is above the value, so 0.1 itself gives index 1.
TEST(GetWeightedIndex, SharesOfTheTotal) {
    const QList<double> w{1, 3, 6};
    const std::pair<double, int> cases[] = {{0.0, 0}, {0.0999, 0}, {0.1, 1}, {0.3999, 1}, {0.4, 2}, {0.99, 2}};
    for (const auto& [value, index] : cases)
        EXPECT_EQ(GetWeightedIndex(value, w), index) << value;
    EXPECT_EQ(GetWeightedIndex(0, {0, 5}), 1); // a running share of 0 is not above 0
    EXPECT_EQ(GetWeightedIndex(1, {1, 1}), 0); // nothing exceeds 1
    // A zero or empty total has no shares, so both throw domain_error.
    EXPECT_THROW(GetWeightedIndex(0.5, {0, 0}), std::domain_error);
    EXPECT_THROW(GetWeightedIndex(0.5, {}), std::domain_error);
}

TEST(ListOfValues, RemoveInsertAndBounds) {
    const QList<QString> abc{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const QList<QString> ac{QStringLiteral("a"), QStringLiteral("c")};
    EXPECT_EQ(RemoveArrayItem(abc, 1), ac);
    EXPECT_EQ(InsertArrayItem(ac, 1, QStringLiteral("b")), abc);
    // Inserting at the count appends; the count plus one, or -1, throws.
    EXPECT_EQ(InsertArrayItem(ac, 2, QStringLiteral("d")).back(), QStringLiteral("d"));
    EXPECT_THROW(RemoveArrayItem(abc, 3), std::out_of_range);
    EXPECT_THROW(InsertArrayItem(ac, 3, QStringLiteral("x")), std::out_of_range);
    EXPECT_THROW(InsertArrayItem(ac, -1, QStringLiteral("x")), std::out_of_range);
    EXPECT_FALSE(IsArrayInitialized(std::optional<QList<int>>()));
    EXPECT_TRUE(IsArrayInitialized(std::optional<QList<int>>(QList<int>{})));
    QStringList texts{QStringLiteral("x")};
    QueryStringArrayDims(texts);
    EXPECT_EQ(texts, QStringList{QStringLiteral("x")});
}

// A single item and an empty list come back unchanged. Seeding with the same value repeats the
// same order, and sorting the result restores the input.
TEST(ShuffleArray, SameElementsFromOneSeed) {
    EXPECT_EQ(ShuffleArray(QList<int>{42}), QList<int>{42});
    EXPECT_EQ(ShuffleArray(QList<int>{}), QList<int>{});
    QList<int> v;
    for (int i = 0; i < 50; ++i)
        v << i;
    Randomize(5);
    QList<int> s = ShuffleArray(v);
    EXPECT_NE(s, v);
    Randomize(5);
    EXPECT_EQ(ShuffleArray(v), s);
    std::sort(s.begin(), s.end());
    EXPECT_EQ(s, v);
}

TEST(ListBoxes, SelectionOperations) {
    QListWidget list;
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    SelectAllListItems(&list); // empty: nothing happens
    RemoveSelectedListItems(&list);
    for (const char* t : {"a", "b", "c", "d"})
        list.addItem(QString::fromUtf8(t));
    list.item(1)->setSelected(true);
    // Inverting the selection of b selects a, c and d, so removing the selection leaves only b.
    InvertListSelection(&list);
    EXPECT_EQ(list.selectedItems().size(), 3);
    EXPECT_FALSE(list.item(1)->isSelected());
    RemoveSelectedListItems(&list);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("b"));
    list.addItem(QStringLiteral("e"));
    SelectAllListItems(&list);
    EXPECT_EQ(list.selectedItems().size(), 2);
    ClearListSelection(&list);
    EXPECT_TRUE(list.selectedItems().isEmpty());
}
