// Pixel operations on bitmap shapes: inverting colours, the Gaussian blur effect, and the
// crop of a bitmap by a rectangle (Intersect of those two kinds).
#include "automation/draw/Bitmap.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {

// The picture with its colours inverted and its alpha kept, in its own format where the
// format allows (palettes invert their entries, not their indices).
QImage invertedColours(const QImage& image) {
    // Formats with a colour table only rewrite the table, so a mono or paletted picture keeps its
    // pixel indices and bit depth.
    QImage out = image;
    switch (out.format()) {
    case QImage::Format_Indexed8:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: {
        QList<QRgb> table = out.colorTable();
        for (QRgb& c : table) c = qRgba(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c), qAlpha(c));
        out.setColorTable(table);
        return out;
    }
    case QImage::Format_ARGB32:
    case QImage::Format_RGB32:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_RGB888:
        // InvertRgb leaves alpha alone; in the grey formats it inverts the grey level.
        out.invertPixels(QImage::InvertRgb);
        return out;
    default:
        // Premultiplied and other formats: straight alpha first, so alpha stays exact.
        out = out.convertToFormat(QImage::Format_ARGB32);
        out.invertPixels(QImage::InvertRgb);
        return out;
    }
}

// The whole subtree is walked so bitmaps inside groups are found; a dead shape is skipped together
// with its children.
void collectBitmaps(const ShapePtr& s, ShapeList& out) {
    if (!s->alive) return;
    if (s->d.type == TypeBitmap) out.push_back(s);
    for (const ShapePtr& c : s->children) collectBitmaps(c, out);
}

// One direction of a separable Gaussian over premultiplied ARGB rows or columns.
void blurPass(const QImage& in, QImage& out, const std::vector<double>& kernel, bool horizontal) {
    // r is half the kernel width, so seven weights give r = 3; each row or column is copied into
    // line first, so both directions sample the same way.
    const int w = in.width(), h = in.height(), r = int(kernel.size() / 2);
    const int lines = horizontal ? h : w, length = horizontal ? w : h;
    std::vector<QRgb> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = horizontal ? reinterpret_cast<const QRgb*>(in.constScanLine(l))[i]
                                         : reinterpret_cast<const QRgb*>(in.constScanLine(i))[l];
        for (int i = 0; i < length; ++i) {
            double a = 0, rr = 0, g = 0, b = 0;
            for (int k = -r; k <= r; ++k) {
                // Edges repeat their last pixel, so a blurred edge does not fade into nothing.
                const QRgb p = line[size_t(std::clamp(i + k, 0, length - 1))];
                const double f = kernel[size_t(k + r)];
                a += f * qAlpha(p), rr += f * qRed(p), g += f * qGreen(p), b += f * qBlue(p);
            }
            // Channels are rounded and clamped to 0..255, and colour is capped at alpha so each
            // result stays a valid premultiplied pixel.
            auto c = [](double v) { return std::clamp(int(std::lround(v)), 0, 255); };
            const int ca = c(a);
            const QRgb v = qRgba(std::min(c(rr), ca), std::min(c(g), ca), std::min(c(b), ca), ca);
            if (horizontal) reinterpret_cast<QRgb*>(out.scanLine(l))[i] = v;
            else reinterpret_cast<QRgb*>(out.scanLine(i))[l] = v;
        }
    }
}

} // namespace

