#include "common/B_GDIFunctions.h"

#include "common/A_GDIPlus.h"
#include "platform/Ui.h"

#include <QFileInfo>
#include <QCursor>
#include <QFont>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>
#include <stdexcept>

namespace qv {

namespace {

bool passesPictureFileTest(const QString& path) {
    static const QString kAccepted = QStringLiteral(".png.jpg.gif.bmp.emf.wmf.tiff");
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    return kAccepted.contains(path.right(4), Qt::CaseInsensitive);
}

// Dots per metre are whole numbers, so a file's "150 dpi" comes back as 5905 or 5906
// dots per metre (149.99 or 150.01 dpi), as the reader rounds or truncates. A whole dpi
// within one dot per metre is what the file said. A picture that stores none has the
// default of a new QImage.
double dpiFromDotsPerMetre(int dpm) {
    static const int kDefaultDpm = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
    if (dpm <= 0)
        return 0;
    if (dpm == kDefaultDpm)
        return 96;
    const double whole = std::round(dpm * 0.0254);
    if (std::abs(whole / 0.0254 - dpm) < 1.0)
        return whole;
    return dpm * 0.0254;
}

struct LoadedPicture {
    QImage image;    // null when the file did not load
    QSize size;      // pixel size of the file, also when `image` is a reduced read
    double dpiX = 0; // 0 when the file did not load
    double dpiY = 0;
};

// Reads the picture, or for a thumbnail (`target` valid) a copy of that size: exactly
// that size when `exact`, else whatever the reader gives cheaply.
// JPEG decodes straight to a reduced size, several times faster on large photos; its
// reader keeps the file's resolution on reduced reads, unlike the PNG reader, so only
// JPEG takes that road.
LoadedPicture loadPicture(const QString& path, QSize target, bool exact = true) {
    LoadedPicture out;
    QImageReader reader(path);
    reader.setAutoTransform(false);
    const QSize fileSize = reader.size();
    const bool reduce = target.isValid() && reader.format() == "jpeg" && fileSize.isValid();
    if (reduce)
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        return out;
    out.size = reduce ? fileSize : image.size();
    out.dpiX = dpiFromDotsPerMetre(image.dotsPerMeterX());
    out.dpiY = dpiFromDotsPerMetre(image.dotsPerMeterY());
    if (exact && target.isValid() && image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    out.image = std::move(image);
    return out;
}

double millimetres(int pixels, double dpi) {
    return dpi == 0 ? 0 : pixels / dpi * 25.4;
}

// fontconfig knows no "黑体" and would pick a Latin face; name the CJK sans face
// that dev.sh installs so the hints look as intended.
void ensureChineseFontAliases() {
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitutions(QStringLiteral("黑体"),
                                   {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei")});
    });
}

class WaitCursor {
public:
    WaitCursor() : m_active(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_active)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_active;
};

} // namespace

qint32 AlphaFromColorDistance(float Distance, float Near, float Far, qint32 MinAlpha, qint32 MaxAlpha,
                              bool RemoveMode) {
    const float d = Distance, n = Near, f = Far;
    float g;
    if (RemoveMode) {
        if (d >= f)
            g = 255.0f;
        else if (d <= n)
            g = 0.0f;
        else
            g = 255.0f * (d - n) / (f - n);
    } else {
        if (d <= n)
            g = 255.0f;
        else if (d <= f)
            g = 255.0f * (1.0f - (d - n) / (f - n));
        else
            g = 0.0f;
    }
    const float alpha = float(MinAlpha) + float(MaxAlpha - MinAlpha) * g / 255.0f;
    return qint32(std::floor(alpha));
}

void DrawTextInRect(QPainter& surface, const QString& text, const QString& fontName, int sizePx,
                    float left, float top, float width, float height) {
    if (sizePx <= 0)
        return;
    ensureChineseFontAliases();
    QFont font(fontName);
    font.setPixelSize(sizePx);
    font.setStyle(QFont::StyleNormal);
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::PreferAntialias);
    const QRectF box(left, top, width, height);
    surface.save();
    surface.setRenderHint(QPainter::TextAntialiasing, true);
    surface.setFont(font);
    surface.setPen(QColor(0, 0, 0));
    surface.setClipRect(box, Qt::IntersectClip);
    surface.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    surface.restore();
}

void DrawPreviewHint(QPainter& surface, double X, double Y, const QString& text, double Scale,
                     double OffsetX, double OffsetY) {
    const double x = std::nearbyint((X - OffsetX) * Scale);
    const double y = std::nearbyint((Y - OffsetY) * Scale);
    // Room for a short hint on one line at 20 pixels.
    DrawTextInRect(surface, text, QStringLiteral("黑体"), 20, float(x), float(y), 200.0f, 30.0f);
}

bool SaveImageThumbnail(const QString& Path, const QString& OutPath, int Width, int Height) {
    if (!passesPictureFileTest(Path) || Width <= 0 || Height <= 0)
        return false;
    const LoadedPicture picture = loadPicture(Path, QSize(Width, Height));
    return SaveBitmapAsJPG(picture.image, OutPath, 50) == PictureOk;
}

bool GetImageSizeMM(const QString& Path, double& WidthMM, double& HeightMM) {
    if (!passesPictureFileTest(Path))
        return false;
    // A reduced JPEG read still carries the file's resolution; the pixels are not needed.
    LoadedPicture picture;
    {
        QImageReader probe(Path);
        const QSize size = probe.size();
        const QSize small = size.isValid() ? QSize(std::max(1, size.width() / 8), std::max(1, size.height() / 8))
                                           : QSize();
        picture = loadPicture(Path, small, false);
    }
    if (picture.dpiX == 0) {
        WidthMM = 0;
        return false;
    }
    WidthMM = millimetres(picture.size.width(), picture.dpiX);
    if (picture.dpiY == 0) {
        HeightMM = 0;
        return false;
    }
    HeightMM = millimetres(picture.size.height(), picture.dpiY);
    return true;
}

bool MakeImageThumbnail(const QString& Path, const QString& OutPath, double& WidthMM, double& HeightMM,
                        int Width, int Height) {
    if (!passesPictureFileTest(Path))
        return false;
    const QSize target = Width > 0 && Height > 0 ? QSize(Width, Height) : QSize();
    const LoadedPicture picture = loadPicture(Path, target);
    const bool written = target.isValid() && SaveBitmapAsJPG(picture.image, OutPath, 50) == PictureOk;
    WidthMM = millimetres(picture.size.width(), picture.dpiX);
    HeightMM = millimetres(picture.size.height(), picture.dpiY);
    return written;
}

bool SavePictureAs(const QImage& picture, const QString& FileName, int Format, int Quality, int ColorDepth,
                   int Compression) {
    WaitCursor wait;
    try {
        EncoderParameters p;
        switch (Format) {
        case 1:
            return SaveBitmapAsJPG(picture, FileName, Quality) == PictureOk;
        case 2:
            return SaveImageWithEncoder(picture, FileName, EncoderGIF) == PictureOk;
        case 3:
            return SaveImageWithEncoder(picture, FileName, EncoderBMP) == PictureOk;
        case 4:
            p.compression = Compression;
            p.colorDepth = ColorDepth;
            return SaveImageWithEncoder(picture, FileName, EncoderTIFF, p) == PictureOk;
        case 5:
            return SaveImageWithEncoder(picture, FileName, EncoderPNG) == PictureOk;
        default:
            return false;
        }
    } catch (const std::bad_alloc&) {
        platform::ui().MsgBox(QStringLiteral("在保存图片的过程中发生错误:\n\n错误号: 7\n错误描述: 内存溢出"),
                              platform::vbInformation, QStringLiteral("错误"));
        return false;
    }
}

void DrawImageToQuad(QPainter& surface, const QImage& image, QPoint p0, QPoint p1, QPoint p2, QPoint p3) {
    const auto [minX, maxX] = std::minmax({p0.x(), p1.x(), p2.x(), p3.x()});
    const auto [minY, maxY] = std::minmax({p0.y(), p1.y(), p2.y(), p3.y()});
    const int W = maxX - minX;
    const int H = maxY - minY;
    if (W <= 0 || H <= 0 || image.isNull())
        return;
    if (p3.y() == p0.y() || p2.y() == p1.y())
        throw std::invalid_argument("DrawImageToQuad：侧边是水平的");

    QImage stretched(W, H, QImage::Format_ARGB32_Premultiplied);
    stretched.fill(QColor(255, 255, 255, 0));
    {
        QPainter p(&stretched);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(0, 0, W, H), image);
    }

