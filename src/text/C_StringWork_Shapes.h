#pragma once
// C_StringWork, the part that reads drawing texts the way a person reads a table: band by
// band, rows from the top (each row from the left) or columns from the left (each column
// from the top). The bands are those of TextBandReader (C_CombineBreakApart.h): a band
// takes the texts whose boxes overlap the first text's extent with a positive area, so a
// text that only touches it belongs to the next band.
//
// A paragraph break inside a story (CR, or CR LF as one break) becomes CR LF in the
// plain text and one blank in a table line.
#include "automation/draw/ShapeRange.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qv {

// The texts of Shapes (recursively, artistic and paragraph) as one text: the bands joined
// by CR LF, the stories of a band by TAB (no TAB before a band's first story, nor after
// an empty first story). Horizontal ≠ 0 reads rows, 0 columns. Shapes is replaced by the
// range of its texts, which the reading empties. A host failure ends the reading with the
// text read so far.
QString GetTextFromCDRShapes(draw::ShapeRange& Shapes, qint32 Horizontal);

// The same texts as one line per band (Lines, from index 0), the stories joined by TAB.
// Reading rows, MaxRow is the number of rows − 1 and MaxCol the largest number of texts
// in a row − 1; reading columns the other way round. Both −1 and the answer false when
// Shapes holds no text (Lines untouched). Shapes is replaced and emptied as above. Host
// failures pass to the caller (Lines and the counts then hold the bands read so far).
// Lines ends with exactly one entry per band.
bool GetTableFromCDRShapes(draw::ShapeRange& Shapes, qint32 Horizontal, QStringList& Lines, qint32& MaxCol,
                           qint32& MaxRow);

} // namespace qv
