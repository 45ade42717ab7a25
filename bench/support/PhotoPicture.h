#pragma once
// A photo-like test picture for the picture benchmarks: gradients with fine noise,
// opaque, Format_ARGB32; the same seed gives the same picture.
#include <QImage>

namespace qv::bench {

inline QImage PhotoPicture(int width, int height, quint32 seed) {
    QImage img(width, height, QImage::Format_ARGB32);
    quint32 noise = seed;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int n = int(noise >> 27);
            line[x] = qRgb((x * 255 / width + n) & 0xFF, (y * 255 / height + 2 * n) & 0xFF,
                           ((x + y) / 40 + 3 * n) & 0xFF);
        }
    }
    return img;
}

} // namespace qv::bench
