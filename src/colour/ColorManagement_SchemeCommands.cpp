// The scheme page's commands: colours taken from the selection into a list, rows moved
// and deleted, and the selection recoloured row by row from the sample to the target list.
#include "colour/ColorManagement.h"

#include "automation/draw/Document.h"
#include "colour/C_ArtWork.h"
#include "colour/C_ColorReplacer.h"
#include "common/B_GroupFunctions.h"
#include "common/B_Math.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Door.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

constexpr int kColourCol = 1, kShareCol = 2, kRgbCol = 3;
// Farther than any two colours lie apart in RGB (√(3 × 255²) ≈ 441.7).
constexpr double kFarthest = 442;
constexpr int kNoticeSeconds = 3;

struct SchemeRow {
    QString colour;
    QString share; // the fraction as text, or ""
    int r = 0, g = 0, b = 0;
};

int whole(double v) { return int(std::nearbyint(v)); } // halves to even

QString shareText(double share) { return QString::number(share, 'g', 15); }

void writeRows(FlexGrid* list, std::vector<SchemeRow> rows) {
    // Largest share first; rows without a share after those with one, each kept in order.
    std::stable_sort(rows.begin(), rows.end(), [](const SchemeRow& a, const SchemeRow& b) {
        const double x = a.share.isEmpty() ? -1 : a.share.toDouble();
        const double y = b.share.isEmpty() ? -1 : b.share.toDouble();
        return x > y;
    });
    list->SetAutoRedraw(false);
    list->SetRows(1);
    list->SetRows(int(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = int(i) + 1;
        const SchemeRow& x = rows[i];
        list->SetCellText(row, kColourCol, x.colour);
        ColorManagement::SetShareCell(list, row, x.share);
        list->SetCellText(row, kRgbCol, u"%1,%2,%3"_s.arg(x.r).arg(x.g).arg(x.b));
        list->SetCellBackColor(row, kColourCol, QColor(x.r, x.g, x.b));
    }
    list->SetAutoRedraw(true);
    list->Refresh();
}

// Rows of two lists' row r and r2 exchanged: texts, the share as kept, the swatch.
void exchangeRows(FlexGrid* list, int r, int r2) {
    for (int col : {kColourCol, kShareCol, kRgbCol}) {
        const QString a = list->CellText(r, col), b = list->CellText(r2, col);
        list->SetCellText(r, col, b);
        list->SetCellText(r2, col, a);
    }
    const QString ta = list->CellTag(r, kShareCol), tb = list->CellTag(r2, kShareCol);
    list->SetCellTag(r, kShareCol, tb);
    list->SetCellTag(r2, kShareCol, ta);
    const QColor ca = list->CellBackColor(r, kColourCol), cb = list->CellBackColor(r2, kColourCol);
    list->SetCellBackColor(r, kColourCol, cb);
    list->SetCellBackColor(r2, kColourCol, ca);
}

} // namespace

