// The regular-expression dialect and its analyser: the first line is the pattern as a
// user types it, the second a replacement template, the rest the text. The pattern is
// translated, compiled and analysed; its matches, groups, replacements and numbering run
// over the text, and every offset the engine answers lies in the text. The matches found
// without reading the text first are the iterator's.
#include "FuzzSupport.h"
#include "text/B_RegExp.h"
#include "text/RegExpDialect.h"

#include <cstdlib>
#include <vector>

using namespace qv;

namespace {

void checkMatches(const regexp::Regex& re, const QString& text, const QString& replacement) {
    regexp::MatchIterator it(re, text);
    int count = 0;
    while (it.Next() && ++count < 10000) {
        const regexp::RegexMatch& m = it.Match();
        for (int n = 0; n <= m.captureCount(); ++n) {
            const qsizetype start = m.capturedStart(n), end = m.capturedEnd(n);
            if (start == -1 && end == -1)
                continue;
            if (start < 0 || end < start || end > text.size())
                std::abort();
        }
        regexp::ExpandTemplate(replacement, m, text);
    }
}

// The matches ForEachMatch gives (after its last restart) are the iterator's on the text
// with its spaces as asked, offsets and texts alike.
void checkEachMatch(const regexp::Regex& re, const QString& text, regexp::Spaces form) {
    QString seen = text;
    if (form == regexp::Spaces::Plain)
        seen.replace(QChar(0x00A0), QChar(u' '));
    const auto groupsOf = [](const regexp::RegexMatch& m) {
        QString row;
        for (int n = 0; n <= m.captureCount(); ++n)
            row += QString::number(m.capturedStart(n)) + u',' + QString::number(m.capturedEnd(n)) + u';';
        return row;
    };
    std::vector<QString> expected;
    regexp::MatchIterator it(re, seen);
    while (it.Next() && expected.size() < 10000)
        expected.push_back(groupsOf(it.Match()) + seen.mid(it.Match().capturedStart(0), it.Match().capturedLength(0)));
    if (expected.size() >= 10000)
        return;
    std::vector<QString> given;
    regexp::ForEachMatch(
        re, text, form,
        [&](const regexp::RegexMatch& m) { given.push_back(groupsOf(m) + m.captured(0)); },
        [&] { given.clear(); });
    if (given != expected)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = fuzz::text(data, size);
    const QStringList lines = input.split(u'\n');
    const QString pattern = lines.value(0);
    const QString replacement = lines.value(1);
    // Lone surrogates cannot come through UTF-8: two private-use characters stand for them.
    QString text = lines.mid(2).join(u'\n');
    text.replace(QChar(0xE000), QChar(0xD800)).replace(QChar(0xE001), QChar(0xDC00));

    std::vector<B_RegExp::RegExpToken> tokens;
    B_RegExp::AnalyseRegExp(pattern, tokens);
    for (const B_RegExp::RegExpToken& t : tokens)
        if (t.StartPos < 0 || t.EndPos < t.StartPos || t.QuantifierEndPos < t.EndPos || t.QuantifierEndPos > pattern.size())
            std::abort();
    B_RegExp::CheckRegExpPairs(pattern);
    B_RegExp::CountCaptureGroups(pattern);
    QStringList groups;
    B_RegExp::GetRegExpGroups(pattern, groups);
    B_RegExp::DecodeUnicodeEscapes(pattern);
    QString rest = pattern;
    QString quantifier, description;
    B_RegExp::ReadQuantifier(rest, quantifier, description);
    B_RegExp::ConvertNumberBase(replacement, 16, 10, 4);

    regexp::TranslatePattern(pattern);
    try {
        const regexp::Regex re = regexp::CompilePattern(pattern);
        checkMatches(re, text, replacement);
        checkEachMatch(re, text, regexp::Spaces::Plain);
        checkEachMatch(re, text, regexp::Spaces::AsTheyAre);
        // Long enough that stretches are checked between matches, not only at the end.
        if (!text.isEmpty() && text.size() < 4096) {
            QString longer = text;
            while (longer.size() < 9000)
                longer += text;
            checkEachMatch(re, longer, regexp::Spaces::Plain);
        }
        regexp::ReplaceAll(text, re, replacement);
        checkMatches(regexp::CompilePattern(pattern, true), text, replacement);
    } catch (const regexp::MatchLimitError&) {
    }
    try {
        QStringList results;
        B_RegExp::ExtractRegExpMatches(text, pattern, QStringLiteral("1") + QChar(u'\0') + u'2', results);
        QStringList spans;
        B_RegExp::GetMatchSpans(text, pattern, spans);
        for (qint32 group : {0, 1, 2}) {
            std::vector<std::pair<qsizetype, qsizetype>> places;
            if (B_RegExp::GetGroupPlaces(text, pattern, group, places))
                for (const auto& [start, length] : places)
                    if (start < 0 || length < 0 || start + length > text.size())
                        std::abort();
            for (const char16_t* action : {u"替换", u"前插", u"后插"})
                B_RegExp::RegExpReplaceInText(text, pattern, replacement, group, QString::fromUtf16(action));
            B_RegExp::RegExpNumberInText(text, pattern, QStringLiteral("第\r\n项"), group, group + 2, 1);
        }
        B_RegExp::GetRegExpMatch(text, pattern, QVariant(QStringLiteral("0")), false);
    } catch (const regexp::MatchLimitError&) {
    }
    return 0;
}
