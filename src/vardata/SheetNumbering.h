#pragma once
// The serial numbers of "插入编号列": skipped numbers, leading zeros or column letters,
// prefix and suffix.
#include <QString>
#include <QStringList>

namespace qv::vardata {

struct NumberingChoices {
    // Texts a number must not show: as its last digit (EmitLast) or within the digits
    // before its last one (EmitMiddle). Empty items are never added.
    QStringList SkipItems;
    bool EmitLast = true;
    bool EmitMiddle = true;
    qint64 Start = 1;
    qint64 End = 100;
    int Length = 1;  // leading zeros up to this many digits
    bool AZNum = false; // column letters instead of digits
    QString Prefix, Suffix;
};

// The texts written down the column, in order. A skipped number is replaced by the next
// one that passes, so the last number can pass End (1 to 14 skipping 4 ends with 15).
QStringList NumberingTexts(const NumberingChoices& choices);

} // namespace qv::vardata
