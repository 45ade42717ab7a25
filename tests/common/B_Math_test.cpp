/*
 * Tests the number-text filter, rectangle overlap in y-up and y-down coordinates, and the distance
 * helpers, mostly through tables of inputs and expected answers.
 */
#include "common/B_Math.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

using namespace qv;

namespace {
QString q(const char* s) { return QString::fromUtf8(s); }
} // namespace

// Text, then the answers for AllowMinus/AllowDot = T/T, F/T, T/F, F/F.
TEST(FilterNumberText, TableOfTwentyTexts) {
    struct Case {
        const char* text;
        const char* answer[4];
    };
    // The table shows that digits stay and other characters go. A minus counts only at the very
    // start, and only the first point stays. For example, "-1-2" gives "-12", "1.2.3" gives
    // "1.23", and a text with no digits becomes "0", or "0." when a point was kept. Leading zeros
    // are not removed.
    const Case cases[] = {
        {"", {"0", "0", "0", "0"}},
        {"abc", {"0", "0", "0", "0"}},
        {"12a3", {"123", "123", "123", "123"}},
        {"-5", {"-5", "5", "-5", "5"}},
        {"--5", {"-5", "5", "-5", "5"}},
        {"-1-2", {"-12", "12", "-12", "12"}},
        {"1-2", {"12", "12", "12", "12"}},
        {"5-", {"5", "5", "5", "5"}},
        {"3.14", {"3.14", "3.14", "314", "314"}},
        {"1.2.3", {"1.23", "1.23", "123", "123"}},
        {".5", {".5", ".5", "5", "5"}},
        {".", {"0.", "0.", "0", "0"}},
        {"-", {"-0", "0", "-0", "0"}},
        {"-.", {"-0.", "0.", "-0", "0"}},
        {"-.5", {"-.5", ".5", "-5", "5"}},
        {"1.", {"1.", "1.", "1", "1"}},
        {"1,234.5", {"1234.5", "1234.5", "12345", "12345"}},
        {" 7 ", {"7", "7", "7", "7"}},
        {"2e5", {"25", "25", "25", "25"}},
        {"007", {"007", "007", "007", "007"}},
    };
    // Each row gives AllowMinus then AllowDot, in the same order as the answer columns.
    const bool flags[4][2] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const Case& c : cases)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(FilterNumberText(q(c.text), flags[k][0], flags[k][1]), q(c.answer[k]))
                << "text «" << c.text << "» column " << k;
}

TEST(FilterNumberText, TypingIntoABox) {
    EXPECT_EQ(FilterNumberText(q("1.2.5"), true, true), q("1.25"));   // second point typed into 12.5
    EXPECT_EQ(FilterNumberText(q("2-5"), true, true), q("25"));       // minus after the first character
    EXPECT_EQ(FilterNumberText(q("3.75"), true, false), q("375"));    // pasted into a box without dot
    // Full-width digits and "+" are dropped like any other non-digit, so only the 3 remains.
    EXPECT_EQ(FilterNumberText(q("１２+3"), true, true), q("3"));      // full-width digits and "+" go
}

// With y up, a runs from x 0 to 10 and y 0 to 10. Against {5,20,15,5} the overlap keeps the inner
// edge on each side, giving {5,10,10,5}. Disjoint rectangles give a default DoubleRect.
TEST(OverlapRect, DocumentRectanglesYUp) {
    const DoubleRect a{0, 10, 10, 0};
    EXPECT_EQ(GetOverlapRect(a, a), a);
    EXPECT_EQ(GetOverlapRect(a, DoubleRect{5, 20, 15, 5}), (DoubleRect{5, 10, 10, 5}));
    // Sharing an edge: zero width.
    EXPECT_EQ(GetOverlapRect(a, DoubleRect{10, 10, 20, 0}), (DoubleRect{10, 10, 10, 0}));
    // One millimetre apart, on either axis.
    EXPECT_EQ(GetOverlapRect(a, DoubleRect{11, 10, 20, 0}), DoubleRect{});
    EXPECT_EQ(GetOverlapRect(a, DoubleRect{0, 21, 10, 11}), DoubleRect{});
}

// The same rules with window RECTs. Touching edges give a zero-height overlap, and a one-unit gap
// gives an empty RECT.
TEST(OverlapRect, WindowRectanglesYDown) {
    const RECT a{0, 0, 10, 10};
    EXPECT_EQ(GetOverlapRectL(a, a), a);
    EXPECT_EQ(GetOverlapRectL(a, RECT{5, 5, 15, 15}), (RECT{5, 5, 10, 10}));
    EXPECT_EQ(GetOverlapRectL(a, RECT{0, 10, 10, 20}), (RECT{0, 10, 10, 10}));
    EXPECT_EQ(GetOverlapRectL(a, RECT{11, 0, 20, 10}), RECT{});
    EXPECT_EQ(GetOverlapRectL(a, RECT{0, 11, 10, 20}), RECT{});
}

TEST(Distance, ThreeComponentsAndPointLine) {
    const std::vector<double> black{0, 0, 0}, white{255, 255, 255};
    EXPECT_EQ(GetDistance3D(white, white), 0.0);
    // The distance from black to white is 255·√3, about 441.67. A vector with fewer than three
    // elements throws std::out_of_range.
    EXPECT_DOUBLE_EQ(GetDistance3D(black, white), 441.6729559300637);
    EXPECT_THROW(GetDistance3D(std::vector<double>{1, 2}, white), std::out_of_range);

    EXPECT_FLOAT_EQ(GetPointLineDistance(3, 4, 0, 3, 4), 5.0f); // |9 + 16| / 5
    // The point (7,5) against coefficients 0, 1, -2 gives |5 − 2| / 1 = 3.
    EXPECT_FLOAT_EQ(GetPointLineDistance(0, 1, -2, 7, 5), 3.0f);
    // All-zero coefficients are expected to give 0, while zero line coefficients with a nonzero
    // constant give infinity.
    EXPECT_EQ(GetPointLineDistance(0, 0, 0, 1, 1), 0.0f);
    EXPECT_EQ(GetPointLineDistance(0, 0, 1, 1, 1), std::numeric_limits<float>::infinity());
}
