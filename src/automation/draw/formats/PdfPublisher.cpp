// PDF through QPdfWriter: each page drawn as vectors on a PDF page of its own size, texts
// as text in fonts embedded as subsets unless curves are asked for (TextAsCurves).
//
// QPdfWriter neither writes a document's author, subject and keywords nor lets its
// pictures be chosen: it decodes every picture and encodes it again at a quality of its
// own. So pictures are painted as small grey placeholders that carry a number, and the
// written file is finished with qpdf: each placeholder's stream is replaced by its
// picture (the JPEG file's own bytes when the picture is one, else encoded as the settings
// ask) and the document information is set.
#include "automation/draw/formats/Export.h"

#include "automation/draw/HostError.h"
#include "automation/draw/formats/PdfToUnicode.h"
#include "platform/core/ReplacementFile.h"
#include "automation/draw/internal/Nodes.h"
#include "automation/draw/render/PaintNodes.h"
#include "automation/draw/render/ShapeRenderer.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <set>

namespace qv::draw {

using namespace internal;
using namespace Qt::StringLiterals;

namespace {

constexpr int Dpi = 1200;
// A placeholder is one row of 6 grey pixels: 'Q', 'V', the picture's number in three
// bytes, and a check byte.
constexpr int PlaceholderWidth = 6;
constexpr uchar PlaceholderCheck = 0xA5;

QTransform mmToPdf(const QRectF& area) {
    const double s = Dpi / 25.4;
    return QTransform(s, 0, 0, -s, -area.left() * s, (area.top() + area.height()) * s);
}

struct Picture {
    QImage image;
    QByteArray jpeg; // the file's own bytes, when they may be embedded as they are
};

QImage placeholder(int number) {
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

// Installs the picture hook for one publish and takes it away again.
class PictureCollector {
public:
    explicit PictureCollector(bool keepJpegs) {
        render::SetPictureHook([this, keepJpegs](QPainter& p, const QRectF& target, const BitmapData& b) {
            // Pictures with transparency keep Qt's own soft mask.
            if (b.image.hasAlphaChannel() || pictures.size() >= 0xFFFFFF) {
                p.drawImage(target, b.image);
                return;
            }
            const int number = int(pictures.size());
            pictures.push_back({b.image, keepJpegs && b.HasJpegSource() ? b.jpegSource : QByteArray()});
            // Lossless, so that the number arrives as it was painted.
            const bool lossless = p.testRenderHint(QPainter::LosslessImageRendering);
            p.setRenderHint(QPainter::LosslessImageRendering, true);
            p.drawImage(target, placeholder(number));
            p.setRenderHint(QPainter::LosslessImageRendering, lossless);
        });
    }
    ~PictureCollector() { render::SetPictureHook({}); }
    PictureCollector(const PictureCollector&) = delete;
    PictureCollector& operator=(const PictureCollector&) = delete;

    std::vector<Picture> pictures;
};

std::string utf8(const QString& s) { return s.toStdString(); }

int placeholderNumber(QPDFObjectHandle stream) {
    QPDFObjectHandle dict = stream.getDict();
    if (!dict.getKey("/Subtype").isNameAndEquals("/Image")) return -1;
    QPDFObjectHandle w = dict.getKey("/Width"), h = dict.getKey("/Height");
    if (!w.isInteger() || !h.isInteger() || w.getIntValue() != PlaceholderWidth || h.getIntValue() != 1) return -1;
    std::shared_ptr<Buffer> data;
    try {
        data = stream.getStreamData(qpdf_dl_generalized);
    } catch (const std::exception&) {
        return -1;
    }
    // Grey as it was painted, or each grey value three times when written as RGB.
    if (!data || (data->getSize() != size_t(PlaceholderWidth) && data->getSize() != size_t(3 * PlaceholderWidth)))
        return -1;
    const size_t k = data->getSize() / size_t(PlaceholderWidth);
    const unsigned char* b = data->getBuffer();
    unsigned char d[PlaceholderWidth];
    for (size_t i = 0; i < size_t(PlaceholderWidth); ++i) {
        d[i] = b[i * k];
        for (size_t j = 1; j < k; ++j)
            if (b[i * k + j] != d[i]) return -1;
    }
    if (d[0] != 'Q' || d[1] != 'V' || d[5] != PlaceholderCheck) return -1;
    return (d[2] << 16) | (d[3] << 8) | d[4];
}

void putPicture(QPDF& pdf, QPDFObjectHandle stream, const Picture& picture, const PDFSettings& settings) {
    const QImage& image = picture.image;
    const bool grey = image.isGrayscale();
    std::string data;
    QPDFObjectHandle filter = QPDFObjectHandle::newNull();
    if (!picture.jpeg.isEmpty() && settings.BitmapCompression == 2) {
        data.assign(picture.jpeg.constData(), size_t(picture.jpeg.size()));
        filter = QPDFObjectHandle::newName("/DCTDecode");
    } else {
        const QImage plain = image.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        if (settings.BitmapCompression == 2) {
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "jpeg");
            writer.setQuality(std::clamp(100 - settings.JPEGQualityFactor, 0, 100));
            if (!writer.write(plain)) {
                qWarning("PDF: %s", qUtf8Printable(writer.errorString()));
                throw HostError(u"无法写入PDF图片"_s);
            }
            data.assign(jpeg.constData(), size_t(jpeg.size()));
            filter = QPDFObjectHandle::newName("/DCTDecode");
        } else {
            // Unfiltered: the writer compresses it with Flate, losslessly.
            const qsizetype row = qsizetype(plain.width()) * (grey ? 1 : 3);
            data.reserve(size_t(row * plain.height()));
            for (int y = 0; y < plain.height(); ++y)
                data.append(reinterpret_cast<const char*>(plain.constScanLine(y)), size_t(row));
        }
    }
    QPDFObjectHandle dict = stream.getDict();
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
    QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
    if (!descendants.isArray() || descendants.getArrayNItems() != 1) return;
    QPDFObjectHandle cidFont = descendants.getArrayItem(0);
    QPDFObjectHandle descriptor = cidFont.isDictionary() ? cidFont.getKey("/FontDescriptor") : cidFont;
    if (descriptor.isDictionary() && descriptor.hasKey("/FontFile2")) {
        QPDFObjectHandle name = descriptor.getKey("/FontName");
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
    if (mended != cmap)
        toUnicode.replaceStreamData(mended.toStdString(), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
}

bool isType0Font(QPDFObjectHandle obj) {
    return obj.isDictionary() && obj.getKey("/Type").isNameAndEquals("/Font") &&
           obj.getKey("/Subtype").isNameAndEquals("/Type0");
}

QByteArray finishWithQpdf(const QByteArray& written, const std::vector<Picture>& pictures,
                          const PDFSettings& settings) {
    QPDF pdf;
    pdf.processMemoryFile("publish", written.constData(), size_t(written.size()));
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
    if (!info.isDictionary()) {
        info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    const std::pair<const char*, QString> fields[] = {
        {"/Author", settings.Author}, {"/Subject", settings.Subject}, {"/Keywords", settings.Keywords}};
    for (const auto& [key, value] : fields)
        if (!value.isEmpty()) info.replaceKey(key, QPDFObjectHandle::newUnicodeString(utf8(value)));
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), qsizetype(out->getSize()));
}

QPagedPaintDevice::PdfVersion writerVersion(int pdfVersion) {
    // The drawing program numbers its versions 0 1.2, 1 1.3, 2 1.4, 3-5 PDF/X, 6 1.5,
    // 7 1.6, 8 1.7 …; the writer offers 1.4 and 1.6: 1.5 and below get 1.4, so that
    // every reader of the version asked for opens the file.
    return pdfVersion >= 7 ? QPagedPaintDevice::PdfVersion_1_6 : QPagedPaintDevice::PdfVersion_1_4;
}

} // namespace

std::vector<int> PdfPageRangePages(const QString& pageRange, int pageCount) {
    std::set<int> pages;
    const QString text = pageRange.trimmed();
    if (text.isEmpty()) {
        for (int i = 1; i <= pageCount; ++i) pages.insert(i);
    } else {
        static const QRegularExpression item(u"^\\s*(\\d*)\\s*(-)?\\s*(\\d*)\\s*$"_s);
        for (const QString& part : text.split(u',')) {
            const QRegularExpressionMatch m = item.match(part);
            if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(3).isEmpty()))
                throw HostError(u"页面范围无效：%1"_s.arg(pageRange));
            const bool dash = !m.captured(2).isEmpty();
            if (!dash && !m.captured(3).isEmpty()) throw HostError(u"页面范围无效：%1"_s.arg(pageRange));
            const int from = m.captured(1).isEmpty() ? 1 : m.captured(1).toInt();
            const int to = dash ? (m.captured(3).isEmpty() ? pageCount : m.captured(3).toInt()) : from;
            for (int i = std::max(from, 1); i <= std::min(to, pageCount); ++i) pages.insert(i);
        }
    }
    if (pages.empty()) throw HostError(u"页面范围中没有页面：%1"_s.arg(pageRange));
    return std::vector<int>(pages.begin(), pages.end());
}

