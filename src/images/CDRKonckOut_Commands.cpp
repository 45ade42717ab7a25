// The mask cut-out window's commands: take the source, make, invert and blur the mask,
// pick the two points, and the cut-out itself.
#include "images/CDRKonckOut.h"
#include "platform/core/FailureText.h"

#include "automation/draw/Bitmap.h"
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Page.h"
#include "automation/draw/Units.h"
#include "automation/draw/formats/Export.h"
#include "common/B_CDRFucntions.h"
#include "common/B_Math.h"
#include "common/B_StrFunctions.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/OpenForms.h"
#include "images/C_MaskCutOut.h"
#include "platform/Door.h"
#include "platform/Ui.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

constexpr int kCursorPick = 326;
constexpr double kClickTimeoutSeconds = 100;

// The colour the document window shows at a page point: one screen pixel (96 dpi) of the
// page's shapes as the host's renderer paints them on white.
QColor PageColourAt(const draw::Document& doc, double xMm, double yMm) {
    constexpr double pixelMm = 25.4 / 96;
    draw::StructExportOptions o;
    o.SizeX = o.SizeY = 1;
    o.ResolutionX = o.ResolutionY = 96;
    o.Transparent = false;
    const draw::ShapeRange shapes = draw::ExportShapes(doc, draw::RangeCurrentPage);
    const QImage pixel = draw::RenderShapesImage(
        shapes, QRectF(xMm - pixelMm / 2, yMm - pixelMm / 2, pixelMm, pixelMm), o);
    return QColor(pixel.pixel(0, 0));
}

draw::Shape OnActivePage(qint32 id, bool recursive) {
    if (id <= 0) return {};
    return CDRActiveDoc.ActivePage().Shapes().FindShape(draw::FindArgs{.StaticID = id, .Recursive = recursive});
}

} // namespace

QString CDRKonckOut::Thumbnail(const draw::Shape& Shape) {
    Shape.CreateSelection();
    QString name;
    const QString path = ExportSelectionThumbnail(WorkFolder, name, 65);
    if (!path.isEmpty()) WorkFiles << path;
    return path;
}

void CDRKonckOut::GetOriBmp_Click() {
    if (!CheckAppRun(true)) return;
    const draw::ShapeRange selection = CDRApp.ActiveSelectionRange();
    if (selection.Count() == 0) {
        platform::ui().MsgBox(u"未选中图片"_s);
        return;
    }
    const draw::Shape bitmap = selection.FindShape(draw::FindArgs{.Query = u"@type='bitmap'"_s});
    if (bitmap.IsNull()) return;
    SourceBitmap = bitmap;
    ExportResolution = std::max(bitmap.Bitmap().ResolutionX(), bitmap.Bitmap().ResolutionY());
    SourceStaticID = bitmap.StaticID();
    SourcePreviewPath = Thumbnail(bitmap);
    ShowThumbnail(ImageOri, SourcePreviewPath);
}

void CDRKonckOut::ImportDroppedFile(const QString& Path) {
    draw::StructImportOptions options;
    options.Mode = 0;
    options.MaintainLayers = true;
    draw::ImportEx(CDRActiveDoc.ActiveLayer(), Path, draw::FilterAuto, options).Finish();
    GetOriBmp_Click();
}

void CDRKonckOut::CreateMask_Click() {
    if (!CheckAppRun(true)) return;
    const draw::ShapeRange selection = CDRApp.ActiveSelectionRange();
    if (selection.Count() == 0) {
        platform::ui().MsgBox(u"☆请先从外部导入图片作为蒙版"_s + u"\r\n\r\n"_s + u"☆或选中文档中对象作为蒙版"_s);
        return;
    }
    CDRCommandGroup group(u"创建蒙版"_s);
    draw::Shape mask;
    if (selection.Count() == 1 && selection.Item(1).StaticID() == SourceStaticID)
        mask = selection.Item(1).Duplicate().ConvertToBitmapEx(4, true, false, ExportResolution, 1, true, false, 95);
    else
        mask = selection.ConvertToBitmapEx(4, true, false, ExportResolution, 1, true, false, 95);
    MaskBitmap = mask;
    MaskStaticID = mask.StaticID();
    MaskPreviewPath = Thumbnail(mask);
    ShowThumbnail(ImageMask, MaskPreviewPath);
    CorAssign[0]->setEnabled(true);
    CorAssign[1]->setEnabled(true);
    group.End();
}

