#pragma once
// The regular-expression actions on one match of a host's text: the drawing's text
// ranges, a word processor's ranges and a spreadsheet cell's characters. The runs over the
// drawing, the sheets and the documents find the matches and hand each one (or the chosen
// group inside it) to these, from the last match to the first.
//
// Actions: "替换" (an empty text deletes the match), "前插", "后插", "字体设置" (FontSpec:
// name or "未设置", size or "SN", "BY"/"BN", "IY"/"IN", "UY"/"UN", colour or "0", joined by
// NUL), "编号" (NumberInfo: style NUL start NUL index NUL count; InsertText the affix,
// prefix CR LF suffix). Any other action does nothing. Only what an action needs is read.
#include <QString>

namespace qv {

namespace draw {
class TextRange;
}
namespace office {
class CellCharacters;
class WordRange;
} // namespace office

// The number text "编号" puts before the n-th match: n = start + index in the style, with
// the prefix and suffix of Affix when it holds CR LF. Fields that are no numbers count 0
// with Lenient, else throw std::invalid_argument ("编号设置不是数字").
QString NumberingFor(const QString& NumberInfo, const QString& Affix, bool Lenient);

// NumberingFor of Setting (style NUL start) NUL index NUL count for many places of a run:
// the setting and the affix are read once. Text() throws as NumberingFor does.
class NumberingPlan {
public:
    NumberingPlan(const QString& Setting, const QString& Affix, bool Lenient);
    QString Text(qint64 Index, qint64 Count) const;

private:
    QString m_setting, m_affix, m_prefix, m_suffix;
    bool m_lenient = false;
    bool m_read = false;   // the setting is a style and a start, read below
    bool m_number = true;  // both were numbers
    bool m_affixed = false; // the affix holds CR LF
    qint64 m_style = 0, m_start = 0;
};

// The actions that only write text in Word and sheets: "替换", "前插", "后插", "编号".
enum class OfficeTextAction { None, Replace, Before, After, Number };
OfficeTextAction OfficeTextActionOf(const QString& Action);
// What ApplyRegExpActionWord and …Excel write over a match whose text is Match, for an
// action other than None.
QString OfficeActionText(OfficeTextAction Kind, const QString& InsertText, const QString& NumberInfo,
                         QStringView Match);

// Every host error is passed over and the next step runs; a colour of "0", "" or "未设置"
// leaves the fill; "IN" makes the text upright; "前插"/"后插" with no text do nothing.
void ApplyRegExpActionCDR(const draw::TextRange& Range, const QString& Action, const QString& InsertText,
                          const QString& FontSpec, const QString& NumberInfo);

// The office's errors reach the caller. The colour field is always written (as a whole
// number; "0" is black); "IN" leaves italics as they are; "前插"/"后插" with no text write
// the range's text again.
void ApplyRegExpActionWord(office::WordRange& Range, const QString& Action, const QString& InsertText,
                           const QString& FontSpec, const QString& NumberInfo);

// As the Word member, with the sheet's underline codes (2 single, -4142 none) and the
// style words ("加粗" for "BY", a blank, "倾斜" for "IY") written first.
void ApplyRegExpActionExcel(office::CellCharacters& Range, const QString& Action, const QString& InsertText,
                            const QString& FontSpec, const QString& NumberInfo);

} // namespace qv
