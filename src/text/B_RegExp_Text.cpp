// B_RegExp: the text-box actions of the text window (extract, replace, insert, number)
// and the match lookups. Texts are rewritten in one pass from the first match; the
// result is the one that working from the last match to the first gives. A chosen group
// is placed by the engine's own offsets of that group in the match.
#include "common/B_Excel.h"
#include "text/B_RegExp.h"
#include "text/C_StringWork.h"
#include "text/RegExpDialect.h"

#include <cmath>

namespace qv::B_RegExp {

namespace {

// Separator used both ways: it splits the incoming group-number list and joins group texts in
// extracted entries and the start and end of each span.
const QChar kNul(u'\0');

// Returns a copy with every no-break space (U+00A0) turned into an ordinary space, so \s and
// literal spaces in patterns also match text that used no-break spaces.
QString withPlainSpaces(const QString& Text) {
    QString t = Text;
    t.replace(QChar(0x00A0), QChar(u' '));
    return t;
}

using PlaceList = std::vector<std::pair<qsizetype, qsizetype>>;

// Text with `piece(k, group text)` put in place of the chosen group of place k.
template <class Piece>
QString rewriteGroups(const QString& Text, const PlaceList& places, Piece&& piece) {
    QString out;
    // Capacity hint only, sized for output up to half again as long as the input.
    out.reserve(Text.size() + Text.size() / 2);
    // Index just past the last copied character. Places must be ascending and non-overlapping, as
    // GetGroupPlaces yields them match by match. For example "a1b22" with places (1,1),(3,2) and a
    // piece of "#" gives "a#b#".
    qsizetype done = 0;
    for (size_t k = 0; k < places.size(); ++k) {
        const auto [start, length] = places[k];
        out += QStringView(Text).mid(done, start - done);
        out += piece(k, QStringView(Text).mid(start, length));
        done = start + length;
    }
    out += QStringView(Text).mid(done);
    return out;
}

// Style 1 zero-pads the absolute value to width: 7 with width 2 gives "07", -7 gives "-07". Style
// 2 uses NumberToChinese. Style 3 uses ColumnNumToLetter and style 4 lowercases that result. Any
// other style gives plain decimal.
QString numberText(qint64 n, qint32 Style, int width) {
    switch (Style) {
    case 1: {
        const QString digits = QString::number(std::llabs(n)).rightJustified(width, u'0');
        return n < 0 ? QChar(u'-') + digits : digits;
    }
    case 2: {
        // Negative numbers keep their sign in front: the numeral converter takes none.
        const QString numeral = NumberToChinese(QString::number(std::llabs(n)), true, false);
        return n < 0 ? QChar(u'-') + numeral : numeral;
    }
    case 3:
        return ColumnNumToLetter(qint32(n));
    case 4:
        return ColumnNumToLetter(qint32(n)).toLower();
    default:
        return QString::number(n);
    }
}

} // namespace

// Returns false, with Places left empty, for an invalid pattern or a Group outside
// 0..captureCount. Group 0 is the whole match. Each non-empty match adds one place. A group that
// did not take part adds a zero-length place at the match start, so text can still be inserted
// there.
bool GetGroupPlaces(const QString& Text, const QString& Pattern, qint32 Group, PlaceList& Places) {
    Places.clear();
    const regexp::Regex re = regexp::CompilePattern(Pattern);
    if (!re.isValid() || Group < 0 || Group > re.captureCount())
        return false;
    regexp::MatchIterator it(re, Text);
    while (it.Next()) {
        const regexp::RegexMatch& m = it.Match();
        // Empty matches are skipped. For example "\d*" on "a1" would otherwise add a zero-length
        // place at 0.
        if (m.capturedLength(0) == 0)
            continue;
        const qsizetype start = m.capturedStart(Group);
        if (start < 0)
            Places.emplace_back(m.capturedStart(0), 0);
        else
            Places.emplace_back(start, m.capturedLength(Group));
    }
    return true;
}

// Groups is a NUL-separated list of group numbers; "2\0 1" picks groups 2 then 1. A number that is
// not 1..captureCount, 0 included, becomes -1 and is dropped. With Groups empty, each entry is the
// whole match. Results is left unchanged when nothing was found.
void ExtractRegExpMatches(const QString& Text, const QString& Pattern, const QString& Groups, QStringList& Results) {
    const regexp::Regex re = regexp::CompilePattern(Pattern);
    if (!re.isValid())
        return;
    std::vector<int> chosen;
    if (!Groups.isEmpty()) {
        const int groupCount = re.captureCount();
        for (const QStringView number : QStringView(Groups).split(kNul)) {
            bool ok = false;
            const int n = number.trimmed().toInt(&ok);
            chosen.push_back(ok && n >= 1 && n <= groupCount ? n : -1);
        }
    }
    QStringList found;
    const auto add = [&](const regexp::RegexMatch& m) {
        if (chosen.empty()) {
            found << m.captured(0);
            return;
        }
        QString entry;
        bool first = true;
        for (const int n : chosen) {
            if (n < 0) // a group the pattern lacks adds nothing, not even its NUL
                continue;
            if (!first)
                entry += kNul;
            first = false;
            // A group that did not take part contributes empty text but keeps its separator, so
            // positions in the entry stay aligned.
            if (m.capturedStart(n) >= 0)
                entry += m.capturedView(n);
        }
        found << entry;
    };
    // The last argument empties everything collected so far whenever ForEachMatch calls it.
    regexp::ForEachMatch(re, Text, regexp::Spaces::Plain, add, [&] { found.clear(); });
    if (!found.isEmpty())
        Results = std::move(found);
}

// Each non-empty match adds "start\0end", with end one past the last character. Returns true if
// the pattern matched at all, even when only empty matches left Spans empty. An invalid pattern
// returns false.
bool GetMatchSpans(const QString& Text, const QString& Pattern, QStringList& Spans) {
    Spans.clear();
    const regexp::Regex re = regexp::CompilePattern(Pattern);
    if (!re.isValid())
        return false;
    regexp::MatchIterator it(re, Text);
    bool any = false;
    while (it.Next()) {
        any = true;
        const regexp::RegexMatch& m = it.Match();
        if (m.capturedLength(0) > 0)
            Spans << QString::number(m.capturedStart(0)) + kNul + QString::number(m.capturedEnd(0));
    }
    return any;
}

QString RegExpReplaceInText(const QString& Text, const QString& Pattern, const QString& NewText, qint32 Group,
                            const QString& Action) {
    const QString text = withPlainSpaces(Text);
    const bool replace = Action == u"替换";
    const bool before = Action == u"前插";
    const bool after = Action == u"后插";
    // Any action text other than the three recognised ones returns the text unchanged except for
    // the no-break-space change.
    if (!replace && !before && !after)
        return text;
    if ((before || after) && NewText.isEmpty())
        return text;

    if (Group <= 0) {
        // The engine's own replacement over the pattern wrapped in one group: "$1" is
        // the whole match, the pattern's group n is "$" n + 1.
        const QString wrapped = QChar(u'(') + Pattern + QChar(u')');
        // NewText is the engine's template, so a "$n" inside it is read as a reference and is
        // shifted by one; "$2" there means the pattern's first group.
        const QString tmpl = replace ? NewText : before ? NewText + QStringLiteral("$1") : QStringLiteral("$1") + NewText;
        return regexp::ReplaceAll(text, wrapped, tmpl);
    }

    PlaceList places;
    // An out-of-range group, or only empty matches, leaves the text unchanged.
    if (!GetGroupPlaces(text, Pattern, Group, places) || places.empty())
        return text;
    return rewriteGroups(text, places, [&](size_t, QStringView g) -> QString {
        if (replace)
            return NewText;
        return before ? NewText + g.toString() : g.toString() + NewText;
    });
}

// Puts prefix + number + suffix in front of each place and keeps the original text after it. Group
// 0 or below wraps the pattern and numbers whole matches through group 1. Numbers count up from
// StartNumber in match order.
QString RegExpNumberInText(const QString& Text, const QString& Pattern, const QString& Affix, qint32 Group,
                           qint32 Style, qint32 StartNumber) {
    const QString text = withPlainSpaces(Text);
    const bool whole = Group <= 0;
    const QString pattern = whole ? QChar(u'(') + Pattern + QChar(u')') : Pattern;
    PlaceList places;
    if (!GetGroupPlaces(text, pattern, whole ? 1 : Group, places) || places.empty())
        return text;

    QString prefix, suffix;
    // Affix is split at its first CRLF: "No.\r\n)" gives prefix "No." and suffix ")". Without a
    // CRLF both stay empty, so the affix is ignored.
    const qsizetype lineBreak = Affix.indexOf(QStringLiteral("\r\n"));
    if (lineBreak >= 0) {
        prefix = Affix.left(lineBreak);
        suffix = Affix.mid(lineBreak + 2);
    }
    if (Style < 0 || Style > 4)
        Style = 0;
    const qint64 last = qint64(StartNumber) + qint64(places.size()) - 1;
    // Pad width is the digit count of the last number. StartNumber 8 with 5 places ends at 12,
    // width 2, giving "08", "09", "10", "11", "12". Only style 1 uses the width.
    const int width = int(QString::number(std::llabs(last)).size());
    return rewriteGroups(text, places, [&](size_t k, QStringView g) {
        return prefix + numberText(qint64(StartNumber) + qint64(k), Style, width) + suffix + g.toString();
    });
}

QString NumberingText(qint64 Number, qint32 Style, int Width) { return numberText(Number, Style, Width); }

// Matching ignores case when MatchCase is false. Unlike the other lookups, empty matches are kept
// in the list.
QStringList GetRegExpMatch(const QString& Text, const QString& Pattern, bool MatchCase) {
    QStringList all;
    const regexp::Regex re = regexp::CompilePattern(Pattern, !MatchCase);
    regexp::MatchIterator it(re, Text);
    while (it.Next())
        all << it.Match().captured(0);
    return all;
}

QString GetRegExpMatch(const QString& Text, const QString& Pattern, const QVariant& Index, bool MatchCase) {
    bool ok = false;
    const double value = Index.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return {};
    const QStringList all = GetRegExpMatch(Text, Pattern, MatchCase);
    // Index is read as text and rounded to the nearest whole number, so "2.6" picks the third
    // match. Index 0 returns the last match. Negative or past-the-end values, or an unparsable
    // index, return an empty string.
    const qint64 n = qint64(std::nearbyint(value));
    if (all.isEmpty())
        return {};
    if (n == 0)
        return all.last();
    if (n >= 1 && n <= all.size())
        return all[n - 1];
    return {};
}

} // namespace qv::B_RegExp
