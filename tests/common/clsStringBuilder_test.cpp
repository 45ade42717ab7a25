// The chunked text buffer.
#include "common/clsStringBuilder.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace qv;

namespace {
QString S(const char* utf8) { return QString::fromUtf8(utf8); }
}

TEST(clsStringBuilder, GrowsByWholeChunks) {
    const qsizetype chunk = clsStringBuilder().ChunkSize();
    ASSERT_EQ(chunk, 8192);
    for (qsizetype length : {qsizetype(1), chunk, chunk + 1, 2 * chunk + 1, 3 * chunk}) {
        clsStringBuilder sb;
        sb.Append(QString(length, u'x'));
        EXPECT_EQ(sb.Length(), length);
        // Capacity is rounded up to whole chunks: 8193 characters take (8193 + 8191) / 8192 = 2
        // chunks, 16384.
        EXPECT_EQ(sb.Capacity(), (length + chunk - 1) / chunk * chunk) << length;
    }
    clsStringBuilder sb;
    sb.setChunkSize(4);
    sb.Append(S("abc"));
    sb.Append(S("de"));
    // "abc" fits one 4-character chunk; "de" brings the length to 5, which needs a second chunk.
    EXPECT_EQ(sb.Capacity(), 8);
    // AppendNL adds "\r\n" after the text: 6 + 2 = 8 characters, which still fits the two chunks.
    sb.AppendNL(S("f"));
    EXPECT_EQ(sb.toString(), S("abcdef\r\n"));
    EXPECT_EQ(sb.Capacity(), 8);
}

TEST(clsStringBuilder, ReplaceClearAndMinimize) {
    clsStringBuilder sb;
    sb.setChunkSize(4);
    sb.setTheString(S("0123456789"));
    EXPECT_EQ(sb.Capacity(), 12);
    sb.Append(QString(20, u'y'));
    EXPECT_EQ(sb.Capacity(), 32);
    // Removes 25 characters from index 2 of the 30 held, leaving "01" and the last three y.
    sb.Remove(2, 25);
    EXPECT_EQ(sb.toString(), S("01yyy"));
    sb.HeapMinimize();
    EXPECT_EQ(sb.Capacity(), 8); // spare room of at most one chunk stays
    sb.setTheString(QString());
    EXPECT_EQ(sb.Length(), 0);
    EXPECT_EQ(sb.Capacity(), 0);
    sb.Append(S("abc"));
    sb.Clear();
    EXPECT_EQ(sb.toString(), QString());
    EXPECT_EQ(sb.Capacity(), 0);
}

TEST(clsStringBuilder, InsertAndRemoveCheckTheirRange) {
    clsStringBuilder sb;
    sb.Append(S("ace"));
    sb.Insert(1, S("b"));
    sb.InsertByVal(3, S("d"));
    sb.Insert(5, S("f")); // at the end
    EXPECT_EQ(sb.toString(), S("abcdef"));
    // Inserting at the length, the end, is allowed; one place further, a negative index or a
    // removal running past the end throws and leaves the content untouched.
    EXPECT_THROW(sb.Insert(7, S("x")), std::out_of_range);
    EXPECT_THROW(sb.Insert(-1, S("x")), std::out_of_range);
    EXPECT_THROW(sb.Remove(4, 3), std::out_of_range);
    EXPECT_THROW(sb.Remove(7, 0), std::out_of_range);
    EXPECT_EQ(sb.toString(), S("abcdef"));
    sb.Remove(4, 2);
    EXPECT_EQ(sb.toString(), S("abcd"));
}

// Find answers a position counting from 1, with 0 for no match: "c" from 0 is at index 2, so 3. A
// negative start acts as the beginning, and the empty text is never found.
TEST(clsStringBuilder, Find) {
    clsStringBuilder sb;
    sb.Append(S("abcABCabc"));
    const struct {
        const char* text;
        qsizetype start;
        Qt::CaseSensitivity cs;
        qsizetype at;
    } cases[] = {
        {"c", 0, Qt::CaseSensitive, 3},  {"c", -5, Qt::CaseSensitive, 3}, {"c", 4, Qt::CaseSensitive, 9},
        {"C", 1, Qt::CaseSensitive, 6},  {"C", 1, Qt::CaseInsensitive, 3}, {"abc", 2, Qt::CaseSensitive, 7},
        {"bcd", 0, Qt::CaseSensitive, 0}, // would run past the content's end
        {"c", 10, Qt::CaseSensitive, 0},  {"", 0, Qt::CaseSensitive, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sb.Find(S(c.text), c.start, c.cs), c.at) << c.text << " from " << c.start;
}
