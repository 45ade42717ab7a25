// DoTextOpInWord and DoRegExpOpInWord: the text window's work on the word processor's
// selection, written through the document ranges of what changes.
#include "automation/office/WordProcessor.h"
#include "common/B_StrFunctions.h"
#include "common/DoubleText.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "text/B_RegExp.h"
#include "text/C_StringWork_Matches.h"
#include "text/C_StringWork_Office.h"
#include "text/C_StringWork_OfficeRun.h"
#include "text/C_StringWork_RegExpActions.h"
#include "text/C_StringWork_RegExpPlaces.h"


using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

const QChar kNul(u'\0');

// Rewrites matches of the text that starts at `start` from the last to the first, each
// through the document range of the match; unchanged matches are not written.
template <class Replacement>
void rewriteMatches(office::WordDocument& doc, int start, const std::vector<RegexMatchRecord>& matches,
                    Replacement&& replacement) {
    for (size_t i = matches.size(); i-- > 0;) {
        const RegexMatchRecord& m = matches[i];
        const QString text = replacement(m);
        if (text != m.Value)
            doc.Range(start + m.FirstIndex, start + m.FirstIndex + m.Length)->SetText(text);
    }
}

// Occurrences of find in text, left to right, not overlapping: letters of either case
// alike, full-width and half-width forms told apart.
std::vector<RegexMatchRecord> findAll(const QString& text, const QString& find) {
    std::vector<RegexMatchRecord> found;
    for (qsizetype at = text.indexOf(find, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(find, at + find.size(), Qt::CaseInsensitive))
        found.push_back({qint32(at), qint32(find.size()), text.mid(at, find.size()), QString()});
    return found;
}

void wordOperation(office::WordDocument& doc, office::WordRange& target, const QString& op, StringWorkParams& p) {
    const int start = target.Start();
    const QString text = target.Text();
    using stringwork::CollectMatches;
    if (op == u"自定义替换") {
        QString find = p.FindText, with = p.ReplaceText;
        find.replace(u"\r\n"_s, u"\r"_s);
        with.replace(u"\r\n"_s, u"\r"_s);
        if (find.isEmpty())
            return;
        rewriteMatches(doc, start, findAll(text, find), [&](const RegexMatchRecord&) { return with; });
    } else if (op == u"繁体转简体" || op == u"简体转繁体") {
        const QString converted = op == u"繁体转简体" ? ToSimplifiedChinese(text) : ToTraditionalChinese(text);
        // Only the characters that change are written, so the others keep their fonts.
        std::vector<RegexMatchRecord> changed;
        if (converted.size() == text.size()) {
            for (qsizetype i = 0; i < text.size(); ++i)
                if (text[i] != converted[i]) {
                    if (!changed.empty() && changed.back().FirstIndex + changed.back().Length == i)
                        ++changed.back().Length;
                    else
                        changed.push_back({qint32(i), 1, QString(), QString()});
                }
            for (RegexMatchRecord& m : changed)
                m.Value = text.mid(m.FirstIndex, m.Length);
            rewriteMatches(doc, start, changed,
                           [&](const RegexMatchRecord& m) { return converted.mid(m.FirstIndex, m.Length); });
        } else if (converted != text) {
            target.SetText(converted);
        }
    } else if (op == u"数字自变") {
        rewriteMatches(doc, start, CollectMatches(stringwork::NumberPattern(), text), [&](const RegexMatchRecord& m) {
            return stringwork::NumberValueText(m.Value, p.Expression);
        });
    } else if (op == u"数字空隔") {
        const QString before = p.GapFlags.startsWith(u'0') ? QString() : u" "_s;
        const QString after = p.GapFlags.endsWith(u'0') ? QString() : u" "_s;
        rewriteMatches(doc, start, CollectMatches(stringwork::NumberPattern(), text),
                       [&](const RegexMatchRecord& m) { return before + m.Value + after; });
    } else if (op == u"阿数->中数") {
        rewriteMatches(doc, start, CollectMatches(stringwork::NumberPattern(), text),
                       [&](const RegexMatchRecord& m) { return NumberToChinese(m.Value, p.SimpleDigits, p.MoneyMode); });
    } else if (op == u"中数->阿数") {
        rewriteMatches(doc, start, CollectMatches(stringwork::ChineseNumeralPattern(p.MoneyMode), text),
                       [&](const RegexMatchRecord& m) { return ChineseNumeralToNumber(m.Value, p.MoneyMode); });
    } else if (op == u"累加") {
        QString t = text;
        if (regexp::HasMatch(stringwork::OldTotal(), t)) {
            t.remove(u' ');
            t = regexp::ReplaceAll(t, stringwork::OldTotal(), u"\r"_s);
        }
        QString joined;
        for (const RegexMatchRecord& run : CollectMatches(stringwork::SumRun(), t))
            joined += (joined.isEmpty() ? QString() : u"+"_s) + run.Value;
        double local = 0;
        const QString line = EvaluateLine(joined, local);
        if (!line.isEmpty())
            doc.Range(target.End(), target.End())->InsertAfter(line);
    } else if (op == u"计算") {
        std::vector<RegexMatchRecord> runs;
        for (RegexMatchRecord& r : CollectMatches(stringwork::CalcRun(), text))
            if (!r.Value.trimmed().isEmpty())
                runs.push_back(std::move(r));
        rewriteMatches(doc, start, runs, [](const RegexMatchRecord& m) {
            double ignored = 0;
            const QString result = EvaluateLine(m.Value, ignored);
            return result.isEmpty() ? m.Value : result;
        });
    }
}

// The action steps for one text t that starts at document position `start`.
void regExpOnText(office::WordDocument& doc, const QString& t, int start, const QString& Pattern,
                  const QString& Groups, const QString& Method, const QString& ActionText, const QString& FontSpec,
                  const QString& NumberingSpec) {
    if (Method == u"提取") {
        QStringList items;
        B_RegExp::ExtractRegExpMatches(t, Pattern, Groups, items);
        for (QString& item : items)
            doc.AppendParagraph(item.replace(kNul, u'\t'));
        return;
    }
    static const QStringList actions = {u"替换"_s, u"前插"_s, u"后插"_s, u"字体设置"_s, u"编号"_s};
    if (!actions.contains(Method))
        return;
    const std::vector<MatchPlace> places =
        PlacesToWork(regexp::CompilePattern(Pattern), t, Pattern, FirstGroup(Groups));
    for (size_t k = places.size(); k-- > 0;) {
        const MatchPlace& p = places[k];
        const office::WordRangePtr range = doc.Range(start + int(p.start), start + int(p.start + p.length));
        ApplyRegExpActionWord(*range, Method, ActionText, FontSpec,
                              NumberInfoFor(Method, NumberingSpec, p.index, p.count));
    }
}

// Each selected cell's text and start, all read before any is worked: "提取" appends to
// the document, which may move what follows.
void regExpOnCells(office::WordApp& App, office::WordDocument& doc, const QString& Pattern, const QString& Groups,
                   const QString& Method, const QString& ActionText, const QString& FontSpec,
                   const QString& NumberingSpec) {
    std::vector<std::pair<QString, int>> cells;
    for (const office::WordRangePtr& cell : App.SelectionCells())
        cells.emplace_back(cell->Text(), cell->Start());
    for (const auto& [text, start] : cells)
        regExpOnText(doc, text, start, Pattern, Groups, Method, ActionText, FontSpec, NumberingSpec);
}

} // namespace

