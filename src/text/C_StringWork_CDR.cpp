/*
 * Applies the named text operations to the text shapes of the active selection by editing their
 * stories through host text ranges. DoTextOpInCDR checks the application, reads the selection,
 * finds text shapes recursively and opens an undo group before calling DoTextOpOnTexts. That
 * routine chooses one of three paths: the first text's edited selection through the string engine,
 * with line breaks translated both ways; the sum of all texts into a duplicated shape; or
 * RunOnStory on each story. Most story operations collect the regex matches once and rewrite them
 * from the last to the first, so earlier offsets remain valid.
 */
#include "text/C_StringWork_CDR.h"

#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "common/B_StrFunctions.h"
#include "common/DoubleText.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Door.h"
#include "text/C_StringWork_Matches.h"

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace qv {

using stringwork::CollectMatches;
using stringwork::CompiledPattern;

namespace {

constexpr QChar kLineBreak = QChar(11); // a line break inside a paragraph

const regexp::Regex& NumberPattern() {
    // Each pattern is compiled once, on first use, as a function-local static.
    static const regexp::Regex re = CompiledPattern(u"\\d+(?:\\.\\d*)?");
    return re;
}
const regexp::Regex& OldTotal() {
    // An "=" followed by numbers: a total left by an earlier sum, taken out before the texts are
    // summed again.
    static const regexp::Regex re = CompiledPattern(u"(=(?: *\\d+(?:\\.\\d*)?)*)");
    return re;
}
const regexp::Regex& SumRun() {
    static const regexp::Regex re = CompiledPattern(u"[\\(\\)\\d\\.=\\+\\*/\\^\\- \\\\]+");
    return re;
}
const regexp::Regex& OldResult() {
    // An "=" with signed numbers: a result left by an earlier 计算, deleted before the story is
    // recalculated.
    static const regexp::Regex re = CompiledPattern(u"=(?: *[\\+\\-]? *\\d+(?:\\.\\d*)?)*");
    return re;
}
const regexp::Regex& CalcRun() {
    static const regexp::Regex re = CompiledPattern(u"[\\(\\)\\d\\.=\\+\\*/\\^\\- ]+");
    return re;
}

// Rewrites the matches of a story from the last to the first, each through its own
// range: offsets of earlier matches stay valid and the story is read once.
template <class Replacement>
void RewriteStoryMatches(draw::TextRange story, const std::vector<RegexMatchRecord>& matches,
                         Replacement&& replacement) {
    // The i-- > 0 loop also ends at once on an empty vector; unchanged matches cause no host call,
    // so their format is untouched.
    for (size_t i = matches.size(); i-- > 0;) {
        const RegexMatchRecord& m = matches[i];
        const QString text = replacement(m);
        if (text != m.Value)
            story.Range(m.FirstIndex, m.FirstIndex + m.Length).SetText(text);
    }
}

// The story's line breaks as the string engine reads them, and back.
QString StoryToString(const QString& s) {
    QString out;
    out.reserve(s.size() + s.size() / 8);
    for (QChar c : s) {
        if (c == u'\r')
            out += u"\r\n";
        else if (c == kLineBreak)
            out += u'\n';
        else
            out += c;
    }
    return out;
}
QString StringToStory(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\r') {
            out += u'\r';
            // A CRLF pair goes back to one CR and a lone LF becomes character 11, so "a\r\nb\nc"
            // returns as "a\rb", character 11, "c".
            if (i + 1 < s.size() && s[i + 1] == u'\n')
                ++i;
        } else if (s[i] == u'\n') {
            out += kLineBreak;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Story.Replace until the find text is gone (a replacement may make a new occurrence).
void ReplaceWhileFound(draw::TextRange story, const QString& find, const QString& with) {
    // The check ignores case and the loop repeats until no occurrence is left.
    while (story.Text().contains(find, Qt::CaseInsensitive))
        story.Replace(find, with, false);
}

void CustomReplace(draw::TextRange story, const StringWorkParams& p) {
    if (p.FindText.isEmpty())
        return;
    story.Replace(p.FindText, p.ReplaceText, false);
    // A CR in the find text may stand for the story's other line breaks, so the search is retried
    // with character 11 and with LF, but only when the story holds them.
    if (!p.FindText.contains(u'\r'))
        return;
    if (story.Text().contains(kLineBreak)) {
        QString find = p.FindText;
        story.Replace(find.replace(u'\r', kLineBreak), p.ReplaceText, false);
    }
    if (story.Text().contains(u'\n')) {
        QString find = p.FindText;
        story.Replace(find.replace(u'\r', u'\n'), p.ReplaceText, false);
    }
}

// Each run of one format converted on its own, from the last run, so every run keeps
// its format even when a conversion changes its length.
void ConvertRuns(draw::TextRange story, QString (*convert)(const QString&)) {
    const auto runs = story.EnumRanges();
    for (int i = runs.Count(); i >= 1; --i) {
        draw::TextRange run = runs.Item(i);
        const QString before = run.Text();
        const QString after = convert(before);
        if (after != before)
            run.SetText(after);
    }
}

QString NumberValueText(const QString& number, const QString& expression) {
    double value = 0;
    // An X in the expression stands for the number, otherwise the expression is appended: number
    // "5" with "*2" evaluates "5*2" = 10, and with "X+1" evaluates "5+1".
    const QString line = expression.contains(u'X')
                             ? EvaluateLine(QString(expression).replace(u'X', number), value)
                             : EvaluateLine(number + expression, value);
    // EvaluateLine puts an "=" in its answer only when it computed a value.
    if (!line.contains(u'='))
        return number; // no value: the number stays, as on a plain string
    return DoubleToText(value);
}

void RemoveEmptyLines(draw::TextRange story) {
    static const regexp::Regex white = CompiledPattern(u"\\s+");
    RewriteStoryMatches(story, CollectMatches(white, story.Text()), [](const RegexMatchRecord& m) {
        qsizetype n = 0;
        // Only a run that begins with consecutive CRs loses them down to the last: "\r\r\r" keeps
        // "\r", while "\r \r" stays as it is.
        while (n + 1 < m.Value.size() && m.Value[n] == u'\r' && m.Value[n + 1] == u'\r')
            ++n;
        return m.Value.mid(n);
    });
}

void CalculateStory(draw::TextRange story) {
    QString text = story.Text();
    if (regexp::HasMatch(OldResult(), text)) {
        // All blanks are deleted from the story first, so each earlier result can be found as
        // typed text and deleted, together with its trailing blank or CR.
        story.Replace(u" "_s, QString(), false);
        text = story.Text();
        for (const RegexMatchRecord& m : CollectMatches(OldResult(), QString(text))) {
            QString old = m.Value;
            if (old.endsWith(u' ') || old.endsWith(u'\r'))
                old.chop(1);
            if (old.isEmpty())
                continue;
            const int at = story.Find(old, 0, true);
            if (at >= 0)
                story.Range(at, at + int(old.size())).Delete();
        }
        text = story.Text();
    }
    // Lines end at CR, LF and character 11; worked from the last.
    std::vector<std::pair<int, int>> lines;
    int start = 0;
    // The step at i == size closes the last line, so "1+2\r3*4" gives the lines (0,3) and (4,7).
    for (int i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == u'\r' || text[i] == u'\n' || text[i] == kLineBreak) {
            lines.emplace_back(start, i);
            start = i + 1;
        }
    // Lines are handled from the last, so a result that lengthens one line leaves the offsets of
    // earlier lines valid.
    for (size_t l = lines.size(); l-- > 0;) {
        const auto [from, to] = lines[l];
        const QString line = text.mid(from, to - from);
        std::vector<RegexMatchRecord> runs;
        for (RegexMatchRecord& r : CollectMatches(CalcRun(), line))
            if (!r.Value.trimmed().isEmpty()) {
                // The offset of a run is shifted from the line to the story.
                r.FirstIndex += from;
                runs.push_back(std::move(r));
            }
        RewriteStoryMatches(story, runs, [](const RegexMatchRecord& m) {
            double ignored = 0;
            const QString result = EvaluateLine(m.Value, ignored);
            // A run that fails to evaluate is kept as typed.
            return result.isEmpty() ? m.Value : result;
        });
    }
}

void SumTexts(const draw::ShapeRange& texts) {
    QString running;
    for (const draw::Shape& shape : texts.items()) {
        QString copy = shape.Text().Story().Text();
        if (regexp::HasMatch(OldTotal(), copy)) {
            copy.remove(u' ');
            // The earlier total becomes a CR, so it splits the runs and is not added again.
            copy = regexp::ReplaceAll(copy, OldTotal(), u"\r"_s);
        }
        for (const RegexMatchRecord& run : CollectMatches(SumRun(), copy)) {
            if (!running.isEmpty())
                running += u'+';
            // Runs are joined with "+": texts "3 5" and "2" give "3 5+2", in which EvaluateLine
            // also reads the blank as "+", for a total of 10.
            running += run.Value;
        }
    }
    double total = 0;
    const QString result = EvaluateLine(running, total);
    const draw::Shape first = texts.Item(1);
    // The result goes into a duplicate of the first text (items are 1-based), shifted by its own
    // height.
    const draw::Shape sum = first.Duplicate();
    sum.Text().Story().SetText(result);
    sum.SetTopY(sum.TopY() + sum.SizeHeight());
}

void RunOnStory(const QString& op, draw::TextRange story, StringWorkParams& p) {
    if (op == u"自定义替换") {
        CustomReplace(story, p);
    } else if (op == u"繁体转简体") {
        ConvertRuns(story, &ToSimplifiedChinese);
    } else if (op == u"简体转繁体") {
        ConvertRuns(story, &ToTraditionalChinese);
    } else if (op == u"数字自变") {
        RewriteStoryMatches(story, CollectMatches(NumberPattern(), story.Text()),
                            [&](const RegexMatchRecord& m) { return NumberValueText(m.Value, p.Expression); });
    } else if (op == u"数字空隔") {
        // The first flag character "0" suppresses the blank before each number and the last one
        // suppresses the blank after it; empty flags give both blanks.
        const QString before = p.GapFlags.startsWith(u'0') ? QString() : u" "_s;
        const QString after = p.GapFlags.endsWith(u'0') ? QString() : u" "_s;
        RewriteStoryMatches(story, CollectMatches(NumberPattern(), story.Text()),
                            [&](const RegexMatchRecord& m) { return before + m.Value + after; });
    } else if (op == u"阿数->中数") {
        RewriteStoryMatches(story, CollectMatches(NumberPattern(), story.Text()), [&](const RegexMatchRecord& m) {
            return NumberToChinese(m.Value, p.SimpleDigits, p.MoneyMode);
        });
    } else if (op == u"中数->阿数") {
        RewriteStoryMatches(story, CollectMatches(stringwork::ChineseNumeralPattern(p.MoneyMode), story.Text()),
                            [&](const RegexMatchRecord& m) { return ChineseNumeralToNumber(m.Value, p.MoneyMode); });
    } else if (op == u"计算") {
        CalculateStory(story);
    } else if (op == u"删除头尾及重复空格") {
        ReplaceWhileFound(story, QString(QChar(0x3000)), u" "_s);
        ReplaceWhileFound(story, u"  "_s, u" "_s);
    } else if (op == u"标点符号->空格") {
        for (QChar c : p.PunctChars)
            if (c != u' ')
                story.Replace(QString(c), u" "_s, false);
    } else if (op == u"删除空行") {
        RemoveEmptyLines(story);
    }
}

} // namespace

void DoTextOpOnTexts(const QString& OperationName, const draw::ShapeRange& Texts, StringWorkParams& Params) {
    if (Texts.Count() == 0)
        return;
    const draw::Text first = Texts.Item(1).Text();
    // The edited selection is used only while the first text is in edit mode and has characters
    // selected.
    draw::TextRange chosen = first.IsEditing() ? first.Selection() : draw::TextRange();
    if (!chosen.IsNull() && chosen.Length() > 0) {
        QString text = StoryToString(chosen.Text());
        DoTextOpOnString(OperationName, text, Params);
        // An empty result leaves the selection as it was.
        if (!text.isEmpty())
            chosen.SetText(StringToStory(text));
    } else if (OperationName == u"累加") {
        SumTexts(Texts);
    } else {
        for (const draw::Shape& shape : Texts.items()) {
            if (TextOpInCDRBeforeText)
                TextOpInCDRBeforeText(shape);
            RunOnStory(OperationName, shape.Text().Story(), Params);
        }
    }
}

bool DoTextOpInCDR(const QString& OperationName, StringWorkParams& Params) {
    if (!CheckAppRun(true))
        return true;
    draw::ShapeRange selection;
    // Stops when reading the selection failed or the selection is empty.
    if (!platform::IgnoreErrors([&] { selection = CDRApp.ActiveSelectionRange(); }) || selection.Count() == 0)
        return true;
    bool finished = true;
    CDRCommandGroup undoGroup(u"ReplaceTxt"_s);
    try {
        const draw::ShapeRange texts = selection.FindShapes(
            draw::FindArgs{.Recursive = true, .Query = u"@type='text:artistic' or @type='text:paragraph'"_s});
        DoTextOpOnTexts(OperationName, texts, Params);
    } catch (const std::exception&) {
        // A host failure ends the work; the texts changed so far stay changed.
        finished = false;
    }
    // The undo group is ended on both paths, and a failure while ending it is ignored.
    platform::IgnoreErrors([&] { undoGroup.End(); });
    return finished;
}

} // namespace qv
