#pragma once
// The 24-bit BMP reader of palette extraction: the headers as the file stores them and the
// pixels as three planes, one byte per pixel and channel.
#include <QString>
#include <QtGlobal>

#include <vector>

namespace qv {

// The bitmap information header, fields in file order.
struct BmpHeaderInfo {
    quint32 Size = 0;
    qint32 Width = 0;
    qint32 Height = 0;
    quint16 Planes = 0;
    quint16 BitCount = 0;
    quint32 Compression = 0;
    quint32 SizeImage = 0;
    qint32 XPelsPerMeter = 0;
    qint32 YPelsPerMeter = 0;
    quint32 ClrUsed = 0;
    quint32 ClrImportant = 0;
};

// One channel of a picture: W × H bytes, the pixel of column c and row r (row 0 the
// bottom row) at r × W + c.
using PixelPlane = std::vector<quint8>;

// Reads the file's headers into Header, and its pixels into the three planes when it is
// an uncompressed 24-bit bitmap that holds all its pixels. Rows stored top down are
// turned bottom first; the pixels are read at the header's data offset. Each row of W
// pixels is followed by W mod 4 padding bytes (the true padding of 24-bit rows).
// Answers whether the pixels were read; the planes are left empty otherwise, and nothing
// is allocated before the file's size has been checked against the header.
bool ReadBmp24(const QString& Path, PixelPlane& Blue, PixelPlane& Green, PixelPlane& Red, BmpHeaderInfo& Header);

} // namespace qv
