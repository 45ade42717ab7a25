/*
 * Cuts a picture out by a mask. Each mask pixel is composited over white and reduced to a
 * gamma-weighted luminance. A 256-entry table, built from the luminances of a white point and a
 * black point, turns that luminance into the alpha of the matching picture pixel, whose own colour
 * is also composited over white. Each point's colour comes from the mask at a picked offset, or
 * from a swatch when nothing was picked. Tables built once on first use replace the per-pixel pow
 * calls. MaskCutOut reads both files, runs MaskCutOutImage and saves a PNG beside the source,
 * throwing std::runtime_error on any failure.
 */
#include "images/C_MaskCutOut.h"

#include "images/RoundHalfEven.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qv {

namespace {

// The three weights add up to 1, so pure white (255, 255, 255) gives exactly 255.
constexpr double kR = 0.2973, kG = 0.6274, kB = 0.0753, kGamma = 2.2;

// c^2.2 for every channel value, weighted per channel, and the sums at which the
// luminance steps from k to k + 1: (k + 0.5)^2.2. A sum is compared to them instead of
// taking its 2.2th root per pixel.
struct LuminanceTables {
    std::array<double, 256> r{}, g{}, b{};
    // lower_bound finds the first step at or above a sum. For example, 100^2.2 lies between
    // step[99] = 99.5^2.2 and step[100], so k = 100.
    std::array<double, 256> step{}; // step[k]: the sum where round(...) passes k + 0.5
    LuminanceTables() {
        for (int c = 0; c < 256; ++c) {
            const double p = std::pow(double(c), kGamma);
            r[size_t(c)] = kR * p, g[size_t(c)] = kG * p, b[size_t(c)] = kB * p;
            step[size_t(c)] = std::pow(c + 0.5, kGamma);
        }
    }
};
const LuminanceTables& tables() {
    // A function-local static is built once, on first use, and C++ makes that first initialisation
    // thread-safe.
    static const LuminanceTables t;
    return t;
}

int luminanceOfSum(double s, const LuminanceTables& t) {
    // The first step at or above the sum: its index is the rounded root.
    const int k = int(std::lower_bound(t.step.begin(), t.step.end(), s) - t.step.begin());
    // Within a hair of a step the table and the root may disagree in the last bit: the
    // formula itself decides there (a few colours of the sixteen million).
    if (k < 256 && std::abs(s - t.step[size_t(k)]) <= t.step[size_t(k)] * 1e-12)
        return int(std::nearbyint(std::pow(s, 1 / kGamma)));
    // The largest possible sum, 255^2.2, lies below step[255], so k stays under 256; the min only
    // guards that.
    return std::min(k, 255);
}

// Straight alpha over white, as ArgbOverWhite: (A·c + 65025 − 255·A) \ 255.
inline int overWhite(int a, int c) { return (a * c + 65025 - 255 * a) / 255; }

// This rounds towards minus infinity, so -7 / 2 gives -4 instead of -3. It matters when MaxAlpha <
// MinAlpha makes the numerator negative.
qint64 floorDiv(qint64 n, qint64 d) {
    qint64 q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
    return q;
}

quint8 clampAlpha(qint64 a) { return quint8(std::clamp<qint64>(a, 0, 255)); }

// The colour of a point: the mask pixel over white when the point lies on the picture,
// else the swatch.
void pointColour(const QImage& mask, QPointF offset, int w, int h, double dpiX, double dpiY, qint32 swatch, int& r,
                 int& g, int& b) {
    int px = 0, py = 0;
    // UnpickedPoint marks a point that was never picked, and the swatch is used for it.
    if (offset != UnpickedPoint && MaskPointPixel(offset, w, h, dpiX, dpiY, px, py)) {
        // MaskPointPixel keeps px and py inside the picture's size; the caller has already checked
        // that the mask is at least that large.
        const QRgb p = reinterpret_cast<const QRgb*>(mask.constScanLine(py))[px];
        const int a = qAlpha(p);
        r = overWhite(a, qRed(p)), g = overWhite(a, qGreen(p)), b = overWhite(a, qBlue(p));
        return;
    }
    // The swatch holds red in its low byte and blue in bits 16-23.
    r = swatch & 0xFF, g = (swatch >> 8) & 0xFF, b = (swatch >> 16) & 0xFF;
}

} // namespace

