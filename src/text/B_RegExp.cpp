// B_RegExp: the pair and brace check, the quantifier reader, the group count, the two
// converters the analyser compares range ends with, and the group list.
#include "text/B_RegExp.h"

#include <cmath>
#include <limits>

namespace qv::B_RegExp {

namespace {

// A NUL character. The pair check uses it to hide escaped metacharacters, and the group list uses
// it to separate a group's number from its text.
const QChar kNul(u'\0');

// Only space and tab count as blanks, so any other white space ends a number: "1\n" is not
// numeric, but " 3 " is.
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A text that reads as a number: blanks, an optional sign, digits with an optional
// decimal point, an optional exponent, blanks.
bool isNumeric(QStringView t) {
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && isBlank(t[i]))
        ++i;
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    // Digits before and after the point are counted together, so "5." and ".5" pass while a lone
    // "." or a bare sign fails.
    qsizetype digits = 0;
    while (i < n && isDigit(t[i]))
        ++i, ++digits;
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && isDigit(t[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    // An exponent needs digits of its own, so "1e" fails and "1e3" passes. The final check then
    // demands that the scan reach the end, so "3 4" fails.
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        qsizetype expDigits = 0;
        while (i < n && isDigit(t[i]))
            ++i, ++expDigits;
        if (expDigits == 0)
            return false;
    }
    while (i < n && isBlank(t[i]))
        ++i;
    return i == n;
}

// The leading number of a text (blanks, sign, digits, point, exponent); 0 when none.
double leadingNumber(QStringView t) {
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && isBlank(t[i]))
        ++i;
    const qsizetype from = i;
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(t[i]))
        ++i, ++digits;
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && isDigit(t[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    // The exponent is taken only when digits follow it, so "12e" and "12e+" read as 12 and "12e2"
    // as 1200. Anything after the number is ignored, so "3.5abc" gives 3.5.
    qsizetype end = i;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (t[j] == u'+' || t[j] == u'-'))
            ++j;
        if (j < n && isDigit(t[j])) {
            while (j < n && isDigit(t[j]))
                ++j;
            end = j;
        }
    }
    return t.mid(from, end - from).toString().toDouble();
}

// Whole numbers as the bounds are compared: halves to even.
double wholeNumber(QStringView t) { return std::nearbyint(leadingNumber(t)); }

// Judges the text between one "{" and its "}". It answers "" for a valid count: "3", "2," and
// "2,5" pass. "" is unfinished, "1,2,3" has two commas, ",3" lacks its lower bound, and "5,2" has
// an upper bound below the lower once both are rounded to whole numbers.
QString braceMessage(QStringView inside) {
    static const QString unfinished = QStringLiteral("重复次数输入未完成");
    if (inside.isEmpty())
        return unfinished;
    const qsizetype commas = inside.count(u',');
    if (commas >= 2)
        return QStringLiteral("重复次数格式错误，只能出现一个英文逗号");
    if (commas == 0)
        return isNumeric(inside) ? QString() : QStringLiteral("重复次数格式错误，非数字");
    const qsizetype comma = inside.indexOf(u',');
    const QStringView lower = inside.left(comma);
    const QStringView upper = inside.mid(comma + 1);
    if (lower.isEmpty())
        return QStringLiteral("重复下限次数格式错误，为空");
    if (!isNumeric(lower))
        return QStringLiteral("重复次数格式错误，逗号左侧非数字");
    // An open upper bound ("2,") needs no comparison.
    if (upper.isEmpty())
        return {};
    if (!isNumeric(upper))
        return QStringLiteral("重复次数格式错误，逗号右侧非数字");
    if (wholeNumber(upper) < wholeNumber(lower))
        return QStringLiteral("重复次数格式错误，上限小于下限");
    return {};
}

} // namespace

