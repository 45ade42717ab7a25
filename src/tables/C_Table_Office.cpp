/*
 * Finds how far one interior colour runs from a starting worksheet cell, down and rightwards.
 */
#include "tables/C_Table.h"

#include "automation/office/Spreadsheet.h"

namespace qv {

void FindColorRunEnd(const std::shared_ptr<office::Worksheet>& Sheet, qint32 Color, qint32 Row, qint32 Column,
                     qint32 LastRow, qint32 LastColumn, qint32& RunRow, qint32& RunColumn) {
    // RunRow and RunColumn change only on a match, so callers set their start values.
    for (qint32 r = Row + 1; r <= LastRow && Sheet->Cells(r, Column)->InteriorColor() == Color; ++r)
        RunRow = r;
    for (qint32 c = Column + 1; c <= LastColumn && Sheet->Cells(Row, c)->InteriorColor() == Color; ++c)
        RunColumn = c;
}

} // namespace qv