int MaskLuminance(int R, int G, int B) {
    const LuminanceTables& t = tables();
    return luminanceOfSum(t.r[size_t(R)] + t.g[size_t(G)] + t.b[size_t(B)], t);
}

int MaskLuminanceByFormula(int R, int G, int B) {
    const double s = kR * std::pow(double(R), kGamma) + kG * std::pow(double(G), kGamma) +
                     kB * std::pow(double(B), kGamma);
    return int(std::nearbyint(std::pow(s, 1 / kGamma)));
}

// The ramp runs from MinAlpha at Lw down to MaxAlpha at Lb. Example: Lw 200, Lb 50, alphas 0 and
// 255, and m = 125 give floor(75 * 255 / 150) = 127. When Lb > Lw, the test order gives MinAlpha
// above Lw and MaxAlpha at or below it.
std::array<quint8, 256> MaskAlphaTable(int Lw, int Lb, qint32 MinAlpha, qint32 MaxAlpha) {
    std::array<quint8, 256> out{};
    for (int m = 0; m < 256; ++m) {
        qint64 a;
        if (m > Lw) a = MinAlpha;
        else if (m < Lb) a = MaxAlpha;
        else if (Lw == Lb) a = MinAlpha;
        else a = MinAlpha + floorDiv(qint64(Lw - m) * (MaxAlpha - MinAlpha), qint64(Lw - Lb));
        out[size_t(m)] = clampAlpha(a);
    }
    return out;
}

bool MaskPointPixel(QPointF Offset, int W, int H, double DpiX, double DpiY, int& Px, int& Py) {
    if (DpiX <= 0 || DpiY <= 0) return false;
    // dx and dy are the picture's size in millimetres, rounded. For example, W = 1000 at 100 dpi
    // gives dx = 254; Offset.x = 100 then gives nx = 99900 and Px = 393.
    const double dx = std::nearbyint(W / DpiX * 25.4), dy = std::nearbyint(H / DpiY * 25.4);
    if (dx == 0 || dy == 0) return false;
    const double nx = std::nearbyint(Offset.x() * (W - 1)), ny = std::nearbyint(Offset.y() * (H - 1));
    // Values beyond 2e9 are refused so that the int conversion cannot overflow.
    if (std::abs(nx) > 2e9 || std::abs(ny) > 2e9) return false;
    Px = int(qint64(nx) / qint64(dx)); // truncating, as the whole-number division does
    Py = int(qint64(ny) / qint64(dy));
    return Px >= 0 && Px <= W - 1 && Py >= 0 && Py <= H - 1;
}

