// The regular-expression services: the pair check, the quantifier reader, the
// converters and the analyser as tables over their messages and token lists.
#include "support/QtPrinters.h"
#include "text/B_RegExp.h"
#include "text/RegExpDialect.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace qv::B_RegExp;
using namespace Qt::StringLiterals;

namespace {

// Separates the fields inside one text: a group's number from its pattern in GetRegExpGroups
// entries, and the entries of each list from GetRegExpReferenceLists.
const QChar kNul(u'\0');

// CheckRegExpPairs returns an empty text for a pattern it accepts, otherwise one message naming
// the first fault found, so each row states the whole expected result.
TEST(CheckRegExpPairs, EveryMessage) {
    struct Row {
        const char16_t* pattern;
        const char16_t* message;
    };
    const Row rows[] = {
        {u"a{2,2}", u""},
        {u"a{2,}b{3}", u""},
        {u"a{ 2 , 4 }", u""},
        {u"a{3,2}", u"重复次数格式错误，上限小于下限"},
        // Bounds are compared as whole numbers, halves to even.
        {u"a{2.5,2}", u""},
        {u"a{3.5,3}", u"重复次数格式错误，上限小于下限"},
        {u"a{,3}", u"重复下限次数格式错误，为空"},
        {u"a{}", u"重复次数输入未完成"},
        {u"a{", u"重复次数格式错误，没有成对的{}"},
        {u"a}{", u"重复次数格式错误，没有成对的{}"},
        {u"a{1,2,3}", u"重复次数格式错误，只能出现一个英文逗号"},
        {u"a{x}", u"重复次数格式错误，非数字"},
        {u"a{x,2}", u"重复次数格式错误，逗号左侧非数字"},
        {u"a{2,y}", u"重复次数格式错误，逗号右侧非数字"},
        // An escaped brace takes no part in the brace checks.
        {u"a\\{", u""},
        {u"a\\{2,1\\}", u""},
        {u"a+*", u"出现错误字符组合+*"},
        // The list's order decides, not the text's.
        {u"a++b**", u"出现错误字符组合**"},
        {u"a\\*\\*", u""},
        {u"a*?b+?", u""},
        {u"a??", u"出现错误字符组合??"},
        {u"a{2}?", u"出现错误字符组合}?"},
        {u"\\b\\b", u"出现错误字符组合\\b\\b"},
        {u"\\B\\B", u"出现错误字符组合\\B\\B"},
        {u"(a|)", u"出现错误字符组合|)"},
        {u"[*]", u"出现错误字符组合[*"},
        {u"\\\\*", u""},
    };
    // The pattern is printed with a failure so a broken row can be found in the table.
    for (const Row& row : rows)
        EXPECT_EQ(CheckRegExpPairs(QString::fromUtf16(row.pattern)), QString::fromUtf16(row.message))
            << QString::fromUtf16(row.pattern).toStdString();
}

TEST(ReadQuantifier, EveryRow) {
    struct Row {
        const char16_t* rest;
        bool found;
        const char16_t* quantifier;
        const char16_t* description;
        const char16_t* left;
    };
    const Row rows[] = {
        {u"*?x", true, u"*?", u"出现一次,没有也可(匹配结果尽量短)", u"x"},
        {u"*x", true, u"*", u"出现多次,没有也可(匹配结果长短均可)", u"x"},
        {u"+?x", true, u"+?", u"出现多次,至少一次(匹配结果尽量短)", u"x"},
        {u"+x", true, u"+", u"出现多次,至少一次(匹配结果长短均可)", u"x"},
        {u"??x", true, u"?", u"出现一次,没有也可(匹配结果长短均可)", u"?x"},
        {u"{3}x", true, u"{3}", u"严格出现3次", u"x"},
        {u"{2,5}x", true, u"{2,5}", u"可出现2-5次", u"x"},
        {u"{2,}x}", true, u"{2,}", u"尽量多次出现,但至少出现2次", u"x}"},
        {u"{2}?x", true, u"{2}", u"严格出现2次", u"?x"},
        {u"x*", false, u"", u"", u"x*"},
        {u"", false, u"", u"", u""},
    };
    for (const Row& row : rows) {
        QString rest = QString::fromUtf16(row.rest);
        // Both outputs start as "old" so the rows with found false show they are cleared to empty,
        // not left as passed.
        QString quantifier = u"old"_s, description = u"old"_s;
        EXPECT_EQ(ReadQuantifier(rest, quantifier, description), row.found) << rest.toStdString();
        EXPECT_EQ(quantifier, QString::fromUtf16(row.quantifier));
        EXPECT_EQ(description, QString::fromUtf16(row.description));
        // What is left of the pattern after the quantifier is removed, or the whole of it when
        // none was read.
        EXPECT_EQ(rest, QString::fromUtf16(row.left));
    }
}

// The group count skips escaped "(" and every "(?" opening, so in the first pattern only "(a)" and
// "(e)" count.
TEST(RegExpConverters, GroupCountUnicodeAndBases) {
    EXPECT_EQ(CountCaptureGroups(u"(a)\\((?:b)(?=c)(?!d)(e)"_s), 2);
    EXPECT_EQ(CountCaptureGroups(u"[(]"_s), 1); // a "(" inside a class counts
    EXPECT_EQ(CountCaptureGroups(u"abc"_s), 0);

    // A backslash-u escape needs four hex digits of either case; a malformed or short escape stays
    // as written, as the second case shows.
    EXPECT_EQ(DecodeUnicodeEscapes(u"\\u4e00\\u9FA5x"_s), u"一龥x"_s);
    EXPECT_EQ(DecodeUnicodeEscapes(u"\\uzzzz\\u12"_s), u"\\uzzzz\\u12"_s);
    EXPECT_EQ(DecodeUnicodeEscapes(u"a\\u0041\\u0041"_s), u"aAA"_s);

    // ConvertNumberBase(text, to, from, width): a from of 0 reads as base 10, bases outside 2 to
    // 36 give an empty text, a fraction is cut off ("12.5" is 12, binary 1100), and a width pads
    // with zeros or keeps only the last digits.
    struct Row {
        const char16_t* text;
        int to, from, width;
        const char16_t* expected;
    };
    // "-1" comes out as the digits of 2147483647, so width 8 in base 16 is 7FFFFFFF and width 4 in
    // base 10 is 3647; without a width the result is empty, as it is for values beyond 2147483647.
    const Row rows[] = {
        {u"FF", 10, 16, 0, u"255"},
        {u"ff", 10, 16, 0, u"799"}, // lower-case letters are no digits
        {u"0", 16, 10, 0, u""},
        {u"0", 16, 10, 3, u"000"},
        {u"255", 16, 0, 0, u"FF"},
        {u"255", 2, 10, 12, u"000011111111"},
        {u"12.5", 2, 10, 0, u"1100"},
        {u"101", 10, 2, 0, u"5"},
        {u"Z", 10, 36, 0, u"35"},
        {u"-1", 16, 10, 8, u"7FFFFFFF"},
        {u"-1", 10, 10, 4, u"3647"},
        {u"-1", 16, 10, 0, u""},
        {u"2147483647", 16, 10, 0, u"7FFFFFFF"},
        {u"2147483648", 16, 10, 0, u""},
        {u"-2147483648", 16, 10, 8, u""},
        {u"FFFFFFFFF", 10, 16, 0, u""},
        {u"-5", 10, 16, 0, u""},
        {u"10", 37, 10, 0, u""},
        {u"10", 10, 1, 0, u""},
    };
    // Each row prints its input and both bases when it fails.
    for (const Row& row : rows)
        EXPECT_EQ(ConvertNumberBase(QString::fromUtf16(row.text), row.to, row.from, row.width),
                  QString::fromUtf16(row.expected))
            << QString::fromUtf16(row.text).toStdString() << " " << row.from << "->" << row.to;
}

// level/kind/text/description/quantifier/start/end/quantifier end
QStringList tokensOf(const std::vector<RegExpToken>& tokens) {
    QStringList out;
    for (const RegExpToken& t : tokens)
        out << QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8")
                   .arg(t.Level)
                   .arg(t.Kind)
                   .arg(t.Text, t.Description, t.Quantifier)
                   .arg(t.StartPos)
                   .arg(t.EndPos)
                   .arg(t.QuantifierEndPos);
    return out;
}

// Rows hold their tokens in a vector because patterns yield lists of different lengths.
struct AnalyseRow {
    const char16_t* pattern;
    const char16_t* message;
    std::vector<const char16_t*> tokens;
};

// Every alternative opens with a level-0 header token; positions are code-unit offsets, and the
// quantifier end equals the end unless a quantifier follows, as in "abc*" where "c" runs from 2 to
// 3 and its "*" ends at 4. Adjacent plain letters merge into one token, but a quantified letter
// stands alone.
TEST(AnalyseRegExp, TokensAndMessages) {
    // A pattern with a fault keeps the tokens read before it: "a||b" reports its empty second
    // alternative yet still lists "a" and the second header.
    const AnalyseRow rows[] = {
        {u"a|b", u"", {u"0/0//第1组条件//0/0/0", u"1/2/a/普通字符//0/1/1", u"0/0//第2组条件//0/0/0",
                       u"1/2/b/普通字符//2/3/3"}},
        {u"(a|b)", u"", {u"0/0//第1组条件//0/0/0", u"1/6/(a|b)/可引用分组//0/5/5", u"2/2/a/普通字符//1/2/2",
                         u"2/9/|/或//2/3/3", u"2/2/b/普通字符//3/4/4"}},
        {u"abc*", u"", {u"0/0//第1组条件//0/0/0", u"1/2/ab/普通字符//0/2/2", u"1/2/c/普通字符/*/2/3/4"}},
        {u"[a-z]+", u"", {u"0/0//第1组条件//0/0/0", u"1/4/[a-z]/序列中任一个/+/0/5/6", u"2/5/a-z/普通字符范围//1/4/4"}},
        {u"[z-a]", u"普通字符范围出错，后者小于前者",
         {u"0/0//第1组条件//0/0/0", u"1/4/[z-a]/序列中任一个//0/5/5", u"2/5/z-a/普通字符范围//1/4/4"}},
        {u"[a-a]", u"", {u"0/0//第1组条件//0/0/0", u"1/4/[a-a]/序列中任一个//0/5/5", u"2/5/a-a/普通字符范围//1/4/4"}},
        {u"(\\w)\\1", u"", {u"0/0//第1组条件//0/0/0", u"1/6/(\\w)/可引用分组//0/4/4",
                            u"2/1/\\w/字母\\数字\\下划线//1/3/3", u"1/1/\\1/引用分组1//4/6/6"}},
        {u"\\1", u"", {u"0/0//第1组条件//0/0/0", u"1/1/\\1/八进制字符//0/2/2"}},
        {u"\\12+", u"", {u"0/0//第1组条件//0/0/0", u"1/1/\\12/八进制字符/+/0/3/4"}},
        {u"a||b", u"第2组条件未设置！", {u"0/0//第1组条件//0/0/0", u"1/2/a/普通字符//0/1/1", u"0/0//第2组条件//0/0/0"}},
        {u"\\,", u"转义符\\后面的字符输入错误", {u"0/0//第1组条件//0/0/0"}},
        {u"ab(?x)", u"出现错误字符组合(?)", {u"0/0//第1组条件//0/0/0", u"1/2/ab/普通字符//0/2/2"}},
        {u"(ab", u"未找到匹配的结束圆括号 ) ", {u"0/0//第1组条件//0/0/0"}},
        {u"[\\u4e00-\\u9fa5]", u"", {u"0/0//第1组条件//0/0/0", u"1/4/[\\u4e00-\\u9fa5]/序列中任一个//0/15/15",
                                     u"2/5/\\u4e00-\\u9fa5/Unicode字符范围（一-龥）//1/14/14"}},
        {u"\\cM\\ca", u"", {u"0/0//第1组条件//0/0/0", u"1/1/\\cM/控制字符：回车键//0/3/3", u"1/1/\\ca/控制字符：//3/6/6"}},
        // "^^" is one of the refused pairs, also inside a class.
        {u"[^^]", u"出现错误字符组合^^", {u"0/0//第1组条件//0/0/0"}},
        // "\c" at the very end, before its letter is typed.
        {u"a\\c", u"", {u"0/0//第1组条件//0/0/0", u"1/2/a/普通字符//0/1/1", u"1/1/\\c/控制字符：//1/3/3"}},
        // Positions inside a look-ahead and a non-capturing group: past the whole opening.
        {u"(?=ab)c", u"", {u"0/0//第1组条件//0/0/0", u"1/8/(?=ab)/满足特征校验//0/6/6", u"2/2/ab/普通字符//3/5/5",
                           u"1/2/c/普通字符//6/7/7"}},
        {u"(?:x|y)+z", u"", {u"0/0//第1组条件//0/0/0", u"1/7/(?:x|y)/不可引用分组/+/0/7/8", u"2/2/x/普通字符//3/4/4",
                             u"2/9/|/或//4/5/5", u"2/2/y/普通字符//5/6/6", u"1/2/z/普通字符//8/9/9"}},
        {u"(?!a)", u"", {u"0/0//第1组条件//0/0/0", u"1/8/(?!a)/不满足特征校验//0/5/5", u"2/2/a/普通字符//3/4/4"}},
        // Positions run on through the bar between alternatives.
        {u"ab|(c)?", u"", {u"0/0//第1组条件//0/0/0", u"1/2/ab/普通字符//0/2/2", u"0/0//第2组条件//0/0/0",
                           u"1/6/(c)/可引用分组/?/3/6/7", u"2/2/c/普通字符//4/5/5"}},
        // An escaped bar is no place to split.
        {u"a\\|b", u"", {u"0/0//第1组条件//0/0/0", u"1/2/a/普通字符//0/1/1", u"1/1/\\|/|//1/3/3", u"1/2/b/普通字符//3/4/4"}},
        {u"^\\b.\\B$", u"", {u"0/0//第1组条件//0/0/0", u"1/3/^/句首检测//0/1/1", u"1/3/\\b/单词边界//1/3/3",
                             u"1/1/./任意非空字符//3/4/4", u"1/3/\\B/非单词边界//4/6/6", u"1/3/$/句尾检测//6/7/7"}},
        {u"\\x41-\\d{2,3}", u"", {u"0/0//第1组条件//0/0/0", u"1/1/\\x41/十六进制字符//0/4/4", u"1/2/-/普通字符//4/5/5",
                                   u"1/1/\\d/0-9数字/{2,3}/5/7/12"}},
        {u"a)b", u"", {u"0/0//第1组条件//0/0/0", u"1/2/a/普通字符//0/1/1", u"0/2/b/普通字符//2/3/3"}},
        {u"a𠀀+", u"", {u"0/0//第1组条件//0/0/0", u"1/2/a/普通字符//0/1/1", u"1/2/𠀀/普通字符/+/1/3/4"}},
        {u"[-a-]", u"", {u"0/0//第1组条件//0/0/0", u"1/4/[-a-]/序列中任一个//0/5/5", u"2/5/-/普通字符//1/2/2",
                         u"2/5/a/普通字符//2/3/3", u"2/5/-/普通字符//3/4/4"}},
        {u"[\\]\\\\]", u"", {u"0/0//第1组条件//0/0/0", u"1/4/[\\]\\\\]/序列中任一个//0/6/6", u"2/5/\\]/]//1/3/3",
                              u"2/5/\\\\/\\//3/5/5"}},
        {u"[\\x41-\\x5a]", u"", {u"0/0//第1组条件//0/0/0", u"1/4/[\\x41-\\x5a]/序列中任一个//0/11/11",
                                 u"2/5/\\x41-\\x5a/十六进制字符范围//1/10/10"}},
        {u"[\\101-\\132]", u"", {u"0/0//第1组条件//0/0/0", u"1/4/[\\101-\\132]/序列中任一个//0/11/11",
                                 u"2/5/\\101-\\132/八进制字符范围//1/10/10"}},
    };
    for (const AnalyseRow& row : rows) {
        // Three default tokens are passed in to show the analyser clears the list rather than
        // appending to it.
        std::vector<RegExpToken> tokens(3); // emptied first
        const QString pattern = QString::fromUtf16(row.pattern);
        EXPECT_EQ(AnalyseRegExp(pattern, tokens), QString::fromUtf16(row.message)) << pattern.toStdString();
        QStringList expected;
        for (const char16_t* t : row.tokens)
            expected << QString::fromUtf16(t);
        // The whole token list is compared in one go, so a missing or extra token fails the row.
        EXPECT_EQ(tokensOf(tokens), expected) << pattern.toStdString();
    }
}

TEST(AnalyseRegExp, NestingIsBoundedAsInTheEngine) {
    // Builds a pattern wrapped in depth pairs of parentheses around the inside text.
    const auto nested = [](int depth, const QString& inside) {
        return QString(depth, u'(') + inside + QString(depth, u')');
    };
    const QString refused = u"圆括号嵌套过深，最多嵌套250层"_s;
    std::vector<RegExpToken> tokens;

    // Refused before any element is read: only the alternative's header is kept, where
    // every group's token would otherwise hold its whole inside (20 GB for this one).
    EXPECT_EQ(AnalyseRegExp(nested(100000, u"a"_s), tokens), refused);
    // Only the first alternative's header survives the refusal.
    EXPECT_EQ(tokens.size(), 1u);
    // The engine itself refuses the same depth, so the analyser turns away nothing the engine
    // would accept here.
    EXPECT_FALSE(qv::regexp::CompilePattern(nested(100000, u"a"_s)).isValid());

    // In a later alternative, with escaped and class brackets not counted.
    EXPECT_EQ(AnalyseRegExp(u"x|"_s + nested(251, u"a"_s), tokens), refused);
    EXPECT_EQ(AnalyseRegExp(nested(250, u"\\(\\([(]"_s), tokens), QString());

    // The deepest nesting accepted runs in the engine also wrapped in the whole-match
    // group of the text actions and with a back-reference at the bottom.
    const QString deepest = nested(250, u"a\\1"_s);
    // The analyser accepts 250 levels with a back-reference at the bottom.
    EXPECT_EQ(AnalyseRegExp(deepest, tokens), QString());
    // The same pattern also runs in the replace action, which wraps it in one more group, and the
    // expected text has each "a" replaced on its own.
    EXPECT_EQ(RegExpReplaceInText(u"xaay"_s, deepest, u"-"_s, 0, u"替换"_s), u"x--y"_s);
}

// Each row gives a fault in a class, a range, an escape or an alternative; the last three rows are
// patterns the analyser accepts.
TEST(AnalyseRegExp, ClassAndRangeFaults) {
    struct Row {
        const char16_t* pattern;
        const char16_t* message;
    };
    const Row rows[] = {
        {u"a]", u"未找到与]匹配的起始中括号[，如需输入]字符，请使用转义形式\\]"},
        {u"[abc", u"未找到匹配的结束中括号 ] 或  []中没有内容，如需输入[字符，请使用转义形式\\["},
        {u"[a[]", u"[]中不能单独出现[ ，如需输入[字符，请使用转义形式\\["},
        {u"[\\b]", u"在[]中不能出现边界检测标志"},
        {u"[a^]", u"在[]中出现^,且没有转义"},
        {u"[\\q]", u"转义符\\后面的字符输入错误"},
        {u"[a-(]", u"普通字符范围出错，后者格式不对"},
        {u"[\\x5A-\\x41]", u"十六进制字符范围出错，后者小于前者"},
        {u"[\\x41-a]", u"十六进制字符范围出错，后者格式不对"},
        {u"[\\132-\\101]", u"八进制字符范围出错，后者小于前者"},
        {u"[\\101-a]", u"八进制字符范围出错，后者格式不对"},
        {u"[\\u9fa5-\\u4e00]", u"Unicode字符范围出错，后者小于前者"},
        {u"[\\u4e00-a]", u"Unicode字符范围出错，后者格式不对"},
        {u"a\\", u"转义符\\后面的字符输入错误"},
        {u"|a", u"第1组条件未设置！"},
        {u"a{2,1}|b", u"重复次数格式错误，上限小于下限"},
        {u"[]", u""},
        {u"[^]", u""},
        {u"([)])", u""},
    };
    // A fresh token list per row, since only the message is checked here.
    for (const Row& row : rows) {
        std::vector<RegExpToken> tokens;
        EXPECT_EQ(AnalyseRegExp(QString::fromUtf16(row.pattern), tokens), QString::fromUtf16(row.message))
            << QString::fromUtf16(row.pattern).toStdString();
    }
}

TEST(AnalyseRegExp, ReferenceListsAreWhatTheBuilderOffers) {
    QString basic, quantifiers, special, common;
    // Each of the four lists comes back as one text with its entries joined by NUL.
    GetRegExpReferenceLists(basic, quantifiers, special, common);
    const QStringList b = basic.split(kNul), q = quantifiers.split(kNul), s = special.split(kNul),
                      c = common.split(kNul);
    // The counts pin the lists' sizes, so the spot checks below index fixed entries.
    ASSERT_EQ(b.size(), 34);
    ASSERT_EQ(q.size(), 16);
    ASSERT_EQ(s.size(), 42);
    ASSERT_EQ(c.size(), 32);
    EXPECT_EQ(b[0], u"句首检测"_s);
    EXPECT_EQ(b[33], u"(?!)"_s);
    EXPECT_EQ(q[14], u"尽肯能的少出现,但至少一次"_s);
    EXPECT_EQ(s[32], u"英逗号,"_s);
    EXPECT_EQ(s[33], u"\\,"_s);
    EXPECT_EQ(c[19], u"([a-zA-Z]:|\\\\)\\\\([^\\\\]+\\\\)*[^/:*?\"<>|]+\\.[a-z]+?"_s);
    // Every common pattern passes the analyser and the engine takes it.
    for (int k = 1; k < c.size(); k += 2) {
        std::vector<RegExpToken> tokens;
        EXPECT_EQ(AnalyseRegExp(c[k], tokens), QString()) << c[k - 1].toStdString();
        // More than the header token shows each pattern was actually read, not just accepted
        // empty.
        EXPECT_GT(tokens.size(), 1u);
    }
    QStringList groups;
    // The pattern paired with the name at index 28 yields three groups.
    EXPECT_TRUE(GetRegExpGroups(c[29], groups)); // 菜单两个价格
    EXPECT_EQ(groups.size(), 3);
    // The group count masks "\(" of "\\(": the analyser still sees the group.
    EXPECT_TRUE(GetRegExpGroups(c[19], groups));
    EXPECT_EQ(groups.size(), 2);
    // CountCaptureGroups and GetRegExpGroups give different counts for the same pattern, one group
    // apart.
    EXPECT_EQ(CountCaptureGroups(c[19]), 1);
    // "\," is offered, and refused by the analyser.
    std::vector<RegExpToken> tokens;
    // The offered escape is listed in the special list at index 33 yet still draws a message from
    // the analyser.
    EXPECT_FALSE(AnalyseRegExp(u"\\,"_s, tokens).isEmpty());
}

// Entries are ordered by opening parenthesis, so an outer group comes before the group nested in
// it, and "(?:b)" takes no number.
TEST(AnalyseRegExp, GroupList) {
    // The stale entry shows the list is replaced, not appended to.
    QStringList groups{u"stale"_s};
    EXPECT_TRUE(GetRegExpGroups(u"(a)(?:b)((c)d)"_s, groups));
    EXPECT_EQ(groups, (QStringList{u"1"_s + kNul + u"(a)"_s, u"2"_s + kNul + u"((c)d)"_s, u"3"_s + kNul + u"(c)"_s}));
    // An empty pattern returns false and leaves the list empty; an unclosed group or a pattern
    // without groups also returns false.
    EXPECT_FALSE(GetRegExpGroups(QString(), groups));
    EXPECT_TRUE(groups.isEmpty());
    EXPECT_FALSE(GetRegExpGroups(u"(a"_s, groups));
    EXPECT_FALSE(GetRegExpGroups(u"abc"_s, groups));
}

} // namespace
