/*
 * Finds one entry of a zip archive by reading the whole file and scanning backwards for the
 * end-of-central-directory record. It then walks the central directory until a name matches and
 * follows that entry's offset to its local header and data. Fields are little-endian, read through
 * u16 and u32 after their offsets are checked against the file size. Stored entries come back as
 * they are and deflated ones go through inflateRaw; a mismatch or any other method gives nullopt.
 */
#include "automation/office/ZipReader.h"

#include <QFile>
#include <zlib.h>

namespace qv::office {

namespace {

constexpr quint32 EndOfDirectorySignature = 0x06054b50;
constexpr quint32 DirectoryEntrySignature = 0x02014b50;
constexpr quint32 LocalHeaderSignature = 0x04034b50;
// Larger entries are refused rather than inflated: the parts read here are a few KiB.
constexpr qint64 MaxEntrySize = 64 * 1024 * 1024;

quint16 u16(const QByteArray& b, qsizetype at) {
    return quint16(quint8(b[at])) | quint16(quint8(b[at + 1])) << 8;
}
quint32 u32(const QByteArray& b, qsizetype at) { return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16; }

std::optional<QByteArray> inflateRaw(const QByteArray& packed, qint64 size) {
    // The output is sized to the entry's declared size, so the single inflate call with Z_FINISH
    // must end the stream exactly there; a stream that needs more room or yields fewer bytes
    // fails.
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream z{};
    // Negative window bits: zip entries are raw deflate streams without a zlib header.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    z.avail_in = uInt(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const bool complete = rc == Z_STREAM_END && z.total_out == uLong(size);
    inflateEnd(&z);
    if (!complete)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<QByteArray> ReadZipEntry(const QString& archivePath, const QString& name) {
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray zip = file.readAll();
    if (zip.size() < 22)
        return std::nullopt;

    // The end record sits in the last 22 bytes plus a comment of at most 65535 bytes.
    qsizetype end = -1;
    // For a 1000-byte file the scan starts at 978 and runs down to 0, since 978 minus 65535 is
    // below zero; the first signature met from the end is taken.
    for (qsizetype at = zip.size() - 22; at >= 0 && at >= zip.size() - 22 - 65535; --at) {
        if (u32(zip, at) == EndOfDirectorySignature) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return std::nullopt;
    // Offset 10 of the end record holds the total number of directory entries, and offset 16 holds
    // where the central directory starts.
    const quint16 entries = u16(zip, end + 10);
    qsizetype at = qsizetype(u32(zip, end + 16));
    const QByteArray wanted = name.toUtf8();

    for (int i = 0; i < entries; ++i) {
        if (at + 46 > zip.size() || u32(zip, at) != DirectoryEntrySignature)
            return std::nullopt;
        const quint16 method = u16(zip, at + 10);
        const quint32 packedSize = u32(zip, at + 20);
        const quint32 size = u32(zip, at + 24);
        const quint16 nameLength = u16(zip, at + 28);
        const quint16 extraLength = u16(zip, at + 30);
        const quint16 commentLength = u16(zip, at + 32);
        const quint32 localOffset = u32(zip, at + 42);
        if (at + 46 + nameLength > zip.size())
            return std::nullopt;
        if (zip.mid(at + 46, nameLength) == wanted) {
            const qsizetype local = qsizetype(localOffset);
            if (local + 30 > zip.size() || u32(zip, local) != LocalHeaderSignature || size > MaxEntrySize)
                return std::nullopt;
            // The data follows the local header's own name and extra lengths, which can differ
            // from the central entry's, so they are read here rather than reused.
            const qsizetype data = local + 30 + u16(zip, local + 26) + u16(zip, local + 28);
            if (data + qsizetype(packedSize) > zip.size())
                return std::nullopt;
            const QByteArray packed = zip.mid(data, packedSize);
            if (method == 0)
                return packed.size() == qsizetype(size) ? std::optional<QByteArray>(packed) : std::nullopt;
            if (method == 8)
                return inflateRaw(packed, size);
            return std::nullopt;
        }
        // Skips the fixed 46-byte entry and its name, extra and comment fields to reach the next
        // entry.
        at += 46 + nameLength + extraLength + commentLength;
    }
    return std::nullopt;
}

} // namespace qv::office
