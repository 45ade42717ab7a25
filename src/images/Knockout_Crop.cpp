// The cut-out editor's crop frame: a picture taken for cropping, the frame dragged over
// it in state 8, and the working pictures made from the framed part.
#include "images/Knockout.h"

#include "common/FlexGrid.h"
#include "images/KnockoutPreviewBox.h"
#include "images/RoundHalfEven.h"
#include "platform/Ui.h"

#include <QImageReader>
#include <QLabel>
#include <QPushButton>

namespace qv {

namespace {

QString PictureRefusal() {
    return QStringLiteral("图片无法载入：图片为空或内存不足。");
}

} // namespace

bool Knockout::TakePictureForCrop(const QImage& picture) {
    // The open picture stays whole unless the new one can be held.
    const QImage argb = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull()) {
        platform::ui().MsgBox(PictureRefusal(), platform::vbCritical);
        return false;
    }
    DisposeAll();
    m.BmpOri = std::make_unique<QImage>(argb);
    m.GDIpWidth = argb.width();
    m.GDIpHeight = argb.height();
    ShowImageForCrop();
    return true;
}

bool Knockout::LoadImageForCrop(const QString& Path) {
    ImagePreview->BindCanvas();
    m.GraphicsPreview = std::make_unique<KnockoutSurface>(&ImagePreview->Canvas);
    ImagePreview->update();
    QImageReader reader(Path);
    return TakePictureForCrop(reader.read());
}

bool Knockout::UseWholePicture(const QImage& picture) {
    if (!TakePictureForCrop(picture) || !FinishCropPic())
        return false;
    CommitOutline(false);
    return true;
}

void Knockout::ShowImageForCrop() {
    if (m.BmpOri) {
        ImagePreview->setGeometry(ImageFrame->rect());
        FitView(m.View, Viewport());
        UpdateViewScale(m.View, ImagePreview->width());
        ImagePreview->BindCanvas();
        m.GraphicsPreview = std::make_unique<KnockoutSurface>(&ImagePreview->Canvas);
        // The loaded picture on the background: nothing else exists while cropping.
        RedrawPreviewCanvas(ImagePreview->Canvas, m, KnockoutRedrawOptions{});
        const KnockoutDrawnRect d = DrawnRectOf(m.View);
        m.CropPicture = {d.Left, d.Top, d.Width, d.Height};
        CropArea->setGeometry(d.Left, d.Top, d.Width, d.Height);
        CropArea->show();
        CropArea->raise();
    }
    ImagePreview->update();
}

KnockoutCropBox Knockout::CropFrame() const {
    const QRect g = CropArea->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

QString Knockout::HitTestCropArea(float X, float Y) {
    KnockoutPointer pointer = KnockoutPointer::Arrow;
    const QString part = HitTestCropFrame(CropFrame(), X, Y, m.CropGrab, pointer);
    SetPreviewPointer(pointer);
    return part;
}

void Knockout::CropMouseDown(float X, float Y) {
    m.PressX = RoundHalfEven(X);
    m.PressY = RoundHalfEven(Y);
    m.CropAtPress = CropFrame();
    HitTestCropArea(X, Y);
}

void Knockout::CropMouseMove(Qt::MouseButtons Buttons, float X, float Y) {
    if (Buttons == Qt::NoButton) {
        HitTestCropArea(X, Y);
        return;
    }
    // The drag's first move decides what it drags.
    if (m.CropHandle.isEmpty())
        m.CropHandle = HitTestCropArea(X, Y);
    const KnockoutCropBox f = DragCropFrame(m.CropHandle, m.CropAtPress, m.CropPicture, RoundHalfEven(X) - m.PressX,
                                            RoundHalfEven(Y) - m.PressY, m.CropGrab);
    CropArea->setGeometry(f.Left, f.Top, f.Width, f.Height);
}

void Knockout::CropMouseUp() {
    m.CropHandle.clear();
}

void Knockout::CommandCropPic_Click() {
    if (FinishCropPic())
        CommitOutline(false);
}

bool Knockout::FinishCropPic() {
    if (!m.BmpOri)
        return false;
    CropArea->hide();
    const KnockoutCropBox f = CropFrame();
    const KnockoutCropBox& pic = m.CropPicture;
    qint32 x1, y1, x2, y2;
    GetRealXY(float(f.Left), float(f.Top), x1, y1, true);
    GetRealXY(float(f.Right()), float(f.Bottom()), x2, y2, true);
    // A frame edge still on the picture's edge keeps that edge of the picture exactly:
    // the preview's rounding would otherwise lose or add a column or row when the view is
    // zoomed out. Every crop holds at least one pixel and stays inside the picture.
    const qint32 W = m.GDIpWidth, H = m.GDIpHeight;
    if (f.Left <= pic.Left)
        x1 = 0;
    if (f.Top <= pic.Top)
        y1 = 0;
    if (f.Right() >= pic.Right())
        x2 = W;
    if (f.Bottom() >= pic.Bottom())
        y2 = H;
    x1 = std::clamp(x1, 0, W - 1);
    y1 = std::clamp(y1, 0, H - 1);
    x2 = std::clamp(x2, x1 + 1, W);
    y2 = std::clamp(y2, y1 + 1, H);

    std::unique_ptr<QImage> original = std::move(m.BmpOri);
    if (!m.CreateWorkingPictures(x2 - x1, y2 - y1)) {
        m.BmpOri = std::move(original);
        CropArea->show();
        platform::ui().MsgBox(PictureRefusal(), platform::vbCritical);
        return false;
    }
    const QRect part(x1, y1, m.GDIpWidth, m.GDIpHeight);
    for (KnockoutSurface* s : {m.GraphicsSrc.get(), m.GraphicsRst.get(), m.GraphicsUndo.get()})
        s->DrawImage1to1(*original, part, QPoint(0, 0));
    original.reset();

    ScaleFitPreview();
    m.GraphicsPreview->Smoothing = true;
    m.ToolState = 1;
    ToolStateControl();
    if (!m.SourcePath.isEmpty())
        for (int row = 1; row < Grid1->Rows(); ++row)
            if (Grid1->CellText(row, 1) == m.SourcePath) {
                Grid1->SetCellText(row, 2, m.ResultPath);
                break;
            }
    return true;
}

} // namespace qv
