#include "text/RegExpDialect.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace qv::regexp {

namespace {

bool isHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isOctal(QChar c) { return c >= u'0' && c <= u'7'; }

QString codeUnit(uint code) { return QStringLiteral("\\x{%1}").arg(code, 0, 16); }

// Reads an octal escape whose digits start at p[i] (a digit): at most three octal digits
// when the first is 0-3, two when it is 4-7. "\8" and "\9" are the digits themselves.
QString octalEscape(const QString& p, qsizetype& i) {
    const QChar first = p[i];
    if (!isOctal(first)) {
        ++i;
        return QString(first);
    }
    const int most = first <= u'3' ? 3 : 2;
    uint value = 0;
    int taken = 0;
    while (taken < most && i < p.size() && isOctal(p[i])) {
        value = value * 8 + uint(p[i].unicode() - u'0');
        ++i;
        ++taken;
    }
    return codeUnit(value);
}

// Capturing groups of PCRE2 that an opening "(" at p[i] starts: a bare "(" and the named
// forms "(?<name>", "(?'name'", "(?P<name>".
bool opensCapture(const QString& p, qsizetype i) {
    if (i + 1 >= p.size() || p[i + 1] != u'?')
        return true;
    if (i + 2 >= p.size())
        return false;
    const QChar c = p[i + 2];
    if (c == u'\'')
        return true;
    if (c == u'<')
        return i + 3 < p.size() && p[i + 3] != u'=' && p[i + 3] != u'!';
    return c == u'P' && i + 3 < p.size() && p[i + 3] == u'<';
}

// One escape at p[i] == '\'. Outside a class, "\1" … "\99" are back-references when that
// many groups were opened before (two digits when both fit, else one); the rest are
// octal characters. A back-reference to a group that took no part matches the empty
// text, as in the older engine.
QString translateEscape(const QString& p, qsizetype& i, bool inClass, int groupsOpened) {
    if (i + 1 >= p.size()) {
        ++i;
        return QStringLiteral("\\");
    }
    const QChar c = p[i + 1];
    if (c == u'u') {
        if (i + 5 < p.size() && isHex(p[i + 2]) && isHex(p[i + 3]) && isHex(p[i + 4]) && isHex(p[i + 5])) {
            const uint code = p.mid(i + 2, 4).toUInt(nullptr, 16);
            i += 6;
            return codeUnit(code);
        }
        i += 2; // "\u" without four hex digits is the letter
        return QStringLiteral("u");
    }
    if (c == u'v') {
        i += 2;
        return codeUnit(0x0b);
    }
    if (isDigit(c)) {
        if (!inClass && c != u'0') {
            const int one = c.unicode() - u'0';
            if (i + 2 < p.size() && isDigit(p[i + 2])) {
                const int two = one * 10 + (p[i + 2].unicode() - u'0');
                if (two <= groupsOpened) {
                    i += 3;
                    return QStringLiteral("(?:(?(%1)\\g{%1}|))").arg(two);
                }
            }
            if (one <= groupsOpened) {
                i += 2;
                return QStringLiteral("(?:(?(%1)\\g{%1}|))").arg(one);
            }
        }
        ++i;
        return octalEscape(p, i);
    }
    i += 2;
    return p.mid(i - 2, 2);
}

} // namespace

QString TranslatePattern(const QString& p) {
    QString out;
    out.reserve(p.size() + 16);
    // Newlines are line feeds only, whatever the library was built with: "." matches a
    // carriage return as it did.
    out += QStringLiteral("(*LF)");
    int groupsOpened = 0;
    bool inClass = false;
    qsizetype i = 0;
    const qsizetype n = p.size();
    while (i < n) {
        const QChar c = p[i];
        if (c == u'\\') {
            out += translateEscape(p, i, inClass, groupsOpened);
            continue;
        }
        if (inClass) {
            if (c == u']')
                inClass = false;
            if (c == u'[') // literal in the older engine; PCRE2 would read "[:" forms
                out += u'\\';
            out += c;
            ++i;
            continue;
        }
        switch (c.unicode()) {
        case u'[':
            // A "]" right after the opening ends the class: "[]" matches nothing and "[^]"
            // any character.
            if (i + 1 < n && p[i + 1] == u']') {
                out += QStringLiteral("[^\\x{0}-\\x{10ffff}]");
                i += 2;
            } else if (i + 2 < n && p[i + 1] == u'^' && p[i + 2] == u']') {
                out += QStringLiteral("[\\x{0}-\\x{10ffff}]");
                i += 3;
            } else {
                inClass = true;
                const bool negated = i + 1 < n && p[i + 1] == u'^';
                out += negated ? QStringLiteral("[^") : QStringLiteral("[");
                i += negated ? 2 : 1;
            }
            break;
        case u'$':
            out += QStringLiteral("\\z"); // the end of the text, also before a final line feed
            ++i;
            break;
        case u'(':
            if (opensCapture(p, i))
                ++groupsOpened;
            out += c;
            ++i;
            break;
        default:
            out += c;
            ++i;
        }
    }
    return out;
}

