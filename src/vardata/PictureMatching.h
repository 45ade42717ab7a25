#pragma once
// Matching picture files to the rows of a column by their base names.
#include <QString>
#include <QStringList>

namespace qv::vardata {

// A file's base name: its name without the folder and without the part from its last "."
// (a name without "." is taken whole).
QString PictureBaseName(const QString& path);

// For each key (one per row; an empty key takes nothing), the file written into that row,
// "" for none. A file is used once. Precise: the first unused file whose base name equals
// the key (case counts). Otherwise the unused file of the highest similarity
// (GetSimilarity rounded to 20 places), the earliest on a tie (so the first unused file
// when none is similar at all); once every file is used the matching stops.
QStringList MatchPictureFiles(const QStringList& keys, const QStringList& files, bool precise);

} // namespace qv::vardata