void ColorManagement::CommandGetColorGroup_Click(int Index) {
    FlexGrid* list = Index == 0 ? Grid3 : Grid2;
    if (!CheckAppRun(true)) return;
    const draw::ShapeRange selection = CDRApp.ActiveSelectionRange();
    if (selection.Count() == 0) {
        platform::ui().MsgBox(u"未选中图片"_s);
        return;
    }
    // The colours are read and the picture rendered from duplicates in one command group,
    // which is then taken back: the user's shapes, their selection and the undo list stay
    // as they were, and so does the document's changed mark: a step taken back is no change
    // of the user's.
    QString V;
    qint32 k = 0;
    QString bmp;
    const QStringList undoBefore = CDRActiveDoc.UndoList();
    const bool changedBefore = CDRActiveDoc.Dirty();
    {
        const auto restore = qScopeGuard([&] {
            platform::IgnoreErrors([&] {
                const QStringList undoAfter = CDRActiveDoc.UndoList();
                if (undoAfter.size() == undoBefore.size() + 1 && undoAfter.last() == u"提取颜色"_s) CDRActiveDoc.Undo();
                if (CDRActiveDoc.UndoList() == undoBefore && !changedBefore) CDRActiveDoc.SetDirty(false);
            });
            platform::IgnoreErrors([&] { selection.CreateSelection(); });
        });
        CDRCommandGroup group(u"提取颜色"_s);
        draw::ShapeRange copy = selection.Duplicate();
        // Deleted inside the group, before it closes, whatever happens on the way.
        const auto removeCopy = qScopeGuard([&] { platform::IgnoreErrors([&] { copy.Delete(); }); });
        if (selection.Count() > 1 || !selection.Item(1).IsSimpleShape()) {
            const draw::Shape g = selection.Count() > 1 ? copy.Group() : copy.Item(1);
            copy = draw::ShapeRange({g});
            V = g.Evaluate(u"@colors.foreach('',$lasteval + '|' + $item.tostring)"_s).trimmed();
            k = g.Evaluate(u"@colors.count"_s).toInt();
        }
        bmp = RenderShapeToBmp(copy, false);
    }
    QList<PaletteColour> colours;
    QList<double> shares;
    if (k > 0) {
        V = V.mid(1);
        ExtractPalette(bmp, k, false, colours, shares);
    } else {
        ExtractPalette(bmp, ComboCorNum->currentText().toInt(), false, colours, shares);
    }
    if (colours.isEmpty()) return; // the picture was refused, and the user told
    const QStringList vectorColours = V.isEmpty() ? QStringList() : V.split(u'|');

    if (Index == 0) {
        ExtractColorPicture = DrawPaletteBars(ExtractColor->height(), colours, shares);
        ExtractColor->setPixmap(QPixmap::fromImage(ExtractColorPicture));
    }
    std::vector<SchemeRow> rows;
    if (!vectorColours.isEmpty()) {
        for (const QString& t : vectorColours) {
            draw::Color c;
            c.StringAssign(t);
            if (!t.contains(u"RGB"_s)) c.ConvertToRGB();
            rows.push_back({t, QString(), c.RGBRed(), c.RGBGreen(), c.RGBBlue()});
        }
        // Each palette colour gives its share to the nearest row (the first of equally
        // near ones); a later palette colour choosing the same row overwrites it.
        for (qsizetype i = 0; i < colours.size(); ++i) {
            const double p[3] = {double(whole(colours[i][0])), double(whole(colours[i][1])), double(whole(colours[i][2]))};
            double nearest = kFarthest;
            std::optional<size_t> chosen;
            for (size_t j = 0; j < rows.size(); ++j) {
                const double q[3] = {double(rows[j].r), double(rows[j].g), double(rows[j].b)};
                const double d = GetDistance3D(p, q);
                if (d < nearest) nearest = d, chosen = j;
            }
            if (chosen) rows[*chosen].share = shareText(shares[i]);
        }
    } else {
        for (qsizetype i = 0; i < colours.size(); ++i) {
            const int r = whole(colours[i][0]), g = whole(colours[i][1]), b = whole(colours[i][2]);
            rows.push_back({u"RGB255,USER,%1,%2,%3,0"_s.arg(r).arg(g).arg(b), shareText(shares[i]), r, g, b});
        }
    }
    writeRows(list, std::move(rows));
    if (Index == 0) GetColorGroupText(Grid3);
}

void ColorManagement::ColorMove_Click(int Index) {
    FlexGrid* list = Index <= 1 ? Grid2 : Grid3;
    const bool up = Index == 0 || Index == 3;
    const int r = list->ActiveRow();
    if (r < 1) return;
    const int other = up ? r - 1 : r + 1;
    if (other < 1 || other >= list->Rows()) return;
    exchangeRows(list, r, other);
    list->SetActiveCell(other, kColourCol);
}

void ColorManagement::DelRow_Click(int Index) {
    FlexGrid* list = Index == 0 ? Grid3 : Grid2;
    FlexGrid::Block block;
    if (!list->SelectedBlock(block) || block.row1 < 1 || block.row2 < 1) return;
    for (int row = block.row2; row >= block.row1; --row) list->RemoveRows(row, row);
}

void ColorManagement::CommandColorMatch_Click() {
    if (ListLoading) return;
    if (!CheckAppRun(true)) return;
    if (CDRApp.ActiveSelectionRange().Count() == 0) return;
    const draw::ShapeRange shapes = GetWorkingShapes(false, false, false, false);
    if (shapes.Count() == 0) return;
    bool stopped = false;
    {
        CDRCommandGroup group(u"应用配色"_s);
        for (int i = 1; i < Grid3->Rows() && i < Grid2->Rows(); ++i) {
            draw::Color find, replace;
            find.StringAssign(Grid3->CellText(i, kColourCol));
            const QString colour = Grid2->CellText(i, kColourCol);
            if (Grid2->CellText(i, kRgbCol) != colour) {
                replace.StringAssign(colour);
            } else {
                // A plain "r,g,b" triple.
                const QStringList parts = colour.split(u',');
                replace.RGBAssign(parts.value(0).trimmed().toInt(), parts.value(1).trimmed().toInt(),
                                  parts.value(2).trimmed().toInt());
            }
            if (ForceCMYK->isChecked()) replace.ConvertToCMYK();
            if (!ReplaceColor(shapes, find, replace, false, false, true, true, true, true)) {
                stopped = true;
                break;
            }
        }
    }
    if (stopped) ShowInfoMessage(u"配色未能完成：替换在中途停止"_s, kNoticeSeconds);
}

} // namespace qv
