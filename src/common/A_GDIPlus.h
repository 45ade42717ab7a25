#pragma once
// The picture encoders: a QImage written as BMP, JPEG, PNG, GIF or TIFF.
// Every writer goes through a temporary file and a rename, so a failed save leaves
// an older file of the same name whole. Nothing here shows a message: the status
// goes back to the caller.
#include <QImage>
#include <QString>

namespace qv {

// A save status: 0 when the file was written.
enum PictureStatus : qint32 {
    PictureOk = 0,
    PictureInvalidParameter = 2, // null picture, no such encoder, a parameter it refuses
    PictureWriteFailed = 7,      // the file could not be made or written
};

// Encoder index, as the callers number the encoders. EMF, WMF and ICO have no
// encoder: saving with them answers PictureInvalidParameter.
enum EncoderIndex : int {
    EncoderBMP = 0,
    EncoderEMF = 1,
    EncoderWMF = 2,
    EncoderJPEG = 3,
    EncoderPNG = 4,
    EncoderGIF = 5,
    EncoderTIFF = 6,
    EncoderICO = 7,
};

// Encoder parameters; -1 leaves one at the encoder's default.
//   quality      JPEG, 0..100 (default 75)
//   compression  TIFF: 2 LZW, 6 none (default LZW); 3, 4 and 5 are bilevel codings
//                that a colour picture cannot take
//   colorDepth   TIFF: 1, 8, 24 or 32 bits a pixel (default 32 with alpha, else 24)
struct EncoderParameters {
    int quality = -1;
    int compression = -1;
    int colorDepth = -1;
};

// Writes `image` to `path` with the encoder `encoder`.
qint32 SaveImageWithEncoder(const QImage& image, const QString& path, int encoder,
                            const EncoderParameters& parameters = {});

// PNG keeps alpha; JPEG (quality 0..100) and BMP drop it; GIF keeps pixels that are
// less than half opaque as transparent and reduces the colours to at most 256.
qint32 SaveBitmapAsPNG(const QImage& image, const QString& path);
qint32 SaveBitmapAsJPG(const QImage& image, const QString& path, int quality);
qint32 SaveBitmapAsGIF(const QImage& image, const QString& path);
qint32 SaveBitmapAsBMP(const QImage& image, const QString& path);

} // namespace qv
