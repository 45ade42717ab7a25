/*
 * Swaps each picture placeholder in a PDF for its real picture and mends the file with qpdf.
 * PdfPlaceholder paints a number into a 6×1 grey image. FinishPdf then loads the written file,
 * walks every object, reads the numbers back with placeholderNumber and hands matching streams to
 * putPicture, while Type0 fonts go through finishFont. The layout PdfPlaceholder writes and the
 * checks in placeholderNumber must stay in step, and every picture must be found or the whole
 * finish throws.
 */
#include "automation/draw/formats/PdfFinish.h"

#include "automation/draw/HostError.h"
#include "automation/draw/formats/PdfToUnicode.h"

#include <QBuffer>
#include <QDebug>
#include <QImageWriter>
#include <QRegularExpression>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>

namespace qv::draw {

using namespace Qt::StringLiterals;

namespace {

// A placeholder is one row of 6 grey pixels: 'Q', 'V', the picture's number in three
// bytes, and a check byte.
constexpr int PlaceholderWidth = 6;
// Last pixel of every placeholder; together with the leading 'Q','V', it keeps ordinary 6×1 grey
// images from being taken for placeholders.
constexpr uchar PlaceholderCheck = 0xA5;

std::string utf8(const QString& s) { return s.toStdString(); }

// The picture number carried by stream, or -1 when it is not an image, has the wrong size, cannot
// be decoded or holds other bytes.
int placeholderNumber(QPDFObjectHandle stream) {
    QPDFObjectHandle dict = stream.getDict();
    if (!dict.getKey("/Subtype").isNameAndEquals("/Image")) return -1;
    QPDFObjectHandle w = dict.getKey("/Width"), h = dict.getKey("/Height");
    if (!w.isInteger() || !h.isInteger() || w.getIntValue() != PlaceholderWidth || h.getIntValue() != 1) return -1;
    std::shared_ptr<Buffer> data;
    try {
        // Decoded through lossless filters only; a stream qpdf cannot decode that far throws, and
        // is then simply not a placeholder.
        data = stream.getStreamData(qpdf_dl_generalized);
    } catch (const std::exception&) {
        return -1;
    }
    // Grey as it was painted, or each grey value three times when written as RGB.
    if (!data || (data->getSize() != size_t(PlaceholderWidth) && data->getSize() != size_t(3 * PlaceholderWidth)))
        return -1;
    // k is 1 for 6 grey bytes or 3 for 18 RGB bytes, and each pixel's k bytes must agree. So RGB
    // data Q,Q,Q,V,V,V,… still gives d = Q,V,…, while a tinted pixel rejects the stream.
    const size_t k = data->getSize() / size_t(PlaceholderWidth);
    const unsigned char* b = data->getBuffer();
    unsigned char d[PlaceholderWidth];
    for (size_t i = 0; i < size_t(PlaceholderWidth); ++i) {
        d[i] = b[i * k];
        for (size_t j = 1; j < k; ++j)
            if (b[i * k + j] != d[i]) return -1;
    }
    if (d[0] != 'Q' || d[1] != 'V' || d[5] != PlaceholderCheck) return -1;
    // Big-endian, the reverse of PdfPlaceholder: bytes 0x01, 0x02, 0x03 give 66051.
    return (d[2] << 16) | (d[3] << 8) | d[4];
}

// Overwrites the placeholder stream with picture. It uses the JPEG file's own bytes when there are
// some and JPEG is chosen. Otherwise it uses the image as 8-bit grey or RGB, either JPEG-encoded
// here or as raw rows. The size and colour space keys follow the image, not the placeholder.
void putPicture(QPDF& pdf, QPDFObjectHandle stream, const PdfPicture& picture, const PdfFinishSettings& settings) {
    const QImage& image = picture.image;
    const bool grey = image.isGrayscale();
    std::string data;
    QPDFObjectHandle filter = QPDFObjectHandle::newNull();
    if (!picture.jpeg.isEmpty() && settings.bitmapCompression == 2) {
        data.assign(picture.jpeg.constData(), size_t(picture.jpeg.size()));
        filter = QPDFObjectHandle::newName("/DCTDecode");
    } else {
        const QImage plain = image.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        if (settings.bitmapCompression == 2) {
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "jpeg");
            // jpegQualityFactor counts down from full quality: factor 2 gives quality 98, and
            // anything above 100 gives 0.
            writer.setQuality(std::clamp(100 - settings.jpegQualityFactor, 0, 100));
            if (!writer.write(plain)) {
                qWarning("PDF: %s", qUtf8Printable(writer.errorString()));
                throw HostError(u"无法写入PDF图片"_s);
            }
            data.assign(jpeg.constData(), size_t(jpeg.size()));
            filter = QPDFObjectHandle::newName("/DCTDecode");
        } else {
            // Unfiltered: the writer compresses it with Flate, losslessly.
            const qsizetype row = qsizetype(plain.width()) * (grey ? 1 : 3);
            // Rows are copied one by one because QImage pads scanlines to 4 bytes. An RGB888 image
            // 5 pixels wide has 15 data bytes per row but 16-byte scanlines, and the stream must
            // hold no padding.
            data.reserve(size_t(row * plain.height()));
            for (int y = 0; y < plain.height(); ++y)
                data.append(reinterpret_cast<const char*>(plain.constScanLine(y)), size_t(row));
        }
    }
    QPDFObjectHandle dict = stream.getDict();
    // Masks, decode arrays and filter parameters left from the placeholder's dictionary would
    // otherwise be applied to the new picture data.
    for (const char* key : {"/SMask", "/Mask", "/Decode", "/DecodeParms", "/ImageMask"})
        dict.removeKey(key);
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(image.width()));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(image.height()));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(grey ? "/DeviceGray" : "/DeviceRGB"));
    stream.replaceStreamData(data, filter, QPDFObjectHandle::newNull());
    (void)pdf;
}

