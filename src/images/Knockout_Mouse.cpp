// The cut-out editor's preview mouse: the common rules, each event handed to the
// handlers of the tool state it arrives in, the brush strokes (state 7), the clone stamp
// (state 9) and the saved state's hint and drag (state 10).
#include "images/Knockout.h"

#include "images/C_KnockoutFunctions.h"
#include "images/KnockoutDrops.h"
#include "images/KnockoutPreviewBox.h"
#include "images/RoundHalfEven.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QRadioButton>
#include <QSlider>
#include <cmath>

namespace qv {

void Knockout::ImagePreview_MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    Q_UNUSED(Shift);
    if (m.SourcePath.isEmpty())
        return;
    m.MouseIsDown = true;
    switch (m.ToolState) {
    case 2:
        OutlineMouseDown(X, Y);
        break;
    case 3:
        HandPress(RoundHalfEven(X), RoundHalfEven(Y));
        break;
    case 4:
        ZoomBoxPress(RoundHalfEven(X), RoundHalfEven(Y));
        break;
    case 7:
        BrushMouseDown(X, Y);
        break;
    case 8:
        CropMouseDown(X, Y);
        break;
    case 9:
        StampMouseDown(X, Y);
        break;
    case 10:
        // The platform's drag starts once the press has moved far enough.
        m_dragArmed = ImagePreviewOleDrag && Button == Qt::LeftButton;
        m_dragPress = QPoint(RoundHalfEven(X), RoundHalfEven(Y));
        break;
    default:
        break;
    }
    ImagePreview->update();
}

void Knockout::ImagePreview_MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, float X, float Y) {
    Q_UNUSED(Shift);
    if (m.SourcePath.isEmpty())
        return;
    switch (m.ToolState) {
    case 2:
        OutlineMouseMove(X, Y);
        break;
    case 3:
        if (Buttons != Qt::NoButton)
            HandMove(RoundHalfEven(X), RoundHalfEven(Y));
        break;
    case 4:
        if (Buttons != Qt::NoButton && m.MouseIsDown)
            ZoomBoxMove(RoundHalfEven(X), RoundHalfEven(Y));
        break;
    case 5:
    case 6:
        PickingMouseMove(X, Y);
        break;
    case 7:
        if (!BrushMouseMove(Buttons, X, Y))
            return;
        break;
    case 8:
        // The frame repaints itself as it moves.
        CropMouseMove(Buttons, X, Y);
        return;
    case 9:
        StampMouseMove(Buttons, X, Y);
        break;
    case 10:
        DrawHintAt(X, Y, QStringLiteral("可拖拽至其它程序"));
        if (m_dragArmed && (Buttons & Qt::LeftButton) &&
            (QPoint(RoundHalfEven(X), RoundHalfEven(Y)) - m_dragPress).manhattanLength() >=
                QApplication::startDragDistance()) {
            m_dragArmed = false;
            m.MouseIsDown = false;
            if (DragStarter)
                DragStarter(ResultDragData(), Qt::CopyAction);
        }
        break;
    default:
        break;
    }
    ImagePreview->update();
}

void Knockout::ImagePreview_MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    Q_UNUSED(Shift);
    if (m.SourcePath.isEmpty())
        return;
    m.MouseIsDown = false;
    m_dragArmed = false;
    switch (m.ToolState) {
    case 2:
        OutlineMouseUp(Button, X, Y);
        break;
    case 3:
        // Space still held enters the hand again with the key's next repeat.
        SetPreviewPointer(KnockoutPointer::Arrow);
        m.ToolState = m.PrevToolState;
        break;
    case 4:
        ZoomBoxRelease(RoundHalfEven(X), RoundHalfEven(Y));
        break;
    case 5:
    case 6:
        PickingMouseUp(X, Y);
        break;
    case 7:
        BrushMouseUp(X, Y);
        break;
    case 8:
        CropMouseUp();
        break;
    case 9:
        StampMouseUp();
        break;
    default:
        break;
    }
    ImagePreview->update();
}

void Knockout::ImagePreview_DblClick() {
    if (m.SourcePath.isEmpty())
        return;
    switch (m.ToolState) {
    case 2:
        CommitOutline(true);
        break;
    case 8:
        CommandCropPic_Click();
        break;
    default:
        break;
    }
}

// ---- Brush strokes (state 7) ----

namespace {

bool StrokesAsDiscs(KnockoutOption option) {
    switch (option) {
    case KnockoutOption::Restore:
    case KnockoutOption::Eraser:
    case KnockoutOption::ColorDif:
    case KnockoutOption::MagicEraser:
    case KnockoutOption::MaskCalc:
        return true;
    default:
        return false;
    }
}

} // namespace

void Knockout::BrushMouseDown(float X, float Y) {
    const KnockoutOption option = ChosenOption();
    if (!StrokesAsDiscs(option))
        return;
    m.BrushDragged = false;
    qint32 x, y;
    GetRealXY(X, Y, x, y, false);
    TakePixelUndo();
    switch (option) {
    case KnockoutOption::Restore:
    case KnockoutOption::Eraser:
        if (!m.StraightLine) {
            BrushDisc(option, x, y);
            m.LastX = x;
            m.LastY = y;
            m.PressX = RoundHalfEven(X);
            m.PressY = RoundHalfEven(Y);
        }
        break;
    case KnockoutOption::ColorDif:
    case KnockoutOption::MaskCalc:
        BrushDisc(option, x, y);
        break;
    default:
        // The magic eraser waits: a click fills, a drag paints.
        break;
    }
    RedrawPreview();
}

