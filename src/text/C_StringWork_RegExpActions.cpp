#include "text/C_StringWork_RegExpActions.h"

#include "automation/draw/Fill.h"
#include "automation/draw/Text.h"
#include "automation/office/Spreadsheet.h"
#include "automation/office/WordProcessor.h"
#include "common/B_ColorFunctions.h"
#include "platform/Door.h"
#include "text/B_RegExp.h"
#include "text/C_StringWork_RegExpPlaces.h"

#include <QStringList>
#include <cmath>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

const QChar kNul(u'\0');

// A field as a whole number (a decimal one rounded); false when it is no number.
bool wholeNumber(QStringView field, qint64& out) {
    // Plain digits, as the runs write the numbering fields, without the locale's parser
    // (which every match of a long numbering run would pay).
    const qsizetype sign = !field.isEmpty() && field.front() == u'-' ? 1 : 0;
    if (field.size() > sign && field.size() <= 18) {
        qint64 n = 0;
        qsizetype k = sign;
        for (; k < field.size() && field[k] >= u'0' && field[k] <= u'9'; ++k)
            n = n * 10 + (field[k].unicode() - u'0');
        if (k == field.size()) {
            out = sign ? -n : n;
            return true;
        }
    }
    bool ok = false;
    if (const qint64 n = field.toLongLong(&ok); ok) {
        out = n;
        return true;
    }
    const double v = field.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1e15)
        return false;
    out = qint64(std::nearbyint(v));
    return true;
}

struct FontFields {
    QString name, size, bold, italic, underline, color;
};

FontFields splitFontFields(const QString& text) {
    QStringList f = text.split(kNul);
    while (f.size() < 6)
        f << QString();
    return {f[0], f[1], f[2], f[3], f[4], f[5]};
}

// The size to set, when the field asks for one: above 0 and below 3000.
bool sizeToSet(const QString& field, double& points) {
    if (field == u"SN")
        return false;
    bool ok = false;
    points = field.trimmed().toDouble(&ok);
    return ok && points > 0 && points < 3000;
}

bool fontNameToSet(const QString& name) { return !name.isEmpty() && name != u"未设置"; }

// The text a text action writes; matchText() reads the match's own text, only for the
// actions that keep it.
template <class MatchText>
QString officeText(OfficeTextAction Kind, const QString& InsertText, const QString& NumberInfo,
                   MatchText matchText) {
    switch (Kind) {
    case OfficeTextAction::Replace:
        return InsertText;
    case OfficeTextAction::Before:
        return InsertText + matchText();
    case OfficeTextAction::After:
        return matchText() + InsertText;
    case OfficeTextAction::Number:
        return NumberingFor(NumberInfo, InsertText, false) + matchText();
    case OfficeTextAction::None:
        break;
    }
    return {};
}

// Word's and the sheet's member: one body, their differences passed in.
void applyOffice(office::CharacterRange& Range, office::CellCharacters* Sheet, const QString& Action,
                 const QString& InsertText, const QString& FontSpec, const QString& NumberInfo) {
    if (const OfficeTextAction kind = OfficeTextActionOf(Action); kind != OfficeTextAction::None) {
        Range.SetText(officeText(kind, InsertText, NumberInfo, [&] { return Range.Text(); }));
    } else if (Action == u"字体设置"_s) {
        const FontFields f = splitFontFields(FontSpec);
        if (Sheet)
            Sheet->SetFontStyle((f.bold == u"BY" ? u"加粗"_s : QString()) + u' ' +
                                (f.italic == u"IY" ? u"倾斜"_s : QString()));
        if (fontNameToSet(f.name))
            Range.SetFontName(f.name);
        double points = 0;
        if (sizeToSet(f.size, points))
            Range.SetFontSize(points);
        if (Sheet)
            Range.SetUnderline(f.underline == u"UY" ? office::SheetUnderlineSingle : office::SheetUnderlineNone);
        else
            Range.SetUnderline(f.underline == u"UY" ? office::WordUnderlineSingle : office::WordUnderlineNone);
        if (f.bold == u"BY") {
            Range.SetBold(!Range.Font().bold);
            Range.SetBold(true);
        }
        if (f.italic == u"IY")
            Range.SetItalic(true);
        qint64 colour = 0;
        if (!wholeNumber(f.color, colour))
            throw std::invalid_argument("颜色设置不是数字");
        Range.SetFontColor(int(colour));
    }
}

} // namespace

OfficeTextAction OfficeTextActionOf(const QString& Action) {
    // QString literals: their lengths are known, so a comparison per match costs little.
    if (Action == u"替换"_s)
        return OfficeTextAction::Replace;
    if (Action == u"前插"_s)
        return OfficeTextAction::Before;
    if (Action == u"后插"_s)
        return OfficeTextAction::After;
    if (Action == u"编号"_s)
        return OfficeTextAction::Number;
    return OfficeTextAction::None;
}

QString OfficeActionText(OfficeTextAction Kind, const QString& InsertText, const QString& NumberInfo,
                         QStringView Match) {
    return officeText(Kind, InsertText, NumberInfo, [&] { return Match.toString(); });
}

