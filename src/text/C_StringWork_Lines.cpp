// C_StringWork: EvaluateLine, one line of free text as an expression.
#include "common/B_SortShapeRange.h"
#include "common/DoubleText.h"
#include "common/PinYin.h"
#include "common/Rnd.h"
#include "text/C_StringWork.h"
#include "text/C_StringWork_Matches.h"
#include "text/clsCalc.h"

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

void replaceAll(QString& s, const char16_t* from, const char16_t* to) {
    s.replace(QString::fromUtf16(from), QString::fromUtf16(to));
}

} // namespace

QString EvaluateLine(const QString& Line, double& Value) {
    const clsCalc calc;
    QString s = Line;

    if (s.contains(u"Rnd"))
        s.replace(u"Rnd"_s, PlainDecimalText(Rnd()));

    if (!s.isEmpty()) {
        StringWorkParams none;
        DoTextOpOnString(QStringLiteral("中数->阿数"), s, none);
        s = ChineseDigitsToArabic(s, false);
        s.replace(u"\r\n"_s, u" "_s);
        s.replace(u'\t', u' ');
        s.replace(QChar(11), u' ');
        s = CollapseSpaces(s);
    }

    s.replace(u' ', u'+');
    s.replace(u'加', u'+');
    s.replace(u'减', u'-');
    s.replace(u'×', u'*');
    s.replace(u'乘', u'*');
    s.replace(u'除', u'/');

    s = GetPinYinByTable(s, false, QString());
    static const char16_t* const words[][2] = {
        {u"jian", u"-"},      {u"jia", u"+"},       {u"cheng", u"*"},     {u"chu", u"/"},
        {u"zuokuohao", u"("}, {u"youkuohao", u")"}, {u"kuohaowan", u")"}, {u"kuohao", u"("},
    };
    for (const auto& w : words)
        replaceAll(s, w[0], w[1]);
    s.replace(u'（', u'(');
    s.replace(u'）', u')');

    // The last four rules are not the line's own: a blank beside "*" or "/" became a "+"
    // above, and "2 × 3" would be worked as 2 + (×3) = 2.
    static const char16_t* const signs[][2] = {
        {u"++", u"+"}, {u"-+", u"-"}, {u"++", u"+"}, {u"--", u"+"}, {u"+-", u"-"},
        {u"+*", u"*"}, {u"*+", u"*"}, {u"+/", u"/"}, {u"/+", u"/"},
    };
    for (const auto& rule : signs)
        s = calc.ResolveStringCC(s, {QString::fromUtf16(rule[0]), QString::fromUtf16(rule[1])});

    static const char16_t* const points[][2] = {
        {u"+.", u"+0."}, {u"-.", u"-0."}, {u"/.", u"/0."}, {u"*.", u"*0."}, {u"\\.", u"\\0."},
    };
    for (const auto& p : points)
        replaceAll(s, p[0], p[1]);
    s.remove(u' ');

    static const QRegularExpression oldResult = stringwork::CompiledPattern(u"=(?: *[\\+\\-]? *\\d+(?:\\.\\d*)?)*");
    s.remove(oldResult);

    QString k;
    k.reserve(s.size());
    bool operatorSeen = false;
    for (QChar c : s) {
        if (QStringView(u"0123456789.+-*\\/()").contains(c))
            k += c;
        if (QStringView(u"+-*/\\").contains(c))
            operatorSeen = true;
    }
    if (k.isEmpty())
        return QString();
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
    if (result.startsWith(u"-."))
        result.insert(1, u'0');
    else if (result.startsWith(u'.'))
        result.prepend(u'0');
    return k + u'=' + result;
}

} // namespace qv