QImage GaussianBlurImage(const QImage& image, double radiusPixels) {
    // A zero or negative radius, or a null image, returns the picture as it was.
    if (radiusPixels <= 0 || image.isNull()) return image;
    // The radius reaches three standard deviations: beyond it the weights are below 1 %.
    const double sigma = radiusPixels / 3;
    // Radius 3 gives sigma 1 and r = 3, seven weights; radius 0.4 still gets r = 1 with sigma
    // about 0.13, so each pixel nearly keeps its value.
    const int r = std::max(1, int(std::ceil(radiusPixels)));
    std::vector<double> kernel(size_t(2 * r + 1));
    double sum = 0;
    for (int k = -r; k <= r; ++k) sum += kernel[size_t(k + r)] = std::exp(-(k * k) / (2 * sigma * sigma));
    // The weights are normalised to sum to 1, so a flat area keeps its value.
    for (double& f : kernel) f /= sum;
    // Premultiplied, so that clear pixels lend no colour to their neighbours.
    const QImage in = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage across(in.size(), QImage::Format_ARGB32_Premultiplied), out(in.size(), QImage::Format_ARGB32_Premultiplied);
    if (across.isNull() || out.isNull()) throw HostError(u"内存不足，无法模糊位图"_s);
    // Horizontal then vertical: two one-dimensional passes give the two-dimensional Gaussian at
    // far lower cost per pixel.
    blurPass(in, across, kernel, true);
    blurPass(across, out, kernel, false);
    // The source's resolution is kept; grey and opaque RGB return in their own format, every other
    // format as straight ARGB32.
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB32: return out.convertToFormat(image.format());
    default: return out.convertToFormat(QImage::Format_ARGB32);
    }
}

void ShapeRange::ApplyEffectInvert() const {
    ShapeList bitmaps;
    for (const Shape& s : items()) collectBitmaps(s.node(), bitmaps);
    // With no bitmaps found nothing changes and no undo step opens; otherwise every bitmap is
    // inverted under one step named Invert.
    if (bitmaps.empty()) return;
    ChangeScope scope(bitmaps.front()->doc, u"Invert"_s);
    for (const ShapePtr& s : bitmaps) {
        // saveShape records the shape's state before its bitmap data is written through mut().
        saveShape(s->doc, s.get());
        BitmapData& b = s->d.bitmap.mut();
        b.image = invertedColours(b.image);
    }
}

