// The four commands of the smart-centring window.
#include "shapes/EasyAlign.h"

#include "automation/draw/Document.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "colour/C_ColorReplacer.h"
#include "common/B_GroupFunctions.h"
#include "common/C_LayOutFunctions.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Ui.h"
#include "shapes/C_EasyAlign.h"

#include <algorithm>
#include <exception>

namespace qv {

bool GrowToTouchingShapes(draw::ShapeRange& Range) {
    const draw::ShapeRange start = Range.Clone();
    Range.RemoveAll();
    if (start.Count() == 0)
        return false;
    DoubleRect box{start.LeftX(), start.TopY(), start.RightX(), start.BottomY()};
    const draw::ShapeRange page = CDRActiveDoc.ActivePage().Shapes().All();
    for (;;) {
        const draw::ShapeRange found = FindShapesInBox(page, box.Left, box.Top, box.Right, box.Bottom, true);
        Range.RemoveAll();
        Range.AddRange(found);
        if (found.Count() == 0)
            break;
        const DoubleRect joint{found.LeftX(), found.TopY(), found.RightX(), found.BottomY()};
        if (joint.Left >= box.Left && joint.Top <= box.Top && joint.Right <= box.Right && joint.Bottom >= box.Bottom)
            break;
        // Grown, never shrunk: a line lying on the box's edge is not found by the next
        // search, and a box that followed the joint box could swing back and forth.
        box = {std::min(box.Left, joint.Left), std::max(box.Top, joint.Top), std::max(box.Right, joint.Right),
               std::min(box.Bottom, joint.Bottom)};
    }
    return Range.Count() > 0;
}

namespace {
const QString kTables = QStringLiteral("@type='plugin:Table'");
} // namespace

void EasyAlign::AutoCenterSelection() {
    if (!CheckAppRun(true))
        return;
    const Options o = ReadOptions();
    try {
        CDRCommandGroup group(QStringLiteral("指定对象居中"));
        draw::ShapeRange work = CDRActiveDoc.SelectionRange();
        work.RemoveRange(work.FindShapes({.Recursive = true, .Query = QStringLiteral("@Type = 'guideline'")}));
        if (work.Count() == 0)
            return;
        draw::ShapeRange candidates = work.Clone();
        GrowToTouchingShapes(candidates);
        candidates.RemoveRange(work);

        const draw::ShapeRange selectedTables = work.FindShapes({.Query = kTables});
        work.RemoveRange(selectedTables);
        for (const draw::Shape& table : selectedTables.items())
            SetTableCellTextAlignment(table, 3, 1);

        draw::ShapeRange frames;
        if (candidates.Count() > 0) {
            GrowToTouchingShapes(candidates);
            draw::ShapeRange tables;
            ClassifyFramesTextsTables(candidates, frames, work, tables, true, o.powerClips);
        }
        if (frames.Count() > 0 && work.Count() > 0)
            CenterShapesInCells(frames, work, o.centreH, o.centreV, o.rows, o.perLine, o.gapX, o.gapY, o.centreLines,
                                o.rearrange);
    } catch (const std::exception&) {
        // The group is closed on the way out; what changed stays in it.
    }
}

void EasyAlign::CenterInPickedBox(const QString& Mode) {
    if (!CheckAppRun(true))
        return;
    const Options o = ReadOptions();
    try {
        CDRActiveDoc.SetUnit(3);
        draw::ShapeRange work = CDRActiveDoc.SelectionRange();
        if (work.Count() == 0) {
            platform::ui().MsgBox(QStringLiteral("请先选定居中对象！"), platform::vbOKOnly);
            EndCDRCommandGroup();
            return;
        }
        DoubleRect target;
        int answer = 1;
        hide();
        try {
            int shift = 0;
            if (Mode == u"GetUserArea") {
                double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                answer = CDRActiveDoc.GetUserArea(x1, y1, x2, y2, shift, 10, true, 396);
                target = {std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
            } else {
                double x = 0, y = 0;
                answer = CDRActiveDoc.GetUserClick(x, y, shift, 100, true, 396);
                if (answer == 0) {
                    const auto hits = FindShapesAtPoint(CDRActiveDoc.ActivePage().Shapes().All(), {x, y}, true);
                    const bool hit = hits && hits->Count() > 0;
                    const draw::Shape first = hit ? hits->FirstShape() : draw::Shape();
                    if (hit)
                        target = {first.LeftX(), first.TopY(), first.RightX(), first.BottomY()};
                    else
                        target = {work.LeftX(), work.TopY(), work.RightX(), work.BottomY()};
                }
            }
        } catch (...) {
            show();
            throw;
        }
        show();
        // A cancelled or timed-out pick leaves the document as it was.
        if (answer != 0) {
            EndCDRCommandGroup();
            return;
        }
        CDRCommandGroup group(QStringLiteral("选定对象居中分布"));
        ArrangeShapesInRect(work, target, o.rows, o.perLine, o.centreV, o.centreH, o.gapX, o.gapY, o.centreLines);
    } catch (const std::exception&) {
        try {
            EndCDRCommandGroup();
        } catch (const std::exception&) {
        }
    }
}

void EasyAlign::CenterTextsInFrames() {
    if (!CheckAppRun(true))
        return;
    const Options o = ReadOptions();
    try {
        draw::ShapeRange work = CDRActiveDoc.SelectionRange();
        if (work.Count() == 0)
            return;
        CDRCommandGroup group(QStringLiteral("文本快速居中"));
        draw::ShapeRange frames, texts, tables;
        ClassifyFramesTextsTables(work, frames, texts, tables, false, o.powerClips);
        if (texts.Count() > 0) {
            if (frames.Count() == 0) {
                GrowToTouchingShapes(work);
                ClassifyFramesTextsTables(work, frames, texts, tables, true, o.powerClips);
            }
            CenterShapesInCells(frames, texts, o.centreH, o.centreV, o.rows, o.perLine, o.gapX, o.gapY,
                                o.centreLines, o.rearrange);
            for (const draw::Shape& table : tables.items())
                SetTableCellTextAlignment(table, 3, 1);
        } else {
            for (const draw::Shape& table : tables.items())
                SetTableCellTextAlignment(table, 3, 1);
        }
    } catch (const std::exception&) {
        // The group is closed on the way out; what changed stays in it.
    }
}

} // namespace qv