bool DoTextOpInWord(const QString& OperationName, StringWorkParams& Params, bool IsWPS, QString* Failure) {
    return RunOnActiveDocument(IsWPS, Failure, [&](office::WordApp& App, office::WordDocument& doc) {
        office::WordRangePtr target = App.SelectionRange();
        if (!target)
            target = doc.Content();
        if (target->End() <= target->Start())
            return;
        ScreenOff screen(App);
        wordOperation(doc, *target, OperationName, Params);
    });
}

bool DoRegExpOpInWord(const QString& Pattern, const QString& Groups, const QString& Method, const QString& ActionText,
                      const QString& FontSpec, const QString& NumberingSpec, bool IsWPS, QString* Failure) {
    return RunOnActiveDocument(IsWPS, Failure, [&](office::WordApp& App, office::WordDocument& doc) {
        ScreenOff screen(App);
        const int shapes = App.SelectionShapeType();
        if (shapes == office::mso::TextBox || shapes == office::mso::AutoShape || shapes == office::mso::Freeform ||
            shapes == office::mso::Mixed) {
            platform::ui().MsgBox(u"文本框内文本不可实现正则操作！"_s);
            return;
        }
        const int type = App.SelectionType();
        if (type == office::wd::SelectionNormal || type == office::wd::SelectionBlock) {
            const office::WordRangePtr range = App.SelectionRange();
            if (!range)
                return;
            const QString text = range->Text();
            if (text.isEmpty())
                return;
            // A selection over cells: each cell on its own, from its own start, so that no
            // removed cell mark shifts the positions of the text after it.
            if (text.contains(QChar(7)))
                regExpOnCells(App, doc, Pattern, Groups, Method, ActionText, FontSpec, NumberingSpec);
            else
                regExpOnText(doc, text, range->Start(), Pattern, Groups, Method, ActionText, FontSpec, NumberingSpec);
        } else if (type == office::wd::SelectionColumn || type == office::wd::SelectionRow) {
            const office::WordRangePtr range = App.SelectionRange();
            if (range && range->End() <= range->Start())
                return;
            regExpOnCells(App, doc, Pattern, Groups, Method, ActionText, FontSpec, NumberingSpec);
        }
    });
}

} // namespace qv
