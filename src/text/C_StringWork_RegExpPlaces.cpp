/*
 * Turns the non-empty matches of a compiled pattern into MatchPlace records, and builds the
 * NUL-separated record that "编号" reads. PlaceFinder restarts one match iterator per text, so the
 * places of many texts append to one list. PlacesToWork is the single-text form.
 */
#include "text/C_StringWork_RegExpPlaces.h"

#include "text/B_RegExp.h"

using namespace Qt::Literals::StringLiterals;

namespace qv {

qint32 FirstGroup(const QString& Groups) {
    const QString first = Groups.section(QChar(u'\0'), 0, 0);
    bool ok = false;
    const qint32 g = first.toInt(&ok);
    // A non-numeric or non-positive first field gives 0, the whole match: "abc" and "-1" both give
    // 0.
    return ok && g > 0 ? g : 0;
}

QString NumberInfoFor(const QString& Action, const QString& Setting, qint64 Index, qint64 Count) {
    QString info;
    WriteNumberInfo(info, Action, Setting, Index, Count);
    return info;
}

void WriteNumberInfo(QString& Info, const QString& Action, const QString& Setting, qint64 Index, qint64 Count) {
    if (Action != u"编号"_s) {
        Info.clear();
        return;
    }
    // Writes the digits backwards from end. Negating through quint64 keeps the lowest qint64
    // representable, and 24 slots hold its 19 digits and sign.
    const auto digits = [](qint64 v, char16_t* end) {
        quint64 rest = v < 0 ? 0 - quint64(v) : quint64(v);
        char16_t* p = end;
        do
            *--p = char16_t(u'0' + rest % 10);
        while ((rest /= 10) != 0);
        if (v < 0)
            *--p = u'-';
        return QStringView(p, end);
    };
    char16_t index[24], count[24];
    const QStringView i = digits(Index, index + 24), c = digits(Count, count + 24);
    // The size is exact, so put fills every slot. For example, Setting "3" NUL "1" with Index 12
    // and Count 30 gives "3" NUL "1" NUL "12" NUL "30".
    Info.resize(Setting.size() + 2 + i.size() + c.size());
    // A few characters each: copied one by one, not through memmove.
    QChar* out = Info.data();
    const auto put = [&](QStringView part) {
        for (const QChar ch : part)
            *out++ = ch;
    };
    put(Setting);
    *out++ = QChar(u'\0');
    put(i);
    *out++ = QChar(u'\0');
    put(c);
}

PlaceFinder::PlaceFinder(const regexp::Regex& Compiled, const QString& Pattern, qint32 Group)
    : m_matches(Compiled, QString()), m_pattern(Pattern), m_group(Group) {}

void PlaceFinder::Append(const QString& Text, std::vector<MatchPlace>& Places) {
    // Most texts hold no no-break space: those are searched as they are, not copied.
    const qsizetype nbsp = Text.indexOf(QChar(0x00A0));
    if (nbsp < 0) {
        // The copy swaps one character for one, so its offsets still fit Text.
        m_matches.Restart(Text);
    } else {
        QString text = Text;
        text.replace(QChar(0x00A0), QChar(u' '));
        m_matches.Restart(text);
    }
    // Marks where this text's places begin, so the loop at the end fills only their counts.
    const size_t first = Places.size();
    qint64 index = 0;
    for (; m_matches.Next();) {
        const regexp::RegexMatch& m = m_matches.Match();
        // Empty matches are skipped without taking an index.
        if (m.capturedLength() == 0)
            continue;
        if (m_group <= 0) {
            // The whole match: its place alone, no text of it.
            Places.push_back({m.capturedStart(), m.capturedLength(), index++, 0});
            continue;
        }
        std::vector<std::pair<qsizetype, qsizetype>> inside;
        const qsizetype at = m.capturedStart();
        // The group's offsets are relative to the match's text, hence at plus start. A match with
        // no group places still takes an index.
        if (B_RegExp::GetGroupPlaces(m.captured(), m_pattern, m_group, inside))
            for (const auto& [start, length] : inside)
                Places.push_back({at + start, length, index, qint64(inside.size())});
        ++index;
    }
    if (m_group <= 0)
        for (size_t k = first; k < Places.size(); ++k)
            Places[k].count = index;
}

std::vector<MatchPlace> PlacesToWork(const regexp::Regex& Compiled, const QString& Text, const QString& Pattern,
                                     qint32 Group) {
    std::vector<MatchPlace> places;
    PlaceFinder(Compiled, Pattern, Group).Append(Text, places);
    return places;
}

} // namespace qv
