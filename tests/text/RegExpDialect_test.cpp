// The dialect layer: each row is a place where the older engine and PCRE2 read the same
// pattern differently; the matches and replacements must be the older engine's.
#include "platform/Door.h"
#include "support/QtPrinters.h"
#include "support/ScriptedUi.h"
#include "text/RegExpDialect.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::StringLiterals;

namespace {

// "start:text" of every match.
QStringList matchesOf(const QString& pattern, const QString& text) {
    QStringList out;
    const regexp::Regex re = regexp::CompilePattern(pattern);
    EXPECT_TRUE(re.isValid()) << pattern.toStdString() << " -> " << regexp::TranslatePattern(pattern).toStdString()
                              << ": " << re.errorString().toStdString();
    regexp::MatchIterator it(re, text);
    while (it.Next())
        out << QString::number(it.Match().capturedStart(0)) + u':' + it.Match().captured(0);
    return out;
}

struct MatchRow {
    const char16_t* pattern;
    const char16_t* text;
    QStringList expected;
};

TEST(RegExpDialect, MatchesAsTheOlderEngineFindsThem) {
    const QString twelve = QStringLiteral("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)");
    const MatchRow rows[] = {
        // "$" is the end of the text only, not the place before a final line feed.
        {u"a$", u"a\n", {}},
        {u"a$", u"ba", {u"1:a"_s}},
        {u"[^$]$", u"x\n", {u"1:\n"_s}},
        // "\u" escapes inside and outside a class; an incomplete one is the letter u.
        {u"[\\u4e00-\\u9fa5]+", u"abc中文def", {u"3:中文"_s}},
        {u"\\u0041", u"BAB", {u"1:A"_s}},
        {u"\\uzz", u"a\\uzz uzz", {u"2:uzz"_s, u"6:uzz"_s}},
        // "\v" is the vertical tab alone (a class of vertical spaces in PCRE2).
        {u"\\v", u"a\u000b\nb", {u"1:\u000b"_s}},
        {u"[\\v]", u"\n\u000b", {u"1:\u000b"_s}},
        // "[]" never matches, "[^]" matches any character, line feed included.
        {u"[]", u"ab]", {}},
        {u"a[]b|c", u"ab]c", {u"3:c"_s}},
        {u"[^]", u"a\n", {u"0:a"_s, u"1:\n"_s}},
        // After an empty match the next search starts one character further.
        {u"a*", u"baaac", {u"0:"_s, u"1:aaa"_s, u"4:"_s, u"5:"_s}},
        {u"(?:)|b", u"b", {u"0:"_s, u"1:"_s}},
        // "[" inside a class is a character.
        {u"[[:a]+", u"x[:a", {u"1:[:a"_s}},
        // Back-references only to groups opened before; otherwise octal characters.
        {u"(a)\\1", u"aa a", {u"0:aa"_s}},
        {u"\\1(a)", u"\u0001a a", {u"0:\u0001a"_s}},
        {u"\\101\\60", u"xA0", {u"1:A0"_s}},
        {u"(a)?b\\1", u"b aba", {u"0:b"_s, u"2:aba"_s}},
        {u"\\8", u"8", {u"0:8"_s}},
        // ASCII classes: full-width digits and CJK letters are no \d or \w.
        {u"\\d+", u"１２34", {u"2:34"_s}},
        {u"\\w+", u"中a_1文", {u"1:a_1"_s}},
        // "." takes a carriage return but not a line feed.
        {u"a.b", u"a\rb a\nb", {u"0:a\rb"_s}},
        // Offsets are UTF-16 code units; a character outside the basic plane is two.
        {u"a", u"𠀀中a", {u"3:a"_s}},
        {u".", u"𠀀", {u"0:𠀀"_s}},
        {u"x*", u"𠀀", {u"0:"_s, u"2:"_s}},
    };
    for (const MatchRow& row : rows) {
        const QString pattern = QString::fromUtf16(row.pattern);
        EXPECT_EQ(matchesOf(pattern, QString::fromUtf16(row.text)), row.expected) << pattern.toStdString();
    }
    EXPECT_EQ(matchesOf(twelve + QStringLiteral("\\12"), QStringLiteral("abcdefghijkll")),
              QStringList{QStringLiteral("0:abcdefghijkll")});
}

TEST(RegExpDialect, ReplacementTemplates) {
    struct Row {
        const char16_t* pattern;
        const char16_t* text;
        const char16_t* tmpl;
        const char16_t* expected;
    };
    const Row rows[] = {
        {u"(a)(b)", u"xaby", u"$2$1", u"xbay"},
        // "$12" takes two digits only when group 12 exists.
        {u"(a)", u"a", u"$12", u"a2"},
        {u"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)", u"abcdefghijkl", u"$12", u"l"},
        {u"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)", u"abcdefghijkl", u"$13", u"a3"},
        {u"b", u"abc", u"[$&]", u"a[b]c"},
        {u"b", u"abc", u"$$", u"a$c"},
        {u"b", u"abc", u"$`|$'", u"aa|cc"},
        // A backslash in the template is literal; "$0", "$9" without that group and a
        // lone "$" stay as written.
        {u"(b)", u"abc", u"\\1$0$9$", u"a\\1$0$9$c"},
        // A group that took no part gives nothing.
        {u"(x)?b", u"abc", u"[$1]", u"a[]c"},
        // "$" at the end of the text only; empty matches are replaced as they are found.
        {u"$", u"a\n", u"X", u"a\nX"},
        {u"a*", u"baaac", u"-", u"-b--c-"},
        {u"(?:)|b", u"b", u"-", u"-b-"},
        // A pattern the engine refuses leaves the text as it was.
        {u"(a", u"aaa", u"b", u"aaa"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(regexp::ReplaceAll(QString::fromUtf16(row.text), QString::fromUtf16(row.pattern),
                                     QString::fromUtf16(row.tmpl)),
                  QString::fromUtf16(row.expected))
            << QString::fromUtf16(row.pattern).toStdString() << " / " << QString::fromUtf16(row.tmpl).toStdString();
    }
}

TEST(RegExpDialect, CommonMenuPatternOnAMenu) {
    const QString pattern = QStringLiteral(
        " *?([A-Za-z\\u4e00-\\u9fa5]{1,})[ \\t\\n\\r\\f\\v]*[￥$]?(\\d+(?:\\.\\d*)?)元[ \\t\\n\\r\\f\\v]*[￥$]?"
        "(\\d+(?:\\.\\d*)?)元");
    const QString menu = QStringLiteral("红烧肉 ￥28元 32元\r\n青菜\t12.5元15元\r\n汤 8元");
    QStringList rows;
    const regexp::Regex re = regexp::CompilePattern(pattern);
    ASSERT_TRUE(re.isValid());
    regexp::MatchIterator it(re, menu);
    while (it.Next())
        rows << it.Match().captured(1) + u'/' + it.Match().captured(2) + u'/' + it.Match().captured(3);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("红烧肉/28/32"), QStringLiteral("青菜/12.5/15")}));
}

