/*
 * Holds the value checks that the font setters run before formatting, plus the reader of the
 * sheet's style words. Each throws OfficeError for a value it refuses and does nothing otherwise.
 */
#include "automation/office/CharacterRange.h"

#include "automation/office/OfficeError.h"
#include "automation/office/Spreadsheet.h"

#include <QStringList>

namespace qv::office {

void CheckFontSize(double points, double lowest, double highest) {
    // The negated form also refuses NaN, as every comparison with NaN is false.
    if (!(points >= lowest && points <= highest))
        throw OfficeError(QStringLiteral("字号超出范围：%1").arg(points));
}

void CheckUnderlineCode(int code, int single, int none) {
    // The two accepted codes come from the caller: 2 and -4142 for the sheet, 1 and 0 for Word.
    if (code != single && code != none)
        throw OfficeError(QStringLiteral("不支持的下划线：%1").arg(code));
}

void CheckFontColor(int color) {
    if (color < 0 || color > 0xFFFFFF)
        throw OfficeError(QStringLiteral("颜色值超出范围：%1").arg(color));
}

void ParseFontStyleWords(const QString& style, bool& bold, bool& italic) {
    bold = italic = false;
    // Runs of blanks are skipped, so "" or blanks alone leave both false; repeated words are
    // harmless.
    for (const QString& word : style.split(u' ', Qt::SkipEmptyParts)) {
        if (word == u"加粗")
            bold = true;
        else if (word == u"倾斜")
            italic = true;
        else if (word != u"常规")
            throw OfficeError(QStringLiteral("不认识的字形：%1").arg(word));
    }
}

void CheckCellShare(int rows, int columns, const CellWrites& cell, size_t next, size_t writes) {
    if (cell.row < 1 || cell.row > rows || cell.column < 1 || cell.column > columns)
        throw OfficeError(QStringLiteral("单元格(%1, %2)不在区域内").arg(cell.row).arg(cell.column));
    // With next no more than writes, the subtraction cannot overflow as next + count could. With 5
    // writes and next 3, a count of 2 is the most allowed.
    if (cell.count > writes - next)
        throw OfficeError(QStringLiteral("单元格的写入超出所给的写入"));
}

} // namespace qv::office