QString CheckRegExpPairs(const QString& Pattern) {
    // Escaped metacharacters take no part, and keep their width.
    QString copy = Pattern;
    // Each escape becomes two NULs. The copy keeps the pattern's width, and no masked character
    // can take part in the combinations below.
    const QString nulPair(2, kNul);
    for (const QChar c : QStringView(u"()*+?{}|\\^.,$[]-")) {
        const QString escaped = QString(u'\\') + c;
        copy.replace(escaped, nulPair);
    }

    // These are adjacent pairs the check refuses: stacked quantifiers ("**", "+*"), a quantifier
    // right after a bar, anchor or opening bracket ("|*", "^+", "(*"), and doubled boundaries.
    // They are tested in list order, and the first one found anywhere in the copy is named in the
    // message.
    static const char16_t* const kForbidden[] = {
        u"**", u"++", u"!!", u"^^", u"??", u"$$", u"*+", u"+*", u"?*", u"?+", u"}*", u"}+",
        u"}?", u"*{", u"+{", u"?{", u"|*", u"|?", u"|+", u"|)", u"^*", u"^+", u"^?", u"$*",
        u"$+", u"$?", u"[*", u"[+", u"[?", u"(+", u"(*", u"]^", u")^", u"}^", u"\\b\\b", u"\\B\\B"};
    for (const char16_t* combination : kForbidden) {
        const QString c = QString::fromUtf16(combination);
        if (copy.contains(c))
            return QStringLiteral("出现错误字符组合") + c;
    }

    static const QString unpaired = QStringLiteral("重复次数格式错误，没有成对的{}");
    // The counts must agree before the pairing loop. That loop pairs each "{" with the first "}"
    // after it, so "}{" passes this count and then finds its "{" unclosed.
    if (copy.count(u'{') != copy.count(u'}'))
        return unpaired;

    qsizetype from = 0;
    while (true) {
        const qsizetype open = copy.indexOf(u'{', from);
        if (open < 0)
            return {};
        const qsizetype close = open + 1 < copy.size() ? copy.indexOf(u'}', open + 1) : -1;
        if (close < 0)
            return unpaired;
        const QString message = braceMessage(QStringView(copy).mid(open + 1, close - open - 1));
        if (!message.isEmpty())
            return message;
        // Scanning resumes after the "}", so each pair is judged once, and the first failing
        // inside decides the message.
        from = close + 1;
    }
}

// The quantifier at the start of Rest; answers its length (0 when there is none).
qsizetype QuantifierAt(QStringView Rest, QString& Quantifier, QString& Description) {
    // Both outputs are cleared first, so a Rest without a quantifier leaves them "" and the answer
    // is 0.
    Quantifier.clear();
    Description.clear();
    if (Rest.isEmpty())
        return 0;
    const QChar first = Rest[0];
    const bool lazy = Rest.size() > 1 && Rest[1] == u'?';
    if (first == u'*') {
        Quantifier = lazy ? QStringLiteral("*?") : QStringLiteral("*");
        Description = lazy ? QStringLiteral("出现一次,没有也可(匹配结果尽量短)")
                           : QStringLiteral("出现多次,没有也可(匹配结果长短均可)");
    } else if (first == u'+') {
        Quantifier = lazy ? QStringLiteral("+?") : QStringLiteral("+");
        Description = lazy ? QStringLiteral("出现多次,至少一次(匹配结果尽量短)")
                           : QStringLiteral("出现多次,至少一次(匹配结果长短均可)");
    } else if (first == u'?') {
        Quantifier = QStringLiteral("?");
        Description = QStringLiteral("出现一次,没有也可(匹配结果长短均可)");
    } else if (first == u'{') {
        const qsizetype close = Rest.indexOf(u'}');
        if (close < 0)
            return 0; // the pair check has run before: every "{" has its "}"
        // The brace quantifier runs to the first "}" and its inside is not checked again. "{2,5}"
        // reads as 2 to 5 with length 5, "{3}" as exactly 3, and "{2,}" as at least 2.
        Quantifier = Rest.left(close + 1).toString();
        const QStringView inside = QStringView(Quantifier).mid(1, Quantifier.size() - 2);
        const qsizetype comma = inside.indexOf(u',');
        if (comma < 0) {
            Description = QStringLiteral("严格出现") + inside.toString() + QStringLiteral("次");
        } else {
            const QStringView n = inside.left(comma);
            const QStringView m = inside.mid(comma + 1);
            Description = m.isEmpty() ? QStringLiteral("尽量多次出现,但至少出现") + n.toString() + QStringLiteral("次")
                                      : QStringLiteral("可出现") + n.toString() + QStringLiteral("-") + m.toString() + QStringLiteral("次");
        }
    }
    return Quantifier.size();
}

bool ReadQuantifier(QString& Rest, QString& Quantifier, QString& Description) {
    const qsizetype length = QuantifierAt(Rest, Quantifier, Description);
    Rest.remove(0, length);
    return length > 0;
}

qint32 CountCaptureGroups(const QString& Pattern) {
    QString copy = Pattern;
    // "\(" is removed before "(?:" and the others. So "(a)(?:b)\(c" becomes "(a)b)c" and counts
    // one group.
    for (const char16_t* masked : {u"\\(", u"(?:", u"(?=", u"(?!"})
        copy.remove(QString::fromUtf16(masked));
    return qint32(copy.count(u'('));
}

