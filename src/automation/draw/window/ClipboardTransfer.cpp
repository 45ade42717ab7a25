/*
 * Moves shapes between the document and the clipboard. SelectionMimeData puts the selection on the
 * clipboard in four forms: the native file, SVG, PDF and a transparent 150 dpi image. The native
 * file and the PDF are written into a temporary folder and read back into memory. PasteMimeData
 * takes the first form present, in the order native, SVG, image. It imports that form into the
 * active layer as one undo step and selects what arrived. CanPaste accepts the same three forms;
 * PDF is offered but never read back. Failures are raised as HostError.
 */
#include "automation/draw/window/ClipboardTransfer.h"

#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/formats/Export.h"
#include "automation/draw/formats/Readers.h"
#include "automation/draw/formats/SvgExport.h"
#include "automation/draw/formats/SvgImport.h"

#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

namespace qv::draw {

using namespace Qt::StringLiterals;

namespace {

const QString SvgType = u"image/svg+xml"_s;
const QString PdfType = u"application/pdf"_s;

// Throws when the file cannot be opened.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw HostError(u"无法读取%1"_s.arg(path));
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    // A short write counts as a failure, just as a failed open does.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) throw HostError(u"无法写入%1"_s.arg(path));
}

// The pasted shapes become one undo step named after the command.
template <class F>
ShapeRange asOneStep(const Document& document, F&& paste) {
    document.BeginCommandGroup(u"粘贴"_s);
    ShapeRange out;
    try {
        out = paste(document.ActiveLayer());
    } catch (...) {
        // The group is closed before rethrowing, so a failed paste still ends the undo step it
        // began.
        document.EndCommandGroup();
        throw;
    }
    document.EndCommandGroup();
    // An empty paste leaves the current selection as it was.
    if (out.Count() > 0) out.CreateSelection();
    return out;
}

} // namespace

QMimeData* SelectionMimeData(const Document& document) {
    const ShapeRange selection = document.SelectionRange();
    if (selection.Count() == 0) throw HostError(u"没有选中可复制的对象"_s);
    // QTemporaryDir deletes the folder and its files when it goes out of scope. Every file is
    // therefore read into memory before returning.
    QTemporaryDir dir;
    if (!dir.isValid()) throw HostError(u"无法为剪贴板建立临时文件夹"_s);
    auto data = std::make_unique<QMimeData>();

    const QString own = dir.filePath(u"shapes"_s + QString::fromUtf16(NativeExtension));
    WriteNativeFile(document, own, &selection);
    data->setData(QString::fromUtf16(OwnShapesMimeType), readAll(own));

    data->setData(SvgType, SvgOfRange(document, RangeSelection));

    const QString pdf = dir.filePath(u"shapes.pdf"_s);
    PDFSettings settings;
    settings.PublishRange = RangeSelection;
    PublishToPDF(document, pdf, settings);
    data->setData(PdfType, readAll(pdf));

    StructExportOptions options;
    options.ResolutionX = options.ResolutionY = 150;
    options.Transparent = true;
    data->setImageData(RenderExportImage(document, RangeSelection, options));
    // The caller takes ownership of the returned QMimeData.
    return data.release();
}

bool CanPaste(const QMimeData* data) {
    return data && (data->hasFormat(QString::fromUtf16(OwnShapesMimeType)) || data->hasFormat(SvgType) ||
                    data->hasImage());
}

ShapeRange PasteMimeData(const Document& document, const QMimeData* data) {
    if (!data) return {};
    if (data->hasFormat(QString::fromUtf16(OwnShapesMimeType))) {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"shapes"_s + QString::fromUtf16(NativeExtension));
        // The importer reads from a path, so the clipboard bytes are written to a temporary file
        // first.
        writeAll(path, data->data(QString::fromUtf16(OwnShapesMimeType)));
        return asOneStep(document, [&](const Layer& layer) { return ImportNativeFile(layer, path); });
    }
    if (data->hasFormat(SvgType)) {
        const QByteArray svg = data->data(SvgType);
        return asOneStep(document, [&](const Layer& layer) { return ImportSvgData(layer, svg); });
    }
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        // An image that fails to convert pastes nothing and opens no undo step.
        if (image.isNull()) return {};
        return asOneStep(document, [&](const Layer& layer) { return PlacePicture(layer, image, u"粘贴的图片"_s); });
    }
    return {};
}

} // namespace qv::draw
