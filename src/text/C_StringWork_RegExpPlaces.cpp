#include "text/C_StringWork_RegExpPlaces.h"

#include "text/B_RegExp.h"
#include "text/C_StringWork_Matches.h"

namespace qv {

qint32 FirstGroup(const QString& Groups) {
    const QString first = Groups.section(QChar(u'\0'), 0, 0);
    bool ok = false;
    const qint32 g = first.toInt(&ok);
    return ok && g > 0 ? g : 0;
}

QString NumberInfoFor(const QString& Action, const QString& Spec, qint64 Index, qint64 Count) {
    if (Action != u"编号")
        return {};
    const QChar nul(u'\0');
    return Spec + nul + QString::number(Index) + nul + QString::number(Count);
}

std::vector<MatchPlace> PlacesToWork(const regexp::Regex& Compiled, const QString& Text, const QString& Pattern,
                                     qint32 Group) {
    QString text = Text;
    text.replace(QChar(0x00A0), QChar(u' '));
    const std::vector<RegexMatchRecord> matches = stringwork::CollectMatches(Compiled, text);
    std::vector<MatchPlace> places;
    places.reserve(matches.size());
    const qint64 n = qint64(matches.size());
    for (size_t k = 0; k < matches.size(); ++k) {
        const RegexMatchRecord& m = matches[k];
        if (Group <= 0) {
            places.push_back({m.FirstIndex, m.Length, qint64(k), n});
            continue;
        }
        std::vector<std::pair<qsizetype, qsizetype>> inside;
        if (!B_RegExp::GetGroupPlaces(m.Value, Pattern, Group, inside))
            continue;
        for (const auto& [start, length] : inside)
            places.push_back({m.FirstIndex + start, length, qint64(k), qint64(inside.size())});
    }
    return places;
}

} // namespace qv