QString DecodeUnicodeEscapes(const QString& Text) {
    // The escapes found in the text as given, each replaced everywhere in turn.
    QStringList found;
    const qsizetype n = Text.size();
    auto isWord = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    };
    for (qsizetype i = 0; i + 5 < n; ++i) {
        if (Text[i] != u'\\' || Text[i + 1] != u'u')
            continue;
        if (isWord(Text[i + 2]) && isWord(Text[i + 3]) && isWord(Text[i + 4]) && isWord(Text[i + 5])) {
            found << Text.mid(i, 6);
            i += 5;
        }
    }
    QString out = Text;
    for (const QString& escape : found) {
        bool ok = false;
        const uint code = escape.mid(2).toUInt(&ok, 16);
        if (ok) // word characters that are no hexadecimal digits stay as they are
            out.replace(escape, QString(QChar(char16_t(code))));
    }
    return out;
}

QString ConvertNumberBase(const QString& Text, qint32 ToBase, qint32 FromBase, qint32 Width) {
    constexpr double kTwo31 = 2147483648.0;
    if (FromBase == 0)
        FromBase = 10;
    double decimal = 0;
    if (FromBase == 10) {
        // A decimal text is read through its leading number, so "12abc" is 12 and "abc" is 0. A
        // size of 2^31 or more is refused before the bases are checked.
        decimal = leadingNumber(Text);
        if (decimal >= kTwo31 || decimal <= -kTwo31)
            return {};
    }
    if (FromBase < 2 || FromBase > 36 || ToBase < 2 || ToBase > 36)
        return {};

    // Writes the digits of a positive value, most significant first, with upper-case letters from
    // 10 on. Zero yields no digit, which becomes zeros only when padded to a positive Width.
    auto write = [ToBase](qint64 value) {
        QString digits;
        while (value > 0) {
            const int d = int(value % ToBase);
            digits.prepend(QChar(char16_t(d < 10 ? u'0' + d : u'A' + d - 10)));
            value /= ToBase;
        }
        return digits;
    };

    if (FromBase == 10 && decimal < 0) {
        if (Width <= 0)
            return {};
        // The value is rounded, 2^31 is added, and the result is cut or padded to exactly Width
        // digits. For example, -1 in base 16 becomes 2147483647, which is "7FFFFFFF" at Width 8
        // and "FFFF" at Width 4.
        const QString digits = write(qint64(std::nearbyint(decimal)) + qint64(kTwo31));
        return digits.rightJustified(Width, u'0').right(Width);
    }

    qint64 value = 0;
    if (FromBase == 10) {
        value = qint64(std::nearbyint(decimal));
    } else {
        if (Text.trimmed().startsWith(u'-'))
            return {};
        constexpr qint64 kMost = std::numeric_limits<qint32>::max();
        qint64 place = 1;
        // Digits are read from the right with a growing place value. In bases above 10, a
        // character other than 0–9 counts its code minus 55, so "A" is 10 and "FF" gives 15 +
        // 15×16 = 255. In bases up to 10 such characters count 0.
        for (qsizetype i = Text.size() - 1; i >= 0; --i) {
            const QChar c = Text[i];
            qint64 digit = 0;
            if (isDigit(c))
                digit = c.unicode() - u'0';
            else if (FromBase > 10)
                digit = qint64(c.unicode()) - 55;
            value += digit * place;
            // Once the running total passes 2^31 − 1 in either direction, the text is refused.
            if (value > kMost || value < -kMost)
                return {};
            if (i > 0) {
                place *= FromBase;
                if (place > kMost * 64) // no later digit could keep the value in range
                    place = kMost * 64;
            }
        }
        // A total can turn negative from a character coded below 55, such as a space, in a base
        // above 10.
        if (value < 0)
            return {};
    }
    const QString digits = write(value);
    // Padding only lengthens here; a result longer than Width is kept whole.
    return Width > digits.size() ? digits.rightJustified(Width, u'0') : digits;
}

bool GetRegExpGroups(const QString& Pattern, QStringList& Groups) {
    Groups.clear();
    if (Pattern.isEmpty())
        return false;
    std::vector<RegExpToken> tokens;
    if (!AnalyseRegExp(Pattern, tokens).isEmpty())
        return false;
    for (const RegExpToken& t : tokens) {
        // The analyser makes one Kind 6 token per capturing "(", in pattern order. So
        // "(a)(?:b)(c)" yields "1" NUL "(a)" and "2" NUL "(c)".
        if (t.Kind == 6)
            Groups << QString::number(Groups.size() + 1) + kNul + t.Text;
    }
    return !Groups.isEmpty();
}

} // namespace qv::B_RegExp
