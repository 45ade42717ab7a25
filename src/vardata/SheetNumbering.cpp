/*
 * Walks from Start to End, jumps over skipped numbers, and formats each number as padded digits or
 * as column letters between the prefix and the suffix.
 */
#include "vardata/SheetNumbering.h"

#include "common/B_Excel.h"

#include <limits>

namespace qv::vardata {

namespace {

// For 143 with item "4", the last digit "3" differs but the head "14" contains "4", so 143 is
// skipped under EmitMiddle. A multi-character item never equals the one-character last digit.
bool Skipped(const NumberingChoices& s, qint64 i) {
    const QString digits = QString::number(i);
    const QString last = digits.right(1);
    const QString head = digits.left(digits.size() - 1);
    for (const QString& item : s.SkipItems) {
        if (item.isEmpty())
            continue;
        if ((s.EmitLast && last == item) || (s.EmitMiddle && head.contains(item)))
            return true;
    }
    return false;
}

} // namespace

QStringList NumberingTexts(const NumberingChoices& choices) {
    QStringList out;
    // Column letters end at three letters; beyond that nothing is written.
    const qint64 limit = choices.AZNum ? 18278 : std::numeric_limits<qint64>::max() / 2;
    qint64 i = choices.Start - 1;
    while (i < choices.End && i < limit) {
        ++i;
        while (Skipped(choices, i) && i < limit)
            ++i;
        QString text;
        if (choices.AZNum)
            text = ColumnNumToLetter(qint32(i));
        else
            text = i < 0 ? QStringLiteral("-") + QString::number(-i).rightJustified(choices.Length, u'0')
                         : QString::number(i).rightJustified(choices.Length, u'0');
        out << choices.Prefix + text + choices.Suffix;
    }
    return out;
}

} // namespace qv::vardata
