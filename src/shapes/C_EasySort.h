#pragma once
// The super sort's engine: the key each object of a row or a column gets from what lies
// under the key area, and the sort itself, which lays the objects out again in the order
// of their keys between the ends of the line they formed (window: EasySort.h).
//
// Coordinates are millimetres, y up. Keys are decimal number texts; the shared sort
// (ShellSortByKey) compares them by value, and objects with equal keys come out in no
// promised order. docs/super-sort-and-grouping.md has the decisions.
#include "automation/draw/ShapeRange.h"
#include "shapes/C_EasySort_Parts.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

// The key kinds of the window's list, in its order; "数字大小" is the default.
QStringList SortKeyMethods();

// The item the shared sort reads for one object: Key, one NUL, StaticID in decimal.
QString SortKeyItem(const QString& Key, qint32 StaticID);
// The same appended to Out.
void AppendSortKeyItem(QString& Out, QStringView Key, qint32 StaticID);
// The StaticID an item names: the number after its NUL (the whole text without one), as
// GetSortKeyValue(Item, false) reads it; 0 where that is no number.
qint32 SortKeyItemID(QStringView Item);

// The stories of the artistic and paragraph texts among Parts (searched inside groups
// too), in the order the host lists them, joined without separator.
QString JoinedStories(const draw::ShapeRange& Parts);

// The first match of "(?:\-|\+)?\d+(?:\.\d*)?" in Text (digits are ASCII, as the pattern
// reads them without Unicode properties); empty where there is none.
QStringView FirstSignedDecimal(QStringView Text);
// Reads the key of one object from its parts. Built once per sort: the sequence pattern
// compiles once.
class SortKeyReader {
public:
    // Method: one of SortKeyMethods(). Column: the objects stand in a column (the size
    // key then reads widths, else heights). Sequence: the "|"-separated words of "文本序列".
    SortKeyReader(const QString& Method, bool Column, const QString& Sequence);

    // "数字大小": the first match of "(?:\-|\+)?\d+(?:\.\d*)?" in the joined stories;
    // "文本长度": their length; "对象个数": the number of parts; "长宽尺寸": the parts'
    // joint width (column) or height (row); "文本序列": the number of "|" before the
    // first place in the sequence of the first word the joined stories contain;
    // "拼音顺序": the character code of the first pinyin letter of the first text's first
    // character (line breaks removed, blanks trimmed; a character without pinyin counts
    // by its own code). Whatever yields no key — no parts, no text, no number, no word of
    // the sequence, blanks only — is "0", so every item reaches the sort with a key.
    // Host failures pass to the caller.
    QString Key(const draw::ShapeRange& Parts) const;
    // The same from the parts ReadSortKeyParts found: the texts among flat parts are the
    // parts that are texts, read without a search.
    QString Key(const SortKeyParts& Parts) const;

private:
    // Texts: the shapes, or with OnlyTexts those of them that are texts.
    QString keyOfTexts(const QList<draw::Shape>& Texts, bool OnlyTexts) const;
    QString textKey(const QString& Joined, const QString& FirstText) const;

    enum Kind { ByNumber, ByLength, ByCount, BySize, BySequence, ByPinyin };
    Kind m_kind = ByNumber;
    bool m_column = true;
    QString m_sequence;
    QRegularExpression m_words;
};

// The reading order (of GetFirstShapeInOrder) that starts at the corner of the selection
// where the reference object k lies: right of the selection's centre 2 or 6 (k at least
// as tall as wide, above the centre or not), else 3 or 7; left of it or on it 0 or 4,
// else 1 or 5.
qint32 SortReadingOrder(double KLeft, double KTop, double KRight, double KBottom, double CenterX, double CenterY);

// The sort of the application's selection (CDRApp, CDRActiveDoc): the user drags the
// key area around the key of one object; every object gets the key that the same band
// finds in it (Method, Sequence as SortKeyReader); the objects are sorted ascending or,
// with Descending, descending and laid out again in that order from the selection's top
// left, the last at the end of the selection's outline box, the others spaced evenly
// between. One undo step "EasySort", optimisation on and events off meanwhile; these are
// put back and the group closed in every case. Nothing moves when the drag is cancelled
// or times out, when the area finds no object or is wider or taller than the selection,
// or when a key cannot be read (keys are read before anything moves). Failures end the
// sort quietly. REQUIRES: a successful CheckAppRun(true).
void SortSelectionByKeyArea(const QString& Method, bool Descending, const QString& Sequence);

// Called with each object before its key is read. Tests make it throw, as a host that
// refuses a member would.
inline std::function<void(const draw::Shape&)> SortKeyProbe;

} // namespace qv
