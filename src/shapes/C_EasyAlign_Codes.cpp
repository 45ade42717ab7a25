// The alignment codes: the picker's captions, the table cells' text alignment and the
// conversion between the host's, the spreadsheet's, the word processor's and the grid's
// codes.
#include "shapes/C_EasyAlign.h"

#include "automation/draw/Table.h"
#include "automation/draw/Text.h"

#include <exception>

namespace qv {

// Captions are compared exactly. The horizontal ones give 1, 3 or 2 and the vertical ones give 0,
// 1 or 2, and a caption that matches none leaves that code as it was.
void MapAlignmentCaption(const QString& HCaption, const QString& VCaption, qint32& HCode, qint32& VCode) {
    if (HCaption == u"水平左对齐")
        HCode = 1;
    else if (HCaption == u"水平中对齐")
        HCode = 3;
    else if (HCaption == u"水平右对齐")
        HCode = 2;
    if (VCaption == u"垂直顶对齐")
        VCode = 0;
    else if (VCaption == u"垂直中对齐")
        VCode = 1;
    else if (VCaption == u"垂直底对齐")
        VCode = 2;
}

// The cells are the table's selection, or every cell when nothing is selected. A shape whose
// Type() is not 21, or any host failure while reading the table, ends the call with nothing
// changed.
void SetTableCellTextAlignment(const draw::Shape& Table, qint32 HCode, qint32 VCode) {
    QList<draw::Cell> cells;
    try {
        if (Table.Type() != 21)
            return;
        const draw::Table table = Table.Custom();
        cells = table.Selection().items();
        if (cells.isEmpty())
            for (const draw::Cell& c : table.Cells())
                cells << c;
    } catch (const std::exception&) {
        return;
    }
    // Each cell is handled on its own. A cell whose text cannot be read is skipped, and the two
    // settings are tried separately, so a failing horizontal setting still lets the vertical one
    // through.
    for (const draw::Cell& cell : cells) {
        draw::Text text;
        try {
            text = cell.TextShape().Text();
        } catch (const std::exception&) {
            continue;
        }
        try {
            text.Story().SetAlignment(HCode);
        } catch (const std::exception&) {
        }
        try {
            text.Frame().SetVerticalAlignment(VCode);
        } catch (const std::exception&) {
        }
    }
}

namespace {

// One direction of a conversion: the mapped code, or the result left as it was.
struct Pair {
    qint32 from;
    qint32 to;
};

template <size_t N> void mapInto(const Pair (&table)[N], qint32 code, qint32& result) {
    // A linear scan where the first pair whose from equals code wins; with no match, result keeps
    // whatever it held before.
    for (const Pair& p : table)
        if (p.from == code) {
            result = p.to;
            return;
        }
}

// Several codes share one target, so a round trip need not return where it began. For example, 0
// goes to -4131, and -4131 comes back as 1.
constexpr Pair kCdrToExcelH[] = {{0, -4131}, {1, -4131}, {6, -4131}, {2, -4152}, {3, -4108}, {4, -4117}, {5, -4130}};
constexpr Pair kCdrToExcelV[] = {{0, -4160}, {1, -4108}, {2, -4107}, {3, -4130}};
constexpr Pair kExcelToCdrH[] = {{1, 1}, {5, 1}, {-4131, 1}, {7, 3}, {-4108, 3}, {-4152, 2}, {-4130, 5}, {-4117, 5}};
constexpr Pair kExcelToCdrV[] = {{-4160, 0}, {-4108, 1}, {-4107, 2}, {-4130, 3}};
constexpr Pair kWordToCdrH[] = {{0, 1}, {1, 3}, {2, 2}, {3, 5}, {9, 5}, {4, 0}, {5, 0}, {7, 0}, {8, 0}};
constexpr Pair kWordToCdrV[] = {{0, 0}, {1, 1}, {3, 2}};

// The grid's codes: 5 + 4 × column (left, centre, right) + row (top, middle, bottom).
qint32 gridHorizontal(qint32 grid) {
    // 14 = 5 + 4×2 + 1 gives column 2. Codes outside 5 to 15, and the unused 8 and 12, fall to
    // column 0.
    if (grid == 6 || grid == 7)
        return 0;
    if (grid >= 9 && grid <= 11)
        return 1;
    if (grid >= 13 && grid <= 15)
        return 2;
    return 0;
}

qint32 gridVertical(qint32 grid) {
    // The row is (grid − 5) mod 4 for the nine valid codes, and any other code reads as row 0. For
    // example, 14 gives row 1.
    if (grid == 6 || grid == 10 || grid == 14)
        return 1;
    if (grid == 7 || grid == 11 || grid == 15)
        return 2;
    return 0;
}

qint32 gridCode(qint32 column, qint32 row) {
    return 5 + 4 * column + row;
}

} // namespace

void ConvertCellAlignment(const QString& Source, const QString& Target, qint32 HCode, qint32 VCode,
                          qint32& Result1, qint32& Result2) {
    // A Source/Target pair that none of the branches handles leaves both results untouched.
    if (Source == u"CDR" && Target == u"EXCEL") {
        mapInto(kCdrToExcelH, HCode, Result1);
        mapInto(kCdrToExcelV, VCode, Result2);
    } else if (Source == u"EXCEL" && Target == u"CDR") {
        mapInto(kExcelToCdrH, HCode, Result1);
        mapInto(kExcelToCdrV, VCode, Result2);
    } else if (Source == u"WORD" && Target == u"CDR") {
        mapInto(kWordToCdrH, HCode, Result1);
        mapInto(kWordToCdrV, VCode, Result2);
    } else if (Source == u"FLEXCELL" && (Target == u"CDR" || Target == u"EXCEL")) {
        // The grid keeps both directions in one code, read from the first argument.
        static constexpr qint32 cdrH[] = {1, 3, 2}, excelH[] = {-4131, -4108, -4152};
        static constexpr qint32 cdrV[] = {0, 1, 2}, excelV[] = {-4160, -4108, -4107};
        const bool cdr = Target == u"CDR";
        // For example, grid 15 gives column 2 and row 2, which is 2 and 2 toward CDR and -4152 and
        // -4107 toward EXCEL.
        Result1 = (cdr ? cdrH : excelH)[gridHorizontal(HCode)];
        Result2 = (cdr ? cdrV : excelV)[gridVertical(HCode)];
    } else if (Source == u"CDR" && Target == u"FLEXCELL") {
        // Toward the grid only Result1 is written, and Result2 keeps its value. HCode 0 and 1 both
        // become column 0.
        qint32 column = -1, row = -1;
        if (HCode == 3)
            column = 1;
        else if (HCode == 2)
            column = 2;
        else if (HCode == 0 || HCode == 1)
            column = 0;
        // For example, HCode 2 with VCode 2 gives 5 + 8 + 2 = 15. An unknown HCode, or a VCode
        // outside 0 to 2, gives 5, the same code as column 0, row 0.
        if (VCode >= 0 && VCode <= 2)
            row = VCode;
        // Left-top is the default; left only counts with a middle or bottom row.
        Result1 = column < 0 || row < 0 || (column == 0 && row == 0) ? 5 : gridCode(column, row);
    } else if (Source == u"EXCEL" && Target == u"FLEXCELL") {
        qint32 column = -1, row = -1;
        // -4108 is read in both directions, as column 1 and as row 1. Here column 0, row 0 goes
        // through gridCode, which also yields 5.
        if (HCode == -4131)
            column = 0;
        else if (HCode == -4108)
            column = 1;
        else if (HCode == -4152)
            column = 2;
        if (VCode == -4160)
            row = 0;
        else if (VCode == -4108)
            row = 1;
        else if (VCode == -4107)
            row = 2;
        Result1 = column < 0 || row < 0 ? 5 : gridCode(column, row);
    }
}

} // namespace qv
