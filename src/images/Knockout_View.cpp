// The cut-out editor's view: fit, zoom, zoom box, hand, the redraw and the brush circle.
// The arithmetic is KnockoutView.h; here it meets the controls.
#include "images/Knockout.h"

#include "images/KnockoutPreviewBox.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace qv {

KnockoutViewport Knockout::Viewport() const {
    return {ImagePreview->width(), ImagePreview->height(), m.GDIpWidth, m.GDIpHeight};
}

KnockoutRedrawOptions Knockout::RedrawOptions() const {
    KnockoutRedrawOptions o;
    o.PickingOnWhite = m.ToolState == 5;
    o.ShowResult = KORst->isChecked();
    o.ShowMask = ShowMask->isChecked();
    o.ShowStamp = CalcState_Stamp->isChecked();
    return o;
}

void Knockout::RedrawPreview() {
    if (!m.GraphicsPreview)
        return;
    RedrawPreviewCanvas(*m.GraphicsPreview->Target(), m, RedrawOptions());
}

void Knockout::GetRealXY(float vx, float vy, qint32& x, qint32& y, bool PicAreaLimit) {
    UpdateViewScale(m.View, ImagePreview->width());
    qv::GetRealXY(m.View, vx, vy, x, y, PicAreaLimit);
}

void Knockout::SizePenCircle() {
    UpdateViewScale(m.View, ImagePreview->width());
    const int side = PenCircleSize(m.PenRadius, m.View.ViewScale);
    PenCircle->resize(side, side);
}

void Knockout::ScaleFitPreview() {
    if (!m.BmpSrc)
        return;
    ImagePreview->setGeometry(ImageFrame->rect());
    FitView(m.View, Viewport());
    // The preview's surface is bound anew to the box at its new size.
    const bool smoothing = m.GraphicsPreview && m.GraphicsPreview->Smoothing;
    ImagePreview->BindCanvas();
    m.GraphicsPreview = std::make_unique<KnockoutSurface>(&ImagePreview->Canvas);
    m.GraphicsPreview->Smoothing = smoothing;
    SizePenCircle();
    RedrawPreview();
    ImagePreview->update();
}

void Knockout::ScaleLargePreview() {
    ZoomStep(ZoomInView, QStringLiteral("不能再放大了！"));
}

void Knockout::ScaleSmallPreview() {
    ZoomStep(ZoomOutView, QStringLiteral("不能再缩小了！"));
}

void Knockout::ZoomStep(bool (*step)(KnockoutView&, const KnockoutViewport&), const QString& refusal) {
    if (!m.BmpSrc)
        return;
    UpdateViewScale(m.View, ImagePreview->width());
    if (!step(m.View, Viewport())) {
        platform::ui().MsgBox(refusal, platform::vbOKOnly);
        return;
    }
    RedrawPreview();
    FocusPreview();
    ImagePreview->update();
    SizePenCircle();
}

void Knockout::ScaleRectPreview(qint32 x1, qint32 y1, qint32 x2, qint32 y2) {
    if (!m.BmpSrc)
        return;
    UpdateViewScale(m.View, ImagePreview->width());
    if (!ZoomToBox(m.View, Viewport(), x1, y1, x2, y2))
        return;
    SizePenCircle();
    RedrawPreview();
    FocusPreview();
    ImagePreview->update();
}

void Knockout::HandPress(qint32 x, qint32 y) {
    m.PressX = x;
    m.PressY = y;
}

void Knockout::HandMove(qint32 x, qint32 y) {
    if (!m.BmpSrc)
        return;
    UpdateViewScale(m.View, ImagePreview->width());
    PanView(m.View, Viewport(), m.PressX, m.PressY, x, y);
    RedrawPreview();
    ImagePreview->update();
    m.PressX = x;
    m.PressY = y;
}

void Knockout::ZoomBoxPress(qint32 x, qint32 y) {
    SelectRect->setGeometry(x, y, 1, 1);
    SelectRect->show();
    m.PressX = x;
    m.PressY = y;
}

void Knockout::ZoomBoxMove(qint32 x, qint32 y) {
    SelectRect->setGeometry(std::min(x, m.PressX), std::min(y, m.PressY), std::max(std::abs(x - m.PressX), 1),
                            std::max(std::abs(y - m.PressY), 1));
}

void Knockout::ZoomBoxRelease(qint32 x, qint32 y) {
    m.ToolState = m.PrevToolState;
    SelectRect->hide();
    ScaleRectPreview(m.PressX, m.PressY, x, y);
    ToolStateControl();
}

void Knockout::PenCircleFollow(float x, float y) {
    if (m.ToolState != 7 && m.ToolState != 9)
        return;
    SizePenCircle();
    const int side = PenCircle->width();
    PenCircle->move(qRound(x) - side / 2, qRound(y) - side / 2);
    // Flipped on every move, so that the circle shows on any picture.
    PenCircle->SetBorderColor(PenCircle->BorderColor == QColor(255, 255, 255) ? QColor(0, 0, 0)
                                                                                : QColor(255, 255, 255));
}

} // namespace qv
