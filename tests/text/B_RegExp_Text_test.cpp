// The text window's regular-expression actions on its text box: extract, replace and
// insert, number; the span list and the unused lookup.
#include "support/QtPrinters.h"
#include "text/B_RegExp.h"
#include "text/C_StringWork.h"
#include "text/RegExpDialect.h"

#include <functional>

#include <QStringList>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::B_RegExp;
using namespace Qt::StringLiterals;

namespace {

const QChar kNul(u'\0');
const QString kNbsp(QChar(0x00A0));

TEST(ExtractRegExpMatches, MatchesAndChosenGroups) {
    QStringList r;
    ExtractRegExpMatches(u"a1b22"_s, u"\\d+"_s, QString(), r);
    EXPECT_EQ(r, (QStringList{u"1"_s, u"22"_s}));

    // Chosen groups in the list's order, joined by NUL; a group the pattern lacks adds
    // nothing, not even its NUL; a group that took no part adds an empty text.
    ExtractRegExpMatches(u"a1 b2"_s, u"(\\w)(\\d)"_s, u"2"_s + kNul + u"1"_s, r);
    EXPECT_EQ(r, (QStringList{u"1"_s + kNul + u"a"_s, u"2"_s + kNul + u"b"_s}));
    ExtractRegExpMatches(u"a1 b2"_s, u"(\\w)(\\d)"_s, u"1"_s + kNul + u"9"_s, r);
    EXPECT_EQ(r, (QStringList{u"a"_s, u"b"_s}));
    ExtractRegExpMatches(u"a b"_s, u"(x)?(\\w)"_s, u"1"_s + kNul + u"2"_s, r);
    EXPECT_EQ(r, (QStringList{kNul + u"a"_s, kNul + u"b"_s}));

    // Empty matches are entries too; no-break spaces are spaces.
    ExtractRegExpMatches(u"ab"_s, u"x*"_s, QString(), r);
    EXPECT_EQ(r, (QStringList{QString(), QString(), QString()}));
    ExtractRegExpMatches(u"a"_s + kNbsp + u"b"_s, u"\\s"_s, QString(), r);
    EXPECT_EQ(r, QStringList{u" "_s});

    // Without a match, or with a refused pattern, Results stay as passed.
    QStringList kept{u"keep"_s};
    ExtractRegExpMatches(u"abc"_s, u"z"_s, QString(), kept);
    ExtractRegExpMatches(u"abc"_s, u"(a"_s, QString(), kept);
    EXPECT_EQ(kept, QStringList{u"keep"_s});
}

TEST(ExtractRegExpMatches, LongTextsKeepLoneSurrogatesAndPlainSpaces) {
    // Texts long enough to be read in whole blocks: a lone surrogate at the start, inside
    // a block, at a block's end and in the last units is one character to the matcher
    // (never the first half of a pair with the unit after it); a no-break space anywhere
    // is a plain space.
    for (const qsizetype at : {qsizetype(0), qsizetype(1500), qsizetype(2047), qsizetype(2999)}) {
        SCOPED_TRACE(at);
        QString text(3000, u'a');
        text[at] = QChar(0xD800);
        text[at == 1500 ? 100 : 1600] = QChar(0x00A0);
        QStringList results;
        ExtractRegExpMatches(text, u"[^a]"_s, QString(), results);
        ASSERT_EQ(results.size(), 2);
        const QString surrogate(QChar(0xD800));
        EXPECT_TRUE(results.contains(surrogate)) << results.join(u'|').toStdString();
        EXPECT_TRUE(results.contains(u" "_s));
    }
}

TEST(GetMatchSpans, NonEmptyMatchesOnly) {
    QStringList spans;
    EXPECT_TRUE(GetMatchSpans(u"a1b22"_s, u"\\d+"_s, spans));
    EXPECT_EQ(spans, (QStringList{u"1"_s + kNul + u"2"_s, u"3"_s + kNul + u"5"_s}));
    EXPECT_TRUE(GetMatchSpans(u"ab"_s, u"x*"_s, spans));
    EXPECT_TRUE(spans.isEmpty());
    EXPECT_FALSE(GetMatchSpans(u"ab"_s, u"z"_s, spans));
    EXPECT_FALSE(GetMatchSpans(u"ab"_s, u"(z"_s, spans));
}

TEST(RegExpReplaceInText, WholeMatchesAndChosenGroups) {
    struct Row {
        const char16_t* text;
        const char16_t* pattern;
        const char16_t* newText;
        int group;
        const char16_t* action;
        const char16_t* expected;
    };
    const Row rows[] = {
        {u"a1b22c", u"\\d+", u"#", 0, u"替换", u"a#b#c"},
        {u"a1b22c", u"\\d+", u"<", 0, u"前插", u"a<1b<22c"},
        {u"a1b22c", u"\\d+", u">", 0, u"后插", u"a1>b22>c"},
        {u"a1b22c", u"\\d+", u"", 0, u"替换", u"abc"},
        {u"a1b22c", u"\\d+", u"", 0, u"前插", u"a1b22c"},
        {u"a1b22c", u"\\d+", u"x", 0, u"编号", u"a1b22c"},
        // Group 0 runs on the wrapped pattern: "$1" is the match, the pattern's groups
        // are one number up.
        {u"x12y", u"(\\d)(\\d)", u"[$3$2|$1]", 0, u"替换", u"x[21|12]y"},
        // ... and acts at empty matches too.
        {u"ab", u"x*", u"-", 0, u"替换", u"-a-b-"},
        // A chosen group: NewText literal, only non-empty matches.
        {u"k=12, m=34", u"(\\w)=(\\d+)", u"$1", 2, u"替换", u"k=$1, m=$1"},
        {u"k=12", u"(\\w)=(\\d+)", u"<", 2, u"前插", u"k=<12"},
        {u"k=12", u"(\\w)=(\\d+)", u">", 1, u"后插", u"k>=12"},
        {u"k=12", u"(\\w)=(\\d+)", u"", 2, u"替换", u"k="},
        {u"k=12", u"(\\w)=(\\d+)", u"", 2, u"后插", u"k=12"},
        {u"ab", u"x*(a)?", u"#", 1, u"替换", u"#b"},
        // Two groups matching the same letter: the second occurrence.
        {u"aa", u"(a)(a)", u"X", 2, u"替换", u"aX"},
        // A nested group, and a group whose text occurs earlier in the match.
        {u"abc", u"(a(b)c)", u"X", 2, u"替换", u"aXc"},
        {u"bxb", u"b.(b)", u"X", 1, u"替换", u"bxX"},
        // A group that took no part is an empty text at the start of its match.
        {u"-ab", u"(x)?a(b)", u"<", 1, u"前插", u"-<ab"},
        // A group the pattern lacks, a refused pattern: the text with plain spaces.
        {u"ab", u"(a)", u"X", 2, u"替换", u"ab"},
        {u"a\u00a0(", u"(", u"y", 0, u"替换", u"a ("},
        {u"a\u00a0(", u"(", u"y", 1, u"替换", u"a ("},
        {u"a\u00a0b", u"z", u"y", 0, u"替换", u"a b"},
        // Outside the basic plane: offsets in code units.
        {u"𠀀1𠀀2", u"(\\d)", u"#", 1, u"替换", u"𠀀#𠀀#"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(RegExpReplaceInText(QString::fromUtf16(row.text), QString::fromUtf16(row.pattern),
                                      QString::fromUtf16(row.newText), row.group, QString::fromUtf16(row.action)),
                  QString::fromUtf16(row.expected))
            << QString::fromUtf16(row.pattern).toStdString() << " " << row.group << " "
            << QString::fromUtf16(row.action).toStdString();
    }
}

TEST(RegExpNumberInText, StylesAffixesAndGroups) {
    struct Row {
        const char16_t* text;
        const char16_t* pattern;
        const char16_t* affix;
        int group, style, start;
        const char16_t* expected;
    };
    const Row rows[] = {
        {u"a b c", u"\\w", u"", 0, 0, 1, u"1a 2b 3c"},
        {u"aaaaaaaaa", u"a", u"", 0, 1, 1, u"1a2a3a4a5a6a7a8a9a"},
        {u"aaaaaaaaaa", u"a", u"", 0, 1, 1, u"01a02a03a04a05a06a07a08a09a10a"},
        {u"a b", u"\\w", u"", 0, 1, 99, u"099a 100b"},
        {u"a b", u"\\w", u"", 0, 3, 26, u"Za AAb"},
        {u"a b", u"\\w", u"", 0, 4, 26, u"za aab"},
        {u"a b", u"\\w", u"(\r\n)", 0, 0, 1, u"(1)a (2)b"},
        {u"a b", u"\\w", u"\r\n.", 0, 0, 1, u"1.a 2.b"},
        {u"a b", u"\\w", u"no break", 0, 0, 1, u"1a 2b"},
        {u"k=12 m=3", u"(\\w)=(\\d+)", u"", 2, 0, 5, u"k=512 m=63"},
        {u"aa", u"(a)(a)", u"", 2, 0, 1, u"a1a"},
        {u"a b", u"\\w", u"", 0, 7, 1, u"1a 2b"},
        {u"a b", u"\\w", u"", 0, 0, -1, u"-1a 0b"},
        {u"ab", u"x*", u"", 0, 0, 1, u"ab"},
        {u"a\u00a0b", u"(", u"", 0, 0, 1, u"a b"},
        {u"ab", u"(a)", u"", 3, 0, 1, u"ab"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(RegExpNumberInText(QString::fromUtf16(row.text), QString::fromUtf16(row.pattern),
                                     QString::fromUtf16(row.affix), row.group, row.style, row.start),
                  QString::fromUtf16(row.expected))
            << QString::fromUtf16(row.text).toStdString() << " style " << row.style;
    }
    // Chinese numerals, simple digits, no money.
    EXPECT_EQ(RegExpNumberInText(u"a b"_s, u"\\w"_s, QString(), 0, 2, 9),
              NumberToChinese(u"9"_s, true, false) + u"a "_s + NumberToChinese(u"10"_s, true, false) + u"b"_s);
}

TEST(GetGroupPlaces, TheEnginesOwnOffsets) {
    using Places = std::vector<std::pair<qsizetype, qsizetype>>;
    Places places;
    EXPECT_TRUE(GetGroupPlaces(u"xabc abc"_s, u"(a(b)c)"_s, 2, places));
    EXPECT_EQ(places, (Places{{2, 1}, {6, 1}}));
    EXPECT_TRUE(GetGroupPlaces(u"-ab"_s, u"(x)?a(b)"_s, 1, places));
    EXPECT_EQ(places, (Places{{1, 0}}));
    EXPECT_TRUE(GetGroupPlaces(u"a1b22"_s, u"\\d*"_s, 0, places));
    EXPECT_EQ(places, (Places{{1, 1}, {3, 2}})) << "non-empty matches only";
    EXPECT_FALSE(GetGroupPlaces(u"ab"_s, u"(a)"_s, 2, places));
    EXPECT_FALSE(GetGroupPlaces(u"ab"_s, u"(a"_s, 0, places));
    EXPECT_TRUE(places.empty());
}

TEST(RegExpTextActions, APatternTooCostlyForTheTextChangesNothing) {
    // Every way of cutting the forty "a" into runs is tried before the missing "c" is
    // known: the engine gives up at its limit before it reaches the " x" it could match.
    const QString text = QString(40, u'a') + u" x"_s;
    const QString costly = u"(a+)+c|x"_s;
    QStringList kept{u"keep"_s};
    QStringList spans;
    std::vector<std::pair<qsizetype, qsizetype>> places;
    const std::function<void()> actions[] = {
        [&] { ExtractRegExpMatches(text, costly, QString(), kept); },
        [&] { RegExpReplaceInText(text, costly, u"y"_s, 0, u"替换"_s); },
        [&] { RegExpReplaceInText(text, costly, u"y"_s, 1, u"后插"_s); },
        [&] { RegExpNumberInText(text, costly, QString(), 0, 0, 1); },
        [&] { GetMatchSpans(text, costly, spans); },
        [&] { GetGroupPlaces(text, costly, 1, places); },
        [&] { GetRegExpMatch(text, costly); },
    };
    for (size_t k = 0; k < std::size(actions); ++k)
        EXPECT_THROW(actions[k](), regexp::MatchLimitError) << "action " << k;
    EXPECT_EQ(kept, QStringList{u"keep"_s});

    // On a text it settles quickly the same pattern works as ever.
    EXPECT_EQ(RegExpReplaceInText(u"aac x"_s, costly, u"y"_s, 0, u"替换"_s), u"y y"_s);
}

TEST(GetRegExpMatch, CaseAndIndex) {
    EXPECT_EQ(GetRegExpMatch(u"aA"_s, u"a"_s), (QStringList{u"a"_s, u"A"_s}));
    EXPECT_EQ(GetRegExpMatch(u"aA"_s, u"a"_s, true), QStringList{u"a"_s});
    EXPECT_EQ(GetRegExpMatch(u"a1A2"_s, u"a\\d"_s, QVariant(u"0"_s), false), u"A2"_s);
    EXPECT_EQ(GetRegExpMatch(u"a1A2"_s, u"a\\d"_s, QVariant(1), false), u"a1"_s);
    EXPECT_EQ(GetRegExpMatch(u"a1A2"_s, u"a\\d"_s, QVariant(3), false), QString());
    EXPECT_EQ(GetRegExpMatch(u"a1A2"_s, u"a\\d"_s, QVariant(u"x"_s), false), QString());
    EXPECT_EQ(GetRegExpMatch(u"b"_s, u"a"_s, QVariant(0), false), QString());
}

} // namespace