void Bitmap::ApplyBitmapEffect(const QString& undoText, const QString& command) const {
    if (IsNull()) throw HostError(u"位图为空"_s);
    ShapeNode& n = liveShape(m_shape);
    if (n.d.type != TypeBitmap) throw HostError(u"对象不是位图"_s);
    // "EffectName Key=value,Key=value"; only the Gaussian blur is known.
    const QString trimmed = command.trimmed();
    const qsizetype space = trimmed.indexOf(u' ');
    const QString effect = space < 0 ? trimmed : trimmed.left(space);
    if (effect.compare(u"GaussianBlurEffect"_s, Qt::CaseInsensitive) != 0)
        throw HostError(u"未知的位图效果“%1”"_s.arg(effect));
    static const QRegularExpression radiusKey(u"GaussianBlurRadius\\s*=\\s*(-?\\d+)"_s,
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = radiusKey.match(trimmed);
    if (!m.hasMatch()) throw HostError(u"高斯模糊需要GaussianBlurRadius"_s);
    // GaussianBlurRadius=250 means 2.5 pixels; the blur runs before the change scope opens, so a
    // failing blur leaves no undo step.
    const int hundredths = m.captured(1).toInt();
    if (hundredths < 0) throw HostError(u"模糊半径%1不能为负数"_s.arg(hundredths));
    const QImage blurred = GaussianBlurImage(n.d.bitmap->image, hundredths / 100.0);
    ChangeScope scope(n.doc, undoText.isEmpty() ? u"Bitmap Effect"_s : undoText);
    saveShape(n.doc, &n);
    n.d.bitmap.mut().image = blurred;
}

Shape Shape::Intersect(const Shape& target, bool leaveSource, bool leaveTarget) const {
    ShapeNode& a = live();
    ShapeNode& b = target.live();
    if (a.doc != b.doc) throw HostError(u"对象在不同的文档中"_s);
    // Either shape may be the bitmap, with the other being the rectangle; two bitmaps or two
    // rectangles are refused.
    const ShapeNode* bitmap = a.d.type == TypeBitmap ? &a : b.d.type == TypeBitmap ? &b : nullptr;
    const ShapeNode* rect = a.d.type == TypeRectangle ? &a : b.d.type == TypeRectangle ? &b : nullptr;
    if (!bitmap || !rect || bitmap == rect)
        throw HostError(u"相交只能用于矩形和位图"_s);
    // Only transforms without rotation, shear or mirroring pass, so the shapes' boxes map straight
    // onto the pixel grid.
    auto upright = [](const QTransform& t) { return t.m12() == 0 && t.m21() == 0 && t.m11() > 0 && t.m22() > 0; };
    if (!upright(bitmap->d.xf) || !upright(rect->d.xf))
        throw HostError(u"相交需要未旋转的矩形和位图"_s);

    const QRectF bbox = shapeBox(*bitmap), rbox = shapeBox(*rect);
    const QImage& image = bitmap->d.bitmap->image;
    // A 200-pixel-wide bitmap over 50 units has 4 pixels per unit; a rectangle starting 5 units
    // right of the bitmap's left edge gives x0 = 20, and edges beyond the bitmap clamp to its
    // bounds.
    const double pxPerMmX = image.width() / bbox.width(), pxPerMmY = image.height() / bbox.height();
    // The crop snaps to the bitmap's pixel grid; rows count from the bitmap's top.
    const int x0 = std::clamp(int(std::lround((rbox.left() - bbox.left()) * pxPerMmX)), 0, image.width());
    const int x1 = std::clamp(int(std::lround((rbox.right() - bbox.left()) * pxPerMmX)), 0, image.width());
    // Here bbox.bottom() is the bitmap's upper edge, so the distance down from it gives the row:
    // y0 comes from the rectangle's upper edge and y1 from its lower one.
    const int y0 = std::clamp(int(std::lround((bbox.bottom() - rbox.bottom()) * pxPerMmY)), 0, image.height());
    const int y1 = std::clamp(int(std::lround((bbox.bottom() - rbox.top()) * pxPerMmY)), 0, image.height());
    if (x1 <= x0 || y1 <= y0) throw HostError(u"对象没有重叠"_s);

    DocNode* doc = a.doc;
    ChangeScope scope(doc, u"Intersect"_s);
    ShapePtr made = newShape(doc, TypeBitmap);
    // The new rectangle is rebuilt from the snapped pixel edges, so it can differ slightly from
    // the rectangle shape.
    made->d.rect = QRectF(bbox.left() + x0 / pxPerMmX, bbox.bottom() - y1 / pxPerMmY, (x1 - x0) / pxPerMmX,
                          (y1 - y0) / pxPerMmY);
    // The other bitmap data is copied from the source, but the result is embedded: link, crop flag
    // and JPEG source are cleared.
    BitmapData data = bitmap->d.bitmap.get();
    data.image = image.copy(x0, y0, x1 - x0, y1 - y0);
    data.externallyLinked = false;
    data.linkFileName.clear();
    data.cropped = false;
    data.jpegSource.clear();
    made->d.bitmap = Cow<BitmapData>(data);
    // In front of the target, where the drawing program puts the result.
    const ShapePtr targetNode = target.node();
    // A target lying directly on a layer gets the result just above it; a target inside an owner
    // sends the result to the active layer instead.
    if (targetNode->layer && !targetNode->parent) {
        insertIntoLayer(doc, targetNode->layer, made, indexInContainer(targetNode.get()) + 1);
    } else {
        insertIntoLayer(doc, activeLayerOf(doc), made);
    }
    setActiveShape(doc, made);
    ShapeList gone;
    // Source and target are deleted only after the result is placed, so the target's index read
    // above was still valid.
    if (!leaveSource) gone.push_back(node());
    if (!leaveTarget) gone.push_back(targetNode);
    if (!gone.empty()) deleteMany(doc, gone);
    return Shape(made);
}

} // namespace qv::draw
