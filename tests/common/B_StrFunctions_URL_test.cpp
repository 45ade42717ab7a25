// Percent-encoders and "\u" escapes.
#include "common/B_StrFunctions_URL.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {
QString S(const char* utf8) { return QString::fromUtf8(utf8); }
struct Case {
    QString in;
    const char* out;
};
} // namespace

TEST(URLEncodeUTF8, EncodesOnlyWhatIsNotAscii) {
    const Case cases[] = {
        {QString(), ""},
        {S("a b&c"), "a b&c"},
        {S("%&=+/?#"), "%&=+/?#"},
        {S("中文"), "%E4%B8%AD%E6%96%87"},
        {S("é"), "%C3%A9"},
        {S("×"), "%C3%97"},
        {QString(QChar(0x80)), "%C2%80"},
        {QString(QChar(0x7FF)), "%DF%BF"},
        {QString(QChar(0x800)), "%E0%A0%80"},
        {QString(QChar(0xFFFF)), "%EF%BF%BF"},
        // The halves of a surrogate pair, three bytes each.
        {S("😀"), "%ED%A0%BD%ED%B8%80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(URLEncodeUTF8(c.in), S(c.out)) << c.out;
}

TEST(URLEncodeANSI, KeepsLettersAndEncodesEverythingElseInCodePage936) {
    const Case cases[] = {
        {QString(), ""},
        {S("Ab1"), "Ab%31"},
        {S("中"), "%D6%D0"},
        {S("/+="), "%2F%2B%3D"},
        {S(" \n0"), "%20%0A%30"},
        {S("ａ"), "%A3%E1"},         // full-width letter: two bytes
        {S("é"), "%A8%A6"},
        {S("€"), "%80"},             // one byte in this code page
        {S("ก"), "%3F"},             // not in the code page
        {S("😀"), "%3F%3F"},
        {S("Zz~"), "Zz%7E"},
        // Characters the converter would skip: one "?" each all the same.
        {S("a\u200bb"), "a%3Fb"},
        {S("\u2764\ufe0f"), "%3F%3F"},
        {S("\u00ad\u200d\u2060\ufeff\u034f\u115f"), "%3F%3F%3F%3F%3F%3F"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(URLEncodeANSI(c.in), S(c.out)) << c.out;
}

TEST(URLDecodeANSI, UndoesTheAnsiEscapes) {
    const Case cases[] = {
        {S("%D6%D0%41"), "中A"},
        {S("a+b"), "a+b"},
        {S("plain"), "plain"},
        {S("%d6%d0"), "中"},
        {S("%D6xD0"), "中"},  // the character between the two bytes is not read
        {S("100%"), "100%"},  // a "%" without two hexadecimal digits stays
        {S("%zz%41"), "%zzA"},
        {S("%D6"), "%D6"},    // a lead byte without its trail byte stays as written
    };
    for (const Case& c : cases)
        EXPECT_EQ(URLDecodeANSI(c.in), S(c.out)) << qPrintable(c.in);
    const QString text = S("Hello, 世界 1+1=2 /path?q=ａ&x=é");
    EXPECT_EQ(URLDecodeANSI(URLEncodeANSI(text)), text);
}

TEST(UnicodeEscapes, EncodeAndDecode) {
    EXPECT_EQ(EncodeUnicodeEscapes(S("a中")), S("a\\u4E2D"));
    EXPECT_EQ(EncodeUnicodeEscapes(S("ａé€x")), S("\\uFF41\\u00E9€x"));
    const Case cases[] = {
        {S("\\u4e2d\\u6587"), "中文"},
        {S("\\u4e2dUS"), "中uS"},
        {S("\\U4E2D"), "中"},
        {S("abc\\u4e2d"), "中"},   // a piece of one to three characters gives nothing
        {S("\\u4e"), ""},
        {S("\\u4e2d\\u"), "中"},
        {S("plain"), "plain"},    // four characters that are no digits: copied
    };
    for (const Case& c : cases)
        EXPECT_EQ(B_StrFunctions::DecodeUnicodeEscapes(c.in), S(c.out)) << qPrintable(c.in);
    EXPECT_EQ(B_StrFunctions::DecodeUnicodeEscapes(EncodeUnicodeEscapes(S("中文ａ"))), S("中文ａ"));
}
