/*
 * Exercises the name functions the font window lists and searches with. These cover which families
 * are left out, the NUL-separated list of initial characters, the index rows built from that list
 * per scope, and the search entries with their keys and match rules. No window or font set is
 * needed, so these run in any process.
 */
#include "support/QtPrinters.h"
#include "text/FontNames.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The separator put in front of each piece of FontInitialList; the index splits on it.
const QChar N(0);

TEST(FontNames, WhichFamiliesAreListed) {
    struct {
        const char* name;
        bool listed;
    } cases[] = {
        {"DejaVu Sans", true},     {"@SimSun", false},         {"Sim@Sun", true},
        {"System", false},         {"system", true},           {"System Mono", true},
        {"Arial Bold", false},     {"ArialBold", false},       {"Arial bold", true},
        {"Times Italic", false},   {"Times italic", true},     {"BOLD", true},
        {"文泉驿正黑", true},      {"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsListedFontFace(QString::fromUtf8(c.name)), c.listed) << c.name;
}

TEST(FontNames, InitialListKeepsEachFirstCharacterOnceInTheOrderMet) {
    FontInitialList.clear();
    // The first character here lies beyond the basic plane and takes two UTF-16 units.
    const QString beyondBmp = QString::fromUcs4(U"\U00020000字体"); // a character of two units
    for (const QString& name : {QStringLiteral("Arial"), QStringLiteral("宋体"), QStringLiteral("Ani"),
                                QStringLiteral("arial"), beyondBmp, QStringLiteral("黑体"),
                                QStringLiteral("宋体-方正"), QString()})
        AddFontInitial(name);
    // "Arial" and "Ani" share "A", and "宋体-方正" repeats "宋", so each adds nothing. "arial" adds "a"
    // because the comparison is exact, and the empty name adds no piece.
    EXPECT_EQ(FontInitialList, QString(N) + "A" + N + "宋" + N + "a" + N + QString::fromUcs4(U"\U00020000") + N + "黑")
        << "exact comparison: \"a\" and \"A\" both; a character beyond the basic plane whole";
    EXPECT_EQ(FontNameInitial(beyondBmp).size(), 2);
    FontInitialList.clear();
}

TEST(FontNames, IndexRowsPerScope) {
    QString list;
    for (const char* c : {"A", "宋", "1", "b", "黑", "@", "_", "Z"})
        list += N + QString::fromUtf8(c);
    struct {
        FontNameScope scope;
        QStringList rows;
    } cases[] = {
        {FontNameScope::Chinese, {"宋\t黑\t@\t_"}}, // everything that is no Latin letter or digit
        {FontNameScope::Latin, {"\tA\t1\tb\tZ"}},   // the empty first piece counts as Latin
        {FontNameScope::All, {"\tA\t宋\t1\tb\t黑\t@\t_\tZ"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FontIndexRows(list, c.scope), c.rows) << int(c.scope);
    // An empty list yields no row at all, not one empty row.
    EXPECT_TRUE(FontIndexRows(QString(), FontNameScope::All).isEmpty());

    // Ten pieces to a row.
    QString many;
    // 23 pieces give rows of 10, 10 and 3, and the last cell of the last row is the 23rd
    // character.
    for (int i = 0; i < 23; ++i)
        many += QString(N) + QChar(u'一' + i);
    const QStringList rows = FontIndexRows(many, FontNameScope::Chinese);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].split(u'\t').size(), 10);
    EXPECT_EQ(rows[2].split(u'\t').size(), 3);
    EXPECT_EQ(rows[2].split(u'\t').last(), QString(QChar(u'一' + 22)));
}

TEST(FontNames, SearchKeysAndMatching) {
    const FontSearchEntry hei = MakeFontSearchEntry(QStringLiteral("黑体"));
    // The key is the name followed by its pinyin initials and its full pinyin, and NameLength
    // counts the name's own two characters only.
    EXPECT_EQ(hei.Key, "黑体htheiti");
    EXPECT_EQ(hei.NameLength, 2);
    EXPECT_FALSE(hei.Latin);

    struct {
        const char* name;
        const char* text;
        FontNameScope scope;
        bool match;
    } cases[] = {
        {"黑体", "hei", FontNameScope::Chinese, true},
        {"黑体", "HEI", FontNameScope::Chinese, true},
        {"黑体", "ht", FontNameScope::Chinese, true},
        {"黑体", "黑", FontNameScope::Chinese, true},
        {"黑体", "hei", FontNameScope::Latin, false}, // not a Latin name
        {"黑体", "hei", FontNameScope::All, true},
        {"Heiti SC", "hei", FontNameScope::Chinese, false}, // a Latin name
        {"Heiti SC", "ti s", FontNameScope::Latin, true},
        {"Heiti SC", "TI S", FontNameScope::Latin, true},
        {"Heiti SC", "heiti scheiti", FontNameScope::All, true}, // the key repeats a Latin name
        {"Heiti SC", "heiti scheiti", FontNameScope::Latin, false}, // only the name counts
        {"3ds", "3d", FontNameScope::Latin, true},
        {"@Vert", "vert", FontNameScope::Chinese, false},
        {"@Vert", "vert", FontNameScope::Latin, true},
        {"_微软", "wei", FontNameScope::Chinese, true},
        {"_微软", "wei", FontNameScope::Latin, false},
        {"Ångström", "ång", FontNameScope::Chinese, true}, // "Å" is no Latin letter of the list
    };
    for (const auto& c : cases) {
        const FontSearchEntry e = MakeFontSearchEntry(QString::fromUtf8(c.name));
        // The search text is folded before matching, which is why "HEI" and "TI S" match the same
        // names as their lower-case forms.
        EXPECT_EQ(FontEntryMatches(e, FoldFontSearchText(QString::fromUtf8(c.text)), c.scope), c.match)
            << c.name << " / " << c.text << " / " << int(c.scope);
    }
}

} // namespace
