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

// "start-end " of each group of a match, "- " for a group without a part.
QString groupsOf(const regexp::RegexMatch& m) {
    QString row;
    for (int n = 0; n <= m.captureCount(); ++n)
        row += m.capturedStart(n) < 0 ? u"- "_s : u"%1-%2 "_s.arg(m.capturedStart(n)).arg(m.capturedEnd(n));
    return row;
}

// Every match with its groups and the match's text, as the iterator finds them on the
// text with its spaces as asked.
QStringList iteratorMatches(const regexp::Regex& re, const QString& text, regexp::Spaces form) {
    QString seen = text;
    if (form == regexp::Spaces::Plain)
        seen.replace(QChar(0x00A0), QChar(u' '));
    QStringList out;
    for (regexp::MatchIterator it(re, seen); it.Next();)
        out << groupsOf(it.Match()) + seen.mid(it.Match().capturedStart(0), it.Match().capturedLength(0));
    return out;
}

struct EachResult {
    QStringList matches;
    int restarts = 0;
};

EachResult eachMatches(const regexp::Regex& re, const QString& text, regexp::Spaces form) {
    EachResult r;
    regexp::ForEachMatch(
        re, text, form,
        [&](const regexp::RegexMatch& m) { r.matches << groupsOf(m) + m.captured(0); },
        [&] {
            r.matches.clear();
            ++r.restarts;
        });
    return r;
}

TEST(RegExpDialect, EachMatchFindsWhatTheIteratorFinds) {
    // Patterns that mean the same with and without UTF on texts of the basic plane, and
    // patterns that do not (a character outside it, case-insensitive parts), over texts
    // with no-break spaces, lone surrogates and pairs, near the start and far into texts
    // long enough that matches were given before the text showed what it holds.
    const QString pair = u"𠀀"_s;
    const QString high(QChar(0xD800)), low(QChar(0xDC00));
    const QString nbsp(QChar(0x00A0));
    const QString body = u"名片 x12 菜单a 345 b"_s;
    QString longText;
    while (longText.size() < 20000)
        longText += body;
    const QStringList texts{
        body,
        u"a"_s + nbsp + u"b 1"_s,
        u"a"_s + high + u"b1"_s + low,
        pair + u"x1"_s,
        u"x"_s + high,
        u"ÉCOLE école x"_s,
        QString(),
        longText,
        longText + nbsp + u"9"_s,
        longText + high + u"99"_s,
        longText + pair,
        nbsp + longText,
        u"x[^\\d]y \\D"_s,
    };
    const QStringList patterns{u"\\d+"_s,       u"(名片|菜单)[^\\d]*(\\d{3,})?"_s,
                               u"[^a]"_s,       u"."_s,
                               u"\\s"_s,        u" "_s,
                               u"x*"_s,         u"(a)|(b)"_s,
                               u"\\b\\w+\\b"_s, u"𠀀?x"_s,
                               u"(?i)école"_s,  u"[^𠀀]"_s,
                               u".{2}$"_s,      u"(?<=\\d)\\D"_s,
                               // Classes of one negated type: alone, quoted, inside another class.
                               u"[^\\d]+"_s,    u"[^\\w][^\\S]"_s, u"\\Q[^\\d]\\E|[^\\s]"_s, u"[[^\\d]"_s};
    int restarts = 0;
    for (const QString& pattern : patterns) {
        for (const bool ignoreCase : {false, true}) {
            const regexp::Regex re = regexp::CompilePattern(pattern, ignoreCase);
            ASSERT_TRUE(re.isValid()) << pattern.toStdString();
            for (qsizetype t = 0; t < texts.size(); ++t) {
                for (const regexp::Spaces form : {regexp::Spaces::AsTheyAre, regexp::Spaces::Plain}) {
                    SCOPED_TRACE(pattern.toStdString() + " text " + std::to_string(t) +
                                 (ignoreCase ? " ignoring case" : "") +
                                 (form == regexp::Spaces::Plain ? " plain spaces" : ""));
                    const EachResult each = eachMatches(re, texts[t], form);
                    EXPECT_EQ(each.matches, iteratorMatches(re, texts[t], form));
                    EXPECT_LE(each.restarts, 1);
                    restarts += each.restarts;
                }
            }
        }
    }
    // The texts that hold surrogates were matched again, and only those.
    EXPECT_GT(restarts, 0);
    const regexp::Regex digits = regexp::CompilePattern(u"\\d+"_s);
    EXPECT_EQ(eachMatches(digits, longText, regexp::Spaces::Plain).restarts, 0);
    EXPECT_EQ(eachMatches(digits, longText + high, regexp::Spaces::AsTheyAre).restarts, 1);
    EXPECT_EQ(eachMatches(digits, longText + nbsp, regexp::Spaces::AsTheyAre).restarts, 0);
    EXPECT_EQ(eachMatches(digits, longText + nbsp, regexp::Spaces::Plain).restarts, 1);
    // Case-insensitive patterns, whole or in part, and characters outside the basic plane
    // go the iterator's way from the start.
    EXPECT_EQ(eachMatches(regexp::CompilePattern(u"\\d+"_s, true), longText + high, regexp::Spaces::Plain).restarts, 0);
    EXPECT_EQ(eachMatches(regexp::CompilePattern(u"(?i)x"_s), longText + high, regexp::Spaces::Plain).restarts, 0);
    EXPECT_EQ(eachMatches(regexp::CompilePattern(u"𠀀?x"_s), longText + high, regexp::Spaces::Plain).restarts, 0);
}

TEST(RegExpDialect, EachMatchReportsAnEngineThatGivesUp) {
    const regexp::Regex re = regexp::CompilePattern(u"(a+)+c|x"_s);
    int found = 0;
    EXPECT_THROW(regexp::ForEachMatch(
                     re, QString(40, u'a') + u" x"_s, regexp::Spaces::Plain,
                     [&](const regexp::RegexMatch&) { ++found; }, [&] { found = 0; }),
                 regexp::MatchLimitError);
    EXPECT_EQ(found, 0);
}

} // namespace