void CDRKonckOut::InvertMask_Click() {
    if (!CheckAppRun(true)) return;
    draw::ShapeRange selection;
    platform::IgnoreErrors([&] { selection = CDRApp.ActiveSelectionRange(); });
    if (selection.Count() > 0) {
        platform::IgnoreErrors([&] { BeginCDRCommandGroup(u"蒙版反向"_s); });
        platform::IgnoreErrors([&] { selection.ApplyEffectInvert(); });
        platform::IgnoreErrors([&] { EndCDRCommandGroup(); });
        return;
    }
    draw::Shape mask;
    platform::IgnoreErrors([&] { mask = OnActivePage(MaskStaticID, false); });
    if (mask.IsNull()) return;
    platform::IgnoreErrors([&] { BeginCDRCommandGroup(u"蒙版反向"_s); });
    platform::IgnoreErrors([&] { draw::ShapeRange(QList<draw::Shape>{mask}).ApplyEffectInvert(); });
    platform::IgnoreErrors([&] { mask.CreateSelection(); });
    platform::IgnoreErrors([&] {
        MaskPreviewPath = Thumbnail(mask);
        ShowThumbnail(ImageMask, MaskPreviewPath);
    });
    platform::IgnoreErrors([&] { EndCDRCommandGroup(); });
}

void CDRKonckOut::FeatherMask_Click() {
    if (!CheckAppRun(true)) return;
    const draw::Shape mask = OnActivePage(MaskStaticID, true);
    if (mask.IsNull()) return;
    CDRCommandGroup group(u"蒙版羽化"_s);
    // A refused effect ends the command; the group closes either way.
    platform::IgnoreErrors([&] {
        mask.Bitmap().ApplyBitmapEffect(u"高斯式模糊"_s, u"GaussianBlurEffect GaussianBlurRadius="_s +
                                                             QString::number(FeatherValue->value()) +
                                                             u",GaussianBlurResampled=0"_s);
    });
    group.End();
}

void CDRKonckOut::CorAssign_Click(int Index) {
    if (MaskBitmap.IsNull()) return;
    const QPoint place = pos();
    hide();
    int answer = -1;
    double x = 0, y = 0;
    int shift = 0;
    QColor colour;
    platform::IgnoreErrors([&] { CDRActiveDoc.SetUnit(draw::UnitMillimeter); });
    platform::IgnoreErrors([&] { answer = CDRActiveDoc.GetUserClick(x, y, shift, kClickTimeoutSeconds, true, kCursorPick); });
    if (answer == 0) {
        platform::IgnoreErrors([&] {
            const QPointF offset(x - MaskBitmap.LeftX(), MaskBitmap.TopY() - y);
            (Index == 0 ? WhitePointOffset : BlackPointOffset) = offset;
        });
        platform::IgnoreErrors([&] { colour = PageColourAt(CDRActiveDoc, x, y); });
    }
    move(place);
    show();
    bool onMask = false;
    if (answer == 0) platform::IgnoreErrors([&] { onMask = MaskBitmap.IsOnShape(x, y) != 0; });
    if (onMask && colour.isValid()) SetSwatch(Index, colour);
}

