#pragma once
// One point of a mask outline in the cut-out editor, in image pixels. Points may lie
// outside the picture; only what the tools test clips them.
#include <QString>
#include <QtGlobal>

namespace qv {

struct OutlinePoint {
    QString Kind; // "C" a point of a smooth run, "P" a corner point of a straight run
    qint32 X = 0;
    qint32 Y = 0;
    friend bool operator==(const OutlinePoint&, const OutlinePoint&) = default;
};

} // namespace qv
