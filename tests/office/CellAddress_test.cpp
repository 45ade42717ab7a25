/*
 * Checks the conversion between column numbers and letters both ways, and the reading and writing
 * of A1 references as CellBlock values.
 */
#include "automation/office/CellAddress.h"

#include <gtest/gtest.h>

using namespace qv::office;

TEST(CellAddress, ColumnLettersBothWays) {
    // Each pair must convert both ways; ZZZ, 18278, is the largest column that has letters.
    const struct {
        int column;
        const char* letters;
    } cases[] = {{1, "A"},     {26, "Z"},     {27, "AA"},    {52, "AZ"},     {53, "BA"},     {702, "ZZ"},
                 {703, "AAA"}, {16384, "XFD"}, {17602, "YZZ"}, {17603, "ZAA"}, {18278, "ZZZ"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnLetters(c.column), QString::fromLatin1(c.letters)) << c.column;
        EXPECT_EQ(ColumnFromLetters(QString::fromLatin1(c.letters)), c.column) << c.letters;
    }
    EXPECT_EQ(ColumnLetters(0), QString());
    EXPECT_EQ(ColumnLetters(-5), QString());
    // One past ZZZ has no letters, like 0 and negatives.
    EXPECT_EQ(ColumnLetters(18279), QString());
    EXPECT_EQ(ColumnFromLetters(QStringLiteral("zz")), 702);
    EXPECT_EQ(ColumnFromLetters(QString()), 0);
    // Anything but letters gives -1; empty gives 0.
    EXPECT_EQ(ColumnFromLetters(QStringLiteral("A1")), -1);
    EXPECT_EQ(ColumnFromLetters(QStringLiteral("É")), -1);
    // Forty Z's must not wrap into a negative or zero column.
    EXPECT_GT(ColumnFromLetters(QString(40, u'Z')), 0) << "saturates instead of wrapping";
}

TEST(CellAddress, ParsesAndWritesA1References) {
    // CellBlock is row, column, row count, column count: B2:F40 starts at row 2, column 2 and
    // spans 40-2+1 = 39 rows and 6-2+1 = 5 columns.
    EXPECT_EQ(ParseA1(QStringLiteral("$B$2:$F$40")), (CellBlock{2, 2, 39, 5}));
    // Reversed corners and lower case give the same block.
    EXPECT_EQ(ParseA1(QStringLiteral("f40:b2")), (CellBlock{2, 2, 39, 5}));
    EXPECT_EQ(ParseA1(QStringLiteral("C7")), (CellBlock{7, 3, 1, 1}));
    for (const char* bad : {"", "B", "7", "A0", "B2:", ":B2", "B2:C", "B-2", "ZZZZ1", "A1:B2:C3", "$$A1"})
        EXPECT_FALSE(ParseA1(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(AbsoluteAddress(CellBlock{2, 2, 39, 5}), QStringLiteral("$B$2:$F$40"));
    // A default CellBlock is written as $A$1.
    EXPECT_EQ(AbsoluteAddress(CellBlock{}), QStringLiteral("$A$1"));
}