TEST(RegExpDialect, AMatchTheEngineGivesUpIsNeverNoMatch) {
    // Forty "a" cut into runs in every way before the missing "c" is known.
    const QString costly = QStringLiteral("(a+)+c|x");
    const QString text = QString(40, u'a') + QStringLiteral(" x");
    const regexp::Regex re = regexp::CompilePattern(costly);
    ASSERT_TRUE(re.isValid());
    regexp::MatchIterator it(re, text);
    EXPECT_THROW(it.Next(), regexp::MatchLimitError);
    EXPECT_FALSE(it.Next());
    EXPECT_THROW(regexp::HasMatch(re, text), regexp::MatchLimitError);
    EXPECT_THROW(regexp::ReplaceAll(text, costly, QStringLiteral("y")), regexp::MatchLimitError);
    EXPECT_EQ(regexp::ReplaceAll(QStringLiteral("aac x"), costly, QStringLiteral("y")), QStringLiteral("y y"));

    // Through a door, the user reads why nothing happened.
    auto* ui = new test::ScriptedUi;
    ui->autoOk = true;
    auto previous = platform::SetUi(std::unique_ptr<platform::Ui>(ui));
    EXPECT_FALSE(platform::RunDoor(QStringLiteral("替换"), [&] { regexp::ReplaceAll(text, costly, QStringLiteral("y")); }));
    const QStringList told = ui->messages();
    platform::SetUi(std::move(previous));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(regexp::MatchLimitError::Message())) << told[0].toStdString();
}

TEST(RegExpDialect, CaseAndCacheAndBrokenText) {
    EXPECT_EQ(matchesOf(QStringLiteral("abc"), QStringLiteral("ABC abc")), QStringList{QStringLiteral("4:abc")});
    const regexp::Regex folded = regexp::CompilePattern(QStringLiteral("abc"), true);
    EXPECT_TRUE(folded.isCaseInsensitive());
    // The case-sensitive entry of the cache is not the folded one.
    EXPECT_FALSE(regexp::CompilePattern(QStringLiteral("abc")).isCaseInsensitive());
    int found = 0;
    const QString mixed = QStringLiteral("ABC abc");
    for (regexp::MatchIterator it(folded, mixed); it.Next();)
        ++found;
    EXPECT_EQ(found, 2);

    // A lone surrogate keeps its place: offsets are those of the text.
    QString broken = QStringLiteral("a?b");
    broken[1] = QChar(0xD800);
    EXPECT_EQ(matchesOf(QStringLiteral("b"), broken), QStringList{QStringLiteral("2:b")});
    EXPECT_EQ(matchesOf(QStringLiteral("[^a]"), broken).size(), 2);
}

} // namespace
