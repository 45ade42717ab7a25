// The cut-out editor's mask: outlines drawn in state 2, their commit into the history,
// the areas and the overlay rebuilt from it, and the commands "删" and "提取".
#include "images/Knockout.h"

#include "images/B_GdiPlusCurveRegion.h"
#include "images/KnockoutPreviewBox.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalBlocker>

namespace qv {

void Knockout::CommitOutline(bool DropLast) {
    const bool drawing = m.OutlineDrawing;
    try {
        QString text = m.MaskHistory.isEmpty() ? QString() : m.MaskHistory.last();
        if (drawing) {
            if (m.OutlinePoints.empty())
                return;
            if (m.OutlinePoints.size() < 3) {
                m.OutlinePoints.clear();
                return;
            }
            const QString word = DrawState_MaskDelt->isChecked()   ? QStringLiteral("DELT")
                                 : DrawState_MaskKeep->isChecked() ? QStringLiteral("KEEP")
                                                                   : QString();
            if (DropLast)
                m.OutlinePoints.pop_back();
            text = EncodeMaskOutline(m.OutlinePoints, word, !m.OutlineSubtract, text);
            m.MaskHistory << text;
        }
        m.ApplyMaskText(text);
        if (m.GraphicsPreview)
            m.GraphicsPreview->Clear(0xFFFFFFFFu);
        {
            // One redraw below serves the switch too.
            const QSignalBlocker quiet(ShowMask);
            ShowMask->setChecked(true);
        }
        if (m.BmpSrc)
            RedrawPreview();
        if (drawing) {
            m.OutlinePoints.clear();
            m.OutlineSubtract = false;
            m.OutlineDrawing = false;
        }
    } catch (const std::exception&) {
        // What was done stays; the preview shows it.
    }
    ImagePreview->update();
    FocusPreview();
}

void Knockout::RedrawOutline() {
    RedrawPreview();
    if (m.GraphicsPreview && m.OutlineDrawing && m.OutlinePoints.size() >= 2)
        DrawMaskOutline(*m.GraphicsPreview, m.OutlinePoints, m.View.ViewScale, m.View.ViewLeft, m.View.ViewTop);
    ImagePreview->update();
}

void Knockout::AddOutlinePoint(qint32 x, qint32 y, bool NearTest) {
    m.OutlineDrawing = true;
    std::vector<OutlinePoint>& points = m.OutlinePoints;
    if (points.empty())
        points.resize(2);
    else
        points.emplace_back();
    const size_t n = points.size();
    points[n - 2] = {QStringLiteral("C"), x, y};
    if (NearTest && n >= 3 && std::abs(x - points[n - 3].X) < 4 && std::abs(y - points[n - 3].Y) < 4)
        points.pop_back();
}

void Knockout::OutlineMouseDown(float X, float Y) {
    if (!ShowMask->isChecked())
        return;
    qint32 x, y;
    GetRealXY(X, Y, x, y, false);
    AddOutlinePoint(x, y, true);
    m.LastX = x;
    m.LastY = y;
    RedrawOutline();
}

void Knockout::OutlineMouseMove(float X, float Y) {
    std::vector<OutlinePoint>& points = m.OutlinePoints;
    if (points.size() < 2)
        return;
    qint32 x, y;
    GetRealXY(X, Y, x, y, false);
    points.back() = {points[points.size() - 2].Kind, x, y};
    RedrawOutline();
}

void Knockout::OutlineMouseUp(Qt::MouseButton Button, float X, float Y) {
    std::vector<OutlinePoint>& points = m.OutlinePoints;
    if (Button != Qt::LeftButton || !ShowMask->isChecked() || points.size() < 2)
        return;
    qint32 x, y;
    GetRealXY(X, Y, x, y, false);
    if (std::abs(x - m.LastX) > 2 || std::abs(y - m.LastY) > 2) {
        // A drag: its end is a point of the curve too.
        AddOutlinePoint(x, y, false);
        m.LastX = x;
        m.LastY = y;
    } else {
        points[points.size() - 2].Kind = QStringLiteral("P");
    }
    RedrawOutline();
}

void Knockout::OutlineAltDown() {
    if (m.ToolState == 2 && m.OutlineDrawing && m.MouseIsDown)
        m.OutlineSubtract = true;
}

void Knockout::OutlineUndo() {
    if (!ShowMask->isChecked())
        return;
    if (m.OutlineDrawing) {
        if (m.OutlinePoints.size() <= 2)
            m.OutlinePoints.clear();
        else
            m.OutlinePoints.pop_back();
        RedrawOutline();
        return;
    }
    if (!m.MaskHistory.isEmpty())
        m.MaskHistory.removeLast();
    CommitOutline(false);
}

void Knockout::OutlineCancel() {
    m.OutlinePoints.clear();
    m.OutlineDrawing = false;
    // A dropped outline leaves no subtraction behind for the next one.
    m.OutlineSubtract = false;
    CommitOutline(false);
}

void Knockout::CommandDeleteArea_Click() {
    m.OutlinePoints.clear();
    m.MaskHistory.clear();
    // An outline in the middle of drawing ends too, or the rebuild below would do
    // nothing and leave no CALC.
    m.OutlineDrawing = false;
    m.OutlineSubtract = false;
    m.RegionKeep.reset();
    m.RegionCalc.reset();
    m.RegionDelt.reset();
    if (m.GraphicsMask)
        m.GraphicsMask->Clear();
    {
        const QSignalBlocker quiet(ShowMask);
        ShowMask->setChecked(false);
    }
    // The rebuild redraws and repaints the preview.
    CommitOutline(false);
}

void Knockout::CommandFillCalcArea_Click() {
    if (!m.RegionKeep || !m.RegionCalc || !m.BmpRst || !m.GraphicsRst)
        return;
    m.GraphicsRst->SetCopyMode();
    m.RegionCalc->FillPixels(*m.BmpRst, kErasedPixel, true);
    RedrawPreview();
    ImagePreview->update();
}

} // namespace qv