void PublishToPDF(const Document& document, const QString& fileName, const PDFSettings& settings) {
    if (document.IsNull()) throw HostError(u"没有可发布的文档"_s);
    std::vector<Page> pages;
    QRectF selectionArea;
    if (settings.PublishRange == RangeSelection) {
        selectionArea = ExportAreaMm(document, RangeSelection);
    } else if (settings.PublishRange == RangeCurrentPage) {
        pages.push_back(document.ActivePage());
    } else {
        for (int i : PdfPageRangePages(settings.PageRange, document.PageCount())) pages.push_back(document.Pages(i));
    }
    QByteArray written;
    std::vector<Picture> pictures;
    bool ok = true;
    {
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        PictureCollector collector(settings.BitmapCompression == 2);
        render::SetTextAsText(!settings.TextAsCurves);
        const auto textMode = qScopeGuard([] { render::SetTextAsText(false); });
        QPdfWriter pdf(&buffer);
        pdf.setPdfVersion(writerVersion(settings.pdfVersion));
        pdf.setResolution(Dpi);
        pdf.setCreator(u"Quorvilla"_s);
        pdf.setTitle(document.Name());
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        auto sizeOf = [](const QRectF& mm) {
            return QPageSize(QSizeF(mm.width(), mm.height()), QPageSize::Millimeter, QString(),
                             QPageSize::ExactMatch);
        };
        QPainter painter;
        if (!selectionArea.isNull()) {
            pdf.setPageSize(sizeOf(selectionArea));
            ok = painter.begin(&pdf);
            if (ok) ShapeRenderer(mmToPdf(selectionArea)).paintShapes(painter, document.SelectionRange());
        } else {
            for (size_t i = 0; i < pages.size() && ok; ++i) {
                const PageNode& p = pages[i].live();
                const QRectF area(0, 0, p.width, p.height);
                pdf.setPageSize(sizeOf(area));
                if (i == 0) ok = painter.begin(&pdf);
                else ok = pdf.newPage();
                if (!ok) break;
                RenderOptions o;
                o.paper = false;
                o.printableOnly = true;
                ShapeRenderer(mmToPdf(area)).paintPage(painter, pages[i], o);
            }
        }
        if (painter.isActive()) ok = painter.end() && ok;
        pictures = std::move(collector.pictures);
    }
    if (!ok) throw HostError(u"无法写入%1"_s.arg(fileName));
    QByteArray finished;
    try {
        finished = finishWithQpdf(written, pictures, settings);
    } catch (const HostError&) {
        throw;
    } catch (const std::exception& e) {
        qWarning("%s: %s", qUtf8Printable(fileName), e.what());
        throw HostError(u"无法写入%1"_s.arg(fileName));
    }
    // The old file stays until the new one is whole (a full disk, a refused rename).
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly) || out.write(finished) != finished.size() || !platform::CommitWhole(out))
        throw HostError(u"无法写入%1"_s.arg(fileName));
}

} // namespace qv::draw
