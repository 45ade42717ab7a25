// Palette extraction: the render, the k-means and the mosaic.
#include "colour/C_ArtWork.h"

#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/formats/Export.h"
#include "colour/B_BMP.h"
#include "common/clsFile.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"

#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

constexpr int kRenderWidth = 50;
constexpr int kRenderDpi = 80;
// K-means runs exactly this many rounds of assigning and averaging, with no test for convergence.
constexpr int kRounds = 20;

QColor opaque(const PaletteColour& c) {
    // Rounds a real channel to the nearest integer and clamps it to 0..255. Halves go to even
    // under the default rounding mode, so 127.5 gives 128 and 126.5 gives 126.
    const auto ch = [](double v) { return std::clamp(int(std::nearbyint(v)), 0, 255); };
    return QColor(ch(c[0]), ch(c[1]), ch(c[2]));
}

// Grey pixels kept in a 24-bit file: each pixel's grey written to all three channels.
void makeGrey(const QString& path) {
    QImage img(path);
    // A file that cannot be loaded stays as exported, in colour.
    if (img.isNull()) return;
    // The image goes through 8-bit grey and back to RGB888, so the file stays 24-bit, the only
    // depth ExtractPalette reads.
    img = img.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB888);
    img.save(path, "BMP");
}

} // namespace

QString RenderShapeToBmp(const draw::ShapeRange& Shapes, bool Grey) {
    const QString folder = platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::ArtWork));
    clsFile files;
    if (!files.IsFolderExists(folder)) files.CreatAFolder(folder);
    CDRCommandGroup group(u"转换位图"_s);
    // The export works on a duplicate, so the user's shapes are never selected or changed.
    const draw::ShapeRange copy = Shapes.Duplicate();
    // The guard deletes the duplicate on every exit, including a host exception during export. A
    // failure of that delete is ignored, so it cannot replace the error in flight.
    const auto removeCopy = qScopeGuard([&] { platform::IgnoreErrors([&] { copy.Delete(); }); });
    // The file is named after the duplicate's StaticID, so each render writes a file of its own.
    const QString path = folder + u'/' + QString::number(copy.Item(1).StaticID()) + u".bmp"_s;
    // The export takes the selection range, so the duplicate must be selected.
    copy.CreateSelection();
    const double w = copy.SizeWidth(), h = copy.SizeHeight();
    // Example: a shape 100 wide and 37 high gives 50 × 37 / 100 = 18.5, which rounds to 18. A
    // shape 1000 by 5 gives 0.25, which rounds to 0 and is raised to the one-pixel minimum.
    const int height = std::max(1, int(std::nearbyint(kRenderWidth * h / w)));
    draw::ExportFilter f = draw::ExportBitmap(CDRActiveDoc, path, draw::FilterBMP, draw::RangeSelection, 4, kRenderWidth,
                                              height, kRenderDpi, kRenderDpi, 0, false, false, true, false, 0);
    f.Finish();
    if (Grey) makeGrey(path);
    group.End();
    return path;
}

QString RenderShapeToBmp(const draw::Shape& Shape, bool Grey) { return RenderShapeToBmp(draw::ShapeRange({Shape}), Grey); }

