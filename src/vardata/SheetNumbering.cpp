#include "vardata/SheetNumbering.h"

#include "common/B_Excel.h"

#include <limits>

namespace qv::vardata {

namespace {

bool Skipped(const NumberingSpec& s, qint64 i) {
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

QStringList NumberingTexts(const NumberingSpec& spec) {
    QStringList out;
    // Column letters end at three letters; beyond that nothing is written.
    const qint64 limit = spec.AZNum ? 18278 : std::numeric_limits<qint64>::max() / 2;
    qint64 i = spec.Start - 1;
    while (i < spec.End && i < limit) {
        ++i;
        while (Skipped(spec, i) && i < limit)
            ++i;
        QString text;
        if (spec.AZNum)
            text = ColumnNumToLetter(qint32(i));
        else
            text = i < 0 ? QStringLiteral("-") + QString::number(-i).rightJustified(spec.Length, u'0')
                         : QString::number(i).rightJustified(spec.Length, u'0');
        out << spec.Prefix + text + spec.Suffix;
    }
    return out;
}

} // namespace qv::vardata
