#pragma once
// The mask cut-out engine: a source picture made transparent by the brightness of a mask
// picture. A mask pixel brighter than the white point gets MinAlpha, darker than the
// black point MaxAlpha, in between a straight line from one to the other; the source's
// own transparency is flattened onto white first.
//
// Luminance of a colour: round((0.2973·R^2.2 + 0.6274·G^2.2 + 0.0753·B^2.2)^(1/2.2)),
// halves to even, of the colour composited over white.
#include <QImage>
#include <QPointF>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

namespace qv {

// An unpicked point offset: the swatch colour stands for it.
inline constexpr QPointF UnpickedPoint{-1, -1};

// The luminance of an opaque colour, 0..255, by the formula above (through tables; equal
// to the formula for every colour).
int MaskLuminance(int R, int G, int B);
// The same straight from the formula, with the library's powers (tests, benchmarks).
int MaskLuminanceByFormula(int R, int G, int B);

// The alpha of every mask luminance m: MinAlpha when m > Lw, MaxAlpha when m < Lb, else
// floor(MinAlpha + (Lw − m)·(MaxAlpha − MinAlpha) / (Lw − Lb)); with Lw = Lb a mask pixel
// of exactly that luminance gets MinAlpha (the formula would divide by zero).
std::array<quint8, 256> MaskAlphaTable(int Lw, int Lb, qint32 MinAlpha, qint32 MaxAlpha);

// The pixel of a point offset (millimetres from the picture's top-left corner, y down) in
// a picture of W × H pixels at DpiX × DpiY: round(x·(W − 1)) \ round(W / DpiX · 25.4),
// likewise for y (whole-number division); false when it falls outside the picture or
// the divisor is 0.
bool MaskPointPixel(QPointF Offset, int W, int H, double DpiX, double DpiY, int& Px, int& Py);

struct MaskCutOutSettings {
    QPointF WhitePointOffset = UnpickedPoint;
    qint32 WhiteColour = 0xFFFFFF; // OLE colour: R | G << 8 | B << 16
    QPointF BlackPointOffset = UnpickedPoint;
    qint32 BlackColour = 0x171A1F; // RGB 31, 26, 23
    qint32 MinAlpha = 0;
    qint32 MaxAlpha = 255;
};

// Called with the rows done and the rows in all, once per row, before the row.
using MaskProgress = std::function<void(int Done, int Total)>;

// Makes Source (any format; answered as ARGB32, its resolution kept) transparent through
// Mask. Throws std::runtime_error when a picture is empty or the mask is smaller than
// the source.
QImage MaskCutOutImage(const QImage& Source, const QImage& Mask, const MaskCutOutSettings& Settings,
                       const MaskProgress& Progress = {});

// The path of the result: SourceFile without its extension followed by "-Rst.png".
QString MaskCutOutResultPath(const QString& SourceFile);

// Reads both files, cuts out and saves the result as PNG at MaskCutOutResultPath. Throws
// std::runtime_error (with a message for the user) when a file cannot be read, the mask
// is too small or the result cannot be written; nothing is written then.
void MaskCutOut(const QString& SourceFile, const QString& MaskFile, QPointF WhitePointOffset, qint32 WhiteColour,
                QPointF BlackPointOffset, qint32 BlackColour, qint32 MinAlpha, qint32 MaxAlpha,
                const MaskProgress& Progress = {});

} // namespace qv
