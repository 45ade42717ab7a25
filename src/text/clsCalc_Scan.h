#pragma once
// Character tests shared by clsCalc's members (not part of its interface).
#include "common/DoubleText.h"

#include <QStringView>

namespace qv::calc {

// "+-*/\^()": the characters that end an operand.
inline bool IsOperatorChar(QChar c) {
    switch (c.unicode()) {
    case u'+': case u'-': case u'*': case u'/': case u'\\': case u'^': case u'(': case u')':
        return true;
    default:
        return false;
    }
}

// A non-blank text that reads whole as a number.
inline bool IsNumber(QStringView text) {
    double ignored = 0;
    return TextToDouble(text, ignored);
}

// Whether the character at the 0-based index i stands right after an "E" or "e" that
// ends a number (1E+05, 2.5e-3): the operand that ends with that letter, without the
// letter, is a non-blank number. For a "+" or "-" this makes it the sign of an exponent.
inline bool FollowsNumberExponent(QStringView text, qsizetype i) {
    if (i < 1 || i > text.size())
        return false;
    const QChar e = text[i - 1];
    if (e != u'E' && e != u'e')
        return false;
    qsizetype start = i - 1;
    while (start > 0 && !IsOperatorChar(text[start - 1]))
        --start;
    return IsNumber(text.mid(start, i - 1 - start));
}

// A set of ASCII characters, tested without a search through the set.
struct AsciiSet {
    bool member[128] = {};
    constexpr explicit AsciiSet(const char* chars) {
        for (; *chars; ++chars)
            member[static_cast<unsigned char>(*chars)] = true;
    }
    constexpr bool operator()(QChar c) const { return c.unicode() < 128 && member[c.unicode()]; }
};

// Whether two characters of `set` stand next to each other somewhere in `text`: a quick
// test before the replacement of doubled operators, which then has nothing to do.
inline bool HasAdjacentPair(QStringView text, const AsciiSet& set) {
    // Without a branch on each character's kind: operators come in no pattern a
    // processor could predict.
    unsigned previous = 0, found = 0;
    for (QChar c : text) {
        const unsigned u = c.unicode();
        const unsigned in = u < 128 ? unsigned(set.member[u]) : 0u;
        found |= in & previous;
        previous = in;
    }
    return found != 0;
}

} // namespace qv::calc
