/*
 * Stores a picture as PNG bytes in a PictureBytes record and reads it back; WriteP and ReadP must
 * both use PNG.
 */
#include "common/clsPropertyBag.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace qv {

void clsPropertyBag::WriteP(PictureBytes& record, const QImage& picture) const {
    // Cleared first, so a null picture or a failed write leaves an empty record, which ReadP turns
    // into a null image.
    record.Bytes.clear();
    if (picture.isNull())
        return;
    QBuffer buffer(&record.Bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Undo steps are written while the user waits: light compression is enough.
    writer.setCompression(1);
    if (!writer.write(picture))
        record.Bytes.clear();
}

QImage clsPropertyBag::ReadP(const PictureBytes& record) const {
    if (record.Bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(record.Bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return reader.read();
}

} // namespace qv
