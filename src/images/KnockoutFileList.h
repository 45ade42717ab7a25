#pragma once
// The cut-out editor's file list (Grid1): one row a picture, row 0 the header.
//   column 0  StaticID of the drawing shape the picture came from, or ""
//   column 1  the source picture's path (the only column shown)
//   column 2  the result's path, "" until the row was cropped
//   column 3  the drawing document's name, or ""
//   column 4  the index of the page the shape was on, or ""
// Column 1's background tells the row's progress: yellow while the row is open, green
// once its result was saved, white otherwise.
#include <QColor>
#include <QString>

namespace qv {

class FlexGrid;

inline const QColor kKnockoutRowOpen(255, 255, 0);
inline const QColor kKnockoutRowSaved(0, 255, 0);
inline const QColor kKnockoutRowWaiting(255, 255, 255);

// The result file of a source picture: in the source's folder, "Rst" and the source's
// file name with everything after its last "." replaced by "png" ("/pics/cat.jpg" gives
// "/pics/Rstcat.png"; a name without "." gets ".png" added).
QString KnockoutResultPath(const QString& SourcePath);

// The first data row whose column `Col` holds exactly `Text`; 0 when none does.
int FindKnockoutRow(const FlexGrid& Grid, int Col, const QString& Text);

// True when a data row holds `Path` in column 1 or column 2.
bool IsKnockoutPathListed(const FlexGrid& Grid, const QString& Path);

// A new last row: Source in column 1, and the drawing's StaticID, document name and page
// index when the picture came from a drawing (empty otherwise). Answers the row.
int AddKnockoutRow(FlexGrid& Grid, const QString& Source, const QString& StaticID = {},
                   const QString& DocumentName = {}, const QString& PageIndex = {});

} // namespace qv
