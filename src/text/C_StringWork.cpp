// C_StringWork: the small string routines.
#include "text/C_StringWork.h"

#include "text/C_StringWork_Matches.h"
#include "text/RegExpDialect.h"

#include <algorithm>

namespace qv {

namespace stringwork {

// Walks the matches left to right; empty matches are dropped unless keepEmpty is set, and Spare
// stays empty.
std::vector<RegexMatchRecord> CollectMatches(const regexp::Regex& pattern, const QString& text, bool keepEmpty) {
    std::vector<RegexMatchRecord> matches;
    for (regexp::MatchIterator it(pattern, text); it.Next();) {
        const regexp::RegexMatch& m = it.Match();
        if (m.capturedLength() == 0 && !keepEmpty)
            continue;
        matches.push_back({qint32(m.capturedStart()), qint32(m.capturedLength()), m.captured(), QString()});
    }
    return matches;
}

regexp::Regex CompiledPattern(const char16_t* pattern) {
    return regexp::CompilePattern(QString::fromUtf16(pattern));
}

} // namespace stringwork

QString ReplaceAtMatch(const QString& Text, const QString& NewText, const RegexMatchRecord& Match) {
    const qsizetype first = std::clamp<qsizetype>(Match.FirstIndex, 0, Text.size());
    // Both ends are clamped to the text and a negative Length counts as 0: for "abcdef" with
    // FirstIndex 2 and Length 3 the result is "ab" + NewText + "f", and a FirstIndex past the end
    // appends NewText.
    const qsizetype after = std::clamp<qsizetype>(qsizetype(Match.FirstIndex) + qMax(Match.Length, 0), first, Text.size());
    return Text.left(first) + NewText + Text.mid(after);
}

qint32 CountSubString(const QString& Text, const QString& Find) {
    if (Find.isEmpty())
        return 0;
    qint32 count = 0;
    // The search resumes after the whole occurrence, so "aaaa" holds "aa" twice, not three times.
    for (qsizetype at = Text.indexOf(Find); at >= 0; at = Text.indexOf(Find, at + Find.size()))
        ++count;
    return count;
}

QString MaskSubString(const QString& Text, const QString& Find) {
    const qsizetype at = Find.isEmpty() ? -1 : Text.indexOf(Find);
    if (at < 0)
        return Text;
    QString out = Text;
    for (qsizetype k = 0; k < Find.size(); ++k)
        out[at + k] = QChar(u'\0');
    return out;
}

QString CollapseSpaces(const QString& Text) {
    qsizetype first = 0, last = Text.size();
    // Only U+0020 is trimmed here; ideographic spaces and TABs are turned into blanks later, so
    // those at the ends stay.
    while (first < last && Text[first] == u' ')
        ++first;
    while (last > first && Text[last - 1] == u' ')
        --last;
    QString out;
    out.reserve(last - first);
    for (qsizetype i = first; i < last; ++i) {
        QChar c = Text[i];
        if (c == u'\u3000' || c == u'\t')
            c = u' ';
        // A blank that follows a blank already written is skipped, so "a \t b" becomes "a b".
        if (c == u' ' && !out.isEmpty() && out.back() == u' ')
            continue;
        out += c;
    }
    return out;
}

QString PunctuationToSpaces(const QString& Text, const QString& Chars) {
    QString out = Text;
    if (!Chars.isEmpty())
        for (QChar& c : out)
            if (Chars.contains(c))
                c = u' ';
    return CollapseSpaces(out);
}

QString GetEmptyValue() {
    return QString();
}

} // namespace qv
