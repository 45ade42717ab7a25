#pragma once
// A1 references shared by both backends: column letters and rectangular cell blocks.
// Rows and columns count from 1, as the spreadsheet's object model does.
#include <QString>
#include <optional>

namespace qv::office {

// The highest column that three letters can name ("ZZZ").
inline constexpr int MaxColumnLetters = 18278;

// Column letters of `column` ("A" for 1, "AA" for 27); "" outside 1…MaxColumnLetters.
QString ColumnLetters(int column);

// The column that `letters` names, case-insensitively; 0 for "", -1 when a character is
// not a letter A to Z. No upper bound: long texts give large numbers.
qint64 ColumnFromLetters(const QString& letters);

struct CellBlock {
    int row = 1;
    int column = 1;
    int rows = 1;
    int columns = 1;
    int lastRow() const { return row + rows - 1; }
    int lastColumn() const { return column + columns - 1; }
    bool operator==(const CellBlock&) const = default;
};

// "$B$2:$F$40" for a block, "$C$7" for one cell.
QString AbsoluteAddress(const CellBlock& block);

// Reads "B2", "$B$2:$F$40" or "f40:b2" (corners in any order). nullopt when the text is
// not a reference of one cell or one block.
std::optional<CellBlock> ParseA1(const QString& reference);

} // namespace qv::office
