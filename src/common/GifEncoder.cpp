/*
 * Turns a QImage into the bytes of a single-frame GIF held in memory. toGifPalette first brings
 * the picture to 8-bit indexed form and folds every used, less-than-half-opaque palette entry into
 * one transparent index. EncodeGif then copies the colour table into a 256-entry giflib map and
 * opens a giflib writer whose output callback appends to a QByteArray. It writes the screen
 * descriptor, an optional graphics control extension naming the transparent index, the image
 * descriptor and the rows, in that order; any failed step gives an empty result.
 */
#include "common/GifEncoder.h"

#include <gif_lib.h>

namespace qv {

namespace {
// giflib's output callback: UserData is the QByteArray handed to EGifOpen, and answering the full
// length tells giflib the write succeeded.
int appendToBuffer(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

// Indexed8 picture whose pixels use at most one transparent entry, and that entry's
// index (-1 when no pixel is transparent). Qt pads its colour cube with transparent
// entries that no pixel uses; only used entries count.
QImage toGifPalette(const QImage& image, int& transparentIndex) {
    QImage indexed = image.format() == QImage::Format_Indexed8
                         ? image
                         : image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    transparentIndex = -1;
    const QList<QRgb> table = indexed.colorTable();
    bool used[256] = {};
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x)
            used[line[x]] = true;
    }
    uchar remap[256];
    bool needsRemap = false;
    for (int i = 0; i < 256; ++i) {
        remap[i] = uchar(i);
        // Only entries that some pixel uses, that lie inside the colour table and whose alpha is
        // below 128 can be transparent. For example, with used entries 3 and 7 both at alpha 0, 3
        // becomes the index and every pixel of 7 is rewritten to 3.
        if (!used[i] || i >= table.size() || qAlpha(table[i]) >= 128)
            continue;
        if (transparentIndex < 0) {
            transparentIndex = i;
        } else {
            remap[i] = uchar(transparentIndex);
            needsRemap = true;
        }
    }
    if (needsRemap) {
        for (int y = 0; y < indexed.height(); ++y) {
            uchar* line = indexed.scanLine(y);
            for (int x = 0; x < indexed.width(); ++x)
                line[x] = remap[line[x]];
        }
    }
    return indexed;
}
} // namespace

QByteArray EncodeGif(const QImage& image) {
    if (image.isNull())
        return {};
    int transparentIndex = -1;
    QImage indexed = toGifPalette(image, transparentIndex);
    if (indexed.isNull())
        return {};

    // giflib wants a power-of-two map; the unused tail stays black.
    const QList<QRgb> table = indexed.colorTable();
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    if (!map)
        return {};
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        map->Colors[i] = GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }

    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendToBuffer, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return {};
    }
    bool ok = true;
    // GIF89a is needed for the graphics control extension that carries the transparency.
    EGifSetGifVersion(gif, true);
    ok = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map) == GIF_OK;
    if (ok && transparentIndex >= 0) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        gcb.TransparentColor = transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&gcb, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
    }
    if (ok)
        ok = EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < indexed.height(); ++y)
        ok = EGifPutLine(gif, indexed.scanLine(y), indexed.width()) == GIF_OK;
    // The file is closed even after an earlier failure so the writer is released, and a failed
    // close also voids the output.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    GifFreeMapObject(map);
    return ok ? out : QByteArray();
}

} // namespace qv
