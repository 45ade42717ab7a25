// The table window's fill and gap commands: "应用填充", "填充" / "无色" and "应用间隙",
// and the banded fills read from its two colour lists.
#include "tables/TableDeal.h"

#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Table.h"
#include "common/B_GroupFunctions.h"
#include "common/BoxRule.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "tables/BandFills.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

const QString kTables = u"@type='plugin:table'"_s;
const QString kFillable =
    u"@type='Curve' or @type='ellipse'  or @type= 'perfectshape' or @type= 'rectangle' or @type= 'polygon'"_s;
const QString kClosed = u"@type='ellipse'  or @type= 'perfectshape' or @type= 'rectangle' or @type= 'polygon'or "
                        u"(@type='curve' and @com.curve.closed= true)"_s;
const QString kTexts =
    u"(@type='text:artistic' or @type='text:paragraph') and  !@com.Text.Story.Text.Trim.empty"_s;

// The entries of a colour list: a column of rows when laid out by rows, else a row.
QStringList entriesOf(const FlexGrid* list, bool byRows) {
    QStringList entries;
    const int n = byRows ? list->Rows() - 1 : list->Cols() - 1;
    for (int i = 1; i <= n; ++i)
        entries << (byRows ? list->CellText(i, 1) : list->CellText(1, i));
    return entries;
}

// The selected cells of a table, or all of them.
draw::CellRange cellsToChange(const draw::Table& t) {
    draw::CellRange selected = t.Selection();
    return selected.Count() > 0 ? selected : t.CellRange(1, 1, t.ColumnCount(), t.RowCount());
}

double boxNumber(const QLineEdit* box) {
    return box->text().toDouble();
}

} // namespace

void TableDeal::ConnectBeautify() {
    const auto door = [this](QPushButton* button, auto handler) {
        connect(button, &QPushButton::clicked, this,
                [this, button, handler] { platform::RunDoor(button->text(), [this, handler] { handler(this); }); });
    };
    door(CommandApplyFill, [](TableDeal* w) { w->CommandApplyFill_Click(); });
    door(CommandCellColor[0], [](TableDeal* w) { w->CommandCellColor_Click(0); });
    door(CommandCellColor[1], [](TableDeal* w) { w->CommandCellColor_Click(1); });
    door(CommandParaSpace, [](TableDeal* w) { w->CommandParaSpace_Click(); });
    door(CommandXYSpace, [](TableDeal* w) { w->CommandXYSpace_Click(); });
}

void TableDeal::CommandXYSpace_Click() {
    if (!ApplyBoxRules({XSpace, YSpace}))
        return;
    if (!CheckAppRun(true))
        return;
    CDRCommandGroup group(u"TableXYSpace"_s);
    const draw::ShapeRange selection = CDRActiveDoc.SelectionRange();
    if (selection.Count() == 0) {
        platform::ui().MsgBox(u"没有选中任何对象"_s);
        return;
    }
    const double x = boxNumber(XSpace), y = boxNumber(YSpace);
    for (const draw::Shape& s : selection.FindShapes({.Recursive = true, .Query = kTables}).items()) {
        draw::Table t = s.Custom();
        t.SetSeparatedBorders(true);
        t.SetCellSpacingX(x);
        t.SetCellSpacingY(y);
    }
}

void TableDeal::AlternatingStandardTable(const draw::Shape& MyTable, bool FillRow) {
    qv::AlternatingStandardTable(MyTable, FillRow, {entriesOf(GridHead, FillRow), entriesOf(GridBody, FillRow)});
}

void TableDeal::AlternatinRectOrLineTable(const draw::ShapeRange& ShpRng, bool FillRow, double SizeLimit) {
    // The lists are laid out by the fill direction chosen, which is what FillRow carries.
    const bool byRows = !OptionFill[1]->isChecked();
    qv::AlternatinRectOrLineTable(ShpRng, FillRow, SizeLimit,
                                  {entriesOf(GridHead, byRows), entriesOf(GridBody, byRows)});
}