// A font QPdfWriter embedded: its subset's tagged name ("QABCDE+Name", which the writer
// gives the font descriptor alone) also on the font and its descendant, where readers
// look for it, and its map back to the characters mended (PdfToUnicode.h).
void finishFont(QPDFObjectHandle font) {
    // Only a Type0 font with exactly one descendant is touched; anything else is left as written.
    QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
    if (!descendants.isArray() || descendants.getArrayNItems() != 1) return;
    QPDFObjectHandle cidFont = descendants.getArrayItem(0);
    QPDFObjectHandle descriptor = cidFont.isDictionary() ? cidFont.getKey("/FontDescriptor") : cidFont;
    if (descriptor.isDictionary() && descriptor.hasKey("/FontFile2")) {
        QPDFObjectHandle name = descriptor.getKey("/FontName");
        // getName keeps the leading slash, hence the pattern: /ABCDEF+Name matches, while an
        // untagged /Name does not.
        static const QRegularExpression tagged(u"^/[A-Z]{6}\\+"_s);
        if (name.isName() && tagged.match(QString::fromStdString(name.getName())).hasMatch()) {
            font.replaceKey("/BaseFont", name);
            cidFont.replaceKey("/BaseFont", name);
        }
    }
    QPDFObjectHandle toUnicode = font.getKey("/ToUnicode");
    if (!toUnicode.isStream()) return;
    std::shared_ptr<Buffer> data = toUnicode.getStreamData(qpdf_dl_generalized);
    const QByteArray cmap(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()));
    const QByteArray mended = RepairedToUnicode(cmap);
    // The stream is rewritten only when the repair changed something, and then it is stored
    // without a filter.
    if (mended != cmap)
        toUnicode.replaceStreamData(mended.toStdString(), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
}

bool isType0Font(QPDFObjectHandle obj) {
    return obj.isDictionary() && obj.getKey("/Type").isNameAndEquals("/Font") &&
           obj.getKey("/Subtype").isNameAndEquals("/Type0");
}

} // namespace

QByteArray FinishPdf(const QByteArray& written, const std::vector<PdfPicture>& pictures,
                     const PdfFinishSettings& settings) {
    QPDF pdf;
    pdf.processMemoryFile("publish", written.constData(), size_t(written.size()));
    // One flag per picture. A number found twice replaces both streams, and a number past the end
    // leaves its placeholder untouched.
    std::vector<bool> placed(pictures.size(), false);
    for (QPDFObjectHandle obj : pdf.getAllObjects()) {
        if (isType0Font(obj)) finishFont(obj);
        if (!obj.isStream()) continue;
        const int number = placeholderNumber(obj);
        if (number < 0 || size_t(number) >= pictures.size()) continue;
        putPicture(pdf, obj, pictures[size_t(number)], settings);
        placed[size_t(number)] = true;
    }
    // Qt writes one picture object per painted picture; one not found would leave a grey
    // row in the file instead of the picture.
    if (std::find(placed.begin(), placed.end(), false) != placed.end())
        throw HostError(u"PDF中的图片未能写入"_s);
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    // A file without an Info dictionary gets a new indirect one hung on the trailer.
    if (!info.isDictionary()) {
        info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    const std::pair<const char*, QString> fields[] = {
        {"/Author", settings.author}, {"/Subject", settings.subject}, {"/Keywords", settings.keywords}};
    // Empty settings leave whatever value the written file already had.
    for (const auto& [key, value] : fields)
        if (!value.isEmpty()) info.replaceKey(key, QPDFObjectHandle::newUnicodeString(utf8(value)));
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), qsizetype(out->getSize()));
}

// Only the low 24 bits of number are stored, so callers keep it below PdfPlaceholderLimit; 66051
// is stored as 0x01, 0x02, 0x03.
QImage PdfPlaceholder(int number) {
    QImage p(PlaceholderWidth, 1, QImage::Format_Grayscale8);
    uchar* d = p.scanLine(0);
    d[0] = 'Q';
    d[1] = 'V';
    d[2] = uchar(number >> 16);
    d[3] = uchar(number >> 8);
    d[4] = uchar(number);
    d[5] = PlaceholderCheck;
    return p;
}

} // namespace qv::draw
