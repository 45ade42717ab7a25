#pragma once
// GIF writing through giflib: Qt reads GIF but cannot write it.
#include <QByteArray>
#include <QImage>

namespace qv {

// The bytes of a one-frame GIF89a of `image`. Pictures of more than 256 colours are
// reduced to a fixed colour cube with error diffusion; pixels less than half opaque
// become the one transparent index. Empty on failure (null image, giflib error).
QByteArray EncodeGif(const QImage& image);

} // namespace qv
