// The table window's "应用边框": flat, 3D or no borders on the selected standard tables,
// or one outline for the shapes of a table drawn as rectangles and lines.
#include "tables/TableDeal.h"

#include "automation/draw/Document.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Table.h"
#include "common/B_ColorFunctions.h"
#include "common/BoxRule.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "tables/TableBorders.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

const QString kTables = u"@type='plugin:table' and (@com.ParentGroup = null or @com.ParentGroup.Type <> 21)"_s;
const QString kLooseShapes =
    u"@type='Curve' or @type='ellipse'  or @type= 'perfectshape' or  @type= 'rectangle' or @type= 'polygon'"_s;

double numberIn(const QLineEdit* box) {
    return box->text().toDouble();
}

} // namespace

void TableDeal::ConnectBorders() {
    connect(CommandApplyOutline, &QPushButton::clicked, this,
            [this] { platform::RunDoor(CommandApplyOutline->text(), [this] { CommandApplyOutline_Click(); }); });
}

void TableDeal::SetOutlines(const draw::Shape& MyTable, bool usec1, double width1, const draw::Color& C1, bool usec2,
                            double width2, const draw::Color& C2) {
    qv::SetOutlines(MyTable, usec1, width1, C1, usec2, width2, C2);
}

void TableDeal::Set3dOutlines(const draw::Shape& MyTable, bool usec1, double width1, const draw::Color& C1,
                              bool usec2, double width2, const draw::Color& C2, bool usefc, const draw::Color& FC,
                              bool showOutside, double XSpace, double YSpace) {
    qv::Set3dOutlines(MyTable, usec1, width1, C1, usec2, width2, C2, usefc, FC, showOutside, XSpace, YSpace);
}

void TableDeal::CommandApplyOutline_Click() {
    if (!ApplyBoxRules({LineWidth2DInside, LineWidth2DBorder, LineWidth3DTL, LineWidth3DBR, XSpace, YSpace}))
        return;
    if (!CheckAppRun(true))
        return;
    const draw::ShapeRange selection = CDRActiveDoc.SelectionRange();
    draw::Outline O = CDRActiveDoc.CreateOutline();
    if (selection.Count() == 0) {
        platform::ui().MsgBox(u"没有选中任何对象"_s);
        return;
    }
    CDRCommandGroup group(u"BeautifyTable"_s);
    const bool flat = OptionLine[0]->isChecked();
    const bool raised = OptionLine[1]->isChecked();
    const auto colour = [this](int index) { return TextToCdrColor(LineColorTexts[size_t(index)]); };
    const draw::ShapeRange tables = selection.FindShapes({.Recursive = true, .Query = kTables});
    if (tables.Count() == 0) {
        if (platform::ui().MsgBox(u"没有找到标准CDR表格,是否尝试检测矩形框或线条表格？"_s, platform::vbOKCancel) !=
            platform::vbOK)
            return;
        const draw::ShapeRange shapes = selection.FindShapes({.Recursive = true, .Query = kLooseShapes});
        // Rectangle-and-line tables take the inner lines' width and colour in both looks.
        if (flat || raised) {
            O.SetWidth(numberIn(LineWidth2DInside));
            O.Color().CopyAssign(colour(0));
        } else {
            O.SetNoOutline();
        }
        shapes.ApplyOutline(O);
        return;
    }
    for (const draw::Shape& table : tables.items()) {
        if (flat) {
            SetOutlines(table, Check2DInside->isChecked(), numberIn(LineWidth2DInside), colour(0),
                        Check2DBorder->isChecked(), numberIn(LineWidth2DBorder), colour(1));
        } else if (raised) {
            Set3dOutlines(table, Check3DTL->isChecked(), numberIn(LineWidth3DTL), colour(2), Check3DBR->isChecked(),
                          numberIn(LineWidth3DBR), colour(3), Check3DBG->isChecked(), colour(4),
                          Check3DBorder->isChecked(), numberIn(XSpace), numberIn(YSpace));
        } else {
            O.SetNoOutline();
            draw::Table t = table.Custom();
            draw::CellRange selected = t.Selection();
            (selected.Count() > 0 ? selected : t.CellRange(1, 1, t.ColumnCount(), t.RowCount())).SetBorders(63, O);
            t.SetBorders(15, O);
        }
    }
}

} // namespace qv