namespace {

// The first N NUL-separated fields of a numbering record as numbers, missing ones empty
// (no numbers), which count 0 with Lenient; else false at the first that is none.
template <size_t N>
bool readFields(QStringView record, qint64 (&v)[N], bool Lenient) {
    const QChar* p = record.data();
    const QChar* const end = p + record.size();
    for (size_t i = 0; i < N; ++i) {
        v[i] = 0;
        const QChar* cut = p;
        while (cut != end && *cut != kNul)
            ++cut;
        if (!wholeNumber(QStringView(p, cut), v[i]) && !Lenient)
            return false;
        p = cut == end ? end : cut + 1;
    }
    return true;
}

// The number of the place with its prefix and suffix: Start + Index in Style, padded to
// the digits of Start + Count - 1.
QString numberingText(qint64 Style, qint64 Start, qint64 Index, qint64 Count, const QString* Prefix,
                      const QString* Suffix) {
    const qint64 last = Start + Count - 1;
    int width = 1;
    for (quint64 rest = quint64(std::llabs(last)); rest >= 10; rest /= 10)
        ++width;
    QString number = B_RegExp::NumberingText(Start + Index, qint32(Style), width);
    if (!Prefix)
        return number;
    QString text;
    text.reserve(Prefix->size() + number.size() + Suffix->size());
    text.append(*Prefix).append(number).append(*Suffix);
    return text;
}

// The prefix and suffix of an affix (prefix CR LF suffix); false when it has none, or
// both are empty.
bool splitAffix(const QString& Affix, QString& Prefix, QString& Suffix) {
    const QStringView crlf(u"\r\n", 2);
    if (Affix.size() < 2 || Affix == crlf)
        return false;
    const qsizetype lineBreak = Affix.indexOf(crlf);
    if (lineBreak < 0)
        return false;
    Prefix = Affix.left(lineBreak);
    Suffix = Affix.mid(lineBreak + 2);
    return true;
}

} // namespace

QString NumberingFor(const QString& NumberInfo, const QString& Affix, bool Lenient) {
    qint64 v[4];
    if (!readFields(NumberInfo, v, Lenient))
        throw std::invalid_argument("编号设置不是数字");
    QString prefix, suffix;
    const bool affixed = splitAffix(Affix, prefix, suffix);
    return numberingText(v[0], v[1], v[2], v[3], affixed ? &prefix : nullptr, affixed ? &suffix : nullptr);
}

NumberingPlan::NumberingPlan(const QString& Setting, const QString& Affix, bool Lenient)
    : m_setting(Setting), m_affix(Affix), m_lenient(Lenient) {
    // A numbering setting of other than two fields shifts the index and count of the
    // record: such a one is read as the record it makes, place by place.
    if (Setting.count(kNul) != 1)
        return;
    qint64 v[2];
    m_number = readFields(Setting, v, Lenient);
    m_style = v[0];
    m_start = v[1];
    m_affixed = splitAffix(Affix, m_prefix, m_suffix);
    m_read = true;
}

QString NumberingPlan::Text(qint64 Index, qint64 Count) const {
    if (!m_read)
        return NumberingFor(NumberInfoFor(u"编号"_s, m_setting, Index, Count), m_affix, m_lenient);
    if (!m_number)
        throw std::invalid_argument("编号设置不是数字");
    return numberingText(m_style, m_start, Index, Count, m_affixed ? &m_prefix : nullptr,
                         m_affixed ? &m_suffix : nullptr);
}

void ApplyRegExpActionCDR(const draw::TextRange& Range, const QString& Action, const QString& InsertText,
                          const QString& FontSpec, const QString& NumberInfo) {
    draw::TextRange R = Range;
    using platform::IgnoreErrors;
    const OfficeTextAction kind = OfficeTextActionOf(Action);
    if (kind == OfficeTextAction::Replace) {
        IgnoreErrors([&] { R.SetText(InsertText); });
    } else if (kind == OfficeTextAction::Before) {
        if (!InsertText.isEmpty())
            IgnoreErrors([&] { R.InsertBefore(InsertText); });
    } else if (kind == OfficeTextAction::After) {
        if (!InsertText.isEmpty())
            IgnoreErrors([&] { R.InsertAfter(InsertText); });
    } else if (Action == u"字体设置"_s) {
        const FontFields f = splitFontFields(FontSpec);
        if (fontNameToSet(f.name))
            IgnoreErrors([&] { R.SetFont(f.name); });
        double points = 0;
        if (sizeToSet(f.size, points))
            IgnoreErrors([&] { R.SetSize(points); });
        IgnoreErrors([&] { R.SetUnderline(f.underline == u"UY" ? 1 : 0); });
        if (f.bold == u"BY") {
            IgnoreErrors([&] { R.SetBold(!R.Bold()); });
            IgnoreErrors([&] { R.SetBold(true); });
        }
        IgnoreErrors([&] { R.SetItalic(f.italic == u"IY"); });
        if (!f.color.isEmpty() && f.color != u"0" && f.color != u"未设置")
            IgnoreErrors([&] { R.Fill().ApplyUniformFill(TextToCdrColor(f.color)); });
    } else if (kind == OfficeTextAction::Number) {
        const QString number = NumberingFor(NumberInfo, InsertText, true);
        IgnoreErrors([&] { R.InsertBefore(number); });
    }
}

void ApplyRegExpActionWord(office::WordRange& Range, const QString& Action, const QString& InsertText,
                           const QString& FontSpec, const QString& NumberInfo) {
    applyOffice(Range, nullptr, Action, InsertText, FontSpec, NumberInfo);
}

void ApplyRegExpActionExcel(office::CellCharacters& Range, const QString& Action, const QString& InsertText,
                            const QString& FontSpec, const QString& NumberInfo) {
    applyOffice(Range, &Range, Action, InsertText, FontSpec, NumberInfo);
}

} // namespace qv
