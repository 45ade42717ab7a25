// The cut-out editor's brush tools, the whole-picture passes of "一键抠原图", the one-step
// pixel undo and "重抠".
#include "images/Knockout.h"

#include "host/A_PublicFunction.h"
#include "images/C_KnockoutFunctions.h"
#include "images/ClsFloodFill.h"
#include "images/KnockoutPreviewBox.h"
#include "images/RoundHalfEven.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <cmath>

namespace qv {

// Reads a whole number from the box, rounded halves to even. Text that does not parse, is not
// finite or has magnitude 2e9 or more gives 0, which keeps the result within qint32.
qint32 Knockout::TransLimit(const QLineEdit* box) {
    bool ok = false;
    const double v = box->text().trimmed().toDouble(&ok);
    return ok && std::isfinite(v) && std::fabs(v) < 2e9 ? RoundHalfEven(v) : 0;
}

// ---- Brush tools ----

void Knockout::RestoreBrush(qint32 X, qint32 Y) {
    // Each brush does nothing until both the source and result pictures exist. RegionCalc may be
    // null and is passed on as it is.
    if (m.BmpSrc && m.BmpRst)
        CircleBrush(*m.BmpSrc, *m.BmpRst, m.RegionCalc.get(), X, Y, m.PenRadius, m.GDIpWidth, m.GDIpHeight,
                    QStringLiteral("完全保留"), m.RefColorArgb, m.NearTolerance, m.FarTolerance,
                    ColorDiffSel->currentText(), float(TransLimit(MinTrans)), float(TransLimit(MaxTrans)), 0);
}

void Knockout::EraserBrush(qint32 X, qint32 Y) {
    // Only the eraser passes the feather slider as the last argument; the restore,
    // colour-difference and magic brushes pass 0.
    if (m.BmpSrc && m.BmpRst)
        CircleBrush(*m.BmpSrc, *m.BmpRst, m.RegionCalc.get(), X, Y, m.PenRadius, m.GDIpWidth, m.GDIpHeight,
                    QStringLiteral("完全删除"), m.RefColorArgb, m.NearTolerance, m.FarTolerance,
                    ColorDiffSel->currentText(), float(TransLimit(MinTrans)), float(TransLimit(MaxTrans)),
                    float(EraserFeather->value()));
}

void Knockout::ColorDifBrush(qint32 X, qint32 Y) {
    // The area type comes from RealTimeAreaType here, rather than the fixed names used by restore
    // and erase.
    if (m.BmpSrc && m.BmpRst)
        CircleBrush(*m.BmpSrc, *m.BmpRst, m.RegionCalc.get(), X, Y, m.PenRadius, m.GDIpWidth, m.GDIpHeight,
                    RealTimeAreaType->currentText(), m.RefColorArgb, m.NearTolerance, m.FarTolerance,
                    ColorDiffSel->currentText(), float(TransLimit(MinTrans)), float(TransLimit(MaxTrans)), 0);
}

void Knockout::MaskCalcBrushAt(qint32 X, qint32 Y) {
    // The mask brush takes the two swatch colours, the channel and integer limits, not the
    // reference colour and tolerances.
    if (m.BmpSrc && m.BmpRst)
        MaskCalcBrush(*m.BmpSrc, *m.BmpRst, m.RegionCalc.get(), X, Y, m.PenRadius, m.GDIpWidth, m.GDIpHeight,
                      RealTimeAreaType->currentText(), SwatchColor(MinTransAssign), SwatchColor(MaxTransAssign),
                      MaskChannel->currentText(), TransLimit(MinTrans), TransLimit(MaxTrans));
}

void Knockout::MagicEraserBrush(qint32 X, qint32 Y) {
    // The eraser tolerance slider replaces NearTolerance for this brush.
    if (m.BmpSrc && m.BmpRst)
        CircleBrush(*m.BmpSrc, *m.BmpRst, m.RegionCalc.get(), X, Y, m.PenRadius, m.GDIpWidth, m.GDIpHeight,
                    QStringLiteral("魔术橡皮擦"), m.RefColorArgb, float(EraserTolerance->value()), m.FarTolerance,
                    ColorDiffSel->currentText(), float(TransLimit(MinTrans)), float(TransLimit(MaxTrans)), 0);
}

// Stamp, the two area options and None draw nothing here.
void Knockout::BrushDisc(KnockoutOption option, qint32 X, qint32 Y) {
    switch (option) {
    case KnockoutOption::Restore:
        RestoreBrush(X, Y);
        break;
    case KnockoutOption::Eraser:
        EraserBrush(X, Y);
        break;
    case KnockoutOption::ColorDif:
        ColorDifBrush(X, Y);
        break;
    case KnockoutOption::MaskCalc:
        MaskCalcBrushAt(X, Y);
        break;
    case KnockoutOption::MagicEraser:
        MagicEraserBrush(X, Y);
        break;
    default:
        break;
    }
}

// Line strokes exist only for restore and erase.
void Knockout::RestoreLine(qint32 x1, qint32 y1, qint32 x2, qint32 y2) {
    if (m.BmpSrc && m.BmpRst)
        LineBrush(*m.BmpSrc, *m.BmpRst, m.RegionCalc.get(), x1, y1, x2, y2, m.PenRadius, m.GDIpWidth, m.GDIpHeight,
                  QStringLiteral("完全保留"), 0);
}

void Knockout::EraserLine(qint32 x1, qint32 y1, qint32 x2, qint32 y2) {
    if (m.BmpSrc && m.BmpRst)
        LineBrush(*m.BmpSrc, *m.BmpRst, m.RegionCalc.get(), x1, y1, x2, y2, m.PenRadius, m.GDIpWidth, m.GDIpHeight,
                  QStringLiteral("完全删除"), float(EraserFeather->value()));
}

void Knockout::MagicEraserClick(qint32 X, qint32 Y) {
    // The magic eraser click floods from the point, and only once the flood-fill object exists.
    if (m.FloodFill)
        m.FloodFill->VBFloodFill(X, Y);
}

// ---- Passes ----

void Knockout::ShowPassProgress(qint32 Done, qint32 Total) {
    // Only the label is repainted, and only when its width moved: a whole-window repaint
    // per column would cost more than the pass.
    const int before = ProgressBar->width();
    ShowProgress(nullptr, ProgressBar, ProgressFullWidth, Done, Total);
    // The width after ShowProgress is compared with the width before, so the label is repainted
    // only when its width actually changed.
    if (ProgressBar->width() != before)
        ProgressBar->repaint();
}

void Knockout::CommandOneKey_Click() {
    if (!m.BmpRst)
        return;
    const KnockoutProgress progress = [this](qint32 done, qint32 total) { ShowPassProgress(done, total); };
    const bool colours = CalcState_ColorDif->isChecked(), mask = CalcState_MaskCalc->isChecked();
    // Colour difference wins when both boxes are checked, so only one pass runs. The bar shows
    // only around that pass.
    if (colours || mask) {
        ProgressBar->show();
        if (colours)
            OneKeyColorDiff(*m.BmpRst, m.RegionCalc.get(), m.GDIpWidth, m.GDIpHeight, RealTimeAreaType->currentText(),
                            m.RefColorArgb, m.NearTolerance, m.FarTolerance, ColorDiffSel->currentText(),
                            float(TransLimit(MinTrans)), float(TransLimit(MaxTrans)), progress);
        else
            OneKeyMaskCalc(*m.BmpRst, m.RegionCalc.get(), m.GDIpWidth, m.GDIpHeight, RealTimeAreaType->currentText(),
                           SwatchColor(MinTransAssign), SwatchColor(MaxTransAssign), MaskChannel->currentText(),
                           TransLimit(MinTrans), TransLimit(MaxTrans), progress);
        ProgressBar->hide();
    }
    // Whether or not a pass ran, the editor ends in the brushes state and refreshes the look and
    // the preview.
    m.ToolState = 7;
    ToolStateControl();
    RedrawPreview();
    ImagePreview->update();
}

// ---- Pixel undo and "重抠" ----

void Knockout::TakePixelUndo() {
    if (!m.BmpRst || !m.GraphicsUndo)
        return;
    // The undo surface's target is cleared to erased pixels first. StraightOver returns a source
    // unchanged over a transparent destination, so the snapshot equals the result in either mode.
    m.GraphicsUndo->Clear();
    m.GraphicsUndo->DrawImage1to1(*m.BmpRst, m.BmpRst->rect(), QPoint(0, 0));
}

void Knockout::PixelUndo() {
    // Undo acts only in the brushes (7) and stamp (9) states.
    if ((m.ToolState != 7 && m.ToolState != 9) || !m.BmpUndo || !m.GraphicsRst)
        return;
    // Clearing before drawing makes the restore exact for the same reason as in TakePixelUndo.
    m.GraphicsRst->Clear();
    m.GraphicsRst->DrawImage1to1(*m.BmpUndo, m.BmpUndo->rect(), QPoint(0, 0));
    RedrawPreview();
    ImagePreview->update();
}

void Knockout::CommandNewStart_Click() {
    if (!m.BmpSrc || !m.BmpRst)
        return;
    // An exact copy whatever mode the result's surface is in: laid over the result, a
    // half-transparent source pixel would come back more opaque than it was.
    KnockoutSurface exact(m.BmpRst.get());
    exact.SetCopyMode();
    exact.DrawImage1to1(*m.BmpSrc, m.BmpSrc->rect(), QPoint(0, 0));
    m.ToolState = 7;
    ToolStateControl();
    // A whole-picture calc region is made only when neither region exists yet. The mask is then
    // cleared and the region painted into it in the calc brush's colour.
    if (!m.RegionKeep && !m.RegionCalc) {
        m.RegionCalc = std::make_unique<KnockoutRegion>(
            KnockoutRegion::FromRect(QRect(0, 0, m.GDIpWidth, m.GDIpHeight), m.GDIpWidth, m.GDIpHeight));
        if (m.GraphicsMask && m.BrushCalc) {
            m.GraphicsMask->Clear();
            m.RegionCalc->FillPixels(*m.BmpMask, m.BrushCalc->color().rgba(), false);
        }
    }
    if (m.GraphicsUndo) {
        // The undo snapshot is reset to the untouched source, so an undo right after "重抠" gives
        // the source back.
        m.GraphicsUndo->Clear();
        m.GraphicsUndo->DrawImage1to1(*m.BmpSrc, m.BmpSrc->rect(), QPoint(0, 0));
    }
    RedrawPreview();
    FocusPreview();
    ImagePreview->update();
}

} // namespace qv