void ExtractPalette(const QString& BmpPath, qint32 K, bool Grey, QList<PaletteColour>& Colours, QList<double>& Shares) {
    // The check comes before the file is read, so Colours and Shares stay untouched.
    if (K < 1) return;
    PixelPlane B, G, R;
    BmpHeaderInfo header;
    if (!ReadBmp24(BmpPath, B, G, R, header)) {
        platform::ui().MsgBox(u"仅支持24位位图!"_s, platform::vbOKOnly);
        return;
    }
    const size_t n = R.size();
    std::vector<PaletteColour> centre(static_cast<size_t>(K), PaletteColour{0, 0, 0});
    for (qint32 i = 0; i < K; ++i) {
        if (Grey) {
            // Grey seeds are spread evenly inside 0..225, excluding both ends: K = 4 gives 45, 90,
            // 135 and 180.
            const double v = 225.0 * (i + 1) / (K + 1);
            centre[size_t(i)] = {v, v, v};
        } else {
            // Colour seeds are K hues at equal steps: K = 4 gives 0, 89.75, 179.5 and 269.25
            // degrees, converted to RGB by the host.
            draw::Color c = CDRApp.CreateHSBColor(double(i) * 359 / K, 100, 100);
            c.ConvertToRGB();
            centre[size_t(i)] = {double(c.RGBRed()), double(c.RGBGreen()), double(c.RGBBlue())};
        }
    }
    std::vector<int> cluster(n, 0);
    // This is declared outside the rounds so the last round's counts reach the ordering below.
    std::vector<qint64> count(size_t(K), 0);
    for (int round = 0; round < kRounds; ++round) {
        for (size_t p = 0; p < n; ++p) {
            const double r = R[p], g = G[p], b = B[p];
            int best = 0;
            double bestDistance = 0;
            for (qint32 k = 0; k < K; ++k) {
                const PaletteColour& c = centre[size_t(k)];
                const double d0 = c[0] - r, d1 = c[1] - g, d2 = c[2] - b;
                const double d = std::sqrt(d0 * d0 + d1 * d1 + d2 * d2);
                // The first centre is taken unconditionally; the strict comparison then keeps the
                // lowest index on a tie.
                if (k == 0 || d < bestDistance) best = k, bestDistance = d;
            }
            cluster[p] = best;
        }
        std::vector<PaletteColour> sum(size_t(K), PaletteColour{0, 0, 0});
        std::fill(count.begin(), count.end(), 0);
        for (size_t p = 0; p < n; ++p) {
            PaletteColour& s = sum[size_t(cluster[p])];
            s[0] += R[p], s[1] += G[p], s[2] += B[p];
            ++count[size_t(cluster[p])];
        }
        // A cluster that got no pixels keeps its previous centre and can win pixels again in a
        // later round.
        for (qint32 k = 0; k < K; ++k)
            if (const qint64 c = count[size_t(k)]; c > 0)
                centre[size_t(k)] = {sum[size_t(k)][0] / c, sum[size_t(k)][1] / c, sum[size_t(k)][2] / c};
    }
    // Clusters left empty by the last round are dropped, so fewer than K colours may come back.
    std::vector<int> order;
    for (qint32 k = 0; k < K; ++k)
        if (count[size_t(k)] > 0) order.push_back(k);
    // Largest first; equal counts keep their seeds' order, as the exchange sort does.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return count[size_t(a)] > count[size_t(b)]; });
    Colours.clear();
    Shares.clear();
    for (int k : order) {
        Colours << centre[size_t(k)];
        // Every pixel lies in exactly one kept cluster, so the shares sum to 1. An empty bitmap
        // leaves the order empty and never divides.
        Shares << double(count[size_t(k)]) / double(n);
    }
}

QImage DrawPaletteBars(int Side, const QList<PaletteColour>& Colours, const QList<double>& Shares) {
    // A Side below 1 still gives a 1 × 1 image.
    QImage img(std::max(Side, 1), std::max(Side, 1), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QRectF free(0, 0, Side, Side);
    double rest = 1;
    const qsizetype m = std::min(Colours.size(), Shares.size());
    for (qsizetype i = 0; i < m; ++i) {
        QRectF strip = free;
        // The last entry, and any entry after the shares run out, fills all the free area.
        if (i < m - 1 && rest > 0) {
            // Each share is rescaled to what is still free. Shares 0.5, 0.3 and 0.2 give the top
            // half first. Next comes 0.3 / 0.5 = 0.6 of the lower half's width, on the left. The
            // last 0.2 takes the rest.
            const double part = Shares[i] / rest;
            if (i % 2 == 0) {
                strip.setHeight(free.height() * part);
                free.setTop(strip.bottom());
            } else {
                strip.setWidth(free.width() * part);
                free.setLeft(strip.right());
            }
        }
        p.fillRect(strip, opaque(Colours[i]));
        rest -= Shares[i];
    }
    return img;
}

} // namespace qv
