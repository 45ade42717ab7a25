// C_StringWork: Arabic numbers to Chinese numerals and back.
#include "platform/Ui.h"
#include "text/C_StringWork.h"
#include "text/C_StringWork_Matches.h"

using namespace Qt::Literals::StringLiterals;

namespace qv {

using stringwork::CollectMatches;
using stringwork::CompiledPattern;
using stringwork::RewriteMatches;

namespace {

constexpr char16_t kSimpleDigits[] = u"零一二三四五六七八九";
constexpr char16_t kFinancialDigits[] = u"零壹贰叁肆伍陆柒捌玖";
// One unit per position from the right (position 1 first); a blank is no unit.
constexpr char16_t kSimpleUnits[] = u" 十百千 十百千 十百千 十百千";
constexpr char16_t kFinancialUnits[] = u" 拾佰仟 拾佰仟 拾佰仟 拾佰仟";
// The group units of positions 1, 5, 9 and 13.
constexpr char16_t kGroupUnits[] = u" 万亿兆";
constexpr qsizetype kUnitPositions = 16;

QChar simpleDigit(QChar asciiDigit) {
    return QChar(kSimpleDigits[asciiDigit.unicode() - u'0']);
}

bool isAsciiDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Digits with at most one point and at least one digit.
bool isDecimalNumber(const QString& t) {
    bool point = false, digit = false;
    for (QChar c : t) {
        if (isAsciiDigit(c))
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

bool isBlank(const QString& t) {
    for (QChar c : t)
        if (c != u' ')
            return false;
    return true;
}

// 1000 x thousands + 100 x hundreds + 10 x tens + the whole number `digits`, which may be
// longer than any integer type holds.
QString addToDigits(QString digits, int small) {
    qsizetype z = 0;
    while (z < digits.size() - 1 && digits[z] == u'0')
        ++z;
    digits.remove(0, z);
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    for (qsizetype i = digits.size(); i-- > 0 && small > 0;) {
        const int t = (digits[i].unicode() - u'0') + small % 10;
        digits[i] = QChar(u'0' + t % 10);
        small = small / 10 + t / 10;
    }
    if (small > 0)
        digits.prepend(QString::number(small));
    return digits;
}

} // namespace

QString NumberToChinese(const QString& Text, bool Simple, bool Money) {
    if (!isDecimalNumber(Text)) {
        if (!isBlank(Text))
            platform::ui().MsgBox(QStringLiteral("无效的数字"));
        return Text;
    }
    const qsizetype point = Text.indexOf(u'.');
    QString fraction;
    bool barePoint = false;
    if (point >= 0) {
        const QStringView f = QStringView(Text).mid(point);
        if (Money) {
            if (f.size() == 1)
                barePoint = true; // "12." as a whole amount; the point stays behind it
            else if (f.size() == 2)
                fraction = u"元"_s + simpleDigit(f[1]) + u"角"_s;
            else
                fraction = u"元"_s + simpleDigit(f[1]) + u"角"_s + simpleDigit(f[2]) + u"分"_s;
        } else {
            fraction.reserve(f.size());
            for (QChar c : f)
                fraction += c == u'.' ? QChar(u'点') : simpleDigit(c);
        }
    }
    const char16_t* digitsOf = Simple ? kSimpleDigits : kFinancialDigits;
    const char16_t* unitsOf = Simple ? kSimpleUnits : kFinancialUnits;

    // The canonical text is made from the digits themselves, so that a run of any length
    // converts (a fixed-width number would overflow on the long runs a text can hold).
    QStringView digits = QStringView(Text).left(point < 0 ? Text.size() : point);
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.mid(1);
    if (digits.isEmpty())
        digits = u"0";

    const qsizetype n = digits.size();
    QString result;
    result.reserve(2 * n + fraction.size() + 3);
    for (qsizetype i = 1; i <= n; ++i) {
        const qsizetype p = n - i + 1;
        const int digit = digits[i - 1].unicode() - u'0';
        const bool group = p % 4 == 1;
        if (digit != 0 || n == 1) {
            result += QChar(digitsOf[digit]);
            if (p <= kUnitPositions && unitsOf[p - 1] != u' ')
                result += QChar(unitsOf[p - 1]);
        } else if (!group && digits[i] != u'0') {
            result += QChar(digitsOf[0]);
        }
        if (group && p / 4 < 4 && kGroupUnits[p / 4] != u' ') {
            const bool fourZeros = i > 3 && digits.mid(i - 4, 4) == u"0000";
            if (!fourZeros)
                result += QChar(kGroupUnits[p / 4]);
        }
    }
    if (Money && point < 0)
        result += u"元整";
    else if (barePoint)
        result += u"元整.";
    else
        result += fraction;
    if (result.size() > 2 && result.startsWith(u"一十"))
        result.remove(0, 1);
    return result;
}

QString NumbersToChineseInText(const QString& Text, bool Simple, bool Money) {
    static const regexp::Regex number = CompiledPattern(u"\\d+(?:\\.\\d*)?");
    return RewriteMatches(Text, CollectMatches(number, Text),
                          [&](const RegexMatchRecord& m) { return NumberToChinese(m.Value, Simple, Money); });
}

const regexp::Regex& stringwork::ChineseNumeralPattern(bool Money) {
    // Two changes to the patterns as first written, both for amounts the converter got
    // wrong. The last digit may follow a 零 or 〇, as every earlier digit may: without it
    // 一百零五 matched as 一百 and became 100零5. The money pattern tries "整" before its
    // empty alternative: after it, "整" never matched and 一百元整 became 100整.
    static const regexp::Regex money = CompiledPattern(
        u"(?:[零〇]?[一二三四五六七八九壹贰叁肆伍陆柒捌玖][兆亿万千百十仟佰拾])*(?:[零〇]?[一二三四五六七八九壹贰叁肆伍陆柒捌玖])?[元圓圆]"
        u"(?:整|(?:(?:[零〇一二三四五六七八九壹贰叁肆伍陆柒捌玖]角)?(?:[一二三四五六七八九壹贰叁肆伍陆柒捌玖]分)?)?)");
    // The plain pattern can match the empty text, and did so at every position of the
    // text. The lookahead in front lets the engine pass over the positions where no
    // numeral can begin (every non-empty match begins with a digit, 零, 〇 or 点); the
    // non-empty matches are the same.
    static const regexp::Regex plain = CompiledPattern(
        u"(?=[零〇一二三四五六七八九壹贰叁肆伍陆柒捌玖点])"
        u"(?:[零〇]?[一二三四五六七八九壹贰叁肆伍陆柒捌玖][兆亿万千百十仟佰拾])*(?:[零〇]?[一二三四五六七八九壹贰叁肆伍陆柒捌玖])?"
        u"(?:点[零〇一二三四五六七八九壹贰叁肆伍陆柒捌玖]+)?");
    return Money ? money : plain;
}

QString ChineseNumbersToArabicInText(const QString& Text, bool Money) {
    return RewriteMatches(Text, CollectMatches(stringwork::ChineseNumeralPattern(Money), Text),
                          [Money](const RegexMatchRecord& m) { return ChineseNumeralToNumber(m.Value, Money); });
}

QString ChineseNumeralToNumber(const QString& Numeral, bool Money) {
    // A section may hold the 0 of a 零 right after 千 or 百 (1千02十, 1百05): without it
    // the section was cut there and 一千零二十 became 100020. A 0 without a unit before it
    // stays a digit of its own (二〇二四 is 2024).
    static const regexp::Regex section = CompiledPattern(
        u"(?:[123456789]千0?)?(?:[123456789]百0?)?(?:[123456789]十)?\\d?(?:\\.\\d*){0,1}(?:\\d*)*?");
    const QString s = ChineseDigitsToArabic(Numeral, Money);
    return ApplyBigUnits(RewriteMatches(s, CollectMatches(section, s),
                                        [](const RegexMatchRecord& m) { return ChineseSectionToNumber(m.Value); }));
}

QString ChineseDigitsToArabic(const QString& Text, bool Money) {
    QString t = Text;
    if (Money) {
        t.remove(u"元整"_s);
        t.remove(u"圆整"_s);
        t.remove(u"圓整"_s);
        const qsizetype before = t.size();
        t.remove(u'角');
        t.remove(u'分');
        const bool hadParts = t.size() < before;
        for (qsizetype i = t.size(); i-- > 0;) {
            const QChar c = t[i];
            if (c == u'元' || c == u'圆' || c == u'圓') {
                if (hadParts)
                    t[i] = u'.';
                else
                    t.remove(i, 1);
            }
        }
    }
    static constexpr char16_t simple[] = u"一二三四五六七八九";
    static constexpr char16_t financial[] = u"壹贰叁肆伍陆柒捌玖";
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        if (u < u'〇') // every character mapped here is a CJK character from U+3007 on
            continue;
        switch (u) {
        case u'点': c = u'.'; continue;
        case u'零': case u'〇': c = u'0'; continue;
        case u'仟': c = u'千'; continue;
        case u'萬': c = u'万'; continue;
        case u'佰': c = u'百'; continue;
        case u'拾': c = u'十'; continue;
        default: break;
        }
        for (int d = 0; d < 9; ++d) {
            if (u == simple[d] || u == financial[d]) {
                c = QChar(u'1' + d);
                break;
            }
        }
    }
    return t;
}

QString ChineseSectionToNumber(const QString& Section) {
    const qsizetype lastPoint = Section.lastIndexOf(u'.');
    const QString fraction = lastPoint < 0 ? QString() : Section.mid(lastPoint);
    QStringView rest = Section;
    int total = 0;
    for (const auto& [unit, weight] : {std::pair{u'千', 1000}, std::pair{u'百', 100}, std::pair{u'十', 10}}) {
        const qsizetype at = rest.indexOf(QChar(unit));
        if (at >= 1) {
            const QChar before = rest[at - 1];
            total += weight * (isAsciiDigit(before) ? before.unicode() - u'0' : 0);
            rest = rest.mid(at + 1);
        }
    }
    const qsizetype point = rest.indexOf(u'.');
    const QStringView whole = point < 0 ? rest : rest.left(point);
    qsizetype digitCount = 0;
    while (digitCount < whole.size() && isAsciiDigit(whole[digitCount]))
        ++digitCount;
    return addToDigits(whole.left(digitCount).toString(), total) + fraction;
}

QString ApplyBigUnits(const QString& Text) {
    QString amount;
    QStringView rest = Text;
    for (const auto& [unit, zeros] : {std::pair{u'兆', 12}, std::pair{u'亿', 8}, std::pair{u'万', 4}}) {
        const qsizetype at = rest.indexOf(QChar(unit));
        if (at < 1)
            continue;
        const QString v = rest.left(at).toString() + QString(zeros, u'0');
        // The lower amount overlays the trailing zeros of the higher one.
        amount = amount.isEmpty() ? v : amount.left(qMax<qsizetype>(0, amount.size() - v.size())) + v;
        rest = rest.mid(at + 1);
    }
    if (amount.isEmpty())
        return rest.toString();
    const qsizetype point = rest.lastIndexOf(u'.');
    const qsizetype k = point < 0 ? rest.size() : point;
    return amount.left(qMax<qsizetype>(0, amount.size() - k)) + rest.toString();
}

} // namespace qv