    // The point of edge a-b at height y, both coordinates rounded as the row walk needs.
    auto onEdge = [](QPoint a, QPoint b, double y) {
        const double ry = std::nearbyint(y);
        const double x = a.x() + double(b.x() - a.x()) * (ry - a.y()) / double(b.y() - a.y());
        return QPointF(std::nearbyint(x), ry);
    };

    surface.save();
    const QTransform base = surface.transform();
    for (int i = 0; i < H; ++i) {
        const QPointF a = onEdge(p0, p3, p0.y() + double(p3.y() - p0.y()) * i / H);
        const QPointF b = onEdge(p1, p2, p1.y() + double(p2.y() - p1.y()) * i / H);
        const QPointF c = onEdge(p0, p3, p0.y() + double(p3.y() - p0.y()) * (i + 2) / H);
        // Row i (W x 1 pixels) goes into the parallelogram a, b, c; it spans two rows
        // so neighbouring rows overlap and leave no gaps.
        const QTransform row(double(b.x() - a.x()) / W, double(b.y() - a.y()) / W, c.x() - a.x(), c.y() - a.y(),
                             a.x(), a.y());
        surface.setTransform(row * base);
        surface.drawImage(QRectF(0, 0, W, 1), stretched, QRectF(0, i, W, 1));
    }
    surface.restore();
}

} // namespace qv
