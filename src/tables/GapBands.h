#pragma once
// The gaps of GetGapIntervals kept one a value: a table of thousands of cells has only as
// many different edges as rows and columns, and their bands are found, narrowed and
// snapped to lines once a value.
#include "tables/C_Table.h"
#include "tables/EqualKeys.h"

#include <QString>
#include <QVector>

#include <vector>

namespace qv {

// What GetGapIntervals gives each edge, as Bands[Groups.group[i]] for edge i (Groups the
// edges grouped by their bits, Bands one a group). False when that form does not hold: the
// edges take more than Count / 4 values, a value is no finite number, or equal edges may
// end up with different bands; GetGapIntervals gives the gaps one an edge then.
bool GetGapBands(double Outer, qint32 Count, const QVector<double>& Edges, const QVector<double>& Facing,
                 const QString& Side, EqualKeys& Groups, QVector<GapPair>& Bands);

// The same from the edges' different values, Values[k] standing for Counts[k] edges, and
// the facing edges' different values sorted outwards (ascending for "TR", descending for
// "BL"), every value and Outer a finite number: Bands[k] is the band of Values[k]. A sorted
// list of facing edges gives each edge the same band whether or not a value repeats in it.
bool GetGapBandsOfValues(double Outer, const QVector<double>& Values, const std::vector<int>& Counts,
                         const QVector<double>& FacingOutwards, const QString& Side, QVector<GapPair>& Bands);

} // namespace qv
