// The scheme page's two lists: their layout and the scheme text they are read into and
// filled from.
#include "colour/ColorManagement.h"

#include "common/FlexGrid.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// Columns of a scheme list: the colour (its cell shows it), its share, its red, green and
// blue (hidden).
constexpr int kColourCol = 1, kShareCol = 2, kRgbCol = 3;

int rgbPart(const QStringList& parts, qsizetype i) {
    if (i >= parts.size()) return 0;
    bool ok = false;
    const int v = parts[i].trimmed().toInt(&ok);
    return ok ? std::clamp(v, 0, 255) : 0;
}

} // namespace

void ColorManagement::SetShareCell(FlexGrid* List, int Row, const QString& Share) {
    // The row keeps the share as it came (a fraction); the cell shows it as "0.000%".
    List->SetCellTag(Row, kShareCol, Share);
    bool number = false;
    const double v = Share.trimmed().toDouble(&number);
    List->SetCellText(Row, kShareCol, number ? QString::number(v * 100, 'f', 3) + u'%' : Share);
}

QString ColorManagement::ShareText(const FlexGrid* List, int Row) { return List->CellTag(Row, kShareCol); }

void ColorManagement::LayOutSchemeList(FlexGrid* List) {
    List->SetRows(1);
    List->SetCols(4);
    List->SetRowHeight(0, 0);
    List->SetColWidth(0, 0);
    const int width = (2 * List->width() - 40) / 5;
    List->SetColWidth(kColourCol, width);
    List->SetColWidth(kShareCol, width);
    List->SetColWidth(kRgbCol, 0);
}

void ColorManagement::GetColorGroupText(FlexGrid* List) {
    CurrentPara.clear();
    QStringList entries;
    for (int row = 1; row < List->Rows(); ++row)
        entries << List->CellText(row, kColourCol) + u'|' + List->CellText(row, kRgbCol) + u'|' + ShareText(List, row);
    CurrentPara = entries.join(u'*');
}

void ColorManagement::ShowColorGroupText() {
    if (CurrentPara.isEmpty()) return;
    Grid2->SetAutoRedraw(false);
    Grid2->SetRows(1);
    for (const QString& entry : CurrentPara.split(u'*')) {
        const QStringList f = entry.split(u'|');
        const QString colour = f.value(0), rgb = f.value(1), share = f.value(2);
        const int row = Grid2->Rows();
        Grid2->SetRows(row + 1);
        Grid2->SetCellText(row, kColourCol, colour);
        SetShareCell(Grid2, row, share);
        Grid2->SetCellText(row, kRgbCol, rgb);
        const QStringList parts = rgb.split(u',');
        Grid2->SetCellBackColor(row, kColourCol, QColor(rgbPart(parts, 0), rgbPart(parts, 1), rgbPart(parts, 2)));
    }
    Grid2->SetAutoRedraw(true);
    Grid2->Refresh();
}

} // namespace qv
