#pragma once
// A picture kept as bytes in memory, for a window's undo history.
#include <QByteArray>
#include <QImage>

namespace qv {

// One picture's bytes (lossless PNG).
struct PictureBytes {
    QByteArray Bytes;
};

class clsPropertyBag {
public:
    // Stores `picture` into `record`, replacing what it held. A null picture stores
    // no bytes.
    void WriteP(PictureBytes& record, const QImage& picture) const;
    // The picture stored in `record`: same size and pixels; null for an empty record.
    QImage ReadP(const PictureBytes& record) const;
};

} // namespace qv