void TableDeal::CommandApplyFill_Click() {
    if (!ApplyBoxRules({TableLineW}))
        return;
    if (!CheckAppRun(true))
        return;
    const draw::ShapeRange selection = CDRActiveDoc.SelectionRange();
    if (selection.Count() == 0) {
        platform::ui().MsgBox(u"没有选中任何对象"_s);
        return;
    }
    CDRCommandGroup group(u"BeautifyTable"_s);
    const bool byRows = OptionFill[0]->isChecked();
    const draw::ShapeRange tables = selection.FindShapes({.Recursive = true, .Query = kTables});
    if (tables.Count() > 0) {
        for (const draw::Shape& t : tables.items())
            AlternatingStandardTable(t, byRows);
        return;
    }
    if (platform::ui().MsgBox(u"没有找到标准CDR表格,是否尝试检测矩形框或线条表格？"_s, platform::vbOKCancel) !=
        platform::vbOK)
        return;
    const draw::ShapeRange shapes = selection.FindShapes({.Recursive = true, .Query = kFillable});
    shapes.ApplyNoFill();
    AlternatinRectOrLineTable(shapes, byRows, boxNumber(TableLineW));
    ShowInfoMessage(u"当前选中为着色部分，已被群组置于底层！"_s, 1);
}

void TableDeal::CommandCellColor_Click(int Index) {
    if (!CheckAppRun(true))
        return;
    draw::ShapeRange selection = CDRActiveDoc.SelectionRange();
    if (selection.Count() == 0) {
        platform::ui().MsgBox(u"没有选中任何对象"_s);
        return;
    }
    if (Index == 0 && CellFillColor.Type() == 0) {
        platform::ui().MsgBox(u"请先设置颜色"_s);
        return;
    }
    CDRCommandGroup group(u"TableTextColorChange"_s);
    const draw::ShapeRange tables = selection.FindShapes({.Recursive = true, .Query = kTables});
    for (const draw::Shape& t : tables.items()) {
        draw::CellRange cells = cellsToChange(t.Custom());
        if (Index == 0)
            cells.ApplyUniformFill(CellFillColor);
        else
            cells.ApplyNoFill();
    }
    selection.RemoveRange(tables);
    const draw::ShapeRange closed = selection.FindShapes({.Recursive = true, .Query = kClosed});
    if (Index == 0)
        closed.ApplyUniformFill(CellFillColor);
    else
        closed.ApplyNoFill();
}

void TableDeal::CommandParaSpace_Click() {
    if (!ApplyBoxRules({LParaMargin, TParaMargin, RParaMargin, BParaMargin}))
        return;
    if (!CheckAppRun(true))
        return;
    CDRCommandGroup group(u"TableXYSpace"_s);
    draw::ShapeRange selection = CDRActiveDoc.SelectionRange();
    if (selection.Count() == 0) {
        platform::ui().MsgBox(u"没有选中任何对象"_s);
        return;
    }
    const double L = boxNumber(LParaMargin), T = boxNumber(TParaMargin), R = boxNumber(RParaMargin),
                 B = boxNumber(BParaMargin);
    const draw::ShapeRange tables = selection.FindShapes({.Recursive = true, .Query = kTables});
    for (const draw::Shape& t : tables.items())
        cellsToChange(t.Custom()).SetMargins(L, T, R, B);
    selection.RemoveRange(tables);
    if (selection.Count() == 0)
        return;
    const draw::ShapeRange texts = selection.FindShapes({.Recursive = true, .Query = kTexts});
    if (texts.Count() == 0)
        return;
    selection.RemoveRange(texts);
    for (const draw::Shape& t : texts.items()) {
        const draw::ShapeRange around =
            FindShapesInBox(selection, t.LeftX(), t.TopY(), t.RightX(), t.BottomY(), true, true);
        if (around.Count() == 0) {
            // Nothing around: the text shrinks in place, by the gaps, at every press.
            const double left = t.LeftX(), top = t.TopY();
            t.SetSize(t.SizeWidth() - L - R, t.SizeHeight() - T - B);
            t.SetLeftX(left);
            t.SetTopY(top);
            continue;
        }
        const draw::Shape f = around.FirstShape();
        t.SetSize(f.SizeWidth() - L - R, f.SizeHeight() - T - B);
        t.SetLeftX(f.LeftX() + L);
        t.SetTopY(f.TopY() - T);
    }
}

} // namespace qv
