/*
 * Builds a zip archive in memory and returns its bytes without writing a file. Each entry gets a
 * local header followed by its bytes, either stored or raw-deflated. A matching central directory
 * record for each entry is collected separately. All of them are appended after the last entry,
 * followed by the end record that points back to them.
 */
#include "automation/office/ZipWriter.h"

#include <QtEndian>

#include <zlib.h>

namespace qv::office {

namespace {

void put16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

QByteArray deflateRaw(const QByteArray& data) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest possible output for this input, so one deflate call with
    // Z_FINISH finishes the stream, and the buffer is then cut to total_out.
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

} // namespace

QByteArray ZipArchiveBytes(const ZipEntryList& entries, bool deflate) {
    constexpr quint16 kDate1980 = 0x21;
    QByteArray out, central;
    for (const auto& [name, data] : entries) {
        const QByteArray packed = deflate ? deflateRaw(data) : data;
        const quint16 method = deflate ? 8 : 0;
        // The CRC-32 is taken over the uncompressed data, as the zip format defines it, whichever
        // method is used.
        const quint32 crc = quint32(crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        // The local header's offset, taken before it is written, is what the central record stores
        // as its last field.
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, method);
        put16(out, 0);
        put16(out, kDate1980);
        put32(out, crc);
        put32(out, quint32(packed.size()));
        put32(out, quint32(data.size()));
        put16(out, quint16(name.size()));
        put16(out, 0);
        out.append(name);
        out.append(packed);

        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, 0);
        put16(central, method);
        put16(central, 0);
        put16(central, kDate1980);
        put32(central, crc);
        put32(central, quint32(packed.size()));
        put32(central, quint32(data.size()));
        put16(central, quint16(name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central.append(name);
    }
    // The end record follows: disk numbers 0, the entry count twice (this disk and total), the
    // directory's size and offset, and an empty comment.
    const quint32 centralAt = quint32(out.size());
    out.append(central);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, centralAt);
    put16(out, 0);
    return out;
}

} // namespace qv::office
