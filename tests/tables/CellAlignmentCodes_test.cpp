// The two directions of the alignment codes the table conversions use, every code with a
// rule and one without for each part.
#include "shapes/C_EasyAlign.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

TEST(CellAlignmentCodes, SpreadsheetAndWordCodesToTheHosts) {
    constexpr qint32 H = 71, V = 72; // the caller's values
    const struct {
        const char* from;
        qint32 h, v;
        qint32 outH, outV;
    } cases[] = {
        // Spreadsheet, horizontal: general, fill, left → left; centre across and centre →
        // centre; right; justify and distributed → justify (-4117 as the centring tool reads it).
        {"EXCEL", 1, -4160, 1, 0},
        {"EXCEL", 5, -4108, 1, 1},
        {"EXCEL", -4131, -4107, 1, 2},
        {"EXCEL", 7, -4130, 3, 3},
        {"EXCEL", -4108, 0, 3, V},
        {"EXCEL", -4152, 0, 2, V},
        {"EXCEL", -4130, 0, 5, V},
        {"EXCEL", -4117, -4117, 5, V},
        {"EXCEL", 2, 1, H, V},
        {"EXCEL", -4177, -4131, H, V},
        // Word, paragraph: left, centre, right, justify; the distributed and Thai forms to
        // none. Vertical: top, centre, bottom.
        {"WORD", 0, 0, 1, 0},
        {"WORD", 1, 1, 3, 1},
        {"WORD", 2, 3, 2, 2},
        {"WORD", 3, 0, 5, 0},
        {"WORD", 9, 0, 5, 0},
        {"WORD", 4, 0, 0, 0},
        {"WORD", 5, 0, 0, 0},
        {"WORD", 7, 0, 0, 0},
        {"WORD", 8, 0, 0, 0},
        {"WORD", 6, 2, H, V},
        {"WORD", -1, 4, H, V},
    };
    for (const auto& c : cases) {
        qint32 h = H, v = V;
        ConvertCellAlignment(QString::fromLatin1(c.from), QStringLiteral("CDR"), c.h, c.v, h, v);
        EXPECT_EQ(h, c.outH) << c.from << " " << c.h;
        EXPECT_EQ(v, c.outV) << c.from << " " << c.v;
    }
}

} // namespace