QImage MaskCutOutImage(const QImage& Source, const QImage& Mask, const MaskCutOutSettings& s,
                       const MaskProgress& Progress) {
    if (Source.isNull() || Mask.isNull()) throw std::runtime_error("图片为空");
    const int w = Source.width(), h = Source.height();
    if (Mask.width() < w || Mask.height() < h) throw std::runtime_error("蒙版比图片小");
    // The conversion makes a separate ARGB32 image to write into, and Source keeps its own pixels.
    QImage out = Source.convertToFormat(QImage::Format_ARGB32);
    const QImage mask = Mask.convertToFormat(QImage::Format_ARGB32);
    if (out.isNull() || mask.isNull()) throw std::runtime_error("内存不足");
    // Dots per metre times 0.0254 gives dots per inch.
    const double dpiX = Source.dotsPerMeterX() * 0.0254, dpiY = Source.dotsPerMeterY() * 0.0254;

    int r, g, b;
    pointColour(mask, s.WhitePointOffset, w, h, dpiX, dpiY, s.WhiteColour, r, g, b);
    const int lw = MaskLuminance(r, g, b);
    pointColour(mask, s.BlackPointOffset, w, h, dpiX, dpiY, s.BlackColour, r, g, b);
    const int lb = MaskLuminance(r, g, b);
    const std::array<quint8, 256> alpha = MaskAlphaTable(lw, lb, s.MinAlpha, s.MaxAlpha);

    const LuminanceTables& t = tables();
    for (int y = 0; y < h; ++y) {
        // Progress is reported per row, against a total of h - 1.
        if (Progress) Progress(y, h - 1);
        QRgb* src = reinterpret_cast<QRgb*>(out.scanLine(y));
        const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb mp = m[x];
            const int ma = qAlpha(mp);
            int mr = qRed(mp), mg = qGreen(mp), mb = qBlue(mp);
            // Only mask pixels that are not fully opaque are composited over white.
            if (ma != 255) mr = overWhite(ma, mr), mg = overWhite(ma, mg), mb = overWhite(ma, mb);
            const int lum = luminanceOfSum(t.r[size_t(mr)] + t.g[size_t(mg)] + t.b[size_t(mb)], t);
            const QRgb sp = src[x];
            const int sa = qAlpha(sp);
            int sr = qRed(sp), sg = qGreen(sp), sb = qBlue(sp);
            if (sa != 255) sr = overWhite(sa, sr), sg = overWhite(sa, sg), sb = overWhite(sa, sb);
            // The picture's own alpha is dropped: its colour, composited over white, keeps only
            // the table's alpha.
            src[x] = qRgba(sr, sg, sb, alpha[size_t(lum)]);
        }
    }
    return out;
}

QString MaskCutOutResultPath(const QString& SourceFile) {
    const QFileInfo info(SourceFile);
    const QString suffix = info.suffix();
    // Only the last suffix is stripped: "a/b.jpg" gives "a/b-Rst.png", "x.tar.gz" gives
    // "x.tar-Rst.png", and a path with no suffix is used whole.
    const QString stem = suffix.isEmpty() ? SourceFile : SourceFile.left(SourceFile.size() - suffix.size() - 1);
    return stem + QStringLiteral("-Rst.png");
}

void MaskCutOut(const QString& SourceFile, const QString& MaskFile, QPointF WhitePointOffset, qint32 WhiteColour,
                QPointF BlackPointOffset, qint32 BlackColour, qint32 MinAlpha, qint32 MaxAlpha,
                const MaskProgress& Progress) {
    auto read = [](const QString& path) {
        QImageReader reader(path);
        const QImage img = reader.read();
        if (img.isNull())
            throw std::runtime_error(QStringLiteral("无法读取图片：%1").arg(path).toStdString());
        return img;
    };
    const QImage source = read(SourceFile), mask = read(MaskFile);
    MaskCutOutSettings s;
    s.WhitePointOffset = WhitePointOffset;
    s.WhiteColour = WhiteColour;
    s.BlackPointOffset = BlackPointOffset;
    s.BlackColour = BlackColour;
    s.MinAlpha = MinAlpha;
    s.MaxAlpha = MaxAlpha;
    if (mask.width() < source.width() || mask.height() < source.height())
        throw std::runtime_error(QStringLiteral("蒙版图小于原图，无法抠图！").toStdString());
    const QImage result = MaskCutOutImage(source, mask, s, Progress);
    const QString target = MaskCutOutResultPath(SourceFile);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier result in place.
    QSaveFile file(target);
    QImageWriter writer(&file, "png");
    if (!file.open(QIODevice::WriteOnly) || !writer.write(result) || !file.commit())
        throw std::runtime_error(QStringLiteral("无法保存抠图结果：%1").arg(target).toStdString());
}

} // namespace qv