void CDRKonckOut::EdgeFeather_Click() {
    Timer1->stop();
    struct Restart {
        QTimer* timer;
        ~Restart() { timer->start(); }
    } restart{Timer1};
    if (!CheckAppRun(true)) return;

    CDRCommandGroup group(u"KonckOut"_s);
    const QString name = GetTimeString();
    if (MaskBitmap.IsNull()) {
        platform::ui().MsgBox(u"请创建蒙版图！"_s);
        return;
    }
    if (SourceBitmap.IsNull()) {
        platform::ui().MsgBox(u"请先选区原图！"_s);
        return;
    }
    QStringList made; // the work files of this run, deleted on every way out
    struct Cleanup {
        QStringList& files;
        ~Cleanup() {
            for (const QString& f : std::as_const(files)) QFile::remove(f);
        }
    } cleanup{made};
    try {
        const draw::Shape mask = MaskBitmap, source = SourceBitmap;
        const DoubleRect overlap = GetOverlapRect({mask.LeftX(), mask.TopY(), mask.RightX(), mask.BottomY()},
                                                  {source.LeftX(), source.TopY(), source.RightX(), source.BottomY()});
        if (overlap == DoubleRect{}) {
            platform::ui().MsgBox(u"蒙版图与原图没有相交区域！"_s);
            return;
        }
        const draw::Shape rect =
            CDRActiveDoc.ActiveLayer().CreateRectangle(overlap.Left, overlap.Top, overlap.Right, overlap.Bottom);
        rect.Outline().SetNoOutline();
        rect.ApplyNoFill();

        const draw::Shape sourceCut = rect.Intersect(source, true, true);
        sourceCut.CreateSelection();
        const QString png = ExportSelectionBitmap(WorkFolder, name, u".png"_s, ExportResolution, ExportResolution, 4,
                                                  false, false, 0);
        if (!png.isEmpty()) made << png;
        sourceCut.Delete();
        if (png.isEmpty()) throw std::runtime_error("无法导出原图");

        // The mask is written at the source picture's pixel size, so that the two line up
        // pixel for pixel whatever grid each bitmap's crop snapped to.
        const QSize size = QImageReader(png).size();
        const draw::Shape maskCut = rect.Intersect(mask, true, true);
        maskCut.CreateSelection();
        const QString bmp = WorkFolder + u"/"_s + name + u"_Mask.bmp"_s;
        made << bmp;
        draw::ExportBitmap(CDRActiveDoc, bmp, draw::FilterBMP, draw::RangeSelection, 4, size.width(), size.height(),
                           ExportResolution, ExportResolution, 0, false, false, true, false, 0)
            .Finish();
        maskCut.Delete();
        rect.Delete();

        const QString result = MaskCutOutResultPath(png);
        ProgressBar->resize(0, ProgressBar->height());
        ProgressBar->show();
        struct HideBar {
            QLabel* bar;
            ~HideBar() { bar->hide(); }
        } hideBar{ProgressBar};
        MaskCutOut(png, bmp, WhitePointOffset, SwatchColour(0), BlackPointOffset, SwatchColour(1),
                   MinTrans->text().toInt(), MaxTrans->text().toInt(), [this](int done, int total) {
                       ShowProgress(this, ProgressBar, ProgressFullWidth, done, total);
                   });
        made << result;

        draw::StructImportOptions options;
        options.Mode = 0;
        options.MaintainLayers = true;
        draw::ImportEx(CDRActiveDoc.ActiveLayer(), result, draw::FilterAuto, options).Finish();
        const draw::Shape imported = CDRActiveDoc.ActiveShape();
        imported.SetSize(overlap.Right - overlap.Left, overlap.Top - overlap.Bottom);
        imported.SetPositionEx(9, mask.CenterX(), mask.CenterY());
        imported.OrderFrontOf(mask);
    } catch (const std::exception& e) {
        // Nothing half-made is placed: the command ends here and says so.
        platform::ui().MsgBox(u"抠图失败："_s + platform::UserText(e), platform::vbExclamation);
    }
}

} // namespace qv
