// The 24-bit BMP reader: headers first, the size checked, then the rows in one read.
#include "colour/B_BMP.h"

#include <QFile>
#include <QtEndian>

#include <cstdlib>

namespace qv {

namespace {

// The two headers are read together as 54 bytes, the file header first and the information header
// after it.
constexpr qint64 kFileHeaderBytes = 14;
constexpr qint64 kInfoHeaderBytes = 40;

// Reads a T stored little endian at p, whatever the machine's own byte order is.
template <typename T> T at(const char* p) { return qFromLittleEndian<T>(p); }

} // namespace

bool ReadBmp24(const QString& Path, PixelPlane& Blue, PixelPlane& Green, PixelPlane& Red, BmpHeaderInfo& Header) {
    // The planes are cleared first, so every false return leaves all three of them empty.
    Blue.clear(), Green.clear(), Red.clear();
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(kFileHeaderBytes + kInfoHeaderBytes);
    if (head.size() < kFileHeaderBytes + kInfoHeaderBytes) return false;
    const char* p = head.constData();
    // The pixel data's offset sits at byte 10 of the file header.
    const quint32 dataOffset = at<quint32>(p + 10);
    const char* h = p + kFileHeaderBytes;
    Header.Size = at<quint32>(h);
    Header.Width = at<qint32>(h + 4);
    Header.Height = at<qint32>(h + 8);
    Header.Planes = at<quint16>(h + 12);
    Header.BitCount = at<quint16>(h + 14);
    Header.Compression = at<quint32>(h + 16);
    Header.SizeImage = at<quint32>(h + 20);
    Header.XPelsPerMeter = at<qint32>(h + 24);
    Header.YPelsPerMeter = at<qint32>(h + 28);
    Header.ClrUsed = at<quint32>(h + 32);
    Header.ClrImportant = at<quint32>(h + 36);
    // Header is filled before this test, so a rejected file still reports its headers.
    if (p[0] != 'B' || p[1] != 'M' || Header.BitCount != 24 || Header.Compression != 0) return false;

    // A negative height marks rows stored top down, and its magnitude is the row count.
    const qint64 W = Header.Width, H = std::llabs(qint64(Header.Height));
    if (W <= 0 || H <= 0) return false;
    // The row length in bytes. For W = 5 that is 15 pixel bytes plus 1 padding byte, which gives
    // 16.
    const qint64 rowBytes = 3 * W + W % 4;
    // The file must hold every row before a byte of the planes is allocated.
    if (dataOffset < kFileHeaderBytes + kInfoHeaderBytes || dataOffset > quint64(file.size()) ||
        (file.size() - qint64(dataOffset)) / rowBytes < H)
        return false;
    if (!file.seek(dataOffset)) return false;
    const QByteArray data = file.read(rowBytes * H);
    if (data.size() < rowBytes * H) return false;

    const bool topDown = Header.Height < 0;
    Blue.assign(size_t(W * H), 0);
    Green.assign(size_t(W * H), 0);
    Red.assign(size_t(W * H), 0);
    const auto* bytes = reinterpret_cast<const quint8*>(data.constData());
    for (qint64 stored = 0; stored < H; ++stored) {
        // When rows are stored top down they are renumbered bottom first: with H = 3, stored row 0
        // lands in row 2.
        const qint64 row = topDown ? H - 1 - stored : stored;
        const quint8* in = bytes + stored * rowBytes;
        const size_t base = size_t(row * W);
        for (qint64 c = 0; c < W; ++c, in += 3) {
            // Each pixel is stored as blue, green, red.
            Blue[base + size_t(c)] = in[0];
            Green[base + size_t(c)] = in[1];
            Red[base + size_t(c)] = in[2];
        }
    }
    return true;
}

} // namespace qv
