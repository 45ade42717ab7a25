// The table window's "文本置入单元格": selected texts into the cells of a standard table,
// or into closed shapes that stand for cells.
#include "tables/TableDeal.h"

#include "automation/draw/Document.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/ShapeRange.h"
#include "common/B_GroupFunctions.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "tables/C_Table.h"
#include "tables/CellTextExtraction.h"

#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// Shapes inside a PowerClip are no cells and no loose texts.
const QString kOutsidePowerClips = u"(@com.ParentGroup = null or @com.ParentGroup.Type <> 21)"_s;
const QString kTexts = u"(@type='text:artistic' or @type='text:paragraph') and "_s + kOutsidePowerClips;
const QString kStandardTables = u"@type='plugin:table' and "_s + kOutsidePowerClips;
const QString kClosedShapes = u"@type='ellipse' or @type= 'perfectshape' or @type= 'rectangle' or @type= 'polygon' "
                              u"or (@type='curve' and @com.curve.closed= true)"_s;
const QString kPlacedTexts =
    u"(@type='text:artistic' or @type='text:paragraph') and @com.Text.Frame.IsInsideContainer = true"_s;

const QString kExtractTexts = u"@type='text:artistic' or @type='text:paragraph'"_s;
const QString kAnyStandardTables = u"@type='plugin:table'"_s;
const QString kExtractClosedShapes = u"@type='ellipse'  or @type= 'perfectshape' or @type= 'rectangle' or @type= 'polygon' "
                                     u"or  (@type='curve' and @com.curve.closed= true)"_s;

draw::ShapeRange shapesOf(const draw::ShapeRange& range, const QString& query, bool recursive) {
    return range.FindShapes({.Recursive = recursive, .Query = query});
}

} // namespace

void TableDeal::ConnectCellTexts() {
    connect(PutTextIntoTable, &QPushButton::clicked, this,
            [this] { platform::RunDoor(PutTextIntoTable->text(), [this] { PutTextIntoTable_Click(); }); });
    connect(GetTextFromTable, &QPushButton::clicked, this,
            [this] { platform::RunDoor(GetTextFromTable->text(), [this] { GetTextFromTable_Click(); }); });
}

void TableDeal::GetTextFromTable_Click() {
    if (!CheckAppRun(true))
        return;
    CDRCommandGroup group(u"TextPutInTable"_s);
    const draw::ShapeRange selection = CDRActiveDoc.SelectionRange();
    if (selection.Count() == 0)
        return;
    const draw::ShapeRange texts = shapesOf(selection, kExtractTexts, true);
    if (texts.Count() == 0)
        return;
    if (const draw::ShapeRange tables = shapesOf(selection, kAnyStandardTables, true); tables.Count() > 0) {
        for (const draw::Shape& table : tables.items())
            GetTextFromStandardTable(table);
        return;
    }
    if (const draw::ShapeRange shapes = shapesOf(selection, kExtractClosedShapes, true); shapes.Count() > 0)
        GetTextFromRectTable(shapes, texts);
}

void TableDeal::GetTextFromRectTable(const draw::ShapeRange& TBRng, const draw::ShapeRange& TxTRng) {
    qv::GetTextFromRectTable(TBRng, TxTRng);
}

void TableDeal::GetTextFromStandardTable(const draw::Shape& TB) {
    qv::GetTextFromStandardTable(TB);
}

void TableDeal::PutTextIntoTable_Click() {
    if (!CheckAppRun(true))
        return;
    CDRCommandGroup group(u"TextPutInTable"_s);
    const draw::ShapeRange selection = CDRActiveDoc.SelectionRange();
    if (selection.Count() == 0)
        return;
    draw::ShapeRange texts = shapesOf(selection, kTexts, false);
    if (texts.Count() == 0) {
        platform::ui().MsgBox(u"请选中文本"_s);
        return;
    }
    const auto fillTables = [&](const draw::ShapeRange& tables) {
        for (const draw::Shape& table : tables.items())
            FillTextIntoStandardTable(table, texts);
    };
    if (const draw::ShapeRange tables = shapesOf(selection, kStandardTables, true); tables.Count() > 0) {
        fillTables(tables);
        return;
    }
    // The shapes around the selection: a table the texts were laid on need not be selected.
    const draw::ShapeRange near = CDRActiveDoc.ActivePage().Shapes().FindShapes(
        {.Recursive = true,
         .Query = BoxQuery(selection.LeftX(), selection.TopY(), selection.RightX(), selection.BottomY(), true)});
    if (near.Count() == 0)
        return;
    if (const draw::ShapeRange tables = shapesOf(near, kStandardTables, false); tables.Count() > 0) {
        fillTables(tables);
        return;
    }
    if (platform::ui().MsgBox(u"没有检测到表格,是否检测矩形框或其它封闭形状置入文本"_s, platform::vbOKCancel) !=
        platform::vbOK)
        return;
    if (const draw::ShapeRange shapes = shapesOf(selection, kClosedShapes, true); shapes.Count() > 0) {
        FillTextIntoRectTable(shapes, texts);
        return;
    }
    const draw::ShapeRange shapes = shapesOf(near, kClosedShapes, true);
    if (shapes.Count() == 0) {
        platform::ui().MsgBox(u"没有检测到矩形表格和标准表格，线条构成的表格不可以置入文本！"_s);
        return;
    }
    // Texts already placed in those shapes join the ones placed now.
    texts.AddRange(shapesOf(near, kPlacedTexts, true));
    FillTextIntoRectTable(shapes, texts);
}

void TableDeal::FillTextIntoStandardTable(const draw::Shape& TB, draw::ShapeRange& TxTRng) {
    qv::FillTextIntoStandardTable(TB, TxTRng);
}

void TableDeal::FillTextIntoRectTable(const draw::ShapeRange& TBRng, draw::ShapeRange& TxTRng) {
    qv::FillTextIntoRectTable(TBRng, TxTRng);
}

} // namespace qv
