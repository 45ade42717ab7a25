#pragma once
// The table engine's plain forms, as they were before they were made to scale: the walk
// over every pair of bands, the scans over every line, the shell sort, and the reader of
// loose shapes that asks the host a query for every cell. Tests compare the engine with
// them on generated inputs.
#include "tables/C_Table.h"

#include <QString>

namespace qv::draw {
class ShapeRange;
}

namespace qv::test {

void referenceGaps(double Outer, qint32 Count, const QVector<double>& Edges, const QVector<double>& Facing,
                   QVector<GapPair>& Gaps, const QString& Side);
void referenceShellSort(QVector<double>& Values, qint32 Order);
void referenceAssign(QVector<CellBox>& Cells, const ColumnLines& Columns, const RowLines& Rows);
bool referenceReadGrid(draw::ShapeRange& Shapes, QVector<CellBox>& Cells, RowLines& Rows, ColumnLines& Columns,
                       const QString& SortMode, qint32 ReadingOrder, double TolLeft, double TolRight, double TolTop,
                       double TolBottom);

} // namespace qv::test
