// C_StringWork: EvaluateLine, one line of free text as an expression.
#include "common/B_SortShapeRange.h"
#include "common/DoubleText.h"
#include "common/PinYin.h"
#include "common/Rnd.h"
#include "text/C_StringWork.h"
#include "text/C_StringWork_Matches.h"
#include "text/clsCalc.h"
#include "text/clsCalc_Scan.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

void replaceAll(QString& s, const char16_t* from, const char16_t* to) {
    s.replace(QString::fromUtf16(from), QString::fromUtf16(to));
}

} // namespace

// Cleans a line of free text into an arithmetic expression and evaluates it, answering
// "expression=result" and setting Value. Without any operator, the cleaned text is answered
// unevaluated. An empty result, unbalanced parentheses, a failed evaluation or an unreadable
// result give an empty answer. Of these, only the failed evaluation sets Value, to 0.
QString EvaluateLine(const QString& Line, double& Value) {
    static constexpr calc::AsciiSet operators("+-*/\\");
    const clsCalc calc;
    QString s = Line;

    // One random value replaces every "Rnd" in the line.
    if (s.contains(u"Rnd"))
        s.replace(u"Rnd"_s, PlainDecimalText(Rnd()));

    if (!s.isEmpty()) {
        StringWorkParams none;
        DoTextOpOnString(QStringLiteral("中数->阿数"), s, none);
        s = ChineseDigitsToArabic(s, false);
        // CR LF, TAB and vertical tab become blanks, which are then passed through CollapseSpaces
        // before the loop below turns blanks into "+".
        s.replace(u"\r\n"_s, u" "_s);
        s.replace(u'\t', u' ');
        s.replace(QChar(11), u' ');
        s = CollapseSpaces(s);
    }

    // Blanks and the operator words, one character each.
    for (QChar& c : s) {
        switch (c.unicode()) {
        // A blank is taken as addition, so "3 加 4" becomes "3+++4" and is left to the sign rules.
        case u' ': case u'加': c = u'+'; break;
        case u'减': c = u'-'; break;
        case u'×': case u'乘': c = u'*'; break;
        case u'除': c = u'/'; break;
        default: break;
        }
    }

    // Only Chinese characters have pinyin, and only letters can form the words.
    if (std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() >= 0x80; }))
        s = GetPinYinByTable(s, false, QString());
    if (std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'a' && c <= u'z'; })) {
        // Longer words come before their prefixes: "jian" before "jia", and the three bracket
        // words before "kuohao". Otherwise "jian" would become "+n".
        static const char16_t* const words[][2] = {
            {u"jian", u"-"},      {u"jia", u"+"},       {u"cheng", u"*"},     {u"chu", u"/"},
            {u"zuokuohao", u"("}, {u"youkuohao", u")"}, {u"kuohaowan", u")"}, {u"kuohao", u"("},
        };
        for (const auto& w : words)
            replaceAll(s, w[0], w[1]);
    }
    s.replace(u'（', u'(');
    s.replace(u'）', u')');

    // The last four rules are not the line's own: a blank beside "*" or "/" became a "+"
    // above, and "2 × 3" would be worked as 2 + (×3) = 2.
    if (calc::HasAdjacentPair(s, calc::AsciiSet("+-*/"))) {
        static const char16_t* const signs[][2] = {
            {u"++", u"+"}, {u"-+", u"-"}, {u"++", u"+"}, {u"--", u"+"}, {u"+-", u"-"},
            {u"+*", u"*"}, {u"*+", u"*"}, {u"+/", u"/"}, {u"/+", u"/"},
        };
        for (const auto& rule : signs)
            s = calc.ResolveStringCC(s, {QString::fromUtf16(rule[0]), QString::fromUtf16(rule[1])});
    }

    // A point right after an operator gets a leading zero ("+." becomes "+0.").
    if (s.contains(u'.')) {
        QString withZeros;
        withZeros.reserve(s.size() + 8);
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (s[i] == u'.' && i > 0 && operators(s[i - 1]))
                withZeros += u'0';
            withZeros += s[i];
        }
        s = withZeros;
    }
    s.remove(u' ');

    // A previous result is dropped, signs included. "3+4 = 7" arrives here as "3+4+=+7" and loses
    // "=+7"; the trailing "+" is chopped below, leaving "3+4".
    static const regexp::Regex oldResult = stringwork::CompiledPattern(u"=(?: *[\\+\\-]? *\\d+(?:\\.\\d*)?)*");
    s = regexp::ReplaceAll(s, oldResult, QString());

    QString k;
    k.reserve(s.size());
    bool operatorSeen = false;
    // Any other character, letters and "=" included, is dropped.
    static constexpr calc::AsciiSet kept("0123456789.+-*\\/()");
    for (QChar c : s) {
        if (kept(c))
            k += c;
        if (operators(c))
            operatorSeen = true;
    }
    if (k.isEmpty())
        return QString();
    // One trailing operator is chopped, a leading "*" or "/" is dropped, and a leading sign gets a
    // 0: "-3+4" becomes "0-3+4".
    if (QStringView(u"+-*/=").contains(k.back()))
        k.chop(1);
    if (!k.isEmpty()) {
        if (QStringView(u"*/=").contains(k.front()))
            k.remove(0, 1);
        if (k.startsWith(u'+') || k.startsWith(u'-'))
            k.prepend(u'0');
    }
    if (k.isEmpty())
        return QString();
    // A bare number such as "12" is answered as it is, without "=" and without touching Value.
    if (!operatorSeen)
        return k;
    if (CountSubString(k, QStringLiteral("(")) != CountSubString(k, QStringLiteral(")")))
        return QString();

    qint32 code = 0;
    QString result = calc.Evaluate(k, code);
    if (code != 0) {
        Value = 0;
        return QString();
    }
    double v = 0;
    if (!TextToDouble(result, v))
        return QString();
    Value = v;
    // The result gets a leading zero before a point: "-.5" becomes "-0.5" and ".5" becomes "0.5".
    if (result.startsWith(u"-."))
        result.insert(1, u'0');
    else if (result.startsWith(u'.'))
        result.prepend(u'0');
    return k + u'=' + result;
}

} // namespace qv
