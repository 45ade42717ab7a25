// The path grid of the template state: positions and sizes captured from shapes, one row
// per copy of the mode "指定位置尺寸".
#include "vardata/EasyCopyTemplate.h"

#include "automation/draw/Application.h"
#include "common/B_SortShapeRange.h"
#include "common/DoubleText.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "platform/Ui.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::vardata {

// Builds the frame with the grid above the two buttons; the grid starts with its heading row only,
// and column 0, the narrow number column, is locked.
void EasyCopyTemplate::SetupPathGrid(QWidget* host) {
    FramePath = new QWidget(host);
    FramePath->setObjectName(QStringLiteral("FramePath"));
    auto* layout = new QVBoxLayout(FramePath);
    GridPath = new FlexGrid(FramePath);
    GridPath->setObjectName(QStringLiteral("GridPath"));
    layout->addWidget(GridPath);
    auto* buttons = new QHBoxLayout();
    CommandApplyRoutine = new QPushButton(QStringLiteral("指定路径"), FramePath);
    CommandApplyRoutine->setObjectName(QStringLiteral("CommandApplyRoutine"));
    CommandDelPath = new QPushButton(QStringLiteral("清"), FramePath);
    CommandDelPath->setObjectName(QStringLiteral("CommandDelPath"));
    buttons->addWidget(CommandApplyRoutine);
    buttons->addWidget(CommandDelPath);
    layout->addLayout(buttons);

    GridPath->SetCols(5);
    GridPath->SetRows(1);
    const char16_t* heads[] = {u"编号", u"中心X", u"中心Y", u"宽", u"高"};
    for (int c = 0; c < 5; ++c) {
        GridPath->SetCellText(0, c, QString::fromUtf16(heads[c]));
        GridPath->SetColWidth(c, c == 0 ? 20 : 100);
    }
    GridPath->SetColumnLocked(0, true);
    connect(CommandApplyRoutine, &QPushButton::clicked, this, [this] { CommandApplyRoutine_Click(); });
    connect(CommandDelPath, &QPushButton::clicked, this, [this] { CommandDelPath_Click(); });
}

void EasyCopyTemplate::CommandApplyRoutine_Click() {
    if (!CheckAppRun(false))
        return;
    const draw::Document doc = CDRApp.ActiveDocument();
    if (doc.IsNull())
        return;
    // The loop takes shapes out of a clone of the selection until none remains.
    draw::ShapeRange rest = doc.SelectionRange().Clone();
    if (rest.Count() == 0) {
        platform::ui().MsgBox(QStringLiteral("未选中路径对象，无法采集坐标及尺寸信息！"), platform::vbOKOnly);
        return;
    }
    doc.SetUnit(3);
    // Repaints are held back until all rows are in.
    GridPath->setUpdatesEnabled(false);
    while (rest.Count() > 0) {
        // This is the next shape in reading order; a null result ends the loop, since no shape
        // could be removed, and leaves the other shapes unrecorded.
        const draw::Shape s = GetFirstShapeInOrder(rest, 1, 0);
        if (s.IsNull())
            break;
        rest.Remove(rest.IndexOf(s));
        // Numbers follow the grid's rows: with only the heading, the first shape gets row 1 and
        // "1"; after an earlier capture of three shapes, the next one gets row 4 and "4".
        const int r = GridPath->Rows();
        GridPath->SetRows(r + 1);
        GridPath->SetCellText(r, 0, QString::number(r));
        GridPath->SetCellText(r, 1, DoubleToText(s.CenterX()));
        GridPath->SetCellText(r, 2, DoubleToText(s.CenterY()));
        GridPath->SetCellText(r, 3, DoubleToText(s.SizeWidth()));
        GridPath->SetCellText(r, 4, DoubleToText(s.SizeHeight()));
    }
    GridPath->setUpdatesEnabled(true);
}

void EasyCopyTemplate::CommandDelPath_Click() {
    // One row keeps the headings; every captured row goes.
    GridPath->SetRows(1);
}

} // namespace qv::vardata
