#pragma once
// C_StringWork: the text engines on a string. Small string routines on which the text
// window, the regular-expression actions, the expression lines and the table and output
// tools rest; the Chinese-numeral converters; the expression line (EvaluateLine); and the
// named text operations (DoTextOpOnString) that the text window, its grid and the host
// engines apply to one string.
//
// Patterns run on QRegularExpression without Unicode properties ("\d" is an ASCII digit),
// case-sensitive, every match of the text (global). Texts are rewritten at their matches
// as if from the last match to the first, so that every match's offsets stay valid; the
// result is built in one pass.
//
// None of these routines throws. Only NumberToChinese speaks to the user (through
// platform::Ui).
#include <QString>
#include <QtGlobal>

namespace qv {

// One regular-expression match, copied out before the text is changed.
struct RegexMatchRecord {
    qint32 FirstIndex = 0; // 0-based start in the text
    qint32 Length = 0;     // in UTF-16 characters
    QString Value;         // the matched text
    QString Spare;         // a fourth field; no routine uses it
};

// The parameter record of the named text operations, owned by the text window and
// passed by reference: the window fills what an operation needs right before it runs it;
// the operations may write Sum back.
struct StringWorkParams {
    QString FindText;    // "自定义替换": the text to find
    QString ReplaceText; // "自定义替换": its replacement
    QString PunctChars;  // "标点符号->空格": each character a separator
    qint32 Count = 0;    // columns or rows of the grid and spreadsheet operations
    double Sum = 0;      // value of the last "数字自变" (or the hosts' "累加" total)
    bool SimpleDigits = false; // "阿数->中数": simple digits (else financial)
    bool MoneyMode = false;    // "阿数->中数", "中数->阿数": money amounts
    QString Expression;  // "数字自变": the arithmetic tail put after every number
    QString GapFlags;    // "数字空隔": first character before, last after; "0" = no blank
};

// Text's first FirstIndex characters, NewText, then the characters after
// FirstIndex + Length.
QString ReplaceAtMatch(const QString& Text, const QString& NewText, const RegexMatchRecord& Match);

// Non-overlapping occurrences of Find in Text; 0 when Find is empty.
qint32 CountSubString(const QString& Text, const QString& Find);

// Text with the first occurrence of Find overwritten by as many NUL characters. An
// empty Find, or one that does not occur, leaves Text unchanged.
QString MaskSubString(const QString& Text, const QString& Find);

// Blanks (U+0020) at both ends removed first; then every ideographic space (U+3000) and
// TAB made a blank; then every run of blanks made one. Blanks made from an ideographic
// space or a TAB at either end therefore stay.
QString CollapseSpaces(const QString& Text);

// Every character of Chars replaced by a blank in Text, then CollapseSpaces.
QString PunctuationToSpaces(const QString& Text, const QString& Chars);

// One non-negative decimal number (digits with at most one point) in Chinese numerals:
// simple digits 一二三 or financial digits 壹贰叁, as a money amount with 元, 角, 分 or 元整.
// Sixteen positions carry units (十百千, groups 万亿兆); digits beyond are written without
// units. Any number of digits converts. A text that is no such number comes back
// unchanged, after the message box "无效的数字" unless it is blank.
QString NumberToChinese(const QString& Text, bool Simple, bool Money);

// Every "\d+(?:\.\d*)?" of Text through NumberToChinese.
QString NumbersToChineseInText(const QString& Text, bool Simple, bool Money);

// Every Chinese numeral of Text (with Money, every amount in 元, 角, 分 or 元整) as Arabic
// digits, through ChineseNumeralToNumber. A numeral that starts with a bare 十 is not
// recognised as a whole (十二 becomes 十2).
QString ChineseNumbersToArabicInText(const QString& Text, bool Money);

// One matched numeral as digits: ChineseDigitsToArabic, each section below ten thousand
// through ChineseSectionToNumber, then ApplyBigUnits.
QString ChineseNumeralToNumber(const QString& Numeral, bool Money);
// Chinese digits to Arabic digits and the financial units to the simple ones; with Money
// the amount's words are taken out ("元整", then 角 and 分, then 元 as the point).
QString ChineseDigitsToArabic(const QString& Text, bool Money);
// A section such as 3千2百5十6 or 5.25 as a decimal text.
QString ChineseSectionToNumber(const QString& Section);
// Digits with the units 兆, 亿 and 万 (at most one point) as one decimal text.
QString ApplyBigUnits(const QString& Text);

// The module's one routine that answers an empty value. Nothing calls it.
QString GetEmptyValue();

// One line of free text as an expression and its value: Chinese numerals and digits,
// the words 加 减 乘 除 (also as pinyin), 左括号/右括号, blanks between numbers as "+",
// runs of signs cleaned, everything else dropped; then the calculator (clsCalc). Answers
// the expression, "=" and the result, with Value := the result; the cleaned number alone,
// Value unchanged, when the line holds no operator; "" with Value unchanged when nothing
// is left or the parentheses do not balance; "" with Value := 0 when the calculator
// reports an error. "Rnd" in the line stands for one random number in [0, 1) from Rnd().
QString EvaluateLine(const QString& Line, double& Value);

// Applies the named operation to Text in place: "自定义替换", "数字自变", "数字空隔",
// "阿数->中数", "中数->阿数", "繁体转简体", "简体转繁体", "累加", "计算",
// "删除头尾及重复空格", "标点符号->空格", "删除空行". No-break spaces become blanks first,
// for every name; any other name changes nothing else. An evaluation that fails leaves
// the user's text as it was: "累加" keeps the whole text, "计算" the run, "数字自变" the
// number (Sum then takes that number's value). Only "数字自变" writes Sum.
void DoTextOpOnString(const QString& OperationName, QString& Text, StringWorkParams& Params);

} // namespace qv
