/*
 * Turns Chinese characters into toneless pinyin by table. Both public functions go through
 * syllableOf, which looks one UTF-16 unit up in a hash from character to table row, built on first
 * use from PinyinSyllableTable; units the table lacks pass through unchanged.
 */
#include "common/PinYin.h"

#include "common/PinyinSyllableTable.h"

#include <QHash>

namespace qv {

namespace {

// character -> row, built once; a character in two rows keeps the earlier one, which is
// what the search through the rows in table order answers.
const QHash<char16_t, qint16>& rowOfCharacter() {
    static const QHash<char16_t, qint16> index = [] {
        QHash<char16_t, qint16> h;
        h.reserve(6800);
        for (qint16 row = 0; row < PinyinSyllableCount; ++row)
            for (const char16_t* c = PinyinSyllableTable[row].Characters; *c; ++c)
                if (!h.contains(*c))
                    h.insert(*c, row);
        return h;
    }();
    return index;
}

// Null for any unit the table lacks, including each half of a surrogate pair, since the keys are
// single UTF-16 units.
const char16_t* syllableOf(QChar c) {
    const QHash<char16_t, qint16>& index = rowOfCharacter();
    const auto hit = index.constFind(c.unicode());
    return hit == index.constEnd() ? nullptr : PinyinSyllableTable[*hit].Syllable;
}

QString initialOf(const QString& syllable) {
    // "zhang" gives "zh", while "an" gives "a".
    if (syllable.size() > 2 && (syllable.startsWith(u"zh") || syllable.startsWith(u"ch") || syllable.startsWith(u"sh")))
        return syllable.left(2);
    return syllable.left(1);
}

} // namespace

QString GetCharPinYin(const QString& Char) {
    qsizetype first = 0;
    // Only leading spaces are skipped, so an empty or all-space Char gives a single blank.
    while (first < Char.size() && Char.at(first) == u' ')
        ++first;
    if (first == Char.size())
        return QStringLiteral(" ");
    const char16_t* syllable = syllableOf(Char.at(first));
    return syllable ? QString::fromUtf16(syllable) : Char;
}

QString GetPinYinByTable(const QString& Text, bool InitialOnly, const QString& Separator) {
    QString out;
    out.reserve(Text.size() * 4);
    for (QChar c : Text) {
        const char16_t* syllable = syllableOf(c);
        if (!syllable) {
            out.append(c);
            continue;
        }
        const QString p = QString::fromUtf16(syllable);
        // The separator goes before each converted syllable, so the result starts with Separator
        // when Text starts with a converted character.
        out.append(Separator);
        out.append(InitialOnly ? initialOf(p) : p);
    }
    return out;
}

} // namespace qv
