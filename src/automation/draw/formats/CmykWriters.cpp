// CMYK pictures through libjpeg and libtiff (QImage of this Qt has no CMYK format).
// The conversion is the plain one without a profile: K = 1 − max(R, G, B).
#include "automation/draw/formats/Writers.h"

#include "automation/draw/HostError.h"
#include "platform/core/ReplacementFile.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>

namespace qv::draw {

using namespace Qt::StringLiterals;

namespace {

// Writes row y of an RGB32 image as 4 bytes per pixel (C, M, Y, K) into out. For (255, 128, 0), mx
// is 255 and k is 0, giving c 0, m 127 and y 255; with inverted this becomes 255, 128, 0, 255. A
// black pixel gives mx 0 and k 255, and the guard keeps C, M and Y at 0 instead of dividing by
// zero.
void toCmyk(const QImage& rgb, int y, unsigned char* out, bool inverted) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
        const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
        const int mx = std::max({r, g, b});
        const int k = 255 - mx;
        int c = 0, m = 0, yy = 0;
        if (mx > 0) {
            c = (mx - r) * 255 / mx;
            m = (mx - g) * 255 / mx;
            yy = (mx - b) * 255 / mx;
        }
        unsigned char* px = out + 4 * x;
        px[0] = uchar(inverted ? 255 - c : c);
        px[1] = uchar(inverted ? 255 - m : m);
        px[2] = uchar(inverted ? 255 - yy : yy);
        px[3] = uchar(inverted ? 255 - k : k);
    }
}

// Holds the error manager whose address cinfo.err points at. It must outlive cinfo, which it does
// as a local declared next to it.
struct JpegError {
    jpeg_error_mgr mgr;
};

// libjpeg's error_exit must not return. Throwing unwinds out of libjpeg into the catch in
// WriteCmykJpeg, which destroys the compressor and frees the memory buffer before rethrowing.
[[noreturn]] void jpegFail(j_common_ptr) { throw HostError(u"JPEG编码失败"_s); }

} // namespace

// Compresses the whole picture into a memory buffer first and only then writes the file. A
// compression failure therefore never opens the target.
void WriteCmykJpeg(const QImage& image, const QString& path, int quality, bool progressive) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    // Replaces the handler that jpeg_std_error installed, so errors raised from
    // jpeg_create_compress onward throw instead of ending the process.
    err.mgr.error_exit = jpegFail;
    jpeg_create_compress(&cinfo);
    try {
        jpeg_mem_dest(&cinfo, &buffer, &size);
        cinfo.image_width = JDIMENSION(rgb.width());
        cinfo.image_height = JDIMENSION(rgb.height());
        cinfo.input_components = 4;
        cinfo.in_color_space = JCS_CMYK;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, quality, TRUE);
        cinfo.density_unit = 1;
        // Converts dots per metre to dots per inch, the unit selected by density_unit 1. For
        // example, 11811 dots per metre rounds to 300.
        cinfo.X_density = UINT16(std::lround(rgb.dotsPerMeterX() * 0.0254));
        cinfo.Y_density = UINT16(std::lround(rgb.dotsPerMeterY() * 0.0254));
        if (progressive) jpeg_simple_progression(&cinfo);
        jpeg_start_compress(&cinfo, TRUE);
        std::vector<unsigned char> row(size_t(rgb.width()) * 4);
        while (cinfo.next_scanline < cinfo.image_height) {
            // The JPEG writer passes true, so its CMYK samples are stored inverted. The TIFF
            // writer passes false.
            toCmyk(rgb, int(cinfo.next_scanline), row.data(), true);
            JSAMPROW rows[1] = {row.data()};
            jpeg_write_scanlines(&cinfo, rows, 1);
        }
        jpeg_finish_compress(&cinfo);
    } catch (...) {
        jpeg_destroy_compress(&cinfo);
        free(buffer);
        throw;
    }
    jpeg_destroy_compress(&cinfo);
    // QSaveFile writes to a temporary file and replaces path only on commit. A failed write leaves
    // the old file in place, and the buffer is freed on both outcomes.
    QSaveFile f(path);
    const bool ok = f.open(QIODevice::WriteOnly) && f.write(reinterpret_cast<const char*>(buffer), qint64(size)) ==
                                                         qint64(size) && platform::CommitWhole(f);
    free(buffer);
    if (!ok) throw HostError(u"无法写入%1"_s.arg(path));
}

// libtiff writes into target.tempPath(). The real path is reached only through target.commit(),
// after every scanline and the flush succeeded.
void WriteCmykTiff(const QImage& image, const QString& path) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    platform::ReplacementFile target(path);
    if (!target.isValid()) throw HostError(u"无法写入%1"_s.arg(path));
    TIFF* tif = TIFFOpen(QFile::encodeName(target.tempPath()).constData(), "w");
    if (!tif) throw HostError(u"无法写入%1"_s.arg(path));
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(rgb.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(rgb.height()));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(rgb.dotsPerMeterX() * 0.0254));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(rgb.dotsPerMeterY() * 0.0254));
    // Passing 0 lets libtiff pick the number of rows per strip from the row size.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    std::vector<unsigned char> row(size_t(rgb.width()) * 4);
    bool ok = true;
    // Stops at the first scanline libtiff refuses (it answers -1), so a failed write is not
    // followed by further rows.
    for (int y = 0; y < rgb.height() && ok; ++y) {
        toCmyk(rgb, y, row.data(), false);
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
    }
    // TIFFClose cannot tell a failed last write: flush first and look.
    ok = ok && TIFFFlush(tif) == 1;
    // Closed on every path once opened, so the handle is released before the HostError below is
    // thrown.
    TIFFClose(tif);
    if (!ok || !target.commit()) throw HostError(u"无法写入%1"_s.arg(path));
}

} // namespace qv::draw
