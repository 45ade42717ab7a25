#pragma once
// Match collection and rewriting shared by the files of C_StringWork (not part of its
// interface).
#include "text/C_StringWork.h"

#include "text/RegExpDialect.h"

#include <vector>

namespace qv::stringwork {

// Every match of `pattern` in `text` (regexp::MatchIterator), in match order; empty
// matches only with keepEmpty.
std::vector<RegexMatchRecord> CollectMatches(const regexp::Regex& pattern, const QString& text,
                                             bool keepEmpty = false);

// text with each match replaced by replacement(match): the result of rewriting from the
// last match to the first, built in one pass from the first.
template <class Replacement>
QString RewriteMatches(const QString& text, const std::vector<RegexMatchRecord>& matches,
                       Replacement&& replacement) {
    if (matches.empty())
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 2);
    qsizetype done = 0;
    for (const RegexMatchRecord& m : matches) {
        out += QStringView(text).mid(done, m.FirstIndex - done);
        out += replacement(m);
        done = m.FirstIndex + m.Length;
    }
    out += QStringView(text).mid(done);
    return out;
}

// A pattern compiled once through the dialect layer (RegExpDialect.h): without Unicode
// properties ("\d" is ASCII), matched with the older engine's step after an empty match.
regexp::Regex CompiledPattern(const char16_t* pattern);

// The Chinese numerals ChineseNumbersToArabicInText converts: amounts in 元, 角, 分 or
// 元整 with Money, else plain numerals (which may also match the empty text).
const regexp::Regex& ChineseNumeralPattern(bool Money);

} // namespace qv::stringwork