bool Knockout::BrushMouseMove(Qt::MouseButtons Buttons, float X, float Y) {
    PenCircleFollow(X, Y);
    PenCircle->show();
    if (m.StraightLine) {
        CalcLine->SetLine(QPoint(m.PressX, m.PressY), QPoint(RoundHalfEven(X), RoundHalfEven(Y)));
        CalcLine->show();
    }
    const KnockoutOption option = ChosenOption();
    if (Buttons == Qt::NoButton || !StrokesAsDiscs(option))
        return false;
    qint32 x, y;
    GetRealXY(X, Y, x, y, false);
    m.BrushDragged = true;
    // One disc where the move reports the pointer; the gaps between moves stay, and
    // (LastX, LastY) stays at the press for a straight stroke.
    const bool straight = (option == KnockoutOption::Restore || option == KnockoutOption::Eraser) && m.StraightLine;
    if (!straight)
        BrushDisc(option, x, y);
    RedrawPreview();
    return true;
}

void Knockout::BrushMouseUp(float X, float Y) {
    PenCircle->SetBorderColor(QColor(255, 255, 255));
    qint32 x, y;
    GetRealXY(X, Y, x, y, false);
    const KnockoutOption option = ChosenOption();
    if (option == KnockoutOption::MagicEraser && !m.BrushDragged)
        MagicEraserClick(x, y);
    if (m.StraightLine) {
        if (option == KnockoutOption::Eraser)
            EraserLine(m.LastX, m.LastY, x, y);
        else if (option == KnockoutOption::Restore)
            RestoreLine(m.LastX, m.LastY, x, y);
        m.StraightLine = false;
        CalcLine->hide();
        m.LastX = x;
        m.LastY = y;
        m.PressX = RoundHalfEven(X);
        m.PressY = RoundHalfEven(Y);
    }
    RedrawPreview();
}

// ---- Clone stamp (state 9) ----

void Knockout::StampMouseDown(float X, float Y) {
    qint32 x, y;
    GetRealXY(X, Y, x, y, true);
    if (m.StampSetSource) {
        if (!m.BmpUndo)
            return;
        m.StampSrcX = x;
        m.StampSrcY = y;
        const int side = std::max(2 * m.PenRadius, 1);
        m.GraphicsStampBrush.reset();
        m.BmpStampBrush = std::make_unique<QImage>(side, side, QImage::Format_ARGB32);
        if (m.BmpStampBrush->isNull()) {
            m.BmpStampBrush.reset();
            return;
        }
        m.GraphicsStampBrush = std::make_unique<KnockoutSurface>(m.BmpStampBrush.get());
        m.GraphicsStampBrush->Clear();
        CaptureStampBrush(*m.BmpUndo, *m.BmpStampBrush, x, y, m.PenRadius, m.GDIpWidth, m.GDIpHeight,
                          float(StampFeather->value()));
        m.StampSetSource = false;
        RedrawPreview();
        return;
    }
    if (!m.BmpStamp)
        return;
    m.StampStartX = x;
    m.StampStartY = y;
    TakePixelUndo();
    m.LastX = x;
    m.LastY = y;
    PenCircle->show();
}

void Knockout::StampMouseMove(Qt::MouseButtons Buttons, float X, float Y) {
    if (m.BmpStampBrush && !m.StampSetSource) {
        qint32 x, y;
        GetRealXY(X, Y, x, y, true);
        if (Buttons != Qt::NoButton) {
            if (m.BmpUndo && m.BmpRst && std::abs(x - m.LastX) + std::abs(y - m.LastY) > m.PenRadius / 10.0) {
                ApplyStamp(*m.BmpUndo, *m.BmpRst, m.RegionCalc.get(), m.StampSrcX, m.StampSrcY, m.StampStartX,
                           m.StampStartY, x, y, m.PenRadius, m.GDIpWidth, m.GDIpHeight, float(StampFeather->value()));
                RedrawPreview();
                m.LastX = x;
                m.LastY = y;
            }
        } else if (m.GraphicsStamp) {
            // The brush rides with the pointer.
            m.GraphicsStamp->Clear();
            const int half = m.BmpStampBrush->width() / 2;
            m.GraphicsStamp->DrawImage1to1(*m.BmpStampBrush, m.BmpStampBrush->rect(), QPoint(x - half, y - half));
            RedrawPreview();
        }
    }
    PenCircleFollow(X, Y);
}

void Knockout::StampMouseUp() {
    PenCircle->SetBorderColor(QColor(255, 255, 255));
    PenCircle->hide();
}

// ---- Saved (state 10) ----

QMimeData* Knockout::ResultDragData() const {
    return KnockoutResultDragData(m.ResultPath);
}

} // namespace qv
