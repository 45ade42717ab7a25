#pragma once
// Picture-file operations built on the encoders: thumbnails, the physical size of a
// picture, text drawn into pictures, saving a picture in five formats, the alpha ramp
// of the cut-out tools and the quadrilateral warp.
//
// Picture files these operations accept: the path names an existing file and its last
// four characters occur, without regard to case, in ".png.jpg.gif.bmp.emf.wmf.tiff"
// (so .tif and .tiff pass, .jpeg does not). EMF and WMF files pass that test but no
// reader here understands them: they answer False like a damaged file.
// Files that store no resolution count as 96 dots per inch.
#include <QImage>
#include <QPoint>
#include <QString>

class QPainter;

namespace qv {

// The alpha of a pixel whose colour lies Distance from the reference. With RemoveMode
// colours near the reference (Distance <= Near) get MinAlpha and far ones
// (>= Far) MaxAlpha, with a linear ramp between; without it the reverse. Computed in
// single precision and rounded down. Never divides by zero.
qint32 AlphaFromColorDistance(float Distance, float Near, float Far, qint32 MinAlpha, qint32 MaxAlpha,
                              bool RemoveMode);

// Draws `text` in opaque black, regular style, `sizePx` pixels high, antialiased,
// left-aligned and word-wrapped inside the rectangle, clipped to it. A size of 0 or
// less draws nothing. The painter's state is restored afterwards.
void DrawTextInRect(QPainter& surface, const QString& text, const QString& fontName, int sizePx,
                    float left, float top, float width, float height);

// Draws a short hint (two characters) with the font "黑体" at 20 pixels whose top-left
// corner is the picture point (X, Y) mapped to the view: ((X - OffsetX) * Scale,
// (Y - OffsetY) * Scale), each rounded to a whole pixel, halves to even.
void DrawPreviewHint(QPainter& surface, double X, double Y, const QString& text, double Scale,
                     double OffsetX, double OffsetY);

// Writes a Width x Height JPEG (quality 50) of the picture file Path to OutPath; the
// aspect ratio is not kept. True when the file was written.
bool SaveImageThumbnail(const QString& Path, const QString& OutPath, int Width, int Height);

// The picture's size in millimetres from its pixel size and resolution. An input that
// fails the picture-file test answers False and leaves both sizes. A picture that does
// not load sets WidthMM to 0 and answers False, leaving HeightMM.
bool GetImageSizeMM(const QString& Path, double& WidthMM, double& HeightMM);

// SaveImageThumbnail and GetImageSizeMM in one read: True when the thumbnail was
// written. Once the input passes the picture-file test both sizes are set, 0 where the
// resolution is unknown (or the picture does not load).
bool MakeImageThumbnail(const QString& Path, const QString& OutPath, double& WidthMM, double& HeightMM,
                        int Width, int Height);

// Writes `picture` to FileName by Format: 1 JPEG of Quality; 2 GIF; 3 BMP; 4 TIFF with
// Compression (6 none, 2 LZW) and ColorDepth (1, 8, 24, 32); 5 PNG. Any other Format
// writes nothing. Shows the wait cursor meanwhile. True when the file was written;
// encoder failures are not shown to the user. Running out of memory on a large picture
// is shown as "在保存图片的过程中发生错误:" with the error number and description.
bool SavePictureAs(const QImage& picture, const QString& FileName, int Format, int Quality, int ColorDepth,
                   int Compression);

// Draws `image` warped into the quadrilateral p0 (top-left), p1 (top-right), p2
// (bottom-right), p3 (bottom-left), one picture row at a time.
// REQUIRES: neither the left edge p0-p3 nor the right edge p1-p2 is horizontal;
// throws std::invalid_argument otherwise.
void DrawImageToQuad(QPainter& surface, const QImage& image, QPoint p0, QPoint p1, QPoint p2, QPoint p3);

} // namespace qv
