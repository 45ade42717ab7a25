#pragma once
// B_RegExp: the regular-expression services of the text tools. The pattern analyser
// (AnalyseRegExp) that breaks a pattern into described elements for the text window's
// verdict line, the builder window's tree and the group list; the reference lists of the
// builder; and the text-box actions of the text window (extract, replace, insert,
// number). Every match runs through the dialect layer (RegExpDialect.h): global,
// case-sensitive, single-line; offsets in UTF-16 code units. None of these routines
// shows a message. The text actions and match lookups throw regexp::MatchLimitError when
// the engine gives up a match (the pattern is too costly for the text): nothing is then
// extracted, replaced or numbered, and the caller tells the user its message.
//
// Files: B_RegExp.cpp (checks, converters, group list), B_RegExp_Analyse.cpp (the
// analyser), B_RegExp_Text.cpp (the text actions), B_RegExp_Lists.cpp (reference lists).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <utility>
#include <vector>

namespace qv::B_RegExp {

// One element of an analysed pattern.
struct RegExpToken {
    qint32 Level = 0;          // 0 an alternative's header, 1 its top elements, +1 per group or class
    qint32 Kind = 0;           // 0 header … 9 bar; 6 a capturing group (docs/regular-expressions.md)
    QString Text;              // the element's pattern text (a group or class whole)
    QString Description;       // in Chinese
    QString Quantifier;        // "" when none
    QString QuantifierDescription;
    qint32 StartPos = 0;       // 0-based offset in the whole pattern
    qint32 EndPos = 0;         // after the element (after the closing bracket)
    qint32 QuantifierEndPos = 0; // EndPos plus the quantifier's length
};

// "" when the brackets, braces and metacharacter pairs of Pattern pass, else the first
// fault found as a Chinese message.
QString CheckRegExpPairs(const QString& Pattern);

// Reads a quantifier at the start of Rest and removes it from Rest; false (and both
// outputs "") when Rest does not begin with one.
bool ReadQuantifier(QString& Rest, QString& Quantifier, QString& Description);

// The "(" of Pattern that are not "\(", "(?:", "(?=" or "(?!" (also inside a class).
qint32 CountCaptureGroups(const QString& Pattern);

// Every "\u" with four word characters that are hexadecimal digits replaced by that
// UTF-16 code unit (everywhere the same escape occurs); other "\u" texts stay.
QString DecodeUnicodeEscapes(const QString& Text);

// Text read in FromBase (0 counts as 10; letters upper case only) written in ToBase,
// padded with "0" to Width. "" for a base outside 2 to 36, a value outside 32 bits, a
// negative text in a base other than 10, and 0 without Width. A negative decimal value
// gets 2^31 added and is written in exactly Width digits.
QString ConvertNumberBase(const QString& Text, qint32 ToBase, qint32 FromBase, qint32 Width);

// Breaks Pattern into Tokens (emptied first). "" when accepted, else the first fault;
// the tokens read before the fault stay. Groups nested deeper than
// regexp::kMostNestedGroups are refused before the alternative is read (the engine would
// refuse them too), so the time and the tokens' text grow linearly with the pattern.
QString AnalyseRegExp(const QString& Pattern, std::vector<RegExpToken>& Tokens);

// One entry per capturing group: number, NUL, its text. False for an empty pattern, an
// analyser message, or no group.
bool GetRegExpGroups(const QString& Pattern, QStringList& Groups);

// One entry per match (empty matches included): the match, or the texts of the groups
// numbered in Groups (numbers joined by NUL; a number the pattern lacks adds nothing)
// joined by NUL. No-break spaces count as spaces. Without a match, or with a pattern the
// engine refuses, Results stay as passed.
void ExtractRegExpMatches(const QString& Text, const QString& Pattern, const QString& Groups,
                          QStringList& Results);

// "start" NUL "end" of each non-empty match; false when nothing matches.
bool GetMatchSpans(const QString& Text, const QString& Pattern, QStringList& Spans);

// The text with no-break spaces made spaces, then each match (Group 0) or the chosen
// group of each non-empty match replaced ("替换"), or NewText put before ("前插") or
// after ("后插") it. Group 0 goes through the engine's template with the pattern wrapped
// in one group ("$1" the match); a chosen group takes NewText literally.
QString RegExpReplaceInText(const QString& Text, const QString& Pattern, const QString& NewText, qint32 Group,
                            const QString& Action);

// The text with no-break spaces made spaces and a number in front of the match (Group 0)
// or the chosen group of each non-empty match: StartNumber, StartNumber + 1, … in Style
// 0 "1", 1 "01", 2 "一二", 3 "AB", 4 "ab" (any other style as 0), between the prefix and
// the suffix of Affix (prefix CR LF suffix).
QString RegExpNumberInText(const QString& Text, const QString& Pattern, const QString& Affix, qint32 Group,
                           qint32 Style, qint32 StartNumber);

// Where the chosen group of each non-empty match lies: (start, length) in text order,
// by the engine's own offsets of the group in the match (nested groups included); a
// group that took no part is an empty place at the start of its match. Group 0 is the
// whole match. False when the pattern is refused or lacks the group. The text actions
// above and the document sources of the text window place groups with it.
bool GetGroupPlaces(const QString& Text, const QString& Pattern, qint32 Group,
                    std::vector<std::pair<qsizetype, qsizetype>>& Places);

// Case ignored unless MatchCase. Without Index the texts of all matches; with Index, "0"
// the last match, "1" … the n-th, anything else "". Nothing calls it.
QStringList GetRegExpMatch(const QString& Text, const QString& Pattern, bool MatchCase = false);
QString GetRegExpMatch(const QString& Text, const QString& Pattern, const QVariant& Index, bool MatchCase);

// The builder's four pick lists, each description NUL pattern pairs joined by NUL.
void GetRegExpReferenceLists(QString& BasicCodes, QString& Quantifiers, QString& SpecialChars,
                             QString& CommonPatterns);

} // namespace qv::B_RegExp
