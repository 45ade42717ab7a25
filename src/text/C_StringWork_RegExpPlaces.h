#pragma once
// Where the regular-expression actions work in one text (not part of C_StringWork's
// interface): each non-empty match, or the chosen group inside it.
#include "text/RegExpDialect.h"

#include <QString>
#include <vector>

namespace qv {

struct MatchPlace {
    qsizetype start = 0;  // in the text
    qsizetype length = 0;
    qint64 index = 0; // the match's index among the text's matches
    qint64 count = 0; // the text's matches; with a group, the places found in this match
};

// The first number of a GroupChoiceText ("2" NUL "3" gives 2); 0 for "" (the whole match).
qint32 FirstGroup(const QString& Groups);

// The NumberInfo of one place: Setting (style NUL start), NUL, the index, NUL, the count;
// "" for any action but "编号", the only one that reads it.
QString NumberInfoFor(const QString& Action, const QString& Setting, qint64 Index, qint64 Count);
// The same into Info, whose storage a run reuses from match to match.
void WriteNumberInfo(QString& Info, const QString& Action, const QString& Setting, qint64 Index, qint64 Count);

// The places in text order. With Group > 0 the pattern runs again over each match's text
// and the group lies where the engine captured it there (an earlier equal text is never
// taken for it). No-break spaces count as blanks. MatchLimitError passes to the caller.
std::vector<MatchPlace> PlacesToWork(const regexp::Regex& Compiled, const QString& Text, const QString& Pattern,
                                     qint32 Group);

// PlacesToWork over many texts with one engine state, appending each text's places to one
// list (the runs over thousands of cells).
class PlaceFinder {
public:
    PlaceFinder(const regexp::Regex& Compiled, const QString& Pattern, qint32 Group);
    void Append(const QString& Text, std::vector<MatchPlace>& Places);

private:
    regexp::MatchIterator m_matches;
    QString m_pattern;
    qint32 m_group;
};

} // namespace qv
