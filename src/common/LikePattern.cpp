#include "common/LikePattern.h"

namespace qv {

namespace {
// A character inside a regular-expression character class.
QString classChar(QChar c) {
    if (c == u'\\' || c == u']' || c == u'[' || c == u'^' || c == u'-')
        return QStringLiteral("\\") + c;
    return QString(c);
}
} // namespace

QRegularExpression LikeToRegularExpression(const QString& pattern, bool caseSensitive) {
    QString rx = QStringLiteral("\\A(?:");
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'*') {
            rx += QStringLiteral("[\\s\\S]*");
        } else if (c == u'?') {
            rx += QStringLiteral("[\\s\\S]");
        } else if (c == u'#') {
            rx += QStringLiteral("[0-9]");
        } else if (c == u'[' && pattern.indexOf(u']', i + 1) > i) {
            const qsizetype close = pattern.indexOf(u']', i + 1);
            QString set = pattern.mid(i + 1, close - i - 1);
            i = close;
            const bool negated = set.startsWith(u'!');
            if (negated)
                set.remove(0, 1);
            if (set.isEmpty()) {
                // "[]" matches nothing but the empty text; "[!]" any one character.
                rx += negated ? QStringLiteral("[\\s\\S]") : QString();
                continue;
            }
            QString cls = negated ? QStringLiteral("[^") : QStringLiteral("[");
            for (qsizetype k = 0; k < set.size(); ++k) {
                // A "-" between two characters makes a range; at either end it is itself.
                if (k + 2 < set.size() && set.at(k + 1) == u'-') {
                    cls += classChar(set.at(k)) + u'-' + classChar(set.at(k + 2));
                    k += 2;
                } else {
                    cls += classChar(set.at(k));
                }
            }
            rx += cls + u']';
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    rx += QStringLiteral(")\\z");
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(rx, options);
}

bool IsLike(const QString& text, const QString& pattern) {
    return LikeToRegularExpression(pattern).match(text).hasMatch();
}

} // namespace qv