QRegularExpression CompilePattern(const QString& Pattern, bool IgnoreCase) {
    static QMutex mutex;
    static QHash<QString, QRegularExpression> cache[2];
    constexpr qsizetype kMostKept = 256;
    QHash<QString, QRegularExpression>& kept = cache[IgnoreCase ? 1 : 0];
    {
        QMutexLocker lock(&mutex);
        const auto it = kept.constFind(Pattern);
        if (it != kept.cend())
            return *it;
    }
    QRegularExpression re(TranslatePattern(Pattern),
                          IgnoreCase ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
    re.optimize();
    QMutexLocker lock(&mutex);
    if (kept.size() >= kMostKept)
        kept.clear();
    kept.insert(Pattern, re);
    return re;
}

MatchIterator::MatchIterator(const QRegularExpression& Compiled, const QString& Text)
    : m_re(Compiled), m_subject(Text) {
    if (!m_re.isValid()) {
        m_done = true;
        return;
    }
    // The matcher is told not to check the text on each call (that would cost the whole
    // text per match), so the text it sees must be well formed.
    if (!m_subject.isValidUtf16()) {
        QChar* d = m_subject.data();
        const qsizetype n = m_subject.size();
        for (qsizetype k = 0; k < n; ++k) {
            if (d[k].isHighSurrogate() && k + 1 < n && d[k + 1].isLowSurrogate())
                ++k;
            else if (d[k].isSurrogate())
                d[k] = QChar(QChar::ReplacementCharacter);
        }
    }
}

bool MatchIterator::Next() {
    if (m_done || m_next > m_subject.size()) {
        m_done = true;
        return false;
    }
    m_match = m_re.match(m_subject, m_next, QRegularExpression::NormalMatch,
                         QRegularExpression::DontCheckSubjectStringMatchOption);
    if (!m_match.hasMatch()) {
        m_done = true;
        return false;
    }
    const qsizetype start = m_match.capturedStart(0);
    const qsizetype end = m_match.capturedEnd(0);
    if (end > start) {
        m_next = end;
    } else {
        m_next = end + 1;
        if (end + 1 < m_subject.size() && m_subject[end].isHighSurrogate() && m_subject[end + 1].isLowSurrogate())
            ++m_next;
    }
    return true;
}

namespace {
QStringView capturedView(const QRegularExpressionMatch& m, int group, QStringView text) {
    const qsizetype start = m.capturedStart(group);
    if (start < 0)
        return {};
    return text.mid(start, m.capturedLength(group));
}
} // namespace

QString ExpandTemplate(QStringView Template, const QRegularExpressionMatch& Match, QStringView Text) {
    QString out;
    const int groups = Match.regularExpression().captureCount();
    const qsizetype n = Template.size();
    qsizetype literalFrom = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (Template[i] != u'$' || i + 1 >= n)
            continue;
        const QChar c = Template[i + 1];
        QStringView piece;
        qsizetype used = 2;
        bool expand = true;
        if (c == u'$') {
            piece = Template.mid(i, 1);
        } else if (c == u'&') {
            piece = capturedView(Match, 0, Text);
        } else if (c == u'`') {
            piece = Text.left(Match.capturedStart(0));
        } else if (c == u'\'') {
            piece = Text.mid(Match.capturedEnd(0));
        } else if (isDigit(c)) {
            const int one = c.unicode() - u'0';
            const int two = i + 2 < n && isDigit(Template[i + 2]) ? one * 10 + (Template[i + 2].unicode() - u'0') : -1;
            if (two >= 1 && two <= groups) {
                piece = capturedView(Match, two, Text);
                used = 3;
            } else if (one >= 1 && one <= groups) {
                piece = capturedView(Match, one, Text);
            } else {
                expand = false;
            }
        } else {
            expand = false;
        }
        if (!expand)
            continue;
        out += Template.mid(literalFrom, i - literalFrom);
        out += piece;
        i += used - 1;
        literalFrom = i + 1;
    }
    out += Template.mid(literalFrom);
    return out;
}

QString ReplaceAll(const QString& Text, const QString& Pattern, const QString& Template) {
    const QRegularExpression re = CompilePattern(Pattern);
    if (!re.isValid())
        return Text;
    // A template without "$" is the same text at every match.
    const bool plain = !Template.contains(u'$');
    MatchIterator it(re, Text);
    QString out;
    qsizetype done = 0;
    bool any = false;
    while (it.Next()) {
        if (!any) {
            out.reserve(Text.size() + Text.size() / 4);
            any = true;
        }
        const QRegularExpressionMatch& m = it.Match();
        out += QStringView(Text).mid(done, m.capturedStart(0) - done);
        if (plain)
            out += Template;
        else
            out += ExpandTemplate(Template, m, Text);
        done = m.capturedEnd(0);
    }
    if (!any)
        return Text;
    out += QStringView(Text).mid(done);
    return out;
}

} // namespace qv::regexp
