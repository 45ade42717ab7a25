/*
 * Checks the pinyin syllable table and the two lookups built on it. The table tests fix its size,
 * its row order and some rows. The lookup tests give examples for whole strings and check single
 * characters against a plain row-by-row search of the table.
 */
#include "common/PinYin.h"
#include "common/PinyinSyllableTable.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

using namespace qv;

namespace {
// The literals in this file are UTF-8, so they are decoded as UTF-8 and not as Latin-1.
QString q(const char* s) { return QString::fromUtf8(s); }

// The reference: rows in table order, the first row holding the character wins.
QString linearLookup(QChar c) {
    // The rows are in alphabetical order, so a character that is in two rows takes the earlier
    // one: one listed under both zeng and zong reads zeng. A character in no row comes back
    // unchanged.
    for (const PinyinRow& row : PinyinSyllableTable)
        if (QString::fromUtf16(row.Characters).contains(c))
            return QString::fromUtf16(row.Syllable);
    return QString(c);
}
} // namespace

TEST(PinyinSyllableTable, ShapeOfTheTable) {
    int entries = 0;
    QSet<char16_t> distinct;
    QHash<QString, int> size;
    for (const PinyinRow& row : PinyinSyllableTable) {
        const QString chars = QString::fromUtf16(row.Characters);
        entries += chars.size();
        for (QChar c : chars)
            distinct.insert(c.unicode());
        size.insert(QString::fromUtf16(row.Syllable), chars.size());
    }
    EXPECT_EQ(size.size(), 403);
    EXPECT_EQ(entries, 6726);
    // 6726 entries against 6724 distinct characters means two entries repeat a character;
    // RowsOfNote shows which two characters are each in two rows.
    EXPECT_EQ(distinct.size(), 6724);
    EXPECT_EQ(size.value(q("ji")), 101);
    EXPECT_EQ(size.value(q("yi")), 100);
    EXPECT_EQ(size.value(q("yu")), 89);
    for (const char* one : {"dia", "ei", "fo", "gei", "lia", "m", "miu", "n", "neng", "nin", "nou", "nuan", "ri",
                            "sen", "seng", "zei", "zhuai"})
        EXPECT_EQ(size.value(q(one)), 1) << one;
    EXPECT_EQ(QString::fromUtf16(PinyinSyllableTable[0].Syllable), q("a"));
    EXPECT_EQ(QString::fromUtf16(PinyinSyllableTable[0].Characters), q("啊阿吖嗄腌锕"));
    // Replacing ü by v makes lü sort after every lu syllable, because v comes after u.
    for (int i = 1; i < PinyinSyllableCount; ++i) // alphabetical, ü after u
        EXPECT_LT(QString::fromUtf16(PinyinSyllableTable[i - 1].Syllable).replace(u'ü', u'v'),
                  QString::fromUtf16(PinyinSyllableTable[i].Syllable).replace(u'ü', u'v'));
    // The forty characters left out of GB2312.
    for (QChar c : q("丨丿丶匚刂冂亻勹亠冫冖讠卩阝廴凵艹扌彡犭夂饣忄丬氵宀辶彐屮纟攵灬礻肀钅疒衤盱虔筇"))
        EXPECT_FALSE(distinct.contains(c.unicode())) << QString(c).toStdString();
}

TEST(PinyinSyllableTable, RowsOfNote) {
    QHash<QString, QString> rows;
    for (const PinyinRow& row : PinyinSyllableTable)
        rows.insert(QString::fromUtf16(row.Syllable), QString::fromUtf16(row.Characters));
    EXPECT_EQ(rows.value(q("er")), q("而儿耳尔饵洱二贰佴迩珥铒鸸鲕"));
    EXPECT_EQ(rows.value(q("lü")), q("驴吕铝侣旅履屡缕虑氯律率滤绿捋闾榈膂稆褛"));
    EXPECT_EQ(rows.value(q("o")), q("哦噢"));
    EXPECT_EQ(rows.value(q("yo")), q("哟唷"));
    EXPECT_EQ(rows.value(q("m")), q("呒"));
    EXPECT_EQ(rows.value(q("n")), q("嗯"));
    EXPECT_TRUE(rows.value(q("qi")).contains(q("啟")));
    EXPECT_TRUE(rows.value(q("di")).contains(q("翟")) && rows.value(q("zhai")).contains(q("翟")));
    EXPECT_TRUE(rows.value(q("zeng")).contains(q("综")) && rows.value(q("zong")).contains(q("综")));
}

