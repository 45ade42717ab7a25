#pragma once
// The one place that knows the older scripting engine's regular-expression dialect.
//
// The patterns users type and keep (favourites, common patterns, patterns stored in
// documents and histories) are written for that engine; they run here on PCRE2 through
// QRegularExpression. A pattern is translated once into the PCRE2 form and compiled once
// (a small thread-safe cache); every regular expression of the text tools goes through
// this file. docs/regular-expressions.md lists the translations.
//
// Options always: every match of the text, case-sensitive unless a caller asks,
// single-line ("^" and "$" at the ends of the text only), no Unicode properties ("\d",
// "\w", "\s" and "\b" are ASCII). Offsets and lengths are UTF-16 code units.
#include <QRegularExpression>
#include <QString>
#include <QStringView>

namespace qv::regexp {

// The PCRE2 form of a pattern of the older dialect.
QString TranslatePattern(const QString& Pattern);

// The translated pattern, compiled and optimised once; isValid() false when the engine
// refuses it.
QRegularExpression CompilePattern(const QString& Pattern, bool IgnoreCase = false);

// The matches of a compiled pattern in a text, in order, with the older engine's rule
// after an empty match: the next search starts one character further (a surrogate pair
// is stepped over whole). A non-empty match is followed by a search at its end.
//
//   MatchIterator it(re, text);
//   while (it.Next()) use(it.Match());
//
// The text must outlive the iterator. Lone surrogates in the text are matched as
// U+FFFD, so offsets stay those of the text.
class MatchIterator {
public:
    MatchIterator(const QRegularExpression& Compiled, const QString& Text);
    bool Next();
    const QRegularExpressionMatch& Match() const { return m_match; }

private:
    QRegularExpression m_re;
    QString m_subject; // the text, or a copy with lone surrogates made U+FFFD
    qsizetype m_next = 0;
    bool m_done = false;
    QRegularExpressionMatch m_match;
};

// The replacement text of one match for a template of the older engine: "$1" … "$99"
// (two digits only when that group exists, else one digit and a literal digit), "$&" the
// match, "$`" the text before it, "$'" the text after it, "$$" one "$". Any other "$" and
// every backslash are literal. A group that took no part gives "".
QString ExpandTemplate(QStringView Template, const QRegularExpressionMatch& Match, QStringView Text);

// Text with every match of Pattern replaced through ExpandTemplate. A pattern the engine
// refuses leaves Text unchanged.
QString ReplaceAll(const QString& Text, const QString& Pattern, const QString& Template);

} // namespace qv::regexp
