/*
 * Writes a QImage as BMP, JPEG, PNG, GIF or TIFF and answers a PictureStatus. SaveImageWithEncoder
 * checks the picture and path, chooses the encoder, and sends every format through
 * writeThroughSaveFile. That function lets a callback fill a QSaveFile and then commits it with
 * platform::CommitWhole. TIFF parameters are first mapped onto Qt's writer by saveTiff. The
 * SaveBitmapAs functions only pick an encoder, and a JPEG quality, for SaveImageWithEncoder.
 */
#include "common/A_GDIPlus.h"
#include "platform/core/ReplacementFile.h"

#include "common/GifEncoder.h"

#include <QImageWriter>
#include <QSaveFile>

#include <functional>

namespace qv {

namespace {
// The callback receives the QSaveFile as its device. A false answer, a failed open and a failed
// commit all become PictureWriteFailed.
qint32 writeThroughSaveFile(const QString& path, const std::function<bool(QIODevice&)>& write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return PictureWriteFailed;
    if (!write(file)) {
        // Cancelling discards what was written, so a file already at `path` is not replaced.
        file.cancelWriting();
        return PictureWriteFailed;
    }
    return platform::CommitWhole(file) ? PictureOk : PictureWriteFailed;
}

// A quality or compression of -1 is never passed on, so QImageWriter keeps its own default for
// that format.
qint32 writeWithQt(const QImage& image, const QString& path, const char* format, int quality,
                   int compression) {
    return writeThroughSaveFile(path, [&](QIODevice& device) {
        QImageWriter writer(&device, format);
        if (quality >= 0)
            writer.setQuality(quality);
        if (compression >= 0)
            writer.setCompression(compression);
        return writer.write(image);
    });
}

// The TIFF writer takes its colour depth from the picture's format.
QImage atTiffDepth(const QImage& image, int depth) {
    switch (depth) {
    case 1:
        return image.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::DiffuseDither);
    case 8:
        return image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    case 24:
        return image.convertToFormat(QImage::Format_RGB32);
    case 32:
        return image.convertToFormat(QImage::Format_ARGB32);
    default:
        return {};
    }
}

qint32 saveTiff(const QImage& image, const QString& path, const EncoderParameters& p) {
    // Qt's TIFF writer knows no compression and LZW; the other codings are for
    // bilevel fax pictures.
    int compression = 1;
    // Qt's compression number is 0 for none and 1 for LZW. Parameter 6 gives 0, and -1 or 2 give
    // 1. For example, 4 is refused here, before any file is opened.
    if (p.compression == 6)
        compression = 0;
    else if (p.compression != -1 && p.compression != 2)
        return PictureInvalidParameter;
    QImage toWrite = image;
    // A depth of -1 keeps the picture's own format. A depth such as 16 makes atTiffDepth answer a
    // null image, which is refused.
    if (p.colorDepth != -1) {
        toWrite = atTiffDepth(image, p.colorDepth);
        if (toWrite.isNull())
            return PictureInvalidParameter;
    }
    return writeWithQt(toWrite, path, "tiff", -1, compression);
}
} // namespace

qint32 SaveImageWithEncoder(const QImage& image, const QString& path, int encoder,
                            const EncoderParameters& parameters) {
    // This is checked before the encoder is chosen, so a null picture is refused even with an
    // unknown encoder, and no file is touched.
    if (image.isNull() || path.isEmpty())
        return PictureInvalidParameter;
    switch (encoder) {
    case EncoderBMP:
        return writeWithQt(image, path, "bmp", -1, -1);
    case EncoderJPEG:
        // -1 passes this check because writeWithQt then leaves the quality unset. 101 is refused.
        if (parameters.quality < -1 || parameters.quality > 100)
            return PictureInvalidParameter;
        return writeWithQt(image, path, "jpeg", parameters.quality, -1);
    case EncoderPNG:
        return writeWithQt(image, path, "png", -1, -1);
    case EncoderGIF: {
        const QByteArray bytes = EncodeGif(image);
        // An empty encoding counts as a refused parameter, not as a failed write.
        if (bytes.isEmpty())
            return PictureInvalidParameter;
        // A short write counts as failure, so the save is cancelled.
        return writeThroughSaveFile(path, [&](QIODevice& device) { return device.write(bytes) == bytes.size(); });
    }
    case EncoderTIFF:
        return saveTiff(image, path, parameters);
    default:
        return PictureInvalidParameter;
    }
}

qint32 SaveBitmapAsPNG(const QImage& image, const QString& path) {
    return SaveImageWithEncoder(image, path, EncoderPNG);
}

qint32 SaveBitmapAsJPG(const QImage& image, const QString& path, int quality) {
    EncoderParameters p;
    p.quality = quality;
    // -1 means "default" to the encoder; a caller's -1 is out of range.
    if (quality < 0)
        return PictureInvalidParameter;
    return SaveImageWithEncoder(image, path, EncoderJPEG, p);
}

qint32 SaveBitmapAsGIF(const QImage& image, const QString& path) {
    return SaveImageWithEncoder(image, path, EncoderGIF);
}

qint32 SaveBitmapAsBMP(const QImage& image, const QString& path) {
    return SaveImageWithEncoder(image, path, EncoderBMP);
}

} // namespace qv
