// C_StringWork: DoTextOpOnString, the named text operations on one string.
#include "common/B_StrFunctions.h"
#include "common/DoubleText.h"
#include "text/C_StringWork.h"
#include "text/C_StringWork_Matches.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace qv {

using stringwork::CollectMatches;
using stringwork::CompiledPattern;
using stringwork::RewriteMatches;

namespace {

const regexp::Regex& numberPattern() {
    static const regexp::Regex re = CompiledPattern(u"\\d+(?:\\.\\d*)?");
    return re;
}

// The value as "数字自变" writes it. Double writing already puts a "0" before a leading
// point ("0.5", "-0.5").
QString valueText(double value) {
    return DoubleToText(value);
}

// Every number n becomes the value of the line n followed by Expression. A number whose
// line gives no value (it fails, or holds no operator) stays as it was, and Sum takes
// its value. Worked from the last number to the first, so Sum ends with the first one's.
void numberTransform(QString& text, StringWorkParams& params) {
    const std::vector<RegexMatchRecord> matches = CollectMatches(numberPattern(), text);
    std::vector<QString> replacements(matches.size());
    for (size_t i = matches.size(); i-- > 0;) {
        const QString& number = matches[i].Value;
        params.Sum = 0;
        const QString line = EvaluateLine(number + params.Expression, params.Sum);
        if (line.contains(u'=')) {
            replacements[i] = valueText(params.Sum);
        } else {
            replacements[i] = number;
            params.Sum = 0;
            TextToDouble(number, params.Sum);
        }
    }
    text = RewriteMatches(text, matches,
                          [&](const RegexMatchRecord& m) { return replacements[size_t(&m - matches.data())]; });
}

void numberGaps(QString& text, const QString& gapFlags) {
    const QString before = gapFlags.startsWith(u'0') ? QString() : u" "_s;
    const QString after = gapFlags.endsWith(u'0') ? QString() : u" "_s;
    text = RewriteMatches(text, CollectMatches(numberPattern(), text),
                          [&](const RegexMatchRecord& m) { return before + m.Value + after; });
}

// "累加": the numbers and expressions of the text joined into one line and evaluated. A
// text that gives no line (unbalanced parentheses, nothing to add) stays as it was.
void sumText(QString& text) {
    static const regexp::Regex oldTotal = CompiledPattern(u"(=(?: *\\d+(?:\\.\\d*)?)*)");
    static const regexp::Regex sumRun = CompiledPattern(u"[\\(\\)\\d\\.=\\+\\*/\\^\\- \\\\]+");
    QString t = text;
    if (regexp::HasMatch(oldTotal, t)) {
        t.remove(u' ');
        t = regexp::ReplaceAll(t, oldTotal, u"\r\n"_s);
    }
    QString joined;
    for (const RegexMatchRecord& run : CollectMatches(sumRun, t)) {
        if (!joined.isEmpty())
            joined += u'+';
        joined += run.Value;
    }
    double total = 0;
    const QString line = EvaluateLine(joined, total);
    if (!line.isEmpty())
        text = line;
}

// "计算": every expression run of every line replaced by its line. A run that gives
// nothing stays as it was.
void calculateLines(QString& text) {
    static const regexp::Regex oldResult = CompiledPattern(u"=(?: *[\\+\\-]? *\\d+(?:\\.\\d*)?)*");
    static const regexp::Regex calcRun = CompiledPattern(u"[\\(\\)\\d\\.=\\+\\*/\\^\\- ]+");
    if (regexp::HasMatch(oldResult, text)) {
        text.remove(u' ');
        text = regexp::ReplaceAll(text, oldResult, QString());
    }
    QStringList lines = text.split(u"\r\n"_s);
    for (qsizetype l = lines.size(); l-- > 0;) {
        const std::vector<RegexMatchRecord> runs = CollectMatches(calcRun, lines[l]);
        std::vector<QString> replacements(runs.size());
        for (size_t i = runs.size(); i-- > 0;) {
            double ignored = 0;
            const QString line = EvaluateLine(runs[i].Value, ignored);
            replacements[i] = line.isEmpty() ? runs[i].Value : line;
        }
        lines[l] = RewriteMatches(lines[l], runs,
                                  [&](const RegexMatchRecord& m) { return replacements[size_t(&m - runs.data())]; });
    }
    text = lines.join(u"\r\n"_s);
}

// "删除空行": every run of CR LF pairs becomes one pair, as replacing double pairs until
// none is left does.
void removeEmptyLines(QString& text) {
    if (!text.contains(u"\r\n\r\n"))
        return;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            if (!out.endsWith(u"\r\n"))
                out += u"\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    text = out;
}

} // namespace

void DoTextOpOnString(const QString& OperationName, QString& Text, StringWorkParams& Params) {
    Text.replace(QChar(0xA0), u' ');
    const QString& op = OperationName;
    if (op == u"自定义替换") {
        if (!Params.FindText.isEmpty())
            Text.replace(Params.FindText, Params.ReplaceText);
    } else if (op == u"数字自变") {
        numberTransform(Text, Params);
    } else if (op == u"数字空隔") {
        numberGaps(Text, Params.GapFlags);
    } else if (op == u"阿数->中数") {
        Text = NumbersToChineseInText(Text, Params.SimpleDigits, Params.MoneyMode);
    } else if (op == u"中数->阿数") {
        Text = ChineseNumbersToArabicInText(Text, Params.MoneyMode);
    } else if (op == u"繁体转简体") {
        Text = ToSimplifiedChinese(Text);
    } else if (op == u"简体转繁体") {
        Text = ToTraditionalChinese(Text);
    } else if (op == u"累加") {
        sumText(Text);
    } else if (op == u"计算") {
        calculateLines(Text);
    } else if (op == u"删除头尾及重复空格") {
        Text = CollapseSpaces(Text);
    } else if (op == u"标点符号->空格") {
        Text = PunctuationToSpaces(Text, Params.PunctChars);
    } else if (op == u"删除空行") {
        removeEmptyLines(Text);
    }
}

} // namespace qv