TEST(GetPinYinByTable, ExamplesOfTheTable) {
    struct Case {
        const char* text;
        bool initials;
        const char* separator;
        const char* pinyin;
    };
    // The separator goes before each converted syllable, and so also leads the result; other
    // characters, spaces among them, are copied with no separator. With initials, zh, ch and sh
    // keep two letters, and nü gives n.
    const Case cases[] = {
        {"中国", false, " ", " zhong guo"},
        {"中国", false, "", "zhongguo"},
        {"中国A1", true, "", "zhgA1"}, // "zh" keeps two letters
        {"长城上海", true, "", "chchshh"},
        {"二", true, "", "e"},
        {"女", true, "", "n"},
        {"女", false, "", "nü"},
        {"思源 黑体", false, "", "siyuan heiti"},
        {"银行", false, "-", "-yin-xing"},
        {"翟", false, "", "di"},
        {"综合", false, "", "zenghe"},
        {"", false, "-", ""},
        {"a b", false, "-", "a b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPinYinByTable(q(c.text), c.initials, q(c.separator)), q(c.pinyin)) << c.text;
}

TEST(GetPinYinByTable, OneReadingPerCharacter) {
    // Each character has one reading, the one from the first table row that holds it.
    const char* readings[][2] = {
        {"了", "liao"}, {"还", "huan"}, {"都", "du"},   {"着", "zhuo"}, {"率", "lü"},  {"行", "xing"},
        {"长", "chang"}, {"重", "zhong"}, {"乐", "le"}, {"的", "de"},   {"和", "he"},  {"地", "di"},
        {"曾", "zeng"}, {"儒", "ru"},   {"懦", "nuo"},  {"汆", "cuan"}, {"氽", "tun"}, {"啟", "qi"},
    };
    for (const auto& r : readings)
        EXPECT_EQ(GetPinYinByTable(q(r[0]), false, QString()), q(r[1])) << r[0];
}

// Blank or empty input gives one space. Otherwise only the first non-blank character is converted,
// so " 中国 " gives zhong. A character with no table entry is returned as it is.
TEST(GetCharPinYin, ConvertedBlankOrUnchanged) {
    EXPECT_EQ(GetCharPinYin(q("啊")), q("a"));
    EXPECT_EQ(GetCharPinYin(q("a")), q("a"));
    EXPECT_EQ(GetCharPinYin(q("〇")), q("〇"));
    EXPECT_EQ(GetCharPinYin(q("  ")), q(" "));
    EXPECT_EQ(GetCharPinYin(QString()), q(" "));
    EXPECT_EQ(GetCharPinYin(q(" 中国 ")), q("zhong"));
    EXPECT_EQ(GetCharPinYin(q("１")), q("１"));
}

TEST(GetCharPinYin, HashLookUpAnswersAsTheRowSearch) {
    for (const PinyinRow& row : PinyinSyllableTable)
        for (const char16_t* c = row.Characters; *c; ++c)
            ASSERT_EQ(GetCharPinYin(QString(QChar(*c))), linearLookup(QChar(*c)));
    // Iterating a QString goes by UTF-16 unit, so the character outside the BMP is checked as two
    // surrogate halves, and each must come back unchanged as in the reference.
    for (QChar c : q("aZ9 ,。〇𠀀"))
        EXPECT_EQ(GetCharPinYin(QString(c)), linearLookup(c));
}
